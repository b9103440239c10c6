/*
 * A label holding a checked state that setCheck sets and isChecked reports, with event handling of
 * its own.
 */
#pragma once

#include "elabel.h"

class HOST_API eCheckbox : public eLabel {
 public:
  eCheckbox(eWidget* parent, int checked = 0, int takefocus = 1, bool swapTxtPixmap = false,
            const char* deco = "eCheckBox");
  ~eCheckbox() override;
  void setCheck(int checked);
  int isChecked() const;
  int eventHandler(const eWidgetEvent& event) override;

  struct Impl;

 private:
  Impl* d;
};
