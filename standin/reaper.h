#pragma once

// Waiting for the process groups the containers started, and ending those
// that a deleted container leaves behind.
#include <sys/types.h>

#include <optional>

// Reaps what has ended in group `pgid`; `leader` gets the status of the
// leader if it was among them (128 + the signal when one killed it). False
// once no child of ours is left in the group: its number may then go to
// another group and must not be signalled.
bool reapGroup(pid_t pgid, std::optional<int>& leader);

// Takes over the group of a deleted container: SIGTERM now, SIGKILL after a
// grace, and reaping until no child of ours is left in it.
void endGroup(pid_t pgid);

// Runs the loop until every group handed to endGroup has been ended and
// reaped: for the end of a program or a test. Containers still alive are
// their owners' business.
void finishChildren();
