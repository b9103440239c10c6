#pragma once

#include <cstdio>
#include <functional>

#include "host/estring.h"

enum class Replaced {
  done,
  busy,  // another save was under way: nothing was touched
  notCreated,
  notWritten,
};

// Writes a file anew beside the old one and renames it over it only once
// the new one is complete and on disk, so that any failure leaves the old
// file as it was (`notWritten` also where only the folder's sync failed:
// the new file is in place, but a power cut may bring back the old one).
// `write` reports whether all its output went out. A symbolic link keeps
// pointing where it did: its target is what gets replaced. Only a file
// that the user could have written in place is replaced (else
// `notCreated`; so is a file without any write permission bit), and the
// new one keeps its owner, group and mode wherever the user may set them.
// One save at a time: the next one meanwhile is refused as `busy`. Saves
// cut short leave one temporary file at most, beside the file, which the
// next save removes.
Replaced replaceFile(const eString& path, const std::function<bool(FILE*)>& write);
