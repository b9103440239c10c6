#pragma once

#include <sys/types.h>

#include "host/estring.h"

// How much output one run keeps after its header. /tmp lives in the
// device's memory, and so does everything the output window shows.
constexpr off_t captureOutputLimit = 1 << 20;

// The capture of one run: whether the run shows its output, its header,
// the bound of what it keeps, and how much of its output reached the
// capture file.
class RunCapture {
 public:
  // How much of the run's output reached the file: all of it, what fitted
  // below the bound, or none, when something other than the plug-in's own
  // file lay at the path and could not be removed.
  enum class Taken { all, cut, none };

  // A new run of `command`. One that shows its output makes way at the
  // capture path first (see makeWayForCapture): lines that anybody else put
  // there must not pass for the command's output.
  void start(const eString& command, bool showsOutput);

  bool showsOutput() const { return shows; }
  // Output past the bound is still read from the command, so that it never
  // waits on a full pipe, but no longer written.
  bool takesOutput() const { return shows && taken == Taken::all; }
  // "command: ls\n\n", the first text of the run in the file.
  eString header() const { return "command: " + command + "\n\n"; }
  // Appends `text` up to its first NUL byte, as much of it as the bound
  // leaves room for.
  void append(const eString& text);

  // For the output window: how far the file holds this capture, and how
  // much of the output reached it.
  off_t fileLimit() const { return limit; }
  Taken outputTaken() const { return taken; }

 private:
  bool shows = false;
  eString command;
  off_t limit = 0;  // the file's size at which the run's output stops
  Taken taken = Taken::all;
};
