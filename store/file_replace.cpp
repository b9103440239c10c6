#include "store/file_replace.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "paths/system_call.h"
#include "store/temporary_claim.h"

namespace {
// As many links as the kernel itself follows before it gives up.
constexpr int maxLinks = 40;

// The one name under which a save writes before its rename, so that saves
// cut short (a power cut, a killed GUI) leave one file at most, which the
// next save clears away; its lock keeps saves from meeting there.
constexpr char temporarySuffix[] = ".saving";

eString folderOf(const eString& path) {
  auto slash = path.rfind('/');
  return slash == eString::npos ? eString("./") : eString(path.substr(0, slash + 1));
}

// The file that a path names after all its symbolic links, which need not
// exist yet; false for a loop, an unreadable link or a path that cannot be
// looked at.
bool followLinks(eString& path) {
  for (int hops = 0; hops < maxLinks; ++hops) {
    struct stat status;
    if (lstat(path.c_str(), &status) != 0) return errno == ENOENT;
    if (!S_ISLNK(status.st_mode)) return true;
    char target[PATH_MAX];
    ssize_t length = readlink(path.c_str(), target, sizeof target);
    if (length <= 0 || length == ssize_t(sizeof target)) return false;
    eString next(target, size_t(length));
    path = next[0] == '/' ? next : folderOf(path) + next;
  }
  return false;
}

// The file may be replaced only where the user could have written it in
// place: a plain file that this user may write, or none yet. A file
// without any write permission bit was kept on purpose, also from root,
// whom the permissions would let write it. `old` then describes it, and
// `exists` tells which.
bool mayReplace(const eString& target, struct stat& old, bool& exists) {
  exists = stat(target.c_str(), &old) == 0;
  if (!exists) return errno == ENOENT;
  return S_ISREG(old.st_mode) && (old.st_mode & 0222) != 0 &&
         faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0;
}

// As writing in place would: the old file's owner and group where this
// user may give them, else its group alone, else the user's own. The mode
// comes after, as a change of owner clears the set-ID bits.
bool keepOwnerAndMode(int fd, const struct stat& old) {
  bool owned = fchown(fd, old.st_uid, old.st_gid) == 0 ||
               (errno == EPERM && (fchown(fd, uid_t(-1), old.st_gid) == 0 || errno == EPERM));
  return owned && fchmod(fd, old.st_mode & 07777) == 0;
}

// Stdio's output goes out through write(2) on the plug-in's own descriptor,
// so that every system call of a save is one that it makes itself, and
// a short write marks the stream as failed.
ssize_t writeAll(void* cookie, const char* data, size_t size) {
  int fd = *static_cast<int*>(cookie);
  size_t done = 0;
  for (ssize_t count; done < size; done += size_t(count))
    if ((count = uninterrupted([&] { return write(fd, data + done, size - done); })) <= 0) break;
  return ssize_t(done);
}

bool writeThrough(int fd, const std::function<bool(FILE*)>& write) {
  FILE* out = fopencookie(&fd, "w", {nullptr, writeAll, nullptr, nullptr});
  if (!out) return false;
  bool written = write(out) && std::fflush(out) == 0;
  return std::fclose(out) == 0 && written;
}

// Without this the rename itself might not survive a power cut.
bool syncFolder(const eString& path) {
  int fd = open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool synced = uninterrupted([fd] { return fsync(fd); }) == 0;
  return close(fd) == 0 && synced;
}
}  // namespace

Replaced replaceFile(const eString& path, const std::function<bool(FILE*)>& write) {
  eString target = path;
  struct stat old;
  bool exists;
  if (!followLinks(target) || !mayReplace(target, old, exists)) return Replaced::notCreated;

  eString temporary = target + temporarySuffix;
  int fd;
  Claim claim = claimTemporary(temporary, exists ? old.st_uid : geteuid(), fd);
  if (claim != Claim::taken) return claim == Claim::busy ? Replaced::busy : Replaced::notCreated;

  bool written = (exists ? keepOwnerAndMode(fd, old) : fchmod(fd, 0644) == 0) && writeThrough(fd, write) &&
                 uninterrupted([fd] { return fsync(fd); }) == 0;
  // No other save moves or removes the file at the name while this one
  // holds its lock; but a rename or unlink goes by name, so the name is
  // checked.
  bool named = namesFile(temporary, fd);
  bool placed = written && named && rename(temporary.c_str(), target.c_str()) == 0;
  if (!placed && named) unlink(temporary.c_str());
  bool synced = placed && syncFolder(target);
  // Closing lets go of the lock, once the rename is on disk.
  bool closed = close(fd) == 0;
  if (!placed) return Replaced::notWritten;
  return synced && closed ? Replaced::done : Replaced::notWritten;
}
