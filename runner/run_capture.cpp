#include "runner/run_capture.h"

#include "runner/capture_file.h"

void RunCapture::start(const eString& runCommand, bool showsOutput) {
  shows = showsOutput;
  command = runCommand;
  leftoverSize = 0;
  end = End::open;
  failure = 0;
  written = false;
  if (shows && !makeWayForCapture(leftoverSize)) end = End::notCaptured;
}

void RunCapture::append(const eString& text) {
  if (!takesOutput()) return;
  CaptureAppend appended = appendToCapture(text, fileLimit());
  if (appended.error) {
    end = End::failed;
    failure = appended.error;
    return;
  }
  written = true;
  if (!appended.whole) end = End::atBound;
}
