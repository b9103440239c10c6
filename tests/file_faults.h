#pragma once

// Faults at the C library's file functions, for a test program that links
// this in: it stands in for them (open, write, fsync, rename, unlink and
// the like), and while armed it counts the calls that concern the files
// under one folder, and makes the Nth fail with EIO or end the process
// there, or holds the process there until another one lets it go on. What
// the C library does inside itself (stdio's own reads and closes) is not
// seen.
#include <string>

namespace file_faults {

// `pause`: before making the call, the process writes one byte to the
// descriptor given to pauseThrough() and waits for one from the other.
enum class Fault { fail, endProcess, pause };

// The exit status of a process that a fault ended.
constexpr int endedStatus = 86;

// Counts only the calls of the function `only` where it is not empty.
void arm(const std::string& folder, int nth, Fault fault, const std::string& only = "");
void pauseThrough(int tell, int resume);
// Makes no call fail, but tells `watcher` of each before it is made: its
// name, and its descriptor where it takes one (else -1). The watcher's own
// calls pass unseen.
using Watcher = void (*)(const char* call, int fd);
void watch(const std::string& folder, Watcher watcher);
// Disarms; returns the name of the function that the fault struck, or the
// empty text where fewer calls came.
std::string disarm();

}  // namespace file_faults
