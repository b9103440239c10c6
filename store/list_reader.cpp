#include "store/list_reader.h"

#include <algorithm>
#include <cstring>

namespace {
// A missing attribute reads as the empty text.
const char* attribute(const XMLTreeNode* node, const char* name) {
  const char* value = node->GetAttributeValue(name);
  return value ? value : "";
}

bool isEntry(const XMLTreeNode* node) { return std::strcmp(node->GetType(), "shell") == 0; }

// A save writes back what the entry holds: a character that the parser
// could not hand out would be gone from the file.
bool lostCharacters(const eString& value) { return value.find(XMLSubstitute) != eString::npos; }
}  // namespace

ListRead unreadList(ReadEnd end, bool saveable) {
  ListRead read;
  read.end = end;
  read.saveable = saveable;
  return read;
}

ListRead readList(const ChunkSource& source) {
  XMLTreeParser parser("ISO-8859-1");
  // The count also catches a file that grows while it is read.
  char buffer[listChunkSize];
  bool final;
  size_t total = 0;
  do {
    size_t length = source(buffer, sizeof buffer);
    total += length;
    if (total > listFileLimit) return unreadList(ReadEnd::tooLarge, false);
    final = length < sizeof buffer;
    // An empty file holds no entries: the first save may replace it.
    if (!parser.Parse(buffer, int(length), final)) return unreadList(ReadEnd::notParsed, total == 0);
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
  size_t entries = 0;
  for (const XMLTreeNode* node = root->GetChild(); node; node = node->GetNext()) entries += isEntry(node);
  read.records.reserve(entries);
  read.rows.reserve(entries);
  for (const XMLTreeNode* node = root->GetChild(); node; node = node->GetNext()) {
    if (!isEntry(node)) continue;
    const char* command = attribute(node, "command");
    const char* description = attribute(node, "description");
    const char* message = attribute(node, "message");
    if (!*command) {
      read.end = ReadEnd::stopped;
      read.saveable = false;
      return read;
    }
    read.records.push_back(ENT1{*description ? description : command, command,
                                std::strcmp(message, "true") == 0 ? "true" : "false"});
    read.rows.push_back(description);
    const ENT1& record = read.records.back();
    if (lostCharacters(record.command) || lostCharacters(record.description)) read.saveable = false;
  }
  read.end = ReadEnd::whole;
  return read;
}
