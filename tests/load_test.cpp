// Loading the command list file into the list box and the entries: what
// the window shows of a read (what a read makes of the bytes is
// list_read_test's).
#include <gtest/gtest.h>

#include "testkit/list_file.h"
#include "tests/harness.h"

namespace {
using list_file::head;
using list_file::tail;
const auto entry = list_file::lineWith;

struct LoadCase : NamedCase {
  std::string file;
  std::vector<std::string> rows;
  std::vector<std::string> summaries;  // of each entry, read by moving the highlight
  std::vector<std::string> messages;
};

const LoadCase loadCases[] = {
    {{"NoShellChildren"}, head + tail, {}, {}, {}},
    {{"EmptyOrMissingDescriptionShowsAnEmptyRow"},
     head + entry("description=\"\" command=\"df -h\" message=\"true\"") + entry("command=\"uptime\"") + tail,
     {"", ""},
     {"Command: df -h\nshow messages: true", "Command: uptime\nshow messages: false"},
     {}},
    {{"EntryWithoutCommandStopsTheLoad"},
     head + entry("description=\"first\" command=\"1\"") + entry("description=\"second\" command=\"\"") +
         entry("description=\"third\" command=\"3\"") + tail,
     {"first"},
     {"Command: 1\nshow messages: false"},
     {"entry command not found"}},
    {{"ParseError"}, head + entry("description=\"a&b\" command=\"x\"") + tail, {}, {}, {"parse error"}},
    {{"EmptyFile"}, "", {}, {}, {"parse error"}},
};

using Load = SessionCase<LoadCase>;
}  // namespace

TEST_P(Load, RowsKeysSummariesAndMessages) {
  const LoadCase& c = GetParam();
  Session::writeListFile(c.file);
  std::vector<std::string> summaries;
  session.then([&] {
    EXPECT_EQ(Session::rows(), c.rows);
    std::vector<int> keys;
    for (int i = 0; i < int(c.rows.size()); ++i) keys.push_back(i);
    EXPECT_EQ(Session::rowKeys(), keys);
    if (c.messages.empty()) {
      EXPECT_EQ(Session::focus(), Session::list());
      EXPECT_EQ(Session::statusText(), c.summaries.empty() ? "" : c.summaries.front());
    }
  });
  for (size_t i = 0; i < c.rows.size(); ++i) {
    session.then([&] {
      Session::mainWindow()->setFocus(Session::list());
      summaries.push_back(Session::statusText());
    });
    session.key(standin::Key::down);
  }
  session.key(standin::Key::exit);
  EXPECT_EQ(session.run(), 0);
  EXPECT_EQ(summaries, c.summaries);
  EXPECT_EQ(session.messageTexts(), c.messages);
  for (const auto& seen : session.messages()) EXPECT_EQ(seen.caption, "Error");
  // Loading never writes the file.
  EXPECT_EQ(Session::readListFile(), c.file);
}

INSTANTIATE_TEST_SUITE_P(Files, Load, ::testing::ValuesIn(loadCases), Load::caseName);

// Read from disk, a file that ends exactly at the 2048-byte read size
// needs an empty final chunk, and the largest file the plug-in reads loads
// whole.
using LoadChunks = SessionCase<size_t>;

TEST_P(LoadChunks, FileOfExactSize) {
  std::string entries;
  int count = 0;
  while (head.size() + entries.size() + tail.size() + 100 < GetParam()) {
    entries += entry("description=\"entry " + std::to_string(count) + "\" command=\"true\"");
    ++count;
  }
  std::string file = head + entries + tail;
  file.insert(file.size() - tail.size(), GetParam() - file.size(), ' ');
  ASSERT_EQ(file.size(), GetParam());
  Session::writeListFile(file);
  session.then([count] {
    ASSERT_EQ(int(Session::rows().size()), count);
    EXPECT_EQ(Session::rows().back(), "entry " + std::to_string(count - 1));
  });
  session.key(standin::Key::exit);
  EXPECT_EQ(session.run(), 0);
  EXPECT_TRUE(session.messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Sizes, LoadChunks, ::testing::Values(2048, 1 << 20),
                         [](const auto& info) { return std::to_string(info.param); });
