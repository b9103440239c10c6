/*
 * Joins the list file on disk to the reader and writer: a read opens a regular file, refuses one
 * whose size exceeds the limit before parsing, and streams it through fread; a write serializes
 * the records and passes the bytes to replaceFile.
 */
#include "store/list_file.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdio>

#include "paths/regular_file.h"
#include "store/list_writer.h"

ListRead readListFile(const eString& path) {
  struct stat status;
  OpenedFile opened = openRegularFile(path, O_RDONLY, "r", status);
  // Where nothing lies, a save loses nothing.
  if (!opened.file) return unreadList(ReadEnd::notOpened, opened.error == ENOENT);
  FILE* in = opened.file;
  ListRead read = status.st_size > off_t(listFileLimit)
                      ? unreadList(ReadEnd::tooLarge, false)
                      : readList([in](char* buffer, size_t size) { return std::fread(buffer, 1, size, in); });
  // What could not be read would be lost by a save.
  if (std::ferror(in)) read.saveable = false;
  std::fclose(in);
  return read;
}

Replaced writeListFile(const eString& path, const std::vector<ENT1>& records) {
  return replaceListFile(path, listFileBytes(records));
}

Replaced replaceListFile(const eString& path, const eString& bytes) {
  return replaceFile(
      path, [&bytes](FILE* out) { return std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size(); });
}
