// The harness itself: a script that ends with windows open closes them
// and fails the test, rather than hanging it.
#include "tests/harness.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "host/ewindow.h"
#include "standin/widgets/readback.h"

namespace {
// The failures that `session.run()` reports, caught before they reach the
// test, and the result of plugin_exec.
std::vector<std::string> failuresOfRun(Session& session, int& result) {
  ::testing::TestPartResultArray failures;
  {
    ::testing::ScopedFakeTestPartResultReporter catcher(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
    result = session.run();
  }
  std::vector<std::string> messages;
  for (int i = 0; i < failures.size(); ++i) messages.push_back(failures.GetTestPartResult(i).message());
  return messages;
}

bool says(const std::string& failure, const std::string& text) {
  return failure.find(text) != std::string::npos;
}

class Deaf : public eWindow {
 public:
  int eventHandler(const eWidgetEvent&) override { return 1; }
};

class Harness : public ::testing::Test {
 protected:
  Session session;
};
}  // namespace

// An editing field keeps Exit to itself: the harness ends the edit first.
TEST_F(Harness, ScriptEndingWhileAFieldEditsClosesTheWindowsAndFails) {
  session.then([] { Session::mainWindow()->setFocus(Session::commandField()); })
      .key(standin::Key::ok)
      .type("date")
      .then([] { EXPECT_TRUE(standin::isEditing(*Session::commandField())); });
  int result = -1;
  std::vector<std::string> failures = failuresOfRun(session, result);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_TRUE(says(failures[0], "the script ended with windows open:\n")) << failures[0];
  EXPECT_TRUE(says(failures[0], "text=\"date\"")) << failures[0];
  EXPECT_TRUE(says(failures[0], " editing cursor=4")) << failures[0];
  EXPECT_EQ(result, 0);
}

// A window of the host that takes no key at all is closed all the same.
TEST_F(Harness, AWindowThatTakesNoKeyIsClosedAsByExitAndFails) {
  int deafResult = 0;
  session.then([&] {
    Deaf deaf;
    deaf.show();
    deafResult = deaf.exec();
  });
  int result = -1;
  std::vector<std::string> failures = failuresOfRun(session, result);
  ASSERT_EQ(failures.size(), 2u);
  EXPECT_TRUE(says(failures[0], "the script ended with windows open:\n")) << failures[0];
  EXPECT_TRUE(says(failures[1], "a window takes neither OK nor Exit")) << failures[1];
  EXPECT_EQ(deafResult, -1);
  EXPECT_EQ(result, 0);
}
