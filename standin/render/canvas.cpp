/*
 * Keeps a pixel buffer the size of the TV screen, starting opaque black, with a clip rectangle
 * that every fill and blend is cut to. setClip keeps that clip inside the buffer, so no write
 * leaves it.
 */
#include "standin/render/canvas.h"

#include <algorithm>

#include "standin/render/rect.h"
#include "standin/widgets/windows.h"

Canvas::Canvas()
    : w(standin::screenWidth),
      h(standin::screenHeight),
      pixels(std::size_t(w) * h, 0xff000000),
      clipRect(bounds()) {}

void Canvas::setClip(const eRect& area) { clipRect = intersect(area, bounds()); }

void Canvas::fill(const eRect& area, std::uint32_t colour) {
  eRect r = intersect(area, clipRect);
  if (isEmpty(r)) return;
  for (int y = r.top(); y < r.top() + r.height(); ++y) {
    std::uint32_t* row = &pixels[std::size_t(y) * w];
    std::fill(row + r.left(), row + r.left() + r.width(), colour);
  }
}

namespace {
std::uint32_t mix(std::uint32_t under, std::uint32_t over, unsigned alpha) {
  std::uint32_t out = 0xff000000;
  for (int shift = 0; shift < 24; shift += 8) {
    unsigned a = (under >> shift) & 0xff, b = (over >> shift) & 0xff;
    // Each channel gets a rounded weighted mean, and the result is always opaque. Example: under
    // 0x00, over 0xff and alpha 128 give (0 + 255*128 + 127) / 255 = 128.
    out |= ((a * (255 - alpha) + b * alpha + 127) / 255) << shift;
  }
  return out;
}
}  // namespace

void Canvas::blend(int x, int y, const std::uint8_t* mask, int width, int height, int pitch,
                   std::uint32_t colour) {
  eRect r = intersect(eRect(ePoint(x, y), eSize(width, height)), clipRect);
  for (int py = r.top(); py < r.top() + r.height(); ++py)
    for (int px = r.left(); px < r.left() + r.width(); ++px) {
      // Mask offsets count from the mask's own origin at (x, y). The pitch lets a mask row be
      // longer than the width drawn.
      unsigned alpha = mask[(py - y) * pitch + (px - x)];
      if (!alpha) continue;
      std::uint32_t& pixel = pixels[std::size_t(py) * w + px];
      pixel = alpha == 255 ? colour : mix(pixel, colour, alpha);
    }
}
