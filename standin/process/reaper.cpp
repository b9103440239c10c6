#include "standin/process/reaper.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>

#include "host/econsole.h"
#include "standin/loop/eventloop.h"
#include "standin/process/childwatch.h"

namespace standin {

namespace {

constexpr int graceMs = 300;

int exitStatus(int status) {
  return WIFSIGNALED(status) ? eConsoleAppContainer::endedBySignal + WTERMSIG(status) : WEXITSTATUS(status);
}

// Ends one group; owned by the registry, which drops it once none is left.
class Reaper {
 public:
  explicit Reaper(pid_t pgid);
  Reaper(const Reaper&) = delete;
  Reaper& operator=(const Reaper&) = delete;

 private:
  void reap();

  pid_t pgid;
  LoopHandle grace;
  LoopHandle childWatch;
};

std::map<pid_t, std::unique_ptr<Reaper>>& reapers() {
  static std::map<pid_t, std::unique_ptr<Reaper>> registry;
  return registry;
}

Reaper::Reaper(pid_t pgid) : pgid(pgid) {
  kill(-pgid, SIGTERM);
  grace = mainloop().post([this] { kill(-this->pgid, SIGKILL); }, graceMs);
  childWatch = watchChildren([this] { reap(); });
}

void Reaper::reap() {
  std::optional<int> leader;
  if (!reapGroup(pgid, leader)) reapers().erase(pgid);
}

std::set<pid_t>& claimedGroups() {
  static std::set<pid_t> groups;
  return groups;
}

// This process is the subreaper of what its commands leave behind. It
// reaps an ended child of a claimed group through reapGroup; one of its own
// group is left to the part of the program that started it; any other is an
// orphan, and reaped here.
bool reapedAsOrphan(pid_t group) { return group != getpgrp() && !claimedGroups().count(group); }

// From /proc/PID/stat: "pid (name) state ppid pgrp ...", where the name may
// hold anything, parentheses too, but at most 16 bytes.
bool endedChildsGroup(pid_t pid, pid_t& group) {
  char path[64], line[128];
  std::snprintf(path, sizeof path, "/proc/%d/stat", int(pid));
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  ssize_t length = read(fd, line, sizeof line - 1);
  close(fd);
  if (length <= 0) return false;
  line[length] = 0;
  const char* nameEnd = std::strrchr(line, ')');
  char state = 0;
  int parent = 0, pgrp = 0;
  if (!nameEnd || std::sscanf(nameEnd + 1, " %c %d %d", &state, &parent, &pgrp) != 3) return false;
  group = pgrp;
  return state == 'Z' && parent == getpid();
}

// Every process's state, read to find the ended children: slow, but the
// one way past an ended child that is not ours to reap.
void reapOrphansOfTheWholeList() {
  DIR* proc = opendir("/proc");
  if (!proc) return;
  while (const dirent* entry = readdir(proc)) {
    pid_t pid = std::atoi(entry->d_name), group = 0;  // 0 for what is no process
    if (pid > 0 && endedChildsGroup(pid, group) && reapedAsOrphan(group)) waitpid(pid, nullptr, WNOHANG);
  }
  closedir(proc);
}

// Looks at the ended children in turn without reaping them first. A claimed
// group's reapGroup calls again once it has reaped what stands in the way.
void reapOrphans() {
  for (;;) {
    siginfo_t ended{};
    if (waitid(P_ALL, 0, &ended, WEXITED | WNOHANG | WNOWAIT) != 0 || ended.si_pid == 0) return;
    pid_t group = getpgid(ended.si_pid);
    if (claimedGroups().count(group)) return;
    if (group == getpgrp()) return reapOrphansOfTheWholeList();
    waitpid(ended.si_pid, nullptr, WNOHANG);
  }
}

}  // namespace

void claimGroup(pid_t pgid) {
  // Set up with the first group, for the rest of the program.
  static const LoopHandle orphanWatch = watchChildren(reapOrphans);
  claimedGroups().insert(pgid);
}

bool reapGroup(pid_t pgid, std::optional<int>& leader) {
  bool left = true;
  for (;;) {
    int status = 0;
    pid_t pid = waitpid(-pgid, &status, WNOHANG);
    if (pid == 0) break;
    if (pid < 0) {
      if (errno == EINTR) continue;
      claimedGroups().erase(pgid);
      left = false;
      break;
    }
    if (pid == pgid) leader = exitStatus(status);
  }
  reapOrphans();  // those that a member of this group hid until now
  return left;
}

void endGroup(pid_t pgid) { reapers()[pgid] = std::make_unique<Reaper>(pgid); }

void finishChildren() {
  while (!reapers().empty()) mainloop().processOneEvent();
}

}  // namespace standin
