/*
 * Reads this process's view of the kernel's /proc: its children and their states from each
 * /proc/<pid>/stat, and its open descriptors from /proc/self/fd. Small helpers also test a process
 * group's existence, a wait status and subreaper adoption; nothing is kept between calls.
 */
#include "tests/processes.h"

#include <dirent.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

bool adoptsOrphans() { return prctl(PR_SET_CHILD_SUBREAPER, 1) == 0; }

// Signal 0 only probes; EPERM still means the group exists, so only ESRCH counts as gone.
bool groupExists(pid_t pgid) { return kill(-pgid, 0) == 0 || errno != ESRCH; }

std::map<pid_t, char> childProcesses() {
  std::map<pid_t, char> children;
  DIR* proc = opendir("/proc");
  while (dirent* entry = readdir(proc)) {
    std::ifstream file(std::string("/proc/") + entry->d_name + "/stat");
    std::string stat;
    if (!std::getline(file, stat)) continue;
    // pid (comm) state ppid ...; comm may hold anything, even parentheses.
    std::size_t end = stat.rfind(')');
    if (end == std::string::npos) continue;
    char state = 0;
    int ppid = 0;
    // After the last ')' come the state letter and then the parent's pid.
    if (sscanf(stat.c_str() + end + 1, " %c %d", &state, &ppid) == 2 && ppid == getpid())
      children[pid_t(std::atoi(entry->d_name))] = state;
  }
  closedir(proc);
  return children;
}

int zombieChildren() {
  int zombies = 0;
  for (const auto& [pid, state] : childProcesses()) zombies += state == 'Z';
  return zombies;
}

std::set<int> openDescriptors() {
  std::set<int> fds;
  DIR* dir = opendir("/proc/self/fd");
  while (dirent* entry = readdir(dir))
    if (entry->d_name[0] != '.') fds.insert(std::atoi(entry->d_name));
  // The listing's own directory descriptor shows up while it is read, so it is dropped.
  fds.erase(dirfd(dir));
  closedir(dir);
  return fds;
}

bool exitedWithZero(int status) { return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0; }
