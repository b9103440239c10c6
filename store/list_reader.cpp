#include "store/list_reader.h"

#include <algorithm>
#include <cstring>

#include "paths/paths.h"

namespace {
eString attribute(const XMLTreeNode* node, const char* name) {
  const char* value = node->GetAttributeValue(name);
  return value ? value : "";
}

// A save writes back what the entry holds: a character that the parser
// could not hand out would be gone from the file.
bool lostCharacters(const eString& value) { return value.find(XMLSubstitute) != eString::npos; }

ListRead refused(bool saveable, eString message) {
  ListRead read;
  read.saveable = saveable;
  read.message = std::move(message);
  return read;
}
}  // namespace

ListRead tooLargeList() { return refused(false, eString("list file too large\n") + paths::listFile); }

ListRead readList(const ChunkSource& source) {
  XMLTreeParser parser("ISO-8859-1");
  // The count also catches a file that grows while it is read.
  char buffer[listChunkSize];
  bool final;
  size_t total = 0;
  do {
    size_t length = source(buffer, sizeof buffer);
    total += length;
    if (total > listFileLimit) return tooLargeList();
    final = length < sizeof buffer;
    // An empty file holds no entries: the first save may replace it.
    if (!parser.Parse(buffer, int(length), final)) return refused(total == 0, "parse error");
  } while (!final);
  return listFromTree(parser.RootNode());
}

ListRead readList(const eString& bytes) {
  size_t offset = 0;
  return readList([&](char* buffer, size_t size) {
    size_t length = std::min(size, bytes.size() - offset);
    std::memcpy(buffer, bytes.data() + offset, length);
    offset += length;
    return length;
  });
}

ListRead listFromTree(const XMLTreeNode* root) {
  ListRead read;
  read.saveable = true;
  if (!root) {
    read.end = ReadEnd::withoutRoot;
    return read;
  }
  for (const XMLTreeNode* node = root->GetChild(); node; node = node->GetNext()) {
    if (std::strcmp(node->GetType(), "shell") != 0) continue;
    eString command = attribute(node, "command");
    eString description = attribute(node, "description");
    eString message = attribute(node, "message");
    if (command.empty()) {
      read.end = ReadEnd::stopped;
      read.saveable = false;
      read.message = "entry command not found";
      return read;
    }
    if (lostCharacters(command) || lostCharacters(description)) read.saveable = false;
    read.records.push_back(
        ENT1{description.empty() ? command : description, command, message == "true" ? "true" : "false"});
    read.rows.push_back(std::move(description));
  }
  read.end = ReadEnd::whole;
  return read;
}
