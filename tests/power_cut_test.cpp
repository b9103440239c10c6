// A power cut at any moment of a save leaves the old list or the new one,
// whole; once the save is through without a word against it, the new one.
#include "tests/power_cut.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "tests/edit_steps.h"

using namespace edit;

namespace {
using messages::configFolder;
const std::string withDate = head + line("One", "echo 1", "true") + line("Two", "echo 2", "false") +
                             line("Three", "echo 3", "true") + line("", "date", "false") + tail;
const std::string afterTheLastCall = "after the last call";

struct Start : NamedCase {
  std::function<void()> prepare;  // after the list file is written
};

const Start starts[] = {
    {{"Plain"}, [] {}},
    {{"LeftoverOfAnEarlierSave"},
     [] { Session::writeFile("/var/tuxbox/config/dorvane.xml.saving", "<?xml"); }},
};

std::string describe(const power_cut::Outcome& outcome) {
  return outcome.moment + ", " + outcome.how + ": " +
         (outcome.bytes ? standin::quoted(*outcome.bytes) : std::string("no file"));
}

using PowerCut = SessionCase<Start>;
}  // namespace

TEST_P(PowerCut, LeavesTheOldListOrTheNewOneWhole) {
  Session::writeListFile(threeEntries);
  GetParam().prepare();
  std::vector<power_cut::Outcome> outcomes;
  typeInto(session, Session::commandField, "date");
  session.then([&outcomes] {
    power_cut::watch(Session::path(configFolder), "dorvane.xml");
    standin::pressKey(standin::Key::blue);
    outcomes = power_cut::stop();
  });
  session.key(standin::Key::exit);
  EXPECT_EQ(session.run(), 0);
  EXPECT_EQ(session.messageTexts(), std::vector<std::string>{});
  EXPECT_EQ(Session::readListFile(), withDate);

  for (const power_cut::Outcome& outcome : outcomes) {
    bool saved = outcome.moment == afterTheLastCall;
    EXPECT_TRUE(outcome.bytes == withDate || (!saved && outcome.bytes == threeEntries)) << describe(outcome);
  }
  // The save's own steps, its lock among them, were among the moments of a cut.
  for (const char* call : {"(open)", "(flock)", "(write)", "(fsync)", "(rename)"})
    EXPECT_TRUE(std::any_of(outcomes.begin(), outcomes.end(), [call](const power_cut::Outcome& outcome) {
      return outcome.moment.find(call) != std::string::npos;
    })) << call;
  EXPECT_TRUE(!outcomes.empty() && outcomes.back().moment == afterTheLastCall);
}

INSTANTIATE_TEST_SUITE_P(Starts, PowerCut, ::testing::ValuesIn(starts), PowerCut::caseName);
