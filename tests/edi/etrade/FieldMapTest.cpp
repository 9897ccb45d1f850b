/*
 * Exercises the field map of the message modes: the rows its printouts show, the rules a row must
 * pass, the fixed-column text it is exported to and imported from, and the editing calls. The
 * first two suites work on rows in memory; the others create the XNoMap2 table and run once for
 * each database engine. There, rows go in through SaveFieldMapRow, or as text that Import writes
 * to a file and hands to ImportFieldMapFile. Results are read back with ReadFieldMapRows, which
 * sees one mode, and with RowCount, which sees the whole table.
 */
#include "edi/etrade/FieldMap.h"
#include "edi/etrade/FieldMapPrints.h"

#include <gtest/gtest.h>

#include "platform/db/Catalogue.h"
#include "platform/db/Query.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/DateTime.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

using namespace literals;

// Fixture of the tests that need the map table. Each test fills the table itself, so its expected
// row counts include nothing but its own rows.
class FieldMapTest : public DbEngineTest {
 protected:
  void SetUp() override {
    DbEngineTest::SetUp();
    // GTEST_SKIP in the base set-up leaves only that function, so this one has to ask before it
    // touches db.
    if (IsSkipped()) return;
    db->CreateTable(*TableCatalogue().Find("XNoMap2"));
  }

  // Sets just the key, the reference and a name; the remaining fields keep the defaults of
  // FieldMapRow, and a test overrides the ones it is about.
  static FieldMapRow Row(const std::string& mode, int number, const std::string& fno) {
    FieldMapRow row;
    row.Mode = mode;
    row.VYRNo = number;
    row.FNo = fno;
    row.CName = "報單號碼"_b5;
    return row;
  }

  // Every call writes the same map.txt again, so a test can import several texts in turn. The
  // error is handed back unchecked because some tests expect one.
  void Import(const std::string& text, std::string& error, FieldMapImport& result) {
    const std::string path = WriteFile("map.txt", text);
    result = ImportFieldMapFile(path, error);
  }

  // A row line with texts placed at their columns (counted from 1).
  static std::string Line(std::initializer_list<std::pair<int, std::string>> columns) {
    // A text at column 9 goes to index 8. It overwrites as many blanks as it is long, so the
    // columns after it stay in place. A column of 0 or one far beyond the line makes replace throw
    // std::out_of_range.
    std::string line(251, ' ');
    for (const auto& [column, text] : columns) line.replace(column - 1, text.size(), text);
    return line + "\r\n";
  }

  // Counts the rows of every mode, so it also finds strays that a read of a single mode would
  // miss.
  int RowCount() {
    Query count;
    // SQLite accepts the backquotes of MariaDB around a name, so one statement serves both
    // engines.
    count.SetSQL("Select Count(*) From `XNoMap2`");
    count.Open();
    return static_cast<int>(count.Fields(0).AsInteger());
  }
};

// The short printout names the type by its short name (blank for the codes
// without one) and marks a required field; the detailed one prints the code.
TEST(FieldMapPrintTest, RowsOfBothForms) {
  std::vector<FieldMapRow> rows(2);
  rows[0].Mode = "X101";
  rows[0].VYRNo = 5;
  rows[0].DType = "C";
  rows[0].IsM = true;
  rows[1].Mode = "X101";
  rows[1].VYRNo = 6;
  rows[1].DType = "z";
  rows[1].LogicalCheck = false;
  // Both forms are built from the same two rows, so a difference between them comes from the brief
  // flag alone.
  for (const bool brief : {true, false}) {
    RowListSource source = FieldMapReportRows(rows, brief);
    ASSERT_EQ(source.RecordCount(), 2);
    const int type = source.FieldIndex("DType"), check = source.FieldIndex("Check");
    const int item = source.FieldIndex("ItemNo");
    source.First();
    // The printout's short name for C is not the text FieldTypeLabel gives for it: the two differ
    // in their last character, and a later test expects the other one. Neither can stand in for
    // the other.
    EXPECT_EQ(Big5ToUtf8(source.Value(type).Text), brief ? "稅則號列" : "C");
    // T or F stands for LogicalCheck, and the short form appends M when IsM is set. The first row
    // therefore reads TM in short and T in detail, while the second, with IsM unset, reads F in
    // both.
    EXPECT_EQ(source.Value(check).Text, brief ? "TM" : "T");
    // An item number that was never set prints as blank, not as 0.
    EXPECT_EQ(source.Value(item).Text, "");
    source.Next();
    EXPECT_EQ(source.Value(type).Text, brief ? "" : "z");
    EXPECT_EQ(source.Value(check).Text, "F");
    Report report = BuildFieldMapReport(brief);
    EXPECT_EQ(Big5ToUtf8(report.Title), "列印傳送欄位資料");
    EXPECT_EQ(report.Page.Orientation, PageOrientation::Portrait);
  }
  for (const char* code : {"I", "i", "Z", "z", "X", "x", "6"}) {
    rows[1].DType = code;
    RowListSource source = FieldMapReportRows(rows, true);
    source.First();
    source.Next();
    EXPECT_EQ(source.Value(source.FieldIndex("DType")).Text, "") << code;
  }
}

// Blank variants are closed up without changing the order of the others: X5.E moves from the third
// place to the first and X7.I from the fifth to the second. NOs is then the count of those left,
// here 2.
TEST(FieldMapRowTest, VariantsMoveUpOverBlanks) {
  FieldMapRow row;
  row.VYRNo = 5;
  row.ANo = {"", "", "X5.E", "", "X7.I"};
  std::string error;
  ASSERT_TRUE(PrepareFieldMapRow(row, error));
  EXPECT_EQ(row.ANo, (std::array<std::string, 5>{"X5.E", "X7.I", "", "", ""}));
  EXPECT_EQ(row.NOs, 2);
  // Zero counts as no number, and the refusal comes with a text for the user.
  row.VYRNo = 0;
  EXPECT_FALSE(PrepareFieldMapRow(row, error));
  EXPECT_EQ(Big5ToUtf8(error), "沒有設定號碼 !");
  EXPECT_EQ(FieldTypeLabel("C"), "稅則號別"_b5);
  EXPECT_EQ(FieldTypeOfLabel("辨識碼"_b5), "4");
  // An unknown code gives an empty label, not an error.
  EXPECT_EQ(FieldTypeLabel("?"), "");
}

// The pair covers both ends: one row with its fields filled and all five variants used, and one
// with little more than a number. A field lost or shifted on either side of the trip breaks the
// comparison.
TEST_P(FieldMapTest, ExportThenImportGivesTheSameRows) {
  FieldMapRow full = Row("X101", 5, "E13090");
  full.ItemNo = 12;
  full.EName = "Declaration No";
  full.LogicalCheck = false;
  full.StartPos = 3;
  full.DataLen = 14;
  full.DType = "K";
  full.Format = "VYR01[Code]";
  full.MinLen = 1;
  // Five digits, one more than the four MaxLen columns of the older layout can hold, so a number
  // cut to four would show.
  full.MaxLen = 12345;
  full.MutiLine = true;
  full.IsM = true;
  full.ANo = {"X5.E", "X6.I", "X7.A", "X8.B", "X9.C"};
  FieldMapRow empty = Row("X101", 272, "");
  std::string error;
  // Both rows pass the row rules before the export, so that NOs agrees with the variants: 5 for
  // the full row and 0 for the empty one.
  ASSERT_TRUE(PrepareFieldMapRow(full, error));
  ASSERT_TRUE(PrepareFieldMapRow(empty, error));
  // The half day added to the date is noon, which the heading has to print as 12:00.
  const std::string text = FieldMapExportText("X101", {full, empty}, EncodeDate(2026, 12, 13) + 0.5);
  // The type line names the layout: XNoMap2A is the one written now, while XNoMap2 stands for the
  // older one that the next test imports.
  EXPECT_NE(text.find("\r\n::Type::XNoMap2A\r\n::XMode::X101\r\n"), std::string::npos);
  EXPECT_NE(text.find("(2026/12/13 12:00)"), std::string::npos);
  FieldMapImport result;
  Import(text, error, result);
  ASSERT_EQ(error, "");
  EXPECT_EQ(ReadFieldMapRows("X101"), (std::vector<FieldMapRow>{full, empty}));
}

// The type line without the final A selects the older layout. Read by the newer columns, the
// length, the flags and the first variant would each be taken one place off.
TEST_P(FieldMapTest, OlderLayoutSitsOneColumnLeft) {
  // Columns 185-188 MaxLen, 190 MutiLine, 192 IsM, 194 NOs, 196 ANo1.
  const std::string line = Line({{1, "X201"},
                                 {9, "7"},
                                 {14, "3"},
                                 {140, "X12"},
                                 {151, "A"},
                                 {186, "250"},
                                 {190, "Y"},
                                 {192, "Y"},
                                 {194, "1"},
                                 {196, "X12.E"}});
  FieldMapImport result;
  std::string error;
  // The 250 placed at column 186 ends at 188, so it sits at the right of its four columns with a
  // blank before it.
  Import("::Type::XNoMap2\r\n::XMode::X201\r\n" + line, error, result);
  ASSERT_EQ(error, "");
  const auto rows = ReadFieldMapRows("X201");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].VYRNo, 7);
  EXPECT_EQ(rows[0].ItemNo, 3);
  EXPECT_EQ(rows[0].FNo, "X12");
  EXPECT_EQ(rows[0].DType, "A");
  EXPECT_EQ(rows[0].MaxLen, 250);
  EXPECT_TRUE(rows[0].MutiLine);
  EXPECT_TRUE(rows[0].IsM);
  EXPECT_EQ(rows[0].ANo[0], "X12.E");
  EXPECT_EQ(rows[0].NOs, 1);
}

// Takes one mode through four states: rows 1 and 2, then row 4 alone, then the same after two
// refused files, and at last rows 5 and 6.
TEST_P(FieldMapTest, KindsAreReplacedWholeAndRefusedRowsAreDropped) {
  const std::string kept = FieldMapExportText("X301", {Row("X301", 1, "E1"), Row("X301", 2, "E2")}, 0);
  std::string error;
  FieldMapImport result;
  Import(kept, error, result);
  ASSERT_EQ(error, "");
  // Data before the kind line is ignored; a kind named twice is refilled.
  const std::string twice =
      "::Type::XNoMap2A\r\nX301   9\r\n::XMode::X301\r\nX301   3\r\n::XMode::X301\r\nX301   4\r\n";
  // Row 9 stands before any mode line and is skipped. Row 3 goes in, but the second X301 line
  // clears the mode again, as the first one cleared rows 1 and 2. Only row 4 is left.
  Import(twice, error, result);
  ASSERT_EQ(error, "");
  auto rows = ReadFieldMapRows("X301");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].VYRNo, 4);
  // A file of no known layout changes nothing.
  for (const std::string& damaged :
       {std::string("::Type::Other\r\n::XMode::X301\r\n"), std::string("no map at all\r\n")}) {
    // The first of these files does name X301, so clearing the mode before the type line is
    // accepted would lose row 4.
    Import(damaged, error, result);
    EXPECT_NE(error, "");
    EXPECT_EQ(ReadFieldMapRows("X301").size(), 1u);
  }
  // A row without a number is dropped and listed; the file's other rows go
  // in.
  Import("::Type::XNoMap2A\r\n::XMode::X301\r\nX301   5\r\nX301   x\r\nX301   6\r\n", error, result);
  // A refused row is not a failure of the import: the error stays empty and the row is reported
  // through the result. The x is no number and gets the same text as a number of 0.
  EXPECT_EQ(error, "");
  ASSERT_EQ(result.Refused.size(), 1u);
  EXPECT_NE(Big5ToUtf8(FieldMapRefusalText(result)).find("沒有設定號碼 !"), std::string::npos);
  rows = ReadFieldMapRows("X301");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].VYRNo, 5);
  EXPECT_EQ(rows[1].VYRNo, 6);
  // The count of the whole table shows that row 4 was replaced and that nothing was stored for the
  // refused line.
  EXPECT_EQ(RowCount(), 2);
}

TEST_P(FieldMapTest, BodyChangeKeepsHeaderReferences) {
  FieldMapRow item = Row("X101", 1, "I12");
  item.ANo = {"I5.E", "E13100.I", "", "", ""};
  std::string error;
  ASSERT_TRUE(PrepareFieldMapRow(item, error));
  FieldMapImport result;
  // A block of a second mode is appended to the exported text, so one import fills X101 and X201
  // together.
  Import(FieldMapExportText("X101", {item, Row("X101", 2, "E13100")}, 0) + "::XMode::X201\r\n" +
             Line({{1, "X201"}, {9, "1"}, {138, "Y"}, {140, "I3"}}),
         error, result);
  ASSERT_EQ(error, "");
  ChangeFieldMapBody("X101", 'X');
  const auto rows = ReadFieldMapRows("X101");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].FNo, "X12");
  EXPECT_EQ(rows[0].ANo[0], "X5.E");
  EXPECT_EQ(rows[0].ANo[1], "E13100.I");
  EXPECT_EQ(rows[1].FNo, "E13100");
  // The change is asked for X101 only, so the I3 of the other mode keeps its letter.
  EXPECT_EQ(ReadFieldMapRows("X201")[0].FNo, "I3");
}

// The editor lists the kinds with a field numbered 50 or less, without the
// hidden ones and those whose tables are missing.
TEST_P(FieldMapTest, KindListLeavesOutHiddenAndTablelessKinds) {
  std::string error;
  for (const char* kind : {"X101", "X501", "X601", "XSEA", "SBIR", "X2SP", "XTRL"}) {
    FieldMapRow row = Row(kind, 5, "E1");
    ASSERT_TRUE(SaveFieldMapRow(row, 0, error)) << error;
  }
  // One above the limit of 50. The kind has no field with a lower number, so it must not turn up
  // in any list below.
  FieldMapRow high = Row("X303", 51, "E1");
  ASSERT_TRUE(SaveFieldMapRow(high, 0, error));
  EXPECT_EQ(FieldMapKinds(true), std::vector<std::string>{"X101"});
  // Together the four tables bring in X501, X601 and XSEA. SBIR, X2SP and XTRL stay out although
  // they have a row numbered 5 like the others.
  for (const char* table : {"X502Base", "DX6021st", "XS01Base", "XS02Base"})
    db->Conn().Execute("CREATE TABLE `" + std::string(table) + "` (`A` INTEGER)");
  EXPECT_EQ(FieldMapKinds(true), (std::vector<std::string>{"X101", "X501", "X601", "XSEA"}));
  // The flag decides about XSEA: it is listed with true and left out with false.
  EXPECT_EQ(FieldMapKinds(false), (std::vector<std::string>{"X101", "X501", "X601"}));
}

// A saved row goes through the row rules; a renumbered row replaces its old
// number, a number the kind has already is refused and changes nothing.
TEST_P(FieldMapTest, RowsAreSavedRenumberedAndRefused) {
  std::string error;
  FieldMapRow first = Row("X101", 1, "E7");
  first.ANo = {"", "", "E8.I", "", ""};
  // The second argument is the number the row had before: 0 for a new row, and 2 further down
  // where row 2 is renumbered.
  ASSERT_TRUE(SaveFieldMapRow(first, 0, error)) << error;
  // The row is changed in place, so the caller sees its variants moved up and counted.
  EXPECT_EQ(first.NOs, 1);
  EXPECT_EQ(first.ANo[0], "E8.I");
  FieldMapRow second = Row("X101", 2, "E7");
  ASSERT_TRUE(SaveFieldMapRow(second, 0, error));
  FieldMapRow other = Row("X201", 3, "E7");
  ASSERT_TRUE(SaveFieldMapRow(other, 0, error));
  FieldMapRow none = Row("X101", 0, "E7");
  EXPECT_FALSE(SaveFieldMapRow(none, 0, error));
  EXPECT_EQ(Big5ToUtf8(error), "沒有設定號碼 !");
  // Number 1 belongs to the first row. The refusal must come before the old row is removed, or the
  // count below would drop to 2.
  second.VYRNo = 1;
  EXPECT_FALSE(SaveFieldMapRow(second, 2, error));
  EXPECT_NE(Big5ToUtf8(error).find("號碼重複"), std::string::npos) << Big5ToUtf8(error);
  EXPECT_EQ(RowCount(), 3);
  // Number 9 is free, so the row moves there and number 2 disappears: the mode still has two rows.
  second.VYRNo = 9;
  ASSERT_TRUE(SaveFieldMapRow(second, 2, error)) << error;
  const auto rows = ReadFieldMapRows("X101");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].VYRNo, 9);
  // Rows 1 and 9 of X101 hold E7 as well, yet the expected answer is just row 3 of X201. An empty
  // reference finds nothing.
  EXPECT_EQ(FieldMapRowsUsing("E7", "X101", 1), (std::vector<std::pair<std::string, int>>{{"X201", 3}}));
  EXPECT_TRUE(FieldMapRowsUsing("", "X101", 1).empty());
  DeleteFieldMapRow("X101", 9);
  EXPECT_EQ(RowCount(), 2);
  // The choice is made from the rows passed in, not from the table, so it does not matter that row
  // 9 was deleted meanwhile. Both rows refer to header entries, which gives -1. In the next list
  // I3 stands before X1 and the answer is 1.
  EXPECT_EQ(FieldMapBodyChoice(rows), -1);
  EXPECT_EQ(FieldMapBodyChoice({Row("X101", 1, "E1"), Row("X101", 2, "I3"), Row("X101", 3, "X1")}), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, FieldMapTest, ::testing::Values("SQLite", "MariaDB"), EngineName);

}  // namespace
}  // namespace vyr::test
