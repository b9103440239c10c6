#pragma once

// Runs the plug-in as the device's GUI application does and plays its
// user: whenever the event loop is idle, the driver confirms a message box
// (recording it), or runs the script's next step, or, once the script has
// ended, takes the open windows towards closing. It knows no test
// framework: what goes wrong on its side goes to a report function.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "host/elistbox.h"
#include "host/plugin.h"
#include "standin/widgets/readback.h"

class eWidget;

// The plug-in's entry function from the shared object at `path`; null, with
// the reason in `error`, where it cannot be loaded.
PluginEntry loadPlugin(const std::string& path, std::string& error);

// Where the steps come from: a list given in advance (StepList) or the
// lines of a stream.
class Script {
 public:
  enum class Next { ran, waiting, ended };
  virtual ~Script() = default;
  // Runs the next step if it is due: `waiting` leaves the loop to wait.
  virtual Next next() = 0;
};

using Report = std::function<void(const std::string& problem)>;

// Steps given in advance, run in order.
class StepList : public Script {
 public:
  explicit StepList(Report report) : report(std::move(report)) {}
  void then(std::function<void()> action);
  // Waits, in real time, until the condition holds; gives up after a while
  // and reports what it waited for.
  void waitFor(std::function<bool()> condition, std::string what);
  size_t left() const { return steps.size(); }
  Next next() override;

 private:
  struct Step {
    std::function<void()> action;
    std::function<bool()> condition;
    std::string what;
  };
  Report report;
  std::deque<Step> steps;
  std::int64_t waitStarted = -1;
};

struct SeenMessage {
  std::string text, caption;
  bool mainWindowShown;  // whether the plug-in's first window was on screen meanwhile
};

class PluginDriver {
 public:
  struct Options {
    bool confirmMessageBoxes = true;
    // A script is expected to close what it opened; the driver closes what
    // is left either way.
    bool windowsLeftAreAProblem = true;
    // With the test clock, timers move only when a step advances it.
    bool testClock = false;
    // How often the loop wakes to look at a condition a step waits for;
    // -1: only when something happens.
    int recheckMs = -1;
  };

  // `script` may be null: then the driver waits until endScript().
  PluginDriver(Script* script, Options options, Report report);
  ~PluginDriver();
  PluginDriver(const PluginDriver&) = delete;
  PluginDriver& operator=(const PluginDriver&) = delete;

  // Runs plugin_exec to its end, then lets the processes it left end.
  int run(PluginEntry entry);
  // From now on the windows are closed, whatever the script still holds.
  void endScript() { ended = true; }
  // Runs once, when the driver starts closing the windows that are left.
  void atEnd(std::function<void()> hook) { endHook = std::move(hook); }
  void confirmMessageBoxes(bool confirm) { options.confirmMessageBoxes = confirm; }
  const std::vector<SeenMessage>& messages() const { return seen; }

 private:
  bool idle();
  bool closeStep();

  Script* script;
  Options options;
  Report report;
  std::vector<SeenMessage> seen;
  bool ended = false;
  bool closing = false;
  std::function<void()> endHook;
  const eWidget* closeTarget = nullptr;  // the window the close keys went to
  size_t windowsAtClose = 0;
  int closeKeys = 0;
};

// The widgets of a window of a given kind, in creation order.
template <class W>
std::vector<W*> widgetsOf(eWidget* window) {
  std::vector<W*> found;
  if (window)
    for (eWidget* child : standin::children(*window))
      if (auto* widget = dynamic_cast<W*>(child)) found.push_back(widget);
  return found;
}

// The texts of a list's rows, in order.
std::vector<std::string> rowTexts(eListBoxBase* list);
