#pragma once

#include <functional>

#include "host/estring.h"
#include "runner/run_capture.h"

// Takes one row of the output window, in order.
using OutputRow = std::function<void(const eString& text)>;

// The output window's rows from the capture file, which is then deleted,
// so each run shows once: one row per line (long lines in pieces of 255
// bytes), no further than the run's capture reaches and a bounded number
// of rows; a row of its own after them says when the output was cut, there
// or by the runner. Of a run whose output was not captured only a row that
// says so.
void readOutputRows(const RunCapture& capture, const OutputRow& row);
