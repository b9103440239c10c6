#pragma once

#include "host/estring.h"

// What the status bar, or the output window's last row, says of a run that
// did not end well.
inline constexpr char runTimedOut[] = "Timeout !!!";

// How a run ended, from the status its container's exit signal gives:
// "Failed (exit code 3) !", "Failed (ended by signal 9) !" or "Failed
// (cannot start: Too many open files) !"; the empty text for an exit with 0.
eString runFailure(int status);
