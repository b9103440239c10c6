#include "standin/process/spawn.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <cerrno>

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

// The spawn functions answer with an error number instead of setting errno.
int failed(int error) {
  errno = error;
  return -1;
}

// 0, or the error number of the step that failed.
int describeFiles(posix_spawn_file_actions_t& actions, int out) {
  // The duplicates first: `out` may itself be one of 0, 1 and 2.
  int error = posix_spawn_file_actions_adddup2(&actions, out, 1);
  if (!error) error = posix_spawn_file_actions_adddup2(&actions, out, 2);
  if (!error) error = posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
#ifdef __GLIBC__
#if __GLIBC_PREREQ(2, 34)
  // Descriptors that others opened without O_CLOEXEC stay with the host too.
  if (!error) error = posix_spawn_file_actions_addclosefrom_np(&actions, 3);
#endif
#endif
  return error;
}

int describeProcess(posix_spawnattr_t& attributes) {
  sigset_t none;
  sigemptyset(&none);
  sigset_t changed = changedSignals();
  int error = posix_spawnattr_setflags(
      &attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  if (!error) error = posix_spawnattr_setpgroup(&attributes, 0);
  if (!error) error = posix_spawnattr_setsigmask(&attributes, &none);
  if (!error) error = posix_spawnattr_setsigdefault(&attributes, &changed);
  return error;
}

int spawnWith(const posix_spawn_file_actions_t& actions, const posix_spawnattr_t& attributes,
              const eString& command, pid_t& pid) {
  const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
  int error = posix_spawn(&pid, "/bin/sh", &actions, &attributes, const_cast<char* const*>(argv), environ);
  if (error) return error;
  // The child may not have made its group yet when posix_spawn returns (a C
  // library or an emulator that forks rather than vforks), and a kill of the
  // group would then find none. As shells do, the parent makes it too. That
  // fails only where the group is there already: EACCES once the child ran
  // exec, which it does after making its group, or ESRCH once it is gone.
  setpgid(pid, pid);
  return 0;
}

}  // namespace

pid_t spawnShell(const eString& command, int out) {
  posix_spawn_file_actions_t actions;
  if (int error = posix_spawn_file_actions_init(&actions)) return failed(error);
  posix_spawnattr_t attributes;
  if (int error = posix_spawnattr_init(&attributes)) {
    posix_spawn_file_actions_destroy(&actions);
    return failed(error);
  }
  int error = describeFiles(actions, out);
  if (!error) error = describeProcess(attributes);
  pid_t pid = -1;
  if (!error) error = spawnWith(actions, attributes, command, pid);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return error ? failed(error) : pid;
}

}  // namespace standin
