#pragma once

// The terminal front end: draws the TV screen in the terminal with curses
// whenever it changed, and turns the terminal's keys into the remote
// control. It waits for keys through the event loop, so that a command's
// run and the time-outs go on meanwhile, and gives the terminal back as it
// found it however the simulator ends.
#include <memory>
#include <string>

#include "standin/loop/eventloop.h"
#include "standin/sim/frontend.h"

struct screen;

class TerminalScreen : public FrontEnd {
 public:
  // Null when standard input and output cannot show the screen; `why`
  // then says why.
  static std::unique_ptr<TerminalScreen> open(std::string& why);
  ~TerminalScreen() override;

  void draw() override;
  void end() override;

 private:
  explicit TerminalScreen(struct screen* curses);
  void readKeys(short revents);
  void readSoon();
  void readKey();
  void resize();

  struct screen* curses;  // null once ended
  standin::LoopHandle watch;
  standin::LoopHandle reading;  // posted work
  standin::LoopHandle resizes;  // SIGWINCH
};
