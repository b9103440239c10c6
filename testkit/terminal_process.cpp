/*
 * Starts a program on a new pseudo-terminal and watches it from the master side. The constructor
 * forks and executes it with the slave as its terminal, and send() and resize() act on the master.
 * Every wait reads output in rounds through readSome(), which feeds the grid. The ended flag set
 * by finish() tells the destructor whether the child still has to be killed and reaped.
 */
#include "testkit/terminal_process.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>

#include "testkit/session.h"

namespace fs = std::filesystem;

namespace {
constexpr auto timeLimit = std::chrono::seconds(10);

std::vector<std::string> environment(bool display) {
  std::vector<std::string> out;
  // The parent's variables pass on, except TERM, TERMINFO and LC_ALL, which are set afresh below,
  // and the display variables when `display` is false.
  for (char** entry = environ; *entry; ++entry) {
    std::string variable = *entry;
    std::string name = variable.substr(0, variable.find('='));
    bool displayName = name == "DISPLAY" || name == "WAYLAND_DISPLAY";
    if (name != "TERM" && name != "TERMINFO" && name != "LC_ALL" && (display || !displayName))
      out.push_back(variable);
  }
  out.push_back("TERM=dorvane-test");
  out.push_back(std::string("TERMINFO=") + DORVANE_TEST_TERMINFO);
  out.push_back("LC_ALL=C.UTF-8");
  return out;
}

// The pointers point into `strings`, which must outlive them; the trailing null ends the list, as
// execve needs.
std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (std::string& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}
}  // namespace

TerminalProcess::TerminalProcess(const std::vector<std::string>& argv, bool display) {
  // Everything the child needs is made before the fork.
  std::vector<std::string> env = environment(display), args = argv;
  std::vector<char*> envp = pointers(env), argp = pointers(args);
  winsize size{rows, cols, 0, 0};
  int slave = -1;
  if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) throw std::runtime_error("no pseudo-terminal");
  // Read from the slave before the program can change anything, for modesBefore().
  tcgetattr(slave, &before);
  child = fork();
  if (child == 0) {
    close(master);
    rlimit noCore{0, 0};  // a program that ends by a signal leaves no core file behind
    setrlimit(RLIMIT_CORE, &noCore);
    // login_tty makes the slave the controlling terminal and the standard input, output and error.
    // argp[0] is used as a path, with no PATH search, and 127 marks a failed start.
    if (login_tty(slave) == 0) execve(argp[0], argp.data(), envp.data());
    _exit(127);
  }
  // From here on, only the child holds the slave, so reads on the master stop yielding data once
  // the program is gone.
  close(slave);
  // Later children of this process do not inherit the master.
  fcntl(master, F_SETFD, FD_CLOEXEC);
  if (child < 0) throw std::runtime_error("cannot fork");
}

TerminalProcess::~TerminalProcess() {
  if (child > 0 && !ended) {
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
  }
  close(master);
}

void TerminalProcess::send(const std::string& keys) {
  // A short write throws, just as a failed one does.
  if (write(master, keys.data(), keys.size()) != ssize_t(keys.size()))
    throw std::runtime_error("keys not sent");
}

void TerminalProcess::resize(int newRows, int newCols) {
  winsize size{static_cast<unsigned short>(newRows), static_cast<unsigned short>(newCols), 0, 0};
  if (ioctl(master, TIOCSWINSZ, &size) != 0) throw std::runtime_error("terminal not resized");
  // The grid follows, so later output lands in cells of the new size.
  grid.resize(newRows, newCols);
}

bool TerminalProcess::waitFor(const std::function<bool()>& condition) {
  auto deadline = std::chrono::steady_clock::now() + timeLimit;
  // The condition is checked before any read, so one that already holds returns at once.
  while (!condition()) {
    auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    // A condition on something other than the screen is looked at again every 50 ms.
    readSome(int(std::min<long>(left.count(), 50)));
  }
  return true;
}

bool TerminalProcess::waitForScreen(const std::function<bool(const TerminalGrid&)>& shown) {
  return waitFor([&] { return shown(grid); });
}

bool TerminalProcess::waitForText(const std::string& text) {
  return waitForScreen([&](const TerminalGrid& g) { return g.contains(text); });
}

int TerminalProcess::finish() {
  int status = -1;
  // WNOHANG inside the condition: output is still read and fed to the grid while the program winds
  // down.
  ended = waitFor([&] { return waitpid(child, &status, WNOHANG) == child; });
  return ended ? status : -1;
}

termios TerminalProcess::modes() const {
  termios now{};
  tcgetattr(master, &now);  // the master reads the terminal's modes as its slave has them
  return now;
}

void TerminalProcess::readSome(int timeoutMs) {
  pollfd ready{master, POLLIN, 0};
  if (poll(&ready, 1, timeoutMs) <= 0) return;
  char buffer[4096];
  ssize_t n = read(master, buffer, sizeof buffer);
  if (n > 0)
    grid.feed(std::string(buffer, std::size_t(n)));
  else
    usleep(timeoutMs * 1000);  // a closed terminal stays readable: pace the waiting
}

std::vector<std::string> simulatorCommand(const std::string& listFile, bool window) {
  // The root is cleared and its folders made as in the PluginSession constructor; then the list
  // file is written.
  fs::remove_all(DORVANE_TEST_ROOT);
  fs::create_directories(PluginSession::path("/var/tuxbox/config"));
  fs::create_directories(PluginSession::path("/tmp"));
  PluginSession::writeListFile(listFile);
  std::vector<std::string> argv{DORVANE_SIM, "--plugin", DORVANE_TEST_PLUGIN};
  if (!window) argv.push_back("--terminal");
  return argv;
}
