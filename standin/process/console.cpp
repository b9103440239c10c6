#include "standin/process/console.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <optional>

#include "host/econsole.h"
#include "standin/loop/eventloop.h"
#include "standin/process/childwatch.h"
#include "standin/process/reaper.h"
#include "standin/process/spawn.h"

namespace {

char buffer[65536];  // one read; copied out before anything else can run

}  // namespace

struct eConsoleAppContainer::Impl {
  Impl(eConsoleAppContainer& owner, const eString& command);
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;
  ~Impl();

  static const Impl& of(const eConsoleAppContainer& container) { return *container.d; }

  int start(const eString& command);
  size_t readChunk();
  void childChanged();
  void closeOutput();

  eConsoleAppContainer& owner;
  // Cleared with the container; an emission checks it before going on.
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
  pid_t pgid = 0;  // 0: no group, or none of it is left
  bool shellRunning = false;
  int out = -1;
  standin::LoopHandle outWatch;
  standin::LoopHandle childWatch;
  standin::LoopHandle failure;
};

eConsoleAppContainer::Impl::Impl(eConsoleAppContainer& owner, const eString& command) : owner(owner) {
  int error = start(command);
  if (!error) return;
  failure = standin::mainloop().post([this, error] { this->owner.exited.emit(-error); });
}

// 0, or the errno of the step that failed.
int eConsoleAppContainer::Impl::start(const eString& command) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) < 0) return errno;
  out = fds[0];
  // The child's end stays blocking.
  if (fcntl(out, F_SETFL, O_NONBLOCK) == 0) childWatch = standin::watchChildren([this] { childChanged(); });
  pid_t pid = childWatch ? standin::spawnShell(command, fds[1]) : -1;
  int error = errno;
  close(fds[1]);
  if (pid < 0) {
    childWatch.reset();
    closeOutput();
    return error ? error : EAGAIN;
  }
  pgid = pid;
  standin::claimGroup(pgid);
  shellRunning = true;
  outWatch = standin::mainloop().watchFd(out, POLLIN, [this](short) { readChunk(); });
  return 0;
}

eConsoleAppContainer::Impl::~Impl() {
  *alive = false;
  closeOutput();
  if (pgid) standin::endGroup(pgid);
}

void eConsoleAppContainer::Impl::closeOutput() {
  if (out < 0) return;
  outWatch.reset();
  close(out);
  out = -1;
}

// One read, delivered as one chunk; the bytes it brought. After a chunk
// the container may be gone: callers check `alive` first.
size_t eConsoleAppContainer::Impl::readChunk() {
  if (out < 0) return 0;
  ssize_t n = read(out, buffer, sizeof buffer);
  while (n < 0 && errno == EINTR) n = read(out, buffer, sizeof buffer);
  if (n < 0 && errno == EAGAIN) return 0;
  if (n <= 0) {
    closeOutput();
    return 0;
  }
  owner.output.emit(eString(buffer, n));
  return size_t(n);
}

// The end is the shell's, not the pipe's: what it left running in the
// background may keep the pipe open for long.
void eConsoleAppContainer::Impl::childChanged() {
  std::optional<int> status;
  if (!standin::reapGroup(pgid, status)) {
    pgid = 0;
    childWatch.reset();
  }
  if (!status) return;
  shellRunning = false;
  std::shared_ptr<bool> token = alive;
  // Only what the pipe holds now: a process left writing in the background
  // must not hold the end back.
  // Where the pipe cannot tell, nothing more is read.
  int pending = 0;
  if (out >= 0 && ioctl(out, FIONREAD, &pending) != 0) pending = 0;
  while (pending > 0 && *token) {
    size_t n = readChunk();
    if (n == 0) break;
    pending -= int(n);
  }
  if (!*token) return;
  closeOutput();
  owner.exited.emit(*status);
}

eConsoleAppContainer::eConsoleAppContainer(const eString& command) : d(new Impl(*this, command)) {}

eConsoleAppContainer::~eConsoleAppContainer() {
  // Slots still due in an emission under way must not run either.
  output.clear();
  exited.clear();
  delete d;
}

bool standin::isRunning(const eConsoleAppContainer& container) {
  return eConsoleAppContainer::Impl::of(container).shellRunning;
}
