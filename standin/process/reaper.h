#pragma once

// Waiting for the process groups the containers started, ending those
// that a deleted container leaves behind, and reaping the orphans that
// left them.
#include <sys/types.h>

#include <optional>

namespace standin {

// Claims a container's new group: its members are reaped by reapGroup
// alone, so that the leader's status stays the container's. Any other
// adopted child (one that put itself in a group or session of its own, as
// `setsid` does) is left running, and reaped once it ends.
void claimGroup(pid_t pgid);

// Reaps what has ended in group `pgid`; `leader` gets the status of the
// leader if it was among them, as the container's exit signal gives it. False
// once no child of ours is left in the group: its number may then go to
// another group and must not be signalled, and the claim ends.
bool reapGroup(pid_t pgid, std::optional<int>& leader);

// Takes over the group of a deleted container: SIGTERM now, SIGKILL after a
// grace, and reaping until no child of ours is left in it.
void endGroup(pid_t pgid);

// Runs the loop until every group handed to endGroup has been ended and
// reaped: for the end of a program or a test. Containers still alive are
// their owners' business.
void finishChildren();

}  // namespace standin
