#pragma once

// A program in a pseudo-terminal of its own, as a user at a terminal runs
// it: keys go in as the test terminal sends them, and what it draws is read
// back through TerminalGrid. Every wait has a time limit.
#include <sys/types.h>
#include <termios.h>

#include <functional>
#include <string>
#include <vector>

#include "testkit/terminal_grid.h"

// Keys as the test terminal sends them (testkit/terminal/dorvane-test.ti).
namespace terminal_keys {
const std::string up = "\x1bOA", down = "\x1bOB", enter = "\r", escape = "\x1b", backspace = "\x7f",
                  f3 = "\x1bOR", f4 = "\x1bOS";
}

class TerminalProcess {
 public:
  static constexpr int rows = 24, cols = 80;

  // Starts `argv` with the test terminal, a UTF-8 locale, and the display
  // only when `display` says so.
  TerminalProcess(const std::vector<std::string>& argv, bool display);
  // Kills the program if it still runs.
  ~TerminalProcess();
  TerminalProcess(const TerminalProcess&) = delete;
  TerminalProcess& operator=(const TerminalProcess&) = delete;

  void send(const std::string& keys);
  // Gives the terminal a new size, as a user does with its window; the
  // program hears of it through SIGWINCH.
  void resize(int newRows, int newCols);
  // Reads what the program draws until `condition` holds; false when the time is up first.
  bool waitFor(const std::function<bool()>& condition);
  bool waitForScreen(const std::function<bool(const TerminalGrid&)>& shown);
  bool waitForText(const std::string& text);
  // Waits for the program to end: its wait status, or -1 when the time is up.
  int finish();
  // The terminal's modes now, and before the program started.
  termios modes() const;
  const termios& modesBefore() const { return before; }

  pid_t pid() const { return child; }
  const TerminalGrid& screen() const { return grid; }

 private:
  void readSome(int timeoutMs);

  TerminalGrid grid{rows, cols};
  termios before{};
  pid_t child = -1;
  int master = -1;
  bool ended = false;
};

// The simulator on the tests' plug-in, on a fresh test root that holds `listFile`.
std::vector<std::string> simulatorCommand(const std::string& listFile, bool window = false);
