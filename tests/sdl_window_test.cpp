// The simulator's real window as a user at a desktop meets it: dorvane-sim
// in its SDL window on a private X server, keys sent through the server, and
// the window's pixels, read back from the server, compared with the TV
// screen that the stand-in renders in software after the same keys.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "standin/render/tvscreen.h"
#include "standin/widgets/readback.h"
#include "standin/widgets/windows.h"
#include "testkit/list_file.h"
#include "testkit/terminal_process.h"
#include "testkit/xdisplay.h"
#include "tests/harness.h"
#include "tests/processes.h"

namespace {
using Frame = std::vector<std::uint32_t>;  // 0xRRGGBB, row after row

const std::string threeEntries = list_file::file(
    list_file::line("How long the box has been up", "uptime", "true") +
    list_file::line("Free space", "df -h", "true") + list_file::line("Sync the disks", "sync", "false"));
const std::string greets = list_file::file(list_file::line("greets", "echo hello from the run", "true"));

// The screen after `steps`, played on the real plug-in through the stand-in
// with `listFile`; `close` then takes the windows away.
Frame renderedAfter(const std::string& listFile, const std::function<void(Session&)>& steps,
                    std::initializer_list<standin::Key> close) {
  Frame frame;
  Session session;
  Session::writeListFile(listFile);
  steps(session);
  session.then([&] { frame = renderedRgb(); }).keys(close);
  EXPECT_EQ(session.run(), 0);
  return frame;
}

// Where the first difference lies, for the failure message.
std::string firstDifference(const Frame& shown, const Frame& expected) {
  if (shown.size() != expected.size()) return "no picture of the window";
  for (std::size_t i = 0; i < shown.size(); ++i)
    if (shown[i] != expected[i])
      return "first difference at " + std::to_string(i % standin::screenWidth) + "," +
             std::to_string(i / standin::screenWidth);
  return "none";
}

class SdlWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    display = XDisplay::start(why);
    if (!display) GTEST_SKIP() << "no X server for the window: " << why;
  }

  // The simulator in its window on the private display, once the window
  // shows the main window as rendered and has the keyboard.
  void start(const std::string& listFile) {
    Frame first = renderedAfter(listFile, [](Session&) {}, {standin::Key::exit});
    setenv("DISPLAY", display->name().c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    sim = std::make_unique<TerminalProcess>(simulatorCommand(listFile, true), true);
    ASSERT_TRUE(shows(first)) << sim->screen().text();
  }

  // SDL may make the window anew as it sets it up: it is looked up each time.
  Frame shown() {
    window = display->find(title);
    return display->pixels(window, standin::screenWidth, standin::screenHeight);
  }

  // Waits until the window shows `expected`.
  ::testing::AssertionResult shows(const Frame& expected) {
    if (display->waitFor([&] { return shown() == expected; })) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "the window does not show the rendered screen; " << firstDifference(shown(), expected);
  }

  static constexpr const char* title = "dorvane-sim";

  // OK on `greets`, until the window shows the output window as rendered.
  void showOutputWindow() {
    Frame information = renderedAfter(
        greets,
        [](Session& s) {
          s.key(standin::Key::ok)
              .waitFor([] { return Session::topWindow()->getText() == "information"; }, "the output window");
        },
        {standin::Key::exit, standin::Key::exit});
    ASSERT_NO_FATAL_FAILURE(start(greets));
    display->press("Return");
    ASSERT_TRUE(shows(information));
  }

  // Up to the command field, OK and "ls -l", until the window shows it.
  void startEditing() {
    Frame editing = renderedAfter(
        threeEntries,
        [](Session& s) {
          s.keys({standin::Key::up, standin::Key::up, standin::Key::up, standin::Key::ok}).type("ls -l");
        },
        {standin::Key::ok, standin::Key::exit});
    ASSERT_NO_FATAL_FAILURE(start(threeEntries));
    for (const char* key : {"Up", "Up", "Up", "Return"}) display->press(key);
    display->type("ls -l");
    ASSERT_TRUE(shows(editing));
  }

  // Kills the X server: every window closes as with Exit, plugin_exec
  // returns 0, the simulator ends with 3, and the list file stays.
  void loseDisplay() {
    std::string listBefore = Session::readListFile();
    display->killServer();
    int status = sim->finish();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << status << "\n" << sim->screen().text();
    // What it wrote before it ended may not have been read yet.
    EXPECT_TRUE(sim->waitForText("plugin_exec returned 0")) << sim->screen().text();
    EXPECT_EQ(Session::readListFile(), listBefore);
  }

  void expectExitWithZero() {
    int status = sim->finish();
    EXPECT_TRUE(exitedWithZero(status)) << status << "\n" << sim->screen().text();
  }

  std::unique_ptr<XDisplay> display;
  std::unique_ptr<TerminalProcess> sim;
  XDisplay::WindowId window = 0;
};

TEST_F(SdlWindow, DownMovesTheHighlightAsRendered) {
  Frame afterDown =
      renderedAfter(threeEntries, [](Session& s) { s.key(standin::Key::down); }, {standin::Key::exit});
  ASSERT_NO_FATAL_FAILURE(start(threeEntries));
  display->press("Down");
  EXPECT_TRUE(shows(afterDown));
  display->press("Escape");
  expectExitWithZero();
}

TEST_F(SdlWindow, AnEditInProgressShowsTheTypedText) {
  ASSERT_NO_FATAL_FAILURE(startEditing());
  display->press("Return");
  display->press("Escape");
  expectExitWithZero();
}

// Text typed into the command field before OK starts the edit goes
// nowhere: its letters are no colour keys there.
TEST_F(SdlWindow, LettersTypedIntoAFieldThatDoesNotEditChangeNothing) {
  Frame editing = renderedAfter(threeEntries,
                                [](Session& s) {
                                  s.keys({standin::Key::yellow, standin::Key::ok});
                                },
                                {standin::Key::ok, standin::Key::exit});
  ASSERT_NO_FATAL_FAILURE(start(threeEntries));
  display->press("F3");
  display->type("rm -rf by grep");
  display->press("Return");
  EXPECT_TRUE(shows(editing));
  display->press("Return");
  display->press("Escape");
  expectExitWithZero();
  EXPECT_EQ(Session::readListFile(), threeEntries);
}

// After a delete of the last entry the window shows the highlight on the
// first row, as the stand-in renders it.
TEST_F(SdlWindow, AfterADeleteTheHighlightStandsOnTheFirstRow) {
  Frame afterDelete =
      renderedAfter(threeEntries,
                    [](Session& s) {
                      s.keys({standin::Key::down, standin::Key::down, standin::Key::red}).then([] {
                        EXPECT_EQ(standin::currentIndex(*Session::list()), 0);
                        EXPECT_EQ(Session::statusText(), "Command: uptime\nshow messages: true");
                      });
                    },
                    {standin::Key::exit});
  ASSERT_NO_FATAL_FAILURE(start(threeEntries));
  for (const char* key : {"Down", "Down", "F1"}) display->press(key);
  EXPECT_TRUE(shows(afterDelete));
  display->press("Escape");
  expectExitWithZero();
}

// The output window of a failed run, with its last row, as rendered.
TEST_F(SdlWindow, TheInformationWindowSaysHowARunFailed) {
  const std::string fails = list_file::file(list_file::line("fails", "echo oops; exit 3", "true"));
  Frame information = renderedAfter(
      fails,
      [](Session& s) {
        s.key(standin::Key::ok)
            .waitFor([] { return Session::topWindow()->getText() == "information"; }, "the output window")
            .then([] { EXPECT_EQ(Session::rows(Session::topWindow()).back(), "Failed (exit code 3) !"); });
      },
      {standin::Key::exit, standin::Key::exit});
  ASSERT_NO_FATAL_FAILURE(start(fails));
  display->press("Return");
  EXPECT_TRUE(shows(information));
  display->press("Escape");
  display->press("Escape");
  expectExitWithZero();
}

TEST_F(SdlWindow, TheInformationWindowShowsTheRunsOutput) {
  ASSERT_NO_FATAL_FAILURE(showOutputWindow());
  display->press("Escape");
  display->press("Escape");
  expectExitWithZero();
}

// The window manager's close request closes every window, the output
// window over the main one too, as Exit does, and the simulator exits with
// the plug-in's 0.
TEST_F(SdlWindow, ClosingTheWindowClosesEveryWindowAndExitsWithZero) {
  ASSERT_NO_FATAL_FAILURE(showOutputWindow());
  display->requestClose(window);
  int status = sim->finish();
  EXPECT_TRUE(exitedWithZero(status)) << status << "\n" << sim->screen().text();
  EXPECT_TRUE(sim->screen().contains("plugin_exec returned 0")) << sim->screen().text();
  EXPECT_TRUE(display->waitFor([&] { return display->find(title) == 0; })) << "the window stays";
}

// When the display goes away, whatever the user was doing, the simulator
// ends as when the window closes, but with a status of its own.
TEST_F(SdlWindow, LosingTheDisplayWithTheMainWindowShown) {
  ASSERT_NO_FATAL_FAILURE(start(threeEntries));
  loseDisplay();
}

TEST_F(SdlWindow, LosingTheDisplayDuringAnEdit) {
  ASSERT_NO_FATAL_FAILURE(startEditing());
  loseDisplay();
}

// The running command ends with the plug-in's windows.
TEST_F(SdlWindow, LosingTheDisplayDuringARun) {
  const std::string pidFile = Session::path("/tmp/run.pid");
  ASSERT_NO_FATAL_FAILURE(
      start(list_file::file(list_file::line("sleeps", "echo $$ > " + pidFile + "; exec sleep 30", "true"))));
  display->press("Return");
  ASSERT_TRUE(sim->waitFor([] { return !Session::readFile("/tmp/run.pid").empty(); }));
  pid_t run = std::stoi(Session::readFile("/tmp/run.pid"));
  loseDisplay();
  EXPECT_FALSE(groupExists(run));
}
}  // namespace
