#include "runner/output_rows.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <string>

#include "paths/paths.h"
#include "runner/capture_file.h"

namespace {
// One part of the capture file, the bounds of what the window shows of it,
// and the rows that say which bound cut it.
struct Part {
  off_t begin, end;  // where it lies in the file
  off_t bytes;
  int rows;
  eString cutBySize, cutByRows;
};

// The bounds of what the window shows. Its rows are twice those that the
// bytes fill in full pieces, so that ordinary output is cut by its size,
// while as many bytes of empty lines still make a small window. A run's
// own output, up to captureOutputLimit after its header:
constexpr int runRows = 8192;
// What earlier runs of the plug-in left ahead of it, up to leftoverLimit:
constexpr int leftoverRows = 512;

// "1 MiB", "64 KiB", "100 bytes"
eString sizeText(off_t bytes) {
  if (bytes % (1 << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  if (bytes % (1 << 10) == 0) return std::to_string(bytes >> 10) + " KiB";
  return std::to_string(bytes) + " bytes";
}

eString cutAfterSize(const char* what, off_t bytes) {
  return eString("... ") + what + " cut after " + sizeText(bytes);
}

eString cutAfterRows(const char* what, int rows) {
  return eString("... ") + what + " cut after " + std::to_string(rows) + " rows";
}

eString cutForError(int error) { return eString("... output cut: ") + std::strerror(error); }

// Rows of one part of the file, within its bounds; the row that says where
// and why the reading stopped short of the part's end, or an empty text.
eString readRows(FILE* file, const Part& part, const OutputRow& row) {
  if (fseeko(file, part.begin, SEEK_SET) != 0) return cutForError(errno);
  const off_t stop = part.begin + std::min(part.bytes, part.end - part.begin);
  char piece[256];
  int rows = 0;
  off_t done = part.begin;
  while (rows < part.rows && done < stop &&
         std::fgets(piece, int(std::min<off_t>(sizeof piece, stop - done + 1)), file)) {
    row(piece);
    ++rows;
    done = ftello(file);  // not the row's length, which ends at a NUL byte
    if (done < 0) return "";
  }
  if (done >= part.end || std::fgetc(file) == EOF) return "";
  return rows == part.rows ? part.cutByRows : part.cutBySize;
}

// The run's rows, after the leftover's; the row that says why the run's
// output ends where it does, or an empty text.
eString readCapture(FILE* file, const RunCapture& capture, const OutputRow& row) {
  if (capture.leftover() > 0) {
    const char* what = "earlier output";
    const eString cutBySize = cutAfterSize(what, leftoverLimit);
    eString cut = readRows(
        file,
        {0, capture.leftover(), leftoverLimit, leftoverRows, cutBySize, cutAfterRows(what, leftoverRows)},
        row);
    if (cut.empty() && capture.leftoverCut()) cut = cutBySize;
    if (!cut.empty()) row(cut);
  }
  const eString cutAtBound = cutAfterSize("output", captureOutputLimit);
  eString cut = readRows(
      file,
      {capture.leftover(), std::numeric_limits<off_t>::max(), capture.fileLimit() - capture.leftover(),
       runRows, cutAtBound, cutAfterRows("output", runRows)},
      row);
  if (!cut.empty()) return cut;
  if (capture.ended() == RunCapture::End::atBound) return cutAtBound;
  if (capture.ended() == RunCapture::End::failed) return cutForError(capture.error());
  return "";
}
}  // namespace

void readOutputRows(const RunCapture& capture, const OutputRow& row) {
  // What lies at the path is someone else's: neither shown nor removed.
  if (capture.ended() == RunCapture::End::notCaptured) {
    row(eString("... output not captured: cannot remove ") + paths::captureFile);
    return;
  }
  OpenedFile opened = openCaptureForReading();
  FILE* file = opened.file;
  eString last;
  // Where the run's header did not go in, nothing in the file is the run's.
  if (capture.ended() == RunCapture::End::failed && !capture.headerWritten())
    last = cutForError(capture.error());
  else if (file)
    last = readCapture(file, capture, row);
  else
    last = cutForError(opened.error);
  if (file) {
    std::fclose(file);
    removeCapture();
  }
  if (!last.empty()) row(last);
}
