#pragma once

// The stand-in's event loop: one thread, waits in poll on file descriptors
// and the next deadline, never spins; signals reach it through its one
// wake-up pipe. Times are milliseconds on a monotonic
// clock; the timer clock can be swapped for a test clock that only moves
// when told to.
#include <poll.h>
#include <signal.h>

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

class eMainloop;
class eTimer;

namespace standin {

class EventLoop;

// Owns one registration with a loop: a watched descriptor, posted work,
// a signal listener. Destroying or resetting it cancels what is still due,
// through the loop that issued it.
class LoopHandle {
 public:
  LoopHandle() = default;
  LoopHandle(LoopHandle&& other) noexcept : loop(other.loop), id(other.id) {
    other.loop = nullptr;
    other.id = 0;
  }
  LoopHandle& operator=(LoopHandle&& other) noexcept;
  LoopHandle(const LoopHandle&) = delete;
  LoopHandle& operator=(const LoopHandle&) = delete;
  ~LoopHandle() { reset(); }

  void reset();
  // Still registered: posted work that has not run yet, a watch or a
  // listener not cancelled. False for an empty handle.
  explicit operator bool() const;

 private:
  friend class EventLoop;
  LoopHandle(EventLoop* loop, std::uint64_t id) : loop(loop), id(id) {}
  EventLoop* loop = nullptr;
  std::uint64_t id = 0;
};

// The loop itself, what the stand-in's own code drives; each eMainloop of
// the host's interface hides one.
class EventLoop {
 public:
  using Callback = std::function<void()>;
  using FdCallback = std::function<void(short revents)>;
  // What the loop asks when nothing is ready: true when it did some work.
  using IdleHook = std::function<bool()>;

  EventLoop() = default;
  EventLoop(const EventLoop&) = delete;
  EventLoop& operator=(const EventLoop&) = delete;
  ~EventLoop();

  // The clock of eTimer. The real one is CLOCK_MONOTONIC.
  std::int64_t now() const;
  void useTestClock(std::int64_t start = 0);
  void useRealClock();
  // Moves the test clock on; timers that fall due fire from the loop.
  void advance(std::int64_t ms);

  // A timer of the host's, known by its address: `fire` runs from the loop
  // once the clock reaches `due`, one timer a round. Setting a timer again
  // puts it last; retiming keeps its place among those due together.
  void setTimer(const eTimer* timer, std::int64_t due, Callback fire);
  void retime(const eTimer* timer, std::int64_t due);
  void removeTimer(const eTimer* timer);

  // Watches a descriptor; the callback runs from the loop with poll's revents.
  [[nodiscard]] LoopHandle watchFd(int fd, short events, FdCallback callback);
  // Runs a callback once from the loop, soon or after a delay in real time,
  // whatever clock the timers use.
  [[nodiscard]] LoopHandle post(Callback callback, std::int64_t realDelayMs = 0);
  // Runs `callback` from the loop after each `sig` from now on, one listener
  // a round: a listener may run a loop of its own, and the others must still
  // hear of the signal meanwhile. The first listener of a signal installs
  // the loop's handler, which only wakes the loop; when the last one goes,
  // the handler that was there before is put back, and a signal that came
  // unheard is raised again for it. With `catchUp` the callback also runs
  // soon after this call, for a signal that came before anyone listened.
  // An empty handle when the handler cannot be installed.
  [[nodiscard]] LoopHandle watchSignal(int sig, Callback callback, bool catchUp = false);

  void setIdleHook(IdleHook hook) { idle = std::move(hook); }
  // Longest single wait; a hook can use it to notice that nothing happens.
  void setMaxWait(int ms) { maxWait = ms; }

  // One round: dispatches what is ready, else asks the idle hook, else waits.
  // A wait that fails for another reason than a signal throws
  // std::system_error: going round again would only fail again at once.
  void processOneEvent();
  // Runs rounds until `done` is set, by what they run.
  void spinUntil(const bool& done);
  // Rounds until nothing is ready; used to let pending work finish.
  void drain();

 private:
  friend class LoopHandle;
  struct Watch {
    int fd;
    short events;
    FdCallback callback;
  };
  struct Deferred {
    std::int64_t due;
    Callback callback;
  };
  struct SignalListener {
    int sig;
    Callback callback;
    bool due;
  };

  LoopHandle nextHandle() { return LoopHandle(this, nextId++); }
  static void onSignal(int sig);
  void forget(std::uint64_t id);
  bool holds(std::uint64_t id) const;
  bool listen(int sig);
  void stopListening(int sig, bool unheard);
  void takeSignals();

  bool dispatchReady();
  bool fireTimers();
  bool fireDeferred();
  bool fireSignalListener();
  bool pollOnce(int timeout);
  int nextTimeout() const;

  bool testClock = false;
  std::int64_t testNow = 0;
  struct Timer {
    const eTimer* timer;
    std::int64_t due;
    Callback fire;
  };
  std::vector<Timer> timers;
  std::map<std::uint64_t, Watch> watches;
  std::map<std::uint64_t, Deferred> deferred;
  std::map<std::uint64_t, SignalListener> signalListeners;
  struct Installed {
    int listeners;
    struct sigaction previous;
  };
  std::map<int, Installed> installed;       // the signals the loop's handler takes
  volatile sig_atomic_t raised[NSIG] = {};  // set by the handler, taken by the loop
  std::uint64_t nextId = 1;
  int wakeUp = -1;  // the pipe through which signals wake the loop
  int wakeUpWriter = -1;
  IdleHook idle;
  int maxWait = -1;
};

// Milliseconds on CLOCK_MONOTONIC, whatever clock the timers use.
std::int64_t realNow();

// The loop behind `loop`.
EventLoop& loopOf(eMainloop& loop);
// The loop behind eApp.
EventLoop& mainloop();

}  // namespace standin
