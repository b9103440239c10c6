#pragma once

// A small terminal for tests: follows what curses writes for the terminal
// type in testkit/terminal/dorvane-test.ti and keeps the screen as a grid of
// characters with their reverse-video flag and background colour.
#include <string>
#include <vector>

class TerminalGrid {
 public:
  TerminalGrid(int rows, int cols);

  // Bytes as the terminal receives them; a sequence may end in the next feed.
  void feed(const std::string& bytes);
  // The terminal made larger or smaller: what stays in view stays.
  void resize(int newRows, int newCols);

  // A row as UTF-8 text, blanks at its end left out.
  std::string line(int row) const;
  // Every row, one a line.
  std::string text() const;
  bool contains(const std::string& text) const { return this->text().find(text) != std::string::npos; }
  // The texts shown in reverse video, one per run of such cells, trimmed.
  std::vector<std::string> reversed() const;
  // The background colour (0-7, -1 for the default) of the first cell of `text`.
  int backgroundOf(const std::string& text) const;

 private:
  struct Cell {
    std::string character = " ";  // UTF-8
    bool reverse = false;
    int background = -1;
  };
  void put(const std::string& character);
  void control(char final, const std::string& parameters);
  void blank(int row, int fromCol, int toCol);

  int rows, cols;
  std::vector<std::vector<Cell>> cells;
  int row = 0, col = 0;
  bool reverse = false;
  int background = -1;
  std::string pending;  // an unfinished escape sequence or UTF-8 character
};
