/*
 * Loads the plug-in's entry function and plays its user from the event loop's idle hook. Each idle
 * round does at most one thing: confirm the innermost message box with OK, run or wait on the
 * script's next step, or press one key towards closing the innermost window. The constructor sets
 * the loop's clock, wait bound and idle hook, and the destructor puts them back.
 */
#include "standin/driver/driver.h"

#include <dlfcn.h>

#include <utility>

#include "host/emessagebox.h"
#include "standin/keys/remote.h"
#include "standin/loop/eventloop.h"
#include "standin/process/reaper.h"
#include "standin/view/dump.h"
#include "standin/widgets/readback.h"
#include "standin/widgets/windows.h"

namespace {
// 20 seconds of real time, counted from the first poll of a waiting step.
constexpr std::int64_t waitLimitMs = 20000;
// OK ends an edit, Exit closes; a window that takes neither by then never will.
constexpr int closeKeysPerWindow = 4;
}  // namespace

PluginEntry loadPlugin(const std::string& path, std::string& error) {
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    error = dlerror();
    return nullptr;
  }
  // The handle is not closed here, so the entry function stays loaded.
  auto entry = reinterpret_cast<PluginEntry>(dlsym(handle, "plugin_exec"));
  if (!entry) error = path + " has no plugin_exec";
  return entry;
}

void StepList::then(std::function<void()> action) { steps.push_back(Step{std::move(action), nullptr, ""}); }

void StepList::waitFor(std::function<bool()> condition, std::string what) {
  steps.push_back(Step{nullptr, std::move(condition), std::move(what)});
}

Script::Next StepList::next() {
  if (steps.empty()) return Next::ended;
  Step& step = steps.front();
  if (step.action) {
    auto action = std::move(step.action);
    steps.pop_front();
    action();
    return Next::ran;
  }
  // The wait's clock starts at the step's first poll, not when the step was queued, and is reset
  // once the step leaves.
  if (waitStarted < 0) waitStarted = standin::realNow();
  bool timedOut = standin::realNow() - waitStarted > waitLimitMs;
  if (!step.condition() && !timedOut) return Next::waiting;
  // A step that timed out is dropped just like a met one, so the script goes on after the report.
  if (timedOut) report("gave up waiting for " + step.what + "\n" + standin::dumpScreen());
  waitStarted = -1;
  steps.pop_front();
  return Next::ran;
}

PluginDriver::PluginDriver(Script* script, Options options, Report report)
    : script(script), options(options), report(std::move(report)) {
  if (options.testClock) standin::mainloop().useTestClock();
  standin::mainloop().setMaxWait(options.recheckMs);
  standin::mainloop().setIdleHook([this] { return idle(); });
}

PluginDriver::~PluginDriver() {
  standin::mainloop().setIdleHook(nullptr);
  standin::mainloop().setMaxWait(-1);
  if (options.testClock) standin::mainloop().useRealClock();
}

int PluginDriver::run(PluginEntry entry) {
  ended = closing = false;
  closeTarget = nullptr;
  // idle() is called from within this call, whenever the loop goes idle while the plug-in runs.
  int result = entry();
  ended = true;  // nothing of the script runs after the plug-in
  standin::finishChildren();
  return result;
}

bool PluginDriver::idle() {
  eWidget* top = standin::innermostModal();
  // Message boxes are handled before the script, so no step runs while one is open.
  if (auto* box = dynamic_cast<eMessageBox*>(top); box && options.confirmMessageBoxes) {
    bool firstShown = !standin::allWindows().empty() && standin::isVisible(*standin::allWindows().front());
    seen.push_back(SeenMessage{standin::message(*box), box->getText(), firstShown});
    standin::pressKey(standin::Key::ok);
    return true;
  }
  if (!ended) {
    Script::Next next = script ? script->next() : Script::Next::waiting;
    // Returns true only when a step ran; a waiting step returns false.
    if (next != Script::Next::ended) return next == Script::Next::ran;
    ended = true;
  }
  return closeStep();
}

// One key a round towards closing the innermost window: OK while an input
// field edits, since an editing field keeps every other key, else Exit.
bool PluginDriver::closeStep() {
  eWidget* top = standin::innermostModal();
  if (!top) return false;
  // Only on the first close round: the end hook runs once and is cleared, and the windows left are
  // reported.
  if (!std::exchange(closing, true)) {
    if (endHook) std::exchange(endHook, nullptr)();
    if (options.windowsLeftAreAProblem)
      report("the script ended with windows open:\n" + standin::dumpScreen());
  }
  // A new innermost window, or a change in the number of windows, restarts the key count, so each
  // window gets closeKeysPerWindow keys.
  if (top != closeTarget || standin::allWindows().size() != windowsAtClose) {
    closeTarget = top;
    windowsAtClose = standin::allWindows().size();
    closeKeys = 0;
  }
  if (++closeKeys > closeKeysPerWindow) {
    report("a window takes neither OK nor Exit, closed as if by Exit:\n" + standin::dumpScreen());
    top->close(-1);
    return true;
  }
  standin::pressKey(standin::fieldEditing() ? standin::Key::ok : standin::Key::exit);
  return true;
}

std::vector<std::string> rowTexts(eListBoxBase* list) {
  std::vector<std::string> texts;
  for (int i = 0; list && i < standin::rowCount(*list); ++i)
    texts.push_back(standin::rowText(*static_cast<eListBoxEntryText*>(standin::row(*list, i))));
  return texts;
}
