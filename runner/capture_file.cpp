#include "runner/capture_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "paths/paths.h"
#include "paths/regular_file.h"

namespace {
// Owned by this user, nobody else may read or write it, and it has no
// other name: as the plug-in creates it. A second name of a file elsewhere
// (anybody may make one where the kernel lets them link to a file they
// cannot read) would have the run cut, fill and show that file.
bool isOwnCapture(const struct stat& status) {
  return S_ISREG(status.st_mode) && status.st_nlink == 1 && status.st_uid == geteuid() &&
         (status.st_mode & 077) == 0;
}

// What else lies there now (planted after the run began) is neither
// written nor shown.
OpenedFile openCapture(int flags, const char* mode, struct stat& status) {
  OpenedFile opened = openRegularFile(paths::onDisk(paths::captureFile), flags | O_NOFOLLOW, mode, status);
  if (opened.file && !isOwnCapture(status)) {
    std::fclose(opened.file);
    return {nullptr, EPERM};
  }
  return opened;
}

// Why stdio's write to `file` fell short: what the write(2) that failed
// said; EIO for a short write without a reason of its own, which a
// regular file does not give, but which still ends the capture.
int failedWrite(FILE* file) { return std::ferror(file) && errno != 0 ? errno : EIO; }
}  // namespace

bool makeWayForCapture(off_t keep, CaptureLeftover& leftover) {
  eString path = paths::onDisk(paths::captureFile);
  struct stat status;
  leftover = {};
  if (lstat(path.c_str(), &status) != 0) return errno == ENOENT;
  if (!isOwnCapture(status)) return unlink(path.c_str()) == 0 || errno == ENOENT;
  leftover.size = status.st_size;
  if (leftover.size <= keep) return true;
  // Cut through the file that was checked, never through a name that
  // somebody may have swapped meanwhile; where it cannot be cut, it all
  // stays ahead of the run, as it did before.
  FILE* own = openCapture(O_WRONLY, "a", status).file;
  if (own && ftruncate(fileno(own), keep) == 0) leftover = {keep, true};
  if (own) std::fclose(own);
  return true;
}

// The size comes with the check that the file is a regular one, which each
// opening needs anyway: whatever else changed the file meanwhile counts too.
CaptureAppend appendToCapture(const eString& text, off_t limit) {
  struct stat status;
  OpenedFile opened = openCapture(O_WRONLY | O_APPEND | O_CREAT, "a", status);
  if (!opened.file) return {false, opened.error};
  off_t room = limit > status.st_size ? limit - status.st_size : 0;
  size_t length = std::strlen(text.c_str());
  size_t kept = off_t(length) <= room ? length : size_t(room);
  int error = std::fwrite(text.data(), 1, kept, opened.file) == kept ? 0 : failedWrite(opened.file);
  if (std::fclose(opened.file) != 0 && !error) error = errno;
  return {kept == length, error};
}

OpenedFile openCaptureForReading() {
  struct stat status;
  return openCapture(O_RDONLY, "r", status);
}

void removeCapture() { unlink(paths::onDisk(paths::captureFile).c_str()); }
