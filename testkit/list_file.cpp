#include "testkit/list_file.h"

#include "store/xml_escape.h"

namespace list_file {
std::string lineWith(const std::string& attributes) { return "\t<shell " + attributes + " />\n"; }

std::string line(const std::string& description, const std::string& command, const std::string& message) {
  return lineWith("description=\"" + description + "\" command=\"" + command + "\" message=\"" + message +
                  "\"");
}

std::string escapedLine(const std::string& description, const std::string& command, bool showsMessages) {
  eString escapedDescription, escapedCommand;
  appendXmlEscaped(escapedDescription, description);
  appendXmlEscaped(escapedCommand, command);
  return line(escapedDescription, escapedCommand, showsMessages ? "true" : "false");
}
}  // namespace list_file
