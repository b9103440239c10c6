#pragma once

#include "host/elistbox.h"
#include "host/ewindow.h"
#include "runner/run_capture.h"

// The "information" window: shows a run's output as readOutputRows reads
// it from the capture file.
class console_shell : public eWindow {
 public:
  explicit console_shell(const RunCapture& capture);
  ~console_shell() override;

 private:
  eListBox<eListBoxEntryText>* output_list;
};
