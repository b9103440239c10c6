/*
 * Keeps the registry of top-level windows in one function-local static: the existing windows, the
 * shown ones, and a stack of modal loops whose Modal records live on runModal's stack. windowGone
 * drops a window from all three and marks its loops done, so their runModal calls return.
 * closeModal only marks a loop done with its result; the loop ends once the main loop sees the
 * flag.
 */
#include "standin/widgets/windows.h"

#include <algorithm>

#include "standin/loop/eventloop.h"

namespace standin {

namespace {

struct Modal {
  eWidget* window;
  bool done = false;
  int result = 0;
};

struct Windows {
  std::vector<eWidget*> all, shown;
  std::vector<Modal*> modals;  // innermost last; each lives in its runModal
};

Windows& windows() {
  static Windows instance;
  return instance;
}

void forget(std::vector<eWidget*>& list, eWidget* window) {
  list.erase(std::remove(list.begin(), list.end(), window), list.end());
}

}  // namespace

const std::vector<eWidget*>& allWindows() { return windows().all; }
const std::vector<eWidget*>& shownWindows() { return windows().shown; }

eWidget* innermostModal() { return windows().modals.empty() ? nullptr : windows().modals.back()->window; }

void windowMade(eWidget* window) { windows().all.push_back(window); }
void windowShown(eWidget* window) { windows().shown.push_back(window); }
void windowHidden(eWidget* window) { forget(windows().shown, window); }

void windowGone(eWidget* window) {
  Windows& w = windows();
  forget(w.shown, window);
  forget(w.all, window);
  // A loop is marked done before its record leaves the stack, so its spinUntil stops and runModal
  // returns the result closeModal gave, else 0.
  for (Modal* modal : w.modals)
    if (modal->window == window) modal->done = true;
  w.modals.erase(std::remove_if(w.modals.begin(), w.modals.end(),
                                [window](const Modal* modal) { return modal->window == window; }),
                 w.modals.end());
}

int runModal(eWidget* window) {
  Modal modal{window};
  Windows& w = windows();
  w.modals.push_back(&modal);
  // Still there unless the window went; inner loops have ended before it.
  // Also when the loop fails and throws.
  struct Leave {
    std::vector<Modal*>& modals;
    Modal* modal;
    // Removes by value instead of popping the back, because windowGone may already have erased
    // this record, and then the erase does nothing.
    ~Leave() { modals.erase(std::remove(modals.begin(), modals.end(), modal), modals.end()); }
  } leave{w.modals, &modal};
  mainloop().spinUntil(modal.done);
  return modal.result;
}

void closeModal(eWidget* window, int result) {
  std::vector<Modal*>& modals = windows().modals;
  // Searching from the back finds the innermost loop when one window runs nested loops.
  auto it =
      std::find_if(modals.rbegin(), modals.rend(), [window](const Modal* m) { return m->window == window; });
  if (it == modals.rend()) return;
  (*it)->done = true;
  (*it)->result = result;
}

}  // namespace standin
