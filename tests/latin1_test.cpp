// UTF-8 read as ISO-8859-1, as the parser and the window's typed text need it.
#include "standin/xml/latin1.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
std::vector<unsigned> codesOf(const std::string& utf8) {
  std::vector<unsigned> codes;
  for (auto p = reinterpret_cast<const unsigned char*>(utf8.c_str()); *p;)
    codes.push_back(standin::nextLatin1(p));
  return codes;
}

const unsigned none = standin::notLatin1;
}  // namespace

TEST(Latin1, EachCharacterGivesItsByteOrNotLatin1) {
  const std::pair<std::string, std::vector<unsigned>> cases[] = {
      {"abc", {'a', 'b', 'c'}},
      {"caf\xC3\xA9", {'c', 'a', 'f', 0xE9}},
      {"\xC2\x80\xC2\xA0\xC3\xBF", {0x80, 0xA0, 0xFF}},
      {"\xC4\x80", {none}},                // U+0100, just beyond
      {"\xE2\x98\xBA!", {none, '!'}},      // U+263A
      {"\xF0\x9F\x98\x80x", {none, 'x'}},  // U+1F600
      {"\xC3", {none}},                    // cut short by the end
      {"\xC3x", {none, 'x'}},              // cut short by a plain character
      {"a\x80\x80"
       "b",
       {'a', none, 'b'}},  // stray continuation bytes
  };
  for (const auto& [utf8, codes] : cases) EXPECT_EQ(codesOf(utf8), codes) << utf8;
}
