// Running an entry's command: the capture file, the output window, the
// status texts and the 5-second time-out, with real commands and the
// test clock.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <utility>

#include "standin/view/view.h"
#include "standin/widgets/readback.h"
#include "testkit/list_file.h"
#include "testkit/messages.h"
#include "tests/hang_guard.h"
#include "tests/harness.h"
#include "tests/processes.h"

namespace fs = std::filesystem;

namespace {
struct Entry {
  std::string command;
  bool showsOutput;
};

void writeList(const std::vector<Entry>& entries) {
  std::string lines;
  for (const Entry& entry : entries) lines += list_file::escapedLine("run", entry.command, entry.showsOutput);
  Session::writeListFile(list_file::file(lines));
}

bool outputWindowOpen() {
  eWidget* top = Session::topWindow();
  return top && top->getText() == "information";
}

std::string header(const std::string& command) { return "command: " + command + "\n"; }

// The first line a command printed to the capture file after its header:
// commands that print `$$` first tell which process group they ran in.
pid_t capturedGroup() {
  std::string capture = Session::readFile(Session::captureFile);
  size_t start = capture.find("\n\n");
  return start == std::string::npos ? 0 : pid_t(std::atoi(capture.c_str() + start + 2));
}

class Run : public ::testing::Test {
 protected:
  // OK on the highlighted entry, then the output window's rows once it opens.
  PluginSession& runAndReadWindow(std::vector<std::string>& rows) {
    return session.key(standin::Key::ok).waitFor(outputWindowOpen, "the output window").then([&rows] {
      rows = Session::rows(Session::topWindow());
    });
  }
  PluginSession& waitForStatus(const std::string& text) {
    return session.waitFor([text] { return Session::statusText() == text; }, "status " + text);
  }
  Session session;
};

struct OutputCase : NamedCase {
  std::string command;
  std::vector<std::string> output;  // rows after the header and its empty line
};

const OutputCase outputCases[] = {
    {{"NothingGivesTwoRows"}, "true", {}},
    {{"OneRowPerLine"}, "printf 'one\\ntwo\\n'", {"one\n", "two\n"}},
    {{"ErrorsToo"}, "echo oops >&2", {"oops\n"}},
    {{"BackspacesGoCarriageReturnsAndPercentsStay"}, "printf 'a\\bb\\rc%%d %%s\\n'", {"ab\rc%d %s\n"}},
    {{"ANulByteEndsTheChunk"}, "printf 'x\\000y\\n'", {"x"}},
    {{"LastLineWithoutNewline"}, "printf 'first\\nlast'", {"first\n", "last"}},
    {{"LongLineInPiecesOf255"},
     "head -c 600 /dev/zero | tr '\\0' a; echo",
     {std::string(255, 'a'), std::string(255, 'a'), std::string(90, 'a') + "\n"}},
    // The header and the empty line after it take two of the 8192 rows.
    {{"ExactlyTheRowBoundIsShownWhole"},
     "head -c 8190 /dev/zero | tr '\\0' '\\n'",
     std::vector<std::string>(8190, "\n")},
    {{"OneRowMoreIsCut"},
     "head -c 8191 /dev/zero | tr '\\0' '\\n'",
     [] {
       std::vector<std::string> rows(8190, "\n");
       rows.push_back("... output cut after 8192 rows");
       return rows;
     }()},
    {{"ExactlyOnePieceThenTheNewline"},
     "head -c 255 /dev/zero | tr '\\0' b; echo",
     {std::string(255, 'b'), "\n"}},
};

using RunOutput = SessionCase<OutputCase>;
}  // namespace

TEST_P(RunOutput, WindowShowsTheHeaderAndTheOutput) {
  const OutputCase& c = GetParam();
  writeList({{c.command, true}});
  std::vector<std::string> rows;
  session.key(standin::Key::ok).waitFor(outputWindowOpen, "the output window").then([&] {
    rows = Session::rows(Session::topWindow());
    EXPECT_FALSE(standin::isVisible(*Session::mainWindow()));
    EXPECT_FALSE(Session::exists(Session::captureFile));  // read, then deleted
  });
  session.key(standin::Key::exit).then([] {
    EXPECT_EQ(Session::topWindow(), Session::mainWindow());
    EXPECT_TRUE(standin::isVisible(*Session::mainWindow()));
    EXPECT_EQ(Session::focus(), Session::list());
  });
  session.key(standin::Key::exit);
  EXPECT_EQ(session.run(), 0);
  std::vector<std::string> expected = {header(c.command), "\n"};
  expected.insert(expected.end(), c.output.begin(), c.output.end());
  EXPECT_EQ(rows, expected);
}

INSTANTIATE_TEST_SUITE_P(Commands, RunOutput, ::testing::ValuesIn(outputCases), RunOutput::caseName);

TEST_F(Run, OutputWindowLayout) {
  writeList({{"true", true}});
  session.key(standin::Key::ok).waitFor(outputWindowOpen, "the output window").then([] {
    eWidget* window = Session::topWindow();
    EXPECT_EQ(standin::clientOrigin(window), ePoint(70, 80));
    EXPECT_EQ(window->getClientSize(), eSize(580, 450));
    eListBoxBase* list = Session::list(window);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(standin::position(*list), ePoint(10, 10));
    EXPECT_EQ(standin::size(*list), eSize(560, 430));
    EXPECT_EQ(standin::itemHeight(*list), eListBoxEntryText::getEntryHeight());
    ASSERT_EQ(standin::rowCount(*list), 2);
    for (int i = 0; i < standin::rowCount(*list); ++i)
      EXPECT_EQ(static_cast<eListBoxEntryText*>(standin::row(*list, i))->getKey(), 0);
  });
  session.keys({standin::Key::exit, standin::Key::exit});
  EXPECT_EQ(session.run(), 0);
}

TEST_F(Run, EntriesWithoutOutputReportHowTheRunEnded) {
  writeList({{"echo quiet; true", false}, {"echo loud >&2; exit 3", false}, {"kill -KILL $$", false}});
  session.key(standin::Key::ok);
  waitForStatus("OK !");
  session.key(standin::Key::down).key(standin::Key::ok);
  waitForStatus("Failed (exit code 3) !");
  session.key(standin::Key::down).key(standin::Key::ok);
  waitForStatus("Failed (ended by signal 9) !");
  session.then([] {
    EXPECT_EQ(Session::focus(), Session::list());
    EXPECT_FALSE(Session::exists(Session::captureFile));
  });
  session.key(standin::Key::exit);
  EXPECT_EQ(session.run(), 0);
}

// A run that did not end well ends its window with a row that says how,
// in the words of the status texts; the rows before it are as captured.
namespace {
struct EndCase : NamedCase {
  std::string command;
  bool timesOut;
  std::vector<std::string> output;  // rows after the header and its empty line
};

const EndCase endCases[] = {
    {{"ExitWithZeroAddsNothing"}, "echo done", false, {"done\n"}},
    {{"NonZeroExitCode"}, "echo done; exit 3", false, {"done\n", "Failed (exit code 3) !"}},
    {{"ExitCodeAboveSignals"}, "echo done; exit 137", false, {"done\n", "Failed (exit code 137) !"}},
    {{"EndBySignal"}, "echo done; kill -KILL $$", false, {"done\n", "Failed (ended by signal 9) !"}},
    {{"TimeOut"}, "echo done; sleep 100", true, {"done\n", "Timeout !!!"}},
};

using RunEnd = SessionCase<EndCase>;
}  // namespace

TEST_P(RunEnd, LastRowSaysHowTheRunEnded) {
  const EndCase& c = GetParam();
  writeList({{c.command, true}});
  session.key(standin::Key::ok);
  if (c.timesOut)
    session
        .waitFor([] { return Session::readFile(Session::captureFile).find("done\n") != std::string::npos; },
                 "the output")
        .advance(5000);
  std::vector<std::string> rows;
  session.waitFor(outputWindowOpen, "the output window").then([&] {
    rows = Session::rows(Session::topWindow());
  });
  session.keys({standin::Key::exit, standin::Key::exit});
  EXPECT_EQ(session.run(), 0);
  std::vector<std::string> expected = {header(c.command), "\n"};
  expected.insert(expected.end(), c.output.begin(), c.output.end());
  EXPECT_EQ(rows, expected);
  EXPECT_FALSE(Session::exists(Session::captureFile));
  EXPECT_EQ(zombieChildren(), 0);
}

INSTANTIATE_TEST_SUITE_P(Ends, RunEnd, ::testing::ValuesIn(endCases), RunEnd::caseName);

// A command that cannot be started, here for want of descriptors for its
// output pipe, says why: in the status bar, or in the window's last row.
TEST_F(Run, AStartFailureSaysTheSystemsReason) {
  writeList({{"true", false}, {"true", true}});
  rlimit saved{};
  getrlimit(RLIMIT_NOFILE, &saved);
  // Room for one more descriptor: a capture file, but not a pipe.
  auto leaveOneDescriptor = [&saved] {
    int lowestFree = fcntl(0, F_DUPFD_CLOEXEC, 0);
    ASSERT_GE(lowestFree, 0);
    close(lowestFree);
    rlimit one = saved;
    one.rlim_cur = rlim_t(lowestFree) + 1;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &one), 0);
  };
  auto restore = [&saved] { setrlimit(RLIMIT_NOFILE, &saved); };
  const std::string failure = "Failed (cannot start: Too many open files) !";
  // A first run with descriptors to spare sets up what every run shares.
  session.key(standin::Key::ok);
  waitForStatus("OK !").then(leaveOneDescriptor).key(standin::Key::ok);
  waitForStatus(failure).then(restore);
  std::vector<std::string> rows;
  session.key(standin::Key::down).then(leaveOneDescriptor);
  session.key(standin::Key::ok).waitFor(outputWindowOpen, "the output window").then([&] {
    restore();
    rows = Session::rows(Session::topWindow());
  });
  session.keys({standin::Key::exit, standin::Key::exit});
  EXPECT_EQ(session.run(), 0);
  restore();
  EXPECT_EQ(rows, (std::vector<std::string>{header("true"), "\n", failure}));
}

TEST_F(Run, TimeOutAfterFiveSecondsShowsWhatCameUntilThen) {
  SKIP_UNLESS_ADOPTING_ORPHANS();
  const std::string command = "echo $$; echo before; sleep 100; echo after";
  writeList({{command, true}});
  pid_t group = 0;
  session.key(standin::Key::ok);
  session.waitFor(
      [] { return Session::readFile(Session::captureFile).find("before\n") != std::string::npos; },
      "the first output");
  session.advance(4999).then([&] {
    EXPECT_FALSE(outputWindowOpen());
    group = capturedGroup();
  });
  session.advance(1).waitFor(outputWindowOpen, "the output window").then([&] {
    auto rows = Session::rows(Session::topWindow());
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0], header(command));
    EXPECT_EQ(rows[3], "before\n");
    EXPECT_EQ(rows[4], "Timeout !!!");
  });
  session.keys({standin::Key::exit, standin::Key::exit});
  EXPECT_EQ(session.run(), 0);
  ASSERT_GT(group, 0);
  EXPECT_FALSE(groupExists(group));
  EXPECT_EQ(zombieChildren(), 0);
  EXPECT_FALSE(Session::exists(Session::captureFile));  // nothing captured after the time-out
}

TEST_F(Run, TimeOutOfAnEntryWithoutOutputSaysSo) {
  writeList({{"sleep 100", false}});
  session.key(standin::Key::ok).advance(5000);
  waitForStatus("Timeout !!!");
  session.then([] { EXPECT_FALSE(Session::exists(Session::captureFile)); });
  session.key(standin::Key::exit);
  EXPECT_EQ(session.run(), 0);
  EXPECT_EQ(zombieChildren(), 0);
}

// Once a run has ended, by itself or at its time-out, no time-out comes:
// long after it, the status and the windows are as the run's end left them.
namespace {
struct Ending : NamedCase {
  std::string quiet, showing;  // the commands of a quiet and a showing entry
  std::int64_t runFor;         // test clock from OK to the end
  std::string status;
  std::vector<std::string> endRows;  // the window's rows after the output
};

const Ending endings[] = {
    {{"ByItself"}, "true", "echo shown", 0, "OK !", {}},
    {{"AtTheTimeOut"}, "sleep 100", "echo shown; sleep 100", 5000, "Timeout !!!", {"Timeout !!!"}},
};

using LongAfter = SessionCase<Ending>;
}  // namespace

TEST_P(LongAfter, ARunEndedNothingChanges) {
  const Ending& c = GetParam();
  writeList({{c.quiet, false}, {c.showing, true}});
  session.key(standin::Key::ok).advance(c.runFor);
  session.waitFor([&c] { return Session::statusText() == c.status; }, "status " + c.status);
  session.advance(60000).then([&c] {
    EXPECT_EQ(Session::statusText(), c.status);
    EXPECT_EQ(Session::topWindow(), Session::mainWindow());
  });
  std::vector<std::string> rows;
  session.key(standin::Key::down)
      .key(standin::Key::ok)
      .waitFor(
          [] {
            return outputWindowOpen() ||
                   Session::readFile(Session::captureFile).find("\nshown\n") != std::string::npos;
          },
          "the output")
      .advance(c.runFor)
      .waitFor(outputWindowOpen, "the output window")
      .then([&rows] { rows = Session::rows(Session::topWindow()); })
      .key(standin::Key::exit)
      .advance(60000)
      .then([&c] {
        EXPECT_EQ(Session::topWindow(), Session::mainWindow());
        EXPECT_TRUE(standin::isVisible(*Session::mainWindow()));
        EXPECT_EQ(Session::statusText(), "Command: " + c.showing + "\nshow messages: true");
      });
  session.key(standin::Key::exit);
  EXPECT_EQ(session.run(), 0);
  std::vector<std::string> expected{header(c.showing), "\n", "shown\n"};
  expected.insert(expected.end(), c.endRows.begin(), c.endRows.end());
  EXPECT_EQ(rows, expected);
}

INSTANTIATE_TEST_SUITE_P(Runs, LongAfter, ::testing::ValuesIn(endings), LongAfter::caseName);

TEST_F(Run, OkDuringARunDoesNothing) {
  writeList({{"echo $$; sleep 100", true}, {"echo second", true}});
  session.key(standin::Key::ok)
      .waitFor([] { return capturedGroup() > 0; }, "the run's first output")
      .advance(3000)
      .key(standin::Key::down)
      .key(standin::Key::ok)
      .then([] {
        EXPECT_EQ(standin::currentIndex(*Session::list()), 1);
        EXPECT_FALSE(outputWindowOpen());
      })
      // The time-out stays due 5000 ms after the first start.
      .advance(2000)
      .waitFor(outputWindowOpen, "the time-out")
      .then([] {
        auto rows = Session::rows(Session::topWindow());
        ASSERT_EQ(rows.size(), 4u);
        EXPECT_EQ(rows[0], header("echo $$; sleep 100"));
        EXPECT_EQ(rows[3], "Timeout !!!");
      });
  session.keys({standin::Key::exit, standin::Key::exit});
  EXPECT_EQ(session.run(), 0);
}

// How a run ends belongs to the entry that was started, wherever the
// highlight is when it ends.
TEST_F(Run, MovingTheHighlightDuringARunKeepsHowItEnds) {
  writeList({{"echo shown; sleep 100", true}, {"sleep 100", false}});
  session.key(standin::Key::ok).key(standin::Key::down).then([] {
    EXPECT_EQ(standin::currentIndex(*Session::list()), 1);
  });
  session.advance(5000).waitFor(outputWindowOpen, "the first entry's output").key(standin::Key::exit);
  session.then([] { EXPECT_EQ(Session::statusText(), "Command: sleep 100\nshow messages: false"); });
  // Now the other way round: a quiet run ends while a showing entry is highlighted.
  session.key(standin::Key::ok).key(standin::Key::up).advance(5000);
  waitForStatus("Timeout !!!");
  session.then([] {
    EXPECT_FALSE(outputWindowOpen());
    EXPECT_FALSE(Session::exists(Session::captureFile));
  });
  session.key(standin::Key::exit);
  EXPECT_EQ(session.run(), 0);
}

TEST_F(Run, LeavingDuringARunEndsTheCommandAndKeepsItsCapture) {
  SKIP_UNLESS_ADOPTING_ORPHANS();
  writeList({{"echo $$; sleep 100", true}, {"echo next", true}});
  session.key(standin::Key::ok)
      .waitFor([] { return capturedGroup() > 0; }, "the run's first output")
      .key(standin::Key::exit);
  EXPECT_EQ(session.run(), 0);
  pid_t group = capturedGroup();
  ASSERT_GT(group, 0);
  EXPECT_FALSE(groupExists(group));
  EXPECT_EQ(zombieChildren(), 0);
  std::string leftover = Session::readFile(Session::captureFile);
  EXPECT_EQ(leftover, header("echo $$; sleep 100") + "\n" + std::to_string(group) + "\n");

  // The next use of the plug-in shows the leftovers first.
  std::vector<std::string> rows;
  session.key(standin::Key::down);
  runAndReadWindow(rows).keys({standin::Key::exit, standin::Key::exit});
  EXPECT_EQ(session.run(), 0);
  EXPECT_EQ(rows, (std::vector<std::string>{header("echo $$; sleep 100"), "\n", std::to_string(group) + "\n",
                                            header("echo next"), "\n", "next\n"}));
}

TEST_F(Run, ABackgroundChildHoldingThePipeDoesNotHoldTheRun) {
  writeList({{"sleep 100 & echo started", true}});
  std::vector<std::string> rows;
  runAndReadWindow(rows).keys({standin::Key::exit, standin::Key::exit});
  EXPECT_EQ(session.run(), 0);
  EXPECT_EQ(rows, (std::vector<std::string>{header("sleep 100 & echo started"), "\n", "started\n"}));
  EXPECT_EQ(zombieChildren(), 0);
}

// A command may start a service in a session of its own: it runs on after
// the run until it ends by itself, and then leaves no zombie behind.
TEST_F(Run, ProcessesInASessionOfTheirOwnRunOnAndLeaveNoZombie) {
  constexpr int runs = 50;
  const std::string ended = "/tmp/ended";
  writeList({{"setsid sh -c 'sleep 0.2; echo >>" + Session::path(ended) + "' & sleep 0.1", false}});
  for (int i = 0; i < runs; ++i) {
    session.then([] { Session::list()->setHelpText(""); }).key(standin::Key::ok);
    waitForStatus("OK !");
  }
  auto endedCount = [ended] {
    std::string lines = Session::readFile(ended);
    return int(std::count(lines.begin(), lines.end(), '\n'));
  };
  session.waitFor([&] { return endedCount() == runs && zombieChildren() == 0; }, "every service's end");
  session.key(standin::Key::exit);
  EXPECT_EQ(session.run(), 0);
  EXPECT_EQ(endedCount(), runs);
  EXPECT_EQ(zombieChildren(), 0);
}

TEST_F(Run, TwoRunsInARowEachShowOnlyTheirOwnOutput) {
  writeList({{"echo one", true}, {"echo two", true}});
  std::vector<std::string> first, second;
  runAndReadWindow(first).key(standin::Key::exit).key(standin::Key::down);
  runAndReadWindow(second).keys({standin::Key::exit, standin::Key::exit});
  EXPECT_EQ(session.run(), 0);
  EXPECT_EQ(first, (std::vector<std::string>{header("echo one"), "\n", "one\n"}));
  EXPECT_EQ(second, (std::vector<std::string>{header("echo two"), "\n", "two\n"}));
}

TEST_F(Run, CaptureFileIsPrivate) {
  writeList({{"echo $$; sleep 100", true}});
  mode_t mode = 0;
  session.key(standin::Key::ok).waitFor([] { return capturedGroup() > 0; }, "the first output").then([&] {
    struct stat status {};
    ASSERT_EQ(stat(Session::path(Session::captureFile).c_str(), &status), 0);
    mode = status.st_mode & 07777;
  });
  session.key(standin::Key::exit);
  EXPECT_EQ(session.run(), 0);
  EXPECT_EQ(mode, 0600u);
}

// What lies at the capture path when a run starts: the plug-in's own
// leftover heads the output as ever; anything else, which anybody may have
// put there, is removed first, or, where that cannot be, the run's output
// is not captured and the window says so. Nothing planted passes for the
// command's output, and nothing there holds the GUI.
namespace {
constexpr uid_t otherUser = 65534;

void plantFile(mode_t mode, uid_t owner) {
  const std::string path = Session::path(Session::captureFile);
  Session::writeFile(Session::captureFile, "planted\n");
  ASSERT_EQ(chown(path.c_str(), owner, gid_t(-1)), 0);
  ASSERT_EQ(chmod(path.c_str(), mode), 0);
}

// What lies at a path: its type, inode and, for a file, its bytes.
std::string whatLiesAt(const std::string& fixed) {
  struct stat status {};
  if (lstat(Session::path(fixed).c_str(), &status) != 0) return "nothing";
  std::string what = std::to_string(status.st_mode) + " " + std::to_string(status.st_ino);
  return S_ISREG(status.st_mode) ? what + " " + Session::readFile(fixed) : what;
}

struct Planted : NamedCase {
  std::function<void()> plant;
  bool needsRoot;  // to plant another user's file, or to run as another user
  uid_t runAs;     // 0: the test's own user
  std::vector<std::string> rows;
  bool plantStays;  // else nothing lies at the path after the window
};

// Runs the plug-in as another user, with no power over other users' files;
// root's way back is kept.
class AsUser {
 public:
  explicit AsUser(uid_t user) { EXPECT_EQ(setresuid(user, user, 0), 0); }
  AsUser(const AsUser&) = delete;
  AsUser& operator=(const AsUser&) = delete;
  ~AsUser() { EXPECT_EQ(setresuid(0, 0, 0), 0); }
};

const std::string plantedCommand = "echo out";
const std::vector<std::string> ownOutput = {header(plantedCommand), "\n", "out\n"};
const std::vector<std::string> notCaptured = {"... output not captured: cannot remove /tmp/.dorvane"};
const std::string keptElsewhere = "/var/tuxbox/kept";
const std::string keptBytes(200000, 'k');

const Planted plantedCases[] = {
    {{"OwnLeftoverHeadsTheOutput"},
     [] { plantFile(0600, geteuid()); },
     false,
     0,
     {"planted\n", header(plantedCommand), "\n", "out\n"},
     false},
    {{"AnotherUsersFileIsRemoved"}, [] { plantFile(0600, otherUser); }, true, 0, ownOutput, false},
    {{"AFileWritableByOthersIsRemoved"}, [] { plantFile(0666, geteuid()); }, false, 0, ownOutput, false},
    {{"AFileOthersMayReadIsRemoved"}, [] { plantFile(0604, geteuid()); }, false, 0, ownOutput, false},
    {{"ALinkIsRemovedNotFollowed"},
     [] {
       Session::writeFile("/tmp/target", "planted\n");
       fs::create_symlink(Session::path("/tmp/target"), Session::path(Session::captureFile));
     },
     false,
     0,
     ownOutput,
     false},
    // A second name of a file outside /tmp: that file is neither cut nor
    // filled nor shown.
    {{"ASecondNameOfAFileElsewhereIsRemoved"},
     [] {
       Session::writeFile(keptElsewhere, keptBytes);
       ASSERT_EQ(chmod(Session::path(keptElsewhere).c_str(), 0600), 0);
       fs::create_hard_link(Session::path(keptElsewhere), Session::path(Session::captureFile));
     },
     false,
     0,
     ownOutput,
     false},
    {{"ANamedPipeIsRemoved"},
     [] { ASSERT_EQ(mkfifo(Session::path(Session::captureFile).c_str(), 0600), 0); },
     false,
     0,
     ownOutput,
     false},
    {{"AFolderStays"},
     [] { fs::create_directories(Session::path(Session::captureFile) + "/inside"); },
     false,
     0,
     notCaptured,
     true},
    // As in /tmp: a sticky folder, where only a file's owner removes it.
    {{"AnotherUsersFileThatCannotBeRemovedStays"},
     [] {
       fs::permissions(Session::path("/tmp"), fs::perms(01777));
       plantFile(0644, otherUser);
     },
     true,
     otherUser - 1,
     notCaptured,
     true},
};

using RunAfterPlanted = SessionCase<Planted>;
}  // namespace

TEST_P(RunAfterPlanted, WindowRowsAndWhatLiesAtThePath) {
  const Planted& c = GetParam();
  if (c.needsRoot && geteuid() != 0)
    GTEST_SKIP() << "needs root: to give a file to another user, or run as one";
  HangGuard guard;
  c.plant();
  const std::string planted = whatLiesAt(Session::captureFile);
  writeList({{plantedCommand, true}});
  std::vector<std::string> rows;
  session.key(standin::Key::ok).waitFor(outputWindowOpen, "the output window").then([&] {
    rows = Session::rows(Session::topWindow());
  });
  session.keys({standin::Key::exit, standin::Key::exit});
  {
    std::optional<AsUser> user;
    if (c.runAs) user.emplace(c.runAs);
    EXPECT_EQ(session.run(), 0);
  }
  EXPECT_EQ(rows, c.rows);
  EXPECT_EQ(whatLiesAt(Session::captureFile), c.plantStays ? planted : "nothing");
  if (Session::exists("/tmp/target")) {
    EXPECT_EQ(Session::readFile("/tmp/target"), "planted\n");
  }
  if (Session::exists(keptElsewhere)) {
    EXPECT_TRUE(Session::readFile(keptElsewhere) == keptBytes) << "the file elsewhere changed";
  }
}

INSTANTIATE_TEST_SUITE_P(CapturePath, RunAfterPlanted, ::testing::ValuesIn(plantedCases),
                         RunAfterPlanted::caseName);

// A file put at the path while the run goes on is neither written nor
// shown: the capture ends there, and the window says why.
TEST_F(Run, AnotherUsersFilePlantedDuringTheRunIsNeitherWrittenNorShown) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root: to give a file to another user";
  writeList({{"echo $$; sleep 0.3; echo late", true}});
  std::vector<std::string> rows;
  session.key(standin::Key::ok)
      .waitFor([] { return capturedGroup() > 0; }, "the run's first output")
      .then([] {
        ASSERT_EQ(unlink(Session::path(Session::captureFile).c_str()), 0);
        plantFile(0600, otherUser);
      });
  session.waitFor(outputWindowOpen, "the output window").then([&rows] {
    rows = Session::rows(Session::topWindow());
  });
  session.keys({standin::Key::exit, standin::Key::exit});
  EXPECT_EQ(session.run(), 0);
  EXPECT_EQ(rows, std::vector<std::string>{"... output cut: Operation not permitted"});
  EXPECT_EQ(Session::readFile(Session::captureFile), "planted\n");
}

// The command itself swaps the capture file for something else once its
// first line is in: what lies there then is neither written nor shown,
// and the window's one row says why the capture ended.
namespace {
struct Swap : NamedCase {
  std::string make;  // shell commands that put something at the path
  std::string row;
};

const Swap swaps[] = {
    {{"LinkToAPrivateFileOfTheSameUser"},
     "ln -s " + Session::path("/tmp/private") + " \"$capture\"",
     "... output cut: Too many levels of symbolic links"},
    {{"NamedPipe"}, "mkfifo \"$capture\"", "... output cut: Invalid argument"},
    {{"Folder"}, "mkdir \"$capture\"", "... output cut: Invalid argument"},
};

using RunSwapped = SessionCase<Swap>;
}  // namespace

TEST_P(RunSwapped, NothingGoesToOrComesFromWhatLiesThere) {
  const Swap& c = GetParam();
  HangGuard guard;
  Session::writeFile("/tmp/private", "private\n");
  fs::permissions(Session::path("/tmp/private"), fs::perms(0600));
  const std::string command = "capture=" + Session::path(Session::captureFile) +
                              "; echo ready; until grep -qx ready \"$capture\"; do sleep 0.01; done; "
                              "rm \"$capture\"; " +
                              c.make + "; echo late";
  writeList({{command, true}});
  std::vector<std::string> rows;
  session.key(standin::Key::ok).waitFor(outputWindowOpen, "the output window").then([&rows] {
    rows = Session::rows(Session::topWindow());
  });
  session.keys({standin::Key::exit, standin::Key::exit});
  EXPECT_EQ(session.run(), 0);
  EXPECT_EQ(rows, std::vector<std::string>{c.row});
  EXPECT_EQ(Session::readFile("/tmp/private"), "private\n");
}

INSTANTIATE_TEST_SUITE_P(During, RunSwapped, ::testing::ValuesIn(swaps), RunSwapped::caseName);

// The entry of a run may be gone when the run ends: its end reads nothing
// of the list.
TEST_F(Run, DeletingTheRunningEntryDuringTheRun) {
  writeList({{"echo one", false}, {"echo $$; sleep 100", true}});
  std::vector<std::string> rows;
  session.key(standin::Key::down)
      .key(standin::Key::ok)
      .waitFor([] { return capturedGroup() > 0; }, "the run's first output")
      .key(standin::Key::red)
      .then([] { EXPECT_EQ(Session::rows(), std::vector<std::string>{"run"}); })
      .advance(5000)
      .waitFor(outputWindowOpen, "the output window")
      .then([&rows] { rows = Session::rows(Session::topWindow()); });
  session.keys({standin::Key::exit, standin::Key::exit});
  EXPECT_EQ(session.run(), 0);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0], header("echo $$; sleep 100"));
  EXPECT_EQ(rows[3], "Timeout !!!");
}

// A run keeps at most 1 MiB of output after its header; the rest is read
// and dropped, so that the command still runs to its end.
namespace {

const std::string cutBySize = "... output cut after 1 MiB";
const std::string cutByRows = "... output cut after 8192 rows";

// Numbered lines of 255 bytes, each one row of the window, cut to a size.
std::string numberedLines(size_t bytes) {
  std::string text;
  char line[256];
  for (int n = 1; text.size() < bytes; ++n) {
    std::snprintf(line, sizeof line, "%0254d\n", n);
    text += line;
  }
  text.resize(bytes);
  return text;
}

std::string printNumberedLines(size_t bytes) {
  return "seq -f '%0254.0f' 1 " + std::to_string(bytes / 255 + 1) + " | head -c " + std::to_string(bytes);
}

std::string repeated(const std::string& line, size_t bytes) {
  std::string text;
  while (text.size() < bytes) text += line;
  text.resize(bytes);
  return text;
}

const std::string firstLine = numberedLines(254);

// Compares long texts without printing them whole.
::testing::AssertionResult sameText(const std::string& actual, const std::string& expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  auto differ = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
  return ::testing::AssertionFailure()
         << actual.size() << " bytes against " << expected.size() << " expected, first difference at byte "
         << (differ.first - actual.begin());
}

std::string joined(std::vector<std::string>::const_iterator from,
                   std::vector<std::string>::const_iterator to) {
  std::string text;
  for (; from != to; ++from) text += *from;
  return text;
}

struct BoundCase : NamedCase {
  std::string command;
  std::string shown;  // the output rows, joined
  bool cut;
};

const BoundCase boundCases[] = {
    {{"ExactlyOneMiBIsShownWhole"}, printNumberedLines(MiB), numberedLines(MiB), false},
    {{"OneByteMoreIsCut"}, printNumberedLines(MiB + 1), numberedLines(MiB), true},
    {{"ThreeMiBShowTheFirst"}, printNumberedLines(3 * MiB), numberedLines(MiB), true},
    {{"AHundredMBFromATightLoop"},
     "yes " + firstLine + " | head -c 100000000",
     repeated(firstLine + "\n", MiB),
     true},
};

using RunBound = SessionCase<BoundCase>;
}  // namespace

TEST_P(RunBound, ShowsTheFirstMiBWhileTheCommandRunsToItsEnd) {
  const BoundCase& c = GetParam();
  const std::string marker = Session::path("/tmp/ran-to-the-end");
  // The command holds its end at the gate until the test has seen the marker:
  // so the capture is measured at least once after all the output came.
  const std::string gatePath = Session::path("/tmp/gate");
  ASSERT_EQ(mkfifo(gatePath.c_str(), 0600), 0);
  int gate = open(gatePath.c_str(), O_RDWR | O_CLOEXEC);  // the last writer: its close opens the gate
  ASSERT_GE(gate, 0);
  // The gate is opened before the marker is made, while the test still holds
  // its writing end: a reader that came later would wait for a writer forever.
  const std::string command = c.command + " && { touch " + marker + "; cat >/dev/null; } <" + gatePath;
  writeList({{command, true}});
  const off_t bound = off_t(header(command).size() + 1 + MiB);
  off_t largest = 0;
  std::vector<std::string> rows;
  // The loop is idle whenever the pipe is empty: the capture is measured then.
  session.key(standin::Key::ok)
      .waitFor(
          [&] {
            struct stat status {};
            if (stat(Session::path(Session::captureFile).c_str(), &status) == 0)
              largest = std::max(largest, status.st_size);
            if (gate >= 0 && fs::exists(marker)) close(std::exchange(gate, -1));
            return outputWindowOpen();
          },
          "the output window")
      .then([&] {
        rows = Session::rows(Session::topWindow());
        // The test clock stands still: the run ended by itself, not held by a full pipe.
        EXPECT_TRUE(fs::exists(marker));
        EXPECT_FALSE(Session::exists(Session::captureFile));
      });
  session.keys({standin::Key::exit, standin::Key::exit});
  EXPECT_EQ(session.run(), 0);
  if (gate >= 0) close(gate);
  EXPECT_GT(largest, 0);
  EXPECT_LE(largest, bound);
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.back() == cutBySize, c.cut);
  EXPECT_TRUE(sameText(joined(rows.begin(), rows.end() - (c.cut ? 1 : 0)), header(command) + "\n" + c.shown));
}

INSTANTIATE_TEST_SUITE_P(Sizes, RunBound, ::testing::ValuesIn(boundCases), RunBound::caseName);

// The plug-in's own leftover of an earlier run heads the window within
// bounds of its own, with a row that says it was cut; the run's own header
// and output follow it whole. The file is deleted.
namespace {
struct LeftoverCase : NamedCase {
  std::function<void()> plant;
  size_t shownRows;    // of the leftover
  std::string shown;   // those rows, joined
  std::string cutRow;  // empty when the leftover is shown whole
};

// As a run of the plug-in leaves it: private.
void leaveCapture(const std::string& bytes) {
  Session::writeFile(Session::captureFile, bytes);
  fs::permissions(Session::path(Session::captureFile), fs::perms(0600));
}

const std::string earlierCutBySize = "... earlier output cut after 64 KiB";
const std::string earlierCutByRows = "... earlier output cut after 512 rows";

const LeftoverCase leftoverCases[] = {
    // A run of `yes` that the user left: its header and 1 MiB of output.
    {{"AnAbandonedRunOfYes"},
     [] { leaveCapture(header("yes") + "\n" + repeated("y\n", MiB)); },
     512,
     header("yes") + "\n" + repeated("y\n", 2 * 510),
     earlierCutByRows},
    {{"TwoMiB"},
     [] { leaveCapture(numberedLines(2 * MiB)); },
     258,
     numberedLines(64 << 10),
     earlierCutBySize},
    // Its holes read as NUL bytes, which end each row's text.
    {{"SparseGigabyte"},
     [] {
       leaveCapture("");
       fs::resize_file(Session::path(Session::captureFile), 1ul << 30);
     },
     258,
     "",
     earlierCutBySize},
    {{"OneMiBOfEmptyLines"},
     [] { leaveCapture(std::string(MiB, '\n')); },
     512,
     std::string(512, '\n'),
     earlierCutByRows},
    // Nothing cut at either bound itself.
    {{"OneByteBelowTheBound"}, [] { leaveCapture(numberedLines(65535)); }, 257, numberedLines(65535), ""},
    {{"ExactlyTheBound"}, [] { leaveCapture(numberedLines(65536)); }, 258, numberedLines(65536), ""},
    {{"OneByteAboveTheBound"},
     [] { leaveCapture(numberedLines(65537)); },
     258,
     numberedLines(65536),
     earlierCutBySize},
    {{"OneRowBelowTheBound"}, [] { leaveCapture(std::string(511, '\n')); }, 511, std::string(511, '\n'), ""},
    {{"ExactlyTheRowBound"}, [] { leaveCapture(std::string(512, '\n')); }, 512, std::string(512, '\n'), ""},
    {{"OneRowAboveTheRowBound"},
     [] { leaveCapture(std::string(513, '\n')); },
     512,
     std::string(512, '\n'),
     earlierCutByRows},
    // The run's header still starts a row of its own.
    {{"ALastLineWithoutNewline"}, [] { leaveCapture("cut in the mid"); }, 1, "cut in the mid", ""},
};

using RunLeftover = SessionCase<LeftoverCase>;
}  // namespace

TEST_P(RunLeftover, IsShownCutAheadOfTheRunsOwnAndDeleted) {
  const LeftoverCase& c = GetParam();
  c.plant();
  writeList({{"echo out", true}});
  std::vector<std::string> rows;
  session.key(standin::Key::ok).waitFor(outputWindowOpen, "the output window").then([&] {
    rows = Session::rows(Session::topWindow());
  });
  session.keys({standin::Key::exit, standin::Key::exit});
  EXPECT_EQ(session.run(), 0);
  EXPECT_FALSE(Session::exists(Session::captureFile));
  const std::vector<std::string> own = {"command: echo out\n", "\n", "out\n"};
  const size_t cutRows = c.cutRow.empty() ? 0 : 1;
  ASSERT_EQ(rows.size(), c.shownRows + cutRows + own.size());
  EXPECT_TRUE(sameText(joined(rows.begin(), rows.begin() + c.shownRows), c.shown));
  if (cutRows) {
    EXPECT_EQ(rows[c.shownRows], c.cutRow);
  }
  EXPECT_EQ(std::vector<std::string>(rows.end() - own.size(), rows.end()), own);
}

INSTANTIATE_TEST_SUITE_P(Files, RunLeftover, ::testing::ValuesIn(leftoverCases), RunLeftover::caseName);

// Runs left one after another do not pile up in /tmp: as a run starts, the
// leftover is cut to what the window shows of it.
TEST_F(Run, RunsLeftOneAfterAnotherDoNotPileUp) {
  leaveCapture(numberedLines(2 * MiB));
  writeList({{"sleep 100", true}});
  const std::string kept = numberedLines(2 * MiB).substr(0, 64 << 10) + header("sleep 100") + "\n";
  for (int run = 0; run < 2; ++run) {
    session.key(standin::Key::ok)
        .waitFor([] { return Session::readFile(Session::captureFile).size() == (64 << 10) + 20; },
                 "the run's header after the cut leftover")
        .key(standin::Key::exit);
    EXPECT_EQ(session.run(), 0);
    EXPECT_TRUE(Session::readFile(Session::captureFile) == kept) << "after run " << run;
  }
}
