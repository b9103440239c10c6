#pragma once

#include <map>
#include <vector>

#include "api.h"
#include "egeometry.h"
#include "estring.h"
#include "ewidgetevent.h"
#include "sigc.h"

class eActionMap;
class gPainter;

// Base of every widget and window. A widget created with a parent belongs
// to it and is destroyed with it; positions are in the parent's client area.
class HOST_API eWidget : public virtual SigC::Object {
 public:
  explicit eWidget(eWidget* parent = nullptr, int takefocus = 0);
  eWidget(const eWidget&) = delete;
  eWidget& operator=(const eWidget&) = delete;
  virtual ~eWidget();

  virtual void willShow();
  virtual void willHide();
  virtual void setPalette();
  virtual int eventFilter(const eWidgetEvent& event);
  virtual void keyDown(int rc);
  virtual void keyUp(int rc);
  virtual void gotFocus();
  virtual void lostFocus();
  virtual void recalcClientRect();
  virtual int eventHandler(const eWidgetEvent& event);
  virtual void redrawWidget(gPainter* target, const eRect& area);
  virtual void eraseBackground(gPainter* target, const eRect& area);
  virtual int setProperty(const eString& prop, const eString& value);

  void show();
  void hide();

  // Runs a modal loop until close() is called on this widget.
  int exec();
  void close(int result);

  void setText(const eString& text);
  const eString& getText() const { return text; }
  void setHelpText(const eString& help);
  // The text the status bar shows while this widget has the focus.
  virtual eString getStatusText() const { return helptext; }

  void move(const ePoint& position);
  void resize(const eSize& size);
  void cmove(const ePoint& clientPosition);
  void cresize(const eSize& clientSize);
  eSize getClientSize() const { return clientrect.size(); }

  // On a window: moves the focus to one of its widgets.
  void setFocus(eWidget* widget);
  void addActionMap(eActionMap* map);

  // What the host reads of it beyond this interface is its own business.
  struct Access;

 private:
  friend struct Access;
  eWidget* getTLW();
  // Tells the status bars of this widget's window that what they show changed.
  void statusChanged();
  // Up/down between the window's focusable widgets, in creation order.
  void focusNext(int direction);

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
  bool shown = false;
};

// Widgets whose look comes from a named skin decoration.
class HOST_API eDecoWidget : public eWidget {
 public:
  eDecoWidget(eWidget* parent, int takefocus, const char* deco);
  void loadDeco();

  // What the host reads of it beyond this interface is its own business.
  struct Access;

 private:
  friend struct Access;
  eString deco;
  bool decoLoaded = false;
};
