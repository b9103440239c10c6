#pragma once

#include "ewindow.h"

class eLabel;

// Modal notice with one confirm button; closes itself when confirmed.
class HOST_API eMessageBox : public eWindow {
 public:
  eMessageBox(eString message, eString caption, int flags = 129, int def = 1, int timeout = 0);
  int eventHandler(const eWidgetEvent& event) override;

  // What the host reads of it beyond this interface is its own business.
  struct Access;

 private:
  friend struct Access;
  eString message;
  eLabel* text;
};
