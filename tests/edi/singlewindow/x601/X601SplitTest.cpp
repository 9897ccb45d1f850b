/*
 * Covers the steps that prepare a split, from the row marks of a body to the item rows in
 * X601Son2. The plain functions come first: finding the item blocks, shortening the source name
 * and counting document numbers on. BuildSplitRows then joins them over a source folder, and
 * AppendSplitRows stores its result under the source's name. The last tests work on the stored
 * rows and on the log X000Base, which decides whether a message ID is still free.
 */
#include "edi/singlewindow/x601/X601Split.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "formats/datafile/WorkTables.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/system/DateTime.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

using namespace literals;

TEST(X601SplitItems, BlocksWithTheirHeadings) {
  const std::vector<std::string> marks = {"B", "1", "", "S", "2", "B", "B", "5", "", "T", "6"};
  const auto blocks = LocateSplitItems(marks);
  ASSERT_EQ(blocks.size(), 3u);
  // Rows count from 1, and 0 means no heading. Item 1 is row 2 with its continuation in row 3; the
  // S row belongs to no block. Item 5 has the headings 6 to 7 and ends at row 9. The T in row 10
  // ends the walk, so item 6 is not found.
  const int expected[3][5] = {{1, 1, 2, 3, 1}, {0, 0, 5, 5, 2}, {6, 7, 8, 9, 5}};
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(blocks[i].HeadingFirst, expected[i][0]);
    EXPECT_EQ(blocks[i].HeadingLast, expected[i][1]);
    EXPECT_EQ(blocks[i].ItemRow, expected[i][2]);
    EXPECT_EQ(blocks[i].LastRow, expected[i][3]);
    EXPECT_EQ(blocks[i].ItemNo, expected[i][4]);
  }
  // A block without a whole item number ends the walk.
  EXPECT_EQ(LocateSplitItems({"1", "X", "3"}).size(), 1u);
}

TEST(X601SplitItems, BaseNames) {
  struct Case {
    std::string Source, Base;
  } cases[] = {
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ1234", "ABCDEFGHIJKLMNOPQRSTUVWXY"},
      {"  SHORT NAME ", "SHORT NAME"},
      {"ABCDEFGHIJKLMNOPQRSTUVWX Z1234", "ABCDEFGHIJKLMNOPQRSTUVWX"},
      // The 25th byte would split a character: the base keeps 24 bytes.
      {"ABCDEFGHIJKLMNOPQRSTUVWX" + "貨品"_b5, "ABCDEFGHIJKLMNOPQRSTUVWX"},
      {"ABCDEFGHIJKLMNOPQRSTUVW" + "貨品"_b5, "ABCDEFGHIJKLMNOPQRSTUVW" + "貨"_b5},
  };
  // The cut is at 25 bytes and trimming follows it: in the third case byte 25 is a space, which
  // leaves 24. A Big5 character takes two bytes, so after 23 letters one still fits.
  for (const Case& c : cases) EXPECT_EQ(SplitBaseName(c.Source), c.Base) << c.Source;
}

// A number is the prefix, the start counted on by the item number less one, and two check digits.
// Item 5 gives 1234567890 + 4 = 1234567894, then 01. In the overflow case 9999999999 + 1 keeps ten
// zeros, and the 13th character compared is the first check digit.
TEST(X601SplitItems, DocumentNumbersWithCheckDigit) {
  // The digits end at the first other character, so XYZ plays no part in prefix or width.
  const DocumentNumbering numbering = ReadDocumentNumbering("AB1234567890XYZ");
  EXPECT_EQ(numbering.Prefix, "AB");
  EXPECT_EQ(numbering.Width, 10);
  EXPECT_EQ(NextDocumentNo(numbering, 1), "AB123456789006");
  EXPECT_EQ(NextDocumentNo(numbering, 5), "AB123456789401");
  // A number that outgrows its width keeps its last digits.
  EXPECT_EQ(NextDocumentNo(ReadDocumentNumbering("AB9999999999"), 2).substr(0, 13), "AB00000000000");
}

class X601SplitTest : public MainDatabaseTest {
 protected:
  // The log and item tables go into the main database, while the source's header and body get a
  // folder of their own, as BuildSplitRows reads them by folder.
  void SetUp() override {
    MainDatabaseTest::SetUp();
    for (const char* table : {"X000Base", "X601Son2"}) db->CreateTable(*TableCatalogue().Find(table));
    work = Folder() + "source/";
    std::filesystem::create_directories(ToFsPath(work));
    FindDatabase(work)->CreateTable(datafile::EntryDefinition());
    TableDef body;
    body.Name = "eTrade";
    for (int i = 1; i <= 192; ++i) body.Field("F" + std::to_string(i), FieldKind::String, 40);
    FindDatabase(work)->CreateTable(body);
  }

  // An empty mark makes the row a continuation of the item above it.
  void Item(const std::string& mark, const std::string& name, const std::string& spec) {
    Table table("eTrade", work);
    table.Open();
    table.Append();
    table.FieldByName("F1").SetAsString(mark);
    table.FieldByName("F170").SetAsString(name);
    table.FieldByName("F171").SetAsString(spec);
    table.Post();
  }

  std::string work;
};

TEST_F(X601SplitTest, ItemRowsOfASource) {
  ASSERT_TRUE(WriteEntryFieldIn(work, 13033, "M01"));
  ASSERT_TRUE(WriteEntryFieldIn(work, 13034, "MAKER"));
  // The date is read from the second line. Its year counts from 1911: 115 + 1911 = 2026.
  ASSERT_TRUE(WriteEntryFieldIn(work, 15566, "^__  ^_  ^_\r\n115/12/31"));
  ASSERT_TRUE(WriteEntryFieldIn(work, 15336, "PK"));
  Item("1", "APPLE", "RED");
  Item("", "JUICE", "");
  // The names make 40 + 10 = 50 characters. The specification would bring them to 90, one over the
  // limit, so it is left out whole.
  Item("2", std::string(40, 'N'), std::string(40, 'S'));
  Item("", std::string(10, 'n'), "");
  Item("5", "PEAR", "");
  const auto rows = BuildSplitRows(work, "SOURCE FILE", "AB1234567890", true);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].NewFileName, "SOURCE FILE-0001");
  EXPECT_EQ(rows[2].NewFileName, "SOURCE FILE-0005");
  EXPECT_EQ(rows[2].DOCNo, "AB123456789401");
  // The names of all rows of the item come before the specifications, hence RED at the end.
  EXPECT_EQ(rows[0].Description, "APPLEJUICERED");
  // A value is added only while the description stays within 89 characters.
  EXPECT_EQ(rows[1].Description, std::string(40, 'N') + std::string(10, 'n'));
  EXPECT_EQ(rows[1].MCode, "M01");
  EXPECT_EQ(rows[1].BCode, "PK");
  TDateTime date = 0;
  ASSERT_TRUE(TryEncodeDate(2026, 12, 31, date));
  EXPECT_EQ(rows[1].CDate, date);
  // With the last argument false the rows get no document number, whatever start is given.
  EXPECT_TRUE(BuildSplitRows(work, "S", "AB1", false)[0].DOCNo.empty());

  AppendSplitRows("SOURCE FILE", rows);
  Table items("X601Son2");
  items.Open();
  ASSERT_EQ(items.RecordCount(), 3);
  items.First();
  // A new row is marked for printing from the start, but counts as not yet created.
  EXPECT_EQ(items.FieldByName("Printed").AsString(), "T");
  EXPECT_EQ(items.FieldByName("Created").AsString(), "F");
  EXPECT_EQ(items.FieldByName("ItemNo").AsInteger(), 1);
}

TEST_F(X601SplitTest, CopyBoxesTakeThePreviousRowsValues) {
  std::vector<SplitItemRow> rows(3);
  for (int i = 0; i < 3; ++i) {
    const std::string n = std::to_string(i + 1);
    rows[i].ItemNo = i + 1;
    rows[i].MCode = "M" + n, rows[i].MName = "NAME" + n, rows[i].Content = "C" + n, rows[i].BNote = "N" + n;
  }
  // A row of another source stands first in the table, so item 1 of SRC has a row above it that
  // must not be taken as its previous one.
  AppendSplitRows("OTHER", {rows[0]});
  AppendSplitRows("SRC", rows);
  EXPECT_FALSE(CopyPreviousItemValues("SRC", 1, "MSame"));
  EXPECT_FALSE(CopyPreviousItemValues("SRC", 2, "Unknown"));
  // The source name is matched without regard to case.
  EXPECT_TRUE(CopyPreviousItemValues("src", 2, "MSame"));
  EXPECT_TRUE(CopyPreviousItemValues("SRC", 3, "Same2"));
  Table items("X601Son2");
  items.Open();
  std::vector<std::string> seen;
  for (items.First(); !items.Eof(); items.Next())
    if (items.FieldByName("DBDFileName").AsString() == "SRC")
      seen.push_back(items.FieldByName("MCode").AsString() + items.FieldByName("MName").AsString() + "/" +
                     items.FieldByName("Content").AsString() + items.FieldByName("BNote").AsString() + "/" +
                     items.FieldByName("MSame").AsString() + items.FieldByName("Same2").AsString());
  // MSame brings over code and name together. Same2 brings Content only: row 3 shows C2 but keeps
  // its own N3. Each copy also sets its box to T.
  EXPECT_EQ(seen, (std::vector<std::string>{"M1NAME1/C1N1/FF", "M1NAME1/C2N2/TF", "M3NAME3/C2N3/FT"}));
}

TEST_F(X601SplitTest, MessageIDsAnItemFileMayKeep) {
  Table log("X000Base");
  log.Open();
  log.Append();
  log.FieldByName("MsgID").SetAsString("12345678902612130009");
  log.Post();
  struct Case {
    const char* Id;
    bool Usable;
    const char* Reason;
  } cases[] = {
      {"12345678902612130001", true, ""},
      {"12345678902612130009", false, "Dup"},
      {"12345678902612120001", false, "Err"},
      {"12345678902613130001", false, ""},
      {"12345678902612320001", false, ""},
      {"12345678902600130001", false, ""},
      {"1234567890", false, ""},
  };
  // The reason starts as "?" to show that it is overwritten even when there is nothing to say. Err
  // stands for a real date other than today's; a month 13 or 00, a day 32 or a short ID is refused
  // with an empty reason.
  for (const Case& c : cases) {
    std::string reason = "?";
    EXPECT_EQ(IsMessageIDUsable(c.Id, reason), c.Usable) << c.Id;
    EXPECT_EQ(reason, c.Reason) << c.Id;
  }
}

}  // namespace
}  // namespace vyr::test
