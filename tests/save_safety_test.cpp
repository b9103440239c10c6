// What a save may replace and what it leaves: only a list file that the
// user could have written in place, with its owner, group and mode kept
// where the user may set them; and whichever call of a save fails, or
// whenever the process ends during one, the old file or the new one whole,
// one temporary file at most, which the next save removes.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>

#include "tests/child_process.h"
#include "tests/edit_steps.h"
#include "tests/file_faults.h"

using namespace edit;
namespace fs = std::filesystem;
using namespace messages;

namespace {
const std::string temporaryFile = "/var/tuxbox/config/dorvane.xml.saving";

const std::string withDate = appended(threeEntries, line("", "date", "false"));

// The system's "daemon" user and group, and the unprivileged "nobody".
constexpr uid_t daemonId = 1;
constexpr uid_t nobody = 65534;

// Exit statuses of a child that could not become the user it was to be.
constexpr int userRefused = 77;
constexpr int rootOutOfReach = 78;

struct stat statusOf(const std::string& fixed) {
  struct stat status {};
  lstat(Session::path(fixed).c_str(), &status);
  return status;
}

std::vector<std::string> besidesTheList() {
  std::vector<std::string> names = folderContents(configFolder);
  names.erase(std::remove(names.begin(), names.end(), "dorvane.xml"), names.end());
  return names;
}

void expectOldOrNew() {
  std::string file = Session::readListFile();
  EXPECT_TRUE(file == threeEntries || file == withDate) << standin::quoted(file);
  EXPECT_LE(besidesTheList().size(), 1u) << "temporary files left";
}
}  // namespace

// The user saves as root or as "nobody", who owns the folder, in a process
// of its own.
namespace {
struct Ownership : NamedCase {
  uid_t user;
  std::vector<gid_t> groups;  // the user's other groups
  uid_t owner;
  gid_t group;
  mode_t mode;
  std::vector<std::string> messages;
  uid_t ownerAfter;
  gid_t groupAfter;  // the mode stays in every case
};

const std::vector<std::string> refused = {couldNotCreate};

const Ownership ownerships[] = {
    {{"RootKeepsOwnerGroupAndMode"}, 0, {}, daemonId, daemonId, 0640, {}, daemonId, daemonId},
    // A file without any write bit was kept on purpose: root, whom the
    // permissions would let write it, keeps it too. One write bit is enough.
    {{"RootKeepsAFileWithoutWriteBits"}, 0, {}, daemonId, daemonId, 0444, refused, daemonId, daemonId},
    {{"RootKeepsItsOwnReadOnlyFile"}, 0, {}, 0, 0, 0400, refused, 0, 0},
    {{"RootReplacesAFileWithAGroupWriteBit"}, 0, {}, daemonId, daemonId, 0464, {}, daemonId, daemonId},
    {{"ReadOnlyFileOfAnotherUserIsRefused"},
     nobody,
     {},
     daemonId,
     daemonId,
     0444,
     refused,
     daemonId,
     daemonId},
    // The user may not give the file away, but may keep its group.
    {{"GroupMemberKeepsTheGroup"}, nobody, {daemonId}, daemonId, daemonId, 0664, {}, nobody, daemonId},
    // Neither owner nor group can be kept: the file becomes the user's own.
    {{"UserOutsideTheGroupGetsTheFile"}, nobody, {}, daemonId, daemonId, 0666, {}, nobody, nobody},
};

int becomeUser(const Ownership& c) {
  if (setgroups(c.groups.size(), c.groups.data()) != 0 || setgid(c.user) != 0 || setuid(c.user) != 0)
    return userRefused;
  bool reachable =
      access(Session::path(configFolder).c_str(), W_OK | X_OK) == 0 && access(DORVANE_TEST_PLUGIN, R_OK) == 0;
  return reachable ? 0 : rootOutOfReach;
}

using SaveOwnership = SessionCase<Ownership>;
}  // namespace

TEST_P(SaveOwnership, AsWritingInPlaceWould) {
  const Ownership& c = GetParam();
  if (geteuid() != 0) GTEST_SKIP() << "giving files to other users needs root";
  ino_t before = writeListGetInode(threeEntries);
  const std::string list = Session::path(Session::listFile);
  ASSERT_EQ(chown(list.c_str(), c.owner, c.group), 0);
  ASSERT_EQ(chmod(list.c_str(), c.mode), 0);
  ASSERT_EQ(chown(Session::path(configFolder).c_str(), c.user, c.user), 0);

  int status = inChild([&] {
    if (int refused = c.user ? becomeUser(c) : 0) _exit(refused);
    typeInto(session, Session::commandField, "date");
    session.key(standin::Key::blue).key(standin::Key::exit);
    EXPECT_EQ(session.run(), 0);
    EXPECT_EQ(session.messageTexts(), c.messages);
  });
  if (status == userRefused) GTEST_SKIP() << "this system refuses to let a process become uid " << c.user;
  if (status == rootOutOfReach)
    GTEST_SKIP() << "uid " << c.user << " cannot reach the test root or the plug-in: a folder above them "
                 << "shuts out other users";
  ASSERT_EQ(status, 0);

  struct stat after = statusOf(Session::listFile);
  EXPECT_EQ(after.st_uid, c.ownerAfter);
  EXPECT_EQ(after.st_gid, c.groupAfter);
  EXPECT_EQ(after.st_mode & 07777, c.mode);
  bool refused = !c.messages.empty();
  EXPECT_EQ(Session::readListFile(), refused ? threeEntries : withDate);
  EXPECT_EQ(after.st_ino == before, refused);
  EXPECT_EQ(besidesTheList(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Users, SaveOwnership, ::testing::ValuesIn(ownerships), SaveOwnership::caseName);

// What lies at the temporary name and was not left by a save stays, and
// the save is refused: the list file keeps its bytes and its inode.
namespace {
struct InTheWay : NamedCase {
  std::function<void(const std::string& at)> plant;
};

const InTheWay inTheWay[] = {
    {{"SymbolicLink"}, [](const std::string& at) { fs::create_symlink("dorvane.xml", at); }},
    {{"SecondNameOfAnotherFile"},
     [](const std::string& at) {
       Session::writeFile("/var/tuxbox/other.xml", "other");
       fs::create_hard_link(Session::path("/var/tuxbox/other.xml"), at);
     }},
    {{"FileOfAnotherUser"},
     [](const std::string& at) {
       Session::writeFile(temporaryFile, "other");
       ASSERT_EQ(chown(at.c_str(), daemonId, daemonId), 0);
     }},
    {{"Folder"}, [](const std::string& at) { fs::create_directory(at); }},
};

using SaveBlocked = SessionCase<InTheWay>;
}  // namespace

TEST_P(SaveBlocked, WhatIsInTheWayStays) {
  if (geteuid() != 0) GTEST_SKIP() << "giving files to other users needs root";
  ino_t before = writeListGetInode(threeEntries);
  GetParam().plant(Session::path(temporaryFile));
  struct stat planted = statusOf(temporaryFile);
  typeInto(session, Session::commandField, "date");
  session.key(standin::Key::blue).key(standin::Key::exit);
  EXPECT_EQ(session.run(), 0);
  EXPECT_EQ(session.messageTexts(), std::vector<std::string>{couldNotCreate});
  EXPECT_EQ(Session::readListFile(), threeEntries);
  EXPECT_EQ(inodeOf(Session::listFile), before);
  struct stat after = statusOf(temporaryFile);
  EXPECT_EQ(after.st_ino, planted.st_ino);
  EXPECT_EQ(after.st_mode, planted.st_mode);
  EXPECT_EQ(after.st_uid, planted.st_uid);
}

INSTANTIATE_TEST_SUITE_P(Plants, SaveBlocked, ::testing::ValuesIn(inTheWay), SaveBlocked::caseName);

// A file with a second name that turns up at the temporary name after the
// save cleared the way, as the save opens it, stays as it was: neither it
// nor the file it shares its bytes with is written, and the save is refused.
namespace {
void linkBeforeTheOpen(const char* call, int) {
  if (std::strcmp(call, "open") == 0 && !Session::exists(temporaryFile))
    fs::create_hard_link(Session::path("/var/tuxbox/other.xml"), Session::path(temporaryFile));
}
}  // namespace

TEST(SaveRace, WhatTurnsUpAtTheTemporaryNameAsTheSaveOpensItStays) {
  Session session;
  Session::writeListFile(threeEntries);
  Session::writeFile("/var/tuxbox/other.xml", "other");
  typeInto(session, Session::commandField, "date");
  session.then([] {
    file_faults::watch(Session::path(configFolder), linkBeforeTheOpen);
    standin::pressKey(standin::Key::blue);
    file_faults::disarm();
  });
  session.key(standin::Key::exit);
  EXPECT_EQ(session.run(), 0);
  EXPECT_EQ(session.messageTexts(), std::vector<std::string>{couldNotCreate});
  EXPECT_EQ(Session::readListFile(), threeEntries);
  EXPECT_EQ(Session::readFile("/var/tuxbox/other.xml"), "other");
}

// Each call that a save makes on the files in the list's folder fails in
// turn, or the process ends there, with the list file as each case starts
// it. Then the next save, with nothing in the way, clears up.
namespace {
struct Start : NamedCase {
  std::function<void()> prepare;  // after the list file is written
  bool needsRoot;
};

const Start starts[] = {
    {{"Plain"}, [] {}, false},
    {{"LeftoverOfAnEarlierSave"}, [] { Session::writeFile(temporaryFile, "<?xml"); }, false},
    // A save hands its temporary file to the list's owner before the rename.
    {{"ListOfAnotherOwner"},
     [] {
       const std::string list = Session::path(Session::listFile);
       ASSERT_EQ(chown(list.c_str(), daemonId, daemonId), 0);
       ASSERT_EQ(chmod(list.c_str(), 0640), 0);
     },
     true},
};

// Far more calls than a save makes: the passes end when a save makes
// fewer than the number whose turn it is.
constexpr int mostCalls = 100;

class SaveFaults : public ::testing::TestWithParam<Start> {
 protected:
  void SetUp() override {
    if (GetParam().needsRoot && geteuid() != 0) GTEST_SKIP() << "giving files to other users needs root";
  }

  void start() const {
    Session::writeListFile(threeEntries);
    GetParam().prepare();
  }

  // Saves "date", with the fault armed while the blue key's save runs.
  static void faultySave(Session& session, int nth, file_faults::Fault fault, std::string& struck) {
    typeInto(session, Session::commandField, "date");
    session.then([&session, nth, fault, &struck] {
      size_t messagesBefore = session.messages().size();
      file_faults::arm(Session::path(configFolder), nth, fault);
      standin::pressKey(standin::Key::blue);
      struck = file_faults::disarm();
      EXPECT_EQ(session.messages().size() > messagesBefore, !struck.empty())
          << "the error box, for a failing " << struck;
      expectOldOrNew();
    });
  }

  static void nextSave(Session& session) {
    typeInto(session, Session::commandField, "uptime");
    session.key(standin::Key::blue);
  }
};
}  // namespace

TEST_P(SaveFaults, EachCallFailingInTurn) {
  std::set<std::string> struckCalls;
  for (int nth = 1; nth <= mostCalls; ++nth) {
    SCOPED_TRACE("call " + std::to_string(nth));
    Session session;
    start();
    std::string struck;
    faultySave(session, nth, file_faults::Fault::fail, struck);
    nextSave(session);
    session.key(standin::Key::exit);
    EXPECT_EQ(session.run(), 0);
    EXPECT_EQ(besidesTheList(), std::vector<std::string>{});
    if (struck.empty()) break;
    struckCalls.insert(struck);
  }
  // The writes and the rename at least were among the calls that failed.
  EXPECT_EQ(struckCalls.count("write"), 1u);
  EXPECT_EQ(struckCalls.count("rename"), 1u);
}

TEST_P(SaveFaults, ProcessEndingAtEachCall) {
  bool temporaryLeft = false;
  for (int nth = 1; nth <= mostCalls; ++nth) {
    SCOPED_TRACE("call " + std::to_string(nth));
    Session session;
    start();
    int status = inChild([&] {
      std::string struck;
      faultySave(session, nth, file_faults::Fault::endProcess, struck);
      session.key(standin::Key::exit);
      EXPECT_EQ(session.run(), 0);
    });
    if (status == 0) break;
    ASSERT_EQ(status, file_faults::endedStatus);
    expectOldOrNew();
    temporaryLeft = temporaryLeft || !besidesTheList().empty();

    nextSave(session);
    session.key(standin::Key::exit);
    EXPECT_EQ(session.run(), 0);
    EXPECT_EQ(session.messageTexts(), std::vector<std::string>{});
    EXPECT_EQ(besidesTheList(), std::vector<std::string>{});
    std::string file = Session::readListFile();
    // A reload writes the command into an empty description.
    const std::string uptime = line("", "uptime", "false");
    EXPECT_TRUE(file == appended(threeEntries, uptime) ||
                file == appended(appended(threeEntries, line("date", "date", "false")), uptime))
        << standin::quoted(file);
  }
  EXPECT_TRUE(temporaryLeft) << "no ending left a temporary file for the next save to remove";
}

INSTANTIATE_TEST_SUITE_P(Starts, SaveFaults, ::testing::ValuesIn(starts), caseName);
