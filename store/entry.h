#pragma once

#include "host/estring.h"

// One command entry of the list.
struct ENT1 {
  eString description;
  eString command;
  eString message;  // "true" or "false": whether a run shows its output
};
