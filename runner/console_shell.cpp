#include "runner/console_shell.h"

#include <libintl.h>

#include <algorithm>
#include <clocale>

#include "paths/paths.h"
#include "runner/capture_file.h"

namespace {
// Twice the rows of 1 MiB in full pieces, so that ordinary output is cut
// by its size alone, while 1 MiB of empty lines stays a small window.
constexpr int rowLimit = 8192;

const char cutBySize[] = "... output cut after 1 MiB";
const char cutByRows[] = "... output cut after 8192 rows";

// Rows of the file, up to the bounds; what stopped the reading short of
// the end, if anything did.
const char* readRows(FILE* capture, off_t readLimit, eListBox<eListBoxEntryText>* list) {
  char piece[256];
  int rows = 0;
  off_t done = 0;
  while (rows < rowLimit && done < readLimit &&
         std::fgets(piece, int(std::min<off_t>(sizeof piece, readLimit - done + 1)), capture)) {
    new eListBoxEntryText(list, piece, 0);
    ++rows;
    done = ftello(capture);  // not the row's length, which ends at a NUL byte
    if (done < 0) return nullptr;
  }
  if (std::fgetc(capture) == EOF) return nullptr;
  return rows == rowLimit ? cutByRows : cutBySize;
}
}  // namespace

console_shell::console_shell(off_t readLimit, Captured captured) : eWindow(0) {
  cmove(ePoint(70, 80));
  cresize(eSize(580, 450));
  setText(dcgettext(nullptr, "information", LC_MESSAGES));

  output_list =
      new eListBox<eListBoxEntryText>(this, nullptr, 1, eListBoxEntryText::getEntryHeight(), "eListBox");
  output_list->move(ePoint(10, 10));
  output_list->resize(eSize(getClientSize().width() - 20, getClientSize().height() - 20));

  if (captured == Captured::none) {
    // What lies at the path is someone else's: neither shown nor removed.
    new eListBoxEntryText(output_list,
                          eString("... output not captured: cannot remove ") + paths::captureFile, 0);
    return;
  }
  const char* cut = captured == Captured::cut ? cutBySize : nullptr;
  if (FILE* capture = openCaptureForReading()) {
    if (const char* stopped = readRows(capture, readLimit, output_list)) cut = stopped;
    std::fclose(capture);
    removeCapture();
  }
  if (cut) new eListBoxEntryText(output_list, cut, 0);
}

console_shell::~console_shell() = default;
