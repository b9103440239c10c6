#pragma once

#include <sys/types.h>

#include "host/estring.h"

// The temporary name beside the list file belongs to one save at a time:
// the save that created the file there holds an exclusive flock on it
// until its work is done, and only a holder of that lock removes or
// renames the file at the name, after checking under the lock that the
// name still names the locked file.

enum class Claim {
  taken,    // the name is this save's: `fd` is its new file, locked
  busy,     // another save holds the name: nothing was touched
  blocked,  // something that no save made lies there, or a call failed
};

// Creates the file at `temporary` for this save. What a save cut short
// left there is removed first, but only when its lock can be taken at once
// and it is a plain file with no other name, owned by this user or by
// `listOwner`.
Claim claimTemporary(const eString& temporary, uid_t listOwner, int& fd);

// Whether `temporary` names the file open at `fd`.
bool namesFile(const eString& temporary, int fd);
