#pragma once

// Keys as words: reads commands, one a line, from a descriptor (a
// terminal, a pipe or a script file) through the event loop; the driver
// runs one whenever the loop is idle. The script player is the front end
// that has no other keys and shows the screen only when asked.
#include <cstdint>
#include <deque>
#include <string>

#include "standin/driver/driver.h"
#include "standin/loop/eventloop.h"
#include "standin/sim/frontend.h"

class ScriptInput : public Script {
 public:
  ScriptInput(int fd, bool interactive);
  ScriptInput(const ScriptInput&) = delete;
  ScriptInput& operator=(const ScriptInput&) = delete;

  // False on a line that is no command; the message says why.
  bool failed() const { return !error.empty(); }
  const std::string& errorMessage() const { return error; }
  // Ends at the end of the input, or at a line that is no command.
  Next next() override;

 private:
  void readMore();
  void run(const std::string& line);

  int fd;
  bool interactive;
  standin::LoopHandle watch;
  standin::LoopHandle waitOver;
  bool eof = false;
  std::string pending;
  std::deque<std::string> lines;
  std::int64_t waitUntil = 0;
  // The text that `until` waits for the screen to show, and till when.
  std::string awaited;
  std::int64_t awaitUntil = 0;
  standin::LoopHandle awaitOver;
  std::string error;
};

class ScriptPlayer : public FrontEnd {
 public:
  ScriptPlayer(int fd, bool interactive);
  void draw() override {}
};
