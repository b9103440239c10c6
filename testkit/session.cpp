#include "testkit/session.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "host/elabel.h"
#include "standin/loop/eventloop.h"
#include "standin/view/dump.h"
#include "standin/widgets/readback.h"
#include "standin/widgets/windows.h"

namespace fs = std::filesystem;

namespace {
PluginEntry pluginUnderTest() {
  // Loaded on the first call only; when the load throws, the static stays uninitialised and the
  // next call tries again.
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
}  // namespace

// Members are built in their declared order, so steps exists before driver is given its address. A
// shared root is left as it is; otherwise the whole test root goes and only the config and tmp
// folders are made again.
PluginSession::PluginSession(Report report, Root root)
    : report(report), steps(report), driver(&steps, testOptions(), report) {
  if (root == Root::shared) return;
  fs::remove_all(DORVANE_TEST_ROOT);
  fs::create_directories(path("/var/tuxbox/config"));
  fs::create_directories(path("/tmp"));
}

// Plain concatenation, so `fixed` must begin with a slash: "/tmp/.dorvane" becomes
// DORVANE_TEST_ROOT followed by "/tmp/.dorvane".
std::string PluginSession::path(const std::string& fixed) { return DORVANE_TEST_ROOT + fixed; }

void PluginSession::writeFile(const std::string& fixed, const std::string& bytes) {
  std::ofstream(path(fixed), std::ios::binary) << bytes;
}

std::string PluginSession::readFile(const std::string& fixed) {
  // A missing or unreadable file reads as an empty string.
  std::ifstream in(path(fixed), std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// symlink_status, so a link counts as present even when its target is not.
bool PluginSession::exists(const std::string& fixed) { return fs::exists(fs::symlink_status(path(fixed))); }

PluginSession& PluginSession::key(standin::Key key) {
  return then([key] { standin::pressKey(key); });
}

PluginSession& PluginSession::keys(std::initializer_list<standin::Key> list) {
  for (standin::Key k : list) key(k);
  return *this;
}

// The text is copied into the step, which runs after this call has returned; all its characters go
// in one step, unlike keys(), which makes one step per key.
PluginSession& PluginSession::type(const std::string& text) {
  return then([text] {
    for (char c : text) standin::typeChar(c);
  });
}

PluginSession& PluginSession::then(std::function<void()> step) {
  steps.then(std::move(step));
  return *this;
}

PluginSession& PluginSession::waitFor(std::function<bool()> condition, std::string what) {
  steps.waitFor(std::move(condition), std::move(what));
  return *this;
}

PluginSession& PluginSession::advance(std::int64_t ms) {
  return then([ms] { standin::mainloop().advance(ms); });
}

int PluginSession::run() {
  int result = driver.run(pluginUnderTest());
  if (steps.left()) report(std::to_string(steps.left()) + " steps left when the plug-in returned");
  if (!standin::shownWindows().empty()) report("windows left on screen:\n" + standin::dumpScreen());
  return result;
}

// The plug-in's first window is its main window.
eWidget* PluginSession::mainWindow() {
  return standin::allWindows().empty() ? nullptr : standin::allWindows().front();
}

std::vector<std::string> PluginSession::messageTexts() const {
  std::vector<std::string> texts;
  for (const SeenMessage& message : messages()) texts.push_back(message.text);
  return texts;
}

eWidget* PluginSession::topWindow() { return standin::innermostModal(); }

eListBoxBase* PluginSession::list(eWidget* window) {
  auto lists = widgetsOf<eListBoxBase>(window);
  return lists.empty() ? nullptr : lists.front();
}

std::vector<std::string> PluginSession::rows(eWidget* window) { return rowTexts(list(window)); }

// Each row is taken to be an eListBoxEntryText; a window with no list gives no keys.
std::vector<int> PluginSession::rowKeys() {
  std::vector<int> keys;
  eListBoxBase* box = list();
  for (int i = 0; box && i < standin::rowCount(*box); ++i)
    keys.push_back(static_cast<eListBoxEntryText*>(standin::row(*box, i))->getKey());
  return keys;
}

// at() throws std::out_of_range when the main window has too few text fields; the first field
// found is the command field, the second the description field.
eTextInputField* PluginSession::commandField() { return widgetsOf<eTextInputField>(mainWindow()).at(0); }
eTextInputField* PluginSession::descriptionField() { return widgetsOf<eTextInputField>(mainWindow()).at(1); }
eCheckbox* PluginSession::checkbox() { return widgetsOf<eCheckbox>(mainWindow()).at(0); }

std::string PluginSession::statusText() {
  auto bars = widgetsOf<eStatusBar>(mainWindow());
  return bars.empty() ? "" : bars.front()->getText();
}

eWidget* PluginSession::focus() { return mainWindow() ? standin::focus(*mainWindow()) : nullptr; }
