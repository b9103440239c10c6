// The list file's format alone: any bytes are read or refused with the
// reader's messages, the records read write back to a file that reads as
// the same records, and that file, read and written again, keeps its bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "plugin/list_change.h"
#include "store/list_reader.h"
#include "store/list_writer.h"

namespace {
[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "list_fuzz: %s\n", what.c_str());
  std::abort();
}

void check(bool holds, const std::string& what) {
  if (!holds) fail(what);
}

bool same(const std::vector<ENT1>& a, const std::vector<ENT1>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].description != b[i].description || a[i].command != b[i].command || a[i].message != b[i].message)
      return false;
  return true;
}

bool lostCharacters(const ENT1& record) {
  return record.command.find(XMLSubstitute) != eString::npos ||
         record.description.find(XMLSubstitute) != eString::npos;
}

// What any read promises, whatever the bytes.
void checkOutcome(const ListRead& read, size_t size) {
  check(read.records.size() == read.rows.size(), "records and rows differ in number");
  bool lost = false;
  for (size_t i = 0; i < read.records.size(); ++i) {
    const ENT1& record = read.records[i];
    check(!record.command.empty(), "a record without a command");
    check(record.description == (read.rows[i].empty() ? record.command : read.rows[i]),
          "a description that is neither the row's nor the command");
    check(record.message == "true" || record.message == "false", "message " + record.message);
    lost = lost || lostCharacters(record);
  }
  switch (read.end) {
    case ReadEnd::notOpened:
      fail("bytes that were not opened");
    case ReadEnd::tooLarge:
      check(read.records.empty() && size > listFileLimit && !read.saveable, "refused as too large");
      break;
    case ReadEnd::notParsed:
      check(read.records.empty(), "records from a refused file");
      check(read.saveable == (size == 0), "an unread file of " + std::to_string(size) + " bytes saveable");
      break;
    case ReadEnd::withoutRoot:
      check(read.records.empty() && read.saveable, "a document without root");
      break;
    case ReadEnd::stopped:
      check(!read.saveable, "a stopped read");
      break;
    case ReadEnd::whole:
      check(read.saveable == !lost, "a whole read");
      break;
  }
}

// Written as a save writes them, the records read back as they are, and
// the delete and edit operations change only the entry at sel_index.
void checkRoundTrip(const std::vector<ENT1>& records) {
  const eString written = listFileBytes(records);
  ListRead again = readList(written);
  if (written.size() > listFileLimit) {
    check(again.end == ReadEnd::tooLarge, "a written file beyond the limit read");
    return;
  }
  check(again.end == ReadEnd::whole && again.saveable, "a written file did not read whole");
  check(same(again.records, records), "a written file reads as other records");
  check(listFileBytes(again.records) == written, "writing again changed the bytes");
  if (records.empty()) return;

  const int middle = int(records.size() / 2);
  check(listFileBytes(recordsToSave(records, MODE_EDIT, middle, records[middle])) == written,
        "an edit with the same values");
  std::vector<ENT1> rest = records;
  rest.erase(rest.begin() + middle);
  check(same(readList(listFileBytes(recordsToSave(records, MODE_DELETE, middle, ENT1{}))).records, rest),
        "a delete changed more than its entry");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ListRead read = readList(eString(reinterpret_cast<const char*>(data), size));
  checkOutcome(read, size);
  // A save never writes what lost characters: it is refused.
  for (const ENT1& record : read.records)
    if (lostCharacters(record)) return 0;
  checkRoundTrip(read.records);
  return 0;
}
