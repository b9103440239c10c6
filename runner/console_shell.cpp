/*
 * Builds the information window: a list box filling the client area less a 10-pixel margin on each
 * side, filled in order with the rows readOutputRows takes from the capture file, then the failure
 * row when it is not empty.
 */
#include "runner/console_shell.h"

#include <libintl.h>

#include <clocale>

#include "runner/output_rows.h"

console_shell::console_shell(const RunCapture& capture, const eString& failure) : eWindow(0) {
  cmove(ePoint(70, 80));
  cresize(eSize(580, 450));
  setText(dcgettext(nullptr, "information", LC_MESSAGES));

  output_list =
      new eListBox<eListBoxEntryText>(this, nullptr, 1, eListBoxEntryText::getEntryHeight(), "eListBox");
  output_list->move(ePoint(10, 10));
  output_list->resize(eSize(getClientSize().width() - 20, getClientSize().height() - 20));

  // Every row becomes a text entry of output_list, each with key 0.
  auto addRow = [this](const eString& text) { new eListBoxEntryText(output_list, text, 0); };
  readOutputRows(capture, addRow);
  if (!failure.empty()) addRow(failure);
}

console_shell::~console_shell() = default;
