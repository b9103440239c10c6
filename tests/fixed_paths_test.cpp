// What the plug-in finds at its fixed paths when that is no plain file of
// a size it can hold: never a wait, never a write, nothing lost. At the
// capture path, which anybody may use, a run removes what it can and
// otherwise captures nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>

#include "tests/edit_steps.h"

using namespace edit;
namespace fs = std::filesystem;

namespace {
const std::string unableToOpen = "unable to open\n/var/tuxbox/config/dorvane.xml";
const std::string notSaved = "list file not completely loaded,\nnot saved";

// Everything under the test root: type, inode and, for files, a digest of the bytes.
std::map<std::string, std::string> tree() {
  const std::string root = Session::path("");
  std::map<std::string, std::string> found;
  for (const auto& item : fs::recursive_directory_iterator(root)) {
    std::string fixed = item.path().string().substr(root.size());
    struct stat status {};
    lstat(item.path().c_str(), &status);
    std::string what = std::to_string(status.st_mode) + " " + std::to_string(status.st_ino);
    if (S_ISREG(status.st_mode))
      what += " " + std::to_string(std::hash<std::string>()(Session::readFile(fixed)));
    found[fixed] = what;
  }
  return found;
}

std::string listOfSize(size_t size) {
  std::string file = head + line("one", "true", "false") + tail;
  file.insert(file.size() - tail.size(), size - file.size(), ' ');
  return file;
}

// A blocking open would hold the GUI for good: the alarm ends the test instead.
class HangGuard {
 public:
  HangGuard() { alarm(10); }
  ~HangGuard() { alarm(0); }
};

struct Planted : NamedCase {
  std::function<void()> plant;
  bool atListPath;  // else at the capture path, with a list of one showing entry
  std::vector<std::string> messages;
  std::vector<std::string> rows;  // of the output window
  bool removed;                   // the plant is gone after the run
};

void fifoAt(const char* fixed) { ASSERT_EQ(mkfifo(Session::path(fixed).c_str(), 0600), 0); }
void folderAt(const char* fixed) { fs::create_directory(Session::path(fixed)); }

const Planted plantedCases[] = {
    {{"ListTooLarge"},
     [] { Session::writeListFile(listOfSize((1 << 20) + 1)); },
     true,
     {"list file too large\n/var/tuxbox/config/dorvane.xml", notSaved},
     {},
     false},
    {{"ListPathIsANamedPipe"}, [] { fifoAt(Session::listFile); }, true, {unableToOpen, notSaved}, {}, false},
    {{"ListPathIsAFolder"}, [] { folderAt(Session::listFile); }, true, {unableToOpen, notSaved}, {}, false},
    {{"ListPathLinksToADevice"},
     [] { fs::create_symlink("/dev/zero", Session::path(Session::listFile)); },
     true,
     {unableToOpen, notSaved},
     {},
     false},
    {{"CapturePathIsANamedPipe"},
     [] { fifoAt(Session::captureFile); },
     false,
     {},
     {"command: echo hidden\n", "\n", "hidden\n"},
     true},
    {{"CapturePathIsAFolder"},
     [] { folderAt(Session::captureFile); },
     false,
     {},
     {"... output not captured: cannot remove /tmp/.dorvane"},
     false},
};

using FixedPath = SessionCase<Planted>;
}  // namespace

TEST_P(FixedPath, NothingWaitsAndNothingChanges) {
  const Planted& c = GetParam();
  HangGuard guard;
  if (!c.atListPath) Session::writeListFile(head + line("shown", "echo hidden", "true") + tail);
  c.plant();
  auto before = tree();
  std::vector<std::string> rows = {"not opened"};
  if (c.atListPath) {
    typeInto(session, Session::commandField, "date");
    session.keys({standin::Key::blue, standin::Key::red});
  } else {
    session.key(standin::Key::ok)
        .waitFor([] { return Session::topWindow()->getText() == "information"; }, "the output window")
        .then([&] { rows = Session::rows(Session::topWindow()); })
        .key(standin::Key::exit);
  }
  session.key(standin::Key::exit);
  EXPECT_EQ(session.run(), 0);
  EXPECT_EQ(session.messageTexts(), c.messages);
  if (!c.atListPath) {
    EXPECT_EQ(rows, c.rows);
  }
  if (c.removed) before.erase(Session::captureFile);
  EXPECT_EQ(tree(), before);
}

INSTANTIATE_TEST_SUITE_P(Planted, FixedPath, ::testing::ValuesIn(plantedCases), FixedPath::caseName);
