#pragma once

#include <unistd.h>

// Where a blocking open would hold the GUI for good, the alarm ends the
// test within seconds instead of at the suite's time-out.
class HangGuard {
 public:
  HangGuard() { alarm(10); }
  HangGuard(const HangGuard&) = delete;
  HangGuard& operator=(const HangGuard&) = delete;
  ~HangGuard() { alarm(0); }
};
