// What the stand-in's event loop costs while it waits: CPU time until a
// timer fires, with a signal interrupting the wait every 20 ms, beside a
// plain blocking wait for the same time under the same signals.
#include <benchmark/benchmark.h>
#include <time.h>

#include <cerrno>

#include "host/emainloop.h"
#include "standin/loop/eventloop.h"
#include "testkit/interrupts.h"

namespace {
constexpr long waitMs = 300, signalPeriodUs = 20000;

double cpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The loop waits for its timer, one round at a time.
double loopWait(int& rounds) {
  eTimer timer(eApp);
  bool fired = false;
  timer.timeout.connect([&] { fired = true; });
  double before = cpuSeconds();
  timer.start(waitMs, true);
  for (rounds = 0; !fired; ++rounds) standin::mainloop().processOneEvent();
  return cpuSeconds() - before;
}

// Sleeps until the same deadline, sleeping again after each signal.
double blockingWait() {
  timespec deadline{};
  clock_gettime(CLOCK_MONOTONIC, &deadline);
  deadline.tv_nsec += waitMs * 1'000'000;
  deadline.tv_sec += deadline.tv_nsec / 1'000'000'000;
  deadline.tv_nsec %= 1'000'000'000;
  double before = cpuSeconds();
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
  }
  return cpuSeconds() - before;
}

void LoopWaitingUnderSignals(benchmark::State& state) {
  double loop = 0, blocking = 0;
  int rounds = 0, signals = 0;
  for (auto _ : state) {
    PeriodicInterrupts interrupts(signalPeriodUs);
    blocking += blockingWait();
    int before = PeriodicInterrupts::signals();
    loop += loopWait(rounds);
    signals = PeriodicInterrupts::signals() - before;
  }
  double n = double(state.iterations());
  state.counters["loop_cpu_ms"] = loop * 1e3 / n;
  state.counters["blocking_cpu_ms"] = blocking * 1e3 / n;
  state.counters["extra_cpu_ms"] = (loop - blocking) * 1e3 / n;  // goal: under 10
  state.counters["ratio"] = loop / blocking;
  state.counters["rounds_per_signal"] = double(rounds) / double(signals > 0 ? signals : 1);
}
}  // namespace

BENCHMARK(LoopWaitingUnderSignals)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
