/*
 * Keeps a registry of change listeners keyed by rising ids. watchChanges adds a listener and
 * returns a ChangeWatch holding its id, and reset or destruction of the watch erases that entry.
 * widgetChanged calls every listener in id order, but only when the widget and all its ancestors
 * are shown.
 */
#include "standin/widgets/changes.h"

#include <map>
#include <utility>

#include "standin/widgets/readback.h"

namespace standin {

namespace {
struct Listeners {
  std::map<std::uint64_t, ChangeListener> all;
  std::uint64_t nextId = 1;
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

void widgetChanged(const eWidget* widget) {
  if (listeners().all.empty() || !onScreen(widget)) return;
  for (const auto& entry : listeners().all) entry.second(*widget);
}

ChangeWatch watchChanges(ChangeListener listener) {
  // Ids start at 1 because an id of 0 means a watch that owns nothing; reset and both move
  // operations depend on that.
  std::uint64_t id = listeners().nextId++;
  listeners().all.emplace(id, std::move(listener));
  return ChangeWatch(id);
}

ChangeWatch& ChangeWatch::operator=(ChangeWatch&& other) noexcept {
  if (this != &other) {
    reset();
    id = std::exchange(other.id, 0);
  }
  return *this;
}

void ChangeWatch::reset() {
  if (id) listeners().all.erase(id);
  id = 0;
}

}  // namespace standin
