#pragma once

#include <vector>

#include "host/estring.h"
#include "store/entry.h"
#include "store/file_replace.h"
#include "store/list_reader.h"

// The list file, which lies at `path` on this build: read as readList reads
// bytes; a file that cannot be opened reads as notOpened, and one that
// cannot be read to its end is not saveable.
ListRead readListFile(const eString& path);

// Replaces the list file with one that holds `records` (see replaceFile).
Replaced writeListFile(const eString& path, const std::vector<ENT1>& records);
// Puts `bytes` in the list file's place.
Replaced replaceListFile(const eString& path, const eString& bytes);
