// The capture of a run alone, without a window: what reaches the capture
// file, up to the bound, and what the run's capture says of it.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "paths/paths.h"
#include "runner/run_capture.h"

namespace fs = std::filesystem;

namespace {
const std::string capturePath = paths::onDisk(paths::captureFile);
constexpr size_t MiB = 1 << 20;

void plant(const std::string& bytes, mode_t mode) {
  std::ofstream(capturePath, std::ios::binary) << bytes;
  ASSERT_EQ(chmod(capturePath.c_str(), mode), 0);
}

std::optional<std::string> captureFile() {
  if (!fs::is_regular_file(capturePath)) return std::nullopt;
  std::ifstream in(capturePath, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

using End = RunCapture::End;

struct Case {
  const char* name;
  std::function<void()> plant;
  bool showsOutput;
  rlim_t fileSizeLimit;            // of the process, in bytes; 0 for none
  std::vector<std::string> texts;  // appended after the header
  std::optional<std::string> file;
  End end;
  int error;
  bool headerWritten;
  off_t leftover;
  bool leftoverCut = false;
  friend std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.name; }
};

const Case cases[] = {
    {"AQuietRunWritesNothing", [] {}, false, 0, {"out\n"}, std::nullopt, End::open, 0, false, 0},
    {"HeaderThenTextsAsTheyCome",
     [] {},
     true,
     0,
     {"one\n", "two"},
     "command: cmd\n\none\ntwo",
     End::open,
     0,
     true,
     0},
    {"ANulByteEndsAText",
     [] {},
     true,
     0,
     {std::string("x\0y", 3)},
     "command: cmd\n\nx",
     End::open,
     0,
     true,
     0},
    {"ExactlyTheBoundIsKept",
     [] {},
     true,
     0,
     {std::string(MiB, 'a')},
     "command: cmd\n\n" + std::string(MiB, 'a'),
     End::open,
     0,
     true,
     0},
    {"PastTheBoundIsCutAndTheRestDropped",
     [] {},
     true,
     0,
     {std::string(MiB - 1, 'a'), "bc", "more"},
     "command: cmd\n\n" + std::string(MiB - 1, 'a') + "b",
     End::atBound,
     0,
     true,
     0},
    {"OwnLeftoverStaysAheadOfTheBound",
     [] { plant("left\n", 0600); },
     true,
     0,
     {std::string(MiB, 'a'), "b"},
     "left\ncommand: cmd\n\n" + std::string(MiB, 'a'),
     End::atBound,
     0,
     true,
     5},
    // Runs left one after another do not pile up in /tmp: what the window
    // would not show of the leftover goes as the next run starts.
    {"OwnLeftoverPastItsLimitIsCutToIt",
     [] { plant(std::string(64 << 10, 'l') + "never shown\n", 0600); },
     true,
     0,
     {"out\n"},
     std::string(64 << 10, 'l') + "command: cmd\n\nout\n",
     End::open,
     0,
     true,
     64 << 10,
     true},
    {"AFileOthersMayWriteIsReplaced",
     [] { plant("planted\n", 0666); },
     true,
     0,
     {"out\n"},
     "command: cmd\n\nout\n",
     End::open,
     0,
     true,
     0},
    {"AFolderThatCannotBeRemovedTakesNothing",
     [] { fs::create_directories(capturePath + "/inside"); },
     true,
     0,
     {"out\n"},
     std::nullopt,
     End::notCaptured,
     0,
     false,
     0},
    {"AFailedWriteEndsTheCaptureThere",
     [] {},
     true,
     20,
     {"12345", "67890", "more"},
     "command: cmd\n\n123456",
     End::failed,
     EFBIG,
     true,
     0},
    {"AHeaderThatDoesNotGoInWhole", [] {}, true, 10, {"out\n"}, "command: c", End::failed, EFBIG, false, 0},
    {"AFileThatCannotBeCreated",
     [] { fs::remove(paths::onDisk("/tmp")); },
     true,
     0,
     {"out\n"},
     std::nullopt,
     End::failed,
     ENOENT,
     false,
     0},
};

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

class RunCaptureAlone : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    fs::remove_all(paths::onDisk(""));
    fs::create_directories(paths::onDisk("/tmp"));
  }
};
}  // namespace

TEST_P(RunCaptureAlone, FileAndOutcome) {
  const Case& c = GetParam();
  c.plant();
  RunCapture capture;
  {
    FileSizeLimit limit(c.fileSizeLimit);
    capture.start("cmd", c.showsOutput);
    if (capture.takesOutput()) capture.append(capture.header());
    for (const std::string& text : c.texts) capture.append(text);
  }
  EXPECT_EQ(capture.showsOutput(), c.showsOutput);
  EXPECT_EQ(capture.ended(), c.end);
  EXPECT_EQ(capture.takesOutput(), c.showsOutput && c.end == End::open);
  EXPECT_EQ(capture.error(), c.error);
  EXPECT_EQ(capture.headerWritten(), c.headerWritten);
  EXPECT_EQ(capture.leftover(), c.leftover);
  EXPECT_EQ(capture.leftoverCut(), c.leftoverCut);
  std::optional<std::string> file = captureFile();
  ASSERT_EQ(file.has_value(), c.file.has_value());
  if (file) {
    EXPECT_EQ(file->size(), c.file->size());
    EXPECT_TRUE(*file == *c.file);  // without printing a MiB
  }
}

INSTANTIATE_TEST_SUITE_P(Runs, RunCaptureAlone, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });
