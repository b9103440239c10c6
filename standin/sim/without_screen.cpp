// The simulator built without the screen parts (DORVANE_SCREEN off, as for
// the device's architecture): keys come as words and `dump` shows the
// screen; there is no window, no terminal screen and no screenshot.
#include <memory>
#include <string>

#include "standin/render/tvscreen.h"
#include "standin/sim/frontend.h"

namespace {
const char* const withoutScreen = "this simulator is built without the screen parts";
}

std::unique_ptr<FrontEnd> openWindow(std::string& why) {
  why = withoutScreen;
  return nullptr;
}

std::unique_ptr<FrontEnd> openTerminal(std::string& why) {
  why = withoutScreen;
  return nullptr;
}

bool saveScreenshot(const std::string&, std::string& error) {
  error = withoutScreen;
  return false;
}
