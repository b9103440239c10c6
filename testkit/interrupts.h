#pragma once

#include <signal.h>
#include <sys/time.h>

// A handler for `Signal` while it lives that only counts what reaches it,
// installed without SA_RESTART, so that every blocking call it interrupts
// sees EINTR; the handler it replaced comes back afterwards.
template <int Signal>
class CountingHandler {
 public:
  CountingHandler() {
    count = 0;
    struct sigaction action {};
    action.sa_handler = [](int) { count = count + 1; };
    sigaction(Signal, &action, &saved);
  }
  ~CountingHandler() { sigaction(Signal, &saved, nullptr); }
  CountingHandler(const CountingHandler&) = delete;
  CountingHandler& operator=(const CountingHandler&) = delete;

  static int heard() { return count; }

 private:
  static inline volatile sig_atomic_t count = 0;
  struct sigaction saved {};
};

// SIGALRM at a fixed period while it lives, counted.
class PeriodicInterrupts {
 public:
  explicit PeriodicInterrupts(long periodUs) {
    itimerval timer{{0, periodUs}, {0, periodUs}};
    setitimer(ITIMER_REAL, &timer, nullptr);
  }
  ~PeriodicInterrupts() {
    itimerval off{};
    setitimer(ITIMER_REAL, &off, nullptr);
  }
  PeriodicInterrupts(const PeriodicInterrupts&) = delete;
  PeriodicInterrupts& operator=(const PeriodicInterrupts&) = delete;

  static int signals() { return CountingHandler<SIGALRM>::heard(); }

 private:
  CountingHandler<SIGALRM> handler;  // before the timer starts, after it stops
};
