#pragma once

// The owner of every top-level window: which exist, which are shown, and
// the modal loops they run. A window leaves all three the moment it is
// deleted, so that nothing hands it out afterwards.
#include <vector>

class eWidget;

namespace standin {

// The device's TV screen, on which the windows lie.
constexpr int screenWidth = 720;
constexpr int screenHeight = 576;

// A window's frame around its client area: the title bar above, a border elsewhere.
constexpr int titleBarHeight = 30;
constexpr int borderWidth = 2;

// Every existing window, shown or not, in creation order.
const std::vector<eWidget*>& allWindows();
// Shown windows, bottom first.
const std::vector<eWidget*>& shownWindows();
// The window whose modal loop runs innermost: the one that takes the keys.
eWidget* innermostModal();

// Called by a window as it is made, shown, hidden and deleted.
void windowMade(eWidget* window);
void windowShown(eWidget* window);
void windowHidden(eWidget* window);
void windowGone(eWidget* window);

// Runs the loop until `closeModal` ends this modal loop of `window`, or the
// window is deleted; the result given to closeModal, else 0.
int runModal(eWidget* window);
// Ends the innermost modal loop of `window` with `result`; nothing when it
// runs none.
void closeModal(eWidget* window, int result);

}  // namespace standin
