#include "runner/run_capture.h"

#include "runner/capture_file.h"

void RunCapture::start(const eString& runCommand, bool showsOutput) {
  shows = showsOutput;
  command = runCommand;
  if (!shows) return;
  // What an earlier run left in the file counts toward the bound.
  limit = off_t(header().size()) + captureOutputLimit;
  taken = makeWayForCapture() ? Taken::all : Taken::none;
}

void RunCapture::append(const eString& text) {
  if (takesOutput() && !appendToCapture(text, limit)) taken = Taken::cut;
}
