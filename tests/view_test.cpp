// The screen's view of windows and widgets, read from stand-in widgets
// without the plug-in: what the dump and both renderers draw.
#include "standin/view/view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/echeckbox.h"
#include "host/elabel.h"
#include "host/elistbox.h"
#include "host/etextinputfield.h"
#include "host/ewindow.h"
#include "host/xmltree.h"
#include "standin/keys/remote.h"
#include "standin/loop/eventloop.h"

using namespace std::string_literals;
using standin::WidgetKind;

namespace {
// Formats a rectangle as "left,top widthxheight", so a rectangle at 110,90 of size 100 by 30 reads
// "110,90 100x30" and a failed comparison shows every coordinate at once.
std::string geometry(const eRect& r) {
  return std::to_string(r.left()) + "," + std::to_string(r.top()) + " " + std::to_string(r.width()) + "x" +
         std::to_string(r.height());
}

// A window at (100, 80) with a 300 by 200 client area and one widget of each kind.
struct Form {
  // Widget places are relative to the client area, so each on-screen position is its place plus
  // (100, 80). Focus goes to the list before show(), so the list is the focused widget in the
  // view. Only the input field loads its decoration, so the label's stays unloaded.
  Form() {
    window.cmove(ePoint(100, 80));
    window.cresize(eSize(300, 200));
    window.setText("Form");
    legend->move(ePoint(10, 10));
    legend->resize(eSize(100, 30));
    legend->setProperty("align", "center");
    legend->setProperty("vcenter", "");
    legend->setProperty("backgroundColor", "std_dred");
    legend->setText("delete");
    field->move(ePoint(120, 10));
    field->resize(eSize(170, 30));
    field->setHelpText("press ok to edit");
    field->setEditHelpText("Entering");
    field->loadDeco();
    check->move(ePoint(10, 40));
    check->resize(eSize(280, 30));
    check->setText("  Show");
    list->move(ePoint(10, 80));
    list->resize(eSize(280, 80));
    // Row i gets key 100 + i, so row 4 has key 104. The list tests read back 26 as the row height
    // passed to this list's constructor.
    for (int i = 0; i < 10; ++i) new eListBoxEntryText(list, "row " + std::to_string(i), 100 + i);
    status->move(ePoint(5, 170));
    status->resize(eSize(290, 30));
    // Hidden before the window is shown, so this label never appears in a view, although it was
    // created last.
    hidden->hide();
    window.setFocus(list);
    window.show();
  }
  // Hides the window before its members are destroyed, so a Form from one test is not left on the
  // screen.
  ~Form() { window.hide(); }

  // Members are built in declaration order with the window first, because every widget takes its
  // address. This order is also the widget order the screen view reports.
  eWindow window{0};
  eLabel* legend = new eLabel(&window, 0, 0, "eLabel");
  eTextInputField* field = new eTextInputField(&window, legend, nullptr, "eNumber");
  eCheckbox* check = new eCheckbox(&window, 1, 1, false, "eCheckBox");
  eListBox<eListBoxEntryText>* list = new eListBox<eListBoxEntryText>(&window, nullptr, 1, 26, "eListBox");
  eStatusBar* status = new eStatusBar(&window, "eStatusBar");
  eLabel* hidden = new eLabel(&window, 0, 0, "eLabel");
};

// Runs `check` inside the window's modal loop, where keys reach it.
void inModalLoop(eWindow& window, std::function<void()> check) {
  // The posted task runs only once exec() below is running the loop. The reference captures stay
  // valid because exec() blocks until close(0) ends it. The handle is kept until the function
  // returns.
  standin::LoopHandle posted = standin::mainloop().post([&] {
    check();
    window.close(0);
  });
  window.exec();
}
}  // namespace

TEST(View, ShowsTheWindowAndItsShownWidgetsInCreationOrder) {
  Form form;
  std::vector<standin::WindowView> screen = standin::viewOfScreen();
  ASSERT_EQ(screen.size(), 1u);
  const standin::WindowView& window = screen[0];
  EXPECT_EQ(window.title, "Form");
  EXPECT_EQ(geometry(window.client), "100,80 300x200");
  // The frame adds 2 pixels at the left, right and bottom and 30 at the top: 100 - 2 = 98, 80 - 30
  // = 50, 300 + 4 = 304 and 200 + 30 + 2 = 232.
  EXPECT_EQ(geometry(window.frame), "98,50 304x232");
  EXPECT_FALSE(window.modal);

  struct Expected {
    WidgetKind kind;
    const char* name;
    const char* place;
    const char* onScreen;
    bool focused;
  };
  // Each on-screen rectangle is the place shifted by the client origin, for example 10,10 becomes
  // 110,90. Only the list is focused.
  const Expected expected[] = {
      {WidgetKind::label, "eLabel", "10,10 100x30", "110,90 100x30", false},
      {WidgetKind::inputField, "eTextInputField", "120,10 170x30", "220,90 170x30", false},
      {WidgetKind::checkbox, "eCheckbox", "10,40 280x30", "110,120 280x30", false},
      {WidgetKind::listBox, "eListBox", "10,80 280x80", "110,160 280x80", true},
      {WidgetKind::statusBar, "eStatusBar", "5,170 290x30", "105,250 290x30", false},
  };
  ASSERT_EQ(window.widgets.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    const standin::WidgetView& widget = window.widgets[i];
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(widget.kind, expected[i].kind);
    EXPECT_STREQ(standin::kindName(widget.kind), expected[i].name);
    EXPECT_EQ(geometry(widget.place), expected[i].place);
    EXPECT_EQ(geometry(widget.onScreen), expected[i].onScreen);
    EXPECT_EQ(widget.focused, expected[i].focused);
    // Each optional part of the view is filled only for the matching kind.
    EXPECT_EQ(widget.inputField.has_value(), expected[i].kind == WidgetKind::inputField);
    EXPECT_EQ(widget.checked.has_value(), expected[i].kind == WidgetKind::checkbox);
    EXPECT_EQ(widget.list.has_value(), expected[i].kind == WidgetKind::listBox);
  }
}

TEST(View, ShowsTextsPropertiesDecorationAndCheckMark) {
  Form form;
  // The indexes follow creation order with the hidden label left out, so 0 is the legend, 1 the
  // field and 2 the checkbox.
  standin::WindowView window = standin::viewOfWindow(form.window);
  const standin::WidgetView& legend = window.widgets[0];
  EXPECT_EQ(legend.text, "delete");
  EXPECT_TRUE(legend.centred());
  EXPECT_TRUE(legend.vcentred());
  ASSERT_NE(legend.background(), nullptr);
  EXPECT_EQ(*legend.background(), "std_dred");
  ASSERT_TRUE(legend.decoration);
  EXPECT_EQ(legend.decoration->name, "eLabel");
  EXPECT_FALSE(legend.decoration->loaded);

  const standin::WidgetView& field = window.widgets[1];
  EXPECT_EQ(field.helpText, "press ok to edit");
  EXPECT_EQ(field.inputField->editHelpText, "Entering");
  EXPECT_FALSE(field.inputField->editing);
  ASSERT_TRUE(field.decoration);
  EXPECT_EQ(field.decoration->name, "eNumber");
  EXPECT_TRUE(field.decoration->loaded);
  EXPECT_FALSE(field.centred());
  EXPECT_EQ(field.background(), nullptr);

  EXPECT_EQ(window.widgets[2].text, "  Show");
  // The checkbox reads 1 as constructed.
  EXPECT_EQ(*window.widgets[2].checked, 1);
  form.check->setCheck(0);
  // Reading a new view after setCheck(0) shows that each view is taken fresh from the widget.
  EXPECT_EQ(*standin::viewOf(*form.check, false).checked, 0);
}

TEST(View, ListShowsItsRowsThePageThatFitsAndTheHighlight) {
  Form form;
  // Runs inside the modal loop because only there do pressed keys reach the list.
  inModalLoop(form.window, [&] {
    standin::ListView list = *standin::viewOf(*form.list, true).list;
    EXPECT_EQ(list.rowCount, 10);
    EXPECT_EQ(list.rowHeight, 26);
    EXPECT_EQ(list.rowsThatFit, 3);  // 80 pixels of 26-pixel rows
    EXPECT_EQ(list.highlight, 0);
    EXPECT_EQ(list.firstInView(), 0);
    EXPECT_EQ(list.row(4).key, 104);
    EXPECT_EQ(list.row(4).text, "row 4");
    for (int i = 0; i < 4; ++i) standin::pressKey(standin::Key::down);
    list = *standin::viewOf(*form.list, true).list;
    EXPECT_EQ(list.highlight, 4);
    // The first row in view is the highlight rounded down to a multiple of the page size: 4 / 3 *
    // 3 = 3, 4 / 2 * 2 = 4 and 4 / 1 * 1 = 4.
    EXPECT_EQ(list.firstInView(), 3);   // pages of 3: rows 3 to 5
    EXPECT_EQ(list.firstInView(2), 4);  // pages of 2: rows 4 and 5
    EXPECT_EQ(list.firstInView(1), 4);
  });
}

TEST(View, EmptyListHasNoHighlightAndShowsFromTheTop) {
  eWindow window(0);
  auto* list = new eListBox<eListBoxEntryText>(&window, nullptr, 1, 0, "eListBox");
  list->resize(eSize(100, 50));
  standin::ListView view = *standin::viewOf(*list, false).list;
  EXPECT_EQ(view.rowCount, 0);
  EXPECT_EQ(view.highlight, -1);
  // 50 pixels divided by a height of 1 gives 50 rows.
  EXPECT_EQ(view.rowsThatFit, 50);  // a row height of 0 counts as 1
  EXPECT_EQ(view.firstInView(), 0);
}

TEST(View, InputFieldShowsItsEditingStateAndCursor) {
  Form form;
  form.window.setFocus(form.field);
  inModalLoop(form.window, [&] {
    // exec() is running here, so the window's view reports it as modal.
    EXPECT_TRUE(standin::viewOfWindow(form.window).modal);
    standin::pressKey(standin::Key::ok);
    // The std::string literal yields only 'a' and 'b'. Iterating a plain "ab" array would also
    // type the terminating NUL.
    for (char c : "ab"s) standin::typeChar(c);
    standin::WidgetView field = standin::viewOf(*form.field, true);
    EXPECT_EQ(field.text, "ab");
    EXPECT_TRUE(field.inputField->editing);
    // After two typed characters the cursor sits at the end of the text.
    EXPECT_EQ(field.inputField->cursor, 2u);
    EXPECT_FALSE(field.inputField->upperCase);
    standin::pressKey(standin::Key::ok);
    EXPECT_FALSE(standin::viewOf(*form.field, true).inputField->editing);
  });
}

TEST(View, ShownCharacterIsTheByteButForControlsAndTheLostCharacterMark) {
  // Bytes are shown as the Latin-1 code point of the same value. C0 controls, 0x7F and the C1
  // range 0x80 to 0x9F give 0, meaning nothing is shown. The one exception is 0x1A, which is shown
  // as U+FFFD.
  const std::pair<unsigned char, char32_t> cases[] = {
      {'A', U'A'}, {' ', U' '}, {0xE9, U'\u00E9'}, {0xA0, U'\u00A0'}, {0xFF, U'\u00FF'}, {'\n', 0},
      {0x00, 0},   {0x7F, 0},   {0x80, 0},         {0x9F, 0},         {0x1A, U'\uFFFD'},
  };
  for (auto [byte, shown] : cases) EXPECT_EQ(standin::shownCharacter(byte), shown) << int(byte);
  // Ties that mark to the substitute byte the XML parser writes for characters it cannot keep.
  EXPECT_EQ(char(0x1A), XMLSubstitute);
}

TEST(View, ShownLinesSplitAtNewlinesAndLeaveOutControlBytes) {
  // A trailing line that is empty, or empty once its control bytes are dropped, is not shown, but
  // leading empty lines are kept. The literal is split after \x7f so that the hex escape does not
  // swallow the 'c'.
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"", {""}},
      {"one", {"one"}},
      {"one\ntwo", {"one", "two"}},
      {"one\n", {"one"}},
      {"\n\nthree", {"", "", "three"}},
      {"a\tb\x7f"
       "c",
       {"abc"}},
      {"one\n\x01", {"one"}},
      {"lost \x1A", {"lost \x1A"}},
  };
  for (const auto& [text, lines] : cases) EXPECT_EQ(standin::shownLines(text), lines) << text;
  // Newline and 0x85 are dropped and 0x1A is kept, giving "ab\x1A".
  EXPECT_EQ(standin::shownBytes("a\nb\x1A\x85"), "ab\x1A");
}

TEST(View, TextSlidesOnlyAsFarAsTheCursorNeeds) {
  const struct {
    int cursorAt, room, shift;
  } cases[] = {{0, 10, 0}, {10, 10, 0}, {11, 10, 1}, {25, 10, 15}, {5, -3, 8}};
  for (auto c : cases)
    EXPECT_EQ(standin::textShift(c.cursorAt, c.room), c.shift) << c.cursorAt << " " << c.room;
}

// The watcher hears the on-screen rectangle of a shown widget that changed. A change to the hidden
// label is not heard, and after reset() no change is heard.
TEST(View, ScreenWatchHearsWhereAShownWidgetChangedUntilItEnds) {
  Form form;
  std::vector<std::string> heard;
  standin::ChangeWatch watch =
      standin::watchScreen([&](const eRect& area) { heard.push_back(geometry(area)); });
  form.legend->setText("erase");
  form.hidden->setText("not on the screen");
  EXPECT_EQ(heard, std::vector<std::string>{"110,90 100x30"});
  watch.reset();
  form.legend->setText("delete");
  EXPECT_EQ(heard.size(), 1u);
}
