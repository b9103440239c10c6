#pragma once

// What the stand-in's own code reaches inside a widget beyond the host's
// interface: its widget classes keep the status bars, the frame and the
// focus; the screen, the dump and the tests read what a widget shows.
#include "host/ewidget.h"

struct eWidget::Access {
  // For the stand-in's widget classes.
  static void statusChanged(eWidget& w) { w.statusChanged(); }
  static void setClientRect(eWidget& w, const eRect& rect) { w.clientrect = rect; }
  static void focusNext(eWidget& w, int direction) { w.focusNext(direction); }

  // For the screen, the dump, the simulator and the tests (standin/widgets/readback.h).
  static bool shown(const eWidget& w) { return w.shown; }
  static const eString& helptext(const eWidget& w) { return w.helptext; }
  static ePoint position(const eWidget& w) { return w.position; }
  static eSize size(const eWidget& w) { return w.size; }
  static const eRect& clientrect(const eWidget& w) { return w.clientrect; }
  static eWidget* focus(const eWidget& w) { return w.focus; }
  static bool takesFocus(const eWidget& w) { return w.takefocus != 0; }
  static const std::vector<eActionMap*>& actionmaps(const eWidget& w) { return w.actionmaps; }
  static eWidget* parent(const eWidget& w) { return w.parent; }
  static const std::vector<eWidget*>& children(const eWidget& w) { return w.children; }
  static const std::map<eString, eString>& properties(const eWidget& w) { return w.properties; }
};
