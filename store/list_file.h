#pragma once

#include "host/estring.h"
#include "store/list_reader.h"

// The list file at its fixed path: read as readList reads bytes, with the
// messages for a file that cannot be opened or read.
ListRead readListFile();

// Puts `bytes` in the list file's place; answers what the error box is to
// show, empty when the file was replaced.
eString replaceListFile(const eString& bytes);
