#include <algorithm>

#include "host/elabel.h"
#include "host/etextinputfield.h"
#include "standin/skin/skin.h"
#include "standin/widgets/changes.h"
#include "standin/widgets/readback.h"
#include "standin/widgets/widget_impl.h"
#include "standin/widgets/windows.h"

eWidget::eWidget(eWidget* parent, int takefocus) : d(new Impl(this, parent, takefocus)) {
  if (!parent) {
    standin::windowMade(this);
    return;
  }
  Impl::of(*parent).children.push_back(this);
  eWidget* window = d->window();
  // The first focusable widget made anywhere in a window's tree takes the window's focus, and
  // later ones leave it. A window never takes its own focus.
  if (takefocus && window != this && !Impl::of(*window).focus) Impl::of(*window).focus = this;
}

eWidget::~eWidget() {
  if (!d->parent) standin::windowGone(this);  // from now on nothing hands it out
  // Reported before the children go, while the widget is still in place and shown, so listeners
  // redraw its area. Children are then deleted from the back; each child's destructor removes it
  // from this vector, so the loop always sees the current last one.
  standin::widgetChanged(this);
  while (!d->children.empty()) delete d->children.back();
  if (eWidget* parent = d->parent) {
    auto& siblings = Impl::of(*parent).children;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    Impl& window = Impl::of(*Impl::of(*parent).window());
    // Clearing the window's focus here keeps it from pointing at a deleted widget.
    if (window.focus == this) window.focus = nullptr;
  }
  delete d;
}

void eWidget::willShow() {}
void eWidget::willHide() {}
void eWidget::setPalette() {}
int eWidget::eventFilter(const eWidgetEvent&) { return 0; }
void eWidget::keyDown(int) {}
void eWidget::keyUp(int) {}
void eWidget::gotFocus() {}
void eWidget::lostFocus() {}
// Without a frame, the client area is the whole widget, starting at its own 0,0.
void eWidget::recalcClientRect() { d->clientrect = eRect(ePoint(0, 0), d->size); }
int eWidget::eventHandler(const eWidgetEvent&) { return 0; }
void eWidget::redrawWidget(gPainter*, const eRect&) {}
void eWidget::eraseBackground(gPainter*, const eRect&) {}

int eWidget::setProperty(const eString& prop, const eString& value) {
  // Only align, vcenter and a backgroundColor that the skin knows are stored. Anything else
  // returns -1 and leaves the properties as they were.
  if (prop == "backgroundColor" && !standin::hasSkinColor(value.c_str())) return -1;
  if (prop != "align" && prop != "vcenter" && prop != "backgroundColor") return -1;
  d->properties[prop] = value;
  standin::widgetChanged(this);
  return 0;
}

void eWidget::show() {
  // Showing twice does nothing. willShow runs before the registry and the listeners hear of the
  // change.
  if (d->shown) return;
  d->shown = true;
  willShow();
  if (!d->parent) standin::windowShown(this);
  standin::widgetChanged(this);
}

void eWidget::hide() {
  if (!d->shown) return;
  // Reported while the widget is still shown, because widgetChanged ignores widgets that are not
  // on screen; after that the change would go unheard.
  standin::widgetChanged(this);
  d->shown = false;
  willHide();
  if (!d->parent) standin::windowHidden(this);
}

int eWidget::exec() { return standin::runModal(this); }

void eWidget::close(int result) { standin::closeModal(this, result); }

void eWidget::setText(const eString& newText) {
  // Setting the same text again reports nothing.
  if (d->text == newText) return;
  d->text = newText;
  standin::widgetChanged(this);
}

const eString& eWidget::getText() const { return d->text; }

void eWidget::setHelpText(const eString& help) {
  d->helptext = help;
  d->statusChanged();
}

// Geometry changes show where the widget was and where it is now.
void eWidget::move(const ePoint& newPosition) {
  standin::widgetChanged(this);
  d->position = newPosition;
  standin::widgetChanged(this);
}

void eWidget::resize(const eSize& newSize) {
  standin::widgetChanged(this);
  d->size = newSize;
  recalcClientRect();
  standin::widgetChanged(this);
}

void eWidget::cmove(const ePoint& clientPosition) {
  // Places the client area rather than the frame. Example: with a client rect starting at 4,20,
  // cmove to 100,70 moves the widget to 96,50.
  move(ePoint(clientPosition.x() - d->clientrect.left(), clientPosition.y() - d->clientrect.top()));
}

// Example: a widget of 208 by 100 with a client area of 200 by 80, resized to a client of 300 by
// 60, becomes 308 by 80.
void eWidget::cresize(const eSize& clientSize) {
  // The frame stays what it is: the widget grows by what its client area lacks.
  resize(eSize(clientSize.width() + d->size.width() - d->clientrect.width(),
               clientSize.height() + d->size.height() - d->clientrect.height()));
}

eSize eWidget::getClientSize() const { return d->clientrect.size(); }

void eWidget::setFocus(eWidget* widget) {
  // Setting the focus it already has does nothing. Otherwise both widgets are redrawn before
  // lostFocus and gotFocus run, and the status bars then follow the new focus.
  if (d->focus == widget) return;
  eWidget* old = d->focus;
  d->focus = widget;
  if (old) standin::widgetChanged(old);
  if (widget) standin::widgetChanged(widget);
  if (old) old->lostFocus();
  if (widget) widget->gotFocus();
  d->statusChanged();
}

void eWidget::addActionMap(eActionMap* map) { d->actionmaps.push_back(map); }

// Climbs parents to the root, which is the widget's window; a window returns itself.
eWidget* eWidget::Impl::window() {
  eWidget* widget = self;
  while (eWidget* up = of(*widget).parent) widget = up;
  return widget;
}

// An input field that edits shows its editing help text instead.
static const eString& statusText(const eWidget& widget) {
  auto* field = dynamic_cast<const eTextInputField*>(&widget);
  return field && standin::isEditing(*field) ? standin::editHelpText(*field) : standin::helpText(widget);
}

void eWidget::Impl::statusChanged() {
  Impl& top = of(*window());
  // With no focus, the status bars are emptied.
  eString status = top.focus ? statusText(*top.focus) : eString();
  // Only direct children of the window that are status bars get the text.
  for (eWidget* child : top.children)
    if (auto* bar = dynamic_cast<eStatusBar*>(child)) bar->setText(status);
}

void eWidget::Impl::focusNext(int direction) {
  std::vector<eWidget*> focusable;
  for (eWidget* child : children)
    if (of(*child).takefocus && of(*child).shown) focusable.push_back(child);
  // If the focus is not among the shown focusable children, the first of them takes it; if there
  // are none, the focus stays as it is.
  auto it = std::find(focusable.begin(), focusable.end(), focus);
  if (it == focusable.end()) {
    if (!focusable.empty()) self->setFocus(focusable.front());
    return;
  }
  // The focus stops at the ends. With three focusable children and the focus on the last,
  // direction 1 gives index 3, which is out of range, so nothing changes.
  long next = (it - focusable.begin()) + direction;
  if (next >= 0 && next < long(focusable.size())) self->setFocus(focusable[next]);
}

struct eDecoWidget::Impl {
  static const Impl& of(const eDecoWidget& widget) { return *widget.d; }
  eString deco;
  bool loaded = false;
};

eDecoWidget::eDecoWidget(eWidget* parent, int takefocus, const char* deco)
    : eWidget(parent, takefocus), d(new Impl{deco}) {}

eDecoWidget::~eDecoWidget() { delete d; }

// loaded is set only here, from whether the skin has the decoration named at construction.
void eDecoWidget::loadDeco() { d->loaded = standin::hasSkinDecoration(d->deco.c_str()); }

namespace standin {

bool isVisible(const eWidget& widget) { return eWidget::Impl::of(widget).shown; }
const eString& helpText(const eWidget& widget) { return eWidget::Impl::of(widget).helptext; }
ePoint position(const eWidget& widget) { return eWidget::Impl::of(widget).position; }
eSize size(const eWidget& widget) { return eWidget::Impl::of(widget).size; }
const eRect& clientRect(const eWidget& widget) { return eWidget::Impl::of(widget).clientrect; }
eWidget* focus(const eWidget& window) { return eWidget::Impl::of(window).focus; }
const std::vector<eActionMap*>& actionMaps(const eWidget& widget) {
  return eWidget::Impl::of(widget).actionmaps;
}
eWidget* parent(const eWidget& widget) { return eWidget::Impl::of(widget).parent; }
const std::vector<eWidget*>& children(const eWidget& widget) { return eWidget::Impl::of(widget).children; }
const std::map<eString, eString>& properties(const eWidget& widget) {
  return eWidget::Impl::of(widget).properties;
}

const eString& decoName(const eDecoWidget& widget) { return eDecoWidget::Impl::of(widget).deco; }
bool hasDeco(const eDecoWidget& widget) { return eDecoWidget::Impl::of(widget).loaded; }

}  // namespace standin
