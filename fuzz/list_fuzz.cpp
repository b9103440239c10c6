// The list file reader and a save of what it read, through the real
// plug-in and the stand-in: any file loads or is rejected with the
// reader's messages, and what loaded comes back unchanged from a save and
// the reload, also from a second one.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "host/elistbox.h"
#include "host/xmltree.h"
#include "standin/driver/driver.h"
#include "standin/screen/input.h"
#include "standin/widgets/readback.h"
#include "standin/widgets/windows.h"

namespace fs = std::filesystem;

namespace {
const std::string listFile = DORVANE_FUZZ_ROOT "/var/tuxbox/config/dorvane.xml";
const std::string notSaved = "list file not completely loaded,\nnot saved";

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "list_fuzz: %s\n", what.c_str());
  std::abort();
}

void check(bool holds, const std::string& what) {
  if (!holds) fail(what);
}

std::string readList() {
  std::ifstream in(listFile, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

eWidget* mainWindow() { return standin::allWindows().front(); }

eListBoxBase* list() {
  auto lists = widgetsOf<eListBoxBase>(mainWindow());
  check(!lists.empty(), "the main window has no list");
  return lists.front();
}

// What a load shows: the rows and, by moving the highlight over them, the
// summary of each entry.
struct Shown {
  std::vector<std::string> rows, summaries;
  bool operator==(const Shown& other) const { return rows == other.rows && summaries == other.summaries; }
};

Shown shown() {
  Shown now;
  eListBoxBase* box = list();
  now.rows = rowTexts(box);
  mainWindow()->setFocus(box);
  for (int i = 0; i < standin::rowCount(*box); ++i) {
    if (i > 0) standin::pressKey(standin::Key::down);
    now.summaries.push_back(standin::helpText(*box));
  }
  for (int i = 1; i < standin::rowCount(*box); ++i) standin::pressKey(standin::Key::up);
  return now;
}

// A save writes each record's description, which for an empty attribute
// was the command: only such rows change.
Shown afterSave(Shown loaded) {
  const std::string prefix = "Command: ";
  for (size_t i = 0; i < loaded.rows.size(); ++i) {
    if (!loaded.rows[i].empty()) continue;
    const std::string& summary = loaded.summaries[i];
    size_t end = summary.rfind("\nshow messages: ");
    check(summary.compare(0, prefix.size(), prefix) == 0 && end != std::string::npos, "summary " + summary);
    loaded.rows[i] = summary.substr(prefix.size(), end - prefix.size());
  }
  return loaded;
}

// Runs plugin_exec with one step, confirming every message box.
class Run {
 public:
  explicit Run(std::function<void(Run&)> step) : steps(fail), driver(&steps, options(), fail) {
    steps.then([this, step] { step(*this); });
  }

  void exec() {
    static PluginEntry entry = [] {
      std::string error;
      PluginEntry loaded = loadPlugin(DORVANE_FUZZ_PLUGIN, error);
      if (!loaded) fail(error);
      return loaded;
    }();
    check(driver.run(entry) == 0, "plugin_exec did not return 0");
    check(steps.left() == 0, "the plug-in returned before the script ended");
  }

  // The texts of the boxes shown since the last call.
  std::vector<std::string> takeMessages() {
    std::vector<std::string> texts;
    for (; taken < driver.messages().size(); ++taken) texts.push_back(driver.messages()[taken].text);
    return texts;
  }

 private:
  static PluginDriver::Options options() {
    PluginDriver::Options options;
    options.windowsLeftAreAProblem = false;  // the driver closes the main window
    options.testClock = true;
    return options;
  }

  StepList steps;
  PluginDriver driver;
  size_t taken = 0;
};

void saveTheFirstEntry() {
  standin::pressKey(standin::Key::green);
  standin::pressKey(standin::Key::blue);
}

void roundTrip(Run& run, const Shown& loaded) {
  saveTheFirstEntry();
  check(run.takeMessages().empty(), "a save or its reload reported a problem");
  Shown saved = shown();
  check(saved == afterSave(loaded), "the reload after a save differs from the load");
  std::string written = readList();
  saveTheFirstEntry();
  check(run.takeMessages().empty() && shown() == saved, "a second save changed the list");
  check(readList() == written, "a second save wrote other bytes");
}

// Values with characters that the parser could not hand out are never
// written back.
bool lostCharacters(const Shown& loaded) {
  for (const auto* texts : {&loaded.rows, &loaded.summaries})
    for (const std::string& text : *texts)
      if (text.find(XMLSubstitute) != std::string::npos) return true;
  return false;
}

void refusal(Run& run, const std::string& file) {
  saveTheFirstEntry();
  check(run.takeMessages() == std::vector<std::string>{notSaved}, "a partly loaded list was not refused");
  check(readList() == file, "a refused save touched the file");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fs::remove_all(DORVANE_FUZZ_ROOT);
  fs::create_directories(fs::path(listFile).parent_path());
  fs::create_directories(DORVANE_FUZZ_ROOT "/tmp");
  const std::string file(reinterpret_cast<const char*>(data), size);
  std::ofstream(listFile, std::ios::binary) << file;

  Run run([&](Run& run) {
    Shown loaded = shown();
    std::vector<std::string> messages = run.takeMessages();
    if (messages.empty()) {
      if (lostCharacters(loaded))
        refusal(run, file);
      else if (!loaded.rows.empty())
        roundTrip(run, loaded);
    } else if (messages == std::vector<std::string>{"entry command not found"}) {
      if (!loaded.rows.empty()) refusal(run, file);
    } else {
      check(messages == std::vector<std::string>{"parse error"}, "unexpected message " + messages.front());
      check(loaded.rows.empty(), "a rejected file left rows");
    }
  });
  run.exec();
  return 0;
}
