/*
 * Builds a plain snapshot of the shown windows and their widgets, for the text dump and for
 * drawing. viewOfScreen turns each window from shownWindows into a WindowView, and viewOfWindow
 * turns each visible child into a WidgetView with its kind and any decoration, input-field,
 * checkbox and list details. screenRect and clientOrigin call each other up the parent chain to
 * place widgets on the screen.
 */
#include "standin/view/view.h"

#include <algorithm>
#include <utility>

#include "host/echeckbox.h"
#include "host/elabel.h"
#include "host/elistbox.h"
#include "host/emessagebox.h"
#include "host/etextinputfield.h"
#include "host/ewindow.h"
#include "host/xmltree.h"
#include "standin/widgets/readback.h"
#include "standin/widgets/windows.h"

namespace standin {

// Positions are in the parent's client area; a window's are on the screen.
eRect screenRect(const eWidget* widget) {
  // Each level adds the parent's client origin: a window at (100,50) whose client area starts at
  // (4,20) gives a child at (10,5) the screen position (114,75).
  ePoint position = standin::position(*widget);
  if (const eWidget* parent = standin::parent(*widget)) {
    ePoint origin = clientOrigin(parent);
    position = ePoint(origin.x() + position.x(), origin.y() + position.y());
  }
  return eRect(position, standin::size(*widget));
}

ePoint clientOrigin(const eWidget* widget) {
  ePoint corner = screenRect(widget).topLeft();
  return ePoint(corner.x() + standin::clientRect(*widget).left(),
                corner.y() + standin::clientRect(*widget).top());
}

ChangeWatch watchScreen(std::function<void(const eRect& area)> listener) {
  return watchChanges(
      [listener = std::move(listener)](const eWidget& widget) { listener(screenRect(&widget)); });
}

const char* kindName(WidgetKind kind) {
  switch (kind) {
    case WidgetKind::window:
      return "eWindow";
    case WidgetKind::messageBox:
      return "eMessageBox";
    case WidgetKind::label:
      return "eLabel";
    case WidgetKind::statusBar:
      return "eStatusBar";
    case WidgetKind::inputField:
      return "eTextInputField";
    case WidgetKind::checkbox:
      return "eCheckbox";
    case WidgetKind::listBox:
      return "eListBox";
    case WidgetKind::widget:
      break;
  }
  return "eWidget";
}

// The most derived first: a class's test also holds for what derives from it.
WidgetKind kindOf(const eWidget& widget) {
  if (dynamic_cast<const eTextInputField*>(&widget)) return WidgetKind::inputField;
  if (dynamic_cast<const eCheckbox*>(&widget)) return WidgetKind::checkbox;
  if (dynamic_cast<const eStatusBar*>(&widget)) return WidgetKind::statusBar;
  if (dynamic_cast<const eLabel*>(&widget)) return WidgetKind::label;
  if (dynamic_cast<const eListBoxBase*>(&widget)) return WidgetKind::listBox;
  if (dynamic_cast<const eMessageBox*>(&widget)) return WidgetKind::messageBox;
  if (dynamic_cast<const eWindow*>(&widget)) return WidgetKind::window;
  return WidgetKind::widget;
}

const char* kindName(const eWidget& widget) { return kindName(kindOf(widget)); }

namespace {
const eString noText;
}  // namespace

RowView ListView::row(int index) const {
  auto* entry = dynamic_cast<const eListBoxEntryText*>(standin::row(*list, index));
  // An entry that is not an eListBoxEntryText shows as key 0 with empty text.
  if (!entry) return RowView{0, noText};
  return RowView{entry->getKey(), rowText(*entry)};
}

bool ListView::textLines() const {
  if (rowCount == 0) return false;
  const eString& first = row(0).text;
  // Judged by the first row alone, which must end in a newline; an empty list gives false.
  return !first.empty() && first.back() == '\n';
}

// Start of the page holding the highlight, with visible rows per page: highlight 7 and visible 5
// give 5, and no highlight (negative) gives 0. visible must not be zero.
int ListView::firstInView(int visible) const { return highlight < 0 ? 0 : highlight - highlight % visible; }

bool WidgetView::centred() const {
  auto align = properties.find("align");
  return align != properties.end() && align->second == "center";
}

bool WidgetView::vcentred() const { return properties.count("vcenter") != 0; }

const eString* WidgetView::background() const {
  auto colour = properties.find("backgroundColor");
  // Points into properties, so it stays valid only while this view lives unchanged.
  return colour == properties.end() ? nullptr : &colour->second;
}

WidgetView viewOf(const eWidget& widget, bool focused) {
  WidgetView view{widget,
                  kindOf(widget),
                  eRect(position(widget), size(widget)),
                  screenRect(&widget),
                  widget.getText(),
                  helpText(widget),
                  properties(widget),
                  focused,
                  std::nullopt,
                  std::nullopt,
                  std::nullopt,
                  std::nullopt};
  if (auto* deco = dynamic_cast<const eDecoWidget*>(&widget))
    view.decoration.emplace(DecorationView{decoName(*deco), hasDeco(*deco)});
  if (auto* field = dynamic_cast<const eTextInputField*>(&widget))
    view.inputField.emplace(
        InputFieldView{editHelpText(*field), isEditing(*field), cursor(*field), isUpperCase(*field)});
  if (auto* box = dynamic_cast<const eCheckbox*>(&widget)) view.checked = box->isChecked();
  if (auto* list = dynamic_cast<const eListBoxBase*>(&widget)) {
    int height = itemHeight(*list);
    // Rows that fit are the widget's height over the item height, both at least 1: a 100-high list
    // with 30-high items fits 3, and an item height of 0 counts as 1.
    view.list.emplace(ListView{rowCount(*list), height, currentIndex(*list),
                               std::max(1, size(*list).height() / std::max(1, height)), list});
  }
  return view;
}

WindowView viewOfWindow(const eWidget& window) {
  // modal is true only for the innermost modal window, not for modal windows beneath it.
  WindowView view{window,
                  window.getText(),
                  screenRect(&window),
                  eRect(clientOrigin(&window), window.getClientSize()),
                  &window == innermostModal(),
                  {}};
  const eWidget* focused = focus(window);
  for (const eWidget* child : children(window))
    if (isVisible(*child)) view.widgets.push_back(viewOf(*child, child == focused));
  return view;
}

std::vector<WindowView> viewOfScreen() {
  std::vector<WindowView> windows;
  for (const eWidget* window : shownWindows()) windows.push_back(viewOfWindow(*window));
  return windows;
}

char32_t shownCharacter(unsigned char byte) {
  // The substitute byte shows as U+FFFD; C0 controls, DEL and 0x80 to 0x9f give 0, meaning not
  // shown; any other byte is its own ISO-8859-1 code point.
  if (byte == static_cast<unsigned char>(XMLSubstitute)) return U'\uFFFD';
  if (byte < 0x20 || byte == 0x7f || (byte >= 0x80 && byte < 0xa0)) return 0;
  return byte;
}

std::string shownBytes(const std::string& text) {
  std::string out;
  for (unsigned char c : text)
    if (shownCharacter(c)) out += char(c);
  return out;
}

std::vector<std::string> shownLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(shownBytes(text.substr(start, end - start)));
  std::string last = shownBytes(text.substr(start));
  // A trailing newline adds no empty last line, yet empty text still gives one: "a\nb\n" gives two
  // lines and "" gives one empty line.
  if (!last.empty() || lines.empty()) lines.push_back(last);
  return lines;
}

// How far text scrolls so the cursor stays in room: a cursor at 25 with room 20 shifts by 5, and
// one at or within room does not shift.
int textShift(int cursorAt, int room) { return std::max(0, cursorAt - room); }

}  // namespace standin
