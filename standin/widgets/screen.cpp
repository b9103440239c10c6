/*
 * Maps widget positions to screen coordinates and keeps a table of screen listeners keyed by int
 * id. widgetChanged turns a changed widget into its screen rectangle and passes that to every
 * listener, skipping any widget with a hidden ancestor.
 */
#include "standin/widgets/screen.h"

#include <map>
#include <utility>

#include "host/ewidget.h"
#include "standin/widgets/readback.h"

namespace standin {

namespace {
struct Listeners {
  std::map<int, ScreenListener> all;
  int nextId = 1;
};

Listeners& listeners() {
  static Listeners instance;
  return instance;
}

bool onScreen(const eWidget* widget) {
  for (; widget; widget = standin::parent(*widget))
    if (!standin::isVisible(*widget)) return false;
  return true;
}
}  // namespace

// Positions are in the parent's client area; a window's are on the screen.
eRect screenRect(const eWidget* widget) {
  // Recursion through clientOrigin climbs to the window. Example: a label at 10,10 in a window at
  // 100,50 whose client area starts at 4,20 lies at 114,80 on the screen.
  ePoint position = standin::position(*widget);
  if (const eWidget* parent = standin::parent(*widget)) {
    ePoint origin = clientOrigin(parent);
    position = ePoint(origin.x() + position.x(), origin.y() + position.y());
  }
  return eRect(position, standin::size(*widget));
}

ePoint clientOrigin(const eWidget* widget) {
  ePoint corner = screenRect(widget).topLeft();
  return ePoint(corner.x() + standin::clientRect(*widget).left(),
                corner.y() + standin::clientRect(*widget).top());
}

void widgetChanged(const eWidget* widget) {
  if (listeners().all.empty() || !onScreen(widget)) return;
  // The area is the widget's whole rectangle, worked out once, so every listener gets the same
  // area for this call.
  eRect area = screenRect(widget);
  for (const auto& entry : listeners().all) entry.second(area);
}

int addScreenListener(ScreenListener listener) {
  int id = listeners().nextId++;
  listeners().all.emplace(id, std::move(listener));
  return id;
}

void removeScreenListener(int id) { listeners().all.erase(id); }

}  // namespace standin
