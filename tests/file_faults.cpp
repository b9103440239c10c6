/*
 * Stands in for the C library's file functions so a test can fail, end or pause one chosen call
 * that touches a folder. Each wrapper first asks strikes() whether this call is the one, then
 * forwards to the next definition that dlsym(RTLD_NEXT) finds. All of it shares the plain global
 * `state`, which arm() or watch() fills and disarm() clears and reads back. Descriptors opened
 * under the folder while armed are recorded, so later calls that take only a descriptor (write,
 * fsync, close) are counted too. A relative path is counted when it is given through such a
 * recorded directory descriptor.
 */
#include "tests/file_faults.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstring>

namespace {

// Plain data: the C library's functions may be called before any
// constructor runs.
struct {
  // Cleared as soon as a call is struck, so at most one call is struck per arming. In watch mode
  // it stays set.
  bool armed;
  // strncpy keeps at most PATH_MAX - 1 bytes. Since arm() zeroes `state` first, the text always
  // ends in a terminator.
  char folder[PATH_MAX];
  size_t folderLength;
  // Decremented before the test. With nth = 3, the first two matching calls leave 2 and 1 and
  // pass, and the third reaches 0 and is struck. An nth of 0 or 1 strikes the first matching call.
  int callsLeft;
  char only[32];
  file_faults::Fault fault;
  // Points at the wrapper's name literal, which has static storage, so disarm() can still copy it
  // after the strike.
  const char* struck;
  // A descriptor at or above the array's size is never recorded, so calls on it are not counted.
  bool opened[1024];  // descriptors of files under the folder, opened while armed
  file_faults::Watcher watcher;
  bool watching;  // the watcher's own calls pass
} state;

// Where a pausing process says that it waits, and hears that it may go on.
struct {
  int tell, resume;
} pausing;

// RTLD_NEXT looks the name up in the objects loaded after this one. Each wrapper caches the result
// in its own function-local static.
template <class Function>
Function* real(const char* name) {
  return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

// The prefix must end at a slash or at the path's end. With folder "/a/b", "/a/b/c" and "/a/b"
// count but "/a/bc" does not. A null path never counts.
bool under(const char* path) {
  return path && std::strncmp(path, state.folder, state.folderLength) == 0 &&
         (path[state.folderLength] == '/' || path[state.folderLength] == '\0');
}

bool known(int fd) { return fd >= 0 && size_t(fd) < sizeof state.opened && state.opened[fd]; }

// An absolute path is judged by its prefix alone. A relative one counts only through a recorded
// descriptor, so AT_FDCWD, being negative, never makes one count.
bool underAt(int dirfd, const char* path) { return under(path) || (path && path[0] != '/' && known(dirfd)); }

// Failed opens return -1 and are skipped. Nothing is recorded while disarmed.
void noteOpened(bool concerned, int fd) {
  if (state.armed && concerned && fd >= 0 && size_t(fd) < sizeof state.opened) state.opened[fd] = true;
}

// Whether this call is the one to fail; a call that ends the process does
// not come back. A watcher hears of each call instead.
bool strikes(const char* name, bool concerned, int fd) {
  // The `watching` flag keeps the watcher's own file calls from reaching it again and recursing.
  if (!state.armed || !concerned || state.watching) return false;
  if (state.watcher) {
    state.watching = true;
    state.watcher(name, fd);
    state.watching = false;
    return false;
  }
  // The `only` filter is checked before the decrement, so calls of other functions do not use up
  // the count.
  if ((state.only[0] && std::strcmp(name, state.only) != 0) || --state.callsLeft > 0) return false;
  state.armed = false;
  state.struck = name;
  // _exit skips atexit handlers and stdio flushing, so the process ends with its files exactly as
  // they stand at this call.
  if (state.fault == file_faults::Fault::endProcess) _exit(file_faults::endedStatus);
  if (state.fault == file_faults::Fault::pause) {
    char byte = 0;
    static auto* realWrite = real<ssize_t(int, const void*, size_t)>("write");
    // Returning false afterwards lets the paused call go ahead normally. If either the write or
    // the read fails, the process ends instead.
    if (realWrite(pausing.tell, &byte, 1) != 1 || read(pausing.resume, &byte, 1) != 1)
      _exit(file_faults::endedStatus);
    return false;
  }
  // Every wrapper returns -1 when this returns true, so errno must already hold EIO.
  errno = EIO;
  return true;
}

}  // namespace

namespace file_faults {

// Zeroing `state` also forgets every descriptor recorded and any watcher from an earlier arming.
void arm(const std::string& folder, int nth, Fault fault, const std::string& only) {
  state = {};
  std::strncpy(state.folder, folder.c_str(), sizeof state.folder - 1);
  std::strncpy(state.only, only.c_str(), sizeof state.only - 1);
  state.folderLength = std::strlen(state.folder);
  state.callsLeft = nth;
  state.fault = fault;
  state.armed = true;
}

// The count of 0 never matters here, because strikes() returns before it whenever a watcher is
// set.
void watch(const std::string& folder, Watcher watcher) {
  arm(folder, 0, Fault::fail);
  state.watcher = watcher;
}

// The name is copied before the reset, which clears the pointer.
std::string disarm() {
  std::string struck = state.struck ? state.struck : "";
  state = {};
  return struck;
}

void pauseThrough(int tell, int resume) { pausing = {tell, resume}; }

}  // namespace file_faults

// Each one fails, or ends the process, when its call is the one; else it
// does its real work.
#define FAULT_AT(result, name, params, args, concerned, fd) \
  extern "C" result name params {                           \
    if (strikes(#name, concerned, fd)) return -1;           \
    static auto* next = real<result params>(#name);         \
    return next args;                                       \
  }

// Wrappers that take a path pass -1 as their descriptor, which is what the watcher hears for them.
FAULT_AT(int, stat, (const char* path, struct stat* status), (path, status), under(path), -1)
FAULT_AT(int, lstat, (const char* path, struct stat* status), (path, status), under(path), -1)
FAULT_AT(int, fstatat, (int dirfd, const char* path, struct stat* status, int flags),
         (dirfd, path, status, flags), underAt(dirfd, path), -1)
FAULT_AT(int, fstat, (int fd, struct stat* status), (fd, status), known(fd), fd)
FAULT_AT(ssize_t, readlink, (const char* path, char* buffer, size_t size), (path, buffer, size), under(path),
         -1)
FAULT_AT(int, access, (const char* path, int how), (path, how), under(path), -1)
FAULT_AT(int, faccessat, (int dirfd, const char* path, int how, int flags), (dirfd, path, how, flags),
         underAt(dirfd, path), -1)
FAULT_AT(int, unlink, (const char* path), (path), under(path), -1)
FAULT_AT(int, unlinkat, (int dirfd, const char* path, int flags), (dirfd, path, flags), underAt(dirfd, path),
         -1)
FAULT_AT(int, rename, (const char* from, const char* to), (from, to), under(from) || under(to), -1)
FAULT_AT(int, renameat, (int fromfd, const char* from, int tofd, const char* to), (fromfd, from, tofd, to),
         underAt(fromfd, from) || underAt(tofd, to), -1)
FAULT_AT(ssize_t, write, (int fd, const void* data, size_t size), (fd, data, size), known(fd), fd)
FAULT_AT(int, fsync, (int fd), (fd), known(fd), fd)
FAULT_AT(int, fdatasync, (int fd), (fd), known(fd), fd)
FAULT_AT(int, fchmod, (int fd, mode_t mode), (fd, mode), known(fd), fd)
FAULT_AT(int, fchown, (int fd, uid_t owner, gid_t group), (fd, owner, group), known(fd), fd)
FAULT_AT(int, flock, (int fd, int operation), (fd, operation), known(fd), fd)
FAULT_AT(int, ftruncate, (int fd, off_t length), (fd, length), known(fd), fd)

namespace {
// Only O_CREAT, or O_TMPFILE with all of its bits set, carries a mode argument. Reading va_arg
// without one would be undefined.
mode_t modeArgument(int flags, va_list& rest) {
  return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(rest, mode_t) : 0;
}
}  // namespace

extern "C" int open(const char* path, int flags, ...) {
  va_list rest;
  va_start(rest, flags);
  mode_t mode = modeArgument(flags, rest);
  va_end(rest);
  // The strike comes before the real open, so a failed open creates nothing on disk.
  if (strikes("open", under(path), -1)) return -1;
  static auto* next = real<int(const char*, int, ...)>("open");
  int fd = next(path, flags, mode);
  // The descriptor is known only after the real call, so it is recorded here.
  noteOpened(under(path), fd);
  return fd;
}

extern "C" int openat(int dirfd, const char* path, int flags, ...) {
  va_list rest;
  va_start(rest, flags);
  mode_t mode = modeArgument(flags, rest);
  va_end(rest);
  if (strikes("openat", underAt(dirfd, path), -1)) return -1;
  static auto* next = real<int(int, const char*, int, ...)>("openat");
  int fd = next(dirfd, path, flags, mode);
  noteOpened(underAt(dirfd, path), fd);
  return fd;
}

// A failed close still frees the descriptor, as the kernel's does.
extern "C" int close(int fd) {
  // The slot is cleared before the real close, because the kernel may hand the same number to the
  // next open.
  bool concerned = known(fd);
  if (concerned) state.opened[fd] = false;
  bool fails = strikes("close", concerned, fd);
  static auto* next = real<int(int)>("close");
  // The real close is made even when this call is struck, so the descriptor is still released.
  int result = next(fd);
  if (!fails) return result;
  errno = EIO;
  return -1;
}
