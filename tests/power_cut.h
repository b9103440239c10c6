#pragma once

// Power cuts during a save, as a disk takes them: through file_faults'
// watch, each call on the files under one folder is a moment at which the
// power may go. What was written to a file but not yet synced is then
// lost, torn (its first half reached the disk) or kept; the folder's
// entries (files made, renamed, removed) as they were last synced, or as
// they are now. A sync makes what it covers safe from then on.
#include <optional>
#include <string>
#include <vector>

namespace power_cut {

// What the disk would give at `name` after one such cut; no bytes where it
// would hold no file there.
struct Outcome {
  std::string moment;  // "before call 3 (rename)", "after the last call"
  std::string how;     // which of the folder's and the file's states
  std::optional<std::string> bytes;
};

// From now on, cuts in `folder`, whose files as they are now count as on
// disk.
void watch(const std::string& folder, const std::string& name);
// Ends the watch: the outcomes of a cut before each call and after the last.
std::vector<Outcome> stop();

}  // namespace power_cut
