#include "tests/power_cut.h"

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "tests/file_faults.h"

namespace fs = std::filesystem;

namespace {
using Entries = std::map<std::string, ino_t>;  // the folder's files by name

struct {
  std::string folder, name;
  Entries syncedEntries;
  std::map<ino_t, std::string> synced;  // each file's bytes as last synced
  std::map<ino_t, std::string> now;     // each file's bytes as last seen
  int calls = 0;
  std::vector<power_cut::Outcome> outcomes;
} cut;

std::string bytesOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The folder's regular files as they are now; their bytes go to `cut.now`.
Entries entriesNow() {
  Entries entries;
  for (const auto& item : fs::directory_iterator(cut.folder)) {
    struct stat status {};
    if (lstat(item.path().c_str(), &status) != 0 || !S_ISREG(status.st_mode)) continue;
    entries[item.path().filename()] = status.st_ino;
    cut.now[status.st_ino] = bytesOf(item.path());
  }
  return entries;
}

// The first half of the file's bytes as they are now reached the disk; the
// rest is as it was last synced.
std::string torn(const std::string& synced, const std::string& now) {
  size_t half = now.size() / 2;
  return now.substr(0, half) + (synced.size() > half ? synced.substr(half) : "");
}

void noteOutcomes(const std::string& moment, const Entries& entries) {
  for (const auto& [folderState, inFolder] :
       {std::pair<const char*, const Entries*>{"entries as synced", &cut.syncedEntries},
        {"entries as now", &entries}}) {
    auto file = inFolder->find(cut.name);
    if (file == inFolder->end()) {
      cut.outcomes.push_back({moment, folderState, std::nullopt});
      continue;
    }
    // A file made since the watch began and never synced holds nothing.
    const std::string& synced = cut.synced[file->second];
    const std::string& now = cut.now[file->second];
    std::string how = std::string(folderState) + ", unsynced bytes ";
    cut.outcomes.push_back({moment, how + "lost", synced});
    cut.outcomes.push_back({moment, how + "torn", torn(synced, now)});
    cut.outcomes.push_back({moment, how + "kept", now});
  }
}

void beforeCall(const char* call, int fd) {
  Entries entries = entriesNow();
  noteOutcomes("before call " + std::to_string(++cut.calls) + " (" + call + ")", entries);
  bool sync = std::strcmp(call, "fsync") == 0 || std::strcmp(call, "fdatasync") == 0;
  struct stat status {
  }, folder{};
  if (!sync || fstat(fd, &status) != 0 || stat(cut.folder.c_str(), &folder) != 0) return;
  if (status.st_ino == folder.st_ino && status.st_dev == folder.st_dev)
    cut.syncedEntries = entries;
  else if (S_ISREG(status.st_mode))
    cut.synced[status.st_ino] = cut.now[status.st_ino];
}
}  // namespace

namespace power_cut {

void watch(const std::string& folder, const std::string& name) {
  cut = {};
  cut.folder = folder;
  cut.name = name;
  cut.syncedEntries = entriesNow();
  cut.synced = cut.now;
  file_faults::watch(folder, beforeCall);
}

std::vector<Outcome> stop() {
  file_faults::disarm();
  noteOutcomes("after the last call", entriesNow());
  return std::move(cut.outcomes);
}

}  // namespace power_cut
