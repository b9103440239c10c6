#include "runner/capture_file.h"

#include <fcntl.h>
#include <unistd.h>

#include "plugin/paths.h"
#include "plugin/regular_file.h"

namespace {
FILE* openCapture(int flags, const char* mode) {
  struct stat status;
  return openRegularFile(paths::onDisk(paths::captureFile), flags | O_NOFOLLOW, mode, status);
}
}  // namespace

FILE* openCaptureForAppend() { return openCapture(O_WRONLY | O_APPEND | O_CREAT, "a"); }

FILE* openCaptureForReading() { return openCapture(O_RDONLY, "r"); }

void removeCapture() { unlink(paths::onDisk(paths::captureFile).c_str()); }
