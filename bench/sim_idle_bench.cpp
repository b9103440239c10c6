// What the simulator costs while it waits for a key with the main window
// shown, in the terminal and in its window (where there is a display):
// CPU time and wake-ups of its process, beside a shell that waits for a
// line on the same kind of terminal.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "testkit/list_file.h"
#include "testkit/terminal_process.h"

namespace {
constexpr auto measured = std::chrono::seconds(3);

struct Usage {
  double cpuSeconds = 0;
  long wakeups = 0;  // context switches, voluntary or not
};

Usage usageOf(pid_t pid) {
  Usage usage;
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  // Fields after "(comm)": state is the 3rd field; utime and stime the 14th and 15th.
  std::istringstream fields(line.substr(line.rfind(')') + 2));
  std::string field;
  long ticks = 0;
  for (int n = 3; fields >> field && n <= 15; ++n)
    if (n >= 14) ticks += std::stol(field);
  usage.cpuSeconds = double(ticks) / double(sysconf(_SC_CLK_TCK));
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string entry; std::getline(status, entry);)
    if (entry.find("ctxt_switches:") != std::string::npos)
      usage.wakeups += std::stol(entry.substr(entry.find(':') + 1));
  return usage;
}

// What `process` spends while `measured` passes.
Usage whileWaiting(const TerminalProcess& process) {
  Usage start = usageOf(process.pid());
  std::this_thread::sleep_for(measured);
  Usage end = usageOf(process.pid());
  return {end.cpuSeconds - start.cpuSeconds, end.wakeups - start.wakeups};
}

Usage baseline() {
  TerminalProcess shell({"/bin/sh", "-c", "read line"}, false);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  return whileWaiting(shell);
}

std::string exampleList() {
  return list_file::head + list_file::line("How long the box has been up", "uptime", "true") +
         list_file::line("Sync the disks", "sync", "false") + list_file::tail;
}

void report(benchmark::State& state, const Usage& simulator, const Usage& shell) {
  double seconds = std::chrono::duration<double>(measured).count();
  state.counters["cpu_ms_per_s"] = simulator.cpuSeconds * 1000 / seconds;
  state.counters["wakeups_per_s"] = double(simulator.wakeups) / seconds;
  state.counters["shell_cpu_ms_per_s"] = shell.cpuSeconds * 1000 / seconds;
  state.counters["shell_wakeups_per_s"] = double(shell.wakeups) / seconds;
  state.counters["extra_cpu_ms_per_s"] = (simulator.cpuSeconds - shell.cpuSeconds) * 1000 / seconds;
}

void TerminalWaitingForKey(benchmark::State& state) {
  for (auto _ : state) {
    Usage shell = baseline();
    TerminalProcess simulator(simulatorCommand(exampleList()), false);
    if (!simulator.waitForText("Sync the disks")) {
      state.SkipWithError("the terminal screen did not show the list");
      return;
    }
    report(state, whileWaiting(simulator), shell);
  }
}
BENCHMARK(TerminalWaitingForKey)->Iterations(1)->Unit(benchmark::kSecond);

void WindowWaitingForKey(benchmark::State& state) {
  if (!getenv("DISPLAY")) {
    state.SkipWithError("no display");
    return;
  }
  for (auto _ : state) {
    Usage shell = baseline();
    TerminalProcess simulator(simulatorCommand(exampleList(), true), true);
    std::this_thread::sleep_for(std::chrono::seconds(1));  // the window opens and draws
    report(state, whileWaiting(simulator), shell);
  }
}
BENCHMARK(WindowWaitingForKey)->Iterations(1)->Unit(benchmark::kSecond);
}  // namespace

BENCHMARK_MAIN();
