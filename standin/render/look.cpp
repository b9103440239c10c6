/*
 * Paints the TV screen's windows onto a Canvas with skin colours at the active skin's font size.
 * paintScreen fills the area black and then paints each shown window that overlaps it, in order.
 * paintWindow draws the frame, the title bar and the client background. It then paints each widget
 * by kind, clipped to its on-screen box within the area. Painters that narrow the clip put back
 * the clip they found, and paintWindow leaves the area as the clip for the next window.
 */
#include "standin/render/look.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "host/eskin.h"
#include "standin/render/canvas.h"
#include "standin/render/font.h"
#include "standin/render/rect.h"
#include "standin/render/text.h"
#include "standin/skin/skin.h"
#include "standin/view/view.h"
#include "standin/widgets/windows.h"

namespace {
constexpr int indent = 6;  // room between a box's edge and its text

std::uint32_t colour(const char* name) { return standin::skinColor(name); }

// Falls back to 20 when the active skin gives no fontsize.
int fontSize() { return eSkin::getActive()->queryValue("fontsize", 20); }

const Font& font() { return Font::at(fontSize()); }

// Lines of a command's output: a fixed-width face, smaller, so that a line
// of about 70 characters fits the output window at the default size.
const Font& textLinesFont() { return Font::at(fontSize() * 7 / 10, Font::Face::fixedWidth); }

// WCAG's relative luminance of an sRGB colour, 0 for black to 1 for white.
double luminance(std::uint32_t rgb) {
  auto linear = [](unsigned channel) {
    double c = channel / 255.0;
    // Undoes the sRGB curve: linear below 0.04045 and the 2.4 power above it.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear((rgb >> 16) & 0xff) + 0.7152 * linear((rgb >> 8) & 0xff) +
         0.0722 * linear(rgb & 0xff);
}

double contrast(std::uint32_t a, std::uint32_t b) {
  double la = luminance(a), lb = luminance(b);
  // Divides the lighter by the darker, each plus 0.05, giving 1 for equal colours up to 21 for
  // black on white.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The text colour on a coloured label: the skin's foreground, or black
// where that reads worse, as white does on yellow.
std::uint32_t textColourOn(std::uint32_t background) {
  constexpr std::uint32_t black = 0xff000000;
  std::uint32_t foreground = colour("std_foreground");
  // A tie goes to the skin's foreground.
  return contrast(foreground, background) >= contrast(black, background) ? foreground : black;
}

eRect inset(const eRect& r, int by) {
  return eRect(ePoint(r.left() + by, r.top() + by), eSize(r.width() - 2 * by, r.height() - 2 * by));
}

void paintInputField(Canvas& canvas, const standin::WidgetView& view, const eRect& box) {
  const standin::InputFieldView& field = *view.inputField;
  // The editing colour wins over the focus colour.
  canvas.fill(box, colour(field.editing ? "std_editing" : view.focused ? "std_highlight" : "std_input"));
  const Font& f = font();
  std::string text = standin::shownBytes(view.text);
  // The cursor's x in pixels from the box's left is the indent plus the width of the shown bytes
  // before the cursor.
  int cursorX = indent + f.width(standin::shownBytes(view.text.substr(0, field.cursor)));
  int shift = standin::textShift(cursorX, box.width() - indent);
  // The text's box starts shift pixels further left and is as much wider, so its right edge stays.
  // The clip to the box hides what moves out.
  eRect moved(ePoint(box.left() - shift, box.top()), eSize(box.width() + shift, box.height()));
  TextPlacement placement;
  placement.vcentre = true;
  placement.indent = indent;
  eRect saved = canvas.clip();
  canvas.setClip(intersect(saved, box));
  drawText(canvas, f, moved, text, colour("std_foreground"), placement);
  if (field.editing) {
    // The cursor bar is one line high, but no taller than the box, and centred vertically. It is 4
    // pixels wide in upper case and 2 otherwise.
    int height = std::min(f.lineHeight(), box.height());
    eRect cursor(ePoint(box.left() + cursorX - shift, box.top() + (box.height() - height) / 2),
                 eSize(field.upperCase ? 4 : 2, height));
    canvas.fill(cursor, colour("std_cursor"));
  }
  canvas.setClip(saved);
}

void paintCheckbox(Canvas& canvas, const standin::WidgetView& view, const eRect& area) {
  if (view.focused) canvas.fill(area, colour("std_highlight"));
  // The mark is 20 pixels square, or smaller in an area under 28 high so that 4 pixels stay above
  // and below it.
  int side = std::min(20, area.height() - 8);
  eRect mark(ePoint(area.left() + 4, area.top() + (area.height() - side) / 2), eSize(side, side));
  canvas.fill(mark, colour("std_foreground"));
  // This gives a 2-pixel foreground border round an input-coloured square, with a foreground
  // square 5 pixels in when checked.
  canvas.fill(inset(mark, 2), colour("std_input"));
  if (*view.checked) canvas.fill(inset(mark, 5), colour("std_foreground"));
  eRect text(ePoint(mark.left() + side, area.top()), eSize(area.width() - side - 4, area.height()));
  TextPlacement placement;
  placement.vcentre = true;
  drawText(canvas, font(), text, view.text, colour("std_foreground"), placement);
}

void paintList(Canvas& canvas, const standin::WidgetView& view, const eRect& box) {
  const standin::ListView& list = *view.list;
  canvas.fill(box, colour("std_input"));
  // A row height under 1 counts as 1, so rows never all land on the same line.
  int height = std::max(1, list.rowHeight);
  int top = list.firstInView();
  TextPlacement placement;
  placement.vcentre = true;
  placement.indent = indent;
  // Lists whose textLines() holds use the smaller fixed-width face.
  const Font& rowFont = list.textLines() ? textLinesFont() : font();
  // Rows are drawn from firstInView, at most rowsThatFit of them, each one row height below the
  // last.
  for (int i = top; i < std::min(list.rowCount, top + list.rowsThatFit); ++i) {
    eRect row(ePoint(box.left(), box.top() + (i - top) * height), eSize(box.width(), height));
    if (i == list.highlight) canvas.fill(row, colour(view.focused ? "std_highlight" : "std_lowlight"));
    drawText(canvas, rowFont, row, standin::shownBytes(list.row(i).text), colour("std_foreground"),
             placement);
  }
}

void paintLabel(Canvas& canvas, const standin::WidgetView& view, const eRect& box) {
  std::uint32_t text = colour("std_foreground");
  if (const eString* background = view.background()) {
    canvas.fill(box, colour(background->c_str()));
    // The text colour is picked against this background's colour rather than the window's.
    text = textColourOn(colour(background->c_str()));
  }
  TextPlacement placement;
  placement.centre = view.centred();
  placement.vcentre = view.vcentred();
  drawText(canvas, font(), box, view.text, text, placement);
}

void paintStatusBar(Canvas& canvas, const standin::WidgetView& view, const eRect& box) {
  canvas.fill(box, colour("std_statusbar"));
  TextPlacement placement;
  placement.indent = 4;
  drawText(canvas, font(), box, view.text, colour("std_foreground"), placement);
}

void paintWidget(Canvas& canvas, const standin::WidgetView& view) {
  switch (view.kind) {
    case standin::WidgetKind::inputField:
      return paintInputField(canvas, view, view.onScreen);
    case standin::WidgetKind::checkbox:
      return paintCheckbox(canvas, view, view.onScreen);
    case standin::WidgetKind::listBox:
      return paintList(canvas, view, view.onScreen);
    case standin::WidgetKind::statusBar:
      return paintStatusBar(canvas, view, view.onScreen);
    default:
      return paintLabel(canvas, view, view.onScreen);
  }
}

void paintWindow(Canvas& canvas, const standin::WindowView& window, const eRect& area) {
  const eRect& whole = window.frame;
  canvas.setClip(area);
  const int border = standin::borderWidth;
  // The frame colour fills the whole window first. The title bar and client area paint over it,
  // leaving the border showing.
  canvas.fill(whole, colour("std_frame"));
  eRect title(ePoint(whole.left() + border, whole.top() + border),
              eSize(whole.width() - 2 * border, standin::titleBarHeight - border));
  canvas.fill(title, colour("std_titlebar"));
  TextPlacement placement;
  placement.vcentre = true;
  placement.indent = 8;
  drawText(canvas, font(), title, window.title, colour("std_foreground"), placement);

  canvas.fill(window.client, colour("std_background"));
  // Widgets are cut to the part of the client area being redrawn, and those wholly outside it are
  // skipped.
  eRect clientArea = intersect(area, window.client);
  for (const standin::WidgetView& widget : window.widgets) {
    eRect box = intersect(clientArea, widget.onScreen);
    if (isEmpty(box)) continue;
    canvas.setClip(box);
    paintWidget(canvas, widget);
  }
  canvas.setClip(area);
}
}  // namespace

void paintScreen(Canvas& canvas, const eRect& area) {
  canvas.setClip(area);
  // Parts of the area that no window covers stay black.
  canvas.fill(area, 0xff000000);
  for (const eWidget* window : standin::shownWindows())
    if (overlaps(standin::screenRect(window), area))
      paintWindow(canvas, standin::viewOfWindow(*window), area);
}
