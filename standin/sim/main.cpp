// The simulator: runs the plug-in on the stand-in's event loop, as the
// device's GUI application does, and exits with the plug-in's result.
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "standin/driver/driver.h"
#include "standin/loop/eventloop.h"
#include "standin/render/tvscreen.h"
#include "standin/sim/closing.h"
#include "standin/sim/script.h"
#include "standin/sim/terminal.h"
#include "standin/sim/tvwindow.h"
#include "standin/skin/skin.h"

namespace {
const char usage[] =
    "usage: dorvane-sim [--plugin FILE] [--skin FILE] [--script FILE] [--no-window | --terminal]\n"
    "                   [--screenshot FILE] [--help]\n"
    "Runs the plug-in as the device does and shows its TV screen in a window where\n"
    "there is a display, else in the terminal when standard input and output are one.\n"
    "Keys in the window or the terminal:\n"
    "  arrow keys          arrow keys\n"
    "  Enter               OK\n"
    "  Escape              Exit; so does Backspace while no input field edits\n"
    "  F1 F2 F3 F4         red, green, yellow, blue\n"
    "  r g y b             the same, while no input field edits\n"
    "  other characters    typed into the input field that edits\n"
    "With --script FILE, or when standard input is not a terminal, keys come as\n"
    "words, one a line: up down left right ok exit red green yellow blue,\n"
    "type TEXT, backspace, wait MS, dump, screenshot FILE, # comment.\n"
    "Options:\n"
    "  --plugin FILE       the plug-in to load (default %s)\n"
    "  --skin FILE         skin values from lines such as \"fontsize = 24\"\n"
    "  --script FILE       keys from FILE, as words\n"
    "  --no-window         no window, even where there is a display\n"
    "  --terminal          the screen in the terminal, even where there is a display\n"
    "  --screenshot FILE   the screen as a PNG file when the input ends\n"
    "  --help              this text\n"
    "The simulator ends when the plug-in returns; the end of the input, or a first\n"
    "SIGINT (Ctrl-C), SIGTERM or SIGHUP, closes the plug-in's windows as with Exit.\n";
}  // namespace

int main(int argc, char** argv) {
  // Beyond a limit on file sizes a write then fails as on a full disk,
  // which the plug-in handles, instead of killing the whole GUI. Commands
  // start with the default action again.
  std::signal(SIGXFSZ, SIG_IGN);
  const char* plugin = DORVANE_SIM_PLUGIN;
  const char* script = nullptr;
  const char* screenshot = nullptr;
  bool textOnly = false, terminalScreen = false;
  for (int i = 1; i < argc; ++i) {
    bool hasValue = i + 1 < argc;
    if (!std::strcmp(argv[i], "--plugin") && hasValue) {
      plugin = argv[++i];
    } else if (!std::strcmp(argv[i], "--skin") && hasValue) {
      if (!standin::loadSkinFile(argv[++i])) {
        std::fprintf(stderr, "dorvane-sim: cannot use skin file %s\n", argv[i]);
        return 2;
      }
    } else if (!std::strcmp(argv[i], "--script") && hasValue) {
      script = argv[++i];
    } else if (!std::strcmp(argv[i], "--screenshot") && hasValue) {
      screenshot = argv[++i];
    } else if (!std::strcmp(argv[i], "--no-window")) {
      textOnly = true;
    } else if (!std::strcmp(argv[i], "--terminal")) {
      textOnly = terminalScreen = true;
    } else if (!std::strcmp(argv[i], "--help")) {
      std::printf(usage, DORVANE_SIM_PLUGIN);
      return 0;
    } else {
      std::fprintf(stderr, usage, DORVANE_SIM_PLUGIN);
      return 2;
    }
  }

  int input = script ? open(script, O_RDONLY | O_CLOEXEC) : STDIN_FILENO;
  if (input < 0) {
    std::fprintf(stderr, "dorvane-sim: cannot open script %s: %s\n", script, std::strerror(errno));
    return 2;
  }
  std::string error;
  PluginEntry entry = loadPlugin(plugin, error);
  if (!entry) {
    std::fprintf(stderr, "dorvane-sim: %s\n", error.c_str());
    return 2;
  }

  int endingSignal = 0;
  std::unique_ptr<TerminalScreen> terminal;
  std::vector<standin::LoopHandle> ending;
  for (int signal : {SIGTERM, SIGINT, SIGHUP})
    ending.push_back(standin::mainloop().watchSignal(signal, [&, signal] {
      if (std::exchange(endingSignal, signal)) {
        terminal.reset();  // a second signal does not wait for the windows
        endBySignal(signal);
      }
      closeEveryWindow();
    }));

  std::string why;
  std::unique_ptr<TvWindow> window = textOnly ? nullptr : TvWindow::open(why);
  if (!why.empty()) std::fprintf(stderr, "dorvane-sim: no window (%s)\n", why.c_str());
  // The terminal shows the screen where no window does; it tells the user if it cannot.
  bool interactive = !script && isatty(input);
  if (interactive && (!window || terminalScreen)) {
    why.clear();
    terminal = TerminalScreen::open(why);
    if (!terminal && (terminalScreen || isatty(STDOUT_FILENO)))
      std::fprintf(stderr, "dorvane-sim: no terminal screen (%s), keys come as words\n", why.c_str());
  }

  int result;
  {
    std::optional<ScriptInput> keys;
    if (!terminal && (!window || !interactive)) keys.emplace(input, interactive);
    bool shot = false;
    auto finalScreenshot = [&] {
      if (screenshot && !std::exchange(shot, true) && !saveScreenshot(screenshot, error))
        error = "screenshot: " + error;
    };
    // The user sees the message boxes and closes them; at the end of the
    // input every window is closed as with Exit.
    PluginDriver::Options options;
    options.confirmMessageBoxes = false;
    options.windowsLeftAreAProblem = false;
    PluginDriver driver(keys ? &*keys : nullptr, options, [&](const std::string& problem) {
      if (error.empty()) error = problem;
    });
    driver.atEnd(finalScreenshot);
    ClosingThrough closing(driver);
    if (window) window->onClose(finalScreenshot);
    result = driver.run(entry);
    finalScreenshot();  // the plug-in may end before the input does
    if (keys && keys->failed()) error = keys->errorMessage();
  }
  window.reset();
  terminal.reset();
  bool failed = !error.empty();
  if (failed) std::fprintf(stderr, "dorvane-sim: %s\n", error.c_str());
  std::printf("plugin_exec returned %d\n", result);
  std::fflush(stdout);
  if (endingSignal) endBySignal(endingSignal);
  return failed ? 2 : result;
}
