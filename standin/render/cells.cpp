/*
 * Draws the screen's view into a curses window by mapping pixel rectangles to character cells.
 * drawTerminalScreen walks the shown windows in order. drawWindow scales each frame from the TV
 * screen into the terminal and draws its border and title. It then scales each widget from the
 * window's client area into the box inside the border and draws it by kind. Only an input field
 * being edited yields a cursor, and only the last window's result is kept, and only if that window
 * is modal. Labels with a background use the colour pairs from setUpLegendColours, or reverse
 * video without colours.
 */
#include "standin/render/cells.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "standin/skin/skin.h"
#include "standin/view/view.h"
#include "standin/widgets/windows.h"

namespace {
struct Cells {
  int row, col, rows, cols;
};

// The part of `outer` that `part` of `whole` (in pixels) covers; at least
// one cell, and never outside `outer`. A box takes every column it reaches
// into: a cell is about as wide as a character of the screen's font, and a
// text that fits its box on the TV keeps its characters here.
Cells scaled(const eRect& part, const eSize& whole, const Cells& outer) {
  // Maps a pixel coordinate to a cell by proportion, clamped to the whole; roundUp takes the cell
  // that a partial reach ends in. Example: a right edge at 100 of 720 pixels over 80 columns gives
  // 8000/720 = 11.1, rounded up to 12.
  auto at = [](int pixel, int pixels, int cells, bool roundUp) {
    // A whole of zero or less gives cell 0, and the max below still leaves one cell.
    if (pixels <= 0) return 0;
    std::int64_t scaled = std::int64_t(std::clamp(pixel, 0, pixels)) * cells;
    return int((scaled + (roundUp ? pixels - 1 : 0)) / pixels);
  };
  int top = at(part.top(), whole.height(), outer.rows, false);
  int left = at(part.left(), whole.width(), outer.cols, false);
  // The bottom rounds down and the right rounds up, so only columns are widened to what the part
  // reaches into.
  int bottom = std::max(top + 1, at(part.top() + part.height(), whole.height(), outer.rows, false));
  int right = std::max(left + 1, at(part.left() + part.width(), whole.width(), outer.cols, true));
  // These clamps come after the max, so a part at or past the far edge still gets one cell. Its
  // top becomes the last row, and min(bottom, rows) - top is 1.
  top = std::min(top, outer.rows - 1);
  left = std::min(left, outer.cols - 1);
  return Cells{outer.row + top, outer.col + left, std::min(bottom, outer.rows) - top,
               std::min(right, outer.cols) - left};
}

// Bytes as the characters the screen shows for them.
std::wstring shown(const std::string& bytes) {
  std::wstring out;
  for (unsigned char c : bytes)
    if (char32_t character = standin::shownCharacter(c)) out += wchar_t(character);
  return out;
}

void fill(WINDOW* target, const Cells& area, attr_t attributes) {
  wattrset(target, attributes);
  for (int row = area.row; row < area.row + area.rows; ++row) mvwhline(target, row, area.col, ' ', area.cols);
}

// One line inside `area` on `row`, cut at its right edge.
void put(WINDOW* target, const Cells& area, int row, int offset, const std::wstring& line) {
  // Rows outside the area and offsets past its right edge draw nothing. A negative offset, as from
  // centring a line wider than the area, starts at the left edge and is cut on the right.
  if (row < area.row || row >= area.row + area.rows || offset >= area.cols) return;
  offset = std::max(0, offset);
  mvwaddnwstr(target, row, area.col + offset, line.c_str(), std::min(int(line.size()), area.cols - offset));
}

void putText(WINDOW* target, const Cells& area, const std::string& text, bool centre, bool vcentre) {
  std::vector<std::string> lines = standin::shownLines(text);
  // Vertical centring rounds down and never starts above the area. Lines past its bottom are
  // skipped by put.
  int row = area.row + (vcentre ? std::max(0, (area.rows - int(lines.size())) / 2) : 0);
  for (const std::string& bytes : lines) {
    std::wstring line = shown(bytes);
    put(target, area, row++, centre ? (area.cols - int(line.size())) / 2 : 0, line);
  }
}

// The nearest of the terminal's eight colours: each channel on or off.
short basicColour(unsigned argb) {
  unsigned r = (argb >> 16) & 0xff, g = (argb >> 8) & 0xff, b = argb & 0xff;
  unsigned top = std::max({r, g, b});
  // A colour whose brightest channel is under 0x30 counts as black. Otherwise a channel is on when
  // it is more than half the brightest. Example: 0xffc020 has red on, green on (0xc0*2 > 0xff) and
  // blue off, which is yellow.
  if (top < 0x30) return COLOR_BLACK;
  auto on = [top](unsigned channel) { return channel * 2 > top; };
  return short((on(r) ? COLOR_RED : 0) | (on(g) ? COLOR_GREEN : 0) | (on(b) ? COLOR_BLUE : 0));
}

attr_t legendAttributes(const std::string& colourName) {
  if (!has_colors()) return A_REVERSE;
  // Pair 1 plus the colour is the pair that setUpLegendColours made for that colour.
  return COLOR_PAIR(1 + basicColour(standin::skinColor(colourName.c_str())));
}

Cell drawInputField(WINDOW* target, const standin::WidgetView& view, const Cells& area) {
  const standin::InputFieldView& field = *view.inputField;
  fill(target, area, view.focused ? A_REVERSE : A_UNDERLINE);
  int row = area.row + (area.rows - 1) / 2;
  std::wstring text = shown(view.text);
  // The cursor column counts only the shown characters before the cursor byte, so dropped bytes do
  // not move it.
  int cursor = int(shown(view.text.substr(0, field.cursor)).size());
  int shift = standin::textShift(cursor, area.cols - 1);
  // The same shift is cut from the text's start and taken off the cursor's column, so the two stay
  // together.
  put(target, area, row, 0, text.substr(std::min(text.size(), std::size_t(shift))));
  // A field that is not being edited puts the cursor nowhere.
  if (!field.editing) return Cell{};
  return Cell{row, area.col + cursor - shift};
}

void drawCheckbox(WINDOW* target, const standin::WidgetView& view, const Cells& area) {
  fill(target, area, view.focused ? A_REVERSE : A_NORMAL);
  put(target, area, area.row + (area.rows - 1) / 2, 0, (*view.checked ? L"[x]" : L"[ ]") + shown(view.text));
}

void drawList(WINDOW* target, const standin::WidgetView& view, const Cells& area) {
  const standin::ListView& list = *view.list;
  fill(target, area, A_NORMAL);
  // As many rows as the TV shows, where the terminal has room for them.
  int visible = std::min(list.rowsThatFit, area.rows);
  int top = list.firstInView(visible);
  for (int i = top; i < std::min(list.rowCount, top + visible); ++i) {
    Cells row{area.row + i - top, area.col, 1, area.cols};
    // The highlighted row is in reverse video when the list has focus and underlined when it does
    // not.
    fill(target, row, i != list.highlight ? A_NORMAL : view.focused ? A_REVERSE : A_UNDERLINE);
    put(target, row, row.row, 0, shown(list.row(i).text));
  }
}

void drawLabel(WINDOW* target, const standin::WidgetView& view, const Cells& area) {
  const eString* background = view.background();
  fill(target, area, background ? legendAttributes(*background) : A_NORMAL);
  putText(target, area, view.text, view.centred(), view.vcentred());
}

Cell drawWidget(WINDOW* target, const standin::WidgetView& view, const Cells& area) {
  switch (view.kind) {
    case standin::WidgetKind::inputField:
      return drawInputField(target, view, area);
    case standin::WidgetKind::checkbox:
      drawCheckbox(target, view, area);
      break;
    case standin::WidgetKind::listBox:
      drawList(target, view, area);
      break;
    default:
      drawLabel(target, view, area);
      break;
  }
  return Cell{};
}

Cell drawWindow(WINDOW* target, const standin::WindowView& window, const Cells& screen) {
  Cells frame = scaled(window.frame, eSize(standin::screenWidth, standin::screenHeight), screen);
  // A frame under 3x3 has no room for a border and content, so it is skipped with no cursor.
  if (frame.rows < 3 || frame.cols < 3) return Cell{};
  bool modal = window.modal;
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
  // The title starts two columns in, after the corner and one line cell, and is cut two columns
  // before the right edge.
  Cells titleBar{frame.row, frame.col + 2, 1, frame.cols - 4};
  put(target, titleBar, frame.row, 0, L" " + shown(window.title) + L" ");

  Cells client{frame.row + 1, frame.col + 1, frame.rows - 2, frame.cols - 2};
  Cell cursor;
  for (const standin::WidgetView& widget : window.widgets) {
    Cell at = drawWidget(target, widget, scaled(widget.place, window.client.size(), client));
    // Of the widgets that report a cursor, the last one wins.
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
    // Green, yellow, cyan and white backgrounds get black text, and the others get white. Each
    // pair is numbered 1 plus its colour.
    init_pair(short(1 + colour), light ? COLOR_BLACK : COLOR_WHITE, colour);
  }
}

Cell drawTerminalScreen(WINDOW* target) {
  werase(target);
  Cells screen{0, 0, getmaxy(target), getmaxx(target)};
  if (screen.rows < neededRows || screen.cols < neededCols) {
    // Cut to fit, the layout would lose texts without a word.
    std::string line = "Terminal " + std::to_string(screen.cols) + "x" + std::to_string(screen.rows) +
                       " too small: needs " + std::to_string(neededCols) + "x" + std::to_string(neededRows);
    mvwaddnstr(target, 0, 0, line.c_str(), screen.cols);
    return Cell{};
  }
  Cell cursor;
  // Later windows draw over earlier ones.
  for (const standin::WindowView& window : standin::viewOfScreen()) {
    Cell at = drawWindow(target, window, screen);
    // Only the window that takes the keys shows a cursor.
    cursor = window.modal ? at : Cell{};
  }
  return cursor;
}
