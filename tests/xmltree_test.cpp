/*
 * Tests the tree-building XML parser and its handler base class, with every parser set to
 * ISO-8859-1. Each table document is fed in one call, one byte at a time and in chunks of seven.
 * Accepted documents are then checked for element shape, parent links and attribute values, and
 * refused ones must return 0. Further tests cover a final chunk given separately, nesting 200000
 * levels deep, and an exception thrown from a handler, which must reach the caller and leave the
 * parser failed.
 */
#include "host/xmltree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "standin/xml/parent.h"

using namespace std::string_literals;

namespace {

// The parser's encoding, under which every character up to U+00FF comes back as one byte.
const char* const kEncoding = "ISO-8859-1";

// Feeds the document in chunks of the given size, the last one final, and
// stops at the first refusal.
int feed(XML_Parser& parser, const std::string& document, size_t chunk) {
  // An empty document still gets one Parse call: its length is 0 and the final flag is true
  // because 0 equals the size.
  size_t done = 0;
  int ok;
  do {
    size_t length = std::min(chunk, document.size() - done);
    // The last chunk is flagged final. The loop stops at the first call that returns 0, and that
    // result is returned.
    ok = parser.Parse(document.data() + done, int(length), done + length == document.size());
    done += length;
  } while (ok && done < document.size());
  return ok;
}

// Element names as "root(child,child(grandchild))"; parent links must agree.
std::string shape(const XMLTreeNode* node) {
  // Recurses once per level, so "<r><a><x/></a><b/></r>" gives "r(a(x),b)". Every child's parent
  // link is checked along the way.
  std::string out = node->GetType();
  if (!node->GetChild()) return out;
  out += '(';
  for (const XMLTreeNode* child = node->GetChild(); child; child = child->GetNext()) {
    EXPECT_EQ(node, standin::parentNode(*child)) << child->GetType();
    out += shape(child);
    if (child->GetNext()) out += ',';
  }
  return out + ')';
}

// Walks down from the root by child positions, one digit per level.
const XMLTreeNode* nodeAt(const XMLTreeNode* node, const std::string& path) {
  for (char position : path) {
    node = node->GetChild();
    // Each character is read as a digit from 0 to 9 counting siblings, so "" is the root and "10"
    // is the first child of the second child. It returns null once a position runs past the last
    // sibling.
    for (int i = position - '0'; node && i > 0; --i) node = node->GetNext();
    if (!node) break;
  }
  return node;
}

// l0 is "lol" and each higher level holds ten references to the one below, so l9 would expand to
// 10^9 copies, about 3 GB. The parser must refuse it.
std::string billionLaughs() {
  std::string document = "<!DOCTYPE r [<!ENTITY l0 \"lol\">";
  for (int level = 1; level <= 9; ++level) {
    document += "<!ENTITY l" + std::to_string(level) + " \"";
    for (int i = 0; i < 10; ++i) document += "&l" + std::to_string(level - 1) + ";";
    document += "\">";
  }
  return document + "]><r v=\"&l9;\"/>";
}

// Collects all 128 bytes from 0x80 to 0xFF, so one attribute value can test that each of them
// survives unchanged.
std::string allHighBytes() {
  std::string bytes;
  for (int byte = 0x80; byte <= 0xFF; ++byte) bytes += char(byte);
  return bytes;
}

struct Attribute {
  const char* path;  // as for nodeAt
  const char* name;
  std::optional<std::string> value;  // none when it must be absent
};

struct Case {
  const char* title;
  std::string document;
  const char* shape;  // null when the document must be refused
  std::vector<Attribute> attributes;
};

const std::vector<Case>& cases() {
  // In the substitute case, &#x263A;, &#x100; and &#x10348; each become one 0x1A byte, while
  // &#xFF; and &#228; stay 0xFF and 0xE4. A reference to 0x1A itself is refused, so that byte in a
  // value can only mark a lost character. Literal tab, LF, CR and CRLF each become one space.
  static const std::vector<Case> table = {
      {"children in document order", "<r><a/><b></b><c/></r>", "r(a,b,c)", {}},
      {"nested elements stay below their parent",
       "<r><a><x><y/></x></a><b><z/></b></r>",
       "r(a(x(y)),b(z))",
       {}},
      {"text, comments and prolog add no nodes",
       "<?xml version=\"1.0\"?>\n<!-- c --><r>text<a/>more<![CDATA[<b/>]]></r>\n",
       "r(a)",
       {}},
      {"present, empty and missing attributes",
       "<r p=\"1\" e=\"\"><a q='2'/></r>",
       "r(a)",
       {{"", "p", "1"}, {"", "e", ""}, {"", "q", std::nullopt}, {"0", "q", "2"}, {"0", "p", std::nullopt}}},
      {"Latin-1 bytes round-trip in values and names",
       "<r v=\"\xE4\xF6\xFC\xFF\"><\xC4 \xE9=\"" + allHighBytes() + "\"/></r>",
       "r(\xC4)",
       {{"", "v", "\xE4\xF6\xFC\xFF"}, {"0", "\xE9", allHighBytes()}}},
      {"each character beyond U+00FF becomes one substitute",
       "<r v=\"a&#x263A;b&#xFF;&#x100;c&#x10348;&#228;?\"/>",
       "r",
       {{"", "v",
         "a\x1A"
         "b\xFF\x1A"
         "c\x1A\xE4?"}}},
      {"literal white space is normalised, references are kept",
       "<r lit=\"a\tb\nc\rd\r\ne\" ref=\"a&#9;b&#10;c&#13;d\"/>",
       "r",
       {{"", "lit", "a b c d e"}, {"", "ref", "a\tb\nc\rd"}}},
      {"predefined entities are decoded", "<r v=\"&amp;&lt;&gt;&quot;&apos;\"/>", "r", {{"", "v", "&<>\"'"}}},
      {"the parser's encoding wins over the declared one",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><r v=\"\xE9\"/>",
       "r",
       {{"", "v", "\xE9"}}},
      {"mismatched end tag", "<r><a></r>", nullptr, {}},
      {"unclosed element", "<r><a/>", nullptr, {}},
      {"two document elements", "<a/><b/>", nullptr, {}},
      {"mismatched quotes", "<r a=\"1'/>", nullptr, {}},
      {"unquoted value", "<r a=1/>", nullptr, {}},
      {"duplicate attribute", "<r a=\"1\" a=\"2\"/>", nullptr, {}},
      {"NUL byte in content", "<r>\0</r>"s, nullptr, {}},
      {"NUL byte in value", "<r a=\"\0\"/>"s, nullptr, {}},
      {"control byte in content", "<r>\x01</r>", nullptr, {}},
      {"control byte in value", "<r a=\"\x01\"/>", nullptr, {}},
      {"reference to NUL", "<r a=\"&#0;\"/>", nullptr, {}},
      {"reference to the substitute byte", "<r a=\"&#x1A;\"/>", nullptr, {}},
      {"undefined entity", "<r a=\"&nope;\"/>", nullptr, {}},
      {"empty input", "", nullptr, {}},
      {"text without element", "hello", nullptr, {}},
      {"exponential entity expansion", billionLaughs(), nullptr, {}},
  };
  return table;
}

TEST(XMLTreeParser, ParsesTableInAnyChunking) {
  for (const Case& c : cases()) {
    // The chunk sizes are the whole document in one call, single bytes, and sevens that split tags
    // and references across calls.
    for (size_t chunk : {c.document.size() + 1, size_t(1), size_t(7)}) {
      SCOPED_TRACE(std::string(c.title) + ", chunks of " + std::to_string(chunk));
      XMLTreeParser parser(kEncoding);
      int ok = feed(parser, c.document, chunk);
      // For a refused document only the parse result is checked.
      if (!c.shape) {
        EXPECT_EQ(0, ok);
        continue;
      }
      ASSERT_NE(0, ok);
      ASSERT_NE(nullptr, parser.RootNode());
      EXPECT_EQ(c.shape, shape(parser.RootNode()));
      for (const Attribute& a : c.attributes) {
        const XMLTreeNode* node = nodeAt(parser.RootNode(), a.path);
        ASSERT_NE(nullptr, node) << a.path;
        const char* value = node->GetAttributeValue(a.name);
        // An expected value of none means the lookup must return a null pointer.
        if (!a.value) {
          EXPECT_EQ(nullptr, value) << a.name;
        } else {
          ASSERT_NE(nullptr, value) << a.name;
          EXPECT_EQ(*a.value, value) << a.name;
        }
      }
    }
  }
}

TEST(XMLTreeParser, NoRootWithoutDocument) {
  XMLTreeParser parser(kEncoding);
  EXPECT_EQ(nullptr, parser.RootNode());
}

// Two chunks, the second one final; an empty one comes as a null buffer.
struct TwoChunks {
  const char* title;
  std::string first, second;
  bool firstAccepted, secondAccepted;
  const char* shape;  // null when there is no document to look at
};

TEST(XMLTreeParser, TwoChunksTheSecondFinal) {
  const TwoChunks cases[] = {
      {"a final empty chunk completes the document", "<r><a/></r>", "", true, true, "r(a)"},
      {"an unfinished document fails at the final chunk", "<r><a>", "", true, false, nullptr},
      {"the parser stays failed after an error", "<r><a></b>", "</a></r>", false, false, nullptr},
  };
  for (const TwoChunks& c : cases) {
    SCOPED_TRACE(c.title);
    XMLTreeParser parser(kEncoding);
    EXPECT_EQ(c.firstAccepted, parser.Parse(c.first.data(), int(c.first.size()), 0) != 0);
    // An empty second chunk is passed as a null buffer with length 0.
    const char* second = c.second.empty() ? nullptr : c.second.data();
    EXPECT_EQ(c.secondAccepted, parser.Parse(second, int(c.second.size()), 1) != 0);
    if (c.shape) {
      ASSERT_NE(nullptr, parser.RootNode());
      EXPECT_EQ(c.shape, shape(parser.RootNode()));
    }
  }
}

TEST(XMLTreeParser, DeepNestingNeedsNoDeepStack) {
  // The document must be accepted at this depth.
  const int depth = 200000;
  std::string document;
  for (int i = 0; i < depth; ++i) document += "<a>";
  for (int i = 0; i < depth; ++i) document += "</a>";
  XMLTreeParser parser(kEncoding);
  ASSERT_NE(0, feed(parser, document, document.size()));
  int levels = 0;
  // Counts the levels by following first children in a loop instead of calling shape(), which
  // recurses once per level.
  for (const XMLTreeNode* node = parser.RootNode(); node; node = node->GetChild()) ++levels;
  EXPECT_EQ(depth, levels);
}

// Throws from the handler of one element and counts what reaches it.
class ThrowingParser : public XML_Parser {
 public:
  ThrowingParser() : XML_Parser(kEncoding) {}
  int starts = 0;
  int ends = 0;

 protected:
  // Counts the start before throwing, so the "boom" element is counted.
  void StartElement(const char* name, const char**) override {
    ++starts;
    if (std::string(name) == "boom") throw std::runtime_error("boom");
  }
  void EndElement() override { ++ends; }
};

TEST(XML_Parser, HandlerExceptionReachesCallerAndStopsParsing) {
  ThrowingParser parser;
  std::string document = "<r><boom/><after/></r>";
  EXPECT_THROW(parser.Parse(document.data(), int(document.size()), 0), std::runtime_error);
  // Only r and boom started, and no end handler ran, because the throw stopped the parse before
  // boom's end and before "after".
  EXPECT_EQ(2, parser.starts);
  EXPECT_EQ(0, parser.ends);
  // Once the handler has thrown, the final call returns 0 and runs no handler.
  EXPECT_EQ(0, parser.Parse(nullptr, 0, 1));
  EXPECT_EQ(2, parser.starts);
}

}  // namespace
