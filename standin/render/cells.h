#pragma once

// The TV screen in character cells: each shown window as a framed box
// with its title, its widgets at their places scaled from the window's
// client area into the box, the list rows in view with the highlighted one
// in reverse video, and the colour legend in colour where the terminal has
// colours.
#include <curses.h>

// The smallest terminal in which every text of the layout shows whole; a
// smaller one shows a line that says so instead.
constexpr int neededRows = 24, neededCols = 80;

// Makes the colour pairs the legend uses; once, after start_color().
void setUpLegendColours();

struct Cell {
  int row = -1, col = -1;  // -1: nowhere
};

// Draws the shown windows into `target` from scratch. The return is where
// the cursor belongs: in the input field that edits, else nowhere.
Cell drawTerminalScreen(WINDOW* target);
