#pragma once

#include "api.h"

// A set of actions that a window takes once it adds the map; like the
// actions, known by identity.
class HOST_API eActionMap {
 public:
  eActionMap() = default;
  eActionMap(const eActionMap&) = delete;
  eActionMap& operator=(const eActionMap&) = delete;
};

// A user action that keys are mapped to; compared by identity.
class HOST_API eAction {
 public:
  explicit eAction(eActionMap& map) : map(&map) {}
  eAction(const eAction&) = delete;
  eAction& operator=(const eAction&) = delete;

  // What the host reads of it beyond this interface is its own business.
  struct Access;

 private:
  friend struct Access;
  eActionMap* map;
};

// The colour keys, shared by every window that adds this map.
struct shortcutActions {
  eActionMap map;
  eAction red{map}, green{map}, yellow{map}, blue{map};
};

extern HOST_API shortcutActions* const i_shortcutActions;
