#pragma once

// SIGALRM at a fixed period while it lives, without SA_RESTART, so that
// every blocking call in between sees EINTR; counts the signals.
#include <signal.h>
#include <sys/time.h>

class PeriodicInterrupts {
 public:
  explicit PeriodicInterrupts(long periodUs) {
    count = 0;
    struct sigaction action {};
    action.sa_handler = [](int) { count = count + 1; };
    sigaction(SIGALRM, &action, &saved);
    itimerval timer{{0, periodUs}, {0, periodUs}};
    setitimer(ITIMER_REAL, &timer, nullptr);
  }
  ~PeriodicInterrupts() {
    itimerval off{};
    setitimer(ITIMER_REAL, &off, nullptr);
    sigaction(SIGALRM, &saved, nullptr);
  }
  PeriodicInterrupts(const PeriodicInterrupts&) = delete;
  PeriodicInterrupts& operator=(const PeriodicInterrupts&) = delete;

  static int signals() { return count; }

 private:
  static inline volatile sig_atomic_t count = 0;
  struct sigaction saved {};
};
