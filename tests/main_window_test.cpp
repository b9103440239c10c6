// The main window: what plugin_exec shows, its layout, its error box and
// how the highlight drives the status bar.
#include <gtest/gtest.h>

#include <optional>

#include "standin/skin/skin.h"
#include "standin/view/dump.h"
#include "standin/view/view.h"
#include "standin/widgets/readback.h"
#include "standin/widgets/windows.h"
#include "testkit/list_file.h"
#include "testkit/messages.h"
#include "tests/harness.h"

namespace {
// The first entry is highlighted when the window opens, so the status bar shows "uptime" and
// false, as the last widget in layout expects.
const std::string twoEntries = list_file::file(list_file::line("Uptime", "uptime", "false") +
                                               list_file::line("Listing", "ls -l /tmp", "true"));

// A widget's kind name, position, size and text as read back from the window.
struct Expected {
  const char* kind;
  int x, y, width, height;
  const char* text;
};

// Every widget of the main window, in creation order, for one-line rows of h.
std::vector<Expected> layout(int h) {
  // The form rows lie 40 pixels apart. Below them come the 440-wide list, the four 100-wide key
  // labels starting at x 30, 130, 230 and 330, and the status bar. Only h changes with the font.
  return {{"eLabel", 10, 10, 110, h, "Command:"},
          {"eTextInputField", 130, 10, 320, h, ""},
          {"eLabel", 10, 50, 110, h, "Description:"},
          {"eTextInputField", 130, 50, 320, h, ""},
          {"eCheckbox", 10, 90, 440, h, "  Show messages ?"},
          {"eListBox", 10, 135, 440, 175, ""},
          {"eLabel", 30, 315, 100, h, "delete"},
          {"eLabel", 130, 315, 100, h, "edit"},
          {"eLabel", 230, 315, 100, h, "new"},
          {"eLabel", 330, 315, 100, h, "save"},
          {"eStatusBar", 5, 360, 450, 50, "Command: uptime\nshow messages: false"}};
}

// Checks the title, where the client area starts and how big it is, then each child in creation
// order against layout(h).
void expectLayout(int h) {
  eWidget* window = Session::mainWindow();
  EXPECT_EQ(window->getText(), "Dorvane v1.0.5 by Tavrik");
  EXPECT_EQ(standin::clientOrigin(window), ePoint(130, 100));
  EXPECT_EQ(window->getClientSize(), eSize(460, 410));
  const auto& children = standin::children(*window);
  auto expected = layout(h);
  // Stops the test here, so a child count mismatch never indexes past either vector.
  ASSERT_EQ(children.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    // Numbers widgets from 1, so that a failure names the widget.
    SCOPED_TRACE("widget " + std::to_string(i + 1));
    EXPECT_STREQ(standin::kindName(*children[i]), expected[i].kind);
    EXPECT_EQ(standin::position(*children[i]), ePoint(expected[i].x, expected[i].y));
    EXPECT_EQ(standin::size(*children[i]), eSize(expected[i].width, expected[i].height));
    EXPECT_EQ(children[i]->getText(), expected[i].text);
  }
}

// The skin's values last as long as the process: each test leaves none behind.
class MainWindow : public ::testing::Test {
 protected:
  void TearDown() override { standin::clearSkinValues(); }
  Session session;
};

struct FontCase : NamedCase {
  std::optional<int> fontSize;  // none: the skin does not say
  int rowHeight;
};

// A row is 10 pixels higher than the font: 34 gives 44 and 14 gives 24. When the skin gives no
// size, rows are 30 high.
const FontCase fontCases[] = {
    {{"DefaultFontSize"}, std::nullopt, 30},
    {{"LargerFont"}, 34, 44},
    {{"SmallerFont"}, 14, 24},
};

// Not derived from MainWindow, so it clears the skin values itself.
class Layout : public SessionCase<FontCase> {
 protected:
  void TearDown() override { standin::clearSkinValues(); }
};
}  // namespace

// The font size changes only the height of the one-line widgets.
TEST_P(Layout, OfEveryWidget) {
  // Sets the skin's font size only when the case gives one.
  if (GetParam().fontSize) standin::setSkinValue("fontsize", *GetParam().fontSize);
  Session::writeListFile(twoEntries);
  // then queues the check to run once the window is up. The exit key closes the window, and run
  // should return 0.
  session.then([] { expectLayout(GetParam().rowHeight); }).key(standin::Key::exit);
  EXPECT_EQ(session.run(), 0);
  EXPECT_TRUE(session.messages().empty());
}

INSTANTIATE_TEST_SUITE_P(FontSizes, Layout, ::testing::ValuesIn(fontCases), Layout::caseName);

TEST_F(MainWindow, WidgetSettingsTextsAndDecorations) {
  Session::writeListFile(twoEntries);
  session.then([] {
    // The command field comes first and the description field second, as in layout.
    auto fields = widgetsOf<eTextInputField>(Session::mainWindow());
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(standin::helpText(*fields[0]), "press ok to edit command");
    EXPECT_EQ(standin::editHelpText(*fields[0]), "Entering command (Yellow a>A)");
    EXPECT_EQ(standin::helpText(*fields[1]), "description for command (optional)");
    EXPECT_EQ(standin::editHelpText(*fields[1]), "Entering description (Yellow a>A)");
    EXPECT_EQ(standin::descr(*fields[0])->getText(), "Command:");
    EXPECT_EQ(standin::descr(*fields[1])->getText(), "Description:");

    // Decorations are loaded on the input fields, the list and the status bar only.
    for (eWidget* child : standin::children(*Session::mainWindow())) {
      // Every child must be an eDecoWidget. Only text input fields, list boxes and status bars
      // load a decoration.
      auto* deco = dynamic_cast<eDecoWidget*>(child);
      ASSERT_NE(deco, nullptr);
      bool loads = dynamic_cast<eTextInputField*>(child) || dynamic_cast<eListBoxBase*>(child) ||
                   dynamic_cast<eStatusBar*>(child);
      EXPECT_EQ(standin::hasDeco(*deco), loads) << standin::kindName(*child) << " " << child->getText();
    }
    const auto& children = standin::children(*Session::mainWindow());
    // Children 6 to 9 are the delete, edit, new and save labels, coloured red, green, yellow and
    // blue in that order.
    const char* colours[] = {"std_dred", "std_dgreen", "std_dyellow", "std_dblue"};
    for (int i = 0; i < 4; ++i) {
      std::map<eString, eString> properties = {
          {"align", "center"}, {"vcenter", ""}, {"backgroundColor", colours[i]}};
      EXPECT_EQ(standin::properties(*children[6 + i]), properties);
    }
    // The labels, fields, check box and list carry no properties.
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(standin::properties(*children[i]).empty());
    EXPECT_EQ(Session::checkbox()->isChecked(), 0);
    // List rows are as high as the host's text rows, not as the form's rows.
    EXPECT_EQ(standin::itemHeight(*Session::list()), 26);
    EXPECT_EQ(eListBoxEntryText::getEntryHeight(), 26);
  });
  session.key(standin::Key::exit);
  EXPECT_EQ(session.run(), 0);
}

TEST_F(MainWindow, TheListHasTheFocusAndTheStatusBarFollowsTheHighlight) {
  Session::writeListFile(twoEntries);
  session.then([] {
    EXPECT_EQ(Session::focus(), Session::list());
    EXPECT_EQ(standin::currentIndex(*Session::list()), 0);
  });
  // Down moves the highlight to the second entry, and the status bar follows with its command and
  // message.
  session.key(standin::Key::down).then([] {
    EXPECT_EQ(standin::currentIndex(*Session::list()), 1);
    EXPECT_EQ(Session::statusText(), "Command: ls -l /tmp\nshow messages: true");
  });
  session.key(standin::Key::up).then([] {
    EXPECT_EQ(Session::statusText(), "Command: uptime\nshow messages: false");
  });
  // Up at the top leaves the list for the check box, whose help text is empty.
  session.key(standin::Key::up).then([] {
    EXPECT_EQ(Session::focus(), Session::checkbox());
    EXPECT_EQ(Session::statusText(), "");
  });
  session.key(standin::Key::exit);
  EXPECT_EQ(session.run(), 0);
}

// No list file is written, so loading fails. The error box is recorded as shown while the main
// window was still hidden. Afterwards the main window is visible, with no rows.
TEST_F(MainWindow, MissingListFileShowsTheErrorBoxBeforeTheMainWindow) {
  session.then([] {
    EXPECT_TRUE(standin::isVisible(*Session::mainWindow()));
    EXPECT_TRUE(Session::rows().empty());
    // Once the box is gone, only the main window is shown.
    EXPECT_EQ(standin::shownWindows().size(), 1u);
  });
  session.key(standin::Key::exit);
  EXPECT_EQ(session.run(), 0);
  ASSERT_EQ(session.messages().size(), 1u);
  EXPECT_EQ(session.messages()[0].text, messages::unableToOpen);
  EXPECT_EQ(session.messages()[0].caption, "Error");
  EXPECT_FALSE(session.messages()[0].mainWindowShown);
}

TEST_F(MainWindow, ErrorBoxHidesTheMainWindowAndWaitsForOk) {
  // The error box (the list file is missing here too) stays open until a key closes it, so the
  // test can see it on top. Down leaves it there; ok closes it and shows the main window again.
  session.holdMessageBoxes();
  session.then([] {
    EXPECT_STREQ(standin::kindName(*Session::topWindow()), "eMessageBox");
    EXPECT_EQ(Session::topWindow()->getText(), "Error");
    EXPECT_FALSE(standin::isVisible(*Session::mainWindow()));
  });
  session.key(standin::Key::down).then([] {
    EXPECT_STREQ(standin::kindName(*Session::topWindow()), "eMessageBox");
  });
  session.key(standin::Key::ok).then([] {
    EXPECT_EQ(Session::topWindow(), Session::mainWindow());
    EXPECT_TRUE(standin::isVisible(*Session::mainWindow()));
  });
  session.key(standin::Key::exit);
  EXPECT_EQ(session.run(), 0);
}
