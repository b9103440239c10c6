/*
 * Keeps a list box's rows, its highlighted index and the row last reported, so that emitSelChanged
 * fires only when the highlighted row changes. Rows append themselves when constructed, and the
 * list deletes them on clearList or on its own destruction. Between beginAtomic and endAtomic,
 * clearList and append leave the highlight alone, and endAtomic places it once and reports. The
 * standin functions at the end read this state for the views and tests.
 */
#include <algorithm>
#include <vector>

#include "host/eaction.h"
#include "host/elistbox.h"
#include "standin/widgets/actions.h"
#include "standin/widgets/changes.h"
#include "standin/widgets/readback.h"

struct eListBoxBase::Impl {
  Impl(eListBoxBase& self, int itemheight) : self(self), itemheight(itemheight) {}
  static Impl& of(eListBoxBase& list) { return *list.d; }
  static const Impl& of(const eListBoxBase& list) { return *list.d; }

  eListBoxEntry* getCurrent() const { return current < 0 ? nullptr : rows[current]; }
  void append(eListBoxEntry* entry);
  void moveHighlight(int index);
  void reportIfChanged();

  eListBoxBase& self;
  int itemheight;
  std::vector<eListBoxEntry*> rows;
  int current = -1;  // highlighted row, -1 when the list is empty
  // Nesting depth of beginAtomic calls. Highlight updates wait until it falls back to 0.
  int atomic = 0;
  eListBoxEntry* reported = nullptr;  // the row last reported as highlighted
  // Needed because reportIfChanged compares pointers. A new row allocated at a dropped row's
  // address would otherwise look unchanged and go unreported.
  bool stale = false;                 // rows were dropped since: report anew
};

struct eListBoxEntryText::Impl {
  static const Impl& of(const eListBoxEntryText& row) { return *row.d; }
  eString text;
  int key;
};

eListBoxEntry::~eListBoxEntry() = default;

eListBoxEntryText::eListBoxEntryText(eListBoxBase* listbox, const eString& text, int key, int)
    : d(new Impl{text, key}) {
  // Constructing a row appends it to the list, which from then on owns and deletes it.
  eListBoxBase::Impl::of(*listbox).append(this);
}

eListBoxEntryText::~eListBoxEntryText() { delete d; }

int eListBoxEntryText::getKey() const { return d->key; }

// Returns a fixed 26, whatever itemheight the list was made with.
int eListBoxEntryText::getEntryHeight() { return 26; }

eListBoxBase::eListBoxBase(eWidget* parent, eWidget*, int takefocus, int itemheight, const char* deco)
    : eDecoWidget(parent, takefocus, deco), d(new Impl(*this, itemheight)) {}

eListBoxBase::~eListBoxBase() {
  for (eListBoxEntry* row : d->rows) delete row;
  delete d;
}

void eListBoxBase::beginAtomic() { ++d->atomic; }

void eListBoxBase::endAtomic() {
  if (d->atomic > 0 && --d->atomic == 0) {
    // Rows dropped and made anew start with the first highlighted, as any
    // list that lost its rows does; else the highlight keeps its position,
    // on the last row at most.
    const int last = static_cast<int>(d->rows.size()) - 1;
    // Example with 5 rows, current 7 and not stale: last is 4, so the highlight goes to row 4.
    // With no rows, last is -1 and the highlight becomes -1 in both branches.
    d->current = d->stale ? std::min(0, last) : std::min(std::max(d->current, 0), last);
    standin::widgetChanged(this);
    d->reportIfChanged();
  }
}

void eListBoxBase::clearList() {
  for (eListBoxEntry* row : d->rows) delete row;
  d->rows.clear();
  d->stale = true;  // a new row may take the address of a dropped one
  standin::widgetChanged(this);
  // Outside an atomic block, the emptied list loses its highlight at once and reports a null row.
  // Inside one, endAtomic settles it instead.
  if (!d->atomic) {
    d->current = -1;
    d->reportIfChanged();
  }
}

void eListBoxBase::Impl::append(eListBoxEntry* entry) {
  rows.push_back(entry);
  standin::widgetChanged(&self);
  // The first row added to an empty list becomes highlighted and is reported. Later rows leave the
  // highlight where it is.
  if (!atomic && current < 0) {
    current = 0;
    reportIfChanged();
  }
}

void eListBoxBase::Impl::moveHighlight(int index) {
  current = index;
  standin::widgetChanged(&self);
  reportIfChanged();
}

void eListBoxBase::Impl::reportIfChanged() {
  eListBoxEntry* row = getCurrent();
  // While the list stays empty, null equals the null already reported, so the same empty selection
  // is not sent twice.
  if (row == reported && !stale) return;
  reported = row;
  stale = false;
  self.emitSelChanged(row);
}

int eListBoxBase::eventHandler(const eWidgetEvent& event) {
  if (event.type != eWidgetEvent::evtAction) return 0;
  int current = d->current;
  if (event.action == &i_cursorActions->up) {
    if (current <= 0) return 0;  // at the edge the window moves the focus on
    d->moveHighlight(current - 1);
    return 1;
  }
  if (event.action == &i_cursorActions->down) {
    // Returning 0 on the last row or on an empty list leaves the action unhandled.
    if (current < 0 || current + 1 >= static_cast<int>(d->rows.size())) return 0;
    d->moveHighlight(current + 1);
    return 1;
  }
  if (event.action == &i_cursorActions->ok) {
    // On an empty list this emits a null row.
    emitSelected(d->getCurrent());
    return 1;
  }
  return 0;
}

namespace standin {

// row uses at, so an index outside 0 to rowCount minus 1 throws std::out_of_range.
int rowCount(const eListBoxBase& list) { return static_cast<int>(eListBoxBase::Impl::of(list).rows.size()); }
eListBoxEntry* row(const eListBoxBase& list, int index) {
  return eListBoxBase::Impl::of(list).rows.at(index);
}
int currentIndex(const eListBoxBase& list) { return eListBoxBase::Impl::of(list).current; }
int itemHeight(const eListBoxBase& list) { return eListBoxBase::Impl::of(list).itemheight; }
const eString& rowText(const eListBoxEntryText& row) { return eListBoxEntryText::Impl::of(row).text; }

}  // namespace standin
