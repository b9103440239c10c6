#pragma once

// Faults at the C library's file functions, for a test program that links
// this in: it stands in for them (open, write, fsync, rename, unlink and
// the like), and while armed it counts the calls that concern the files
// under one folder, and makes the Nth fail with EIO or end the process
// there. What the C library does inside itself (stdio's own reads and
// closes) is not seen.
#include <string>

namespace file_faults {

enum class Fault { fail, endProcess };

// The exit status of a process that a fault ended.
constexpr int endedStatus = 86;

void arm(const std::string& folder, int nth, Fault fault);
// Disarms; returns the name of the function that the fault struck, or the
// empty text where fewer calls came.
std::string disarm();

}  // namespace file_faults
