#include "standin/sim/terminal.h"

#include <curses.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <optional>
#include <utility>

#include "standin/keys/keyboard.h"
#include "standin/loop/eventloop.h"
#include "standin/render/cells.h"

namespace {
constexpr int escapeDelayMs = 50;  // how long a lone Escape waits for the rest of a key's sequence

// Signals that end the process at once: their handler gives the terminal
// back with plain system calls (curses' are not safe there) and lets the
// default action follow.
constexpr int fatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT};

struct Restore {
  bool active = false;
  termios shell{};
  char sequence[256] = {};  // what turns the terminal's modes back
  std::size_t length = 0;
  struct sigaction previous[std::size(fatalSignals)];
  bool caught[std::size(fatalSignals)] = {};  // and `previous` is what to put back
} restore;

void restoreFromHandler(int signal) {
  if (restore.active) {
    tcsetattr(STDOUT_FILENO, TCSANOW, &restore.shell);
    ssize_t written = write(STDOUT_FILENO, restore.sequence, restore.length);
    (void)written;
  }
  raise(signal);  // the handler is reset by now: the default action
}

void appendCapability(const char* name) {
  const char* value = tigetstr(name);
  if (!value || value == reinterpret_cast<const char*>(-1)) return;
  for (; *value && restore.length < sizeof restore.sequence; ++value)
    restore.sequence[restore.length++] = *value;
}

void catchFatalSignals() {
  struct sigaction action {};
  action.sa_handler = restoreFromHandler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND | SA_NODEFER;
  for (std::size_t i = 0; i < std::size(fatalSignals); ++i)
    restore.caught[i] = sigaction(fatalSignals[i], &action, &restore.previous[i]) == 0;
}

void releaseFatalSignals() {
  for (std::size_t i = 0; i < std::size(fatalSignals); ++i)
    if (std::exchange(restore.caught[i], false)) sigaction(fatalSignals[i], &restore.previous[i], nullptr);
}

// A plug-in that calls exit() leaves through here.
void restoreAtExit() {
  if (restore.active) endwin();
}

std::optional<PcKey> keyOfCode(wint_t code) {
  switch (code) {
    case KEY_UP:
      return PcKey::up;
    case KEY_DOWN:
      return PcKey::down;
    case KEY_LEFT:
      return PcKey::left;
    case KEY_RIGHT:
      return PcKey::right;
    case KEY_ENTER:
      return PcKey::enter;
    case KEY_BACKSPACE:
      return PcKey::backspace;
    default:
      break;
  }
  for (int n = 1; n <= 4; ++n)
    if (code == wint_t(KEY_F(n))) return PcKey(int(PcKey::f1) + n - 1);
  return std::nullopt;
}

std::optional<PcKey> keyOfCharacter(wint_t c) {
  switch (c) {
    case '\r':
    case '\n':
      return PcKey::enter;
    case 0x1b:
      return PcKey::escape;
    case 0x7f:
    case '\b':
      return PcKey::backspace;
    default:
      return std::nullopt;
  }
}

// Curses takes these on starting; how the simulator ends stays its own.
constexpr int keptSignals[] = {SIGINT, SIGTERM, SIGWINCH};
}  // namespace

std::unique_ptr<TerminalScreen> TerminalScreen::open(std::string& why) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    why = "standard input and output are not a terminal";
    return nullptr;
  }
  std::setlocale(LC_CTYPE, "");  // the terminal's character set, for accented letters
  // The modes that the terminal gets back at the end, whatever the end.
  termios shell;
  if (tcgetattr(STDOUT_FILENO, &shell) != 0) {
    why = std::string("the terminal's modes cannot be read: ") + std::strerror(errno);
    return nullptr;
  }
  struct sigaction kept[std::size(keptSignals)];
  bool known[std::size(keptSignals)];
  for (std::size_t i = 0; i < std::size(keptSignals); ++i)
    known[i] = sigaction(keptSignals[i], nullptr, &kept[i]) == 0;
  std::fflush(stdout);
  SCREEN* curses = newterm(nullptr, stdout, stdin);
  for (std::size_t i = 0; i < std::size(keptSignals); ++i)
    if (known[i]) sigaction(keptSignals[i], &kept[i], nullptr);
  if (!curses) {
    why = "the terminal type is unknown";
    return nullptr;
  }
  const char* move = tigetstr("cup");
  if (!move || move == reinterpret_cast<const char*>(-1)) {
    endwin();
    delscreen(curses);
    why = "the terminal cannot move its cursor";
    return nullptr;
  }
  restore.shell = shell;
  restore.length = 0;
  for (const char* name : {"sgr0", "cnorm", "rmkx", "rmcup"}) appendCapability(name);
  return std::unique_ptr<TerminalScreen>(new TerminalScreen(curses));
}

TerminalScreen::TerminalScreen(SCREEN* curses)
    : curses(curses), resizes(standin::mainloop().watchSignal(SIGWINCH, [this] { resize(); })) {
  cbreak();  // Ctrl-C still ends the simulator
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  set_escdelay(escapeDelayMs);
  curs_set(0);
  if (has_colors()) {
    start_color();
    use_default_colors();  // the terminal's own colours outside the legend
    setUpLegendColours();
  }
  static bool registered = std::atexit(restoreAtExit) == 0;
  (void)registered;
  restore.active = true;
  catchFatalSignals();
  watch = standin::mainloop().watchFd(STDIN_FILENO, POLLIN, [this](short revents) { readKeys(revents); });
}

TerminalScreen::~TerminalScreen() { end(); }

void TerminalScreen::end() {
  if (!curses) return;
  watch.reset();
  reading.reset();
  resizes.reset();
  releaseFatalSignals();
  restore.active = false;
  endwin();
  delscreen(std::exchange(curses, nullptr));
}

void TerminalScreen::draw() {
  if (!curses) return;
  Cell cursor = drawTerminalScreen(stdscr);
  if (cursor.row >= 0) wmove(stdscr, cursor.row, cursor.col);
  curs_set(cursor.row >= 0 ? 1 : 0);
  wnoutrefresh(stdscr);
  doupdate();
}

void TerminalScreen::readKeys(short revents) {
  if (revents & (POLLHUP | POLLERR | POLLNVAL)) {
    // The terminal went away: no more keys will come.
    watch.reset();
    userEnded();
    return;
  }
  readKey();
}

void TerminalScreen::readSoon() {
  if (!reading) reading = standin::mainloop().post([this] { readKey(); });
}

// One key a round, the rest on the next: a key may open a nested modal
// loop, which has to see them too. Curses may hold bytes of a sequence
// that poll cannot see, so reading goes on until it has none.
void TerminalScreen::readKey() {
  wint_t c;
  int kind = wget_wch(stdscr, &c);
  if (kind == ERR) return;
  readSoon();
  if (kind == KEY_CODE_YES) {
    if (auto key = keyOfCode(c)) pressPcKey(*key);
  } else if (auto key = keyOfCharacter(c)) {
    pressPcKey(*key);
  } else if (c < 0x100) {
    typePcChar(char(c));
  }
}

void TerminalScreen::resize() {
  winsize size;
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
    resizeterm(size.ws_row, size.ws_col);
  drawSoon();
}

std::unique_ptr<FrontEnd> openTerminal(std::string& why) { return TerminalScreen::open(why); }
