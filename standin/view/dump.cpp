/*
 * Writes the screen model from viewOfScreen as text: a header line per window, then one line per
 * visible widget indented two spaces, and for a list one line per row indented four. Byte strings
 * go through quoted(), so newlines, control bytes and quotes cannot break a line apart; bytes from
 * 0x80 up pass through unchanged.
 */
#include "standin/view/dump.h"

#include <cstdio>

namespace standin {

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
          // Room for a backslash, an x, two hex digits and the terminator: byte 0x1b is written as
          // \x1b.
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

namespace {
// Screen position, then size: a rectangle at 10,20 that is 100 wide and 50 high gives "(10,20)
// 100x50".
std::string geometry(const eRect& r) {
  return "(" + std::to_string(r.left()) + "," + std::to_string(r.top()) + ") " + std::to_string(r.width()) +
         "x" + std::to_string(r.height());
}

void dumpWidget(std::string& out, const WidgetView& view) {
  out += "  ";
  out += kindName(view.kind);
  out += " " + geometry(view.place);
  if (view.decoration) {
    out += " deco=" + std::string(view.decoration->name);
    if (view.decoration->loaded) out += "(loaded)";
  }
  out += " text=" + quoted(view.text);
  if (!view.helpText.empty()) out += " help=" + quoted(view.helpText);
  for (const auto& property : view.properties) out += " " + property.first + "=" + quoted(property.second);
  if (view.inputField) {
    out += " edithelp=" + quoted(view.inputField->editHelpText);
    // The cursor position and the upper-case mark appear only while the field is being edited.
    if (view.inputField->editing)
      out += " editing cursor=" + std::to_string(view.inputField->cursor) +
             (view.inputField->upperCase ? " upper" : "");
  }
  if (view.checked) out += " check=" + std::to_string(*view.checked);
  if (view.list)
    out +=
        " rows=" + std::to_string(view.list->rowCount) + " rowheight=" + std::to_string(view.list->rowHeight);
  if (view.focused) out += " focus";
  out += "\n";
  if (view.list) {
    for (int i = 0; i < view.list->rowCount; ++i) {
      RowView row = view.list->row(i);
      out += "    row " + std::to_string(i) + " key=" + std::to_string(row.key) + " text=" + quoted(row.text);
      // Only the row whose index equals the list's current index is marked.
      if (i == view.list->highlight) out += " highlight";
      out += "\n";
    }
  }
}
}  // namespace

std::string dumpScreen() {
  std::string out;
  for (const WindowView& window : viewOfScreen()) {
    out += "window " + quoted(window.title) + " client " + geometry(window.client);
    if (window.modal) out += " modal";
    out += "\n";
    for (const WidgetView& widget : window.widgets) dumpWidget(out, widget);
  }
  return out;
}

}  // namespace standin
