#pragma once

// The device's TV screen: where widgets lie on it, and who hears of changes.
#include <functional>

#include "host/egeometry.h"

class eWidget;

namespace standin {

constexpr int screenWidth = 720;
constexpr int screenHeight = 576;

// Where a widget lies on the screen, a window's frame included.
eRect screenRect(const eWidget* widget);
// Where a widget's client area begins on the screen.
ePoint clientOrigin(const eWidget* widget);
// Widget code calls this whenever what a widget shows changes; the
// listeners then hear which part of the screen needs drawing again.
// Changes inside windows that are not shown pass unheard.
void widgetChanged(const eWidget* widget);
using ScreenListener = std::function<void(const eRect& area)>;
// Each view of the screen listens on its own; the id ends its listening.
int addScreenListener(ScreenListener listener);
void removeScreenListener(int id);

}  // namespace standin
