/*
 * Builds the records a save writes after the pending change, and the error box's text for read and
 * save outcomes, naming paths::listFile rather than its on-disk path.
 */
#include "plugin/list_change.h"

#include "paths/paths.h"

std::vector<ENT1> recordsToSave(const std::vector<ENT1>& entries, int mode, int sel_index, const ENT1& form) {
  std::vector<ENT1> records;
  records.reserve(entries.size() + 1);
  for (int i = 0; i < int(entries.size()); ++i) {
    // With entries A, B, C and sel_index 1, MODE_DELETE gives A, C and MODE_EDIT gives A, form, C.
    if (mode == MODE_DELETE && i == sel_index) continue;
    records.push_back(mode == MODE_EDIT && i == sel_index ? form : entries[i]);
  }
  if (mode == MODE_NEW) records.push_back(form);
  return records;
}

eString readMessage(const ListRead& read) {
  switch (read.end) {
    case ReadEnd::notOpened:
      return eString("unable to open\n") + paths::listFile;
    case ReadEnd::tooLarge:
      return eString("list file too large\n") + paths::listFile;
    case ReadEnd::notParsed:
      return "parse error";
    case ReadEnd::stopped:
      return "entry command not found";
    case ReadEnd::withoutRoot:
    // A missing root and a whole read yield the empty text, which means no box.
    case ReadEnd::whole:
      break;
  }
  return "";
}

eString saveMessage(Replaced outcome) {
  switch (outcome) {
    case Replaced::busy:
      return eString("sorry, another save is in progress\n") + paths::listFile;
    case Replaced::notCreated:
      return eString("sorry, couldn't create\n") + paths::listFile;
    case Replaced::notWritten:
      return eString("sorry, couldn't write\n") + paths::listFile;
    case Replaced::done:
      break;
  }
  return "";
}
