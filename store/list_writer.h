#pragma once

#include <vector>

#include "host/estring.h"
#include "store/entry.h"

// The bytes of the list file that holds `records`, in order. Values are
// escaped so that a read hands back these very bytes.
eString listFileBytes(const std::vector<ENT1>& records);
