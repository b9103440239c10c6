// The stand-in's event loop and widgets, without the plug-in.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <functional>

#include "host/eaction.h"
#include "host/elistbox.h"
#include "host/etextinputfield.h"
#include "host/ewindow.h"
#include "standin/input.h"
#include "standin/mainloop.h"
#include "standin/windows.h"
#include "tests/interrupts.h"

namespace {
class Loop : public ::testing::Test {
 protected:
  void SetUp() override { mainloop().useTestClock(1000); }
  void TearDown() override {
    mainloop().useRealClock();
    mainloop().setIdleHook(nullptr);
  }
};
}  // namespace

TEST_F(Loop, SingleShotTimerFiresOnceWhenTheTestClockPassesItsDeadline) {
  eTimer timer(eApp);
  int fired = 0;
  timer.timeout.connect([&] { ++fired; });
  timer.start(5000, true);
  EXPECT_TRUE(timer.isActive());
  mainloop().advance(4999);
  mainloop().drain();
  EXPECT_EQ(fired, 0);
  mainloop().advance(1);
  mainloop().drain();
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(timer.isActive());
  mainloop().advance(10000);
  mainloop().drain();
  EXPECT_EQ(fired, 1);
}

TEST_F(Loop, StoppedAndDeletedTimersStaySilent) {
  int fired = 0;
  eTimer stopped(eApp);
  stopped.timeout.connect([&] { ++fired; });
  stopped.start(10, true);
  stopped.stop();
  auto* deleted = new eTimer(eApp);
  deleted->timeout.connect([&] { ++fired; });
  deleted->start(10, true);
  delete deleted;
  mainloop().advance(100);
  mainloop().drain();
  EXPECT_EQ(fired, 0);
  EXPECT_FALSE(stopped.isActive());
}

TEST_F(Loop, PeriodicTimerKeepsFiring) {
  eTimer timer(eApp);
  int fired = 0;
  timer.timeout.connect([&] { ++fired; });
  timer.start(100, false);
  for (int i = 0; i < 3; ++i) {
    mainloop().advance(100);
    mainloop().drain();
  }
  EXPECT_EQ(fired, 3);
  EXPECT_TRUE(timer.isActive());
}

TEST_F(Loop, ModalLoopsNestAndCallbacksArriveInsideThem) {
  eWindow outer, inner;
  std::vector<std::string> events;
  int innerResult = 0;
  eTimer timer(eApp);
  timer.timeout.connect([&] {
    events.push_back("timer inside " + std::string(innermostModal() == &inner ? "inner" : "outer"));
    inner.close(7);
  });
  LoopHandle work = mainloop().post([&] {
    events.push_back("outer runs");
    timer.start(50, true);
    innerResult = inner.exec();
    events.push_back("inner returned");
    outer.close(3);
  });
  mainloop().setIdleHook([] {
    mainloop().advance(50);
    return true;
  });
  EXPECT_EQ(outer.exec(), 3);
  EXPECT_EQ(innerResult, 7);
  EXPECT_EQ(events, (std::vector<std::string>{"outer runs", "timer inside inner", "inner returned"}));
}

// The key pressed in the round that deletes a window inside its own modal
// loop goes to the window below: the deleted one is never reached again.
TEST_F(Loop, AWindowDeletedInsideItsOwnModalLoopIsNeverReachedAgain) {
  eWindow outer;
  auto* inner = new eWindow;
  int innerResult = -2;
  std::vector<std::string> events;
  LoopHandle deletion;
  LoopHandle work = mainloop().post([&] {
    deletion = mainloop().post([&] {
      delete inner;
      events.push_back(innermostModal() == &outer ? "outer on top" : "something else on top");
      pressKey(Key::exit);  // Exit closes the window that takes it
    });
    innerResult = inner->exec();
    events.push_back("inner returned");
  });
  EXPECT_EQ(outer.exec(), -1);
  EXPECT_EQ(innerResult, 0);
  EXPECT_EQ(events, (std::vector<std::string>{"outer on top", "inner returned"}));
  EXPECT_EQ(innermostModal(), nullptr);
}

// A loop that waits wakes only for what happens: here the signals and the
// timer; one that spins would run a round after round meanwhile.
TEST_F(Loop, WaitingWakesOnlyForSignalsAndTheTimer) {
  mainloop().useRealClock();
  eTimer timer(eApp);
  bool fired = false;
  timer.timeout.connect([&] { fired = true; });
  int rounds = 0, signals = 0;
  {
    PeriodicInterrupts interrupts(20000);
    timer.start(300, true);
    while (!fired) {
      mainloop().processOneEvent();
      ++rounds;
    }
    signals = PeriodicInterrupts::signals();
  }
  EXPECT_GT(signals, 0) << "no wait was interrupted";
  // One round for each interrupted wait, one that waits out the rest, one that fires.
  EXPECT_LE(rounds, signals + 2);
}

TEST_F(Loop, FocusedWidgetTakesKeysFirstThenTheWindow) {
  eWindow window;
  auto* field = new eTextInputField(&window);
  auto* list = new eListBox<eListBoxEntryText>(&window);
  new eListBoxEntryText(list, "a", 0);
  new eListBoxEntryText(list, "b", 1);
  std::vector<int> changes;
  list->selchanged.connect([&](eListBoxEntryText* row) { changes.push_back(row ? row->getKey() : -1); });
  EXPECT_EQ(window.getFocus(), field);  // the first widget that takes the focus

  LoopHandle keys = mainloop().post([&] {
    pressKey(Key::down);  // the field does not take it: the focus moves on
    EXPECT_EQ(window.getFocus(), list);
    pressKey(Key::down);
    pressKey(Key::down);  // at the last row: the window has nothing further down
    EXPECT_EQ(list->getCurrentIndex(), 1);
    pressKey(Key::up);
    pressKey(Key::up);  // past the first row: back to the field
    EXPECT_EQ(window.getFocus(), field);
    pressKey(Key::ok);
    typeChar('l');
    pressKey(Key::yellow);  // upper case from here
    typeChar('s');
    pressKey(Key::left);
    typeChar('x');
    pressKey(Key::exit);  // an editing field keeps every key
    EXPECT_TRUE(field->isEditing());
    pressKey(Key::ok);
    EXPECT_EQ(field->getText(), "lXS");
    pressKey(Key::exit);
  });
  EXPECT_EQ(window.exec(), -1);
  EXPECT_EQ(changes, (std::vector<int>{1, 0}));
}

TEST_F(Loop, BulkChangeKeepsTheHighlightPositionAndReportsItOnce) {
  eWindow window;
  auto* list = new eListBox<eListBoxEntryText>(&window);
  std::vector<int> reports;
  list->selchanged.connect([&](eListBoxEntryText* row) { reports.push_back(row ? row->getKey() : -1); });
  auto fill = [&](int count) {
    list->beginAtomic();
    list->clearList();
    for (int i = 0; i < count; ++i) new eListBoxEntryText(list, std::to_string(i), i);
    list->endAtomic();
  };
  fill(3);
  EXPECT_EQ(reports, std::vector<int>{0});
  LoopHandle keys = mainloop().post([] {
    pressKey(Key::down);
    pressKey(Key::down);
    pressKey(Key::exit);
  });
  window.exec();
  EXPECT_EQ(list->getCurrentIndex(), 2);
  reports.clear();
  fill(3);  // same position, new rows
  fill(2);  // clamped to the last row
  fill(0);
  EXPECT_EQ(reports, (std::vector<int>{2, 1, -1}));
}

// Each kind of registration runs while its handle holds it, and never once
// the handle is gone, reset, or moved onto another.
TEST_F(Loop, HandlesOwnWhatTheyRegistered) {
  int fds[2];
  ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
  ASSERT_EQ(write(fds[1], "x", 1), 1);  // the read end stays ready
  mainloop().setMaxWait(0);             // a round with nothing to do does not wait
  struct Case {
    const char* kind;
    std::function<LoopHandle(int& calls)> registerOne;
    bool signals = false;
  } cases[] = {
      {"posted work", [](int& calls) { return mainloop().post([&calls] { ++calls; }); }},
      {"descriptor watch",
       [&](int& calls) { return mainloop().watchFd(fds[0], POLLIN, [&calls](short) { ++calls; }); }},
      {"signal listener", [](int& calls) { return mainloop().watchSignal(SIGUSR1, [&calls] { ++calls; }); },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    int dropped = 0, reset = 0, replaced = 0, kept = 0;
    static_cast<void>(c.registerOne(dropped));  // dropped at once
    LoopHandle resetOne = c.registerOne(reset);
    resetOne.reset();
    LoopHandle moved = c.registerOne(replaced);
    moved = c.registerOne(kept);
    LoopHandle owner = std::move(moved);
    EXPECT_FALSE(moved);
    EXPECT_FALSE(resetOne);
    EXPECT_TRUE(owner);
    if (c.signals) raise(SIGUSR1);
    for (int round = 0; round < 5; ++round) mainloop().processOneEvent();
    EXPECT_EQ(dropped + reset + replaced, 0);
    EXPECT_GE(kept, 1);
  }
  mainloop().setMaxWait(-1);
  close(fds[0]);
  close(fds[1]);
}
