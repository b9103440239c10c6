#pragma once

#include <sys/stat.h>

#include <cstdio>

#include "host/estring.h"

// A file opened for stdio, or why none was.
struct OpenedFile {
  FILE* file = nullptr;
  int error = 0;  // when `file` is null: the errno value that says why
};

// Opens a file at one of the plug-in's fixed paths for stdio. Whatever lies
// there is opened without waiting on it (a named pipe would hold the GUI
// for good) and handed out only when it is a regular file; `status` then
// describes it, for callers that check more of it. Otherwise no file, with
// the error ENOENT only when nothing lies there and EINVAL for what is not
// a regular file. `flags` are open(2)'s, and a file that O_CREAT creates
// is its owner's alone.
OpenedFile openRegularFile(const eString& path, int flags, const char* mode, struct stat& status);
