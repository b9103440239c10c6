#include "standin/sim/closing.h"

#include "standin/input.h"
#include "standin/mainloop.h"

namespace {
bool closing = false;

// One step a round: a key may open a nested modal loop that has to run.
void closeNext() {
  if (!mainloop().innermostModal()) {
    closing = false;
    return;
  }
  pressClose();
  mainloop().post(closeNext);
}
}  // namespace

void closeEveryWindow() {
  if (closing) return;
  closing = true;
  mainloop().post(closeNext);
}
