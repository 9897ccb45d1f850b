/*
 * Checks reading and writing the numbered fields of an Entry table, where one memo holds mask
 * lines, marked comments and the value itself. The fixture opens such a table in the test folder
 * and enters the field numbers in Global.Roles, which decides which fields are read as dates or
 * declaration numbers. Cases store raw text with Put, read it through the functions under test,
 * and use Data to see what is really stored. Functions with Work in their name find the table
 * through Global.WorkDataPath, the others get a table or a folder.
 */
#include "common/datafile/HeaderFields.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "common/WorkTables.h"
#include "common/dates/DateFormats.h"
#include "common/files/FileHelpers.h"
#include "platform/db/DbError.h"
#include "platform/system/DateTime.h"
#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

constexpr int kDeclDate = 16020;
constexpr int kReleaseDate = 16196;
constexpr int kImportDate = 16022;
constexpr int kForeignExportDate = 16023;
constexpr int kDeclNo = 16004;
constexpr int kTransshipNo = 16190;
// Has no role, so its text is read without date or number formatting.
constexpr int kPlain = 10001;

class HeaderFieldsTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    Global.Roles.EY[23] = kDeclDate;
    Global.Roles.EY[96] = kReleaseDate;
    Global.Roles.EY[37] = kImportDate;
    Global.Roles.EY[44] = kForeignExportDate;
    Global.Roles.EY[39] = kDeclNo;
    Global.Roles.EZ[60] = kTransshipNo;
    Global.IEType = "I";
    Global.WorkDataPath = Folder();
    test::CreateEntry(Folder());
    entry.SetDatabaseName(Folder());
    entry.Open();
  }
  // A failed ASSERT here leaves only Put; the calling case goes on.
  void Put(int entryNo, const std::string& data) { ASSERT_TRUE(WriteEntryField(entry, entryNo, data)); }
  // Reads the column directly, without mask or format handling, and tells a missing row from an
  // empty one.
  std::string Data(int entryNo) {
    return entry.Locate("EntryNo", {entryNo}) ? entry.FieldByName("Data").AsString() : "<none>";
  }

  Table entry{"Entry"};
};

std::string Display(int y, int m, int d) { return DateToDisplayText(EncodeDate(y, m, d)); }

TEST_F(HeaderFieldsTest, ValueLinesMasksCommentsDatesAndDeclarationNumbers) {
  struct Case {
    int EntryNo;
    std::string Data;
    std::string Expected;
  };
  // Empty lines before the value are skipped. A line of blanks counts as the value when it comes
  // first, but not after a mask. Declaration numbers are set out as two letters, two blanks and
  // ten digits; too short a number gives nothing, and a mask of five characters cuts "AB 12345" to
  // "AB 12". In dates 93 + 1911 is 2004, and a text that is no full date is kept, with slashes for
  // blanks in "93 05 1".
  const Case cases[] = {
      {kPlain, "\r\n\r\n\r\nABC", "ABC"},
      {kPlain, "   \r\nABC", "   "},
      {kPlain, "^^  ^^^^^^^^^^\r\n  \r\nAA  1234567890", "AA  1234567890"},
      {kPlain, "^^  ^^^^\r\n", ""},
      {kPlain, "^_\r\nX\r\nY", "X"},
      // Comment-marked lines are hidden.
      {kPlain, "!#!\r\n#hidden\r\nshown\r\n#also hidden", "shown"},
      {kPlain, "!#!", ""},
      // Declaration numbers.
      {kDeclNo, "AA1234567890", "AA  1234567890"},
      {kDeclNo, "AA 12 34567890", "AA  1234567890"},
      {kDeclNo, "AA12345", ""},
      {kDeclNo, "^^^^^\r\nAB 12345", "AB 12"},
      {kDeclNo, "AB1234567890123", "AB1234567890123"},
      {kTransshipNo, "CD0987654321", "CD  0987654321"},
      // Dates read in the display format.
      {kDeclDate, "930501", Display(2004, 5, 1)},
      {kReleaseDate, "93 05 01", Display(2004, 5, 1)},
      {kDeclDate, "93 05 1", "93/05/1"},
      {kDeclDate, "nil", "nil"},
      {kDeclDate, "not a date", "not a date"},
      {kImportDate, "930501", Display(2004, 5, 1)},
      {kForeignExportDate, "930501", Display(2004, 5, 1)},
  };
  for (const Case& c : cases) {
    Put(c.EntryNo, c.Data);
    EXPECT_EQ(ReadEntryField(entry, c.EntryNo), c.Expected) << c.Data;
    // The same text given as lines must yield what the stored row does.
    EXPECT_EQ(EntryValueFromLines(TextToLines(c.Data), c.EntryNo), c.Expected) << c.Data;
  }
  // Export work keeps the import and foreign export dates as typed.
  Global.IEType = "E";
  Put(kImportDate, "930501");
  EXPECT_EQ(ReadEntryField(entry, kImportDate), "930501");
  EXPECT_EQ(ReadEntryField(entry, kForeignExportDate), "930501");

  EXPECT_EQ(ReadEntryField(entry, 12345), "");
  EXPECT_EQ(ReadEntryField(entry, 0), "");
  // The date reader parses whatever the field holds.
  EXPECT_EQ(ReadEntryDateText(entry, kForeignExportDate), Display(2004, 5, 1));
  Put(kPlain, "ABC");
  EXPECT_EQ(ReadEntryDateText(entry, kPlain), "");
}

TEST_F(HeaderFieldsTest, StripMarkedLines) {
  // The character between the two exclamation marks is the mark, and lines starting with it go
  // together with the header line. Without the second exclamation mark the text is left as it is.
  EXPECT_EQ(StripMarkedLines("!*!\r\n*x\r\n\r\ny\r\n*z"), "\r\ny\r\n");
  EXPECT_EQ(StripMarkedLines("!*"), "!*");
  EXPECT_EQ(StripMarkedLines("plain\r\ntext"), "plain\r\ntext");
  // A mask caret that is the trail byte of a Chinese character is no mask.
  EXPECT_FALSE(IsMaskLine("\xA5\x5E\x5E"));
  // Blanks may stand between the carets.
  EXPECT_TRUE(IsMaskLine(" ^ ^ "));
}

TEST_F(HeaderFieldsTest, LinesOfAField) {
  Put(kPlain, "^^^^\r\nL1\r\nL2");
  std::vector<std::string> lines{"old"};
  ReadEntryLines(entry, kPlain, lines, true);
  EXPECT_EQ(lines, (std::vector<std::string>{"L1", "L2"}));
  // False adds to the list, so the two lines appear twice; true above emptied it first.
  ReadEntryLines(entry, kPlain, lines, false);
  EXPECT_EQ(lines.size(), 4u);

  Put(kPlain, "A^B\r\nsecond\r\nthird");
  // Index 0 is the line below the first one, and an index past the end gives an empty text.
  EXPECT_EQ(ReadEntryFieldLine(entry, kPlain, 0), "second");
  EXPECT_EQ(ReadEntryFieldLine(entry, kPlain, 5), "");

  Put(kPlain, "  one \r\n\r\n two\r\n");
  EXPECT_EQ(EntryFieldAsOneLine(entry, kPlain), "one two");

  // The work folder's table, and a folder without one.
  entry.Close();
  // Outer blanks stay here, while the one-line form above trims each line and drops empty ones.
  EXPECT_EQ(ReadWorkEntryField(kPlain), "  one ");
  ReadWorkEntryLines(kPlain, lines, true);
  EXPECT_EQ(lines.size(), 3u);
  lines = {"kept"};
  // Entry number 0 returns before the list is touched, but a valid number empties it even when the
  // folder has no table.
  ReadEntryLinesIn(Folder() + "nowhere/", 0, lines, true);
  EXPECT_EQ(lines, std::vector<std::string>{"kept"});
  ReadEntryLinesIn(Folder() + "nowhere/", kPlain, lines, true);
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(ReadEntryFieldIn(Folder() + "nowhere/", kPlain), "");
}

TEST_F(HeaderFieldsTest, WritersReplaceAddAndAppend) {
  // Number 0 is refused before a row is added.
  EXPECT_FALSE(WriteEntryField(entry, 0, "x"));
  EXPECT_EQ(entry.RecordCount(), 0);

  Put(kPlain, "first");
  Put(kPlain, "second\r\nline");
  EXPECT_EQ(Data(kPlain), "second\r\nline");
  EXPECT_EQ(entry.RecordCount(), 1);

  // Only a missing or blank field is filled.
  Put(2, "   ");
  EXPECT_TRUE(WriteEntryFieldIfEmpty(entry, 2, "filled"));
  EXPECT_EQ(Data(2), "filled");
  EXPECT_FALSE(WriteEntryFieldIfEmpty(entry, 2, "again"));
  EXPECT_EQ(Data(2), "filled");
  EXPECT_TRUE(WriteEntryFieldIfEmpty(entry, 3, "new"));

  // Appending a line: the first form ends every line with a break, the
  // second joins to the text without its trailing breaks.
  Put(4, "A");
  EXPECT_TRUE(AppendEntryLine(entry, 4, "B"));
  EXPECT_EQ(Data(4), "A\r\nB\r\n");
  EXPECT_TRUE(AppendEntryLine(entry, 5, "B"));
  // A missing row is created with the line alone, without a break at its end.
  EXPECT_EQ(Data(5), "B");
  Put(6, "A\r\n\r\n");
  EXPECT_TRUE(AppendEntryFieldLine(entry, 6, "B"));
  EXPECT_EQ(Data(6), "A\r\nB");
  EXPECT_TRUE(AppendEntryFieldLine(entry, 7, "B"));
  EXPECT_EQ(Data(7), "B");

  entry.Close();
  EXPECT_TRUE(WriteWorkEntryField(8, "work"));
  EXPECT_TRUE(WriteEntryFieldIn(Folder(), 8, "in"));
  EXPECT_EQ(ReadWorkEntryField(8), "in");
}

TEST_F(HeaderFieldsTest, FailedPostIsReportedAndLogged) {
  // The log is written to the program folder, so it is pointed at the test folder.
  Global.ProgramPath = Folder();
  Global.VYRDebugMode = true;
  Put(2, "   ");
  entry.Close();
  // A cursor that may not write: the post fails.
  Table readOnly("Entry", Folder());
  readOnly.SetOpenMode(OpenMode::ReadOnly);
  readOnly.Open();
  EXPECT_FALSE(WriteEntryField(readOnly, 1, "x"));
  EXPECT_FALSE(WriteEntryFieldIfEmpty(readOnly, 2, "x"));
  EXPECT_FALSE(AppendEntryLine(readOnly, 2, "x"));
  // After a failed post the edit has to be given up, or the table would stay in an editing state
  // for the next caller.
  EXPECT_EQ(readOnly.State(), DataSetState::Browse);
  ASSERT_EQ(ui->Messages().size(), 3u);
  EXPECT_NE(ui->Messages()[0].Text.find("<1>"), std::string::npos);
  EXPECT_TRUE(LocalFileExists(Folder() + "ReadWriteFile.Log"));
  // A missing table throws instead of showing a message and returning false.
  EXPECT_THROW(WriteEntryFieldIn(Folder() + "nowhere/", 1, "x"), DbError);
}

TEST_F(HeaderFieldsTest, CollectFieldRangeSkipsContinuationRowsOfTheItemColumn) {
  test::CreateBody(Folder(), "Item", 2);
  Table item("Item", Folder());
  item.Open();
  for (const char* value : {"", "1", "b", "", "2", ""}) test::AppendRow(item, {{"F1", value}, {"F2", value}});
  std::vector<std::string> list;
  CollectFieldRange(item, "F1", 1, 6, list);
  // In F1 the empty rows and the "b" are left out.
  EXPECT_EQ(list, (std::vector<std::string>{"1", "2"}));
  list.clear();
  CollectFieldRange(item, "F2", 1, 6, list);
  // Another column keeps a blank between values, drops those at both ends and turns letters into
  // capitals.
  EXPECT_EQ(list, (std::vector<std::string>{"1", "B", "", "2"}));
  list = {"old"};
  // Rows count from 1 and both ends are included, so this reads only the blank fourth row. The old
  // content goes even though nothing is found, and also for the unknown field F9.
  CollectFieldRange(item, "F2", 4, 4, list);
  EXPECT_TRUE(list.empty());
  list = {"old"};
  CollectFieldRange(item, "F9", 1, 6, list);
  EXPECT_TRUE(list.empty());
}

}  // namespace
}  // namespace vyr
