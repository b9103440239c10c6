#pragma once

// A part of a test in a process of its own, its failures counted there.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

// Starts `body` in a child process, which exits with 1 where a failure
// was recorded in it, else with 0; -1 where no child could start.
inline pid_t startChild(const std::function<void()>& body) {
  const ::testing::TestResult& result = *::testing::UnitTest::GetInstance()->current_test_info()->result();
  int reportedBefore = result.total_part_count();
  std::fflush(nullptr);
  pid_t child = fork();
  if (child == 0) {
    body();
    std::fflush(nullptr);
    _exit(result.total_part_count() > reportedBefore ? 1 : 0);
  }
  return child;
}

// Waits for a child; its exit status, or 128 and the signal that ended it.
inline int waitForChild(pid_t child) {
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

inline int inChild(const std::function<void()>& body) { return waitForChild(startChild(body)); }
