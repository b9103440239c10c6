#pragma once

#include "host/elistbox.h"
#include "host/ewindow.h"
#include "runner/run_capture.h"

// The "information" window: shows a run's output as readOutputRows reads
// it from the capture file, and after them `failure`, the row that says
// how the run did not end well (none where it is empty).
class console_shell : public eWindow {
 public:
  console_shell(const RunCapture& capture, const eString& failure);
  ~console_shell() override;

 private:
  eListBox<eListBoxEntryText>* output_list;
};
