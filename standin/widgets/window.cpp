/*
 * Gives each top-level window its frame and its keys: the client area sits inside the title bar
 * and borders, cancel closes the window with -1, and up/down move the focus among its focusable
 * widgets.
 */
#include "host/eaction.h"
#include "host/ewindow.h"
#include "standin/widgets/actions.h"
#include "standin/widgets/widget_impl.h"
#include "standin/widgets/windows.h"

eWindow::eWindow(int takefocus) : eWidget(nullptr, takefocus) { recalcClientRect(); }

eWindow::~eWindow() = default;

void eWindow::willShow() {}
void eWindow::willHide() {}

void eWindow::recalcClientRect() {
  Impl& state = Impl::of(*this);
  using standin::borderWidth, standin::titleBarHeight;
  // For a 400x300 window, the client area starts at (2,30) and is 396 by 268: two borders come off
  // the width, and the title bar and one border come off the height.
  state.clientrect =
      eRect(ePoint(borderWidth, titleBarHeight),
            eSize(state.size.width() - 2 * borderWidth, state.size.height() - titleBarHeight - borderWidth));
}

int eWindow::eventHandler(const eWidgetEvent& event) {
  if (event.type != eWidgetEvent::evtAction) return 0;
  if (event.action == &i_cursorActions->cancel) {
    close(-1);
    return 1;
  }
  if (event.action == &i_cursorActions->up || event.action == &i_cursorActions->down) {
    Impl::of(*this).focusNext(event.action == &i_cursorActions->up ? -1 : 1);
    return 1;
  }
  return 0;
}

void eWindow::redrawWidget(gPainter*, const eRect&) {}
void eWindow::eraseBackground(gPainter*, const eRect&) {}
