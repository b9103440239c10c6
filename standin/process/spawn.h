#pragma once

// Starting a shell command line in a process group of its own.
#include <sys/types.h>

#include "host/estring.h"

namespace standin {

// `/bin/sh -c command` as the leader of a new group, with `out` as its
// standard output and error, /dev/null as its input, no other descriptor of
// ours, and the signal dispositions and mask a new program expects.
// -1 with errno set when any step of setting it up fails: nothing is
// started then.
pid_t spawnShell(const eString& command, int out);

}  // namespace standin
