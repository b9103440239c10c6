#include "standin/process/spawn.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

namespace standin {

namespace {

// Signals the host catches or ignores: a child starts with none of that.
// Numbers the C library keeps for itself cannot be asked about, and stay
// out of the set.
sigset_t changedSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int sig = 1; sig < NSIG; ++sig) {
    struct sigaction action {};
    if (sigaction(sig, nullptr, &action) == 0 && action.sa_handler != SIG_DFL) sigaddset(&set, sig);
  }
  return set;
}

bool describeFiles(posix_spawn_file_actions_t& actions, int out) {
  // The duplicates first: `out` may itself be one of 0, 1 and 2.
  if (posix_spawn_file_actions_adddup2(&actions, out, 1) != 0) return false;
  if (posix_spawn_file_actions_adddup2(&actions, out, 2) != 0) return false;
  if (posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0) != 0) return false;
#ifdef __GLIBC__
#if __GLIBC_PREREQ(2, 34)
  // Descriptors that others opened without O_CLOEXEC stay with the host too.
  if (posix_spawn_file_actions_addclosefrom_np(&actions, 3) != 0) return false;
#endif
#endif
  return true;
}

bool describeProcess(posix_spawnattr_t& attributes) {
  sigset_t none;
  sigemptyset(&none);
  sigset_t changed = changedSignals();
  return posix_spawnattr_setflags(
             &attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) == 0 &&
         posix_spawnattr_setpgroup(&attributes, 0) == 0 &&
         posix_spawnattr_setsigmask(&attributes, &none) == 0 &&
         posix_spawnattr_setsigdefault(&attributes, &changed) == 0;
}

pid_t spawnWith(const posix_spawn_file_actions_t& actions, const posix_spawnattr_t& attributes,
                const eString& command) {
  const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
  pid_t pid = -1;
  int error = posix_spawn(&pid, "/bin/sh", &actions, &attributes, const_cast<char* const*>(argv), environ);
  if (error) return -1;
  // The child may not have made its group yet when posix_spawn returns (a C
  // library or an emulator that forks rather than vforks), and a kill of the
  // group would then find none. As shells do, the parent makes it too. That
  // fails only where the group is there already: EACCES once the child ran
  // exec, which it does after making its group, or ESRCH once it is gone.
  setpgid(pid, pid);
  return pid;
}

}  // namespace

pid_t spawnShell(const eString& command, int out) {
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return -1;
  posix_spawnattr_t attributes;
  if (posix_spawnattr_init(&attributes) != 0) {
    posix_spawn_file_actions_destroy(&actions);
    return -1;
  }
  pid_t pid = describeFiles(actions, out) && describeProcess(attributes)
                  ? spawnWith(actions, attributes, command)
                  : -1;
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

}  // namespace standin
