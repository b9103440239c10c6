// The capture of a run alone, without a window: what reaches the capture
// file, up to the bound, and what the run's capture says of it.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runner/capture_file.h"
#include "runner/run_capture.h"
#include "testkit/messages.h"
#include "testkit/named_case.h"
#include "tests/capture_root.h"

namespace {
using End = RunCapture::End;

// A row of the table, filled field by field by name.
struct Case : NamedRow<Case> {
  // Runs on the freshly wiped root before the capture starts, to leave there what the case needs;
  // by default it leaves nothing.
  std::function<void()> plant = [] {};
  bool showsOutput = true;
  rlim_t fileSizeLimit = 0;        // of the process, in bytes; 0 for none
  std::vector<std::string> texts;  // appended after the header
  // The capture file's expected bytes after the run; without leaves() it stays nullopt, so the row
  // expects no regular file at the capture path.
  std::optional<std::string> file;
  End end = End::open;
  int error = 0;
  bool headerWritten = false;
  // The size the capture reports of a file already at the path when the run starts; with 64 KiB of
  // 'l' plus "never shown\n" planted, it is 64 << 10 and leftoverCut is true.
  off_t leftover = 0;
  bool leftoverCut = false;

  Case& planting(std::function<void()> steps) { return set(plant, std::move(steps)); }
  Case& quiet() { return set(showsOutput, false); }
  Case& underFileSizeLimit(rlim_t bytes) { return set(fileSizeLimit, bytes); }
  Case& appending(std::vector<std::string> appended) { return set(texts, std::move(appended)); }
  Case& leaves(std::string bytes) { return set(file, std::move(bytes)); }
  Case& leavesNoFile() { return set(file, std::nullopt); }
  // Sets the end and its errno together, so a row that ends without a failure keeps error at 0.
  Case& ends(End how, int errorNumber = 0) {
    end = how;
    return set(error, errorNumber);
  }
  Case& headerGoesIn() { return set(headerWritten, true); }
  Case& keepsLeftover(off_t size, bool cut) {
    leftover = size;
    return set(leftoverCut, cut);
  }
};

// Each row starts from row("Name") and then chains the setters, which return the same Case.
constexpr auto row = &Case::named;

// The header "command: cmd\n\n" is 14 bytes. The bound counts only what follows it: MiB - 1 bytes
// plus "bc" keeps the "b" and drops "c" and "more". Under a 20-byte file size limit, "12345" ends
// at byte 19 and only the "6" of "67890" fits, so the write fails with EFBIG. A 10-byte limit
// leaves "command: c", so the header never counts as written.
const Case cases[] = {
    row("AQuietRunWritesNothing").quiet().appending({"out\n"}).leavesNoFile().ends(End::open),
    row("HeaderThenTextsAsTheyCome")
        .appending({"one\n", "two"})
        .leaves("command: cmd\n\none\ntwo")
        .ends(End::open)
        .headerGoesIn(),
    row("ANulByteEndsAText")
        .appending({std::string("x\0y", 3)})
        .leaves("command: cmd\n\nx")
        .ends(End::open)
        .headerGoesIn(),
    row("ExactlyTheBoundIsKept")
        .appending({std::string(MiB, 'a')})
        .leaves("command: cmd\n\n" + std::string(MiB, 'a'))
        .ends(End::open)
        .headerGoesIn(),
    row("PastTheBoundIsCutAndTheRestDropped")
        .appending({std::string(MiB - 1, 'a'), "bc", "more"})
        .leaves("command: cmd\n\n" + std::string(MiB - 1, 'a') + "b")
        .ends(End::atBound)
        .headerGoesIn(),
    row("OwnLeftoverStaysAheadOfTheBound")
        .planting([] { plant("left\n", 0600); })
        .appending({std::string(MiB, 'a'), "b"})
        .leaves("left\ncommand: cmd\n\n" + std::string(MiB, 'a'))
        .ends(End::atBound)
        .headerGoesIn()
        .keepsLeftover(5, false),
    // Runs left one after another do not pile up in /tmp: what the window
    // would not show of the leftover goes as the next run starts.
    row("OwnLeftoverPastItsLimitIsCutToIt")
        .planting([] { plant(std::string(64 << 10, 'l') + "never shown\n", 0600); })
        .appending({"out\n"})
        .leaves(std::string(64 << 10, 'l') + "command: cmd\n\nout\n")
        .ends(End::open)
        .headerGoesIn()
        .keepsLeftover(64 << 10, true),
    row("AFileOthersMayWriteIsReplaced")
        .planting([] { plant("planted\n", 0666); })
        .appending({"out\n"})
        .leaves("command: cmd\n\nout\n")
        .ends(End::open)
        .headerGoesIn(),
    row("AFolderThatCannotBeRemovedTakesNothing")
        .planting([] { fs::create_directories(capturePath + "/inside"); })
        .appending({"out\n"})
        .leavesNoFile()
        .ends(End::notCaptured),
    row("AFailedWriteEndsTheCaptureThere")
        .underFileSizeLimit(20)
        .appending({"12345", "67890", "more"})
        .leaves("command: cmd\n\n123456")
        .ends(End::failed, EFBIG)
        .headerGoesIn(),
    row("AHeaderThatDoesNotGoInWhole")
        .underFileSizeLimit(10)
        .appending({"out\n"})
        .leaves("command: c")
        .ends(End::failed, EFBIG),
    row("AFileThatCannotBeCreated")
        .planting([] { fs::remove(paths::onDisk("/tmp")); })
        .appending({"out\n"})
        .leavesNoFile()
        .ends(End::failed, ENOENT),
};

using RunCaptureAlone = CaptureRootCase<Case>;
}  // namespace

// Each case plants, runs the capture under its limit, then checks the capture's state and the file
// it left.
TEST_P(RunCaptureAlone, FileAndOutcome) {
  const Case& c = GetParam();
  c.plant();
  RunCapture capture = capturedRun(c.showsOutput, c.fileSizeLimit, c.texts);
  EXPECT_EQ(capture.showsOutput(), c.showsOutput);
  EXPECT_EQ(capture.ended(), c.end);
  // Output is taken only while the window shows it and no end has been reached.
  EXPECT_EQ(capture.takesOutput(), c.showsOutput && c.end == End::open);
  EXPECT_EQ(capture.error(), c.error);
  EXPECT_EQ(capture.headerWritten(), c.headerWritten);
  EXPECT_EQ(capture.leftover(), c.leftover);
  EXPECT_EQ(capture.leftoverCut(), c.leftoverCut);
  std::optional<std::string> file = captureFile();
  // The ASSERT stops the test before *c.file is read when the case expects no file.
  ASSERT_EQ(file.has_value(), c.file.has_value());
  if (file) {
    // Comparing sizes first gives a readable message when the bytes differ.
    EXPECT_EQ(file->size(), c.file->size());
    EXPECT_TRUE(*file == *c.file);  // without printing a MiB
  }
}

INSTANTIATE_TEST_SUITE_P(Runs, RunCaptureAlone, ::testing::ValuesIn(cases), caseName);

// A second name of a file outside the capture folder, at the capture path
// as a run starts or made during it: that file is neither cut, nor
// written, nor read for the window.
namespace {
// A file outside the capture folder, later linked at the capture path under a second name.
const std::string elsewhere = paths::onDisk("/var/kept");
const std::string keptBytes(200000, 'k');

// The old name is removed first because create_hard_link fails when its target already exists.
void linkElsewhereAtCapture() {
  fs::create_directories(paths::onDisk("/var"));
  std::ofstream(elsewhere, std::ios::binary) << keptBytes;
  ASSERT_EQ(chmod(elsewhere.c_str(), 0600), 0);
  fs::remove(capturePath);
  fs::create_hard_link(elsewhere, capturePath);
}

// Prints only the size on a mismatch, never the 200000 bytes.
void expectKeptElsewhere() {
  std::ifstream in(elsewhere, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  EXPECT_TRUE(bytes.str() == keptBytes) << bytes.str().size() << " bytes";
}

using CaptureLink = CaptureRoot;
}  // namespace

// With the link there at the start, the run drops that name and starts an empty file. This is why
// the leftover is 0 and the outside file is back to a single link.
TEST_F(CaptureLink, AtTheStartTheNameGoesAndTheRunCapturesAnew) {
  linkElsewhereAtCapture();
  RunCapture capture;
  capture.start("cmd", true);
  capture.append(capture.header());
  capture.append("out\n");
  EXPECT_EQ(capture.ended(), End::open);
  EXPECT_EQ(capture.leftover(), 0);
  EXPECT_EQ(captureFile(), std::optional<std::string>("command: cmd\n\nout\n"));
  expectKeptElsewhere();
  EXPECT_EQ(fs::hard_link_count(elsewhere), 1u);
}

// The link replaces the capture file after the header went in. The next append fails with EPERM,
// and a read for the window is refused with the same error.
TEST_F(CaptureLink, DuringTheRunItIsNeitherWrittenNorRead) {
  RunCapture capture;
  capture.start("cmd", true);
  capture.append(capture.header());
  linkElsewhereAtCapture();
  capture.append("out\n");
  EXPECT_EQ(capture.ended(), End::failed);
  EXPECT_EQ(capture.error(), EPERM);
  OpenedFile reading = openCaptureForReading();
  EXPECT_EQ(reading.file, nullptr);
  EXPECT_EQ(reading.error, EPERM);
  // Unchanged bytes show that the file was neither cut nor written.
  expectKeptElsewhere();
}
