// The simulator: runs the plug-in on the stand-in's event loop, as the
// device's GUI application does, and exits with the plug-in's result.
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "standin/driver/driver.h"
#include "standin/language/language.h"
#include "standin/sim/closing.h"
#include "standin/sim/frontend.h"
#include "standin/sim/script.h"
#include "standin/sim/session.h"
#include "standin/skin/skin.h"

namespace {
// The exit status when the window's display went away; 2 is taken by every failure.
constexpr int displayLostStatus = 3;

// A printf format: the first %s takes the default plug-in path and the second the catalogue
// directory. It goes to stdout for --help and to stderr for a bad option.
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
    "  r g y b             the same, while a list has the focus\n"
    "  other characters    typed into the input field that edits (OK starts and\n"
    "                      ends the edit; Exit waits until it has ended)\n"
    "With --script FILE, or when standard input is not a terminal, keys come as\n"
    "words, one a line: up down left right ok exit red green yellow blue,\n"
    "type TEXT, backspace, wait MS, until TEXT (the screen shows it), dump,\n"
    "screenshot FILE, # comment.\n"
    "Options:\n"
    "  --plugin FILE       the plug-in to load (default %s)\n"
    "  --skin FILE         skin values from lines such as \"fontsize = 18\"\n"
    "  --script FILE       keys from FILE, as words\n"
    "  --no-window         no window, even where there is a display\n"
    "  --terminal          the screen in the terminal, even where there is a display\n"
    "  --screenshot FILE   the screen as a PNG file when the input ends\n"
    "  --help              this text\n"
    "The error box's caption and the output window's title come from the host's\n"
    "message catalogues (in %s), in the language that LANGUAGE,\n"
    "LC_ALL, LC_MESSAGES or LANG name, as for any translated program:\n"
    "LANGUAGE=de for German, LANGUAGE=fr for French.\n"
    "The simulator ends when the plug-in returns; the end of the input, or a first\n"
    "SIGINT (Ctrl-C), SIGTERM or SIGHUP, closes the plug-in's windows as with Exit,\n"
    "and so does the loss of the window's display.\n"
    "Exit status: the result of plugin_exec; 2 when an option, the plug-in, the\n"
    "skin, the script or a screenshot failed; 3 when the window's display went away.\n";

// What the command line chose; a skin is loaded while parsing, so it has no field. textOnly turns
// the window off; terminalScreen also turns it off and only decides whether a failure to open the
// terminal screen is reported.
struct Options {
  const char* plugin = DORVANE_SIM_PLUGIN;
  const char* script = nullptr;
  const char* screenshot = nullptr;
  bool textOnly = false, terminalScreen = false;
};

// -1 when the simulator is to run, else the exit status.
int parse(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    // An option that takes a value matches only when another argument follows it; a trailing
    // --plugin falls through to the usage error and status 2.
    bool hasValue = i + 1 < argc;
    if (!std::strcmp(argv[i], "--plugin") && hasValue) {
      options.plugin = argv[++i];
    } else if (!std::strcmp(argv[i], "--skin") && hasValue) {
      // Skin files are loaded at once, in the order the arguments give them.
      if (!standin::loadSkinFile(argv[++i])) {
        std::fprintf(stderr, "dorvane-sim: cannot use skin file %s\n", argv[i]);
        return 2;
      }
    } else if (!std::strcmp(argv[i], "--script") && hasValue) {
      options.script = argv[++i];
    } else if (!std::strcmp(argv[i], "--screenshot") && hasValue) {
      options.screenshot = argv[++i];
    } else if (!std::strcmp(argv[i], "--no-window")) {
      options.textOnly = true;
    } else if (!std::strcmp(argv[i], "--terminal")) {
      // --terminal implies --no-window.
      options.textOnly = options.terminalScreen = true;
    } else if (!std::strcmp(argv[i], "--help")) {
      std::printf(usage, DORVANE_SIM_PLUGIN, DORVANE_CATALOGUES);
      return 0;
    } else {
      std::fprintf(stderr, usage, DORVANE_SIM_PLUGIN, DORVANE_CATALOGUES);
      return 2;
    }
  }
  return -1;
}

// The window where there is a display, else the terminal where the keys
// come from one; keys as words where neither takes them.
std::unique_ptr<FrontEnd> pickFrontEnd(const Options& options, int input) {
  std::string why;
  // `why` stays empty when there is no display at all, so only a window that failed to open is
  // reported.
  std::unique_ptr<FrontEnd> window = options.textOnly ? nullptr : openWindow(why);
  if (!why.empty()) std::fprintf(stderr, "dorvane-sim: no window (%s)\n", why.c_str());
  // Keys come from a user only when no script was named and the input is a terminal; with input
  // redirected from a file, the run is not interactive.
  bool interactive = !options.script && isatty(input);
  if (interactive && !window) {
    why.clear();
    if (std::unique_ptr<FrontEnd> terminal = openTerminal(why)) return terminal;
    // The fallback to words is reported only where the terminal screen was asked for or stdout is
    // a terminal.
    if (options.terminalScreen || isatty(STDOUT_FILENO))
      std::fprintf(stderr, "dorvane-sim: no terminal screen (%s), keys come as words\n", why.c_str());
  }
  // Without a window every path ends in the script player; interactive makes it print the screen
  // after each key.
  if (!window) return scriptPlayer(input, interactive);
  // A script's keys shown in the window, beside the keyboard's.
  if (!interactive) window->play(std::make_unique<ScriptInput>(input, false));
  return window;
}
}  // namespace

int main(int argc, char** argv) {
  // Beyond a limit on file sizes a write then fails as on a full disk,
  // which the plug-in handles, instead of killing the whole GUI. Commands
  // start with the default action again.
  std::signal(SIGXFSZ, SIG_IGN);
  // Without the translations the run goes on; only the captions stay untranslated.
  if (!standin::useTranslations(DORVANE_CATALOGUES))
    std::fprintf(stderr, "dorvane-sim: LANGUAGE is ignored: the locale C.UTF-8 is not installed\n");
  Options options;
  // parse gives -1 to go on; otherwise it gives the status: 0 after --help, and 2 on a bad option
  // or skin.
  if (int status = parse(argc, argv, options); status >= 0) return status;
  // A script file replaces standard input as the source of keys; O_CLOEXEC keeps it out of any
  // program that is executed from this process.
  int input = options.script ? open(options.script, O_RDONLY | O_CLOEXEC) : STDIN_FILENO;
  if (input < 0) {
    std::fprintf(stderr, "dorvane-sim: cannot open script %s: %s\n", options.script, std::strerror(errno));
    return 2;
  }
  std::string error;
  PluginEntry entry = loadPlugin(options.plugin, error);
  if (!entry) {
    std::fprintf(stderr, "dorvane-sim: %s\n", error.c_str());
    return 2;
  }

  // The session is made before the front end, so its signal watches are in place before a window
  // or terminal opens.
  SimSession session;
  std::unique_ptr<FrontEnd> front = pickFrontEnd(options, input);
  int result = session.run(*front, entry, options.screenshot, error);
  // Taken while the front end still exists; the messages below are printed only after it is gone.
  bool displayLost = front->displayLost();
  front.reset();
  bool failed = !error.empty();
  if (failed) std::fprintf(stderr, "dorvane-sim: %s\n", error.c_str());
  // The result line is flushed before endBySignal, because neither raise nor _Exit flushes stdio
  // buffers.
  std::printf("plugin_exec returned %d\n", result);
  std::fflush(stdout);
  // A session ended by a signal ends the process by that signal, so the parent sees death by
  // signal rather than an exit status.
  if (session.endingSignal()) endBySignal(session.endingSignal());
  if (failed) return 2;
  // A failure outranks a lost display, and a lost display outranks plugin_exec's result.
  return displayLost ? displayLostStatus : result;
}
