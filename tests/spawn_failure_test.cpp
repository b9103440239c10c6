// A container whose start fails at any step of setting up its process
// reports the start failure, with the reason, from the loop, and keeps
// nothing of the attempt. The steps are made to
// fail by standing in for the C library's functions in this program.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>

#include <cerrno>
#include <cstring>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/econsole.h"
#include "standin/loop/eventloop.h"
#include "standin/process/console.h"
#include "standin/process/reaper.h"
#include "tests/processes.h"

namespace {

// The name of the function that fails next, if any. Plain data: the C
// library's functions may be called before any constructor runs.
const char* failing = nullptr;

template <class Function>
Function* real(const char* name) {
  return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

bool failsNow(const char* name) {
  if (!failing || std::strcmp(failing, name) != 0) return false;
  failing = nullptr;
  return true;
}

}  // namespace

// Each one fails once when asked to, else does its real work.
#define FAIL_ON_DEMAND(name, params, args)       \
  extern "C" int name params {                   \
    if (failsNow(#name)) return EINVAL;          \
    static auto* next = real<int params>(#name); \
    return next args;                            \
  }

FAIL_ON_DEMAND(posix_spawn_file_actions_init, (posix_spawn_file_actions_t * a), (a))
FAIL_ON_DEMAND(posix_spawn_file_actions_adddup2, (posix_spawn_file_actions_t * a, int fd, int to),
               (a, fd, to))
FAIL_ON_DEMAND(posix_spawn_file_actions_addopen,
               (posix_spawn_file_actions_t * a, int fd, const char* path, int flags, mode_t mode),
               (a, fd, path, flags, mode))
#ifdef __GLIBC__
#if __GLIBC_PREREQ(2, 34)
FAIL_ON_DEMAND(posix_spawn_file_actions_addclosefrom_np, (posix_spawn_file_actions_t * a, int from),
               (a, from))
#endif
#endif
FAIL_ON_DEMAND(posix_spawnattr_init, (posix_spawnattr_t * a), (a))
FAIL_ON_DEMAND(posix_spawnattr_setflags, (posix_spawnattr_t * a, short flags), (a, flags))
FAIL_ON_DEMAND(posix_spawnattr_setpgroup, (posix_spawnattr_t * a, pid_t pgid), (a, pgid))
FAIL_ON_DEMAND(posix_spawnattr_setsigmask, (posix_spawnattr_t * a, const sigset_t* set), (a, set))
FAIL_ON_DEMAND(posix_spawnattr_setsigdefault, (posix_spawnattr_t * a, const sigset_t* set), (a, set))

// Setting the SIGCHLD handler fails when asked to; asking about a signal,
// as the start does for every one, never does.
extern "C" int sigaction(int sig, const struct sigaction* action, struct sigaction* old) {
  if (sig == SIGCHLD && action && failsNow("sigaction")) {
    errno = EINVAL;
    return -1;
  }
  static auto* next = real<int(int, const struct sigaction*, struct sigaction*)>("sigaction");
  return next(sig, action, old);
}

namespace {

constexpr int patienceMs = 30000;

struct Outcome {
  std::vector<int> exits;
  std::string output;
};

// Starts `command` with `step` failing, and runs the loop until it ends.
Outcome run(const char* command, const char* step) {
  failing = step;
  Outcome outcome;
  {
    eConsoleAppContainer container(command);
    EXPECT_EQ(failing, nullptr) << "the start never came to " << step;
    EXPECT_EQ(standin::isRunning(container), step == nullptr);
    container.output.connect([&](eString chunk) { outcome.output += chunk; });
    container.exited.connect([&](int status) { outcome.exits.push_back(status); });
    standin::LoopHandle dog =
        standin::mainloop().post([] { throw std::runtime_error("gave up waiting"); }, patienceMs);
    while (outcome.exits.empty()) standin::mainloop().processOneEvent();
    dog.reset();
    standin::mainloop().drain();
  }
  failing = nullptr;
  standin::finishChildren();
  return outcome;
}

TEST(SpawnFailure, EachFailedStepReportsTheStartFailureAndKeepsNothing) {
  const char* steps[] = {
    "posix_spawn_file_actions_init",
    "posix_spawn_file_actions_adddup2",
    "posix_spawn_file_actions_addopen",
#ifdef __GLIBC__
#if __GLIBC_PREREQ(2, 34)
    "posix_spawn_file_actions_addclosefrom_np",
#endif
#endif
    "posix_spawnattr_init",
    "posix_spawnattr_setflags",
    "posix_spawnattr_setpgroup",
    "posix_spawnattr_setsigmask",
    "posix_spawnattr_setsigdefault",
  };
  delete new eConsoleAppContainer("true");  // what lasts is set up by the first start
  standin::finishChildren();
  for (const char* step : steps) {
    SCOPED_TRACE(step);
    std::set<int> before = openDescriptors();
    Outcome outcome = run("echo started", step);
    EXPECT_EQ(outcome.exits, std::vector<int>{-EINVAL});
    EXPECT_EQ(outcome.output, "");
    EXPECT_EQ(openDescriptors(), before);
    EXPECT_EQ(zombieChildren(), 0);
  }
}

// The ends of children are heard of through a SIGCHLD handler set up by
// the first start; without it a started child would never be seen to end.
TEST(SpawnFailure, NoChildStartsWhileItsEndCouldNotBeHeardOf) {
  struct sigaction current {};
  sigaction(SIGCHLD, nullptr, &current);
  if (current.sa_handler != SIG_DFL) GTEST_SKIP() << "an earlier test in this process set the handler up";
  Outcome failed = run("echo started", "sigaction");
  EXPECT_EQ(failed.exits, std::vector<int>{-EINVAL});
  EXPECT_EQ(failed.output, "");
  // The next start tries again.
  Outcome next = run("echo started", nullptr);
  EXPECT_EQ(next.exits, std::vector<int>{0});
  EXPECT_EQ(next.output, "started\n");
}

}  // namespace
