/*
 * Defines the standin read-back functions through nested Access structs, one per host class, each
 * returning a member of the object it is given. The members read are the action's map, a
 * decoration's name and loaded flag, an input field's help text, editing flag, cursor, case and
 * description label, a list's rows, highlight and item height, a row's text, and a message box's
 * message. Each standin function is a one-line forward to its Access struct, so callers of the
 * header go through plain functions only.
 */
#include "standin/widgets/readback.h"

#include "host/eaction.h"
#include "host/elistbox.h"
#include "host/emessagebox.h"
#include "host/etextinputfield.h"
#include "standin/widgets/widget.h"

// Every Access function takes a const reference and only returns a value or a reference; none
// changes the object.
struct eAction::Access {
  static const eActionMap* map(const eAction& action) { return action.map; }
};

struct eDecoWidget::Access {
  static const eString& deco(const eDecoWidget& w) { return w.deco; }
  static bool loaded(const eDecoWidget& w) { return w.decoLoaded; }
};

struct eTextInputField::Access {
  static const eString& edithelptext(const eTextInputField& f) { return f.edithelptext; }
  static bool editing(const eTextInputField& f) { return f.editing; }
  static unsigned cursor(const eTextInputField& f) { return f.cursor; }
  static bool upper(const eTextInputField& f) { return f.upper; }
  static eLabel* descr(const eTextInputField& f) { return f.descr; }
};

struct eListBoxBase::Access {
  // Returned by reference, so callers see later additions and removals of rows and must not keep
  // it past the list's life.
  static const std::vector<eListBoxEntry*>& rows(const eListBoxBase& l) { return l.rows; }
  static int current(const eListBoxBase& l) { return l.current; }
  static int itemheight(const eListBoxBase& l) { return l.itemheight; }
};

struct eListBoxEntryText::Access {
  static const eString& text(const eListBoxEntryText& row) { return row.text; }
};

struct eMessageBox::Access {
  static const eString& message(const eMessageBox& box) { return box.message; }
};

namespace standin {

const eActionMap* actionMap(const eAction& action) { return eAction::Access::map(action); }

// These return references into the widget, which stay valid only while the widget lives.
bool isVisible(const eWidget& widget) { return eWidget::Access::shown(widget); }
const eString& helpText(const eWidget& widget) { return eWidget::Access::helptext(widget); }
ePoint position(const eWidget& widget) { return eWidget::Access::position(widget); }
eSize size(const eWidget& widget) { return eWidget::Access::size(widget); }
const eRect& clientRect(const eWidget& widget) { return eWidget::Access::clientrect(widget); }
eWidget* focus(const eWidget& window) { return eWidget::Access::focus(window); }
bool takesFocus(const eWidget& widget) { return eWidget::Access::takesFocus(widget); }
const std::vector<eActionMap*>& actionMaps(const eWidget& widget) {
  return eWidget::Access::actionmaps(widget);
}
eWidget* parent(const eWidget& widget) { return eWidget::Access::parent(widget); }
const std::vector<eWidget*>& children(const eWidget& widget) { return eWidget::Access::children(widget); }
const std::map<eString, eString>& properties(const eWidget& widget) {
  return eWidget::Access::properties(widget);
}

const eString& decoName(const eDecoWidget& widget) { return eDecoWidget::Access::deco(widget); }
bool hasDeco(const eDecoWidget& widget) { return eDecoWidget::Access::loaded(widget); }

const eString& editHelpText(const eTextInputField& field) {
  return eTextInputField::Access::edithelptext(field);
}
bool isEditing(const eTextInputField& field) { return eTextInputField::Access::editing(field); }
unsigned cursor(const eTextInputField& field) { return eTextInputField::Access::cursor(field); }
bool isUpperCase(const eTextInputField& field) { return eTextInputField::Access::upper(field); }
eLabel* descr(const eTextInputField& field) { return eTextInputField::Access::descr(field); }

int rowCount(const eListBoxBase& list) { return static_cast<int>(eListBoxBase::Access::rows(list).size()); }
// at throws std::out_of_range for an index outside 0 to rowCount minus 1.
eListBoxEntry* row(const eListBoxBase& list, int index) { return eListBoxBase::Access::rows(list).at(index); }
int currentIndex(const eListBoxBase& list) { return eListBoxBase::Access::current(list); }
int itemHeight(const eListBoxBase& list) { return eListBoxBase::Access::itemheight(list); }
const eString& rowText(const eListBoxEntryText& row) { return eListBoxEntryText::Access::text(row); }

const eString& message(const eMessageBox& box) { return eMessageBox::Access::message(box); }

}  // namespace standin
