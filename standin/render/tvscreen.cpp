/*
 * Keeps the one TV screen's canvas up to date. Each reported area is cut to the screen and merged
 * with every damaged area it overlaps. The first change after an update posts a single update on
 * the main loop. update paints each damaged area and hands the list to the listener.
 */
#include "standin/render/tvscreen.h"

#include "standin/loop/eventloop.h"
#include "standin/render/look.h"
#include "standin/render/png.h"
#include "standin/render/rect.h"
#include "standin/view/view.h"

TvScreen& tvScreen() {
  static TvScreen screen;
  return screen;
}

TvScreen::TvScreen() {
  listening = standin::watchScreen([this](const eRect& area) { changed(area); });
  // Marks the whole screen as damaged so that the first update paints everything.
  changed(pixels.bounds());
}

TvScreen::~TvScreen() = default;

void TvScreen::changed(const eRect& area) {
  eRect grown = intersect(area, pixels.bounds());
  if (isEmpty(grown)) return;
  // Overlapping areas become one, so that no pixel is drawn twice.
  for (auto it = damage.begin(); it != damage.end();) {
    if (overlaps(*it, grown)) {
      grown = unite(grown, *it);
      damage.erase(it);
      // Starts over after a merge, because the grown area may now overlap areas already passed.
      it = damage.begin();
    } else {
      ++it;
    }
  }
  damage.push_back(grown);
  // Further changes before the posted update only add damage.
  if (!pending) pending = standin::mainloop().post([this] { update(); });
}

bool TvScreen::update() {
  pending.reset();
  if (damage.empty()) return false;
  std::vector<eRect> areas;
  areas.swap(damage);
  for (const eRect& area : areas) paintScreen(pixels, area);
  if (drawn) drawn(areas);
  return true;
}

bool saveScreenshot(const std::string& path, std::string& error) {
  // Paints pending damage first so that the file shows the screen as it is now.
  tvScreen().update();
  return writePng(tvScreen().canvas(), path, error);
}

std::vector<std::uint32_t> renderedRgb() {
  // Uses a fresh canvas rather than the kept one, so pending damage plays no part.
  Canvas whole;
  paintScreen(whole, whole.bounds());
  std::vector<std::uint32_t> rgb;
  rgb.reserve(whole.data().size());
  for (std::uint32_t pixel : whole.data()) rgb.push_back(pixel & 0xffffff);
  return rgb;
}
