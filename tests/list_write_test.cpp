// The bytes that a save writes, without the window: the records, the
// pending operation, sel_index and the form's values in, the file out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugin/list_change.h"
#include "store/list_writer.h"
#include "testkit/list_file.h"
#include "testkit/named_case.h"

using list_file::head;
using list_file::tail;

namespace {
// Three loaded records for the edit and delete cases. threeLines is what they become when the
// operation changes nothing.
const std::vector<ENT1> three = {
    {"One", "echo 1", "true"}, {"Two", "echo 2", "false"}, {"Three", "echo 3", "true"}};
const std::string threeLines =
    "\t<shell description=\"One\" command=\"echo 1\" message=\"true\" />\n"
    "\t<shell description=\"Two\" command=\"echo 2\" message=\"false\" />\n"
    "\t<shell description=\"Three\" command=\"echo 3\" message=\"true\" />\n";
// The form values a save takes for new and edit. Delete cases pass it too, and it is never written
// for them.
const ENT1 form = {"New", "date", "true"};

// The loaded records, the pending operation, the index of the selected record and the form, with
// the exact bytes the save must produce.
struct WriteCase : NamedCase {
  std::vector<ENT1> records;
  int mode;
  int sel_index;
  ENT1 form;
  std::string bytes;
};

// Each record becomes a tab, a shell element with description, command and message in that order,
// " />" and a line feed. An index outside the records leaves a delete with nothing to remove, and
// an edit drops the form. & " < > become entities, and an & already in the text is escaped again:
// "&amp;" is written as "&amp;amp;". Tab, line feed and carriage return become numeric references,
// so a read gives them back rather than spaces.
const WriteCase writeCases[] = {
    {"EmptyListIsHeadAndTail",
     {},
     MODE_DELETE,
     0,
     form,
     "<?xml version=\"1.0\" encoding=\"iso-8859-1\" ?>\n\n<list>\n</list>"},
    {"NewWritesEveryRecordWithTheNewOneLast",
     {{"One", "echo 1", "true"}},
     MODE_NEW,
     0,
     {"", "date", "false"},
     head + "\t<shell description=\"One\" command=\"echo 1\" message=\"true\" />\n" +
         "\t<shell description=\"\" command=\"date\" message=\"false\" />\n" + tail},
    {"DeleteTheOnlyEntry", {{"One", "echo 1", "true"}}, MODE_DELETE, 0, form, head + tail},
    {"DeleteTheMiddleOne", three, MODE_DELETE, 1, form,
     head + "\t<shell description=\"One\" command=\"echo 1\" message=\"true\" />\n" +
         "\t<shell description=\"Three\" command=\"echo 3\" message=\"true\" />\n" + tail},
    {"EditTheMiddleOneInItsPlace", three, MODE_EDIT, 1, form,
     head + "\t<shell description=\"One\" command=\"echo 1\" message=\"true\" />\n" +
         "\t<shell description=\"New\" command=\"date\" message=\"true\" />\n" +
         "\t<shell description=\"Three\" command=\"echo 3\" message=\"true\" />\n" + tail},
    {"EditWithAnEmptyDescriptionWritesItEmpty",
     three,
     MODE_EDIT,
     2,
     {"", "ls", "false"},
     head + "\t<shell description=\"One\" command=\"echo 1\" message=\"true\" />\n" +
         "\t<shell description=\"Two\" command=\"echo 2\" message=\"false\" />\n" +
         "\t<shell description=\"\" command=\"ls\" message=\"false\" />\n" + tail},
    {"DeleteBeforeTheFirstChangesNothing", three, MODE_DELETE, -1, form, head + threeLines + tail},
    {"DeletePastTheLastChangesNothing", three, MODE_DELETE, 3, form, head + threeLines + tail},
    {"EditPastTheLastDropsTheForm", three, MODE_EDIT, 3, form, head + threeLines + tail},
    {"BlanksAreWrittenUnchanged",
     {},
     MODE_NEW,
     0,
     {"  ", "   ", "false"},
     head + "\t<shell description=\"  \" command=\"   \" message=\"false\" />\n" + tail},
    {"MarkupAndBlanksBecomeReferences",
     {},
     MODE_NEW,
     0,
     {"x > y &amp;", "a \"b\" & <c> d\te\nf\rg", "false"},
     head +
         "\t<shell description=\"x &gt; y &amp;amp;\" "
         "command=\"a &quot;b&quot; &amp; &lt;c&gt; d&#9;e&#10;f&#13;g\" message=\"false\" />\n" +
         tail},
    {"Latin1BytesAsTheyAre",
     {},
     MODE_NEW,
     0,
     {"Gr\xfc\xdf"
      "e",
      "echo \xe4\xf6\xfc\xdf\x80\xff", "true"},
     head +
         "\t<shell description=\"Gr\xfc\xdf"
         "e\" command=\"echo \xe4\xf6\xfc\xdf\x80\xff\" message=\"true\" />\n" +
         tail},
    // No document can hold them.
    {"ControlBytesAreLeftOut",
     {},
     MODE_NEW,
     0,
     {std::string("d\0e", 3), std::string("a\x01\x08\x0b\x0c\x0e\x1f\x1a") + "b\x7f", "false"},
     head + "\t<shell description=\"de\" command=\"ab\x7f\" message=\"false\" />\n" + tail},
};

class Write : public ::testing::TestWithParam<WriteCase> {};
}  // namespace

// recordsToSave applies the pending operation to the records, listFileBytes turns the result into
// the file, and the two are compared byte for byte.
TEST_P(Write, ExactBytes) {
  const WriteCase& c = GetParam();
  EXPECT_EQ(listFileBytes(recordsToSave(c.records, c.mode, c.sel_index, c.form)), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(Saves, Write, ::testing::ValuesIn(writeCases), caseName);
