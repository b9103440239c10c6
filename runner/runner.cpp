#include "plugin/shell.h"
#include "runner/capture_file.h"
#include "runner/console_shell.h"

void shell::listeselec(eListBoxEntryText* row) {
  if (!row || run_app) return;
  sel_index = row->getKey();
  if (sel_index < 0 || sel_index >= int(entries.size())) return;
  const ENT1& entry = entries[sel_index];
  run_command = entry.command;
  run_app = new eConsoleAppContainer(run_command);
  // How the run ends is the started entry's business, wherever the highlight goes.
  run_shows_output = entry.message == "true";
  if (run_shows_output) {
    eString header = "command: " + run_command + "\n\n";
    // What an earlier run left in the file counts toward the bound.
    capture_limit = off_t(header.size()) + captureOutputLimit;
    // Lines that someone else put at the capture path must not pass for
    // the command's output.
    captured = makeWayForCapture() ? Captured::all : Captured::none;
    if (captured == Captured::all) {
      write_tmp(header);
      run_app->output.connect(SigC::slot(*this, &shell::getData));
    }
  }
  run_app->exited.connect(SigC::slot(*this, &shell::appClosed));
  run_timer->start(5000, true);
}

// Output past the bound is still read, so that the command never waits
// on a full pipe, but dropped.
void shell::getData(eString chunk) {
  if (captured == Captured::all) write_tmp(chunk.removeChars('\b'));
}

void shell::write_tmp(eString text) {
  if (!appendToCapture(text, capture_limit)) captured = Captured::cut;
}

void shell::appClosed(int status) {
  delete run_app;
  run_app = nullptr;
  if (run_timer->isActive()) run_timer->stop();
  if (run_shows_output)
    showOutput();
  else
    listfeld->setHelpText(status == 0 ? eString("OK !")
                                      : "Failed (exit code " + std::to_string(status) + ") !");
  setFocus(listfeld);
}

void shell::comm_time_out() {
  delete run_app;
  run_app = nullptr;
  if (run_shows_output)
    showOutput();
  else
    listfeld->setHelpText("Timeout !!!");
  setFocus(listfeld);
}

void shell::showOutput() {
  hide();
  console_shell output(capture_limit, captured);
  output.show();
  output.exec();
  output.hide();
  show();
}
