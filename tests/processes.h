#pragma once

// What tests look at of the processes a run leaves behind.
#include <gtest/gtest.h>
#include <sys/types.h>

#include <map>
#include <set>

// Zombies count as members: no such group means none of it is left at all.
bool groupExists(pid_t pgid);
// The children of this process, with their states ('Z': ended, not reaped).
std::map<pid_t, char> childProcesses();
// Children of this process that ended and were not reaped.
int zombieChildren();
// Whether a process's wait status (-1: none came) tells that it exited
// with 0.
bool exitedWithZero(int status);
// The descriptors this process holds.
std::set<int> openDescriptors();

// Whether this process may adopt the orphans of its children, as the
// stand-in asks to; some kernels and emulators (qemu-user before 10) refuse.
bool adoptsOrphans();

// For a test about the orphans a run leaves: without adoption they go to
// init, out of this process's reach.
#define SKIP_UNLESS_ADOPTING_ORPHANS()                                                               \
  if (!adoptsOrphans())                                                                              \
  GTEST_SKIP() << "this kernel or emulator refuses PR_SET_CHILD_SUBREAPER: the orphans of a run go " \
                  "to init, out of reach of the stand-in"
