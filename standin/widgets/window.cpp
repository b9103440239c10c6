#include "host/eaction.h"
#include "host/ewindow.h"
#include "standin/widgets/actions.h"
#include "standin/widgets/readback.h"
#include "standin/widgets/widget.h"
#include "standin/widgets/windows.h"

eWindow::eWindow(int takefocus) : eWidget(nullptr, takefocus) { recalcClientRect(); }

eWindow::~eWindow() = default;

void eWindow::willShow() {}
void eWindow::willHide() {}

void eWindow::recalcClientRect() {
  eSize whole = standin::size(*this);
  using standin::borderWidth, standin::titleBarHeight;
  eWidget::Access::setClientRect(
      *this, eRect(ePoint(borderWidth, titleBarHeight),
                   eSize(whole.width() - 2 * borderWidth, whole.height() - titleBarHeight - borderWidth)));
}

int eWindow::eventHandler(const eWidgetEvent& event) {
  if (event.type != eWidgetEvent::evtAction) return 0;
  if (event.action == &i_cursorActions->cancel) {
    close(-1);
    return 1;
  }
  if (event.action == &i_cursorActions->up || event.action == &i_cursorActions->down) {
    eWidget::Access::focusNext(*this, event.action == &i_cursorActions->up ? -1 : 1);
    return 1;
  }
  return 0;
}

void eWindow::redrawWidget(gPainter*, const eRect&) {}
void eWindow::eraseBackground(gPainter*, const eRect&) {}
