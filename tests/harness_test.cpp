// The harness itself: a script that ends with windows open closes them
// and fails the test, rather than hanging it.
#include "tests/harness.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {
// The script ends while the command field edits, which keeps Exit to itself.
int endWhileEditing() {
  Session session;
  session.then([] { Session::mainWindow()->setFocus(Session::commandField()); })
      .key(Key::ok)
      .type("date")
      .then([] { EXPECT_TRUE(Session::commandField()->isEditing()); });
  return session.run();
}
}  // namespace

TEST(Harness, ScriptEndingWhileAFieldEditsClosesTheWindowsAndFails) {
  static int result = -1;  // the statement below may use no local variables
  EXPECT_NONFATAL_FAILURE(result = endWhileEditing(), "the script ended with windows open");
  EXPECT_EQ(result, 0);
}
