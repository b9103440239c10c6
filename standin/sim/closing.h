#pragma once

// Ends a simulator session from outside the plug-in: the window closed,
// the terminal gone, a signal.
class PluginDriver;

// While it lives, closeEveryWindow() ends the script of this driver.
class ClosingThrough {
 public:
  explicit ClosingThrough(PluginDriver& driver);
  ~ClosingThrough();
  ClosingThrough(const ClosingThrough&) = delete;
  ClosingThrough& operator=(const ClosingThrough&) = delete;
};

// The driver closes the plug-in's windows one step a round, as with Exit,
// until none is left, whatever input is still to come.
void closeEveryWindow();

// Ends the process by `signal` with its default action, as if the signal
// had never been caught; for after the clean-up it asked for.
[[noreturn]] void endBySignal(int signal);
