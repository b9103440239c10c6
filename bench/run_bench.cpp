// What a run costs: capture throughput up to the output bound, draining
// beyond it, one short run, memory until the output shows and CPU time
// while a command waits, each beside what the same work costs without the
// plug-in or with a small run.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "host/elistbox.h"
#include "standin/loop/eventloop.h"
#include "testkit/list_file.h"
#include "testkit/session.h"

namespace {
using Clock = std::chrono::steady_clock;

// A session that went wrong measured something else: said on the terminal.
void complain(const std::string& problem) { std::fprintf(stderr, "run_bench: %s\n", problem.c_str()); }

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double cpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// `/bin/sh -c command`, waited for: the work without the plug-in.
void runShell(const std::string& command) {
  const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
  pid_t pid;
  if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char* const*>(argv), environ) == 0)
    waitpid(pid, nullptr, 0);
}

void writeList(const std::string& command, bool showsOutput) {
  PluginSession::writeListFile(list_file::file(list_file::escapedLine("bench", command, showsOutput)));
}

bool outputWindowOpen() {
  return PluginSession::topWindow() && PluginSession::topWindow()->getText() == "information";
}

// `bytes` of one character (as tr names it): one long line of x by default.
std::string producer(long bytes, const std::string& character = "x") {
  return "head -c " + std::to_string(bytes) + " /dev/zero | tr '\\0' '" + character + "'";
}

// Starts the kernel's count of the largest resident size afresh.
void resetPeakResident() { std::ofstream("/proc/self/clear_refs") << "5"; }

long peakResidentKiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

long captureKiB() {
  struct stat status {};
  return stat(PluginSession::path(PluginSession::captureFile).c_str(), &status) == 0
             ? long(status.st_size / 1024)
             : 0;
}

struct Capture {
  double seconds = 0;          // OK to the last look before the output window opened
  double windowSeconds = 0;    // OK to the output window, which has read the capture
  long peakKiB = 0;            // largest resident size until the window shows the output
  long largestCaptureKiB = 0;  // largest capture file seen while the command ran
};

// OK on a showing entry until its output window opens. The loop looks
// between chunks; the last look before the window is the end of the capture.
Capture captureRun(const std::string& command) {
  malloc_trim(0);  // what an earlier output window held must not count
  PluginSession session(complain);
  writeList(command, true);
  Clock::time_point start;
  Capture capture;
  session
      .then([&] {
        resetPeakResident();
        start = Clock::now();
      })
      .key(standin::Key::ok)
      .waitFor(
          [&] {
            if (outputWindowOpen()) return true;
            capture.seconds = secondsSince(start);
            capture.largestCaptureKiB = std::max(capture.largestCaptureKiB, captureKiB());
            return false;
          },
          "the end of the capture");
  session
      .then([&] {
        capture.windowSeconds = secondsSince(start);
        capture.peakKiB = peakResidentKiB();
      })
      .keys({standin::Key::exit, standin::Key::exit});
  session.run();
  return capture;
}

// Up to the bound every byte is stored: OK to the end of the capture
// against the shell writing the same bytes to a file.
void CaptureThroughput(benchmark::State& state) {
  const long bytes = state.range(0);
  const std::string file = PluginSession::path("/tmp/baseline");
  double plugin = 0, window = 0, baseline = 0;
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    runShell(producer(bytes) + " >" + file);
    baseline += secondsSince(start);
    std::remove(file.c_str());
    Capture capture = captureRun(producer(bytes));
    plugin += capture.seconds;
    window += capture.windowSeconds;
  }
  double megabytes = double(bytes) * state.iterations() / 1e6;
  state.counters["plugin_MB/s"] = megabytes / plugin;
  state.counters["shell_MB/s"] = megabytes / baseline;
  state.counters["ratio"] = baseline / plugin;  // goal: at least 0.5
  state.counters["to_window_MB/s"] = megabytes / window;
}

// Beyond the bound the output is drained, not stored: OK to the output
// window for a writer of 200 MB against one of 1 MB, and the 200 MB
// writer alone writing to /dev/null.
void DrainBeyondTheBound(benchmark::State& state) {
  double small = 0, large = 0, baseline = 0;
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    runShell(producer(200'000'000) + " >/dev/null");
    baseline += secondsSince(start);
    small += captureRun(producer(1'000'000)).windowSeconds;
    large += captureRun(producer(200'000'000)).windowSeconds;
  }
  state.counters["window_1MB_ms"] = small * 1e3 / state.iterations();
  state.counters["window_200MB_ms"] = large * 1e3 / state.iterations();
  state.counters["extra_ms"] = (large - small) * 1e3 / state.iterations();  // goal: under 1000
  state.counters["writer_alone_200MB_ms"] = baseline * 1e3 / state.iterations();
}

void ShortRun(benchmark::State& state) {
  const int runs = 200;
  double plugin = 0, baseline = 0;
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    for (int i = 0; i < runs; ++i) runShell("true");
    baseline += secondsSince(start) / runs;

    PluginSession session(complain);
    writeList("true", false);
    double total = 0;
    for (int i = 0; i < runs; ++i) {
      auto began = std::make_shared<Clock::time_point>();
      session.then([began] {
        PluginSession::list()->setHelpText("");
        *began = Clock::now();
        standin::pressKey(standin::Key::ok);
      });
      session.waitFor([] { return PluginSession::statusText() == "OK !"; }, "OK !");
      session.then([&total, began] { total += secondsSince(*began); });
    }
    session.key(standin::Key::exit);
    session.run();
    plugin += total / runs;
  }
  state.counters["plugin_ms"] = plugin * 1e3 / state.iterations();
  state.counters["spawn_ms"] = baseline * 1e3 / state.iterations();
  state.counters["extra_ms"] = (plugin - baseline) * 1e3 / state.iterations();  // goal: under 1
}

// Resident size until the output window shows the output, and the largest
// capture file, for writers far beyond the bound and for 1 MiB of empty
// lines, against a writer of 1 MB.
void PeakMemory(benchmark::State& state) {
  Capture small, large, emptyLines;
  for (auto _ : state) {
    small = captureRun(producer(1'000'000));
    large = captureRun(producer(200'000'000));
    emptyLines = captureRun(producer(1 << 20, "\\n"));
  }
  state.counters["peak_1MB_KiB"] = double(small.peakKiB);
  state.counters["peak_200MB_KiB"] = double(large.peakKiB);
  state.counters["peak_empty_lines_KiB"] = double(emptyLines.peakKiB);
  state.counters["growth_200MB_KiB"] = double(large.peakKiB - small.peakKiB);             // goal: under 4096
  state.counters["growth_empty_lines_KiB"] = double(emptyLines.peakKiB - small.peakKiB);  // goal: under 4096
  state.counters["capture_1MB_KiB"] = double(small.largestCaptureKiB);
  state.counters["capture_200MB_KiB"] = double(large.largestCaptureKiB);  // goal: 1024 and the header
}

void CpuWhileWaiting(benchmark::State& state) {
  double plugin = 0, baseline = 0;
  for (auto _ : state) {
    double before = cpuSeconds();
    runShell("sleep 2");
    baseline += cpuSeconds() - before;

    PluginSession session(complain);
    writeList("sleep 2", false);
    double start = 0;
    session.then([&] { start = cpuSeconds(); }).key(standin::Key::ok);
    session.waitFor([] { return PluginSession::statusText() == "OK !"; }, "OK !");
    session.then([&] { plugin += cpuSeconds() - start; }).key(standin::Key::exit);
    session.run();
  }
  state.counters["plugin_cpu_ms"] = plugin * 1e3 / state.iterations();  // goal: under 10
  state.counters["waitpid_cpu_ms"] = baseline * 1e3 / state.iterations();
}
}  // namespace

BENCHMARK(CaptureThroughput)->Arg(1 << 20)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(DrainBeyondTheBound)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(ShortRun)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(PeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(CpuWhileWaiting)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
