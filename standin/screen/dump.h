#pragma once

// The screen as plain text: each shown window, top of the stack last.
#include <string>

class eWidget;

namespace standin {

std::string dumpScreen();
// The host class a widget is of, as the dump names it: "eLabel", "eWindow", ...
const char* kindName(const eWidget& widget);
// A byte string as a quoted C-style literal: \n, \t, \", \\ and \xNN.
std::string quoted(const std::string& bytes);

}  // namespace standin
