#pragma once

// A widget's state, as the stand-in's widget classes keep and change it.
#include <map>
#include <vector>

#include "host/ewidget.h"

struct eWidget::Impl {
  Impl(eWidget* self, eWidget* parent, int takefocus)
      : self(self), parent(parent), takefocus(takefocus), shown(parent != nullptr) {}

  static Impl& of(eWidget& widget) { return *widget.d; }
  static const Impl& of(const eWidget& widget) { return *widget.d; }

  // The window the widget lies in; a window's is itself.
  eWidget* window();
  // Tells the status bars of this widget's window that what they show changed.
  void statusChanged();
  // Up/down between the window's focusable widgets, in creation order.
  void focusNext(int direction);

  eWidget* self;
  eWidget* parent;
  std::vector<eWidget*> children;
  std::vector<eActionMap*> actionmaps;
  std::map<eString, eString> properties;
  eString text, helptext;
  ePoint position;
  eSize size;
  eRect clientrect;
  eWidget* focus = nullptr;
  int takefocus;
  bool shown;
};
