#pragma once

// One run of the plug-in in the simulator, with the front end that main
// picked as its user's side.
#include <string>
#include <vector>

#include "host/plugin.h"
#include "standin/loop/eventloop.h"

class FrontEnd;
class PluginDriver;

class SimSession {
 public:
  // From now on SIGTERM, SIGINT and SIGHUP come through the loop: the first
  // closes every window as with Exit, a second ends the simulator at once.
  SimSession();
  SimSession(const SimSession&) = delete;
  SimSession& operator=(const SimSession&) = delete;

  // Runs plugin_exec until it returns and gives its result. The user sees
  // the message boxes and closes them; at the end of the input every window
  // is closed as with Exit. `screenshot`, when not null, is written when the
  // input ends. The first problem goes to `error`.
  int run(FrontEnd& front, PluginEntry entry, const char* screenshot, std::string& error);
  // The signal that ended the session, 0 when none did.
  int endingSignal() const { return ending; }

 private:
  // The front end and the driver of the run under way.
  FrontEnd* front = nullptr;
  PluginDriver* driver = nullptr;
  int ending = 0;
  std::vector<standin::LoopHandle> signals;
};
