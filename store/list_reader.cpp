#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "host/xmltree.h"
#include "paths/paths.h"
#include "paths/regular_file.h"
#include "plugin/shell.h"

namespace {
// About ten thousand entries: the parse tree of a larger file would take
// more of the device's memory than the GUI can spare.
constexpr off_t listFileLimit = 1 << 20;

eString attribute(const XMLTreeNode* node, const char* name) {
  const char* value = node->GetAttributeValue(name);
  return value ? value : "";
}

// A save writes back what the entry holds: a character that the parser
// could not hand out would be gone from the file.
bool lostCharacters(const eString& value) { return value.find(XMLSubstitute) != eString::npos; }
}  // namespace

int shell::loadlistfeld() {
  XMLTreeParser parser("ISO-8859-1");
  struct stat status;
  FILE* in = openRegularFile(paths::onDisk(paths::listFile), O_RDONLY, "r", status);
  if (!in) {
    list_file = errno == ENOENT ? ListFile::complete : ListFile::incomplete;
    errormsg(eString("unable to open\n") + paths::listFile);
    return 0;
  }

  auto tooLarge = [&] {
    list_file = ListFile::incomplete;
    std::fclose(in);
    errormsg(eString("list file too large\n") + paths::listFile);
    return 0;
  };
  if (status.st_size > listFileLimit) return tooLarge();

  // The whole tree is parsed before anything of the list is touched. The
  // count also catches a file that grows while it is read.
  char buffer[2048];
  bool final;
  off_t total = 0;
  do {
    size_t length = std::fread(buffer, 1, sizeof buffer, in);
    total += off_t(length);
    if (total > listFileLimit) return tooLarge();
    final = length < sizeof buffer;
    if (!parser.Parse(buffer, int(length), final)) {
      // An empty file holds no entries: the first save may replace it.
      list_file = total == 0 && !std::ferror(in) ? ListFile::complete : ListFile::incomplete;
      errormsg("parse error");
      std::fclose(in);
      return 0;
    }
  } while (!final);
  bool readFailed = std::ferror(in);
  std::fclose(in);
  list_file = readFailed ? ListFile::incomplete : ListFile::complete;

  XMLTreeNode* root = parser.RootNode();
  if (!root) return 1;

  entries.clear();
  listfeld->beginAtomic();
  listfeld->clearList();
  int key = 0;
  for (XMLTreeNode* node = root->GetChild(); node; node = node->GetNext()) {
    if (std::strcmp(node->GetType(), "shell") != 0) continue;
    eString command = attribute(node, "command");
    eString description = attribute(node, "description");
    eString message = attribute(node, "message");
    if (command.empty()) {
      list_file = ListFile::incomplete;
      listfeld->endAtomic();
      errormsg("entry command not found");
      return 0;
    }
    if (lostCharacters(command) || lostCharacters(description)) list_file = ListFile::incomplete;
    entries.push_back(
        ENT1{description.empty() ? command : description, command, message == "true" ? "true" : "false"});
    new eListBoxEntryText(listfeld, description, key++);
  }
  listfeld->endAtomic();

  setFocus(listfeld);
  listfeld->setHelpText(entries.empty() ? eString() : entrySummary(entries.front()));
  return 1;
}
