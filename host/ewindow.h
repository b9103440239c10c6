#pragma once

#include "ewidget.h"

// Top-level window with title bar and frame; Exit closes it by default.
class HOST_API eWindow : public eWidget {
 public:
  explicit eWindow(int takefocus = 0);
  ~eWindow() override;

  void willShow() override;
  void willHide() override;
  void recalcClientRect() override;
  int eventHandler(const eWidgetEvent& event) override;
  void redrawWidget(gPainter* target, const eRect& area) override;
  void eraseBackground(gPainter* target, const eRect& area) override;
};
