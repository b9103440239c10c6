#pragma once

#include "host/estring.h"
#include "store/list_reader.h"

// The list file, which lies at `path` on this build: read as readList reads
// bytes, with the messages for a file that cannot be opened or read.
ListRead readListFile(const eString& path);

// Puts `bytes` in the list file's place; answers what the error box is to
// show, empty when the file was replaced.
eString replaceListFile(const eString& path, const eString& bytes);
