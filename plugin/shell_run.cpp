/*
 * Runs the chosen entry's command in a console container, copying output into run_capture when the
 * entry asks for messages; the run ends at the process's exit or when comm_time_out runs after the
 * single-shot timer. A non-null run_app marks a run in progress, and both endings delete it.
 */
#include "plugin/shell.h"
#include "runner/console_shell.h"
#include "runner/run_end.h"

namespace {
// A command that has not ended by then is ended, and the run with it.
constexpr int runTimeLimitMs = 5000;
}  // namespace

void shell::listeselec(eListBoxEntryText* row) {
  // A second OK during a run is ignored, so one command runs at a time.
  if (!row || run_app) return;
  sel_index = row->getKey();
  if (sel_index < 0 || sel_index >= int(entries.size())) return;
  const ENT1& entry = entries[sel_index];
  run_command = entry.command;
  run_app = new eConsoleAppContainer(run_command);
  // How the run ends is the started entry's business, wherever the highlight goes.
  run_capture.start(run_command, entry.message == "true");
  if (run_capture.takesOutput()) {
    write_tmp(run_capture.header());
    // Connecting after construction misses nothing, as output arrives only from the event loop.
    run_app->output.connect(SigC::slot(*this, &shell::getData));
  }
  run_app->exited.connect(SigC::slot(*this, &shell::appClosed));
  run_timer->start(runTimeLimitMs, true);
}

void shell::getData(eString chunk) {
  if (run_capture.takesOutput()) write_tmp(chunk.removeChars('\b'));
}

void shell::write_tmp(eString text) { run_capture.append(text); }

void shell::appClosed(int status) {
  delete run_app;
  run_app = nullptr;
  // Stopped so the timer cannot end a run that already ended.
  if (run_timer->isActive()) run_timer->stop();
  eString failure = runFailure(status);
  if (run_capture.showsOutput())
    showOutput(failure);
  else
    listfeld->setHelpText(failure.empty() ? eString("OK !") : failure);
  setFocus(listfeld);
}

void shell::comm_time_out() {
  delete run_app;
  run_app = nullptr;
  if (run_capture.showsOutput())
    showOutput(runTimedOut);
  else
    listfeld->setHelpText(runTimedOut);
  setFocus(listfeld);
}

void shell::showOutput(const eString& failure) {
  hide();
  console_shell output(run_capture, failure);
  output.show();
  output.exec();
  output.hide();
  show();
}
