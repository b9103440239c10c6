/*
 * Ends the process groups of deleted containers and reaps what they leave. endGroup files a Reaper
 * per group in a registry that lasts the whole program. The Reaper sends SIGTERM at once, posts
 * SIGKILL after the grace, and reaps on each child notice. It is erased once no child of the group
 * is left, which cancels the pending kill and the notices.
 */
#include "standin/reaper.h"

#include <signal.h>
#include <sys/wait.h>

#include <cerrno>
#include <map>
#include <memory>

#include "standin/childwatch.h"
#include "standin/mainloop.h"

namespace {

constexpr int graceMs = 300;

// Example: a normal exit gives its code, and a death by SIGKILL (9) gives 128 + 9 = 137.
int exitStatus(int status) { return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status); }

// Ends one group; owned by the registry, which drops it once none is left.
class Reaper {
 public:
  explicit Reaper(pid_t pgid);
  Reaper(const Reaper&) = delete;
  Reaper& operator=(const Reaper&) = delete;
  ~Reaper();

 private:
  void reap();

  pid_t pgid;
  int grace = 0;
  int childWatch = 0;
};

std::map<pid_t, std::unique_ptr<Reaper>>& reapers() {
  static std::map<pid_t, std::unique_ptr<Reaper>> registry;
  return registry;
}

Reaper::Reaper(pid_t pgid) : pgid(pgid) {
  kill(-pgid, SIGTERM);
  grace = mainloop().post(
      [this] {
        grace = 0;
        kill(-this->pgid, SIGKILL);
      },
      graceMs);
  childWatch = watchChildren([this] { reap(); });
}

Reaper::~Reaper() {
  mainloop().cancel(grace);
  unwatchChildren(childWatch);
}

void Reaper::reap() {
  std::optional<int> leader;
  if (!reapGroup(pgid, leader)) reapers().erase(pgid);
}

}  // namespace

bool reapGroup(pid_t pgid, std::optional<int>& leader) {
  for (;;) {
    int status = 0;
    // A negative pid waits for any child in the group. WNOHANG gives 0 while some live and none
    // has ended, and an error such as no child left gives false.
    pid_t pid = waitpid(-pgid, &status, WNOHANG);
    if (pid == 0) return true;
    if (pid < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (pid == pgid) leader = exitStatus(status);
  }
}

void endGroup(pid_t pgid) { reapers()[pgid] = std::make_unique<Reaper>(pgid); }

void finishChildren() {
  while (!reapers().empty()) mainloop().processOneEvent();
}
