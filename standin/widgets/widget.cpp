#include <algorithm>

#include "host/elabel.h"
#include "standin/skin/skin.h"
#include "standin/widgets/screen.h"
#include "standin/widgets/windows.h"

eWidget::eWidget(eWidget* parent, int takefocus)
    : parent(parent), takefocus(takefocus), shown(parent != nullptr) {
  if (!parent) {
    standin::windowMade(this);
    return;
  }
  parent->children.push_back(this);
  eWidget* window = getTLW();
  if (takefocus && window != this && !window->focus) window->focus = this;
}

eWidget::~eWidget() {
  if (!parent) standin::windowGone(this);  // from now on nothing hands it out
  standin::widgetChanged(this);
  while (!children.empty()) delete children.back();
  if (parent) {
    auto& siblings = parent->children;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    eWidget* window = parent->getTLW();
    if (window->focus == this) window->focus = nullptr;
  }
}

void eWidget::willShow() {}
void eWidget::willHide() {}
void eWidget::setPalette() {}
int eWidget::eventFilter(const eWidgetEvent&) { return 0; }
void eWidget::keyDown(int) {}
void eWidget::keyUp(int) {}
void eWidget::gotFocus() {}
void eWidget::lostFocus() {}
void eWidget::recalcClientRect() { clientrect = eRect(ePoint(0, 0), size); }
int eWidget::eventHandler(const eWidgetEvent&) { return 0; }
void eWidget::redrawWidget(gPainter*, const eRect&) {}
void eWidget::eraseBackground(gPainter*, const eRect&) {}

int eWidget::setProperty(const eString& prop, const eString& value) {
  if (prop == "backgroundColor" && !standin::hasSkinColor(value.c_str())) return -1;
  if (prop != "align" && prop != "vcenter" && prop != "backgroundColor") return -1;
  properties[prop] = value;
  standin::widgetChanged(this);
  return 0;
}

void eWidget::show() {
  if (shown) return;
  shown = true;
  willShow();
  if (!parent) standin::windowShown(this);
  standin::widgetChanged(this);
}

void eWidget::hide() {
  if (!shown) return;
  standin::widgetChanged(this);
  shown = false;
  willHide();
  if (!parent) standin::windowHidden(this);
}

int eWidget::exec() { return standin::runModal(this); }

void eWidget::close(int result) { standin::closeModal(this, result); }

void eWidget::setText(const eString& newText) {
  if (text == newText) return;
  text = newText;
  standin::widgetChanged(this);
}

void eWidget::setHelpText(const eString& help) {
  helptext = help;
  statusChanged();
}

// Geometry changes show where the widget was and where it is now.
void eWidget::move(const ePoint& newPosition) {
  standin::widgetChanged(this);
  position = newPosition;
  standin::widgetChanged(this);
}

void eWidget::resize(const eSize& newSize) {
  standin::widgetChanged(this);
  size = newSize;
  recalcClientRect();
  standin::widgetChanged(this);
}

void eWidget::cmove(const ePoint& clientPosition) {
  move(ePoint(clientPosition.x() - clientrect.left(), clientPosition.y() - clientrect.top()));
}

void eWidget::cresize(const eSize& clientSize) {
  // The frame stays what it is: the widget grows by what its client area lacks.
  resize(eSize(clientSize.width() + size.width() - clientrect.width(),
               clientSize.height() + size.height() - clientrect.height()));
}

eWidget* eWidget::getTLW() {
  eWidget* widget = this;
  while (widget->parent) widget = widget->parent;
  return widget;
}

void eWidget::setFocus(eWidget* widget) {
  if (focus == widget) return;
  eWidget* old = focus;
  focus = widget;
  if (old) standin::widgetChanged(old);
  if (widget) standin::widgetChanged(widget);
  if (old) old->lostFocus();
  if (widget) widget->gotFocus();
  statusChanged();
}

void eWidget::addActionMap(eActionMap* map) { actionmaps.push_back(map); }

void eWidget::statusChanged() {
  eWidget* window = getTLW();
  eString status = window->focus ? window->focus->getStatusText() : eString();
  for (eWidget* child : window->children)
    if (auto* bar = dynamic_cast<eStatusBar*>(child)) bar->setText(status);
}

void eWidget::focusNext(int direction) {
  std::vector<eWidget*> focusable;
  for (eWidget* child : children)
    if (child->takefocus && child->shown) focusable.push_back(child);
  auto it = std::find(focusable.begin(), focusable.end(), focus);
  if (it == focusable.end()) {
    if (!focusable.empty()) setFocus(focusable.front());
    return;
  }
  long next = (it - focusable.begin()) + direction;
  if (next >= 0 && next < long(focusable.size())) setFocus(focusable[next]);
}

eDecoWidget::eDecoWidget(eWidget* parent, int takefocus, const char* deco)
    : eWidget(parent, takefocus), deco(deco) {}

void eDecoWidget::loadDeco() { decoLoaded = standin::hasSkinDecoration(deco.c_str()); }
