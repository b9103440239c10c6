#pragma once

#include <sys/types.h>

#include "host/estring.h"
#include "runner/capture_file.h"

// How much output one run keeps after its header. /tmp lives in the
// device's memory, and so does everything the output window shows.
constexpr off_t captureOutputLimit = 1 << 20;
// How much of what earlier runs of the plug-in left in the capture file
// heads a run's output: enough to show how that output began, little
// beside the run's own. The rest is cut from the file as the run starts.
constexpr off_t leftoverLimit = 64 << 10;

// The capture of one run: whether the run shows its output, its header,
// where it begins in the capture file and the bound of what it keeps, and
// how it ended.
class RunCapture {
 public:
  // Whether the capture still takes output, and if not, why: its bound was
  // reached, something other than the plug-in's own file lay at the path
  // and could not be removed, or the file took no more (error()).
  enum class End { open, atBound, notCaptured, failed };

  // A new run of `command`. One that shows its output makes way at the
  // capture path first (see makeWayForCapture): lines that anybody else put
  // there must not pass for the command's output.
  void start(const eString& command, bool showsOutput);

  bool showsOutput() const { return shows; }
  // Output past the end is still read from the command, so that it never
  // waits on a full pipe, but no longer written.
  bool takesOutput() const { return shows && end == End::open; }
  // "command: ls\n\n", the first text of the run in the file.
  eString header() const { return "command: " + command + "\n\n"; }
  // Appends `text` up to its first NUL byte, as much of it as the bound
  // leaves room for; the capture ends at the first failure.
  void append(const eString& text);

  // For the output window. The plug-in's own leftover of an earlier run
  // takes the file's first `leftover()` bytes; this run's capture follows
  // and reaches `fileLimit()` at most.
  off_t leftover() const { return found.size; }
  // More of the leftover was there than leftover() keeps.
  bool leftoverCut() const { return found.cut; }
  off_t fileLimit() const { return found.size + off_t(header().size()) + captureOutputLimit; }
  End ended() const { return end; }
  int error() const { return failure; }
  // The run's first text, its header, went in whole.
  bool headerWritten() const { return written; }

 private:
  bool shows = false;
  eString command;
  CaptureLeftover found;
  End end = End::open;
  int failure = 0;
  bool written = false;  // some text went in whole
};
