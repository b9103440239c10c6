#include "standin/process/childwatch.h"

#include <signal.h>
#include <sys/prctl.h>

namespace standin {

LoopHandle watchChildren(std::function<void()> changed) {
  // Best effort: where it fails, orphans go to init as they would anyway.
  static bool adopting = false;
  if (!adopting) adopting = prctl(PR_SET_CHILD_SUBREAPER, 1) == 0;
  return mainloop().watchSignal(SIGCHLD, std::move(changed), true);  // a child may have ended already
}

}  // namespace standin
