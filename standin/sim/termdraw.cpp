/*
 * Draws the shown windows into a curses window as text. Each window's screen rectangle, and each
 * child's client rectangle, are scaled from pixels onto character cells. Windows are drawn in the
 * order shownWindows gives, later over earlier, and children by kind: input field, checkbox, list,
 * or else plain text on its background colour. The innermost modal window is framed in bold, and
 * only its editing field gives the cursor position returned to the caller. setUpLegendColours must
 * have run before colour attributes are used.
 */
#include "standin/sim/termdraw.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "host/echeckbox.h"
#include "host/elistbox.h"
#include "host/etextinputfield.h"
#include "standin/screen/screen.h"
#include "standin/skin/skin.h"
#include "standin/widgets/readback.h"
#include "standin/widgets/windows.h"

namespace {
// A rectangle of character cells: top row, left column, height and width.
struct Cells {
  int row, col, rows, cols;
};

// The part of `outer` that `part` of `whole` (in pixels) covers; at least
// one cell, and never outside `outer`. A box takes every column it reaches
// into: a cell is about as wide as a character of the screen's font, and a
// text that fits its box on the TV keeps its characters here.
Cells scaled(const eRect& part, const eSize& whole, const Cells& outer) {
  // Clamps pixel into [0, pixels] and scales it by cells/pixels, rounding down or up; pixel 100 of
  // 720 onto 24 rows gives 2400/720, which is 3 rounded down and 4 rounded up.
  auto at = [](int pixel, int pixels, int cells, bool roundUp) {
    // An empty whole maps every pixel to cell 0.
    if (pixels <= 0) return 0;
    std::int64_t scaled = std::int64_t(std::clamp(pixel, 0, pixels)) * cells;
    return int((scaled + (roundUp ? pixels - 1 : 0)) / pixels);
  };
  int top = at(part.top(), whole.height(), outer.rows, false);
  int left = at(part.left(), whole.width(), outer.cols, false);
  int bottom = std::max(top + 1, at(part.top() + part.height(), whole.height(), outer.rows, false));
  // Only the right edge rounds up, so a box takes every column it reaches into; each side keeps at
  // least one cell.
  int right = std::max(left + 1, at(part.left() + part.width(), whole.width(), outer.cols, true));
  // Clamped last, so a part at or past the far edge of outer still gives one cell inside it.
  top = std::min(top, outer.rows - 1);
  left = std::min(left, outer.cols - 1);
  return Cells{outer.row + top, outer.col + left, std::min(bottom, outer.rows) - top,
               std::min(right, outer.cols) - left};
}

// ISO-8859-1 bytes as the characters they stand for, control bytes left out.
std::wstring printable(const std::string& bytes) {
  std::wstring out;
  for (unsigned char c : bytes)
    if (c >= 0x20 && c != 0x7f && !(c >= 0x80 && c < 0xa0)) out += wchar_t(c);
  return out;
}

// Lines split at newlines; a trailing newline starts no empty line.
std::vector<std::wstring> linesOf(const std::string& text) {
  std::vector<std::wstring> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(printable(text.substr(start, end - start)));
  // Empty text still gives one empty line, and "a\n" gives just "a".
  if (start < text.size() || lines.empty()) lines.push_back(printable(text.substr(start)));
  return lines;
}

void fill(WINDOW* target, const Cells& area, attr_t attributes) {
  wattrset(target, attributes);
  for (int row = area.row; row < area.row + area.rows; ++row) mvwhline(target, row, area.col, ' ', area.cols);
}

// One line inside `area` on `row`, cut at its right edge.
void put(WINDOW* target, const Cells& area, int row, int offset, const std::wstring& line) {
  // Rows outside the area and lines that start past its right edge are skipped; a negative offset
  // becomes 0, so a centred line wider than the area starts at its left edge.
  if (row < area.row || row >= area.row + area.rows || offset >= area.cols) return;
  offset = std::max(0, offset);
  mvwaddnwstr(target, row, area.col + offset, line.c_str(), std::min(int(line.size()), area.cols - offset));
}

void putText(WINDOW* target, const Cells& area, const std::string& text, bool centre, bool vcentre) {
  std::vector<std::wstring> lines = linesOf(text);
  // Vertical centring rounds down: 2 lines in 5 rows start 1 row down.
  int row = area.row + (vcentre ? std::max(0, (area.rows - int(lines.size())) / 2) : 0);
  for (const std::wstring& line : lines)
    put(target, area, row++, centre ? (area.cols - int(line.size())) / 2 : 0, line);
}

// The nearest of the terminal's eight colours: each channel on or off.
short basicColour(unsigned argb) {
  // A channel is on when it is more than half the brightest; 0xff8000 turns red and green on (0x80
  // * 2 > 0xff), which makes yellow.
  unsigned r = (argb >> 16) & 0xff, g = (argb >> 8) & 0xff, b = argb & 0xff;
  unsigned top = std::max({r, g, b});
  if (top < 0x30) return COLOR_BLACK;
  auto on = [top](unsigned channel) { return channel * 2 > top; };
  return short((on(r) ? COLOR_RED : 0) | (on(g) ? COLOR_GREEN : 0) | (on(b) ? COLOR_BLUE : 0));
}

attr_t legendAttributes(const std::string& colourName) {
  if (!has_colors()) return A_REVERSE;
  // Pair 1 + colour, as setUpLegendColours sets it up for each curses colour.
  return COLOR_PAIR(1 + basicColour(standin::skinColor(colourName.c_str())));
}

Cell drawInputField(WINDOW* target, const eTextInputField& field, const Cells& area, bool focused) {
  fill(target, area, focused ? A_REVERSE : A_UNDERLINE);
  int row = area.row + (area.rows - 1) / 2;
  std::wstring text = printable(field.getText());
  // The cursor column counts only the printable characters before the cursor, as they are drawn.
  int cursor = int(printable(field.getText().substr(0, standin::cursor(field))).size());
  // The text slides left so that the cursor stays in the field.
  int shift = std::max(0, cursor - (area.cols - 1));
  put(target, area, row, 0, text.substr(std::min(text.size(), std::size_t(shift))));
  // Only an editing field reports a cursor; a default Cell fails drawWindow's row check.
  if (!standin::isEditing(field)) return Cell{};
  return Cell{row, area.col + cursor - shift};
}

void drawCheckbox(WINDOW* target, const eCheckbox& box, const Cells& area, bool focused) {
  fill(target, area, focused ? A_REVERSE : A_NORMAL);
  put(target, area, area.row + (area.rows - 1) / 2, 0,
      (box.isChecked() ? L"[x]" : L"[ ]") + printable(box.getText()));
}

void drawList(WINDOW* target, const eListBoxBase& list, const Cells& area, bool focused) {
  fill(target, area, A_NORMAL);
  // As many rows as the TV shows, where the terminal has room for them.
  int tvRows = std::max(1, standin::size(list).height() / std::max(1, standin::itemHeight(list)));
  int visible = std::min(tvRows, area.rows);
  int current = standin::currentIndex(list);
  int top = standin::firstRowInView(current, visible);
  for (int i = top; i < std::min(standin::rowCount(list), top + visible); ++i) {
    Cells row{area.row + i - top, area.col, 1, area.cols};
    // The current row is reversed while the list has the focus, and underlined otherwise.
    fill(target, row, i != current ? A_NORMAL : focused ? A_REVERSE : A_UNDERLINE);
    auto* entry = dynamic_cast<const eListBoxEntryText*>(standin::row(list, i));
    // Rows that are no text entries stay blank.
    if (entry) put(target, row, row.row, 0, printable(standin::rowText(*entry)));
  }
}

Cell drawWidget(WINDOW* target, const eWidget& widget, const Cells& area, bool focused) {
  // Checked first, because only an input field can report a cursor.
  if (auto* field = dynamic_cast<const eTextInputField*>(&widget))
    return drawInputField(target, *field, area, focused);
  if (auto* check = dynamic_cast<const eCheckbox*>(&widget)) {
    drawCheckbox(target, *check, area, focused);
  } else if (auto* list = dynamic_cast<const eListBoxBase*>(&widget)) {
    drawList(target, *list, area, focused);
  } else {
    const auto& properties = standin::properties(widget);
    auto background = properties.find("backgroundColor");
    // The backgroundColor property picks a colour pair, align=center centres each line, and any
    // vcenter property centres vertically.
    fill(target, area, background == properties.end() ? A_NORMAL : legendAttributes(background->second));
    auto align = properties.find("align");
    putText(target, area, widget.getText(), align != properties.end() && align->second == "center",
            properties.count("vcenter") != 0);
  }
  return Cell{};
}

Cell drawWindow(WINDOW* target, const eWidget& window, const Cells& screen) {
  Cells frame =
      scaled(standin::screenRect(&window), eSize(standin::screenWidth, standin::screenHeight), screen);
  // A window smaller than 3 by 3 cells has no room for its frame and contents, so it is not drawn.
  if (frame.rows < 3 || frame.cols < 3) return Cell{};
  bool modal = &window == standin::innermostModal();
  fill(target, frame, A_NORMAL);
  wattrset(target, modal ? A_BOLD : A_NORMAL);
  mvwhline(target, frame.row, frame.col + 1, ACS_HLINE, frame.cols - 2);
  mvwhline(target, frame.row + frame.rows - 1, frame.col + 1, ACS_HLINE, frame.cols - 2);
  mvwvline(target, frame.row + 1, frame.col, ACS_VLINE, frame.rows - 2);
  mvwvline(target, frame.row + 1, frame.col + frame.cols - 1, ACS_VLINE, frame.rows - 2);
  mvwaddch(target, frame.row, frame.col, ACS_ULCORNER);
  mvwaddch(target, frame.row, frame.col + frame.cols - 1, ACS_URCORNER);
  mvwaddch(target, frame.row + frame.rows - 1, frame.col, ACS_LLCORNER);
  mvwaddch(target, frame.row + frame.rows - 1, frame.col + frame.cols - 1, ACS_LRCORNER);
  // The title starts two columns in, after the corner and one line cell, and is cut before the
  // last two.
  Cells titleBar{frame.row, frame.col + 2, 1, frame.cols - 4};
  put(target, titleBar, frame.row, 0, L" " + printable(window.getText()) + L" ");

  Cells client{frame.row + 1, frame.col + 1, frame.rows - 2, frame.cols - 2};
  Cell cursor;
  for (const eWidget* child : standin::children(window)) {
    if (!standin::isVisible(*child)) continue;
    // Children are scaled from the client size onto the inside of the frame.
    Cells area =
        scaled(eRect(standin::position(*child), standin::size(*child)), window.getClientSize(), client);
    Cell at = drawWidget(target, *child, area, child == standin::focus(window));
    // A later child's cursor replaces an earlier one.
    if (at.row >= 0) cursor = at;
  }
  wattrset(target, A_NORMAL);
  return cursor;
}
}  // namespace

void setUpLegendColours() {
  for (short colour = 0; colour < 8; ++colour) {
    bool light =
        colour == COLOR_GREEN || colour == COLOR_YELLOW || colour == COLOR_CYAN || colour == COLOR_WHITE;
    // Black text on the light colours, white on the dark ones.
    init_pair(short(1 + colour), light ? COLOR_BLACK : COLOR_WHITE, colour);
  }
}

Cell drawTerminalScreen(WINDOW* target) {
  // The whole target is erased and drawn again each time.
  werase(target);
  Cells screen{0, 0, getmaxy(target), getmaxx(target)};
  Cell cursor;
  for (const eWidget* window : standin::shownWindows()) {
    Cell at = drawWindow(target, *window, screen);
    // Only the window that takes the keys shows a cursor.
    cursor = window == standin::innermostModal() ? at : Cell{};
  }
  // A cursor is returned only when the innermost modal window is the last one drawn; any window
  // after it clears it.
  return cursor;
}
