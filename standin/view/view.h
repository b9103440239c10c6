#pragma once

// What the screen shows of each window and widget, read in one place: the
// dump, the window's renderer and the terminal's renderer draw this view
// and ask the widgets nothing themselves.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/egeometry.h"
#include "host/estring.h"
#include "standin/widgets/changes.h"

class eWidget;
class eListBoxBase;

namespace standin {

// Where a widget lies on the screen, a window's frame included.
eRect screenRect(const eWidget* widget);
// Where a widget's client area begins on the screen.
ePoint clientOrigin(const eWidget* widget);
// What changed on the screen: the listener hears which part of it needs
// drawing again, until the watch ends.
[[nodiscard]] ChangeWatch watchScreen(std::function<void(const eRect& area)> listener);

enum class WidgetKind { widget, window, messageBox, label, statusBar, inputField, checkbox, listBox };

WidgetKind kindOf(const eWidget& widget);
// The host class a kind stands for, as the dump names it: "eLabel", "eWindow", ...
const char* kindName(WidgetKind kind);
const char* kindName(const eWidget& widget);

struct DecorationView {
  const eString& name;
  bool loaded;  // the skin has the decoration the widget asked for, and it was loaded
};

struct InputFieldView {
  const eString& editHelpText;
  bool editing;
  unsigned cursor;  // a byte offset into the text
  bool upperCase;
};

struct RowView {
  int key;
  const eString& text;
};

struct ListView {
  int rowCount;
  int rowHeight;
  int highlight;    // -1 when the list is empty
  int rowsThatFit;  // in the list's own height, at least one
  RowView row(int index) const;
  // The first row shown when `visible` rows fit: page by page, the page that
  // holds the highlight.
  int firstInView(int visible) const;
  // The first row shown in the list's own height.
  int firstInView() const { return firstInView(rowsThatFit); }
  // Its rows are lines of text, such as a command's output: the first ends
  // in a line feed. They are drawn in a fixed-width face, so that columns
  // line up.
  bool textLines() const;

  const eListBoxBase* list;
};

struct WidgetView {
  const eWidget& widget;
  WidgetKind kind;
  eRect place;     // in the parent's client area
  eRect onScreen;  // on the TV screen
  const eString& text;
  const eString& helpText;
  const std::map<eString, eString>& properties;
  bool focused;
  std::optional<DecorationView> decoration;  // on widgets that take a skin decoration
  std::optional<InputFieldView> inputField;
  std::optional<int> checked;  // on check boxes: 1 or 0
  std::optional<ListView> list;

  // Label properties as the renderers read them.
  bool centred() const;
  bool vcentred() const;
  // The "backgroundColor" property, null when it has none.
  const eString* background() const;
};

WidgetView viewOf(const eWidget& widget, bool focused);

struct WindowView {
  const eWidget& window;
  const eString& title;
  eRect frame;                      // on the screen, title bar and border included
  eRect client;                     // the client area on the screen
  bool modal;                       // its modal loop runs innermost: it takes the keys
  std::vector<WidgetView> widgets;  // the shown ones, in creation order
};

WindowView viewOfWindow(const eWidget& window);
// The shown windows, bottom first.
std::vector<WindowView> viewOfScreen();

// Texts as they are drawn: ISO-8859-1 bytes, each the character of the same
// code, but for the parser's substitute of a lost character, shown as a mark
// (U+FFFD); control bytes are not drawn. shownCharacter is 0 for those.
char32_t shownCharacter(unsigned char byte);
// A text's lines, split at newlines, each with only the bytes that are drawn.
// A trailing newline ends the last line; it does not start an empty one.
std::vector<std::string> shownLines(const std::string& text);
// The bytes of `text` that are drawn, on one line.
std::string shownBytes(const std::string& text);

// How far an input field's text slides left so that its cursor, `cursorAt`
// from the field's left edge, stays within the first `room` of the field.
int textShift(int cursorAt, int room);

}  // namespace standin
