/*
 * Interprets a byte stream as a fixed-size screen. feed() splits bytes into UTF-8 characters, a
 * few control bytes and CSI sequences; put() and control() update the cells and the cursor; the
 * read-back methods turn cells into text, reverse-video runs or a colour. The current reverse flag
 * and background go with each character written, and the background with each blanked cell.
 * Nothing scrolls: a line feed on the last row stays there.
 */
#include "testkit/terminal_grid.h"

#include <algorithm>
#include <sstream>

TerminalGrid::TerminalGrid(int rows, int cols)
    : rows(rows), cols(cols), cells(std::size_t(rows), std::vector<Cell>(std::size_t(cols))) {}

void TerminalGrid::resize(int newRows, int newCols) {
  rows = newRows;
  cols = newCols;
  // Rows are cut or padded with blank cells, and so is each row; the cursor is then pulled back
  // inside the new bounds.
  cells.resize(std::size_t(rows));
  for (std::vector<Cell>& line : cells) line.resize(std::size_t(cols));
  row = std::min(row, rows - 1);
  col = std::min(col, cols - 1);
}

namespace {
// Parameters split at semicolons, an empty one read as 0: "1;7" gives {1, 7}, ";3" gives {0, 3}
// and "" gives {0}, so n[0] always exists.
std::vector<int> numbers(const std::string& parameters) {
  std::vector<int> out;
  std::istringstream in(parameters);
  for (std::string part; std::getline(in, part, ';');) out.push_back(part.empty() ? 0 : std::stoi(part));
  if (out.empty()) out.push_back(0);
  return out;
}

// The bytes of a UTF-8 character that begins with `lead`.
std::size_t utf8Length(unsigned char lead) { return lead < 0xc0 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4; }
}  // namespace

void TerminalGrid::feed(const std::string& bytes) {
  pending += bytes;
  std::size_t i = 0;
  while (i < pending.size()) {
    unsigned char c = static_cast<unsigned char>(pending[i]);
    if (c == 0x1b) {
      // A lone ESC at the end of the bytes stays in pending for the next feed.
      if (i + 1 >= pending.size()) break;
      if (pending[i + 1] != '[') {  // two-byte sequences change nothing shown here
        i += 2;
        continue;
      }
      std::size_t end = i + 2;
      while (end < pending.size() && !(pending[end] >= 0x40 && pending[end] <= 0x7e)) ++end;
      if (end >= pending.size()) break;
      control(pending[end], pending.substr(i + 2, end - i - 2));
      i = end + 1;
    } else if (c == '\r') {
      col = 0;
      ++i;
    } else if (c == '\n') {
      row = std::min(row + 1, rows - 1);
      ++i;
    } else if (c == '\b') {
      col = std::max(col - 1, 0);
      ++i;
    } else if (c < 0x20) {
      ++i;
    } else {
      std::size_t length = utf8Length(c);
      // A character cut by the end of the feed waits in pending as well.
      if (i + length > pending.size()) break;
      put(pending.substr(i, length));
      i += length;
    }
  }
  pending.erase(0, i);
}

void TerminalGrid::put(const std::string& character) {
  if (row < rows && col < cols) cells[row][col] = Cell{character, reverse, background};
  // At the last column the cursor stays put, so the next character overwrites that cell.
  col = std::min(col + 1, cols - 1);
}

void TerminalGrid::blank(int atRow, int fromCol, int toCol) {
  // Blanked cells take the current background but lose reverse video.
  for (int c = fromCol; c < toCol; ++c) cells[atRow][c] = Cell{" ", false, background};
}

void TerminalGrid::control(char final, const std::string& parameters) {
  if (!parameters.empty() && parameters[0] == '?') return;  // modes: cursor, alternate screen
  std::vector<int> n = numbers(parameters);
  switch (final) {
    case 'H':
      // Positions are 1-based: "\x1b[H" gives n = {0}, so row clamps to 0, and the missing column
      // defaults to 1, giving col 0.
      row = std::clamp(n[0] - 1, 0, rows - 1);
      col = std::clamp((n.size() > 1 ? n[1] : 1) - 1, 0, cols - 1);
      break;
    case 'J':
      if (n[0] == 2) {
        for (int r = 0; r < rows; ++r) blank(r, 0, cols);
      } else {
        blank(row, col, cols);
        for (int r = row + 1; r < rows; ++r) blank(r, 0, cols);
      }
      break;
    case 'K':
      // The parameter is not looked at: this always erases from the cursor to the end of the line.
      blank(row, col, cols);
      break;
    case 'm':
      for (int code : n) {
        if (code == 0) {
          reverse = false;
          background = -1;
        } else if (code == 7) {
          reverse = true;
        } else if (code >= 40 && code <= 47) {
          background = code - 40;
        } else if (code == 49) {
          background = -1;
        }
      }
      break;
    default:
      break;
  }
}

std::string TerminalGrid::line(int atRow) const {
  std::string out;
  for (const Cell& cell : cells[atRow]) out += cell.character;
  // For a row of blanks, find_last_not_of gives npos, and npos + 1 wraps to 0, so the line is
  // empty.
  return out.substr(0, out.find_last_not_of(' ') + 1);
}

std::string TerminalGrid::text() const {
  std::string out;
  for (int r = 0; r < rows; ++r) out += line(r) + "\n";
  return out;
}

std::vector<std::string> TerminalGrid::reversed() const {
  std::vector<std::string> runs;
  for (const auto& cellRow : cells) {
    std::string run;
    // Going one past the end closes a run that reaches the last cell; runs of blanks alone are
    // dropped.
    for (std::size_t c = 0; c <= cellRow.size(); ++c) {
      if (c < cellRow.size() && cellRow[c].reverse) {
        run += cellRow[c].character;
      } else if (!run.empty()) {
        std::size_t first = run.find_first_not_of(' ');
        if (first != std::string::npos)
          runs.push_back(run.substr(first, run.find_last_not_of(' ') - first + 1));
        run.clear();
      }
    }
  }
  return runs;
}

int TerminalGrid::backgroundOf(const std::string& text) const {
  for (int r = 0; r < rows; ++r) {
    // Cells hold one character each; ASCII texts find their cell by offset.
    std::string shown = line(r);
    std::size_t at = shown.find(text);
    if (at == std::string::npos) continue;
    std::size_t bytes = 0;
    for (const Cell& cell : cells[r]) {
      // Adds up the bytes of the cells before each one; only a cell that starts exactly at offset
      // `at` matches, otherwise the next row is tried. -2 means that no row holds the text.
      if (bytes == at) return cell.background;
      bytes += cell.character.size();
    }
  }
  return -2;
}
