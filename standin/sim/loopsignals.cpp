/*
 * Blocks the given signals and reads them from a signalfd that the main loop watches, so each
 * reaches the handler as loop work. The destructor stops the watch, closes the descriptor and
 * restores the earlier mask. endBySignal restores the default action, unblocks the signal and
 * raises it again.
 */
#include "standin/sim/loopsignals.h"

#include <sys/signalfd.h>
#include <unistd.h>

#include <cstdlib>
#include <utility>

#include "standin/loop/eventloop.h"

LoopSignals::LoopSignals(std::initializer_list<int> signals, std::function<void(int)> handler)
    : handler(std::move(handler)) {
  sigemptyset(&taken);
  for (int signal : signals) sigaddset(&taken, signal);
  sigprocmask(SIG_BLOCK, &taken, &previousMask);
  // Non-blocking, so readAll's loop stops at a failed read once the queue is empty instead of
  // stalling the loop.
  fd = signalfd(-1, &taken, SFD_CLOEXEC | SFD_NONBLOCK);
  if (fd < 0) {
    sigprocmask(SIG_SETMASK, &previousMask, nullptr);  // blocked unread, they would be lost
    return;
  }
  watch = standin::mainloop().watchFd(fd, POLLIN, [this](short) { readAll(); });
}

LoopSignals::~LoopSignals() {
  if (fd < 0) return;
  // The watch goes before the descriptor is closed.
  watch.reset();
  close(fd);
  sigprocmask(SIG_SETMASK, &previousMask, nullptr);
}

void LoopSignals::readAll() {
  signalfd_siginfo info;
  while (read(fd, &info, sizeof info) == ssize_t(sizeof info)) handler(int(info.ssi_signo));
}

void endBySignal(int signal) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal);
  std::_Exit(128 + signal);  // for a signal whose default is to be ignored
}
