#pragma once

#include "elabel.h"

class eTextInputFieldHelpWidget;

// One-line text entry: OK starts editing, typed characters go in at the
// cursor, OK ends editing. While it edits it takes every key.
class HOST_API eTextInputField : public eLabel {
 public:
  eTextInputField(eWidget* parent, eLabel* descr = nullptr, eTextInputFieldHelpWidget* hlp = nullptr,
                  const char* deco = "eNumber");
  void setEditHelpText(const eString& help);
  eString getStatusText() const override;
  int eventHandler(const eWidgetEvent& event) override;

  // What the host reads of it beyond this interface is its own business.
  struct Access;

 private:
  friend struct Access;
  void setEditing(bool on);

  eLabel* descr;
  eString edithelptext;
  unsigned cursor = 0;
  bool editing = false, upper = false;
};
