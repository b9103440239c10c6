#pragma once

#include "api.h"
#include "estring.h"
#include "sigc.h"

// Runs one shell command line in a process of its own. Output and the end
// of the process arrive from the event loop, never inside the constructor.
// Deleting the container silences it and ends a process that still runs.
class HOST_API eConsoleAppContainer : public SigC::Object {
 public:
  explicit eConsoleAppContainer(const eString& command);
  eConsoleAppContainer(const eConsoleAppContainer&) = delete;
  eConsoleAppContainer& operator=(const eConsoleAppContainer&) = delete;
  virtual ~eConsoleAppContainer();

  // How the command ended: the exit status of its shell, 0 to 255; when a
  // signal ended the shell, endedBySignal plus the signal's number; when it
  // could not be started at all, the negated errno of the reason.
  static constexpr int endedBySignal = 256;

  SigC::Signal1<void, eString> output;  // one chunk of standard output and error
  SigC::Signal1<void, int> exited;      // how it ended, as above

  // The running process; the host's own business.
  struct Impl;

 private:
  Impl* d;
};
