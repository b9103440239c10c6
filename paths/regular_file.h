#pragma once

#include <sys/stat.h>

#include <cstdio>

#include "host/estring.h"

// Opens a file at one of the plug-in's fixed paths for stdio. Whatever lies
// there is opened without waiting on it (a named pipe would hold the GUI
// for good) and handed out only when it is a regular file; `status` then
// describes it, for callers that check more of it. Otherwise null, with
// errno ENOENT only when nothing lies there. `flags` are open(2)'s, and a
// file that O_CREAT creates is its owner's alone.
FILE* openRegularFile(const eString& path, int flags, const char* mode, struct stat& status);
