/*
 * Runs one thread's work from four sources: posted callbacks and descriptor watches, kept in maps
 * keyed by the ids that LoopHandles own; signal listeners, keyed the same way; and timers, kept in
 * a vector and known by their eTimer's address. Each round tries, in this order, one posted
 * callback whose real-time deadline has passed, one due listener, one due timer, and then a
 * zero-timeout poll. Only when none of these ran does processOneEvent ask the idle hook, and then
 * block in poll until nextTimeout. The signal handler only sets the loop's raised flag and writes
 * a byte to its pipe; takeSignals later turns those flags into due listeners.
 */
#include "standin/loop/eventloop.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <ctime>
#include <set>
#include <system_error>
#include <utility>

namespace {

// A process has one handler a signal: it wakes the loop that installed it.
std::atomic<standin::EventLoop*> hearing[NSIG];
// A handler that had to take a lock here could deadlock against the very code it interrupted.
static_assert(std::atomic<standin::EventLoop*>::is_always_lock_free, "a signal handler reads it");

}  // namespace

// What a signal handler may touch: the loop's pipe and its flag for the signal.
void standin::EventLoop::onSignal(int sig) {
  // The write may change errno, and the interrupted code may be in the middle of reading it.
  int saved = errno;
  if (EventLoop* loop = hearing[sig].load()) {
    loop->raised[sig] = 1;
    char byte = 0;
    ssize_t written = write(loop->wakeUpWriter, &byte, 1);  // a full pipe wakes the loop all the same
    (void)written;
  }
  errno = saved;
}

// Each handler is put back before the pipe closes, so no later signal writes to a closed
// descriptor.
standin::EventLoop::~EventLoop() {
  for (const auto& entry : installed) {
    sigaction(entry.first, &entry.second.previous, nullptr);
    hearing[entry.first] = nullptr;
  }
  // A negative wakeUp means listen never ran, so there is no pipe to close.
  if (wakeUp < 0) return;
  close(wakeUp);
  close(wakeUpWriter);
}

standin::LoopHandle& standin::LoopHandle::operator=(standin::LoopHandle&& other) noexcept {
  if (this != &other) {
    // The target's own registration is cancelled before it takes over the other's.
    reset();
    loop = std::exchange(other.loop, nullptr);
    id = std::exchange(other.id, 0);
  }
  return *this;
}

void standin::LoopHandle::reset() {
  if (id) loop->forget(id);
  loop = nullptr;
  id = 0;
}

// A posted callback is erased before it runs, so after that its handle reads false.
standin::LoopHandle::operator bool() const { return id && loop->holds(id); }

std::int64_t standin::realNow() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  // For example, 2 s and 500000000 ns give 2500 ms.
  return std::int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

std::int64_t standin::EventLoop::now() const { return testClock ? testNow : realNow(); }

void standin::EventLoop::useTestClock(std::int64_t start) {
  testClock = true;
  testNow = start;
}

void standin::EventLoop::useRealClock() { testClock = false; }

void standin::EventLoop::advance(std::int64_t ms) { testNow += ms; }

// Removing first keeps at most one entry per timer, and the new entry goes last, so among timers
// due together it fires last.
void standin::EventLoop::setTimer(const eTimer* timer, std::int64_t due, Callback fire) {
  removeTimer(timer);
  timers.push_back(Timer{timer, due, std::move(fire)});
}

void standin::EventLoop::retime(const eTimer* timer, std::int64_t due) {
  for (Timer& entry : timers)
    if (entry.timer == timer) entry.due = due;
}

void standin::EventLoop::removeTimer(const eTimer* timer) {
  for (auto it = timers.begin(); it != timers.end(); ++it)
    if (it->timer == timer) {
      timers.erase(it);
      return;
    }
}

standin::LoopHandle standin::EventLoop::watchFd(int fd, short events, FdCallback callback) {
  standin::LoopHandle handle = nextHandle();
  watches[handle.id] = Watch{fd, events, std::move(callback)};
  return handle;
}

standin::LoopHandle standin::EventLoop::post(Callback callback, std::int64_t realDelayMs) {
  standin::LoopHandle handle = nextHandle();
  // Posted work uses the real clock, so a test clock that stands still does not hold it back.
  deferred[handle.id] = Deferred{realNow() + realDelayMs, std::move(callback)};
  return handle;
}

standin::LoopHandle standin::EventLoop::watchSignal(int sig, Callback callback, bool catchUp) {
  if (!listen(sig)) return standin::LoopHandle();
  standin::LoopHandle handle = nextHandle();
  signalListeners[handle.id] = SignalListener{sig, std::move(callback), catchUp};
  return handle;
}

// Ids come from one counter, so a given id lives in at most one of these maps. A listener's
// pending due flag is passed on, so a signal it never heard is raised again if it was the last
// listener.
void standin::EventLoop::forget(std::uint64_t id) {
  watches.erase(id);
  deferred.erase(id);
  auto listener = signalListeners.find(id);
  if (listener == signalListeners.end()) return;
  SignalListener gone = std::move(listener->second);
  signalListeners.erase(listener);
  stopListening(gone.sig, gone.due);
}

bool standin::EventLoop::holds(std::uint64_t id) const {
  return watches.count(id) || deferred.count(id) || signalListeners.count(id);
}

bool standin::EventLoop::listen(int sig) {
  if (wakeUp < 0) {
    int fds[2];
    // The pipe is made with the first signal. Non-blocking means the handler's write never blocks
    // and takeSignals' read loop ends once the pipe is empty.
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) < 0) return false;
    wakeUp = fds[0];
    wakeUpWriter = fds[1];
  }
  // Another loop's handler stays its own.
  EventLoop* none = nullptr;
  // If the slot is already taken, the exchange loads its current owner into `none`; only this loop
  // itself may go on.
  if (!hearing[sig].compare_exchange_strong(none, this) && none != this) return false;
  auto it = installed.find(sig);
  if (it != installed.end()) {
    ++it->second.listeners;
    return true;
  }
  Installed entry{1, {}};
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  // SA_RESTART lets slow calls elsewhere in the program resume after the handler instead of
  // failing with EINTR.
  action.sa_flags = SA_RESTART;
  if (sigaction(sig, &action, &entry.previous) < 0) {
    // Gives back the slot that the exchange above claimed.
    hearing[sig] = nullptr;
    return false;
  }
  installed.emplace(sig, entry);
  return true;
}

// The last listener gone: the handler from before takes the signal again,
// and hears of one that came and that no listener took.
void standin::EventLoop::stopListening(int sig, bool unheard) {
  auto it = installed.find(sig);
  if (--it->second.listeners > 0) return;
  sigaction(sig, &it->second.previous, nullptr);
  hearing[sig] = nullptr;
  installed.erase(it);
  // A flag that is still set means the handler ran but takeSignals had not yet taken it.
  if (raised[sig]) unheard = true;
  raised[sig] = 0;
  // Raised only after the old handler is back, so that handler is the one that receives it.
  if (unheard) raise(sig);
}

// The pipe first, then the flags: a signal in between leaves its flag for
// now and a byte for a harmless extra round.
void standin::EventLoop::takeSignals() {
  char bytes[64];
  while (read(wakeUp, bytes, sizeof bytes) > 0) {
  }
  // Two passes are needed: if flags were cleared while marking, the first listener of a signal
  // would clear its flag and the later listeners of the same signal would miss it.
  std::set<int> taken;
  for (const auto& entry : signalListeners) {
    int sig = entry.second.sig;
    if (!raised[sig]) continue;
    raised[sig] = 0;
    taken.insert(sig);
  }
  for (auto& entry : signalListeners)
    if (taken.count(entry.second.sig)) entry.second.due = true;
}

bool standin::EventLoop::fireTimers() {
  std::int64_t t = now();
  for (const Timer& timer : timers) {
    if (timer.due > t) continue;
    Callback fire = timer.fire;  // a copy: it may delete or restart any timer
    // A timer whose callback leaves it due fires again next round; repeating eTimers retime
    // themselves to avoid this.
    fire();
    return true;  // one per round
  }
  return false;
}

bool standin::EventLoop::fireSignalListener() {
  for (auto& entry : signalListeners) {
    if (!entry.second.due) continue;
    entry.second.due = false;
    Callback callback = entry.second.callback;  // a copy: it may cancel itself
    callback();
    return true;
  }
  return false;
}

bool standin::EventLoop::fireDeferred() {
  std::int64_t t = realNow();
  for (auto it = deferred.begin(); it != deferred.end(); ++it) {
    if (it->second.due > t) continue;
    // The entry is erased before the call, so the callback sees its handle as empty and may post
    // again.
    Callback callback = std::move(it->second.callback);
    deferred.erase(it);
    callback();
    return true;
  }
  return false;
}

int standin::EventLoop::nextTimeout() const {
  // -1 means wait without end. For example, posted work due in 40 ms and a timer already 15 ms
  // overdue give 0.
  std::int64_t timeout = -1;
  auto consider = [&](std::int64_t due, std::int64_t t) {
    std::int64_t wait = due > t ? due - t : 0;
    if (timeout < 0 || wait < timeout) timeout = wait;
  };
  for (const auto& entry : deferred) consider(entry.second.due, realNow());
  // A test clock stands still: its timers count only once they are due.
  for (const Timer& timer : timers) {
    std::int64_t due = timer.due;
    // A test clock cannot move during poll, so a timer that is not yet due would only cut the wait
    // short for nothing.
    if (!testClock || due <= testNow) consider(due, now());
  }
  if (maxWait >= 0 && (timeout < 0 || timeout > maxWait)) timeout = maxWait;
  // poll takes an int, so the wait is capped at INT_MAX.
  return timeout > INT_MAX ? INT_MAX : int(timeout);
}

bool standin::EventLoop::pollOnce(int timeout) {
  std::vector<pollfd> fds;
  std::vector<std::uint64_t> ids;
  if (wakeUp >= 0) fds.push_back(pollfd{wakeUp, POLLIN, 0});
  for (const auto& entry : watches) {
    fds.push_back(pollfd{entry.second.fd, entry.second.events, 0});
    ids.push_back(entry.first);
  }
  // A signal ends the round: the next one waits again, for what is left.
  int ready = poll(fds.data(), fds.size(), timeout);
  // On EINTR the handler has already written its byte, so the next round finds it.
  if (ready < 0 && errno != EINTR)
    throw std::system_error(errno, std::generic_category(), "the event loop's poll");
  if (ready <= 0) return false;
  if (wakeUp >= 0) {
    // When the pipe is ready, signals come first and the descriptor watches wait for the next
    // round.
    if (fds.front().revents) {
      takeSignals();
      return true;
    }
    fds.erase(fds.begin());
  }
  for (size_t i = 0; i < fds.size(); ++i) {
    if (!fds[i].revents) continue;
    auto it = watches.find(ids[i]);
    if (it == watches.end()) continue;  // dropped by an earlier callback
    // A copy keeps the callback alive even if it resets its own handle.
    FdCallback callback = it->second.callback;
    callback(fds[i].revents);
    return true;  // callbacks may change the watches: one per round
  }
  return false;
}

bool standin::EventLoop::dispatchReady() {
  return fireDeferred() || fireSignalListener() || fireTimers() || pollOnce(0);
}

void standin::EventLoop::processOneEvent() {
  if (dispatchReady()) return;
  // The idle hook returning true means it did work, so the round does not wait.
  if (idle && idle()) return;
  pollOnce(nextTimeout());
}

void standin::EventLoop::spinUntil(const bool& done) {
  while (!done) processOneEvent();
}

void standin::EventLoop::drain() {
  // Never waits and never asks the idle hook: pollOnce(0) only looks.
  while (dispatchReady()) {
  }
}
