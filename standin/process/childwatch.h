#pragma once

// The stand-in's children. SIGCHLD only wakes the loop; listeners then wait
// for the children they know of, so that nobody else's child is reaped
// here. This process also adopts the orphans of its children: members of a
// process group that outlive their leader stay ours to end and to reap,
// those that left the group are reaped once they end, and none is left to
// a careless init.
#include <functional>

#include "standin/loop/eventloop.h"

namespace standin {

// Calls `changed` from the loop, one listener a round, soon after this
// call and after each SIGCHLD since; make the call before starting a
// child. An empty handle when the watch cannot be set up.
[[nodiscard]] LoopHandle watchChildren(std::function<void()> changed);

}  // namespace standin
