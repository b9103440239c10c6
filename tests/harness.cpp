/*
 * Gives each test a fresh folder tree and a Session that queues input steps, then plays them while
 * the plug-in runs. key(), keys(), type() and advance() only queue steps through then(). The
 * driver runs them in order while run() executes the plug-in, and run() then checks that every
 * step was used and every window was closed. The remaining methods read files under the test root,
 * or find widgets in the plug-in's windows by their order of creation.
 */
#include "tests/harness.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "host/elabel.h"
#include "standin/loop/eventloop.h"
#include "standin/widgets/readback.h"
#include "standin/widgets/windows.h"

namespace fs = std::filesystem;

namespace {
PluginEntry pluginUnderTest() {
  // Loaded once per process. If the load throws, the static stays uninitialised, and the next call
  // tries to load again.
  static PluginEntry entry = [] {
    std::string error;
    PluginEntry loaded = loadPlugin(DORVANE_TEST_PLUGIN, error);
    if (!loaded) throw std::runtime_error(error);
    return loaded;
  }();
  return entry;
}

PluginDriver::Options testOptions() {
  PluginDriver::Options options;
  options.testClock = true;
  options.recheckMs = 100;
  return options;
}

// Reported as a non-fatal gtest failure, so the test keeps running and can report more.
void fail(const std::string& problem) { ADD_FAILURE() << problem; }
}  // namespace

// Wipes the whole test root, so each Session starts from only the two folders created here. The
// driver is handed the address of `steps`.
Session::Session() : steps(fail), driver(&steps, testOptions(), fail) {
  fs::remove_all(DORVANE_TEST_ROOT);
  fs::create_directories(path("/var/tuxbox/config"));
  fs::create_directories(path("/tmp"));
}

// A plain concatenation, so `fixed` must begin with a slash. An empty `fixed` gives the root
// itself.
std::string Session::path(const std::string& fixed) { return DORVANE_TEST_ROOT + fixed; }

void Session::writeFile(const std::string& fixed, const std::string& bytes) {
  std::ofstream(path(fixed), std::ios::binary) << bytes;
}

// When the file cannot be opened, the copy fails and the result is empty.
std::string Session::readFile(const std::string& fixed) {
  std::ifstream in(path(fixed), std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// symlink_status makes a dangling link count as existing.
bool Session::exists(const std::string& fixed) { return fs::exists(fs::symlink_status(path(fixed))); }

Session& Session::key(standin::Key key) {
  return then([key] { standin::pressKey(key); });
}

Session& Session::keys(std::initializer_list<standin::Key> list) {
  for (standin::Key k : list) key(k);
  return *this;
}

Session& Session::type(const std::string& text) {
  return then([text] {
    for (char c : text) standin::typeChar(c);
  });
}

Session& Session::then(std::function<void()> step) {
  steps.then(std::move(step));
  return *this;
}

Session& Session::waitFor(std::function<bool()> condition, std::string what) {
  steps.waitFor(std::move(condition), std::move(what));
  return *this;
}

Session& Session::advance(std::int64_t ms) {
  return then([ms] { standin::mainloop().advance(ms); });
}

int Session::run() {
  int result = driver.run(pluginUnderTest());
  // Reported as a test failure, but the plug-in's result is still returned to the caller.
  EXPECT_EQ(steps.left(), 0u) << "steps left when the plug-in returned";
  EXPECT_TRUE(standin::shownWindows().empty()) << "windows left on screen:\n" << standin::dumpScreen();
  return result;
}

// The plug-in's first window is its main window.
eWidget* Session::mainWindow() {
  // Null before the plug-in has opened any window.
  return standin::allWindows().empty() ? nullptr : standin::allWindows().front();
}

std::vector<std::string> Session::messageTexts() const {
  std::vector<std::string> texts;
  for (const SeenMessage& message : messages()) texts.push_back(message.text);
  return texts;
}

eWidget* Session::topWindow() { return standin::innermostModal(); }

eListBoxBase* Session::list(eWidget* window) {
  auto lists = widgetsOf<eListBoxBase>(window);
  return lists.empty() ? nullptr : lists.front();
}

std::vector<std::string> Session::rows(eWidget* window) { return rowTexts(list(window)); }

// Every row is taken to be an eListBoxEntryText. The result is empty when the window has no list.
std::vector<int> Session::rowKeys() {
  std::vector<int> keys;
  eListBoxBase* box = list();
  for (int i = 0; box && i < standin::rowCount(*box); ++i)
    keys.push_back(static_cast<eListBoxEntryText*>(standin::row(*box, i))->getKey());
  return keys;
}

// at() throws std::out_of_range when the main window has fewer fields than this index needs.
eTextInputField* Session::commandField() { return widgetsOf<eTextInputField>(mainWindow()).at(0); }
eTextInputField* Session::descriptionField() { return widgetsOf<eTextInputField>(mainWindow()).at(1); }
eCheckbox* Session::checkbox() { return widgetsOf<eCheckbox>(mainWindow()).at(0); }

std::string Session::statusText() {
  auto bars = widgetsOf<eStatusBar>(mainWindow());
  // Empty when the main window has no status bar.
  return bars.empty() ? "" : bars.front()->getText();
}

eWidget* Session::focus() { return mainWindow() ? standin::focus(*mainWindow()) : nullptr; }
