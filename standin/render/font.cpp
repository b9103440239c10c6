/*
 * Loads each font face once through FreeType and renders, per pixel size and face, the glyphs for
 * all 256 byte values into kept masks. Font::at caches one Font per size and face for the
 * program's life. Each face's size is whatever the last Font built set on it, but drawing uses
 * only the kept masks.
 */
#include "standin/render/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "standin/render/canvas.h"
#include "standin/view/view.h"

namespace {
// One loaded face for every size; sizes are set while their glyphs are rendered.
struct Loaded {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  explicit Loaded(const char* path) {
    // Either failure throws. A static in loaded left unmade by the throw is tried again on the
    // next call.
    if (FT_Init_FreeType(&library) || FT_New_Face(library, path, 0, &face))
      throw std::runtime_error(std::string("cannot load the font ") + path);
  }
  ~Loaded() {
    FT_Done_Face(face);
    FT_Done_FreeType(library);
  }
};

FT_Face loaded(Font::Face face) {
  if (face == Font::Face::fixedWidth) {
    static const Loaded fixedWidth(DORVANE_FIXED_WIDTH_FONT);
    return fixedWidth.face;
  }
  static const Loaded condensed(DORVANE_FONT);
  return condensed.face;
}
}  // namespace

const Font& Font::at(int pixelSize, Face face) {
  static std::map<std::pair<int, Face>, std::unique_ptr<Font>> fonts;
  auto& font = fonts[{pixelSize, face}];
  // A Font whose constructor throws leaves a null entry, so a later call builds it again.
  if (!font) font.reset(new Font(pixelSize, face));
  return *font;
}

Font::Font(int pixelSize, Face face) {
  FT_Face f = loaded(face);
  if (FT_Set_Pixel_Sizes(f, 0, FT_UInt(pixelSize))) throw std::runtime_error("font size not available");
  // The metrics are 26.6 fixed point, and the shift drops the fraction.
  ascender = int(f->size->metrics.ascender >> 6);
  height = int(f->size->metrics.height >> 6);
  for (int c = 0; c < 256; ++c) {
    char32_t code = standin::shownCharacter(static_cast<unsigned char>(c));
    // A byte with no character, or whose glyph fails to load, keeps an empty glyph with zero
    // advance and nothing drawn.
    if (!code || FT_Load_Char(f, code, FT_LOAD_RENDER)) continue;
    const FT_GlyphSlot slot = f->glyph;
    Glyph& glyph = glyphs[c];
    glyph.width = int(slot->bitmap.width);
    glyph.rows = int(slot->bitmap.rows);
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    // Adding 32, half of 64, rounds to the nearest pixel. Example: 600 units are 9.375 pixels, and
    // (600 + 32) >> 6 gives 9.
    glyph.advance = int((slot->advance.x + 32) >> 6);
    for (int y = 0; y < glyph.rows; ++y) {
      const unsigned char* row = slot->bitmap.buffer + y * slot->bitmap.pitch;
      // Rows are copied without the bitmap's pitch padding, so the kept mask's pitch equals its
      // width, as draw passes it.
      glyph.mask.insert(glyph.mask.end(), row, row + glyph.width);
    }
  }
}

int Font::width(const std::string& bytes) const {
  int total = 0;
  for (unsigned char c : bytes) total += glyphs[c].advance;
  return total;
}

void Font::draw(Canvas& canvas, int x, int baseline, const std::string& bytes, std::uint32_t colour) const {
  for (unsigned char c : bytes) {
    const Glyph& glyph = glyphs[c];
    if (!glyph.mask.empty())
      canvas.blend(x + glyph.left, baseline - glyph.top, glyph.mask.data(), glyph.width, glyph.rows,
                   glyph.width, colour);
    x += glyph.advance;
  }
}
