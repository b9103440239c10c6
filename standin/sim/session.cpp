/*
 * Routes SIGTERM, SIGINT and SIGHUP through the loop for the object's lifetime and runs one
 * plug-in under a PluginDriver. The user's end, the signals and the driver's end all lead to
 * endScript. The final screenshot is taken once, at whichever of these comes first.
 */
#include "standin/sim/session.h"

#include <csignal>
#include <utility>

#include "standin/driver/driver.h"
#include "standin/render/tvscreen.h"
#include "standin/sim/closing.h"
#include "standin/sim/frontend.h"
#include "standin/sim/script.h"

SimSession::SimSession() {
  for (int signal : {SIGTERM, SIGINT, SIGHUP})
    signals.push_back(standin::mainloop().watchSignal(signal, [this, signal] {
      // `ending` keeps the signal; only when one was there before does the process end at once.
      if (std::exchange(ending, signal)) {
        if (front) front->end();  // a second signal does not wait for the windows
        endBySignal(signal);
      }
      if (driver) driver->endScript();
    }));
}

int SimSession::run(FrontEnd& shown, PluginEntry entry, const char* screenshot, std::string& error) {
  front = &shown;
  bool shot = false;
  auto finalScreenshot = [&] {
    if (screenshot && !std::exchange(shot, true) && !saveScreenshot(screenshot, error))
      error = "screenshot: " + error;
  };
  PluginDriver::Options options;
  options.confirmMessageBoxes = false;
  options.windowsLeftAreAProblem = false;
  PluginDriver driver(shown.script(), options, [&](const std::string& problem) {
    // Only the first problem is kept.
    if (error.empty()) error = problem;
  });
  driver.atEnd(finalScreenshot);
  this->driver = &driver;
  shown.onUserEnd([&] {
    finalScreenshot();
    driver.endScript();
  });
  int result = driver.run(entry);
  finalScreenshot();  // the plug-in may end before the input does
  // Hook and pointers are cleared because they refer to locals of this call.
  shown.onUserEnd(nullptr);
  this->driver = nullptr;
  front = nullptr;
  if (shown.script() && shown.script()->failed()) error = shown.script()->errorMessage();
  return result;
}
