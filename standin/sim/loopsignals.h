#pragma once

// Signals taken through the event loop rather than a handler: they are
// blocked and read from a descriptor the loop watches, so that what they
// cause runs as ordinary loop work (closing windows, drawing the terminal).
#include <signal.h>

#include <functional>
#include <initializer_list>

#include "standin/loop/eventloop.h"

class LoopSignals {
 public:
  LoopSignals(std::initializer_list<int> signals, std::function<void(int signal)> handler);
  // Unblocks them again: one that came meanwhile acts as it would have.
  ~LoopSignals();
  LoopSignals(const LoopSignals&) = delete;
  LoopSignals& operator=(const LoopSignals&) = delete;

 private:
  void readAll();

  sigset_t taken, previousMask;
  int fd;
  standin::LoopHandle watch;
  std::function<void(int)> handler;
};

// Ends the process by `signal` with its default action, as if the signal
// had never been caught; for after the clean-up it asked for.
[[noreturn]] void endBySignal(int signal);
