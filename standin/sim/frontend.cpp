/*
 * A change of the screen posts a draw only when `drawing` holds no posted work, so several changes
 * give one drawing; the user-end hook is taken out before it runs, so it runs once.
 */
#include "standin/sim/frontend.h"

#include <utility>

#include "standin/sim/script.h"
#include "standin/view/view.h"

FrontEnd::FrontEnd() {
  listening = standin::watchScreen([this](const eRect&) { drawSoon(); });
  drawSoon();
}

FrontEnd::~FrontEnd() = default;

void FrontEnd::play(std::unique_ptr<ScriptInput> script) { steps = std::move(script); }

void FrontEnd::drawSoon() {
  if (!drawing) drawing = standin::mainloop().post([this] { draw(); });
}

void FrontEnd::userEnded() {
  if (userEnd) std::exchange(userEnd, nullptr)();
}

void FrontEnd::loseDisplay() {
  lost = true;
  userEnded();
}
