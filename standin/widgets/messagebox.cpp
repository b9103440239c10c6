/*
 * Builds a message box as a window titled by the caption, sized to its message on a fixed
 * character grid and centred on the screen, with one label child showing the text. The ok action
 * closes it with result 1; every other event goes to the window's handler.
 */
#include <algorithm>

#include "host/eaction.h"
#include "host/elabel.h"
#include "host/emessagebox.h"
#include "standin/widgets/actions.h"
#include "standin/widgets/changes.h"
#include "standin/widgets/readback.h"
#include "standin/widgets/windows.h"

namespace {
constexpr int charWidth = 11, lineHeight = 28, margin = 10;

// Counts lines and the longest line in bytes. For "ab\ncde" that is 2 lines and 3 wide, giving 33
// by 56 pixels.
eSize textExtent(const eString& text) {
  int lines = 1, longest = 0, current = 0;
  for (char c : text) {
    if (c == '\n') {
      ++lines;
      current = 0;
    } else {
      longest = std::max(longest, ++current);
    }
  }
  return eSize(longest * charWidth, lines * lineHeight);
}
}  // namespace

struct eMessageBox::Impl {
  static const Impl& of(const eMessageBox& box) { return *box.d; }
  eString message;
};

eMessageBox::eMessageBox(eString message, eString caption, int, int, int) : d(new Impl{message}) {
  setText(caption);
  eSize extent = textExtent(message);
  // The client area is at least 200 wide. A 4-character message gives 44 plus 20 of margin, so it
  // is widened to 200.
  eSize client(std::max(200, extent.width() + 2 * margin), extent.height() + 2 * margin);
  cresize(client);
  // The window's client area is centred on the 720 by 576 screen; the frame then extends around
  // it.
  cmove(ePoint((standin::screenWidth - client.width()) / 2, (standin::screenHeight - client.height()) / 2));
  auto* text = new eLabel(this);
  text->move(ePoint(margin, margin));
  text->resize(extent);
  text->setText(message);
}

eMessageBox::~eMessageBox() { delete d; }

int eMessageBox::eventHandler(const eWidgetEvent& event) {
  if (event.type == eWidgetEvent::evtAction && event.action == &i_cursorActions->ok) {
    close(1);
    return 1;
  }
  return eWindow::eventHandler(event);
}

const eString& standin::message(const eMessageBox& box) { return eMessageBox::Impl::of(box).message; }
