#pragma once

#include <sys/types.h>

#include "host/elistbox.h"
#include "host/ewindow.h"
#include "runner/capture_file.h"

// The "information" window: shows the capture file, one row per line (long
// lines in pieces of 255 bytes), and deletes it, so each run shows once.
// It reads at most `readLimit` bytes and a bounded number of rows; a last
// row of its own says when the output was cut, there or by the runner. Of
// a run whose output was not captured it shows only a row that says so.
class console_shell : public eWindow {
 public:
  console_shell(off_t readLimit, Captured captured);
  ~console_shell() override;

 private:
  eListBox<eListBoxEntryText>* output_list;
};
