// Saving the list: the bytes of the written file, values that survive a
// save and a reload unchanged, and what a failed or refused save leaves.
#include <gtest/gtest.h>
#include <sys/fsuid.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <numeric>
#include <optional>

#include "host/elistbox.h"
#include "standin/widgets/readback.h"
#include "tests/edit_steps.h"

using namespace edit;
namespace fs = std::filesystem;
using namespace messages;

namespace {
struct BytesCase : NamedCase {
  std::string file;  // empty: no list file at start
  std::function<void(Session&)> steps;
  std::string written;
  std::vector<std::string> rows;  // after the reload
};

const BytesCase bytesCases[] = {
    {{"FirstSaveCreatesAMissingFile"},
     "",
     [](Session& s) {
       typeInto(s, Session::commandField, "date");
       s.key(standin::Key::blue);
     },
     head + line("", "date", "false") + tail,
     {""}},
    {{"EntryWithoutDescriptionIsWrittenWithItsCommand"},
     head + lineWith("command=\"uptime\"") + line("", "df", "true") + tail,
     [](Session& s) {
       typeInto(s, Session::commandField, "date");
       s.key(standin::Key::blue);
     },
     head + line("uptime", "uptime", "false") + line("df", "df", "true") + line("", "date", "false") + tail,
     {"uptime", "df", ""}},
};

using SaveBytes = SessionCase<BytesCase>;
}  // namespace

TEST_P(SaveBytes, FileAndRowsAfterTheReload) {
  const BytesCase& c = GetParam();
  if (!c.file.empty()) Session::writeListFile(c.file);
  c.steps(session);
  session.then([&] {
    EXPECT_EQ(Session::readListFile(), c.written);
    EXPECT_EQ(Session::rows(), c.rows);
    std::vector<int> keys(c.rows.size());
    std::iota(keys.begin(), keys.end(), 0);
    EXPECT_EQ(Session::rowKeys(), keys);
    EXPECT_EQ(form(), (Form{"", "", 0}));
    EXPECT_EQ(Session::focus(), Session::list());
  });
  session.key(standin::Key::exit);
  EXPECT_EQ(session.run(), 0);
  std::vector<std::string> expected;
  if (c.file.empty()) expected.push_back(unableToOpen);
  EXPECT_EQ(session.messageTexts(), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveBytes, ::testing::ValuesIn(bytesCases), SaveBytes::caseName);

// What the form or the reader can hold comes back unchanged from a save and
// the reload: green after it shows the very bytes that were typed or read.
namespace {
struct RoundTrip : NamedCase {
  std::string file;  // what is loaded first; empty: the values are typed
  std::string command, description;
};

std::string allLatin1() {
  std::string bytes;
  for (int c = 0x80; c <= 0xff; ++c) bytes += char(c);
  return bytes;
}

const RoundTrip roundTrips[] = {
    {{"Quotes"}, "", "echo \"hi\" 'there'", "\"quoted\""},
    {{"AmpersandsAndAngles"}, "", "a && b > /tmp/x < /dev/null", "&amp; &lt; &#9;"},
    {{"TabsLineFeedsAndReturns"}, "", "printf 'a\tb\n'\r\n", "\t two\nlines \t"},
    {{"EveryLatin1Byte"}, "", "echo " + allLatin1(), allLatin1()},
    {{"LeadingAndTrailingBlanks"}, "", "  ls  ", "  "},
    {{"ReferencesReadFromTheFile"},
     head + lineWith("description=\"&quot;q&quot; &amp; &lt;&gt; &#9;&#10;&#13;\" command=\"a&#x9;b\"") +
         tail,
     "a\tb",
     "\"q\" & <> \t\n\r"},
};

using SaveRoundTrip = SessionCase<RoundTrip>;
}  // namespace

TEST_P(SaveRoundTrip, GreenShowsTheSameBytesAfterTheReload) {
  const RoundTrip& c = GetParam();
  Session::writeListFile(c.file.empty() ? head + tail : c.file);
  if (c.file.empty()) {
    typeInto(session, Session::commandField, c.command);
    typeInto(session, Session::descriptionField, c.description);
  } else {
    session.key(standin::Key::green).then([&] { EXPECT_EQ(form(), (Form{c.command, c.description, 0})); });
  }
  session.keys({standin::Key::blue, standin::Key::green}).then([&] {
    EXPECT_EQ(form(), (Form{c.command, c.description, 0}));
    EXPECT_EQ(Session::rows(), std::vector<std::string>{c.description});
  });
  session.key(standin::Key::exit);
  EXPECT_EQ(session.run(), 0);
  EXPECT_TRUE(session.messages().empty()) << standin::quoted(Session::readListFile());
}

INSTANTIATE_TEST_SUITE_P(Values, SaveRoundTrip, ::testing::ValuesIn(roundTrips), SaveRoundTrip::caseName);

// A save that cannot write keeps the old file as it was, leaves no
// temporary file behind, names the failure, and still empties the form and
// reloads, which drops the entry that was to be added.
namespace {
struct Fault {
  std::function<void()> impose, lift;
};

struct Failure : NamedCase {
  Fault fault;
  std::string message;
};

rlimit savedLimit;
void (*savedHandler)(int);

// Root passes over permission bits; with another file system user the
// config folder's bits, here `folderMode`, hold again.
Fault asAnotherUser(fs::perms folderMode) {
  return {[folderMode] {
            fs::permissions(Session::path(configFolder), folderMode);
            setfsuid(65534);
          },
          [] {
            setfsuid(getuid());
            fs::permissions(Session::path(configFolder), fs::perms(0755));
          }};
}

const Failure failures[] = {
    // A limit on file sizes fails the writes as a full file system would.
    {{"FileSystemFull"},
     {[] {
        savedHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &savedLimit);
        rlimit small = savedLimit;
        small.rlim_cur = 100;
        setrlimit(RLIMIT_FSIZE, &small);
      },
      [] {
        setrlimit(RLIMIT_FSIZE, &savedLimit);
        std::signal(SIGXFSZ, savedHandler);
      }},
     couldNotWrite},
    // A folder where the user may not make files.
    {{"UnwritableFolder"}, asAnotherUser(fs::perms(0555)), couldNotCreate},
    // A folder where the user may make files, but a list file (of root,
    // 0644) that the user could not write in place: it stays.
    {{"FileTheUserMayNotWrite"}, asAnotherUser(fs::perms(0777)), couldNotCreate},
};

using SaveFailure = SessionCase<Failure>;
}  // namespace

TEST_P(SaveFailure, OldFileStaysAndTheMessageSaysWhy) {
  const Failure& c = GetParam();
  Session::writeListFile(threeEntries);
  fs::permissions(Session::path(Session::listFile), fs::perms(0644));
  typeInto(session, Session::commandField, "date");
  session.then([&] {
    c.fault.impose();
    standin::pressKey(standin::Key::blue);
    c.fault.lift();
    EXPECT_EQ(form(), (Form{"", "", 0}));
    EXPECT_EQ(Session::rows(), (std::vector<std::string>{"One", "Two", "Three"}));
  });
  session.key(standin::Key::exit);
  EXPECT_EQ(session.run(), 0);
  EXPECT_EQ(session.messageTexts(), std::vector<std::string>{c.message});
  EXPECT_EQ(Session::readListFile(), threeEntries);
  EXPECT_EQ(folderContents(configFolder), std::vector<std::string>{"dorvane.xml"});
}

INSTANTIATE_TEST_SUITE_P(Conditions, SaveFailure, ::testing::ValuesIn(failures), SaveFailure::caseName);

// After a load that did not read the whole file, a save would drop the rest
// of it: nothing is written and the form keeps what was typed.
namespace {
struct Refusal : NamedCase {
  std::string file;
  std::string loadMessage;
  standin::Key key;
};

const std::string missingCommand = head + line("One", "echo 1", "true") + lineWith("description=\"Two\"") +
                                   line("Three", "echo 3", "true") + tail;

const Refusal refusals[] = {
    {{"BlueAfterAParseError"}, head + line("a&b", "x", "true") + tail, "parse error", standin::Key::blue},
    {{"BlueAfterAnEntryWithoutCommand"}, missingCommand, "entry command not found", standin::Key::blue},
    {{"RedAfterAnEntryWithoutCommand"}, missingCommand, "entry command not found", standin::Key::red},
};

using SaveRefused = SessionCase<Refusal>;
}  // namespace

TEST_P(SaveRefused, FileAndFormStay) {
  const Refusal& c = GetParam();
  typeInto(session, Session::commandField, "date");
  ino_t before = writeListGetInode(c.file);
  session.key(c.key).then([] { EXPECT_EQ(form(), (Form{"date", "", 0})); });
  session.key(standin::Key::exit);
  EXPECT_EQ(session.run(), 0);
  EXPECT_EQ(session.messageTexts(), (std::vector<std::string>{c.loadMessage, notSaved}));
  EXPECT_EQ(Session::readListFile(), c.file);
  EXPECT_EQ(inodeOf(Session::listFile), before);
}

INSTANTIATE_TEST_SUITE_P(IncompleteLoads, SaveRefused, ::testing::ValuesIn(refusals), SaveRefused::caseName);

// Files that load with a message or with characters the list cannot hold:
// what shows, then red and blue. A save goes ahead only where it loses
// nothing; otherwise the file keeps its bytes and its inode.
namespace {
struct OddFile : NamedCase {
  std::string file;
  std::vector<std::string> rows, loadMessages;
  std::string written;  // empty: the file stays as it was
};

const OddFile oddFiles[] = {
    {{"CharacterBeyondLatin1InADescription"},
     head + line("euro &#x20AC;", "echo 1", "true") + line("Two", "echo 2", "false") + tail,
     {"euro \x1A", "Two"},
     {},
     ""},
    {{"CharacterBeyondLatin1InACommand"},
     head + line("One", "echo 1", "true") + line("Smile", "echo &#x263A;", "false") + tail,
     {"One", "Smile"},
     {},
     ""},
    {{"CharacterBeyondLatin1InAMessageOnlyMakesItFalse"},
     head + line("One", "echo 1", "true&#x263A;") + tail,
     {"One"},
     {},
     head + line("", "date", "false") + tail},
    {{"EmptyFileIsReplacedByTheFirstSave"}, "", {}, {"parse error"}, head + line("", "date", "false") + tail},
    {{"FileOfBlanksStays"}, " \n\t \n", {}, {"parse error"}, ""},
    {{"FileOfTheDeclarationOnlyStays"},
     "<?xml version=\"1.0\" encoding=\"iso-8859-1\" ?>\n",
     {},
     {"parse error"},
     ""},
};

using SaveAfterOddFile = SessionCase<OddFile>;
}  // namespace

TEST_P(SaveAfterOddFile, RowsThenRedAndBlue) {
  const OddFile& c = GetParam();
  ino_t before = writeListGetInode(c.file);
  session.then([&] { EXPECT_EQ(Session::rows(), c.rows); });
  session.key(standin::Key::red);
  typeInto(session, Session::commandField, "date");
  session.key(standin::Key::blue).key(standin::Key::exit);
  EXPECT_EQ(session.run(), 0);

  std::vector<std::string> messages = c.loadMessages;
  if (c.written.empty()) {
    if (!c.rows.empty()) messages.push_back(notSaved);  // red, on a list that has entries
    messages.push_back(notSaved);                       // blue
    EXPECT_EQ(Session::readListFile(), c.file);
    EXPECT_EQ(inodeOf(Session::listFile), before);
  } else {
    EXPECT_EQ(Session::readListFile(), c.written);
  }
  EXPECT_EQ(session.messageTexts(), messages);
}

INSTANTIATE_TEST_SUITE_P(Files, SaveAfterOddFile, ::testing::ValuesIn(oddFiles), SaveAfterOddFile::caseName);

namespace {
class Save : public ::testing::Test {
 protected:
  Session session;
};
}  // namespace

// The delete mode ends with the red key's save: a command typed afterwards
// is appended, and the entry at the highlight stays.
TEST_F(Save, BlueAfterRedAppends) {
  Session::writeListFile(threeEntries);
  session.keys({standin::Key::down, standin::Key::red, standin::Key::up});
  typeInto(session, Session::commandField, "date");
  session.key(standin::Key::blue).key(standin::Key::exit);
  EXPECT_EQ(session.run(), 0);
  EXPECT_TRUE(session.messages().empty());
  EXPECT_EQ(Session::readListFile(), head + line("One", "echo 1", "true") + line("Three", "echo 3", "true") +
                                         line("", "date", "false") + tail);
}

// A new entry that neither its save nor the reload after it could take in
// (no list file, and none could be made) stays in the window's records
// without a row, and the next save writes it before its own.
TEST_F(Save, NewEntryThatNoFileTookIsWrittenByTheNextSave) {
  typeInto(session, Session::commandField, "first");
  session.then([] {
    fs::permissions(Session::path(configFolder), fs::perms(0555));
    setfsuid(65534);
    standin::pressKey(standin::Key::blue);
    setfsuid(getuid());
    fs::permissions(Session::path(configFolder), fs::perms(0755));
    EXPECT_EQ(Session::rows(), std::vector<std::string>{});
  });
  typeInto(session, Session::commandField, "second");
  session.key(standin::Key::blue).key(standin::Key::exit);
  EXPECT_EQ(session.run(), 0);
  EXPECT_EQ(session.messageTexts(), (std::vector<std::string>{unableToOpen, couldNotCreate, unableToOpen}));
  EXPECT_EQ(Session::readListFile(), head + line("", "first", "false") + line("", "second", "false") + tail);
}

// The reload puts the highlight on the first entry, and green edits it.
TEST_F(Save, GreenAfterDeletingTheLastEntryEditsTheHighlightedOne) {
  Session::writeListFile(threeEntries);
  session.keys({standin::Key::down, standin::Key::down, standin::Key::red, standin::Key::green}).then([] {
    EXPECT_EQ(standin::currentIndex(*Session::list()), 0);
    EXPECT_EQ(form(), (Form{"echo 1", "One", 1}));
  });
  session.key(standin::Key::exit);
  EXPECT_EQ(session.run(), 0);
  EXPECT_EQ(Session::readListFile(),
            head + line("One", "echo 1", "true") + line("Two", "echo 2", "false") + tail);
}

// A host that reports a highlight beyond the entries: green finds nothing
// to edit and leaves the form and the mode alone.
TEST_F(Save, GreenWithTheHighlightPastTheEndDoesNothing) {
  Session::writeListFile(threeEntries);
  typeInto(session, Session::commandField, "date");
  session.then([] {
    eListBox<eListBoxEntryText> elsewhere(Session::mainWindow());
    auto* row = new eListBoxEntryText(&elsewhere, "beyond", 3);
    static_cast<eListBox<eListBoxEntryText>*>(Session::list())->selchanged.emit(row);
  });
  session.key(standin::Key::green).then([] { EXPECT_EQ(form(), (Form{"date", "", 0})); });
  session.key(standin::Key::blue).key(standin::Key::exit);
  EXPECT_EQ(session.run(), 0);
  EXPECT_TRUE(session.messages().empty());
  EXPECT_EQ(Session::readListFile(), head + line("One", "echo 1", "true") + line("Two", "echo 2", "false") +
                                         line("Three", "echo 3", "true") + line("", "date", "false") + tail);
}

// A save keeps the mode of the file it replaces; a new file is readable by all.
namespace {
struct ModeCase : NamedCase {
  std::optional<fs::perms> before;  // none: no list file yet
  fs::perms after;
};

const ModeCase modeCases[] = {
    {{"PrivateFileStaysPrivate"}, fs::perms(0600), fs::perms(0600)},
    {{"GroupWritableFileStaysSo"}, fs::perms(0660), fs::perms(0660)},
    {{"NewFileIsReadableByAll"}, std::nullopt, fs::perms(0644)},
};

using SaveMode = SessionCase<ModeCase>;
}  // namespace

TEST_P(SaveMode, OfTheFileAfterTheSave) {
  const ModeCase& c = GetParam();
  if (c.before) {
    Session::writeListFile(threeEntries);
    fs::permissions(Session::path(Session::listFile), *c.before);
    session.key(standin::Key::red);
  } else {
    typeInto(session, Session::commandField, "date");
    session.key(standin::Key::blue);
  }
  session.key(standin::Key::exit);
  EXPECT_EQ(session.run(), 0);
  EXPECT_EQ(fs::status(Session::path(Session::listFile)).permissions(), c.after);
}

INSTANTIATE_TEST_SUITE_P(Modes, SaveMode, ::testing::ValuesIn(modeCases), SaveMode::caseName);

// A list file that is a symbolic link stays one; the file it names is replaced.
namespace {
struct Link : NamedCase {
  std::vector<std::pair<std::string, std::string>> links;  // link, what it points to
  std::string target;                                      // the file that holds the list
  bool targetExists;
};

const std::string realList = "/var/lists/real.xml";

const Link linkCases[] = {
    {{"Relative"}, {{Session::listFile, "../../lists/real.xml"}}, realList, true},
    {{"Absolute"}, {{Session::listFile, Session::path(realList)}}, realList, true},
    {{"LinkToALink"},
     {{Session::listFile, "middle.xml"}, {"/var/tuxbox/config/middle.xml", "../../lists/real.xml"}},
     realList,
     true},
    {{"DanglingLinkCreatesItsTarget"}, {{Session::listFile, "../../lists/real.xml"}}, realList, false},
};

using SaveThroughLink = SessionCase<Link>;
}  // namespace

TEST_P(SaveThroughLink, TheLinkStaysAndItsTargetIsReplaced) {
  const Link& c = GetParam();
  fs::create_directories(Session::path("/var/lists"));
  if (c.targetExists) Session::writeFile(c.target, threeEntries);
  for (const auto& [link, to] : c.links) fs::create_symlink(to, Session::path(link));
  if (c.targetExists) {
    session.keys({standin::Key::down, standin::Key::red});
  } else {
    typeInto(session, Session::commandField, "date");
    session.key(standin::Key::blue);
  }
  session.key(standin::Key::exit);
  EXPECT_EQ(session.run(), 0);
  for (const auto& [link, to] : c.links) {
    ASSERT_TRUE(fs::is_symlink(Session::path(link))) << link;
    EXPECT_EQ(fs::read_symlink(Session::path(link)), to);
  }
  EXPECT_EQ(Session::readFile(c.target),
            c.targetExists ? head + line("One", "echo 1", "true") + line("Three", "echo 3", "true") + tail
                           : head + line("", "date", "false") + tail);
  EXPECT_EQ(folderContents("/var/lists"), std::vector<std::string>{"real.xml"});
}

INSTANTIATE_TEST_SUITE_P(Links, SaveThroughLink, ::testing::ValuesIn(linkCases), SaveThroughLink::caseName);
