#pragma once

// The capture's tests without a window: its fixed paths under a root of
// their own, wiped before each test, and the process's file size limit.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "paths/paths.h"
#include "runner/run_capture.h"

namespace fs = std::filesystem;

const std::string capturePath = paths::onDisk(paths::captureFile);

inline void plant(const std::string& bytes, mode_t mode) {
  std::ofstream(capturePath, std::ios::binary) << bytes;
  ASSERT_EQ(chmod(capturePath.c_str(), mode), 0);
}

inline std::optional<std::string> captureFile() {
  if (!fs::is_regular_file(capturePath)) return std::nullopt;
  std::ifstream in(capturePath, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// A write beyond the limit fails with EFBIG once the signal is ignored.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    if (!bytes) return;
    getrlimit(RLIMIT_FSIZE, &before);
    rlimit limit = before;
    limit.rlim_cur = bytes;
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    signal(SIGXFSZ, SIG_IGN);
    set = true;
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  ~FileSizeLimit() {
    if (set) setrlimit(RLIMIT_FSIZE, &before);
  }

 private:
  rlimit before{};
  bool set = false;
};

// A run of "cmd" as the window makes it: its header, then `texts`, under
// the process's file size limit `limit` (0: none).
inline RunCapture capturedRun(bool showsOutput, rlim_t limit, const std::vector<std::string>& texts) {
  RunCapture capture;
  FileSizeLimit within(limit);
  capture.start("cmd", showsOutput);
  if (capture.takesOutput()) capture.append(capture.header());
  for (const std::string& text : texts) capture.append(text);
  return capture;
}

// An empty root with its /tmp.
class CaptureRoot : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::remove_all(paths::onDisk(""));
    fs::create_directories(paths::onDisk("/tmp"));
  }
};

// A table's case on an empty root with its /tmp.
template <class Case>
class CaptureRootCase : public CaptureRoot, public ::testing::WithParamInterface<Case> {};
