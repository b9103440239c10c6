#pragma once

// The screen's fonts through FreeType, at one pixel size: DejaVu Sans
// Condensed, narrow enough for the layout's boxes at the skin's font size,
// and DejaVu Sans Mono, in which columns of a command's output line up.
// Texts are bytes, each drawn as the character that standin::shownCharacter
// gives it; those that stand for none have no glyph.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

class Canvas;

class Font {
 public:
  enum class Face { condensed, fixedWidth };
  // Glyphs are rendered once per face and size and kept.
  static const Font& at(int pixelSize, Face face = Face::condensed);

  int ascent() const { return ascender; }
  int lineHeight() const { return height; }
  int width(const std::string& bytes) const;
  // One line of printable bytes with its baseline at y.
  void draw(Canvas& canvas, int x, int baseline, const std::string& bytes, std::uint32_t colour) const;

 private:
  Font(int pixelSize, Face face);

  struct Glyph {
    std::vector<std::uint8_t> mask;
    int width = 0, rows = 0, left = 0, top = 0, advance = 0;
  };
  std::array<Glyph, 256> glyphs;
  int ascender = 0, height = 0;
};
