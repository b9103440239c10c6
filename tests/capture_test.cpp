// The capture of a run alone, without a window: what reaches the capture
// file, up to the bound, and what the run's capture says of it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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

struct Case {
  const char* name;
  std::function<void()> plant;
  bool showsOutput;
  std::vector<std::string> texts;  // appended after the header
  std::optional<std::string> file;
  RunCapture::Taken taken;
  friend std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.name; }
};

const Case cases[] = {
    {"AQuietRunWritesNothing", [] {}, false, {"out\n"}, std::nullopt, RunCapture::Taken::all},
    {"HeaderThenTextsAsTheyCome",
     [] {},
     true,
     {"one\n", "two"},
     "command: cmd\n\none\ntwo",
     RunCapture::Taken::all},
    {"ANulByteEndsAText", [] {}, true, {std::string("x\0y", 3)}, "command: cmd\n\nx", RunCapture::Taken::all},
    {"ExactlyTheBoundIsKept",
     [] {},
     true,
     {std::string(MiB, 'a')},
     "command: cmd\n\n" + std::string(MiB, 'a'),
     RunCapture::Taken::all},
    {"PastTheBoundIsCutAndTheRestDropped",
     [] {},
     true,
     {std::string(MiB - 1, 'a'), "bc", "more"},
     "command: cmd\n\n" + std::string(MiB - 1, 'a') + "b",
     RunCapture::Taken::cut},
    {"OwnLeftoverStaysAndCountsTowardTheBound",
     [] { plant("left\n", 0600); },
     true,
     {std::string(MiB, 'a')},
     "left\ncommand: cmd\n\n" + std::string(MiB - 5, 'a'),
     RunCapture::Taken::cut},
    {"AFileOthersMayWriteIsReplaced",
     [] { plant("planted\n", 0666); },
     true,
     {"out\n"},
     "command: cmd\n\nout\n",
     RunCapture::Taken::all},
    {"AFolderThatCannotBeRemovedTakesNothing",
     [] { fs::create_directories(capturePath + "/inside"); },
     true,
     {"out\n"},
     std::nullopt,
     RunCapture::Taken::none},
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
  capture.start("cmd", c.showsOutput);
  EXPECT_EQ(capture.showsOutput(), c.showsOutput);
  if (capture.takesOutput()) capture.append(capture.header());
  for (const std::string& text : c.texts) capture.append(text);
  EXPECT_EQ(capture.outputTaken(), c.taken);
  EXPECT_EQ(capture.takesOutput(), c.showsOutput && c.taken == RunCapture::Taken::all);
  std::optional<std::string> file = captureFile();
  ASSERT_EQ(file.has_value(), c.file.has_value());
  if (file) {
    EXPECT_EQ(file->size(), c.file->size());
    EXPECT_TRUE(*file == *c.file);  // without printing a MiB
  }
}

INSTANTIATE_TEST_SUITE_P(Runs, RunCaptureAlone, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });
