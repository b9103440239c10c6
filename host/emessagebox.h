#pragma once

#include "ewindow.h"

// Modal notice with one confirm button; closes itself when confirmed.
class HOST_API eMessageBox : public eWindow {
 public:
  eMessageBox(eString message, eString caption, int flags = 129, int def = 1, int timeout = 0);
  ~eMessageBox() override;
  int eventHandler(const eWidgetEvent& event) override;

  struct Impl;

 private:
  Impl* d;
};
