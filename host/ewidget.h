#pragma once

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

  // The device's host calls these through the vtable of a plug-in's window,
  // so their set and order are the host's: the painting and key hooks stay
  // although nothing here overrides them.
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
  const eString& getText() const;
  void setHelpText(const eString& help);

  void move(const ePoint& position);
  void resize(const eSize& size);
  void cmove(const ePoint& clientPosition);
  void cresize(const eSize& clientSize);
  eSize getClientSize() const;

  // On a window: moves the focus to one of its widgets.
  void setFocus(eWidget* widget);
  void addActionMap(eActionMap* map);

  // The widget's state; the host's own business.
  struct Impl;

 private:
  Impl* d;
};

// Widgets whose look comes from a named skin decoration.
class HOST_API eDecoWidget : public eWidget {
 public:
  eDecoWidget(eWidget* parent, int takefocus, const char* deco);
  ~eDecoWidget() override;
  void loadDeco();

  struct Impl;

 private:
  Impl* d;
};
