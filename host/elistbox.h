#pragma once

#include "ewidget.h"

class eListBoxBase;

class HOST_API eListBoxEntry {
 public:
  eListBoxEntry() = default;
  virtual ~eListBoxEntry();
};

// A text row with an integer key; building it appends it to its list box.
class HOST_API eListBoxEntryText : public eListBoxEntry {
 public:
  eListBoxEntryText(eListBoxBase* listbox, const eString& text, int key = 0, int align = 0);
  ~eListBoxEntryText() override;
  int getKey() const;
  static int getEntryHeight();

  struct Impl;

 private:
  Impl* d;
};

// Rows with one highlight. Up/down move it, OK chooses it. Inside a bulk
// change the highlight keeps its position, or goes to the first row when the
// rows were cleared, and is reported once at the end.
class HOST_API eListBoxBase : public eDecoWidget {
 public:
  eListBoxBase(eWidget* parent, eWidget* descr, int takefocus, int itemheight, const char* deco);
  ~eListBoxBase() override;

  void beginAtomic();
  void endAtomic();
  void clearList();
  int eventHandler(const eWidgetEvent& event) override;

  // The rows and the highlight; the host's own business.
  struct Impl;

 protected:
  // How the base reaches the signals of the typed list box.
  virtual void emitSelected(eListBoxEntry* entry) = 0;
  virtual void emitSelChanged(eListBoxEntry* entry) = 0;

 private:
  Impl* d;
};

template <class T>
class eListBox : public eListBoxBase {
 public:
  explicit eListBox(eWidget* parent, eWidget* descr = nullptr, int takefocus = 1,
                    int itemheight = T::getEntryHeight(), const char* deco = "eListBox")
      : eListBoxBase(parent, descr, takefocus, itemheight, deco) {}

  SigC::Signal1<void, T*> selected;    // OK on a row
  SigC::Signal1<void, T*> selchanged;  // the highlight moved

 protected:
  void emitSelected(eListBoxEntry* entry) override { selected.emit(static_cast<T*>(entry)); }
  void emitSelChanged(eListBoxEntry* entry) override { selchanged.emit(static_cast<T*>(entry)); }
};
