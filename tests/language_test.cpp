// The host's language: the plug-in shows the host's words for its error
// box's caption and its output window's title, in the language that the
// environment names, and every other text as it stands.
#include "standin/language/language.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "standin/view/dump.h"
#include "testkit/list_file.h"
#include "tests/harness.h"

namespace {
using Settings = std::vector<std::pair<const char*, const char*>>;

// The environment's language as `settings` name it, the locales made for
// the tests in reach, taken up by the stand-in as the host takes it at start.
void useLanguage(const Settings& settings) {
  // All four variables are cleared first, so a setting left by an earlier case cannot decide the
  // language of this one.
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) unsetenv(name);
  for (const auto& [name, value] : settings) setenv(name, value, 1);
  // Lets locale names such as de_DE.UTF-8 resolve against the locales built for the tests.
  setenv("LOCPATH", DORVANE_TEST_LOCALES, 1);
  // `ASSERT_TRUE` in a void function only returns from it; the test itself goes on, with the
  // failure recorded.
  ASSERT_TRUE(standin::useTranslations(DORVANE_CATALOGUES));
}

// The output window counts as open once a top window exists that is not the main window.
bool outputWindowOpen() { return Session::topWindow() && Session::topWindow() != Session::mainWindow(); }

// One entry whose command prints "hello"; OK on it opens the output window, whose title the case
// reads.
const std::string helloList = list_file::file(list_file::line("Say hello", "echo hello", "true"));

// The host's words for the error box's caption and the output window's title.
struct Words {
  const char *caption, *title;
};
// The host's words when no catalogue applies; they are the expectation for every case that falls
// back.
const Words english{"Error", "information"};
const Words german{"Fehler", "Information"};
const Words french{"Erreur", "Informations"};

struct LanguageCase : NamedCase {
  Settings settings;
  Words words;
};

// The cases fix the order of the variables. A catalogue-less language in LANGUAGE is skipped
// ("it:fr:de" gives French), LC_MESSAGES wins over LANG, and LC_ALL wins over LC_MESSAGES.
// LANGUAGE wins over a locale, even one that is not installed, but LC_ALL=C turns it off.
const LanguageCase languageCases[] = {
    {{"NoLanguage"}, {}, english},
    {{"LanguageGerman"}, {{"LANGUAGE", "de"}}, german},
    {{"LanguageFrench"}, {{"LANGUAGE", "fr"}}, french},
    {{"LanguageWithoutCatalogue"}, {{"LANGUAGE", "it"}}, english},
    {{"FirstLanguageWithACatalogue"}, {{"LANGUAGE", "it:fr:de"}}, french},
    {{"LangGerman"}, {{"LANG", "de_DE.UTF-8"}}, german},
    {{"MessagesBeforeLang"}, {{"LC_MESSAGES", "fr_FR.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, french},
    {{"AllBeforeMessages"}, {{"LC_ALL", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_FR.UTF-8"}}, german},
    {{"LanguageBeforeLocale"}, {{"LANGUAGE", "fr"}, {"LC_ALL", "de_DE.UTF-8"}}, french},
    {{"LocaleWithoutCatalogue"}, {{"LANG", "C.UTF-8"}}, english},
    {{"LocaleNotInstalled"}, {{"LANG", "nl_NL.UTF-8"}}, english},
    {{"LanguageWithALocaleNotInstalled"}, {{"LANGUAGE", "de"}, {"LANG", "nl_NL.UTF-8"}}, german},
    {{"LanguageInThePlainLocaleNamedOnPurpose"}, {{"LANGUAGE", "de"}, {"LC_ALL", "C"}}, english},
};

class Language : public SessionCase<LanguageCase> {
 protected:
  // Put back to no language, so that later tests see the English words again.
  void TearDown() override { useLanguage({}); }
};

TEST_P(Language, NamesTheErrorBoxAndTheOutputWindow) {
  useLanguage(GetParam().settings);
  Session::writeListFile(helloList);
  std::string title;
  // OK runs the first entry, and the title is read once the output window is open.
  session.key(standin::Key::ok).waitFor(outputWindowOpen, "the output window").then([&title] {
    title = Session::topWindow()->getText();
  });
  // Blue with an empty form.
  session.keys({standin::Key::exit, standin::Key::yellow, standin::Key::blue, standin::Key::exit});
  EXPECT_EQ(session.run(), 0);
  EXPECT_EQ(title, GetParam().words.title);
  // Exactly one message, the one from blue on the emptied form; the output window raises none.
  ASSERT_EQ(session.messages().size(), 1u);
  EXPECT_EQ(session.messages()[0].text, "command not found");
  EXPECT_EQ(session.messages()[0].caption, GetParam().words.caption);
}

INSTANTIATE_TEST_SUITE_P(Environments, Language, ::testing::ValuesIn(languageCases), Language::caseName);
}  // namespace

namespace {
// One entry for each status: the output window, a wait that times out, a command that succeeds,
// and one that exits with 1.
const std::string fourEntries = list_file::file(
    list_file::line("Say hello", "echo hello", "true") + list_file::line("Wait", "sleep 100", "false") +
    list_file::line("Do nothing", "true", "false") + list_file::line("Fail", "false", "false"));

// The main window as the plug-in writes it, with the first entry highlighted.
const std::string mainWindow =
    "window \"Dorvane v1.0.5 by Tavrik\" client (130,100) 460x410 modal\n"
    "  eLabel (10,10) 110x30 deco=eLabel text=\"Command:\"\n"
    "  eTextInputField (130,10) 320x30 deco=eNumber(loaded) text=\"\" help=\"press ok to edit command\" "
    "edithelp=\"Entering command (Yellow a>A)\"\n"
    "  eLabel (10,50) 110x30 deco=eLabel text=\"Description:\"\n"
    "  eTextInputField (130,50) 320x30 deco=eNumber(loaded) text=\"\" help=\"description for command "
    "(optional)\" "
    "edithelp=\"Entering description (Yellow a>A)\"\n"
    "  eCheckbox (10,90) 440x30 deco=eCheckBox text=\"  Show messages ?\" check=0\n"
    "  eListBox (10,135) 440x175 deco=eListBox(loaded) text=\"\" help=\"Command: echo hello\\nshow messages: "
    "true\" "
    "rows=4 rowheight=26 focus\n"
    "    row 0 key=0 text=\"Say hello\" highlight\n"
    "    row 1 key=1 text=\"Wait\"\n"
    "    row 2 key=2 text=\"Do nothing\"\n"
    "    row 3 key=3 text=\"Fail\"\n"
    "  eLabel (30,315) 100x30 deco=eLabel text=\"delete\" align=\"center\" backgroundColor=\"std_dred\" "
    "vcenter=\"\"\n"
    "  eLabel (130,315) 100x30 deco=eLabel text=\"edit\" align=\"center\" backgroundColor=\"std_dgreen\" "
    "vcenter=\"\"\n"
    "  eLabel (230,315) 100x30 deco=eLabel text=\"new\" align=\"center\" backgroundColor=\"std_dyellow\" "
    "vcenter=\"\"\n"
    "  eLabel (330,315) 100x30 deco=eLabel text=\"save\" align=\"center\" backgroundColor=\"std_dblue\" "
    "vcenter=\"\"\n"
    "  eStatusBar (5,360) 450x50 deco=eStatusBar(loaded) text=\"Command: echo hello\\nshow messages: "
    "true\"\n";

// The first entry's output window, its title the host's word.
const std::string outputWindow =
    "window \"Information\" client (70,80) 580x450 modal\n"
    "  eListBox (10,10) 560x430 deco=eListBox text=\"\" rows=3 rowheight=26 focus\n"
    "    row 0 key=0 text=\"command: echo hello\\n\" highlight\n"
    "    row 1 key=0 text=\"\\n\"\n"
    "    row 2 key=0 text=\"hello\\n\"\n";

class InGerman : public ::testing::Test {
 protected:
  void SetUp() override { useLanguage({{"LANGUAGE", "de"}}); }
  void TearDown() override { useLanguage({}); }
  // Queues a wait until the status bar shows `text`, named for the failure report if it never
  // does.
  PluginSession& waitForStatus(const std::string& text) {
    return session.waitFor([text] { return Session::statusText() == text; }, "status " + text);
  }
  Session session;
};

TEST_F(InGerman, EveryOtherTextOfTheWindowsStaysAsWritten) {
  Session::writeListFile(fourEntries);
  session.then([] { EXPECT_EQ(standin::dumpScreen(), mainWindow); });
  session.key(standin::Key::ok).waitFor(outputWindowOpen, "the output window").then([] {
    EXPECT_EQ(standin::dumpScreen(), outputWindow);
  });
  // Exit closes the output window, down and OK start "sleep 100", and moving the clock on by 5000
  // lets its wait run out.
  session.keys({standin::Key::exit, standin::Key::down, standin::Key::ok}).advance(5000);
  waitForStatus("Timeout !!!");
  session.keys({standin::Key::down, standin::Key::ok});
  waitForStatus("OK !");
  session.keys({standin::Key::down, standin::Key::ok});
  waitForStatus("Failed (exit code 1) !");
  // Green fills the form and focuses the command field, and OK starts editing it, so the status
  // bar shows the field's edit help, still in English.
  session.keys({standin::Key::green, standin::Key::ok}).then([] {
    EXPECT_EQ(Session::statusText(), "Entering command (Yellow a>A)");
  });
  // OK ends the edit, yellow empties the form, blue then finds no command, and Exit closes the
  // main window.
  session.keys({standin::Key::ok, standin::Key::yellow, standin::Key::blue, standin::Key::exit});
  EXPECT_EQ(session.run(), 0);
  ASSERT_EQ(session.messages().size(), 1u);
  EXPECT_EQ(session.messages()[0].text, "command not found");
  EXPECT_EQ(session.messages()[0].caption, "Fehler");
}

struct ErrorCase : NamedCase {
  // With no file, none is written, so the load finds no list file.
  std::optional<std::string> file;
  std::vector<std::string> messages;
};

// The "&" in the description makes the load fail. The save that follows is then refused with a
// second message, so the file that was only partly read is not overwritten.
const ErrorCase errorCases[] = {
    {{"MissingListFile"}, std::nullopt, {"unable to open\n/var/tuxbox/config/dorvane.xml"}},
    {{"ParseErrorThenSave"},
     list_file::file(list_file::lineWith("description=\"a&b\" command=\"x\"")),
     {"parse error", "list file not completely loaded,\nnot saved"}},
};

class ErrorInGerman : public SessionCase<ErrorCase> {
 protected:
  void SetUp() override { useLanguage({{"LANGUAGE", "de"}}); }
  void TearDown() override { useLanguage({}); }
};

TEST_P(ErrorInGerman, StaysAsWritten) {
  if (GetParam().file) Session::writeListFile(*GetParam().file);
  // A new entry's save.
  session.keys({standin::Key::yellow, standin::Key::ok})
      .type("x")
      .keys({standin::Key::ok, standin::Key::blue});
  session.key(standin::Key::exit);
  EXPECT_EQ(session.run(), 0);
  // Every message, however many there are, must carry the German caption.
  std::vector<std::string> captions(GetParam().messages.size(), "Fehler");
  EXPECT_EQ(session.messageTexts(), GetParam().messages);
  std::vector<std::string> seen;
  for (const SeenMessage& message : session.messages()) seen.push_back(message.caption);
  EXPECT_EQ(seen, captions);
}

INSTANTIATE_TEST_SUITE_P(Messages, ErrorInGerman, ::testing::ValuesIn(errorCases), ErrorInGerman::caseName);
}  // namespace
