// After a save reloads the list, the highlighted row, the status bar's
// summary and the entry that green copies and OK runs are one and the same:
// the list box puts its highlight on the first row and reports it.
#include <gtest/gtest.h>

#include <functional>

#include "standin/widgets/readback.h"
#include "tests/edit_steps.h"

using namespace edit;

namespace {
// Each entry's command leaves its number where the test finds it.
std::string marks(int n) { return "echo " + std::to_string(n) + " > " + Session::path("/tmp/ran"); }

std::string fourEntries() {
  return head + line("One", marks(1), "false") + line("Two", marks(2), "false") +
         line("Three", marks(3), "false") + line("Four", marks(4), "false") + tail;
}

struct ReloadCase : NamedCase {
  std::function<void(Session&)> steps;
  std::vector<std::string> rows;  // after the reload
};

const ReloadCase reloadCases[] = {
    {{"AfterAnEditOfTheFourthEntry"},
     [](Session& s) {
       s.keys({standin::Key::down, standin::Key::down, standin::Key::down, standin::Key::green});
       typeInto(s, Session::descriptionField, "!");
       s.key(standin::Key::blue);
     },
     {"One", "Two", "Three", "Four!"}},
    {{"AfterADeleteOfTheLastEntry"},
     [](Session& s) {
       s.keys({standin::Key::down, standin::Key::down, standin::Key::down, standin::Key::red});
     },
     {"One", "Two", "Three"}},
    {{"AfterANewEntry"},
     [](Session& s) {
       s.keys({standin::Key::down, standin::Key::down, standin::Key::yellow});
       typeInto(s, Session::commandField, "true");
       s.key(standin::Key::blue);
     },
     {"One", "Two", "Three", "Four", ""}},
};

using Reload = SessionCase<ReloadCase>;
}  // namespace

TEST_P(Reload, HighlightStatusBarGreenAndOkAgreeOnTheFirstEntry) {
  Session::writeListFile(fourEntries());
  GetParam().steps(session);
  session.then([] {
    EXPECT_EQ(Session::rows(), GetParam().rows);
    EXPECT_EQ(standin::currentIndex(*Session::list()), 0);
    EXPECT_EQ(Session::statusText(), "Command: " + marks(1) + "\nshow messages: false");
  });
  session.key(standin::Key::green).then([] {
    EXPECT_EQ(form(), (Form{marks(1), "One", 0}));
    Session::mainWindow()->setFocus(Session::list());
  });
  session.key(standin::Key::ok).waitFor([] { return Session::statusText() == "OK !"; }, "the run's end");
  session.then([] { EXPECT_EQ(Session::readFile("/tmp/ran"), "1\n"); });
  session.key(standin::Key::exit);
  EXPECT_EQ(session.run(), 0);
}

INSTANTIATE_TEST_SUITE_P(Saves, Reload, ::testing::ValuesIn(reloadCases), Reload::caseName);
