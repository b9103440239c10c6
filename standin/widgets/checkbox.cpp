/*
 * Keeps a check box's state as 1 or 0 and flips it on the cursor ok action, telling the screen
 * views after each change.
 */
#include "host/eaction.h"
#include "host/echeckbox.h"
#include "standin/widgets/actions.h"
#include "standin/widgets/changes.h"

struct eCheckbox::Impl {
  int checked;
};

eCheckbox::eCheckbox(eWidget* parent, int checked, int takefocus, bool, const char* deco)
    : eLabel(parent, 0, takefocus, deco), d(new Impl{checked}) {}

eCheckbox::~eCheckbox() { delete d; }

int eCheckbox::isChecked() const { return d->checked; }

void eCheckbox::setCheck(int state) {
  // Any nonzero state is stored as 1, so isChecked only ever returns 1 or 0.
  d->checked = state ? 1 : 0;
  standin::widgetChanged(this);
}

int eCheckbox::eventHandler(const eWidgetEvent& event) {
  if (event.type != eWidgetEvent::evtAction || event.action != &i_cursorActions->ok) return 0;
  setCheck(!d->checked);
  return 1;
}
