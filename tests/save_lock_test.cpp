// Saves of two GUI processes that meet: one save at a time, the other one
// refused without touching anything and with its form kept; the list file
// is always whole and one of the versions that a save reported as written,
// also for a session that starts meanwhile.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/child_process.h"
#include "tests/edit_steps.h"
#include "tests/file_faults.h"

using namespace edit;

namespace {
using messages::configFolder;
const std::string anotherSave = "sorry, another save is in progress\n/var/tuxbox/config/dorvane.xml";
const std::vector<std::string> none;

// Long enough for a save under an emulator, short of the test's time-out.
constexpr int patienceMs = 20000;

class Pipe {
 public:
  Pipe() {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) == 0) {
      out = ends[0];
      in = ends[1];
    }
  }
  ~Pipe() {
    closeIn();
    if (out >= 0) close(out);
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
  void closeIn() {
    if (in >= 0) close(in);
    in = -1;
  }
  int out = -1, in = -1;
};

// Whether a byte came through `pipe` within the patience.
bool byteFrom(Pipe& pipe) {
  pollfd ready{pipe.out, POLLIN, 0};
  char byte;
  return poll(&ready, 1, patienceMs) == 1 && read(pipe.out, &byte, 1) == 1;
}

// A GUI process of its own, on the files of the test's session, that
// saves the entry `name` (its description and command) as a new one and
// expects `messages` from that save. With `pauseAt`, the save stops
// before the nth call of that function on the list's folder, says so
// through `paused` and waits for a byte from `resume`.
struct Saver {
  std::string name;
  std::vector<std::string> messages;
  std::string pauseAt = "";
  int nth = 1;
};

pid_t startSaver(const Saver& saver, Pipe& paused, Pipe& resume) {
  return startChild([&] {
    Session session(Session::Root::shared);
    file_faults::pauseThrough(paused.in, resume.out);
    typeInto(session, Session::commandField, saver.name);
    typeInto(session, Session::descriptionField, saver.name);
    session.then([&] {
      if (!saver.pauseAt.empty())
        file_faults::arm(Session::path(configFolder), saver.nth, file_faults::Fault::pause, saver.pauseAt);
      standin::pressKey(standin::Key::blue);
      file_faults::disarm();
      // A save refused for another one leaves the form for a next try.
      bool refused = saver.messages == std::vector<std::string>{anotherSave};
      EXPECT_EQ(form(), (Form{refused ? saver.name : "", refused ? saver.name : "", 0}));
    });
    session.key(standin::Key::exit);
    EXPECT_EQ(session.run(), 0);
    EXPECT_EQ(session.messageTexts(), saver.messages);
  });
}

// A session that starts meanwhile finds a whole list with these rows.
void expectReadMeanwhile(const std::vector<std::string>& rows) {
  int status = inChild([&] {
    Session session(Session::Root::shared);
    session.then([&] { EXPECT_EQ(Session::rows(), rows); }).key(standin::Key::exit);
    EXPECT_EQ(session.run(), 0);
    EXPECT_EQ(session.messageTexts(), none);
  });
  EXPECT_EQ(status, 0);
}

const std::string withDate = appended(threeEntries, line("date", "date", "false"));
const std::string withUptime = appended(threeEntries, line("uptime", "uptime", "false"));
const std::vector<std::string> threeRows = {"One", "Two", "Three"};

// The first save, of "date", stops at a call; the second, of "uptime",
// starts and ends meanwhile, then a third session reads the list; then
// the first one goes on.
struct Meeting : NamedCase {
  Saver first, second;
  std::vector<std::string> rowsMeanwhile;
  std::string listAfter;
};

const Meeting meetings[] = {
    // The first has written its file and waits to rename it; the second
    // finds the file at the temporary name held.
    {{"SecondComesBeforeTheRename"},
     {"date", none, "rename"},
     {"uptime", {anotherSave}},
     threeRows,
     withDate},
    // The second's file stays empty while the first waits: the order of
    // the report, with the roles swapped.
    {{"SecondComesBeforeTheFirstWrite"},
     {"date", none, "write"},
     {"uptime", {anotherSave}},
     threeRows,
     withDate},
    // The first created its file but holds no lock yet: the second takes
    // it for a leftover and saves; the first finds the name no longer
    // its own and writes nothing.
    {{"SecondComesBeforeTheLock"},
     {"date", {anotherSave}, "flock"},
     {"uptime", none},
     {"One", "Two", "Three", "uptime"},
     withUptime},
    // The first's file is in place; only the folder's sync is left. The
    // second reads it and saves after it.
    {{"SecondComesBeforeTheFolderSync"},
     {"date", none, "fsync", 2},
     {"uptime", none},
     {"One", "Two", "Three", "date", "uptime"},
     appended(withDate, line("uptime", "uptime", "false"))},
};

using SavesMeeting = SessionCase<Meeting>;
}  // namespace

TEST_P(SavesMeeting, OneSaveAtATime) {
  const Meeting& c = GetParam();
  Session::writeListFile(threeEntries);
  Pipe paused, resume, unused;
  pid_t first = startSaver(c.first, paused, resume);
  ASSERT_GT(first, 0);
  bool stopped = byteFrom(paused);
  EXPECT_TRUE(stopped) << "the first save never came to " << c.first.pauseAt;
  if (stopped) {
    EXPECT_EQ(waitForChild(startSaver(c.second, unused, unused)), 0);
    expectReadMeanwhile(c.rowsMeanwhile);
  }
  ASSERT_EQ(write(resume.in, "", 1), 1);
  EXPECT_EQ(waitForChild(first), 0);
  EXPECT_EQ(Session::readListFile(), c.listAfter);
  EXPECT_EQ(folderContents(configFolder), std::vector<std::string>{"dorvane.xml"});
}

INSTANTIATE_TEST_SUITE_P(Orders, SavesMeeting, ::testing::ValuesIn(meetings), SavesMeeting::caseName);

// Two GUI processes save one new entry after another as fast as they can,
// while this one reads the list file over and over. Each save either puts
// its version in place or is refused for the other one's; every list read
// is whole, and holds only entries of saves that reported success.
namespace {
constexpr int savesPerProcess = 100;

// The commands of a list file's entries; false where it is not a whole
// list as a save writes it.
bool commandsOf(const std::string& file, std::vector<std::string>& commands) {
  static const std::regex entry(
      "\t<shell description=\"[^\"]*\" command=\"([^\"]*)\" message=\"(?:false|true)\" />\n");
  if (file.compare(0, list_file::head.size(), list_file::head) != 0 ||
      file.size() < list_file::head.size() + tail.size() ||
      file.compare(file.size() - tail.size(), tail.size(), tail) != 0)
    return false;
  std::string entries =
      file.substr(list_file::head.size(), file.size() - list_file::head.size() - tail.size());
  commands.clear();
  for (std::sregex_iterator match(entries.begin(), entries.end(), entry), end; match != end; ++match)
    commands.push_back((*match)[1]);
  return std::regex_replace(entries, entry, "").empty();
}

// Saves "p<process>-<i>" over and over, a random number of key presses
// apart; one line a save, its command and "saved" or "refused", goes
// through `results`.
void saveOverAndOver(int process, unsigned seed, int results) {
  Session session(Session::Root::shared);
  std::minstd_rand random(seed + unsigned(process));
  for (int i = 0; i < savesPerProcess; ++i) {
    std::string command = "p" + std::to_string(process) + "-" + std::to_string(i);
    for (unsigned moves = random() % 16; moves > 0; --moves) session.key(standin::Key::down);
    session.key(standin::Key::yellow);
    typeInto(session, Session::commandField, command);
    session.then([&session, command, results] {
      size_t before = session.messages().size();
      standin::pressKey(standin::Key::blue);
      bool saved = session.messages().size() == before;
      if (!saved) {
        EXPECT_EQ(session.messages().back().text, anotherSave);
      }
      std::string result = command + (saved ? " saved\n" : " refused\n");
      EXPECT_EQ(write(results, result.data(), result.size()), ssize_t(result.size()));
    });
  }
  session.key(standin::Key::exit);
  EXPECT_EQ(session.run(), 0);
}
}  // namespace

TEST(SavesAtRandom, TwoProcessesSavingOverAndOver) {
  unsigned seed = unsigned(std::chrono::steady_clock::now().time_since_epoch().count());
  SCOPED_TRACE("seed " + std::to_string(seed));
  Session session;
  Session::writeListFile(threeEntries);
  Pipe results;
  fcntl(results.out, F_SETFL, O_NONBLOCK);
  pid_t savers[] = {startChild([&] { saveOverAndOver(0, seed, results.in); }),
                    startChild([&] { saveOverAndOver(1, seed, results.in); })};
  results.closeIn();

  std::set<std::string> versions;
  std::string lines;
  int reads = 0;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(3 * patienceMs / 2);
  for (bool open = true; open && std::chrono::steady_clock::now() < deadline;) {
    std::string file = Session::readListFile();
    ++reads;
    versions.insert(file);
    char buffer[4096];
    ssize_t count;
    while ((count = read(results.out, buffer, sizeof buffer)) > 0) lines.append(buffer, size_t(count));
    open = count != 0;
  }
  for (pid_t saver : savers) EXPECT_EQ(waitForChild(saver), 0);

  std::set<std::string> saved = {"echo 1", "echo 2", "echo 3"};
  int savedCount = 0, refusedCount = 0;
  std::istringstream outcomes(lines);
  for (std::string command, outcome; outcomes >> command >> outcome;) {
    if (outcome == "saved") {
      saved.insert(command);
      ++savedCount;
    }
    if (outcome == "refused") ++refusedCount;
  }
  EXPECT_EQ(savedCount + refusedCount, 2 * savesPerProcess);
  versions.insert(Session::readListFile());
  for (const std::string& version : versions) {
    std::vector<std::string> commands;
    EXPECT_TRUE(commandsOf(version, commands)) << standin::quoted(version);
    for (const std::string& command : commands)
      EXPECT_EQ(saved.count(command), 1u) << command << " was refused";
  }
  EXPECT_EQ(folderContents(configFolder), std::vector<std::string>{"dorvane.xml"});
  std::printf("%d saves, %d refused for the other's, %d reads, %zu versions seen\n", savedCount, refusedCount,
              reads, versions.size());
}
