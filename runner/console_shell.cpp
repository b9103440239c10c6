#include "runner/console_shell.h"

#include <libintl.h>

#include <algorithm>
#include <clocale>
#include <string>

#include "paths/paths.h"
#include "runner/capture_file.h"

namespace {
// Twice the rows of 1 MiB in full pieces, so that ordinary output is cut
// by its size alone, while 1 MiB of empty lines stays a small window.
constexpr int rowLimit = 8192;

// "1 MiB", "64 KiB", "100 bytes"
eString sizeText(off_t bytes) {
  if (bytes % (1 << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  if (bytes % (1 << 10) == 0) return std::to_string(bytes >> 10) + " KiB";
  return std::to_string(bytes) + " bytes";
}

const eString cutBySize = "... output cut after " + sizeText(captureOutputLimit);
const eString cutByRows = "... output cut after " + std::to_string(rowLimit) + " rows";

// Rows of the file, up to the bounds; what stopped the reading short of
// the end, if anything did.
const eString* readRows(FILE* capture, off_t readLimit, eListBox<eListBoxEntryText>* list) {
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
  return rows == rowLimit ? &cutByRows : &cutBySize;
}
}  // namespace

console_shell::console_shell(const RunCapture& capture) : eWindow(0) {
  cmove(ePoint(70, 80));
  cresize(eSize(580, 450));
  setText(dcgettext(nullptr, "information", LC_MESSAGES));

  output_list =
      new eListBox<eListBoxEntryText>(this, nullptr, 1, eListBoxEntryText::getEntryHeight(), "eListBox");
  output_list->move(ePoint(10, 10));
  output_list->resize(eSize(getClientSize().width() - 20, getClientSize().height() - 20));

  if (capture.outputTaken() == RunCapture::Taken::none) {
    // What lies at the path is someone else's: neither shown nor removed.
    new eListBoxEntryText(output_list,
                          eString("... output not captured: cannot remove ") + paths::captureFile, 0);
    return;
  }
  const eString* cut = capture.outputTaken() == RunCapture::Taken::cut ? &cutBySize : nullptr;
  if (FILE* file = openCaptureForReading()) {
    if (const eString* stopped = readRows(file, capture.fileLimit(), output_list)) cut = stopped;
    std::fclose(file);
    removeCapture();
  }
  if (cut) new eListBoxEntryText(output_list, *cut, 0);
}

console_shell::~console_shell() = default;
