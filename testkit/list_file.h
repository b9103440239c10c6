#pragma once

// Command list files as the plug-in writes them, for the tests, the
// benchmarks and the fuzzer's seeds to start from.
#include <string>

namespace list_file {
const std::string head = "<?xml version=\"1.0\" encoding=\"iso-8859-1\" ?>\n\n<list>\n";
const std::string tail = "</list>";

// One entry line with the attributes given as they stand in the file.
std::string lineWith(const std::string& attributes);
// One entry line; the values go in as they are.
std::string line(const std::string& description, const std::string& command, const std::string& message);
// One entry line with the values escaped (markup, tabs, line feeds and
// carriage returns as numeric references), so that a load reads back
// exactly these bytes.
std::string escapedLine(const std::string& description, const std::string& command, bool showsMessages);
// A whole file holding these entry lines.
inline std::string file(const std::string& lines) { return head + lines + tail; }
}  // namespace list_file
