/*
 * Collects bytes from the descriptor into complete lines whenever the loop reports it readable,
 * and runs one command for each call of next(), which the driver makes when the loop is idle.
 * Pauses are deadlines that next() checks: `wait` and `until` set a time and post an empty task,
 * so the loop wakes to check again. An error stops the script at the next call; at a terminal,
 * unknown commands are only printed.
 */
#include "standin/sim/script.h"

#include <unistd.h>

#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <sstream>

#include "standin/keys/remote.h"
#include "standin/loop/eventloop.h"
#include "standin/render/tvscreen.h"
#include "standin/view/dump.h"

namespace {
std::optional<standin::Key> keyFromName(const std::string& name) {
  static const std::map<std::string, standin::Key> names = {
      {"up", standin::Key::up},       {"down", standin::Key::down},   {"left", standin::Key::left},
      {"right", standin::Key::right}, {"ok", standin::Key::ok},       {"exit", standin::Key::exit},
      {"red", standin::Key::red},     {"green", standin::Key::green}, {"yellow", standin::Key::yellow},
      {"blue", standin::Key::blue}};
  auto it = names.find(name);
  if (it == names.end()) return std::nullopt;
  return it->second;
}

// Everything on the line after "COMMAND ", blanks included.
std::string argumentText(const std::string& line, const std::string& command) {
  // Takes the first occurrence of the command word in the line; for "type  ab", start is 0 + 4 + 1
  // = 5, giving " ab" with its second blank kept.
  size_t start = line.find(command) + command.size() + 1;
  return start < line.size() ? line.substr(start) : std::string();
}

// How long `until` waits for its text: a command's own time-out and then
// some, for a slow machine.
constexpr long untilLimitMs = 20000;
}  // namespace

ScriptInput::ScriptInput(int fd, bool interactive) : fd(fd), interactive(interactive) {
  watch = standin::mainloop().watchFd(fd, POLLIN, [this](short) { readMore(); });
  if (interactive)
    std::printf("keys: up down left right ok exit red green yellow blue, type TEXT, dump, screenshot FILE\n");
}

void ScriptInput::readMore() {
  char buffer[4096];
  ssize_t length = read(fd, buffer, sizeof buffer);
  // Zero is the end of the input and a negative result is an error; both end the reading, and an
  // unterminated last line still counts.
  if (length <= 0) {
    eof = true;
    watch.reset();
    if (!pending.empty()) lines.push_back(pending);
    return;
  }
  pending.append(buffer, size_t(length));
  // Each complete line is moved out; whatever follows the last newline waits in pending for the
  // next read.
  for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1))
    lines.push_back(pending.substr(0, end));
}

Script::Next ScriptInput::next() {
  if (failed()) return Next::ended;
  // A wait comes first: nothing runs before it is over, not even the check for `until`.
  if (standin::realNow() < waitUntil) return Next::waiting;
  if (!awaited.empty()) {
    // The text is looked for in the text dump on every call, until it appears or awaitUntil
    // passes.
    if (standin::dumpScreen().find(awaited) == std::string::npos) {
      if (standin::realNow() < awaitUntil) return Next::waiting;
      error = "gave up waiting for the screen to show: " + awaited;
      return Next::ended;
    }
    awaited.clear();
    awaitOver.reset();
  }
  if (!lines.empty()) {
    std::string line = lines.front();
    lines.pop_front();
    run(line);
    return Next::ran;
  }
  return eof ? Next::ended : Next::waiting;
}

void ScriptInput::run(const std::string& line) {
  std::istringstream words(line);
  std::string command;
  // Blank lines and comments do nothing and are no errors.
  if (!(words >> command) || command[0] == '#') return;
  if (auto key = keyFromName(command)) {
    standin::pressKey(*key);
    if (interactive) std::fputs(standin::dumpScreen().c_str(), stdout);
  } else if (command == "type") {
    for (char c : argumentText(line, command)) standin::typeChar(c);
  } else if (command == "backspace") {
    standin::typeChar('\b');
  } else if (command == "wait") {
    long ms = -1;
    // ms starts at -1, so a missing or unreadable number also fails the check.
    if (!(words >> ms) || ms < 0) {
      error = "wait needs a number of milliseconds: " + line;
      return;
    }
    waitUntil = standin::realNow() + ms;
    waitOver = standin::mainloop().post([] {}, ms);  // wakes the loop when the wait is over
  } else if (command == "until") {
    awaited = argumentText(line, command);
    if (awaited.empty()) {
      error = "until needs a text to wait for: " + line;
      return;
    }
    awaitUntil = standin::realNow() + untilLimitMs;
    awaitOver = standin::mainloop().post([] {}, untilLimitMs);  // wakes the loop to give up
  } else if (command == "dump") {
    std::fputs(standin::dumpScreen().c_str(), stdout);
  } else if (command == "screenshot") {
    std::string file, why;
    // Only the first word after the command is the file name.
    if (!(words >> file))
      error = "screenshot needs a file name: " + line;
    else if (!saveScreenshot(file, why))
      error = "screenshot: " + why;
  } else {
    error = "unknown command: " + line;
    // At a terminal an unknown word is reported and then forgotten, so a typo does not end the
    // session.
    if (interactive) {
      std::printf("%s\n", error.c_str());
      error.clear();
    }
  }
  std::fflush(stdout);
}

ScriptPlayer::ScriptPlayer(int fd, bool interactive) { play(std::make_unique<ScriptInput>(fd, interactive)); }

std::unique_ptr<FrontEnd> scriptPlayer(int fd, bool interactive) {
  return std::make_unique<ScriptPlayer>(fd, interactive);
}
