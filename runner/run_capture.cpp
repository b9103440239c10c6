/*
 * Keeps the state of one run's capture. start resets it and makes way at the capture path, and
 * append writes only while the capture is open, ending it at the bound or at the first failure.
 */
#include "runner/run_capture.h"

void RunCapture::start(const eString& runCommand, bool showsOutput) {
  shows = showsOutput;
  command = runCommand;
  end = End::open;
  failure = 0;
  written = false;
  found = {};
  if (shows && !makeWayForCapture(leftoverLimit, found)) end = End::notCaptured;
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
