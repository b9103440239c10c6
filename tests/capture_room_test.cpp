// When /tmp takes no more, the capture of a run ends there and the
// window's last row says why. A small tmpfs over the test root's tmp/, in
// a mount namespace of the test's own, makes the writes fail for real.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "testkit/list_file.h"
#include "tests/harness.h"

namespace {
bool writeProcFile(const char* path, const std::string& text) {
  std::ofstream file(path);
  file << text;
  file.flush();
  return bool(file);
}

// Mounts made from here on are this process's alone. Empty when that holds,
// else why not.
std::string ownMountNamespace() {
  static const std::string refused = []() -> std::string {
    if (geteuid() == 0) {
      if (unshare(CLONE_NEWNS) != 0) return std::string("unshare(CLONE_NEWNS): ") + std::strerror(errno);
    } else {
      uid_t uid = geteuid();
      gid_t gid = getegid();
      if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
        return std::string("unshare(CLONE_NEWUSER | CLONE_NEWNS): ") + std::strerror(errno);
      // The same user inside, so that the capture file is still its own.
      if (!writeProcFile("/proc/self/setgroups", "deny") ||
          !writeProcFile("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1") ||
          !writeProcFile("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1"))
        return "the user namespace's id maps cannot be written";
    }
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
      return std::string("making the mounts private: ") + std::strerror(errno);
    return "";
  }();
  return refused;
}

// A tmpfs of a few pages over the test root's tmp/, gone with the object.
class SmallTmp {
 public:
  SmallTmp() {
    refused = ownMountNamespace();
    if (!refused.empty()) return;
    if (mount("tmpfs", Session::path("/tmp").c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=16k,mode=0755") !=
        0)
      refused = std::string("mounting a tmpfs: ") + std::strerror(errno);
  }
  SmallTmp(const SmallTmp&) = delete;
  SmallTmp& operator=(const SmallTmp&) = delete;
  ~SmallTmp() {
    if (refused.empty()) {
      EXPECT_EQ(umount2(Session::path("/tmp").c_str(), MNT_DETACH), 0);
    }
  }

  // Empty when the tmpfs is in place, else why not.
  std::string refused;
};

// Fills the tmpfs to its last byte.
void fill() {
  int fd = open(Session::path("/tmp/filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  const std::string block(4096, 'f');
  while (write(fd, block.data(), block.size()) > 0) {
  }
  EXPECT_EQ(errno, ENOSPC);
  close(fd);
}

off_t freeBytes() {
  struct statvfs room {};
  EXPECT_EQ(statvfs(Session::path("/tmp").c_str(), &room), 0);
  return off_t(room.f_bavail) * off_t(room.f_frsize);
}

std::string seqOutput(int last) {
  std::string text;
  for (int n = 1; n <= last; ++n) text += std::to_string(n) + "\n";
  return text;
}

struct RoomCase : NamedCase {
  bool fullBeforeTheRun;
};

const RoomCase roomCases[] = {{{"FullBeforeTheRun"}, true}, {{"FillingDuringTheRun"}, false}};

using TmpFull = SessionCase<RoomCase>;
}  // namespace

TEST_P(TmpFull, TheWindowShowsWhatWentInAndWhyTheRestDidNot) {
  SmallTmp tmp;
  if (!tmp.refused.empty()) GTEST_SKIP() << "no tmpfs of the test's own: " << tmp.refused;
  const RoomCase& c = GetParam();
  if (c.fullBeforeTheRun) fill();
  const off_t room = freeBytes();
  Session::writeListFile(list_file::file(list_file::escapedLine("count", "seq 1 20000", true)));
  std::vector<std::string> rows;
  session.key(standin::Key::ok)
      .waitFor([] { return Session::topWindow()->getText() == "information"; }, "the output window")
      .then([&] { rows = Session::rows(Session::topWindow()); });
  session.keys({standin::Key::exit, standin::Key::exit});
  EXPECT_EQ(session.run(), 0);
  EXPECT_FALSE(Session::exists(Session::captureFile));
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.back(), "... output cut: No space left on device");
  std::string shown;
  for (size_t i = 0; i + 1 < rows.size(); ++i) shown += rows[i];
  // Where there is room for no byte, the header is missing and the row stands alone.
  EXPECT_EQ(shown, ("command: seq 1 20000\n\n" + seqOutput(20000)).substr(0, size_t(room)));
}

INSTANTIATE_TEST_SUITE_P(Tmp, TmpFull, ::testing::ValuesIn(roomCases), TmpFull::caseName);
