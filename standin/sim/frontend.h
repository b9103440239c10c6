#pragma once

// What the user of the simulator meets: a front end shows the TV screen
// whenever it changed and delivers keys through the event loop, until the
// session ends. The SDL window, the terminal screen and the script player
// are the three; main picks one and runs the plug-in with it.
#include <functional>
#include <memory>
#include <string>

#include "standin/loop/eventloop.h"
#include "standin/widgets/changes.h"

class ScriptInput;

class FrontEnd {
 public:
  virtual ~FrontEnd();
  FrontEnd(const FrontEnd&) = delete;
  FrontEnd& operator=(const FrontEnd&) = delete;

  // Shows the screen as it is now. The front end calls it on the loop's
  // next round after the screen changed: several changes, one drawing.
  virtual void draw() = 0;
  // Gives back what the front end took (the window, the terminal's modes);
  // nothing is shown afterwards. Once is enough: later calls do nothing.
  virtual void end() {}

  // Keys as words from a script, beside the user's own where the front end
  // has any; null when there is no script.
  void play(std::unique_ptr<ScriptInput> script);
  ScriptInput* script() const { return steps.get(); }
  // Runs once when the user ends the session from the front end (closes
  // the window, the terminal goes away): the session's hook closes the
  // plug-in's windows as with Exit.
  void onUserEnd(std::function<void()> hook) { userEnd = std::move(hook); }
  // Whether the session ended because the window's display went away.
  bool displayLost() const { return lost; }

 protected:
  FrontEnd();  // listens for changes of the screen, and draws it a first time
  void drawSoon();
  // The user ended the session: runs the hook.
  void userEnded();
  // The window's display went away: the same end as userEnded().
  void loseDisplay();

 private:
  standin::ChangeWatch listening;
  standin::LoopHandle drawing;  // posted work
  std::unique_ptr<ScriptInput> steps;
  std::function<void()> userEnd;
  bool lost = false;
};

// The front ends with a screen of their own; null where they cannot open,
// with the reason in `why` (left empty for a window where there is no
// display at all).
std::unique_ptr<FrontEnd> openWindow(std::string& why);
std::unique_ptr<FrontEnd> openTerminal(std::string& why);
// Keys as words from a descriptor; it shows the screen only when a `dump`
// or `screenshot` line asks, or after each key where the input is a terminal.
std::unique_ptr<FrontEnd> scriptPlayer(int fd, bool interactive);
