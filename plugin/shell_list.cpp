// The list's two operations on the window: what the list file holds goes
// into `entries`, the list box and the error box; a save writes the form's
// change and reloads.
#include "paths/paths.h"
#include "plugin/shell.h"
#include "store/list_file.h"

int shell::loadlistfeld() {
  ListRead read = readListFile(paths::onDisk(paths::listFile));
  list_saveable = read.saveable;
  if (read.end != ReadEnd::stopped && read.end != ReadEnd::whole) {
    eString message = readMessage(read);
    if (!message.empty()) errormsg(message);
    return read.end == ReadEnd::withoutRoot;
  }

  // Each record goes in before its row, as a highlight move may read it.
  entries.clear();
  listfeld->beginAtomic();
  listfeld->clearList();
  for (size_t key = 0; key < read.records.size(); ++key) {
    entries.push_back(std::move(read.records[key]));
    new eListBoxEntryText(listfeld, read.rows[key], int(key));
  }
  listfeld->endAtomic();
  if (read.end == ReadEnd::stopped) {
    errormsg(readMessage(read));
    return 0;
  }

  setFocus(listfeld);
  listfeld->setHelpText(entries.empty() ? eString() : entrySummary(entries.front()));
  return 1;
}

int shell::save_xml() {
  if (!list_saveable) {
    // Writing now would drop every entry that the load did not reach. The
    // form keeps what the user typed.
    errormsg("list file not completely loaded,\nnot saved");
    return 0;
  }

  ENT1 form{inp_description->getText(), inp_command->getText(), chk_message->isChecked() ? "true" : "false"};
  std::vector<ENT1> records = recordsToSave(entries, edit_mode, sel_index, form);
  Replaced saved = writeListFile(paths::onDisk(paths::listFile), records);
  if (saved == Replaced::busy) {
    // Nothing changed, and the form stays for the user to save it again.
    errormsg(saveMessage(saved));
    return 0;
  }
  // A new entry joins the records: when neither the write nor the reload
  // gets through, the next save still carries it.
  if (edit_mode == MODE_NEW) entries.push_back(form);
  eString failure = saveMessage(saved);
  if (!failure.empty()) errormsg(failure);

  inp_command->setText("");
  inp_description->setText("");
  chk_message->setCheck(0);
  return loadlistfeld();
}
