#pragma once

#include "host/estring.h"

// One command entry of the list.
struct ENT1 {
  eString description;
  eString command;
  eString message;  // "true" or "false": whether a run shows its output
};

// The list operation that the next save carries out.
enum { MODE_NEW = 0, MODE_DELETE = 1, MODE_EDIT = 2 };
