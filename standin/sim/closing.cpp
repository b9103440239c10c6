#include "standin/sim/closing.h"

#include <signal.h>

#include <cstdlib>

void endBySignal(int signal) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  // Raised again under a handler that stayed, it would come back here.
  if (sigaction(signal, &action, nullptr) != 0) std::_Exit(128 + signal);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal);
  std::_Exit(128 + signal);  // for a signal whose default is to be ignored
}
