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
  explicit eAction(eActionMap& map);
  eAction(const eAction&) = delete;
  eAction& operator=(const eAction&) = delete;
  ~eAction();

  // What the host keeps of it is its own business.
  struct Impl;

 private:
  Impl* d;
};

// The colour keys, shared by every window that adds this map.
struct shortcutActions {
  eActionMap map;
  eAction red{map}, green{map}, yellow{map}, blue{map};
};

extern HOST_API shortcutActions* const i_shortcutActions;
