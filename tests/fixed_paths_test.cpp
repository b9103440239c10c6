// What the plug-in finds at the list file's path when that is no plain
// file of a size it can hold: never a wait, never a write, nothing lost.
// What lies at the capture path is run_test's table of planted files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>

#include "tests/edit_steps.h"
#include "tests/hang_guard.h"

using namespace edit;
namespace fs = std::filesystem;

using namespace messages;

namespace {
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

struct Planted : NamedCase {
  std::function<void()> plant;
  std::vector<std::string> messages;
};

const Planted plantedCases[] = {
    {{"ListTooLarge"}, [] { Session::writeListFile(listOfSize((1 << 20) + 1)); }, {tooLarge, notSaved}},
    {{"ListPathIsANamedPipe"},
     [] { ASSERT_EQ(mkfifo(Session::path(Session::listFile).c_str(), 0600), 0); },
     {unableToOpen, notSaved}},
    {{"ListPathIsAFolder"},
     [] { fs::create_directory(Session::path(Session::listFile)); },
     {unableToOpen, notSaved}},
    {{"ListPathLinksToADevice"},
     [] { fs::create_symlink("/dev/zero", Session::path(Session::listFile)); },
     {unableToOpen, notSaved}},
    // A plain file whose first read fails (at address 0 of the process's memory).
    {{"ListPathLinksToAFileThatCannotBeRead"},
     [] { fs::create_symlink("/proc/self/mem", Session::path(Session::listFile)); },
     {"parse error", notSaved}},
};

using FixedPath = SessionCase<Planted>;
}  // namespace

TEST_P(FixedPath, NothingWaitsAndNothingChanges) {
  const Planted& c = GetParam();
  HangGuard guard;
  c.plant();
  auto before = tree();
  typeInto(session, Session::commandField, "date");
  session.keys({standin::Key::blue, standin::Key::red, standin::Key::exit});
  EXPECT_EQ(session.run(), 0);
  EXPECT_EQ(session.messageTexts(), c.messages);
  EXPECT_EQ(tree(), before);
}

INSTANTIATE_TEST_SUITE_P(Planted, FixedPath, ::testing::ValuesIn(plantedCases), FixedPath::caseName);
