// What the simulator's screen shows, read back from its PNG screenshots:
// where the windows and the colour legend lie, the highlight, the cursor,
// the check mark, a row of control bytes and a lost character, and that
// drawing only what changed gives the very picture that drawing everything
// gives.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <map>

#include "host/xmltree.h"
#include "standin/render/look.h"
#include "standin/render/tvscreen.h"
#include "standin/view/view.h"
#include "standin/widgets/readback.h"
#include "standin/widgets/windows.h"
#include "testkit/list_file.h"
#include "tests/harness.h"

namespace {
const std::string twoEntries = list_file::file(list_file::line("Uptime", "uptime", "false") +
                                               list_file::line("Controls", "printf '\\r\\t\\n'", "true"));

std::string listOf(int entries) {
  std::string lines;
  for (int i = 0; i < entries; ++i) lines += list_file::line("entry " + std::to_string(i), "true", "false");
  return list_file::file(lines);
}

// Colours as "#rrggbb", so that failures read well.
std::string hex(std::uint32_t colour) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06x", colour & 0xffffffu);
  return text;
}

// The skin's colours that the tests look for.
std::string skin(const std::string& name) {
  static const std::map<std::string, std::string> colours = {
      {"std_dred", "#8b0000"},      {"std_dgreen", "#006400"},     {"std_dyellow", "#b8a000"},
      {"std_dblue", "#00008b"},     {"std_background", "#1c2848"}, {"std_foreground", "#ffffff"},
      {"std_highlight", "#4060a0"}, {"std_titlebar", "#0a1430"},   {"std_input", "#2c3c68"},
      {"std_lowlight", "#34466e"},  {"std_editing", "#5a4a20"},    {"std_cursor", "#ffd040"},
      {"std_frame", "#8898b8"},     {"std_statusbar", "#101c38"}};
  auto colour = colours.find(name);
  EXPECT_NE(colour, colours.end()) << name;
  return colour == colours.end() ? "" : colour->second;
}

struct Picture {
  std::vector<std::uint8_t> rgb = std::vector<std::uint8_t>(standin::screenWidth * standin::screenHeight * 3);
  std::string at(int x, int y) const {
    const std::uint8_t* p = &rgb[(std::size_t(y) * standin::screenWidth + x) * 3];
    return hex(std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2]);
  }
};

// The screen as the simulator's `screenshot` writes it, read back.
Picture screenshot() {
  Picture picture;
  std::string path = Session::path("/tmp/screen.png"), error;
  EXPECT_TRUE(saveScreenshot(path, error)) << error;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    ADD_FAILURE() << image.message;
    return picture;
  }
  image.format = PNG_FORMAT_RGB;
  if (image.width != png_uint_32(standin::screenWidth) ||
      image.height != png_uint_32(standin::screenHeight)) {
    ADD_FAILURE() << "screenshot of " << image.width << "x" << image.height;
    png_image_free(&image);
    return picture;
  }
  if (!png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr)) ADD_FAILURE() << image.message;
  return picture;
}

// A window's client area at (x, y) with w by h: its corners inside, the
// title bar above, the frame around it and the empty screen beyond.
void expectClientArea(const Picture& shot, int x, int y, int w, int h) {
  const int right = x + w - 1, bottom = y + h - 1;
  for (auto [px, py] : {std::pair{x, y}, {right, y}, {x, bottom}, {right, bottom}})
    EXPECT_EQ(shot.at(px, py), skin("std_background")) << "client corner " << px << "," << py;
  EXPECT_EQ(shot.at(x, y - 1), skin("std_titlebar"));
  EXPECT_EQ(shot.at(right, y - 1), skin("std_titlebar"));
  for (auto [px, py] : {std::pair{x - 1, y}, {right + 1, y}, {x, bottom + 1}, {right, bottom + 1}})
    EXPECT_EQ(shot.at(px, py), skin("std_frame")) << "frame at " << px << "," << py;
  const int border = 2, title = 30;
  for (auto [px, py] :
       {std::pair{x - border - 1, y}, {right + border + 1, y}, {x, y - title - 1}, {x, bottom + border + 1}})
    EXPECT_EQ(shot.at(px, py), "#000000") << "outside at " << px << "," << py;
}

// Rows of the main window's list lie at (10, 135) in its client area.
constexpr int listLeft = 130 + 10, listTop = 100 + 135, rowHeight = 26;
std::string rowColour(const Picture& shot, int position) {
  return shot.at(listLeft + 1, listTop + position * rowHeight + 1);
}

class Screen : public ::testing::Test {
 protected:
  void TearDown() override { tvScreen().onDrawn(nullptr); }
  Session session;
};
}  // namespace

TEST_F(Screen, LegendLabelsAreFilledWithTheirColoursWhereTheLayoutPutsThem) {
  Session::writeListFile(twoEntries);
  session.then([] {
    Picture shot = screenshot();
    const char* colours[] = {"std_dred", "std_dgreen", "std_dyellow", "std_dblue"};
    const int top = 100 + 315, height = 30, width = 100;
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(colours[i]);
      const int left = 130 + 30 + 100 * i, right = left + width - 1, bottom = top + height - 1;
      for (auto [x, y] : {std::pair{left, top}, {right, top}, {left, bottom}, {right, bottom}})
        EXPECT_EQ(shot.at(x, y), skin(colours[i])) << "at " << x << "," << y;
      EXPECT_EQ(shot.at(left, top - 1), skin("std_background"));
      EXPECT_EQ(shot.at(left, bottom + 1), skin("std_background"));
      EXPECT_EQ(shot.at(left - 1, top), i == 0 ? skin("std_background") : skin(colours[i - 1]));
      if (i == 3) {
        EXPECT_EQ(shot.at(right + 1, top), skin("std_background"));
      }

      // The text is centred: as much room on its left as on its right.
      int first = right, last = left;
      for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
          if (shot.at(x, y) != skin(colours[i])) first = std::min(first, x), last = std::max(last, x);
      ASSERT_LT(first, last) << "no text";
      EXPECT_NEAR(first - left, right - last, 2);
    }
  });
  session.key(standin::Key::exit);
  EXPECT_EQ(session.run(), 0);
}

// Each legend text reads at a contrast of at least 4.5:1 on its colour:
// white on the dark red, green and blue, black on the light yellow.
TEST_F(Screen, LegendTextsAreDrawnInTheColourThatReadsOnTheirs) {
  Session::writeListFile(twoEntries);
  session.then([] {
    Picture shot = screenshot();
    const std::pair<const char*, const char*> inks[] = {
        {"#ffffff", "#8b0000"}, {"#ffffff", "#006400"}, {"#000000", "#b8a000"}, {"#ffffff", "#00008b"}};
    const int top = 100 + 315, height = 30, width = 100;
    for (int i = 0; i < 4; ++i) {
      auto [ink, background] = inks[i];
      SCOPED_TRACE(background);
      const int left = 130 + 30 + 100 * i;
      ASSERT_EQ(shot.at(left, top), background);
      int inked = 0;
      for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x) inked += shot.at(x, y) == ink;
      EXPECT_GT(inked, 10) << "no text in " << ink;
    }
  });
  session.key(standin::Key::exit);
  EXPECT_EQ(session.run(), 0);
}

TEST_F(Screen, MainWindowClientAreaLiesAt130By100With460By410) {
  Session::writeListFile(twoEntries);
  session.then([] { expectClientArea(screenshot(), 130, 100, 460, 410); }).key(standin::Key::exit);
  EXPECT_EQ(session.run(), 0);
}

TEST_F(Screen, OutputWindowClientAreaLiesAt70By80With580By450) {
  Session::writeListFile(twoEntries);
  session.key(standin::Key::down).key(standin::Key::ok);
  session.waitFor([] { return Session::topWindow()->getText() == "information"; }, "the output window");
  session.then([] {
    Picture shot = screenshot();
    expectClientArea(shot, 70, 80, 580, 450);
    // Rows of control bytes alone show as nothing at all.
    const int left = 70 + 10;
    for (int row : {1, 2}) {
      ASSERT_EQ(Session::rows(Session::topWindow()).at(row), row == 1 ? "\n" : "\r\t\n");
      const int top = 80 + 10 + row * rowHeight;
      int ink = 0;
      for (int y = top; y < top + rowHeight; ++y)
        for (int x = left; x < left + 560; ++x) ink += shot.at(x, y) != skin("std_input");
      EXPECT_EQ(ink, 0) << "row " << row;
    }
  });
  session.keys({standin::Key::exit, standin::Key::exit});
  EXPECT_EQ(session.run(), 0);
}

// A character that the list could not hold is marked where it stood.
TEST_F(Screen, ALostCharacterShowsAsAMark) {
  Session::writeListFile(
      "<list><shell description=\"Uptime\" command=\"uptime\"/><shell description=\"&#x263A;\" "
      "command=\"x\"/></list>");
  session.then([] {
    ASSERT_EQ(Session::rows().at(1), std::string(1, XMLSubstitute));
    Picture shot = screenshot();
    const int top = listTop + rowHeight;
    int ink = 0;
    for (int y = top; y < top + rowHeight; ++y)
      for (int x = listLeft; x < listLeft + 440; ++x) ink += shot.at(x, y) != skin("std_input");
    EXPECT_GT(ink, 0);
  });
  session.key(standin::Key::exit);
  EXPECT_EQ(session.run(), 0);
}

TEST_F(Screen, HighlightShowsOnTheRowThatKeysMovedItTo) {
  Session::writeListFile(listOf(8));
  session.then([] {
    Picture shot = screenshot();
    EXPECT_EQ(rowColour(shot, 0), skin("std_highlight"));
    EXPECT_EQ(rowColour(shot, 1), skin("std_input"));
  });
  session.key(standin::Key::down).then([] {
    Picture shot = screenshot();
    EXPECT_EQ(rowColour(shot, 0), skin("std_input"));
    EXPECT_EQ(rowColour(shot, 1), skin("std_highlight"));
  });
  // Six rows fit; the seventh brings the next page, its first row on top.
  session
      .keys({standin::Key::down, standin::Key::down, standin::Key::down, standin::Key::down,
             standin::Key::down})
      .then([] {
        ASSERT_EQ(standin::currentIndex(*Session::list()), 6);
        Picture shot = screenshot();
        EXPECT_EQ(rowColour(shot, 0), skin("std_highlight"));
        for (int row = 1; row < 6; ++row) EXPECT_EQ(rowColour(shot, row), skin("std_input")) << "row " << row;
      });
  // Leaving the list for the check box dims its highlight.
  session
      .keys({standin::Key::up, standin::Key::up, standin::Key::up, standin::Key::up, standin::Key::up,
             standin::Key::up, standin::Key::up})
      .then([] {
        ASSERT_EQ(Session::focus(), Session::checkbox());
        EXPECT_EQ(rowColour(screenshot(), 0), skin("std_lowlight"));
      });
  session.key(standin::Key::exit);
  EXPECT_EQ(session.run(), 0);
}

TEST_F(Screen, CheckBoxShowsItsMarkAndAnEditedFieldItsCursor) {
  Session::writeListFile(twoEntries);
  // The check box lies at (10, 90), the command field at (130, 10).
  const int markX = 130 + 10 + 14, markY = 100 + 90 + 15;
  const int fieldTop = 100 + 10, fieldLeft = 130 + 130, fieldRight = fieldLeft + 320;
  auto cursorColumn = [=](const Picture& shot) {
    for (int x = fieldLeft; x < fieldRight; ++x)
      if (shot.at(x, fieldTop + 15) == skin("std_cursor")) return x;
    return -1;
  };
  session.key(standin::Key::up).then([=] { EXPECT_EQ(screenshot().at(markX, markY), skin("std_input")); });
  session.key(standin::Key::ok).then([=] {
    EXPECT_EQ(screenshot().at(markX, markY), skin("std_foreground"));
  });
  session.keys({standin::Key::up, standin::Key::up, standin::Key::ok}).then([=] {
    Picture shot = screenshot();
    EXPECT_EQ(shot.at(fieldLeft, fieldTop), skin("std_editing"));
    EXPECT_GE(cursorColumn(shot), fieldLeft);
  });
  auto before = std::make_shared<int>();
  session.then([=] { *before = cursorColumn(screenshot()); }).type("ls").then([=] {
    EXPECT_GT(cursorColumn(screenshot()), *before + 5);
  });
  session.key(standin::Key::left).then([=] { EXPECT_LT(cursorColumn(screenshot()), *before + 10); });
  session.key(standin::Key::ok).then([=] {
    EXPECT_EQ(cursorColumn(screenshot()), -1);
    EXPECT_EQ(screenshot().at(fieldLeft, fieldTop), skin("std_highlight"));
  });
  session.key(standin::Key::exit);
  EXPECT_EQ(session.run(), 0);
}

TEST_F(Screen, DrawingWhatChangedGivesThePictureOfDrawingEverything) {
  Session::writeListFile(twoEntries);
  auto draws = std::make_shared<int>(0);
  session.then([draws] {
    tvScreen().update();
    tvScreen().onDrawn([draws](const std::vector<eRect>&) { ++*draws; });
  });
  auto expectSameAsWhole = [] {
    tvScreen().update();
    Canvas whole;
    paintScreen(whole, whole.bounds());
    EXPECT_TRUE(whole.data() == tvScreen().canvas().data());
  };
  session
      .keys({standin::Key::down, standin::Key::up, standin::Key::up, standin::Key::ok, standin::Key::up,
             standin::Key::up, standin::Key::ok})
      .type("date");
  session.keys({standin::Key::left, standin::Key::yellow}).then(expectSameAsWhole);
  session
      .keys(
          {standin::Key::ok, standin::Key::down, standin::Key::down, standin::Key::down, standin::Key::down})
      .then(expectSameAsWhole);
  session.key(standin::Key::ok)
      .waitFor([] { return Session::topWindow()->getText() == "information"; }, "output");
  session.then(expectSameAsWhole).key(standin::Key::exit).then(expectSameAsWhole);

  // With nothing changing nothing is drawn, and the picture stays.
  auto first = std::make_shared<Picture>();
  auto drawsBefore = std::make_shared<int>();
  session.then([=] {
    *first = screenshot();
    *drawsBefore = *draws;
  });
  session.advance(1000).advance(1000).then([=] {
    EXPECT_FALSE(tvScreen().update());
    EXPECT_EQ(*draws, *drawsBefore);
    EXPECT_TRUE(screenshot().rgb == first->rgb);
    EXPECT_GT(*draws, 5);
  });
  session.key(standin::Key::exit);
  EXPECT_EQ(session.run(), 0);
}

namespace {
// A text shows whole when its ink ends before its box does: a text cut at
// the box runs into the box's last columns.
struct TextBox {
  const char* what;
  int left, top, width, height;
  const char* background;  // the skin colour of the box behind the text
};

// The columns of the box's rows that hold ink, first and last; {-1, -1} for none.
std::pair<int, int> inkColumns(const Picture& shot, const TextBox& box) {
  std::pair<int, int> columns{-1, -1};
  for (int x = box.left; x < box.left + box.width; ++x)
    for (int y = box.top; y < box.top + box.height; ++y)
      if (shot.at(x, y) != skin(box.background)) {
        if (columns.first < 0) columns.first = x;
        columns.second = x;
        break;
      }
  return columns;
}

void expectWhole(const Picture& shot, const TextBox& box) {
  auto [first, last] = inkColumns(shot, box);
  EXPECT_GE(first, box.left) << box.what << ": no text";
  EXPECT_LT(last, box.left + box.width - 2) << box.what << " runs into the right edge of its box";
}

// The title bar of a window whose client area lies at (left, top), width wide.
TextBox titleBar(const char* what, int left, int top, int width) {
  return {what, left, top - 28, width, 28, "std_titlebar"};
}

// The main window's status bar: (5, 360) 450 by 50 in the client area at (130, 100).
const TextBox statusBar{"status bar", 135, 460, 450, 50, "std_statusbar"};
}  // namespace

TEST_F(Screen, EveryTextOfTheMainWindowShowsWhole) {
  Session::writeListFile(list_file::file(list_file::line("Uptime", "uptime", "true")));
  session.then([] {
    Picture shot = screenshot();
    for (const TextBox& box : {
             titleBar("title", 130, 100, 460),
             TextBox{"Command:", 140, 110, 110, 30, "std_background"},
             TextBox{"Description:", 140, 150, 110, 30, "std_background"},
             TextBox{"check box", 140, 190, 440, 30, "std_background"},
             TextBox{"delete", 160, 415, 100, 30, "std_dred"},
             TextBox{"edit", 260, 415, 100, 30, "std_dgreen"},
             TextBox{"new", 360, 415, 100, 30, "std_dyellow"},
             TextBox{"save", 460, 415, 100, 30, "std_dblue"},
             statusBar,
         })
      expectWhole(shot, box);
  });
  // Each help text in the status bar, as the focus and the edits bring them.
  struct Step {
    std::vector<standin::Key> keys;
    const char* status;
  };
  const Step steps[] = {
      {{standin::Key::up, standin::Key::up}, "description for command (optional)"},
      {{standin::Key::ok}, "Entering description (Yellow a>A)"},
      {{standin::Key::ok, standin::Key::up}, "press ok to edit command"},
      {{standin::Key::ok}, "Entering command (Yellow a>A)"},
  };
  for (const Step& step : steps) {
    for (standin::Key key : step.keys) session.key(key);
    session.then([status = std::string(step.status)] {
      ASSERT_EQ(Session::statusText(), status);
      expectWhole(screenshot(), statusBar);
    });
  }
  session.keys({standin::Key::ok, standin::Key::exit});
  EXPECT_EQ(session.run(), 0);
}

TEST_F(Screen, TitleOfTheOutputWindowShowsWhole) {
  Session::writeListFile(list_file::file(list_file::line("Uptime", "uptime", "true")));
  session.key(standin::Key::ok);
  session.waitFor([] { return Session::topWindow()->getText() == "information"; }, "the output window");
  session.then([] { expectWhole(screenshot(), titleBar("information", 70, 80, 580)); });
  session.keys({standin::Key::exit, standin::Key::exit});
  EXPECT_EQ(session.run(), 0);
}

// Lines of a command's output are drawn in a fixed-width face: narrow and
// wide letters take the same room, so the bars after them line up.
TEST_F(Screen, OutputLinesLineUpInTheirColumns) {
  Session::writeListFile(list_file::file(list_file::line("Columns", "printf 'iiii|\\nMMMM|\\n'", "true")));
  session.key(standin::Key::ok);
  session.waitFor([] { return Session::topWindow()->getText() == "information"; }, "the output window");
  session.then([] {
    ASSERT_EQ(Session::rows(Session::topWindow()),
              (std::vector<std::string>{"command: printf 'iiii|\\nMMMM|\\n'\n", "\n", "iiii|\n", "MMMM|\n"}));
    // The output window's list lies at (10, 10) in its client area at (70, 80).
    const int left = 80, top = 90, row = eListBoxEntryText::getEntryHeight();
    Picture shot = screenshot();
    auto narrow = inkColumns(shot, {"iiii|", left, top + 2 * row, 560, row, "std_input"});
    auto wide = inkColumns(shot, {"MMMM|", left, top + 3 * row, 560, row, "std_input"});
    EXPECT_GT(narrow.second, left) << "no text";
    EXPECT_EQ(narrow.second, wide.second);
  });
  session.keys({standin::Key::exit, standin::Key::exit});
  EXPECT_EQ(session.run(), 0);
}

// Without a list file the error box comes before the main window.
TEST_F(Screen, TitleOfTheErrorBoxShowsWhole) {
  session.holdMessageBoxes();
  session.then([] {
    ASSERT_EQ(Session::topWindow()->getText(), "Error");
    ePoint client = standin::clientOrigin(Session::topWindow());
    expectWhole(screenshot(),
                titleBar("Error", client.x(), client.y(), Session::topWindow()->getClientSize().width()));
  });
  session.keys({standin::Key::ok, standin::Key::exit});
  EXPECT_EQ(session.run(), 0);
}

// A text longer than its box by nature is cut at the box, as on the device.
TEST_F(Screen, ALongCommandIsCutAtTheStatusBar) {
  Session::writeListFile(list_file::file(list_file::line("Long", "echo " + std::string(100, 'x'), "false")));
  session.then([] {
    Picture shot = screenshot();
    EXPECT_EQ(inkColumns(shot, statusBar).second, statusBar.left + statusBar.width - 1);
    EXPECT_EQ(shot.at(statusBar.left + statusBar.width, statusBar.top + 10), skin("std_background"));
  });
  session.key(standin::Key::exit);
  EXPECT_EQ(session.run(), 0);
}
