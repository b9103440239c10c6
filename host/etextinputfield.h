#pragma once

#include "elabel.h"

class eTextInputFieldHelpWidget;

// One-line text entry: OK starts editing, typed characters go in at the
// cursor, OK ends editing. While it edits it takes every key.
class HOST_API eTextInputField : public eLabel {
 public:
  eTextInputField(eWidget* parent, eLabel* descr = nullptr, eTextInputFieldHelpWidget* hlp = nullptr,
                  const char* deco = "eNumber");
  ~eTextInputField() override;
  void setEditHelpText(const eString& help);
  int eventHandler(const eWidgetEvent& event) override;

  // The cursor and the editing state; the host's own business.
  struct Impl;

 private:
  Impl* d;
};
