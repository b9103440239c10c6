#pragma once

#include <sys/types.h>

#include <cstdio>

#include "host/estring.h"

// How much output one run keeps after its header. /tmp lives in the
// device's memory, and so does everything the output window shows.
constexpr off_t captureOutputLimit = 1 << 20;

// The capture file lies in a world-writable folder under a fixed name, so
// it is never opened through a symbolic link, created private, and used
// only when it is a regular file.

// Appends `text` up to its first NUL byte, as much of it as keeps the file
// within `limit` bytes; false when some of it stayed out for that reason.
bool appendToCapture(const eString& text, off_t limit);
FILE* openCaptureForReading();
void removeCapture();
