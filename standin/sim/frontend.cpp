#include "standin/sim/frontend.h"

#include <utility>

#include "standin/sim/closing.h"
#include "standin/sim/script.h"
#include "standin/widgets/screen.h"

FrontEnd::FrontEnd() {
  listening = standin::addScreenListener([this](const eRect&) { drawSoon(); });
  drawSoon();
}

FrontEnd::~FrontEnd() { standin::removeScreenListener(listening); }

void FrontEnd::play(std::unique_ptr<ScriptInput> script) { steps = std::move(script); }

void FrontEnd::drawSoon() {
  if (!drawing) drawing = standin::mainloop().post([this] { draw(); });
}

void FrontEnd::userEnded() {
  if (userEnd) std::exchange(userEnd, nullptr)();
  closeEveryWindow();
}

void FrontEnd::loseDisplay() {
  lost = true;
  userEnded();
}
