#include "standin/sim/closing.h"

#include "standin/driver/driver.h"

namespace {
PluginDriver* running = nullptr;
}  // namespace

ClosingThrough::ClosingThrough(PluginDriver& driver) { running = &driver; }

ClosingThrough::~ClosingThrough() { running = nullptr; }

void closeEveryWindow() {
  if (running) running->endScript();
}
