// store/'s reading and writing of the list file, each beside its bare
// baseline in the same run: reading against expat parsing the same bytes in
// the same 2048-byte chunks, writing against the same bytes written as
// durably (write, fsync, rename, fsync of the folder). Times are medians of
// interleaved rounds; after them, callgrind counts the instructions of each
// piece run alone (`list_bench --count PIECE ENTRIES` runs one piece).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "host/xmltree.h"
#include "store/list_file.h"
#include "store/list_reader.h"
#include "store/list_writer.h"

// expat's handle type has the same name as the host's parser class.
#define XML_Parser XML_ParserHandle
#include <expat.h>
#undef XML_Parser

namespace fs = std::filesystem;

namespace {
using Clock = std::chrono::steady_clock;

// A list as the plug-in writes it, with values of a usual length.
eString listOf(long entries) {
  eString file = "<?xml version=\"1.0\" encoding=\"iso-8859-1\" ?>\n\n<list>\n";
  for (long i = 0; i < entries; ++i) {
    file += "\t<shell description=\"Entry number " + std::to_string(i) + "\" command=\"echo " +
            std::to_string(i) + " -n\" message=\"" + (i % 2 ? "true" : "false") + "\" />\n";
  }
  return file + "</list>";
}

// The baseline of a read: expat alone, fed from memory through the same
// buffer; `reporting` also hands every element and its attributes to a
// handler that drops them.
bool expatAlone(const eString& bytes, bool reporting) {
  XML_ParserHandle parser = XML_ParserCreate("ISO-8859-1");
  if (reporting)
    XML_SetElementHandler(
        parser, [](void*, const XML_Char*, const XML_Char**) {}, [](void*, const XML_Char*) {});
  char buffer[listChunkSize];
  size_t offset = 0;
  bool final, ok;
  do {
    size_t length = std::min(sizeof buffer, bytes.size() - offset);
    std::memcpy(buffer, bytes.data() + offset, length);
    offset += length;
    final = length < sizeof buffer;
    ok = XML_Parse(parser, buffer, int(length), final) == XML_STATUS_OK;
  } while (ok && !final);
  XML_ParserFree(parser);
  return ok;
}

// The baseline of a write: the same bytes, as durable as a save makes them.
bool bareDurableWrite(const std::string& path, const eString& bytes) {
  const std::string temporary = path + ".new";
  int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool written = write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size()) && fsync(fd) == 0;
  written = close(fd) == 0 && written && std::rename(temporary.c_str(), path.c_str()) == 0;
  int folder = open(fs::path(path).parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return false;
  written = fsync(folder) == 0 && written;
  close(folder);
  return written;
}

// A folder on the same file system as the build, where the saves go.
struct Folder {
  Folder() {
    std::string pattern = (fs::read_symlink("/proc/self/exe").parent_path() / "list_bench.XXXXXX").string();
    if (!mkdtemp(&pattern[0])) std::perror("list_bench: mkdtemp"), std::exit(1);
    path = pattern;
  }
  ~Folder() { fs::remove_all(path); }
  std::string file() const { return path + "/dorvane.xml"; }
  std::string path;
};

// One piece of work on a list of a given size, with what it needs made
// beforehand so that only the piece itself is measured.
struct Pieces {
  explicit Pieces(long entries) : bytes(listOf(entries)), records(readList(bytes).records) {
    tree.Parse(bytes.data(), int(bytes.size()), 1);
  }

  std::map<std::string, std::function<bool()>> all() {
    return {
        {"read", [this] { return readList(bytes).end == ReadEnd::whole; }},
        {"expat", [this] { return expatAlone(bytes, false); }},
        {"expat_reporting", [this] { return expatAlone(bytes, true); }},
        {"tree", [this] { return listFromTree(tree.RootNode()).end == ReadEnd::whole; }},
        {"write", [this] { return writeListFile(folder.file(), records) == Replaced::done; }},
        {"replace", [this] { return replaceListFile(folder.file(), bytes) == Replaced::done; }},
        {"bare", [this] { return bareDurableWrite(folder.file(), bytes); }},
    };
  }

  eString bytes;
  std::vector<ENT1> records;
  XMLTreeParser tree{"ISO-8859-1"};
  Folder folder;
};

double median(std::vector<double> values) {
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

// Runs the named pieces in turn each round and sets a counter per piece
// (its median in microseconds) and a ratio per pair (piece / baseline).
void timePieces(benchmark::State& state, const std::vector<std::string>& names,
                const std::vector<std::pair<std::string, std::string>>& ratios) {
  Pieces pieces(state.range(0));
  auto all = pieces.all();
  std::map<std::string, std::vector<double>> seconds;
  for (auto _ : state) {
    for (const std::string& name : names) {
      Clock::time_point start = Clock::now();
      if (!all[name]()) state.SkipWithError((name + " failed").c_str());
      seconds[name].push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
  }
  std::map<std::string, double> medians;
  for (const std::string& name : names) {
    medians[name] = median(seconds[name]);
    state.counters[name + "_us"] = medians[name] * 1e6;
  }
  for (const auto& [piece, baseline] : ratios)
    state.counters[piece + "/" + baseline] = medians[piece] / medians[baseline];
  state.counters["bytes"] = double(pieces.bytes.size());
}

// readList against expat; `tree` is the plug-in's own share, the records
// and rows made from a parsed tree. Goals: read/expat at most 1.5,
// tree/expat at most 0.3.
void ReadList(benchmark::State& state) {
  timePieces(state, {"read", "expat", "expat_reporting", "tree"},
             {{"read", "expat"}, {"tree", "expat"}, {"read", "expat_reporting"}});
}

// The bytes of a save made and put in place, and the putting in place
// alone, against the bare durable write. Goal: write/bare at most 1.2.
void WriteList(benchmark::State& state) {
  timePieces(state, {"write", "replace", "bare"}, {{"write", "bare"}, {"replace", "bare"}});
}

// The piece that callgrind counts: collection is on inside this function only.
[[gnu::noinline]] bool countedPiece(const std::function<bool()>& piece) { return piece(); }

int countOnePiece(const std::string& name, long entries) {
  Pieces pieces(entries);
  auto all = pieces.all();
  auto piece = all.find(name);
  if (piece == all.end()) return std::fprintf(stderr, "list_bench: no piece %s\n", name.c_str()), 2;
  // Once before, so that lazy symbol binding and first allocations stay out.
  if (!piece->second()) return 1;
  return countedPiece(piece->second) ? 0 : 1;
}

// Instructions of one piece alone, as callgrind counts them; -1 when
// valgrind could not be run.
long long instructions(const std::string& piece, long entries) {
  char out[] = "/tmp/list_bench.callgrind.XXXXXX";
  int fd = mkstemp(out);
  if (fd < 0) return -1;
  close(fd);
  std::string command =
      "valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*countedPiece*' "
      "--callgrind-out-file=" +
      std::string(out) + " /proc/" + std::to_string(getpid()) + "/exe --count " + piece + " " +
      std::to_string(entries) + " >/dev/null 2>&1";
  int status = std::system(command.c_str());
  long long total = -1;
  std::ifstream in(out);
  for (std::string line; status == 0 && std::getline(in, line);)
    if (line.rfind("totals:", 0) == 0) total = std::stoll(line.substr(7));
  unlink(out);
  return total;
}

void printInstructions() {
  std::printf(
      "\nInstructions, callgrind, each piece alone (goals: read/expat <= 1.5, tree/expat <= 0.3, "
      "write/bare <= 1.2)\n");
  std::printf("%8s %12s %12s %12s %12s %10s %10s %10s | %12s %12s %12s %10s %12s\n", "entries", "read",
              "expat", "expat_rep", "tree", "read/exp", "tree/exp", "read/rep", "write", "replace", "bare",
              "write/bare", "replace/bare");
  for (long entries : {100L, 1'000L, 10'000L}) {
    std::map<std::string, double> n;
    for (const char* piece : {"read", "expat", "expat_reporting", "tree", "write", "replace", "bare"}) {
      n[piece] = double(instructions(piece, entries));
      if (n[piece] < 0) {
        std::printf("valgrind --tool=callgrind did not run; install valgrind for the instruction counts\n");
        return;
      }
    }
    std::printf(
        "%8ld %12.0f %12.0f %12.0f %12.0f %10.3f %10.3f %10.3f | %12.0f %12.0f %12.0f %10.3f %12.3f\n",
        entries, n["read"], n["expat"], n["expat_reporting"], n["tree"], n["read"] / n["expat"],
        n["tree"] / n["expat"], n["read"] / n["expat_reporting"], n["write"], n["replace"], n["bare"],
        n["write"] / n["bare"], n["replace"] / n["bare"]);
  }
}
}  // namespace

// 10,000 entries come close to the largest list file the plug-in reads.
BENCHMARK(ReadList)->Arg(100)->Arg(1'000)->Arg(10'000)->MinTime(1)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteList)->Arg(100)->Arg(10'000)->Iterations(200)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--count") == 0) return countOnePiece(argv[2], std::atol(argv[3]));
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  printInstructions();
  return 0;
}
