#pragma once

// Drives the real plug-in through the stand-in's driver, as the device
// would, for the tests and the benchmarks: a script of steps runs whenever
// the event loop is idle, message boxes are recorded and confirmed, and
// time is a test clock that moves only when a step says so. What goes wrong
// on the driver's side goes to the session's report function. A session
// starts from an empty root folder, unless it shares the root with sessions
// of other processes.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/echeckbox.h"
#include "host/elistbox.h"
#include "host/etextinputfield.h"
#include "standin/driver/driver.h"
#include "standin/keys/remote.h"

class PluginSession {
 public:
  enum class Root { emptied, shared };
  explicit PluginSession(Report report, Root root = Root::emptied);
  PluginSession(const PluginSession&) = delete;
  PluginSession& operator=(const PluginSession&) = delete;

  // A fixed path of the plug-in ("/tmp/.dorvane") inside the test root.
  static std::string path(const std::string& fixed);
  static void writeFile(const std::string& fixed, const std::string& bytes);
  static std::string readFile(const std::string& fixed);
  static bool exists(const std::string& fixed);
  static void writeListFile(const std::string& bytes) { writeFile(listFile, bytes); }
  static std::string readListFile() { return readFile(listFile); }
  static constexpr const char* listFile = "/var/tuxbox/config/dorvane.xml";
  static constexpr const char* captureFile = "/tmp/.dorvane";

  // Script steps, run in order once the plug-in runs.
  PluginSession& key(standin::Key key);
  PluginSession& keys(std::initializer_list<standin::Key> keys);
  PluginSession& type(const std::string& text);
  PluginSession& then(std::function<void()> step);
  PluginSession& waitFor(std::function<bool()> condition, std::string what);
  PluginSession& advance(std::int64_t ms);

  // Runs plugin_exec with the script; steps or windows left are reported.
  int run();

  const std::vector<SeenMessage>& messages() const { return driver.messages(); }
  // The texts of the message boxes seen, in order.
  std::vector<std::string> messageTexts() const;
  // Keep message boxes open for the script instead of confirming them.
  void holdMessageBoxes() { driver.confirmMessageBoxes(false); }

  // What is on screen, valid inside steps.
  static eWidget* mainWindow();
  static eWidget* topWindow();
  static eListBoxBase* list(eWidget* window = mainWindow());
  static std::vector<std::string> rows(eWidget* window = mainWindow());
  static std::vector<int> rowKeys();
  static eTextInputField* commandField();
  static eTextInputField* descriptionField();
  static eCheckbox* checkbox();
  static std::string statusText();
  static eWidget* focus();

 private:
  Report report;
  StepList steps;
  PluginDriver driver;
};
