// How soon a key shows: from a key to the finished frame, in the
// simulator's window (on a private Xvfb server) and in its terminal screen,
// on the example list and on a list of 10,000 entries, beside the time the
// stand-in takes to draw one frame of the same screen in software. Down, Up,
// a letter typed into the command field, and OK to the output window of a
// quick command. Goal: p99 under 16 ms for each key but OK, flat in the
// number of entries.
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "standin/render/cells.h"
#include "standin/render/tvscreen.h"
#include "standin/widgets/windows.h"
#include "testkit/list_file.h"
#include "testkit/session.h"
#include "testkit/terminal_process.h"
#include "testkit/xdisplay.h"

namespace {
using Clock = std::chrono::steady_clock;
using Frame = std::vector<std::uint32_t>;
constexpr int arrowSamples = 60, letterSamples = 40, okSamples = 15;
const char* const mainTitle = "Dorvane v1.0.5 by Tavrik";

// The example list, and the same five entries followed by many more.
std::string listOf(int entries) {
  std::ifstream example(DORVANE_SOURCE_DIR "/examples/dorvane.xml");
  std::string text((std::istreambuf_iterator<char>(example)), std::istreambuf_iterator<char>());
  std::string more;
  for (int i = 5; i < entries; ++i) more += list_file::line("Entry " + std::to_string(i), "true", "false");
  return text.substr(0, text.rfind("</list>")) + more + list_file::tail;
}

// `uptime`, the first entry's command, answers with a fixed line, so that
// the output window can be compared with the rendered one.
void fixedUptime() {
  static const std::string folder = [] {
    std::string dir = std::string(DORVANE_TEST_ROOT) + "-bench-bin";
    mkdir(dir.c_str(), 0755);
    std::ofstream(dir + "/uptime") << "#!/bin/sh\necho ' 12:00:00 up 1 day,  load average: 0.00'\n";
    chmod((dir + "/uptime").c_str(), 0755);
    return dir;
  }();
  std::string path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
  if (path.rfind(folder, 0) != 0) setenv("PATH", (folder + ":" + path).c_str(), 1);
}

// The keys of one measurement in order, each with the screen it leads to;
// those with a name are timed under it.
enum Screen {
  top,
  second,
  checkbox,
  description,
  command,
  editing,
  typed,
  commandDone,
  description2,
  checkbox2,
  list2,
  output,
  afterOutput,
  screenCount
};
struct Step {
  const char* timedAs;  // null: not timed
  const char* key;
  Screen screen;
};

std::vector<Step> steps() {
  std::vector<Step> out;
  for (int i = 0; i < arrowSamples; ++i) out.insert(out.end(), {{"down", "down", second}, {"up", "up", top}});
  out.insert(out.end(), {{nullptr, "up", checkbox},
                         {nullptr, "up", description},
                         {nullptr, "up", command},
                         {nullptr, "ok", editing}});
  for (int i = 0; i < letterSamples; ++i)
    out.insert(out.end(), {{"letter", "a", typed}, {nullptr, "backspace", editing}});
  out.insert(out.end(), {{nullptr, "ok", commandDone},
                         {nullptr, "down", description2},
                         {nullptr, "down", checkbox2},
                         {nullptr, "down", list2}});
  for (int i = 0; i < okSamples; ++i)
    out.insert(out.end(), {{"ok", "ok", output}, {nullptr, "exit", afterOutput}});
  return out;
}

// The screens the steps lead to, rendered by the stand-in after the same
// keys, and the time one frame of the main window takes to draw there: in
// software for the window, through curses for an 80 by 24 terminal.
struct Screens {
  std::vector<Frame> frames = std::vector<Frame>(screenCount);
  double frameMs = 0, terminalFrameMs = 0;
};

template <class Draw>
double millisecondsPerDraw(Draw draw) {
  constexpr int draws = 30;
  auto start = Clock::now();
  for (int i = 0; i < draws; ++i) draw();
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / draws;
}

// The terminal screen drawn whole each time (curses otherwise writes only
// what changed), into /dev/null as an xterm of 80 by 24.
double terminalFrameMs() {
  FILE* out = std::fopen("/dev/null", "w");
  FILE* in = std::fopen("/dev/null", "r");
  SCREEN* curses = out && in ? newterm("xterm", out, in) : nullptr;
  double ms = 0;
  if (curses) {
    resizeterm(24, 80);
    start_color();
    setUpLegendColours();
    ms = millisecondsPerDraw([] {
      clearok(curscr, TRUE);
      drawTerminalScreen(stdscr);
      wrefresh(stdscr);
    });
    endwin();
    delscreen(curses);
  }
  if (out) std::fclose(out);
  if (in) std::fclose(in);
  return ms;
}

Screens screensOf(const std::string& listFile) {
  Screens screens;
  PluginSession session([](const std::string& problem) { std::fprintf(stderr, "%s\n", problem.c_str()); });
  PluginSession::writeListFile(listFile);
  auto keep = [&](Screen screen) { session.then([&, screen] { screens.frames[screen] = renderedRgb(); }); };
  keep(top);
  session.then([&] {
    screens.frameMs = millisecondsPerDraw([] { renderedRgb(); });
    screens.terminalFrameMs = terminalFrameMs();
  });
  const std::map<std::string, standin::Key> keys{{"down", standin::Key::down},
                                                 {"up", standin::Key::up},
                                                 {"ok", standin::Key::ok},
                                                 {"exit", standin::Key::exit}};
  // The same keys as the measurement, each screen kept where it first shows.
  bool seen[screenCount] = {true};
  for (const Step& step : steps()) {
    std::string key = step.key;
    if (key == "a" || key == "backspace")
      session.type(key == "a" ? "a" : "\b");
    else
      session.key(keys.at(key));
    if (step.screen == output)
      session.waitFor([] { return PluginSession::topWindow()->getText() == "information"; },
                      "the output window");
    if (!seen[step.screen]) keep(step.screen);
    seen[step.screen] = true;
  }
  session.key(standin::Key::exit);
  session.run();
  return screens;
}

double percentile(std::vector<double> samples, double share) {
  if (samples.empty()) return 0;
  std::sort(samples.begin(), samples.end());
  return samples[std::min(samples.size() - 1, std::size_t(share * double(samples.size())))];
}

// A front end under measurement: sends a key, waits until a screen shows,
// and tells when it showed.
struct FrontEndUnderTest {
  std::function<void(const std::string& key)> send;
  std::function<bool(Screen screen)> shows;  // false when the time is up
  std::function<Clock::time_point()> shownAt;
};

bool measure(benchmark::State& state, const FrontEndUnderTest& front, double frameMs) {
  std::map<std::string, std::vector<double>> times;
  for (const Step& step : steps()) {
    auto start = Clock::now();
    front.send(step.key);
    if (!front.shows(step.screen)) {
      std::fprintf(stderr, "no screen %d after %s\n", int(step.screen), step.key);
      return false;
    }
    if (step.timedAs)
      times[step.timedAs].push_back(
          std::chrono::duration<double, std::milli>(front.shownAt() - start).count());
  }
  state.counters["frame_ms"] = frameMs;
  for (const auto& [name, samples] : times) {
    state.counters[name + "_p50_ms"] = percentile(samples, 0.5);
    state.counters[name + "_p99_ms"] = percentile(samples, 0.99);
    state.counters[name + "_p99_frames"] = percentile(samples, 0.99) / frameMs;
  }
  return true;
}

void Window(benchmark::State& state) {
  fixedUptime();
  std::string list = listOf(int(state.range(0)));
  Screens screens = screensOf(list);
  std::string why;
  auto display = XDisplay::start(why);
  if (!display) {
    state.SkipWithError(why.c_str());
    return;
  }
  setenv("DISPLAY", display->name().c_str(), 1);
  unsetenv("WAYLAND_DISPLAY");
  const std::map<std::string, std::string> keysyms{{"down", "Down"}, {"up", "Up"},
                                                   {"ok", "Return"}, {"exit", "Escape"},
                                                   {"a", "a"},       {"backspace", "BackSpace"}};
  for (auto _ : state) {
    TerminalProcess simulator(simulatorCommand(list, true), true);
    FrontEndUnderTest window;
    bool keySent = false;
    window.send = [&](const std::string& key) {
      display->forgetChanges();  // what the last frame left reported
      display->press(keysyms.at(key));
      keySent = true;
    };
    // A key's screen needs a change of the window: the first look waits for
    // the server's report of one, whose time is when the frame was there.
    window.shows = [&](Screen screen) {
      bool first = std::exchange(keySent, false);
      return display->waitFor([&] {
        return !std::exchange(first, false) &&
               display->pixels(display->find("dorvane-sim"), standin::screenWidth, standin::screenHeight) ==
                   screens.frames[screen];
      });
    };
    window.shownAt = [&] { return display->lastChange(); };
    if (!window.shows(top)) {
      state.SkipWithError("the window did not show the list");
      return;
    }
    if (!measure(state, window, screens.frameMs)) state.SkipWithError("a key did not show in time");
    display->press("Escape");
    simulator.finish();
  }
}

// The command field's row inside the window's frame: its label and what
// the field shows, blanks at the end left out.
std::string commandRow(const TerminalGrid& grid) {
  const std::string border = "\u2502";
  for (int row = 0; row < TerminalProcess::rows; ++row) {
    std::string line = grid.line(row);
    std::size_t label = line.find(border + " Command:");
    if (label == std::string::npos) continue;
    line = line.substr(0, line.rfind(border));
    return line.substr(0, line.find_last_not_of(' ') + 1);
  }
  return "";
}

void Terminal(benchmark::State& state) {
  fixedUptime();
  std::string list = listOf(int(state.range(0)));
  Screens screens = screensOf(list);  // for the frame's drawing time
  const std::map<std::string, std::string> bytes{{"down", "\x1bOB"}, {"up", "\x1bOA"}, {"ok", "\r"},
                                                 {"exit", "\x1b"},   {"a", "a"},       {"backspace", "\x7f"}};
  using Rows = std::vector<std::string>;
  auto status = [](const char* text) { return [text](const TerminalGrid& g) { return g.contains(text); }; };
  const std::function<bool(const TerminalGrid&)> shown[screenCount] = {
      [](const TerminalGrid& g) { return g.reversed() == Rows{"How long the box has been up"}; },
      [](const TerminalGrid& g) { return g.reversed() == Rows{"Free space"}; },
      [](const TerminalGrid& g) { return g.reversed() == Rows{"[ ]  Show messages ?"}; },
      status("description for command (optional)"),
      status("press ok to edit command"),
      [](const TerminalGrid& g) { return g.contains("Entering command") && commandRow(g).back() != 'a'; },
      [](const TerminalGrid& g) { return g.contains("Entering command") && commandRow(g).back() == 'a'; },
      status("press ok to edit command"),
      status("description for command (optional)"),
      [](const TerminalGrid& g) { return g.reversed() == Rows{"[ ]  Show messages ?"}; },
      [](const TerminalGrid& g) { return g.reversed() == Rows{"How long the box has been up"}; },
      [](const TerminalGrid& g) { return g.contains("information") && !g.contains(mainTitle); },
      [](const TerminalGrid& g) { return g.contains(mainTitle) && !g.contains("information"); },
  };
  for (auto _ : state) {
    TerminalProcess simulator(simulatorCommand(list), false);
    Clock::time_point seen;
    FrontEndUnderTest terminal;
    terminal.send = [&](const std::string& key) { simulator.send(bytes.at(key)); };
    terminal.shows = [&](Screen screen) {
      bool ok = simulator.waitForScreen(shown[screen]);
      seen = Clock::now();
      return ok;
    };
    terminal.shownAt = [&] { return seen; };
    if (!terminal.shows(top)) {
      state.SkipWithError("the terminal screen did not show the list");
      return;
    }
    if (!measure(state, terminal, screens.terminalFrameMs)) state.SkipWithError("a key did not show in time");
    simulator.send("\x1b");
    simulator.finish();
  }
}
}  // namespace

BENCHMARK(Window)->Arg(5)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Terminal)->Arg(5)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
