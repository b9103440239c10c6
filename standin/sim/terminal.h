#pragma once

// The terminal front end: draws the TV screen in the terminal with curses
// whenever it changed, and turns the terminal's keys into the remote
// control. It waits for keys through the event loop, so that a command's
// run and the time-outs go on meanwhile, and gives the terminal back as it
// found it however the simulator ends.
#include <memory>
#include <string>

#include "standin/loop/eventloop.h"

struct screen;

class TerminalScreen {
 public:
  // Null when standard input and output cannot show the screen; `why`
  // then says why.
  static std::unique_ptr<TerminalScreen> open(std::string& why);
  ~TerminalScreen();
  TerminalScreen(const TerminalScreen&) = delete;
  TerminalScreen& operator=(const TerminalScreen&) = delete;

 private:
  explicit TerminalScreen(struct screen* curses);
  void drawSoon();
  void draw();
  void readKeys(short revents);
  void readSoon();
  void readKey();
  void resize();

  struct screen* curses;
  int listening;
  standin::LoopHandle watch;
  standin::LoopHandle drawing, reading;  // posted work
  standin::LoopHandle resizes;           // SIGWINCH
};
