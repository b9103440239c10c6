#pragma once

// Drives the real plug-in through the stand-in's driver, as the device
// would: a script of steps runs whenever the event loop is idle, message
// boxes are recorded and confirmed, and time is a test clock that moves
// only when a step says so. What goes wrong on the driver's side fails the
// test. Every session starts from an empty root folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/echeckbox.h"
#include "host/elistbox.h"
#include "host/etextinputfield.h"
#include "standin/driver/driver.h"
#include "standin/screen/dump.h"
#include "standin/screen/input.h"

// Failures show byte strings as quoted text.
inline void PrintTo(const eString& bytes, std::ostream* out) { *out << standin::quoted(bytes); }

class Session {
 public:
  Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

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
  Session& key(standin::Key key);
  Session& keys(std::initializer_list<standin::Key> keys);
  Session& type(const std::string& text);
  Session& then(std::function<void()> step);
  Session& waitFor(std::function<bool()> condition, std::string what);
  Session& advance(std::int64_t ms);

  // Runs plugin_exec with the script; leftover windows fail the test.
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
  StepList steps;
  PluginDriver driver;
};

// A case of a table: its name names the test and shows in failures.
struct NamedCase {
  const char* name;
  friend std::ostream& operator<<(std::ostream& out, const NamedCase& c) { return out << c.name; }
};

// A table of cases, each run in a session of its own; the cases derive
// from NamedCase. INSTANTIATE_TEST_SUITE_P(..., Fixture::caseName) names
// each test after its case.
template <class Case>
class SessionCase : public ::testing::TestWithParam<Case> {
 public:
  static std::string caseName(const ::testing::TestParamInfo<Case>& info) { return info.param.name; }

 protected:
  Session session;
};
