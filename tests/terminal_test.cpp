// The simulator's terminal screen as a user at a terminal meets it: the real
// plug-in in dorvane-sim in a pseudo-terminal, real keys in, the screen as
// curses draws it read back through a small terminal of the test's own.
#include <signal.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "testkit/list_file.h"
#include "testkit/terminal_process.h"
#include "tests/harness.h"
#include "tests/processes.h"

using namespace terminal_keys;

namespace {
const char* const mainTitle = "Dorvane v1.0.5 by Tavrik";

const auto listOf = list_file::file;

// Exit on the main window ends the simulator with 0.
void exitsWithZero(TerminalProcess& sim) {
  sim.send(escape);
  int status = sim.finish();
  EXPECT_TRUE(exitedWithZero(status)) << status << "\n" << sim.screen().text();
}

bool sameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

TEST(TerminalScreen, ArrowKeysMoveTheHighlight) {
  TerminalProcess sim(simulatorCommand(listOf(list_file::line("first", "true", "false") +
                                              list_file::line("second", "true", "false") +
                                              list_file::line("third", "true", "false"))),
                      false);
  using Rows = std::vector<std::string>;
  for (auto [key, row] :
       {std::pair{std::string(), "first"}, {down, "second"}, {down, "third"}, {up, "second"}}) {
    sim.send(key);
    EXPECT_TRUE(sim.waitForScreen([&](const TerminalGrid& grid) { return grid.reversed() == Rows{row}; }))
        << "after " << standin::quoted(key)
        << ", highlighted: " << ::testing::PrintToString(sim.screen().reversed()) << "\n"
        << sim.screen().text();
  }
  // The legend in the colours of its keys.
  for (auto [label, colour] : {std::pair{"delete", 1}, {"edit", 2}, {"new", 3}, {"save", 4}})
    EXPECT_EQ(sim.screen().backgroundOf(label), colour) << label;
  exitsWithZero(sim);
}

TEST(TerminalScreen, EnterShowsTheRunsOutputAndEscapeReturns) {
  TerminalProcess sim(simulatorCommand(listOf(list_file::line("greets", "echo hello from the run", "true"))),
                      false);
  ASSERT_TRUE(sim.waitForText(mainTitle)) << sim.screen().text();
  sim.send(enter);
  EXPECT_TRUE(sim.waitForScreen([](const TerminalGrid& grid) {
    return grid.contains("information") && grid.contains("hello from the run") && !grid.contains(mainTitle);
  })) << sim.screen().text();
  sim.send(escape);
  EXPECT_TRUE(sim.waitForScreen([](const TerminalGrid& grid) {
    return grid.contains(mainTitle) && !grid.contains("information");
  })) << sim.screen().text();
  exitsWithZero(sim);
}

TEST(TerminalScreen, TypedCommandIsSavedWithF4) {
  TerminalProcess sim(simulatorCommand(listOf("")), false);
  ASSERT_TRUE(sim.waitForText(mainTitle)) << sim.screen().text();
  // Yellow empties the form and takes the focus to the command; the
  // letters, y and b among them, go into the field while it edits.
  sim.send(f3);
  sim.send(enter);
  ASSERT_TRUE(sim.waitForText("Entering command")) << sim.screen().text();
  sim.send("echo by typing");
  sim.send(enter);
  ASSERT_TRUE(sim.waitForScreen([](const TerminalGrid& grid) {
    return grid.contains("echo by typing") && !grid.contains("Entering command");
  })) << sim.screen().text();
  sim.send(f4);
  EXPECT_TRUE(sim.waitFor([] { return Session::readListFile().find("echo by typing") != std::string::npos; }))
      << Session::readListFile();
  sim.send(escape);
  int status = sim.finish();
  EXPECT_TRUE(exitedWithZero(status)) << status;
  EXPECT_EQ(Session::readListFile(), listOf(list_file::line("", "echo by typing", "false")));
}

// A character that the list could not hold is marked where it stood, as
// in the window.
TEST(TerminalScreen, ALostCharacterShowsAsAMark) {
  TerminalProcess sim(simulatorCommand(listOf(list_file::line("smile &#x263A; here", "true", "false"))),
                      false);
  EXPECT_TRUE(sim.waitForText("smile \xEF\xBF\xBD here")) << sim.screen().text();
  exitsWithZero(sim);
}

// On the list the letters r g y b are the colour keys and Backspace is
// Exit; inside an edit they are typed, and Backspace deletes.
TEST(TerminalScreen, LettersAndBackspaceFollowTheEdit) {
  TerminalProcess sim(simulatorCommand(listOf("")), false);
  ASSERT_TRUE(sim.waitForText(mainTitle)) << sim.screen().text();
  sim.send("y");
  sim.send(enter);
  ASSERT_TRUE(sim.waitForText("Entering command")) << sim.screen().text();
  sim.send("gr byx" + backspace);
  sim.send(enter);
  ASSERT_TRUE(sim.waitForScreen([](const TerminalGrid& grid) {
    return grid.contains("gr by") && !grid.contains("gr byx") && !grid.contains("Entering command");
  })) << sim.screen().text();
  sim.send(f4);
  EXPECT_TRUE(sim.waitFor([] { return Session::readListFile().find("gr by") != std::string::npos; }))
      << Session::readListFile();
  sim.send(backspace);
  int status = sim.finish();
  EXPECT_TRUE(exitedWithZero(status)) << status << "\n" << sim.screen().text();
  EXPECT_EQ(Session::readListFile(), listOf(list_file::line("", "gr by", "false")));
}

// Text typed into the command field before OK starts the edit goes
// nowhere: its letters are no colour keys there, so nothing is deleted,
// edited or saved.
TEST(TerminalScreen, LettersTypedIntoAFieldThatDoesNotEditChangeNothing) {
  const std::string file =
      listOf(list_file::line("first", "true", "false") + list_file::line("second", "true", "false") +
             list_file::line("third", "true", "false"));
  TerminalProcess sim(simulatorCommand(file), false);
  ASSERT_TRUE(sim.waitForText(mainTitle)) << sim.screen().text();
  sim.send(f3);
  ASSERT_TRUE(sim.waitForText("press ok to edit command")) << sim.screen().text();
  sim.send("rm -rf /tmp/x; grep y b");
  // Keys are taken in order: once the edit shows, the letters went before it.
  sim.send(enter);
  ASSERT_TRUE(sim.waitForText("Entering command")) << sim.screen().text();
  EXPECT_FALSE(sim.screen().contains("rm -rf")) << sim.screen().text();
  for (const char* row : {"first", "second", "third"}) EXPECT_TRUE(sim.screen().contains(row)) << row;
  sim.send(enter + escape);
  int status = sim.finish();
  EXPECT_TRUE(exitedWithZero(status)) << status << "\n" << sim.screen().text();
  EXPECT_EQ(Session::readListFile(), file);
}

// After a save the highlight stands on the first row, and the status bar
// tells of that very entry.
TEST(TerminalScreen, AfterADeleteTheHighlightAndTheStatusBarAgree) {
  TerminalProcess sim(simulatorCommand(listOf(list_file::line("first", "echo 1", "false") +
                                              list_file::line("second", "echo 2", "false") +
                                              list_file::line("third", "echo 3", "false"))),
                      false);
  ASSERT_TRUE(sim.waitForText(mainTitle)) << sim.screen().text();
  sim.send(down + down);
  ASSERT_TRUE(sim.waitForText("Command: echo 3")) << sim.screen().text();
  sim.send("r");
  EXPECT_TRUE(sim.waitForScreen([](const TerminalGrid& grid) {
    return !grid.contains("third") && grid.reversed() == std::vector<std::string>{"first"} &&
           grid.contains("Command: echo 1");
  })) << sim.screen().text();
  exitsWithZero(sim);
}

// The output window of a run that failed ends with a row that says how.
TEST(TerminalScreen, TheOutputWindowSaysHowARunFailed) {
  TerminalProcess sim(simulatorCommand(listOf(list_file::line("fails", "echo oops; exit 3", "true"))), false);
  ASSERT_TRUE(sim.waitForText(mainTitle)) << sim.screen().text();
  sim.send(enter);
  EXPECT_TRUE(sim.waitForScreen([](const TerminalGrid& grid) {
    return grid.contains("information") && grid.contains("oops") && grid.contains("Failed (exit code 3) !");
  })) << sim.screen().text();
  sim.send(escape);
  ASSERT_TRUE(sim.waitForText(mainTitle)) << sim.screen().text();
  exitsWithZero(sim);
}

// Each text of the layout keeps all its characters at 80 columns, as the
// focus, an edit and a run bring them on screen.
TEST(TerminalScreen, EveryTextOfTheLayoutShowsWhole) {
  TerminalProcess sim(simulatorCommand(listOf(list_file::line("Uptime", "uptime", "true"))), false);
  struct Step {
    std::string keys;
    std::vector<std::string> texts;
  };
  const Step steps[] = {
      {"",
       {" Dorvane v1.0.5 by Tavrik ", "Command:", "Description:", "[ ]  Show messages ?", "delete", "edit",
        "new", "save", "Command: uptime", "show messages: true"}},
      {up + up, {"description for command (optional)"}},
      {enter, {"Entering description (Yellow a>A)"}},
      {enter + up, {"press ok to edit command"}},
      {enter, {"Entering command (Yellow a>A)"}},
      {enter + down + down + down + enter, {" information "}},
  };
  for (const Step& step : steps) {
    sim.send(step.keys);
    for (const std::string& text : step.texts)
      EXPECT_TRUE(sim.waitForText(text)) << text << " not whole in\n" << sim.screen().text();
  }
  sim.send(escape);
  ASSERT_TRUE(sim.waitForText(mainTitle)) << sim.screen().text();
  exitsWithZero(sim);
}

// A terminal too small for the layout says so in one line instead of
// cutting texts, and shows the screen again once it is large enough.
TEST(TerminalScreen, ATooSmallTerminalSaysWhatSizeItNeeds) {
  TerminalProcess sim(simulatorCommand(listOf(list_file::line("first", "true", "false"))), false);
  ASSERT_TRUE(sim.waitForText(mainTitle)) << sim.screen().text();
  for (auto [rows, cols, line] : {std::tuple{20, 60, "Terminal 60x20 too small: needs 80x24"},
                                  {24, 79, "Terminal 79x24 too small: needs 80x24"},
                                  {12, 40, "Terminal 40x12 too small: needs 80x24"}}) {
    sim.resize(rows, cols);
    EXPECT_TRUE(sim.waitForScreen([&](const TerminalGrid& grid) {
      return grid.text() == std::string(line) + "\n" + std::string(std::size_t(rows - 1), '\n');
    })) << sim.screen().text();
  }
  sim.resize(24, 80);
  EXPECT_TRUE(sim.waitForScreen([](const TerminalGrid& grid) {
    return grid.contains(mainTitle) && grid.contains("first") && !grid.contains("too small");
  })) << sim.screen().text();
  exitsWithZero(sim);
}

TEST(TerminalScreen, TitleOfTheErrorBoxShowsWhole) {
  std::vector<std::string> command = simulatorCommand("");
  std::remove(Session::path(Session::listFile).c_str());
  TerminalProcess sim(command, false);
  EXPECT_TRUE(sim.waitForText(" Error ")) << sim.screen().text();
  sim.send(enter);
  ASSERT_TRUE(sim.waitForText(mainTitle)) << sim.screen().text();
  exitsWithZero(sim);
}

// A text longer than its box by nature is cut at the box, as on the device.
TEST(TerminalScreen, ALongCommandIsCutAtTheStatusBar) {
  TerminalProcess sim(
      simulatorCommand(listOf(list_file::line("Long", "echo " + std::string(100, 'x'), "false"))), false);
  ASSERT_TRUE(sim.waitForText("Command: echo xxx")) << sim.screen().text();
  // The row ends at the frame of the window.
  EXPECT_TRUE(sim.screen().contains("xxx\u2502\n")) << sim.screen().text();
  exitsWithZero(sim);
}

// However the simulator ends, the terminal's modes are as before, and a
// command that was running has ended with it unless the end came at once.
struct Ending {
  const char* name;
  int signal;  // 0: the Exit key
  bool endsRun;
};

void PrintTo(const Ending& ending, std::ostream* out) { *out << ending.name; }

class TerminalEnding : public ::testing::TestWithParam<Ending> {};

TEST_P(TerminalEnding, GivesTheTerminalBackAndEndsTheRun) {
  std::string pidFile = Session::path("/tmp/run.pid");
  TerminalProcess sim(simulatorCommand(listOf(
                          list_file::line("sleeps", "echo $$ > " + pidFile + "; exec sleep 30", "false"))),
                      false);
  ASSERT_TRUE(sim.waitForText(mainTitle)) << sim.screen().text();
  EXPECT_FALSE(sameModes(sim.modes(), sim.modesBefore())) << "curses did not set the terminal up";
  sim.send(enter);
  ASSERT_TRUE(sim.waitFor([&] { return !Session::readFile("/tmp/run.pid").empty(); }));
  pid_t run = std::stoi(Session::readFile("/tmp/run.pid"));

  if (GetParam().signal)
    kill(sim.pid(), GetParam().signal);
  else
    sim.send(escape);
  int status = sim.finish();
  ASSERT_NE(status, -1) << "still running:\n" << sim.screen().text();
  if (GetParam().signal)
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == GetParam().signal) << status;
  else
    EXPECT_TRUE(exitedWithZero(status)) << status;
  EXPECT_TRUE(sameModes(sim.modes(), sim.modesBefore()));
  if (GetParam().endsRun)
    EXPECT_FALSE(groupExists(run));
  else
    kill(-run, SIGKILL);
}

INSTANTIATE_TEST_SUITE_P(Endings, TerminalEnding,
                         ::testing::Values(Ending{"ExitKey", 0, true}, Ending{"Sigterm", SIGTERM, true},
                                           Ending{"Sigint", SIGINT, true}, Ending{"Sighup", SIGHUP, true},
                                           Ending{"Sigquit", SIGQUIT, false}),
                         caseName);
}  // namespace
