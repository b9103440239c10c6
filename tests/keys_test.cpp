// The colour keys of the main window: what each does with an empty and a
// filled list, what a blue key saves after the keys before it, and that
// every other event gets the default window handling.
#include <gtest/gtest.h>

#include <functional>
#include <numeric>
#include <utility>

#include "host/eaction.h"
#include "standin/keys/remote.h"
#include "standin/widgets/actions.h"
#include "tests/edit_steps.h"

using namespace edit;

namespace {
// The list file with no entries: only what `head` and `tail` hold, so the list starts without rows
// and the form starts empty.
const std::string emptyList = head + tail;
// The second entry has no description, so its record holds its command.
const std::string filledList =
    head + line("Uptime", "uptime", "true") + lineWith("command=\"ls -l /tmp\" message=\"false\"") + tail;
const std::string uptime = line("Uptime", "uptime", "true");
// The second entry as any rewrite writes it back: its record had no description, and the rewrite
// gives it its command as one. Every expected file therefore holds this line, not the `lineWith`
// record it was loaded from.
const std::string listing = line("ls -l /tmp", "ls -l /tmp", "false");

// Which widget must hold the focus once the key has been handled; `widgetFor` turns it into the
// session's widget.
enum class Focus { list, command, description };
// Marks a case that expects no rewrite at all; the test then checks both the bytes and the inode
// of the list file.
const std::string unchanged = "(unchanged)";

// The default for `before`: the key is delivered on the list as loaded, with the first entry
// highlighted.
void nothing(Session&) {}

// A row of the table, filled field by field by name.
struct KeyCase : NamedRow<KeyCase> {
  // Written as the list file before the session starts.
  std::string file;
  // Steps queued on the session ahead of the key; they go through the window as keys and typing,
  // unlike `key`, which is delivered straight to the main window.
  std::function<void(Session&)> before = nothing;
  // Only its action is used: `actionOf(key)` is delivered to the main window as an `evtAction`
  // event.
  standin::Key key = standin::Key::ok;
  std::string fileAfter = unchanged;  // `unchanged`: not rewritten at all
  std::vector<std::string> messages;
  // Command, description and check state, as `form()` reads them right after the key.
  // GreenFillsTheFormFromTheFirst, for example, expects {"uptime", "Uptime", 1} from an entry
  // whose message flag is "true".
  Form formAfter{"", "", 0};
  Focus focusAfter = Focus::list;
  // The row texts after the key. Their keys must run 0, 1, ... with no gaps, so a row deleted from
  // the middle renumbers the rows below it.
  std::vector<std::string> rowsAfter;  // with keys 0, 1, ... in order

  // Each setter stores its value through `set` and returns the row, so a case reads as one chain.
  // Fields it leaves alone keep the defaults above.
  KeyCase& onList(std::string bytes) { return set(file, std::move(bytes)); }
  KeyCase& after(std::function<void(Session&)> steps) { return set(before, std::move(steps)); }
  KeyCase& pressing(standin::Key pressed) { return set(key, pressed); }
  KeyCase& writes(std::string bytes) { return set(fileAfter, std::move(bytes)); }
  KeyCase& leavesTheFile() { return set(fileAfter, unchanged); }
  KeyCase& says(std::vector<std::string> texts) { return set(messages, std::move(texts)); }
  KeyCase& formBecomes(Form form) { return set(formAfter, std::move(form)); }
  KeyCase& focusOn(Focus focus) { return set(focusAfter, focus); }
  KeyCase& rowsBecome(std::vector<std::string> rows) { return set(rowsAfter, std::move(rows)); }
};

// `row("Name")` starts a case with that name; `caseName` later names its test after it.
constexpr auto row = &KeyCase::named;

// Each row runs in a session of its own, on a fresh list file.
const KeyCase keyCases[] = {
    row("RedOnEmptyList")
        .onList(emptyList)
        .after([](Session& s) { typeInto(s, Session::descriptionField, "keep"); })
        .pressing(standin::Key::red)
        .leavesTheFile()
        .formBecomes({"", "keep", 0})
        .focusOn(Focus::description)
        .rowsBecome({}),
    row("RedOnFilledListDeletesTheFirst")
        .onList(filledList)
        .pressing(standin::Key::red)
        .writes(head + listing + tail)
        .formBecomes({"", "", 0})
        .focusOn(Focus::list)
        .rowsBecome({"ls -l /tmp"}),
    row("RedDeletesTheHighlighted")
        .onList(filledList)
        .after([](Session& s) { s.key(standin::Key::down); })
        .pressing(standin::Key::red)
        .writes(head + uptime + tail)
        .formBecomes({"", "", 0})
        .focusOn(Focus::list)
        .rowsBecome({"Uptime"}),
    row("RedDropsWhatTheFormHolds")
        .onList(filledList)
        .after([](Session& s) { typeInto(s, Session::commandField, "date"); })
        .pressing(standin::Key::red)
        .writes(head + listing + tail)
        .formBecomes({"", "", 0})
        .focusOn(Focus::list)
        .rowsBecome({"ls -l /tmp"}),
    row("GreenOnEmptyList")
        .onList(emptyList)
        .after([](Session& s) { typeInto(s, Session::descriptionField, "keep"); })
        .pressing(standin::Key::green)
        .leavesTheFile()
        .formBecomes({"", "keep", 0})
        .focusOn(Focus::description)
        .rowsBecome({}),
    row("GreenFillsTheFormFromTheFirst")
        .onList(filledList)
        .pressing(standin::Key::green)
        .leavesTheFile()
        .formBecomes({"uptime", "Uptime", 1})
        .focusOn(Focus::command)
        .rowsBecome({"Uptime", ""}),
    row("GreenOnEntryWithoutDescriptionGivesItsCommand")
        .onList(filledList)
        .after([](Session& s) { s.key(standin::Key::down); })
        .pressing(standin::Key::green)
        .leavesTheFile()
        .formBecomes({"ls -l /tmp", "ls -l /tmp", 0})
        .focusOn(Focus::command)
        .rowsBecome({"Uptime", ""}),
    row("YellowOnEmptyList")
        .onList(emptyList)
        .after([](Session& s) {
          // Both fields are filled and the box is toggled first, so the case shows that yellow
          // empties all three and moves the focus to the command field, even on an empty list.
          typeInto(s, Session::commandField, "x");
          typeInto(s, Session::descriptionField, "y");
          toggleCheck(s);
        })
        .pressing(standin::Key::yellow)
        .leavesTheFile()
        .formBecomes({"", "", 0})
        .focusOn(Focus::command)
        .rowsBecome({}),
    row("YellowOnFilledListAfterGreen")
        .onList(filledList)
        .after([](Session& s) { s.key(standin::Key::green); })
        .pressing(standin::Key::yellow)
        .leavesTheFile()
        .formBecomes({"", "", 0})
        .focusOn(Focus::command)
        .rowsBecome({"Uptime", ""}),
    row("BlueOnEmptyListAppends")
        .onList(emptyList)
        .after([](Session& s) {
          // The typed description becomes the row text "Date", and the check stays "false" because
          // it was never toggled.
          typeInto(s, Session::commandField, "date");
          typeInto(s, Session::descriptionField, "Date");
        })
        .pressing(standin::Key::blue)
        .writes(head + line("Date", "date", "false") + tail)
        .formBecomes({"", "", 0})
        .focusOn(Focus::list)
        .rowsBecome({"Date"}),
    row("BlueOnFilledListAppendsLast")
        .onList(filledList)
        .after([](Session& s) {
          // No description is typed. The new entry is written with an empty one, not its command,
          // and shows as an empty row; the toggled box is written as "true".
          typeInto(s, Session::commandField, "date");
          toggleCheck(s);
        })
        .pressing(standin::Key::blue)
        .writes(head + uptime + listing + line("", "date", "true") + tail)
        .formBecomes({"", "", 0})
        .focusOn(Focus::list)
        .rowsBecome({"Uptime", "ls -l /tmp", ""}),
    row("BlueWithEmptyFormOnEmptyList")
        .onList(emptyList)
        .pressing(standin::Key::blue)
        .leavesTheFile()
        .says({"command not found"})
        .formBecomes({"", "", 0})
        .focusOn(Focus::command)
        .rowsBecome({}),
    row("BlueWithEmptyFormOnFilledList")
        .onList(filledList)
        .pressing(standin::Key::blue)
        .leavesTheFile()
        .says({"command not found"})
        .formBecomes({"", "", 0})
        .focusOn(Focus::command)
        .rowsBecome({"Uptime", ""}),
    row("BlueWithOnlyADescription")
        .onList(filledList)
        .after([](Session& s) { typeInto(s, Session::descriptionField, "only"); })
        .pressing(standin::Key::blue)
        .leavesTheFile()
        .says({"command not found"})
        .formBecomes({"", "only", 0})
        .focusOn(Focus::command)
        .rowsBecome({"Uptime", ""}),
    // Such a command would be written empty and stop the next load.
    row("BlueWithACommandOfControlBytesOnly")
        .onList(filledList)
        .after([](Session& s) { typeInto(s, Session::commandField, "\x01\x1f"); })
        .pressing(standin::Key::blue)
        .leavesTheFile()
        .says({"command not found"})
        .formBecomes({"\x01\x1f", "", 0})
        .focusOn(Focus::command)
        .rowsBecome({"Uptime", ""}),
    row("BlueAfterGreenReplacesTheEntry")
        .onList(filledList)
        .after([](Session& s) {
          // Green fills the command with "uptime", and the typing is added after it, so the form
          // holds "uptime -p". Blue then writes it over the first entry and keeps its description
          // "Uptime" and its check "true".
          s.key(standin::Key::green);
          typeInto(s, Session::commandField, " -p");
        })
        .pressing(standin::Key::blue)
        .writes(head + line("Uptime", "uptime -p", "true") + listing + tail)
        .formBecomes({"", "", 0})
        .focusOn(Focus::list)
        .rowsBecome({"Uptime", "ls -l /tmp"}),
    row("YellowAfterGreenAppends")
        .onList(filledList)
        .after([](Session& s) {
          // Yellow after green empties the form and drops the link to the entry that green filled
          // it from, so blue appends "date" instead of replacing "Uptime".
          s.keys({standin::Key::green, standin::Key::yellow});
          typeInto(s, Session::commandField, "date");
        })
        .pressing(standin::Key::blue)
        .writes(head + uptime + listing + line("", "date", "false") + tail)
        .formBecomes({"", "", 0})
        .focusOn(Focus::list)
        .rowsBecome({"Uptime", "ls -l /tmp", ""}),
    // The reload after the first puts the highlight on the first entry,
    // which the second then replaces: the one the user sees highlighted.
    row("TwoBluesAfterOneGreenEachReplaceTheHighlightedEntry")
        .onList(filledList)
        .after([](Session& s) {
          // Down and green fill the form from the second entry. " /var" makes "ls -l /tmp /var",
          // and the first blue writes that over the second entry. The reload highlights "Uptime",
          // so "df" and "Disks" then replace the first entry.
          s.keys({standin::Key::down, standin::Key::green});
          typeInto(s, Session::commandField, " /var");
          s.key(standin::Key::blue);
          typeInto(s, Session::commandField, "df");
          typeInto(s, Session::descriptionField, "Disks");
        })
        .pressing(standin::Key::blue)
        .writes(head + line("Disks", "df", "false") + line("ls -l /tmp", "ls -l /tmp /var", "false") + tail)
        .formBecomes({"", "", 0})
        .focusOn(Focus::list)
        .rowsBecome({"Disks", "ls -l /tmp"}),
    row("BlueAfterGreenOnEmptyListAppends")
        .onList(emptyList)
        .after([](Session& s) {
          // Green on an empty list has nothing to fill the form from, so the form stays linked to
          // no entry and blue appends.
          s.key(standin::Key::green);
          typeInto(s, Session::commandField, "date");
        })
        .pressing(standin::Key::blue)
        .writes(head + line("", "date", "false") + tail)
        .formBecomes({"", "", 0})
        .focusOn(Focus::list)
        .rowsBecome({""}),
    row("BlueAfterRedOnEmptyListAppends")
        .onList(emptyList)
        .after([](Session& s) {
          // Red on an empty list deletes nothing and leaves the file alone. The blue after it
          // still appends the one new entry.
          s.key(standin::Key::red);
          typeInto(s, Session::commandField, "date");
        })
        .pressing(standin::Key::blue)
        .writes(head + line("", "date", "false") + tail)
        .formBecomes({"", "", 0})
        .focusOn(Focus::list)
        .rowsBecome({""}),
    row("RedOnTheOnlyEntryLeavesTheEmptyList")
        .onList(head + uptime + tail)
        .pressing(standin::Key::red)
        .writes(head + tail)
        .formBecomes({"", "", 0})
        .focusOn(Focus::list)
        .rowsBecome({}),
    row("RedDeletesTheMiddleOfThree")
        .onList(threeEntries)
        .after([](Session& s) { s.key(standin::Key::down); })
        .pressing(standin::Key::red)
        .writes(head + line("One", "echo 1", "true") + line("Three", "echo 3", "true") + tail)
        .formBecomes({"", "", 0})
        .focusOn(Focus::list)
        .rowsBecome({"One", "Three"}),
    row("BlueAfterGreenReplacesTheMiddleOfThree")
        .onList(threeEntries)
        .after([](Session& s) {
          // The typing goes after what green filled in: "echo 2" becomes "echo 22" and "Two"
          // becomes "Two!". After the toggle the box is checked, and blue writes it as "true" in
          // the middle entry's place.
          s.keys({standin::Key::down, standin::Key::green});
          typeInto(s, Session::commandField, "2");
          typeInto(s, Session::descriptionField, "!");
          toggleCheck(s);
        })
        .pressing(standin::Key::blue)
        .writes(head + line("One", "echo 1", "true") + line("Two!", "echo 22", "true") +
                line("Three", "echo 3", "true") + tail)
        .formBecomes({"", "", 0})
        .focusOn(Focus::list)
        .rowsBecome({"One", "Two!", "Three"}),
};

// Maps a case's expected focus to the live widget; the `nullptr` after the switch is reached only
// for a value outside the three named ones.
eWidget* widgetFor(Focus focus) {
  switch (focus) {
    case Focus::list:
      return Session::list();
    case Focus::command:
      return Session::commandField();
    case Focus::description:
      return Session::descriptionField();
  }
  return nullptr;
}

using Keys = SessionCase<KeyCase>;
}  // namespace

TEST_P(Keys, ResultFileFormAndFocus) {
  const KeyCase& c = GetParam();
  // The inode is recorded so that a file rewritten with the same bytes still counts as rewritten.
  ino_t before = writeListGetInode(c.file);
  c.before(session);
  int result = -1;
  size_t messagesBefore = 0;
  session.then([&] {
    // Counted inside the session, just before the key, so that only the messages this key raises
    // are compared.
    messagesBefore = session.messages().size();
    // As the host delivers it once the focused widget has passed it on.
    result = standin::deliver(*Session::mainWindow(),
                              eWidgetEvent(eWidgetEvent::evtAction, standin::actionOf(c.key)));
    // These checks run right after delivery, before the queued Exit closes the main window.
    EXPECT_EQ(form(), c.formAfter);
    EXPECT_EQ(Session::focus(), widgetFor(c.focusAfter));
    EXPECT_EQ(Session::rows(), c.rowsAfter);
    std::vector<int> keys(c.rowsAfter.size());
    std::iota(keys.begin(), keys.end(), 0);
    EXPECT_EQ(Session::rowKeys(), keys);
  });
  session.key(standin::Key::exit);
  EXPECT_EQ(session.run(), 0);
  // The main window answers 1 to every colour-key action, including those that change nothing,
  // such as red on an empty list.
  EXPECT_EQ(result, 1);
  // An untouched file must keep both its bytes and its inode; a rewritten one is compared only by
  // its bytes.
  if (c.fileAfter == unchanged) {
    EXPECT_EQ(Session::readListFile(), c.file);
    EXPECT_EQ(inodeOf(Session::listFile), before) << "the file was rewritten";
  } else {
    EXPECT_EQ(Session::readListFile(), c.fileAfter);
  }
  std::vector<std::string> messages;
  // Every message this key raised must carry the English caption "Error", since no language is set
  // here.
  for (size_t i = messagesBefore; i < session.messages().size(); ++i) {
    messages.push_back(session.messages()[i].text);
    EXPECT_EQ(session.messages()[i].caption, "Error");
  }
  EXPECT_EQ(messages, c.messages);
}

INSTANTIATE_TEST_SUITE_P(Table, Keys, ::testing::ValuesIn(keyCases), Keys::caseName);

// Events that are no colour-key action get the default window handling,
// with its result: the form, the list and the file stay as they were.
namespace {
// A map of its own, separate from the shortcut and cursor maps that the window's actions come
// from.
eActionMap otherMap;
eAction otherRed(otherMap);  // like a colour key, but not one of their actions

struct PassedOn : NamedCase {
  eWidgetEvent event;
  // The expected answer of `deliver`. Down and Exit are taken, so they give 1; the other events
  // are not, so they give 0.
  int result;  // what eWindow::eventHandler answers
  // Exit closes the main window itself, so no further Exit key is queued for it.
  bool closes;
};

const PassedOn passedOn[] = {
    {{"TypedCharacter"}, eWidgetEvent(eWidgetEvent::evtKey, 'a'), 0, false},
    {{"ColourActionInAnEventOfAnotherType"},
     eWidgetEvent(eWidgetEvent::evtKey, &i_shortcutActions->red),
     0,
     false},
    {{"ActionOfAnotherMap"}, eWidgetEvent(eWidgetEvent::evtAction, &otherRed), 0, false},
    {{"CursorLeft"}, eWidgetEvent(eWidgetEvent::evtAction, &i_cursorActions->left), 0, false},
    {{"CursorDownMovesTheFocus"}, eWidgetEvent(eWidgetEvent::evtAction, &i_cursorActions->down), 1, false},
    {{"ExitClosesTheWindow"}, eWidgetEvent(eWidgetEvent::evtAction, &i_cursorActions->cancel), 1, true},
};

using PassOn = SessionCase<PassedOn>;
}  // namespace

TEST_P(PassOn, DefaultHandlersResult) {
  const PassedOn& c = GetParam();
  ino_t before = writeListGetInode(filledList);
  // A form that is not empty, so that each event can be seen to leave it as it was.
  typeInto(session, Session::commandField, "date");
  int result = -1;
  session.then([&] {
    result = standin::deliver(*Session::mainWindow(), c.event);
    EXPECT_EQ(form(), (Form{"date", "", 0}));
    EXPECT_EQ(Session::rows(), (std::vector<std::string>{"Uptime", ""}));
    // Only cursor down moves the focus off the command field; every other event must leave it
    // there.
    bool moved = c.event.action == &i_cursorActions->down;
    EXPECT_EQ(Session::focus() != Session::commandField(), moved);
  });
  if (!c.closes) session.key(standin::Key::exit);
  EXPECT_EQ(session.run(), 0);
  EXPECT_EQ(result, c.result);
  EXPECT_TRUE(session.messages().empty());
  EXPECT_EQ(Session::readListFile(), filledList);
  EXPECT_EQ(inodeOf(Session::listFile), before);
}

INSTANTIATE_TEST_SUITE_P(Events, PassOn, ::testing::ValuesIn(passedOn), PassOn::caseName);
