#include "store/list_file.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdio>

#include "paths/paths.h"
#include "paths/regular_file.h"
#include "store/file_replace.h"

ListRead readListFile(const eString& path) {
  struct stat status;
  FILE* in = openRegularFile(path, O_RDONLY, "r", status);
  if (!in) {
    ListRead read;
    read.saveable = errno == ENOENT;
    read.message = eString("unable to open\n") + paths::listFile;
    return read;
  }
  ListRead read = status.st_size > off_t(listFileLimit)
                      ? tooLargeList()
                      : readList([in](char* buffer, size_t size) { return std::fread(buffer, 1, size, in); });
  // What could not be read would be lost by a save.
  if (std::ferror(in)) read.saveable = false;
  std::fclose(in);
  return read;
}

eString replaceListFile(const eString& path, const eString& bytes) {
  Replaced outcome = replaceFile(
      path, [&bytes](FILE* out) { return std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size(); });
  if (outcome == Replaced::notCreated) return eString("sorry, couldn't create\n") + paths::listFile;
  if (outcome == Replaced::notWritten) return eString("sorry, couldn't write\n") + paths::listFile;
  return "";
}
