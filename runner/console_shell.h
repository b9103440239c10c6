#pragma once

#include "host/elistbox.h"
#include "host/ewindow.h"
#include "runner/run_capture.h"

// The "information" window: shows the capture file, one row per line (long
// lines in pieces of 255 bytes), and deletes it, so each run shows once.
// It reads no further than the run's capture reaches and a bounded number
// of rows; a last row of its own says when the output was cut, there or by
// the runner. Of a run whose output was not captured it shows only a row
// that says so.
class console_shell : public eWindow {
 public:
  explicit console_shell(const RunCapture& capture);
  ~console_shell() override;

 private:
  eListBox<eListBoxEntryText>* output_list;
};
