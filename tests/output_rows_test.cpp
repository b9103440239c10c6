// The output window's rows alone, without a window: what a run's capture
// file becomes, within the bounds of the run's output and of what earlier
// runs left, the row that says why the output was cut, and the file gone.
#include "runner/output_rows.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runner/run_capture.h"
#include "testkit/messages.h"
#include "testkit/named_case.h"
#include "tests/capture_root.h"

namespace {
const std::string header = "command: cmd\n";

struct RowsCase : NamedCase {
  std::function<void()> plant;
  rlim_t fileSizeLimit;            // of the process, in bytes; 0 for none
  std::vector<std::string> texts;  // appended after the header
  size_t count;                    // of all rows
  std::vector<std::string> last;   // the last rows, as many as given
};

const RowsCase rowsCases[] = {
    {{"HeaderAndLines"}, [] {}, 0, {"one\ntwo"}, 4, {header, "\n", "one\n", "two"}},
    {{"LongLinesInPiecesOf255Bytes"},
     [] {},
     0,
     {std::string(300, 'x') + "\n"},
     4,
     {header, "\n", std::string(255, 'x'), std::string(45, 'x') + "\n"}},
    {{"CutAtTheBound"},
     [] {},
     0,
     {std::string(MiB, 'a'), "b"},
     4116,
     {std::string(255, 'a'), std::string(16, 'a'), "... output cut after 1 MiB"}},
    {{"CutAfterItsRows"},
     [] {},
     0,
     {std::string(9000, '\n')},
     8193,
     {"\n", "... output cut after 8192 rows"}},
    {{"OwnLeftoverHeadsTheRun"},
     [] { plant("left\n", 0600); },
     0,
     {"out\n"},
     4,
     {"left\n", header, "\n", "out\n"}},
    {{"LeftoverCutToItsSize"},
     [] { plant(std::string(64 << 10, 'l') + "never shown\n", 0600); },
     0,
     {"out\n"},
     262,
     {"l", "... earlier output cut after 64 KiB", header, "\n", "out\n"}},
    {{"LeftoverCutAfterItsRows"},
     [] { plant(std::string(600, '\n'), 0600); },
     0,
     {"out\n"},
     516,
     {"\n", "... earlier output cut after 512 rows", header, "\n", "out\n"}},
    {{"NotCaptured"},
     [] { fs::create_directories(capturePath + "/inside"); },
     0,
     {"out\n"},
     1,
     {"... output not captured: cannot remove /tmp/.dorvane"}},
    {{"CutWhereAWriteFailed"},
     [] {},
     20,
     {"12345", "67890"},
     4,
     {header, "\n", "123456", "... output cut: File too large"}},
    {{"HeaderThatDidNotGoInWhole"}, [] {}, 10, {"out\n"}, 1, {"... output cut: File too large"}},
    {{"FileThatCouldNotBeCreated"},
     [] { fs::remove(paths::onDisk("/tmp")); },
     0,
     {"out\n"},
     1,
     {"... output cut: No such file or directory"}},
};

using OutputRows = CaptureRootCase<RowsCase>;
}  // namespace

TEST_P(OutputRows, OfTheCaptureFileWhichGoes) {
  const RowsCase& c = GetParam();
  c.plant();
  RunCapture capture = capturedRun(true, c.fileSizeLimit, c.texts);
  std::vector<std::string> rows;
  readOutputRows(capture, [&rows](const eString& text) { rows.push_back(text); });
  EXPECT_EQ(rows.size(), c.count);
  ASSERT_GE(rows.size(), c.last.size());
  EXPECT_EQ(std::vector<std::string>(rows.end() - long(c.last.size()), rows.end()), c.last);
  EXPECT_FALSE(captureFile().has_value());
}

INSTANTIATE_TEST_SUITE_P(Captures, OutputRows, ::testing::ValuesIn(rowsCases), caseName);
