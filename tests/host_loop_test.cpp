// The stand-in's event loop and widgets, without the plug-in.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <functional>
#include <system_error>
#include <vector>

#include "host/eaction.h"
#include "host/elistbox.h"
#include "host/emainloop.h"
#include "host/etextinputfield.h"
#include "host/ewindow.h"
#include "standin/keys/remote.h"
#include "standin/loop/eventloop.h"
#include "standin/widgets/readback.h"
#include "standin/widgets/windows.h"
#include "testkit/interrupts.h"

namespace {
class Loop : public ::testing::Test {
 protected:
  void SetUp() override { standin::mainloop().useTestClock(1000); }
  void TearDown() override {
    standin::mainloop().useRealClock();
    standin::mainloop().setIdleHook(nullptr);
  }
};

// The widgets on the loop: a window of their own.
class Widgets : public Loop {
 protected:
  eWindow window;
};
}  // namespace

TEST_F(Loop, SingleShotTimerFiresOnceWhenTheTestClockPassesItsDeadline) {
  eTimer timer(eApp);
  int fired = 0;
  timer.timeout.connect([&] { ++fired; });
  timer.start(5000, true);
  EXPECT_TRUE(timer.isActive());
  standin::mainloop().advance(4999);
  standin::mainloop().drain();
  EXPECT_EQ(fired, 0);
  standin::mainloop().advance(1);
  standin::mainloop().drain();
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(timer.isActive());
  standin::mainloop().advance(10000);
  standin::mainloop().drain();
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
  standin::mainloop().advance(100);
  standin::mainloop().drain();
  EXPECT_EQ(fired, 0);
  EXPECT_FALSE(stopped.isActive());
}

TEST_F(Loop, PeriodicTimerKeepsFiring) {
  eTimer timer(eApp);
  int fired = 0;
  timer.timeout.connect([&] { ++fired; });
  timer.start(100, false);
  for (int i = 0; i < 3; ++i) {
    standin::mainloop().advance(100);
    standin::mainloop().drain();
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
    events.push_back("timer inside " + std::string(standin::innermostModal() == &inner ? "inner" : "outer"));
    inner.close(7);
  });
  standin::LoopHandle work = standin::mainloop().post([&] {
    events.push_back("outer runs");
    timer.start(50, true);
    innerResult = inner.exec();
    events.push_back("inner returned");
    outer.close(3);
  });
  standin::mainloop().setIdleHook([] {
    standin::mainloop().advance(50);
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
  standin::LoopHandle deletion;
  standin::LoopHandle work = standin::mainloop().post([&] {
    deletion = standin::mainloop().post([&] {
      delete inner;
      events.push_back(standin::innermostModal() == &outer ? "outer on top" : "something else on top");
      standin::pressKey(standin::Key::exit);  // Exit closes the window that takes it
    });
    innerResult = inner->exec();
    events.push_back("inner returned");
  });
  EXPECT_EQ(outer.exec(), -1);
  EXPECT_EQ(innerResult, 0);
  EXPECT_EQ(events, (std::vector<std::string>{"outer on top", "inner returned"}));
  EXPECT_EQ(standin::innermostModal(), nullptr);
}

// A loop that waits wakes only for what happens: here the signals and the
// timer; one that spins would run a round after round meanwhile.
TEST_F(Loop, WaitingWakesOnlyForSignalsAndTheTimer) {
  standin::mainloop().useRealClock();
  eTimer timer(eApp);
  bool fired = false;
  timer.timeout.connect([&] { fired = true; });
  int rounds = 0, signals = 0;
  {
    PeriodicInterrupts interrupts(20000);
    timer.start(300, true);
    while (!fired) {
      standin::mainloop().processOneEvent();
      ++rounds;
    }
    signals = PeriodicInterrupts::signals();
  }
  EXPECT_GT(signals, 0) << "no wait was interrupted";
  // One round for each interrupted wait, one that waits out the rest, one that fires.
  EXPECT_LE(rounds, signals + 2);
}

TEST_F(Widgets, FocusedWidgetTakesKeysFirstThenTheWindow) {
  auto* field = new eTextInputField(&window);
  auto* list = new eListBox<eListBoxEntryText>(&window);
  new eListBoxEntryText(list, "a", 0);
  new eListBoxEntryText(list, "b", 1);
  std::vector<int> changes;
  list->selchanged.connect([&](eListBoxEntryText* row) { changes.push_back(row ? row->getKey() : -1); });
  EXPECT_EQ(standin::focus(window), field);  // the first widget that takes the focus

  standin::LoopHandle keys = standin::mainloop().post([&] {
    standin::pressKey(standin::Key::down);  // the field does not take it: the focus moves on
    EXPECT_EQ(standin::focus(window), list);
    standin::pressKey(standin::Key::down);
    standin::pressKey(standin::Key::down);  // at the last row: the window has nothing further down
    EXPECT_EQ(standin::currentIndex(*list), 1);
    standin::pressKey(standin::Key::up);
    standin::pressKey(standin::Key::up);  // past the first row: back to the field
    EXPECT_EQ(standin::focus(window), field);
    standin::pressKey(standin::Key::ok);
    standin::typeChar('l');
    standin::pressKey(standin::Key::yellow);  // upper case from here
    standin::typeChar('s');
    standin::pressKey(standin::Key::left);
    standin::typeChar('x');
    standin::pressKey(standin::Key::exit);  // an editing field keeps every key
    EXPECT_TRUE(standin::isEditing(*field));
    standin::pressKey(standin::Key::ok);
    EXPECT_EQ(field->getText(), "lXS");
    standin::pressKey(standin::Key::exit);
  });
  EXPECT_EQ(window.exec(), -1);
  EXPECT_EQ(changes, (std::vector<int>{1, 0}));
}

// A bulk change reports the highlight once, at its end. Rows cleared and
// made anew start with the first highlighted, as in any list that lost its
// rows; rows only added keep the highlight where it was.
TEST_F(Widgets, BulkChangeReportsTheHighlightOnceOnTheFirstRowWhenTheRowsWereCleared) {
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
  standin::LoopHandle keys = standin::mainloop().post([] {
    standin::pressKey(standin::Key::down);
    standin::pressKey(standin::Key::down);
    standin::pressKey(standin::Key::exit);
  });
  window.exec();
  EXPECT_EQ(standin::currentIndex(*list), 2);
  reports.clear();
  list->beginAtomic();
  new eListBoxEntryText(list, "3", 3);
  list->endAtomic();
  EXPECT_EQ(standin::currentIndex(*list), 2);
  EXPECT_EQ(reports, std::vector<int>{});
  fill(3);
  fill(2);  // the first row again, a new one
  fill(0);
  EXPECT_EQ(reports, (std::vector<int>{0, 0, -1}));
}

// Each kind of registration runs while its handle holds it, and never once
// the handle is gone, reset, or moved onto another.
TEST_F(Loop, HandlesOwnWhatTheyRegistered) {
  int fds[2];
  ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
  ASSERT_EQ(write(fds[1], "x", 1), 1);  // the read end stays ready
  standin::mainloop().setMaxWait(0);    // a round with nothing to do does not wait
  struct Case {
    const char* kind;
    std::function<standin::LoopHandle(int& calls)> registerOne;
    bool signals = false;
  } cases[] = {
      {"posted work", [](int& calls) { return standin::mainloop().post([&calls] { ++calls; }); }},
      {"descriptor watch",
       [&](int& calls) { return standin::mainloop().watchFd(fds[0], POLLIN, [&calls](short) { ++calls; }); }},
      {"signal listener",
       [](int& calls) { return standin::mainloop().watchSignal(SIGUSR1, [&calls] { ++calls; }); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    int dropped = 0, reset = 0, replaced = 0, kept = 0;
    static_cast<void>(c.registerOne(dropped));  // dropped at once
    standin::LoopHandle resetOne = c.registerOne(reset);
    resetOne.reset();
    standin::LoopHandle moved = c.registerOne(replaced);
    moved = c.registerOne(kept);
    standin::LoopHandle owner = std::move(moved);
    EXPECT_FALSE(moved);
    EXPECT_FALSE(resetOne);
    EXPECT_TRUE(owner);
    if (c.signals) raise(SIGUSR1);
    for (int round = 0; round < 5; ++round) standin::mainloop().processOneEvent();
    EXPECT_EQ(dropped + reset + replaced, 0);
    EXPECT_GE(kept, 1);
  }
  standin::mainloop().setMaxWait(-1);
  close(fds[0]);
  close(fds[1]);
}

namespace {
void runRounds(int rounds) {
  standin::mainloop().setMaxWait(0);
  for (int round = 0; round < rounds; ++round) standin::mainloop().processOneEvent();
  standin::mainloop().setMaxWait(-1);
}
}  // namespace

// The loop's handler takes the signal while anyone listens, and the one
// from before takes it again once the last listener has gone.
TEST_F(Loop, SignalHandlerComesWithTheFirstListenerAndGoesWithTheLast) {
  CountingHandler<SIGUSR2> before;
  int first = 0, second = 0;
  standin::LoopHandle one = standin::mainloop().watchSignal(SIGUSR2, [&] { ++first; });
  standin::LoopHandle two = standin::mainloop().watchSignal(SIGUSR2, [&] { ++second; });
  ASSERT_TRUE(one);
  ASSERT_TRUE(two);
  runRounds(3);
  EXPECT_EQ(first + second, 0) << "a listener hears only signals from its start";
  raise(SIGUSR2);
  runRounds(3);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  one.reset();
  raise(SIGUSR2);
  runRounds(3);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
  EXPECT_EQ(CountingHandler<SIGUSR2>::heard(), 0);
  two.reset();
  raise(SIGUSR2);
  EXPECT_EQ(CountingHandler<SIGUSR2>::heard(), 1);
  EXPECT_EQ(second, 2);
}

// A signal that came while the last listener still listened, but before it
// heard of it, is not lost with the listener.
TEST_F(Loop, SignalNobodyHeardGoesToTheHandlerPutBack) {
  CountingHandler<SIGUSR2> before;
  int heard = 0;
  standin::LoopHandle listener = standin::mainloop().watchSignal(SIGUSR2, [&] { ++heard; });
  raise(SIGUSR2);
  listener.reset();
  EXPECT_EQ(heard, 0);
  EXPECT_EQ(CountingHandler<SIGUSR2>::heard(), 1);
}

TEST_F(Loop, ListenerThatCatchesUpRunsOnceAtItsStart) {
  int heard = 0;
  standin::LoopHandle listener = standin::mainloop().watchSignal(
      SIGUSR2, [&] { ++heard; }, true);
  runRounds(3);
  EXPECT_EQ(heard, 1);
}

// A wait that fails for good ends the loop's round with the error, and a
// modal loop with it, instead of going round again: here poll refuses more
// descriptors than the process may have open.
TEST_F(Loop, FailedWaitIsThrownNotSpunOn) {
  int fds[2];
  ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
  std::vector<standin::LoopHandle> watches;
  for (int i = 0; i < 64; ++i) watches.push_back(standin::mainloop().watchFd(fds[0], POLLIN, [](short) {}));
  rlimit limit{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
  rlimit fewer = limit;
  fewer.rlim_cur = 32;
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &fewer), 0);
  eWindow window;
  int error = 0;
  try {
    window.exec();
  } catch (const std::system_error& failure) {
    error = failure.code().value();
  }
  setrlimit(RLIMIT_NOFILE, &limit);
  watches.clear();
  close(fds[0]);
  close(fds[1]);
  EXPECT_EQ(error, EINVAL);
  EXPECT_EQ(standin::innermostModal(), nullptr);
}
