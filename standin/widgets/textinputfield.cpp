/*
 * Makes a text input field, a focusable label with an editing mode. The ok action starts editing;
 * key events then insert or erase bytes at a cursor, left and right move it, and yellow toggles
 * upper case, until ok ends editing. Entering or leaving editing resets the case, puts the cursor
 * at the text's end, and tells both the screen views and the window's status bars, which show the
 * edit help text while editing.
 */
#include <cctype>

#include "host/eaction.h"
#include "host/etextinputfield.h"
#include "standin/widgets/actions.h"
#include "standin/widgets/changes.h"
#include "standin/widgets/readback.h"
#include "standin/widgets/widget_impl.h"

struct eTextInputField::Impl {
  explicit Impl(eLabel* descr) : descr(descr) {}
  static const Impl& of(const eTextInputField& field) { return *field.d; }

  eLabel* descr;
  eString edithelptext;
  unsigned cursor = 0;
  bool editing = false, upper = false;
};

namespace {
void statusChanged(eWidget& widget) { eWidget::Impl::of(widget).statusChanged(); }
}  // namespace

eTextInputField::eTextInputField(eWidget* parent, eLabel* descr, eTextInputFieldHelpWidget*, const char* deco)
    : eLabel(parent, 0, 1, deco), d(new Impl(descr)) {}

eTextInputField::~eTextInputField() { delete d; }

void eTextInputField::setEditHelpText(const eString& help) {
  d->edithelptext = help;
  // The status bar shows this text only while editing, so only then does it need refreshing.
  if (d->editing) statusChanged(*this);
}

int eTextInputField::eventHandler(const eWidgetEvent& event) {
  auto setEditing = [this](bool on) {
    d->editing = on;
    d->upper = false;
    d->cursor = getText().size();
    standin::widgetChanged(this);
    statusChanged(*this);
  };
  if (!d->editing) {
    if (event.type != eWidgetEvent::evtAction || event.action != &i_cursorActions->ok) return 0;
    setEditing(true);
    return 1;
  }
  eString text = getText();
  unsigned& cursor = d->cursor;
  // The text may have been shortened through setText since the cursor last moved, so the cursor is
  // clamped before use.
  if (cursor > text.size()) cursor = text.size();
  if (event.type == eWidgetEvent::evtKey) {
    if (event.key == '\b') {
      // Backspace removes the byte before the cursor. At offset 0 it changes nothing but still
      // counts as handled.
      if (cursor > 0) text.erase(--cursor, 1);
    } else {
      unsigned char c = static_cast<unsigned char>(event.key);
      // toupper gets the unsigned byte value, so bytes above 127 are passed validly. In upper
      // case, typing 'a' inserts 'A' and moves the cursor past it.
      text.insert(cursor++, 1, char(d->upper ? std::toupper(c) : c));
    }
    setText(text);
    return 1;
  }
  // Non-action events other than keys are swallowed while editing.
  if (event.type != eWidgetEvent::evtAction) return 1;
  if (event.action == &i_cursorActions->ok)
    setEditing(false);
  else if (event.action == &i_cursorActions->left && cursor > 0)
    --cursor;
  else if (event.action == &i_cursorActions->right && cursor < text.size())
    ++cursor;
  else if (event.action == &i_shortcutActions->yellow)
    d->upper = !d->upper;
  // The cursor may have moved or changed its case.
  standin::widgetChanged(this);
  return 1;  // while editing no key leaves the field
}

namespace standin {

const eString& editHelpText(const eTextInputField& field) {
  return eTextInputField::Impl::of(field).edithelptext;
}
bool isEditing(const eTextInputField& field) { return eTextInputField::Impl::of(field).editing; }
unsigned cursor(const eTextInputField& field) { return eTextInputField::Impl::of(field).cursor; }
bool isUpperCase(const eTextInputField& field) { return eTextInputField::Impl::of(field).upper; }
eLabel* descr(const eTextInputField& field) { return eTextInputField::Impl::of(field).descr; }

}  // namespace standin
