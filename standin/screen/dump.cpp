/*
 * Writes the shown windows and their visible widgets as text: one line per window, one per widget
 * indented two spaces, and one per list row indented four. A widget line carries its kind,
 * position and size, decoration, quoted text and help, and properties. It also gives the state of
 * an input field, checkbox or list, and whether the widget has focus. A window line gives its
 * client geometry and whether it is the innermost modal.
 */
#include "standin/screen/dump.h"

#include <cstdio>

#include "host/echeckbox.h"
#include "host/elabel.h"
#include "host/elistbox.h"
#include "host/emessagebox.h"
#include "host/etextinputfield.h"
#include "host/ewindow.h"
#include "standin/screen/screen.h"
#include "standin/widgets/readback.h"
#include "standin/widgets/windows.h"

namespace standin {

// Wraps bytes in double quotes. Newline, tab, quote and backslash get a backslash escape, and
// other control bytes and 0x7f become \xNN; bytes from 0x80 up pass unchanged. Example: byte 0x1b
// becomes \x1b.
std::string quoted(const std::string& bytes) {
  std::string out = "\"";
  for (unsigned char c : bytes) {
    switch (c) {
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      default:
        if (c < 0x20 || c == 0x7f) {
          // Room for the four characters of \xNN and the terminator.
          char hex[5];
          std::snprintf(hex, sizeof hex, "\\x%02x", c);
          out += hex;
        } else {
          out += char(c);
        }
    }
  }
  return out + "\"";
}

// The most derived first: a class's test also holds for what derives from it.
const char* kindName(const eWidget& widget) {
  if (dynamic_cast<const eTextInputField*>(&widget)) return "eTextInputField";
  if (dynamic_cast<const eCheckbox*>(&widget)) return "eCheckbox";
  if (dynamic_cast<const eStatusBar*>(&widget)) return "eStatusBar";
  if (dynamic_cast<const eLabel*>(&widget)) return "eLabel";
  if (dynamic_cast<const eListBoxBase*>(&widget)) return "eListBox";
  if (dynamic_cast<const eMessageBox*>(&widget)) return "eMessageBox";
  if (dynamic_cast<const eWindow*>(&widget)) return "eWindow";
  return "eWidget";
}

namespace {
std::string geometry(ePoint p, eSize s) {
  return "(" + std::to_string(p.x()) + "," + std::to_string(p.y()) + ") " + std::to_string(s.width()) + "x" +
         std::to_string(s.height());
}

void dumpWidget(std::string& out, const eWidget* widget, bool focused) {
  out += "  ";
  out += kindName(*widget);
  out += " " + geometry(standin::position(*widget), standin::size(*widget));
  if (auto* deco = dynamic_cast<const eDecoWidget*>(widget)) {
    out += " deco=" + std::string(standin::decoName(*deco));
    if (standin::hasDeco(*deco)) out += "(loaded)";
  }
  out += " text=" + quoted(widget->getText());
  if (!standin::helpText(*widget).empty()) out += " help=" + quoted(standin::helpText(*widget));
  for (const auto& property : standin::properties(*widget))
    out += " " + property.first + "=" + quoted(property.second);
  if (auto* field = dynamic_cast<const eTextInputField*>(widget)) {
    out += " edithelp=" + quoted(standin::editHelpText(*field));
    // Cursor and case are given only while the field is being edited.
    if (standin::isEditing(*field))
      out += " editing cursor=" + std::to_string(standin::cursor(*field)) +
             (standin::isUpperCase(*field) ? " upper" : "");
  }
  if (auto* box = dynamic_cast<const eCheckbox*>(widget)) out += " check=" + std::to_string(box->isChecked());
  if (auto* list = dynamic_cast<const eListBoxBase*>(widget))
    out += " rows=" + std::to_string(standin::rowCount(*list)) +
           " rowheight=" + std::to_string(standin::itemHeight(*list));
  if (focused) out += " focus";
  out += "\n";
  if (auto* list = dynamic_cast<const eListBoxBase*>(widget)) {
    for (int i = 0; i < standin::rowCount(*list); ++i) {
      // A row that is not a text entry shows key 0 and an empty text.
      auto* row = dynamic_cast<const eListBoxEntryText*>(standin::row(*list, i));
      out += "    row " + std::to_string(i) + " key=" + std::to_string(row ? row->getKey() : 0) +
             " text=" + quoted(row ? standin::rowText(*row) : "");
      if (i == standin::currentIndex(*list)) out += " highlight";
      out += "\n";
    }
  }
}
}  // namespace

std::string dumpScreen() {
  std::string out;
  // Windows come in the order shownWindows gives. Only visible children are listed, each checked
  // against its own window's focus.
  for (eWidget* window : shownWindows()) {
    out += "window " + quoted(window->getText()) + " client " +
           geometry(clientOrigin(window), window->getClientSize());
    if (window == innermostModal()) out += " modal";
    out += "\n";
    for (const eWidget* child : standin::children(*window))
      if (standin::isVisible(*child)) dumpWidget(out, child, child == standin::focus(*window));
  }
  return out;
}

}  // namespace standin
