#pragma once

// What the main window makes of its list, without a widget: the records
// that a save writes after the pending change, and the words of the error
// box about the list file.
#include <vector>

#include "host/estring.h"
#include "store/entry.h"
#include "store/file_replace.h"
#include "store/list_reader.h"

// The change that the next save carries out.
enum { MODE_NEW = 0, MODE_DELETE = 1, MODE_EDIT = 2 };

// `entries` after the change `mode`: MODE_NEW appends `form`, MODE_DELETE
// leaves out the entry at `sel_index`, MODE_EDIT puts `form` in its place.
// A `sel_index` that matches no entry changes nothing.
std::vector<ENT1> recordsToSave(const std::vector<ENT1>& entries, int mode, int sel_index, const ENT1& form);

// What the error box says after a read; empty for nothing.
eString readMessage(const ListRead& read);
// What the error box says after a save; empty for nothing.
eString saveMessage(Replaced outcome);
