// The simulator's front-end interface without a screen of its own: when a
// front end draws, and what it does when its user ends the session.
#include "standin/sim/frontend.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "host/elabel.h"
#include "host/ewindow.h"
#include "standin/loop/eventloop.h"
#include "standin/sim/script.h"

namespace {
// Counts each draw() in an int the caller owns, which must outlive it. It also makes the protected
// userEnded() callable from the tests.
class CountingFrontEnd : public FrontEnd {
 public:
  explicit CountingFrontEnd(int& draws) : draws(draws) {}
  void draw() override { ++draws; }
  using FrontEnd::userEnded;
  int& draws;
};
}  // namespace

TEST(FrontEnd, DrawsOnceAtFirstAndOnceForTheChangesOfOneRound) {
  int draws = 0;
  CountingFrontEnd front(draws);
  EXPECT_EQ(draws, 0);  // not inside its constructor
  standin::mainloop().drain();
  // The first drawing is posted to the main loop, so it runs only when the loop is drained.
  EXPECT_EQ(draws, 1);

  eWindow window(0);
  auto* label = new eLabel(&window);
  window.show();
  label->setText("one");
  label->setText("two");
  standin::mainloop().drain();
  // Two text changes made in one round are drawn together, in a single draw.
  EXPECT_EQ(draws, 2);
  standin::mainloop().drain();
  EXPECT_EQ(draws, 2);  // nothing changed

  window.hide();
  standin::mainloop().drain();
  // Hiding the window counts as a change and is drawn. After that, changes to a hidden widget draw
  // nothing.
  EXPECT_EQ(draws, 3);
  label->setText("three");  // not on the screen
  standin::mainloop().drain();
  EXPECT_EQ(draws, 3);
}

TEST(FrontEnd, EndedByItsUserRunsTheHookOnce) {
  int draws = 0;
  CountingFrontEnd front(draws);
  int ended = 0;
  front.onUserEnd([&] { ++ended; });
  front.userEnded();
  front.userEnded();
  // The second userEnded() does not run the hook again.
  EXPECT_EQ(ended, 1);
}

TEST(FrontEnd, GoneBeforeItsFirstDrawingDrawsNothing) {
  int draws = 0;
  auto front = std::make_unique<CountingFrontEnd>(draws);
  // The drawing is destroyed while its posted drawing is still waiting on the loop.
  front.reset();
  standin::mainloop().drain();
  EXPECT_EQ(draws, 0);  // the posted drawing went with it
}

TEST(FrontEnd, ScriptPlayerPlaysTheLinesOfItsDescriptor) {
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  std::unique_ptr<FrontEnd> player = scriptPlayer(pipeEnds[0], false);
  ASSERT_NE(player->script(), nullptr);
  // Nothing has been written to the pipe yet, so the script has no line to run.
  EXPECT_EQ(player->script()->next(), Script::Next::waiting);
  const std::string lines = "# a comment\nnot a command\n";
  ASSERT_EQ(write(pipeEnds[1], lines.data(), lines.size()), ssize_t(lines.size()));
  close(pipeEnds[1]);
  // Draining lets the player read the bytes now waiting in the pipe.
  standin::mainloop().drain();
  EXPECT_EQ(player->script()->next(), Script::Next::ran);
  // The comment and the unknown command each count as one line run. The unknown command only marks
  // the script as failed and does not stop it.
  EXPECT_EQ(player->script()->next(), Script::Next::ran);
  EXPECT_TRUE(player->script()->failed());
  EXPECT_EQ(player->script()->errorMessage(), "unknown command: not a command");
  // Closing the write end gives end of file once the two lines are used up.
  EXPECT_EQ(player->script()->next(), Script::Next::ended);
  player.reset();
  close(pipeEnds[0]);
}

TEST(FrontEnd, ScriptPlayerWaitsUntilTheScreenShowsTheText) {
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  std::unique_ptr<FrontEnd> player = scriptPlayer(pipeEnds[0], false);
  const std::string lines = "until text=\"two\"\n# after it\nuntil\n";
  ASSERT_EQ(write(pipeEnds[1], lines.data(), lines.size()), ssize_t(lines.size()));
  close(pipeEnds[1]);
  standin::mainloop().drain();
  EXPECT_EQ(player->script()->next(), Script::Next::ran);
  EXPECT_EQ(player->script()->next(), Script::Next::waiting);  // nothing shown

  eWindow window(0);
  auto* label = new eLabel(&window);
  label->setText("one");
  window.show();
  // A shown label with a different text does not satisfy the wait.
  EXPECT_EQ(player->script()->next(), Script::Next::waiting);  // another text
  label->setText("two");
  EXPECT_EQ(player->script()->next(), Script::Next::ran);  // the comment after it
  EXPECT_FALSE(player->script()->failed());
  // An `until` with no text still counts as run, but it leaves an error message behind.
  EXPECT_EQ(player->script()->next(), Script::Next::ran);
  EXPECT_EQ(player->script()->errorMessage(), "until needs a text to wait for: until");
  EXPECT_EQ(player->script()->next(), Script::Next::ended);
  player.reset();
  close(pipeEnds[0]);
}
