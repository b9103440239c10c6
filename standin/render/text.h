#pragma once

// Texts in boxes, in the lines that the screen's view of them shows.
#include <cstdint>
#include <string>

#include "host/egeometry.h"

class Canvas;
class Font;

struct TextPlacement {
  bool centre = false;   // horizontally, else from the left
  bool vcentre = false;  // vertically, else from the top
  int indent = 0;        // space kept at the left and at the top
};

void drawText(Canvas& canvas, const Font& font, const eRect& box, const std::string& text,
              std::uint32_t colour, TextPlacement placement);
