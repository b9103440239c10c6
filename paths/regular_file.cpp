#include "paths/regular_file.h"

#include <fcntl.h>
#include <unistd.h>

#include "paths/system_call.h"

OpenedFile openRegularFile(const eString& path, int flags, const char* mode, struct stat& status) {
  int fd = uninterrupted([&] { return open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600); });
  if (fd < 0) return {nullptr, errno};
  // Once it is known to be a plain file, reads and writes may wait as usual.
  bool regular = fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && fcntl(fd, F_SETFL, flags) == 0;
  FILE* file = regular ? fdopen(fd, mode) : nullptr;
  if (!file) {
    close(fd);
    return {nullptr, EINVAL};
  }
  return {file, {}};
}
