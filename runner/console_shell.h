#pragma once

#include "host/elistbox.h"
#include "host/ewindow.h"
#include "runner/run_capture.h"

// The "information" window: shows a run's output as readOutputRows reads
// it from the capture file, and after them, for a run that did not end
// well, a row that says how.
class console_shell : public eWindow {
 public:
  explicit console_shell(const RunCapture& capture);
  ~console_shell() override;

 private:
  eListBox<eListBoxEntryText>* output_list;
};
