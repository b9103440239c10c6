/*
 * Draws a text's shown lines one font line apart inside a box, clipped to both the box and the
 * clip it found, which it puts back afterwards.
 */
#include "standin/render/text.h"

#include <vector>

#include "standin/render/canvas.h"
#include "standin/render/font.h"
#include "standin/render/rect.h"
#include "standin/view/view.h"

void drawText(Canvas& canvas, const Font& font, const eRect& box, const std::string& text,
              std::uint32_t colour, TextPlacement placement) {
  eRect saved = canvas.clip();
  canvas.setClip(intersect(saved, box));
  std::vector<std::string> lines = standin::shownLines(text);
  int total = int(lines.size()) * font.lineHeight();
  // Centred lines that overflow the box start above it, and the clip hides what sticks out.
  // Without centring, the indent is kept at the top too.
  int y = box.top() + (placement.vcentre ? (box.height() - total) / 2 : placement.indent);
  for (const std::string& line : lines) {
    int x = box.left() + (placement.centre ? (box.width() - font.width(line)) / 2 : placement.indent);
    font.draw(canvas, x, y + font.ascent(), line, colour);
    y += font.lineHeight();
  }
  canvas.setClip(saved);
}
