#pragma once

#include <sys/types.h>

#include <cstdio>

#include "host/estring.h"
#include "paths/regular_file.h"

// The capture file lies in a world-writable folder under a fixed name, so
// it is never opened through a symbolic link, created private, and used
// only when it is a regular file that is still private to this user and
// has no other name.

// What a run finds at the capture path of the plug-in's own earlier runs.
struct CaptureLeftover {
  off_t size = 0;    // what is kept of it, ahead of the run
  bool cut = false;  // more was there, and has gone
};

// Makes way for a run's capture: the plug-in's own leftover stays, to head
// the run's output, but only its first `keep` bytes, so that runs left one
// after another do not pile up in /tmp; whatever else lies at the path,
// which anybody may have put there, is removed. False when it could not be.
bool makeWayForCapture(off_t keep, CaptureLeftover& leftover);

// What became of one append.
struct CaptureAppend {
  bool whole;  // none of the text stayed out for the bound
  int error;   // errno of a failed open, write or close; 0 when none failed
};

// Appends `text` up to its first NUL byte, as much of it as keeps the file
// within `limit` bytes. A file at the path that is not the plug-in's own
// (put there after the run began) is neither written nor read: EPERM.
CaptureAppend appendToCapture(const eString& text, off_t limit);
// The capture file to read, or why it cannot be read.
OpenedFile openCaptureForReading();
void removeCapture();
