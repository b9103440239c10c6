#pragma once

// Navigation actions that every window and widget of the stand-in
// understands; the plug-in only ever passes them on.
#include "host/eaction.h"

struct cursorActions {
  eActionMap map;
  eAction up{map}, down{map}, left{map}, right{map};
  eAction ok{map}, cancel{map};
};

extern HOST_API cursorActions* const i_cursorActions;
