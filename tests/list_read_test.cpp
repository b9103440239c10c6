// Reading the list file's bytes, without the window: what becomes records,
// what the rows show, and what a read refuses, in the window's words.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugin/list_change.h"
#include "store/list_reader.h"
#include "testkit/list_file.h"
#include "testkit/messages.h"
#include "testkit/named_case.h"

using list_file::head;
using list_file::tail;

namespace {
// One file's bytes and all that reading them should give: how the read ends, the records, the list
// rows, whether a save may later replace the file, and the text readMessage gives, which is ""
// when there is nothing to report.
struct ReadCase : NamedCase {
  std::string bytes;
  ReadEnd end;
  std::vector<ENT1> records;
  // Rows hold the description as written. A missing or empty description gives an empty row, while
  // the record's description falls back to the command: description="" command="df -h" gives the
  // record {"df -h", "df -h", "true"} and the row "".
  std::vector<eString> rows;
  // False where a save could lose what the file holds: entries after a stop, text that did not
  // parse, or a character beyond Latin-1 in a description or command. The empty file is the one
  // refused read that stays saveable.
  bool saveable;
  std::string message;
};

// caseName turns each first field into the test's name. An entry with an empty or missing command
// stops the read and keeps only the entries before it. A bare & in a value fails the parse.
// message is "true" only when the value is exactly true.
const ReadCase readCases[] = {
    {"NoShellChildren", head + tail, ReadEnd::whole, {}, {}, true, ""},
    {"RootOfAnyName",
     "<commands><shell description=\"d\" command=\"c\" message=\"true\"/></commands>",
     ReadEnd::whole,
     {{"d", "c", "true"}},
     {"d"},
     true,
     ""},
    {"OnlyChildrenNamedShellAreEntries",
     head + "\t<shell description=\"one\" command=\"1\" />\n" +
         "\t<shells command=\"x\"/><Shell command=\"y\"/><shel command=\"z\"/>text\n" +
         "\t<shell command=\"2\" description=\"two\"><shell command=\"nested\"/></shell>\n" + tail,
     ReadEnd::whole,
     {{"one", "1", "false"}, {"two", "2", "false"}},
     {"one", "two"},
     true,
     ""},
    {"MissingOrEmptyDescriptionFallsBackToTheCommand",
     head + "\t<shell description=\"\" command=\"df -h\" message=\"true\" />\n" +
         "\t<shell command=\"uptime\" />\n" + tail,
     ReadEnd::whole,
     {{"df -h", "df -h", "true"}, {"uptime", "uptime", "false"}},
     {"", ""},
     true,
     ""},
    {"MessageIsTrueOnlyWhenExactlyTrue",
     head + "\t<shell command=\"a\" message=\"TRUE\" />\n" + "\t<shell command=\"b\" message=\" true\" />\n" +
         "\t<shell command=\"c\" message=\"true \" />\n" + "\t<shell command=\"d\" />\n" +
         "\t<shell command=\"e\" message=\"true\" />\n" + tail,
     ReadEnd::whole,
     {{"a", "a", "false"}, {"b", "b", "false"}, {"c", "c", "false"}, {"d", "d", "false"}, {"e", "e", "true"}},
     {"", "", "", "", ""},
     true,
     ""},
    {"EntryWithEmptyCommandStopsWithTheEarlierKept",
     head + "\t<shell description=\"first\" command=\"1\" />\n" +
         "\t<shell description=\"second\" command=\"\" />\n" +
         "\t<shell description=\"third\" command=\"3\" />\n" + tail,
     ReadEnd::stopped,
     {{"first", "1", "false"}},
     {"first"},
     false,
     "entry command not found"},
    {"FirstEntryWithoutCommandStopsWithNothing",
     head + "\t<shell description=\"second\" />\n" + "\t<shell description=\"third\" command=\"3\" />\n" +
         tail,
     ReadEnd::stopped,
     {},
     {},
     false,
     "entry command not found"},
    {"ParseError",
     head + "\t<shell description=\"a&b\" command=\"x\" />\n" + tail,
     ReadEnd::notParsed,
     {},
     {},
     false,
     "parse error"},
    {"NotXmlAtAll", "uptime\n", ReadEnd::notParsed, {}, {}, false, "parse error"},
    {"BlanksOnly", " \n\t \n", ReadEnd::notParsed, {}, {}, false, "parse error"},
    // Replacing a file that holds nothing loses nothing.
    {"EmptyFile", "", ReadEnd::notParsed, {}, {}, true, "parse error"},
    {"Latin1BytesAreKept",
     head + "\t<shell description=\"Gr\xfc\xdf\xe9 \xff\" command=\"echo \xe4\x80\" message=\"true\" />\n" +
         tail,
     ReadEnd::whole,
     {{"Gr\xfc\xdf\xe9 \xff", "echo \xe4\x80", "true"}},
     {"Gr\xfc\xdf\xe9 \xff"},
     true,
     ""},
    {"ReferencesAreDecoded",
     head +
         "\t<shell description=\"a&amp;b &lt;c&gt; &quot;q&quot;\" command=\"printf '%s&#9;x&#10;&#13;'\" "
         "/>\n" +
         tail,
     ReadEnd::whole,
     {{"a&b <c> \"q\"", "printf '%s\tx\n\r'", "false"}},
     {"a&b <c> \"q\""},
     true,
     ""},
    // Attribute parsing turns literal tabs and line feeds into blanks.
    {"LiteralBlanksInValuesBecomeSpaces",
     head + "\t<shell description=\"a\tb\" command=\"x\ny\" />\n" + tail,
     ReadEnd::whole,
     {{"a b", "x y", "false"}},
     {"a b"},
     true,
     ""},
    // The parser cannot hand out a character beyond Latin-1: it reads as
    // 0x1A, and a save would lose it.
    {"CharacterBeyondLatin1InADescription",
     head + "\t<shell description=\"euro &#x20AC;\" command=\"echo 1\" />\n" + tail,
     ReadEnd::whole,
     {{"euro \x1A", "echo 1", "false"}},
     {"euro \x1A"},
     false,
     ""},
    {"CharacterBeyondLatin1InACommand",
     head + "\t<shell description=\"Smile\" command=\"echo &#x263A;\" />\n" + tail,
     ReadEnd::whole,
     {{"Smile", "echo \x1A", "false"}},
     {"Smile"},
     false,
     ""},
    {"CharacterBeyondLatin1InAMessageOnlyMakesItFalse",
     head + "\t<shell description=\"One\" command=\"echo 1\" message=\"true&#x263A;\" />\n" + tail,
     ReadEnd::whole,
     {{"One", "echo 1", "false"}},
     {"One"},
     true,
     ""},
};

// Runs RecordsRowsAndOutcome once for each of readCases.
class Read : public ::testing::TestWithParam<ReadCase> {};
}  // namespace

TEST_P(Read, RecordsRowsAndOutcome) {
  const ReadCase& c = GetParam();
  // Here readList takes the bytes whole; ReadSize below feeds it the same way a file is read,
  // chunk by chunk through a callback.
  ListRead read = readList(c.bytes);
  EXPECT_EQ(read.end, c.end);
  // Counts are checked apart so that the loop can compare only the shared prefix: a missing or
  // extra record fails once here, and nothing past either vector is read.
  EXPECT_EQ(read.records.size(), c.records.size());
  for (size_t i = 0; i < std::min(read.records.size(), c.records.size()); ++i) {
    EXPECT_EQ(read.records[i].description, c.records[i].description) << i;
    EXPECT_EQ(read.records[i].command, c.records[i].command) << i;
    EXPECT_EQ(read.records[i].message, c.records[i].message) << i;
  }
  EXPECT_EQ(read.rows, c.rows);
  EXPECT_EQ(read.saveable, c.saveable);
  // readMessage gives the window's text for the read's end, and "" for a whole read.
  EXPECT_EQ(readMessage(read), c.message);
}

INSTANTIATE_TEST_SUITE_P(Files, Read, ::testing::ValuesIn(readCases), caseName);

// Files around the 2048-byte read size: the chunks the parser gets, and
// every entry read; a file of exactly that size ends with an empty chunk.
// One byte more than 1 MiB is refused.
namespace {
// One file size, the chunk lengths the reader should ask for, the entries it should keep, and the
// expected message, which is empty for a whole read.
struct SizeCase {
  size_t size;
  std::vector<size_t> chunks;  // empty: not recorded
  size_t entries;
  std::string message;
  // gtest prints a failing case by its size alone.
  friend void PrintTo(const SizeCase& c, std::ostream* out) { *out << c.size; }
};

// A 2047-byte file arrives in one short chunk, and no further read follows it. At 2048 the full
// chunk is followed by a read that returns 0. At 4096 there are two full chunks, then 0. 1 << 20
// bytes still reads whole; one byte more gives no records and messages::tooLarge.
const SizeCase sizeCases[] = {
    {2047, {2047}, 76, ""},           {2048, {2048, 0}, 76, ""}, {2049, {2048, 1}, 76, ""},
    {4096, {2048, 2048, 0}, 155, ""}, {1 << 20, {}, 40327, ""},  {(1 << 20) + 1, {}, 0, messages::tooLarge},
};

// As many 26-byte entries as fit, then blanks up to `size`.
std::string fileOfSize(size_t size) {
  // 26 bytes: the tab, the element, the blank before /> and the line feed.
  const std::string line = "\t<shell command=\"true\" />\n";
  std::string file = head;
  while (file.size() + line.size() + tail.size() <= size) file += line;
  // Fills the gap left by whole lines with spaces before the tail, so the file is exactly size
  // bytes long.
  file.append(size - file.size() - tail.size(), ' ');
  return file + tail;
}

class ReadSize : public ::testing::TestWithParam<SizeCase> {};
}  // namespace

TEST_P(ReadSize, ChunksEntriesAndOutcome) {
  const SizeCase& c = GetParam();
  const std::string file = fileOfSize(c.size);
  ASSERT_EQ(file.size(), c.size);
  size_t offset = 0;
  std::vector<size_t> chunks;
  // The callback stands in for reading the file. Each call copies up to size bytes from offset,
  // advances offset and records the length. Once the file is used up it returns 0.
  ListRead read = readList([&](char* buffer, size_t size) {
    size_t length = std::min(size, file.size() - offset);
    file.copy(buffer, length, offset);
    offset += length;
    chunks.push_back(length);
    return length;
  });
  // The 1 MiB cases list no chunks and skip this check.
  if (!c.chunks.empty()) {
    EXPECT_EQ(chunks, c.chunks);
  }
  EXPECT_EQ(read.records.size(), c.entries);
  // An empty expected message means a whole, saveable read; any other message means the read ended
  // tooLarge.
  EXPECT_EQ(read.end, c.message.empty() ? ReadEnd::whole : ReadEnd::tooLarge);
  EXPECT_EQ(read.saveable, c.message.empty());
  EXPECT_EQ(readMessage(read), c.message);
}

// Names each case by its size, such as 2048 or 1048576.
INSTANTIATE_TEST_SUITE_P(Sizes, ReadSize, ::testing::ValuesIn(sizeCases),
                         [](const auto& info) { return std::to_string(info.param.size); });
