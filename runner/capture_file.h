#pragma once

#include <sys/types.h>

#include <cstdio>

#include "host/estring.h"

// The capture file lies in a world-writable folder under a fixed name, so
// it is never opened through a symbolic link, created private, and used
// only when it is a regular file that is still private to this user.

// Makes way for a run's capture: the plug-in's own leftover stays, to head
// the run's output; whatever else lies at the path, which anybody may have
// put there, is removed. False when it could not be.
bool makeWayForCapture();

// Appends `text` up to its first NUL byte, as much of it as keeps the file
// within `limit` bytes; false when some of it stayed out for that reason.
bool appendToCapture(const eString& text, off_t limit);
FILE* openCaptureForReading();
void removeCapture();
