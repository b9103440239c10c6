#pragma once

// The form steps that the editing tests share.
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "testkit/list_file.h"
#include "testkit/messages.h"
#include "tests/harness.h"

namespace edit {
using list_file::head;
using list_file::line;
using list_file::lineWith;
using list_file::tail;

const std::string threeEntries = head + line("One", "echo 1", "true") + line("Two", "echo 2", "false") +
                                 line("Three", "echo 3", "true") + tail;

// A list file with one more entry at its end.
inline std::string appended(const std::string& file, const std::string& entry) {
  return file.substr(0, file.size() - tail.size()) + entry + tail;
}

// Types into a field of the form as a user does: OK, the text, OK. The
// focus goes there first, as the up and down keys would take it.
inline void typeInto(Session& session, eTextInputField* (*field)(), const std::string& text) {
  session.then([field] { Session::mainWindow()->setFocus(field()); })
      .key(standin::Key::ok)
      .type(text)
      .key(standin::Key::ok);
}

inline void toggleCheck(Session& session) {
  session.then([] { Session::mainWindow()->setFocus(Session::checkbox()); }).key(standin::Key::ok);
}

// Each save replaces the file, so a file with the same inode was not rewritten.
inline ino_t inodeOf(const std::string& fixed) {
  struct stat status {};
  return stat(Session::path(fixed).c_str(), &status) == 0 ? status.st_ino : 0;
}

// Writes the list file; its inode tells later whether a save replaced it.
inline ino_t writeListGetInode(const std::string& file) {
  Session::writeListFile(file);
  return inodeOf(Session::listFile);
}

// The names in a folder at a fixed path, sorted.
inline std::vector<std::string> folderContents(const std::string& fixed) {
  std::vector<std::string> names;
  for (const auto& item : std::filesystem::directory_iterator(Session::path(fixed)))
    names.push_back(item.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

struct Form {
  std::string command, description;
  int checked;
  bool operator==(const Form& other) const {
    return command == other.command && description == other.description && checked == other.checked;
  }
};

inline Form form() {
  return {Session::commandField()->getText(), Session::descriptionField()->getText(),
          Session::checkbox()->isChecked()};
}

inline void PrintTo(const Form& f, std::ostream* out) {
  *out << "{" << standin::quoted(f.command) << ", " << standin::quoted(f.description) << ", " << f.checked
       << "}";
}
}  // namespace edit
