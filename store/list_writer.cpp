/*
 * Serializes the records as the list file's XML: a declaration, a list element, and one shell
 * element per record with three escaped attributes.
 */
#include "store/list_writer.h"

#include "store/xml_escape.h"

namespace {
void appendEntry(eString& file, const ENT1& entry) {
  file += "\t<shell description=\"";
  appendXmlEscaped(file, entry.description);
  file += "\" command=\"";
  appendXmlEscaped(file, entry.command);
  file += "\" message=\"";
  appendXmlEscaped(file, entry.message);
  file += "\" />\n";
}
}  // namespace

eString listFileBytes(const std::vector<ENT1>& records) {
  eString file = "<?xml version=\"1.0\" encoding=\"iso-8859-1\" ?>\n\n<list>\n";
  // Room for the usual file, where nothing needs a reference.
  size_t values = 0;
  for (const ENT1& record : records) values += record.description.size() + record.command.size() + 5;
  // Each entry's fixed markup is 48 bytes and the closing tag is 7; the 5 in values is room for a
  // message of "false".
  file.reserve(file.size() + records.size() * 48 + values + 7);
  for (const ENT1& record : records) appendEntry(file, record);
  file += "</list>";
  return file;
}
