#include "store/temporary_claim.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "paths/system_call.h"

namespace {
bool sameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Never waits: the GUI must not hang on another process's save.
Claim lockNow(int fd) {
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) return Claim::taken;
  return errno == EWOULDBLOCK ? Claim::busy : Claim::blocked;
}

// Without following a link or waiting on what lies there, in whichever
// mode its permissions grant: the lock takes either.
int openExisting(const eString& temporary) {
  const int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  int fd = open(temporary.c_str(), O_RDONLY | flags);
  if (fd < 0 && errno == EACCES) fd = open(temporary.c_str(), O_WRONLY | flags);
  return fd;
}

bool leftBySave(const struct stat& status, uid_t listOwner) {
  return S_ISREG(status.st_mode) && status.st_nlink == 1 &&
         (status.st_uid == geteuid() || status.st_uid == listOwner);
}

// Removes what a save cut short left at the name; `taken` once the name is
// free.
Claim removeLeftover(const eString& temporary, uid_t listOwner) {
  struct stat seen;
  if (lstat(temporary.c_str(), &seen) != 0) return errno == ENOENT ? Claim::taken : Claim::blocked;
  if (!leftBySave(seen, listOwner)) return Claim::blocked;
  int fd = openExisting(temporary);
  if (fd < 0) return errno == ENOENT ? Claim::taken : Claim::blocked;
  struct stat opened;
  Claim claim = Claim::blocked;
  // Another file at the name since it was looked at: a save is under way.
  if (fstat(fd, &opened) == 0)
    claim = !sameFile(opened, seen)         ? Claim::busy
            : leftBySave(opened, listOwner) ? lockNow(fd)
                                            : Claim::blocked;
  // Its holder may have put it in place or removed it before letting go.
  struct stat now;
  if (claim == Claim::taken && lstat(temporary.c_str(), &now) != 0)
    claim = errno == ENOENT ? Claim::taken : Claim::blocked;
  else if (claim == Claim::taken && !sameFile(now, opened))
    claim = Claim::busy;
  else if (claim == Claim::taken && unlink(temporary.c_str()) != 0)
    claim = Claim::blocked;
  // Every failure is told, even one that comes too late to matter.
  if (close(fd) != 0 && claim == Claim::taken) claim = Claim::blocked;
  return claim;
}

// `taken` where the name still names the file open at `fd`; `busy` where
// another file or none lies there now.
Claim stillNamed(const eString& temporary, int fd) {
  struct stat named, opened;
  if (fstat(fd, &opened) != 0) return Claim::blocked;
  if (lstat(temporary.c_str(), &named) != 0) return errno == ENOENT ? Claim::busy : Claim::blocked;
  return sameFile(named, opened) ? Claim::taken : Claim::busy;
}
}  // namespace

bool namesFile(const eString& temporary, int fd) { return stillNamed(temporary, fd) == Claim::taken; }

Claim claimTemporary(const eString& temporary, uid_t listOwner, int& fd) {
  // Once more only after a leftover went.
  for (int attempt = 0; attempt < 2; ++attempt) {
    fd = uninterrupted(
        [&] { return open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600); });
    if (fd >= 0) {
      // Until the lock comes, another save may take the new file for a
      // leftover and remove it; what it then leaves at the name is its own.
      Claim claim = lockNow(fd);
      if (claim == Claim::taken) claim = stillNamed(temporary, fd);
      if (claim != Claim::taken) close(std::exchange(fd, -1));
      return claim;
    }
    if (errno != EEXIST) return Claim::blocked;
    if (Claim cleared = removeLeftover(temporary, listOwner); cleared != Claim::taken) return cleared;
  }
  return Claim::busy;
}
