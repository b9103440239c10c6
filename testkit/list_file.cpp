#include "testkit/list_file.h"

#include <cstring>

namespace list_file {
namespace {
// Every byte that may not stand as it is in an attribute value becomes a
// numeric reference; the plug-in's own writer is not asked.
std::string escaped(const std::string& value) {
  std::string out;
  for (char c : value) {
    if (c != '\0' && std::strchr("&<>\"\t\n\r", c))
      out += "&#" + std::to_string(int(c)) + ";";
    else
      out += c;
  }
  return out;
}
}  // namespace

std::string lineWith(const std::string& attributes) { return "\t<shell " + attributes + " />\n"; }

std::string line(const std::string& description, const std::string& command, const std::string& message) {
  return lineWith("description=\"" + description + "\" command=\"" + command + "\" message=\"" + message +
                  "\"");
}

std::string escapedLine(const std::string& description, const std::string& command, bool showsMessages) {
  return line(escaped(description), escaped(command), showsMessages ? "true" : "false");
}
}  // namespace list_file
