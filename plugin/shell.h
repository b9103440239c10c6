#pragma once

#include <vector>

#include "host/echeckbox.h"
#include "host/econsole.h"
#include "host/elistbox.h"
#include "host/emainloop.h"
#include "host/etextinputfield.h"
#include "host/ewindow.h"
#include "plugin/list_change.h"
#include "runner/run_capture.h"
#include "store/entry.h"

// The main window: the form, the list of entries, the colour legend and
// the status bar; runs the chosen entry's command.
class shell : public eWindow {
 public:
  shell();
  ~shell() override;

  void errormsg(eString message);

 protected:
  int eventHandler(const eWidgetEvent& event) override;

 private:
  void createForm(int rowHeight);
  void createLegend(int rowHeight);

  void listeselch(eListBoxEntryText* row);
  int loadlistfeld();
  int save_xml();
  void listeselec(eListBoxEntryText* row);
  void write_tmp(eString text);
  void getData(eString chunk);
  void appClosed(int status);
  void comm_time_out();
  // `failure`: how the run failed, for the window's last row; empty when it did not.
  void showOutput(const eString& failure);

  eCheckbox* chk_message;
  eListBox<eListBoxEntryText>* listfeld;
  eTextInputField* inp_command;
  eTextInputField* inp_description;
  eTimer* run_timer;
  eConsoleAppContainer* run_app;
  std::vector<ENT1> entries;
  eString run_command;
  int sel_index;
  int edit_mode;
  // Whether the last load allows a save: one must not replace a file that
  // was only partly read, or whose values it cannot write back.
  bool list_saveable = true;
  RunCapture run_capture;
};

// "Command: ls\nshow messages: true", as the status bar shows an entry.
eString entrySummary(const ENT1& entry);
