#pragma once

#include <vector>

#include "host/estring.h"
#include "store/entry.h"

// The bytes of the list file after the pending operation `mode`:
// MODE_NEW writes every record (the new entry is already the last of
// `records`), MODE_DELETE leaves out the record at `sel_index`, MODE_EDIT
// writes `form` in its place. A `sel_index` that matches no record changes
// nothing. Values are escaped so that a read hands back these very bytes.
eString listFileBytes(const std::vector<ENT1>& records, int mode, int sel_index, const ENT1& form);
