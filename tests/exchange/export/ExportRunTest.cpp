// The export engine over a small data file: the lines of fixed-width and
// separated formats, the repetition of records over items, rows and header
// lines, the record count, carton ranges, regrouping and the written file.
#include "exchange/export/ExportRun.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/Global.h"
#include "common/WorkTables.h"
#include "common/files/FileHelpers.h"
#include "common/files/TextFiles.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Table.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

using namespace literals;

ExportFieldRow Field(char attribute, char type, int fieldNo, int length, std::string fix = {}, int lineNo = 0,
                     int dec = -1, char part = ' ', int width = 0) {
  ExportFieldRow row;
  row.Attribute = attribute;
  row.Type = type;
  row.FieldNo = fieldNo;
  row.Length = length;
  row.FixString = std::move(fix);
  row.LineNo = lineNo;
  row.Dec = dec;
  row.Part = part;
  row.Width = width;
  return row;
}

ExportFieldRow End() { return Field('E', ' ', 0, 0); }

class ExportRunTest : public MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    work = Folder() + "work/";
    std::filesystem::create_directories(ToFsPath(work));
    CreateEntry(work);
    CreateBody(work, "Item", 8);
    CreateBody(work, "Packing", 6);
    Table entry("Entry", work);
    entry.Open();
    AppendRow(entry, {{"EntryNo", Variant(12)}, {"Data", Variant("ACME CO")}});
    AppendRow(entry, {{"EntryNo", Variant(30)}, {"Data", Variant("LINE ONE\r\nLINE TWO\r\nLINE THREE")}});
  }
  // Items of the example: two items of two rows, an item with nothing in
  // it, and the total block.
  void FillItems() {
    Table item("Item", work);
    item.Open();
    const std::vector<std::vector<std::string>> rows = {{"A1", "1", "WIDGET", "1234.5"},
                                                        {"", "", "BLUE", ""},
                                                        {"B2", "2", "GADGET", "20"},
                                                        {"", "", "RED", ""},
                                                        {"", "3", "", ""},
                                                        {"", "T", "TOTAL", "1254.5"}};
    for (const auto& row : rows)
      AppendRow(item, {{"F1", Variant(row[0])},
                       {"F2", Variant(row[1])},
                       {"F5", Variant(row[2])},
                       {"F8", Variant(row[3])}});
    *Global.Roles.TextRole("IV00") = "F2";
  }
  std::vector<ExportFieldRow> Example() const {
    return {Field('X', ' ', 0, 3, "HDR", 0, -1, ' ', 3),
            Field('A', 'E', 12, 10),
            End(),
            Field('R', 'T', 0, 3, "ITM", 0, -1, ' ', 3),
            Field('r', 'T', 1, 4, "", 1),
            Field('A', 'T', 5, 20, "", 2),
            Field('N', 'T', 8, 12, "", 0, 2),
            End()};
  }
  ExportRunRequest Request() const {
    ExportRunRequest request;
    request.WorkFolder = work;
    request.TargetFile = Folder() + "out.txt";
    return request;
  }
  std::vector<std::string> Lines(const std::vector<ExportFieldRow>& rows, ExportRunRequest request) {
    ExportRun run(std::move(request));
    run.BuildExportLines(rows);
    return run.Lines();
  }
  void Store(const std::string& code, const std::vector<ExportFieldRow>& rows) {
    db->CreateTable(*TableCatalogue().Find("ExpApp"));
    Table table("ExpApp");
    table.Open();
    int seq = 0;
    for (const ExportFieldRow& row : rows) {
      seq += 10;
      AppendRow(table, {{"Code", Variant(code)},
                        {"SEQ", Variant(seq)},
                        {"CName", Variant("F" + std::to_string(seq))},
                        {"Length", Variant(row.Length)},
                        {"Attribute", Variant(std::string(1, row.Attribute))},
                        {"FixString", Variant(row.FixString)},
                        {"Type", Variant(std::string(1, row.Type))},
                        {"FieldNo", Variant(row.FieldNo)},
                        {"LineNo", Variant(row.LineNo)},
                        {"Width", Variant(row.Width)},
                        {"Dec", Variant(row.Dec)}});
    }
  }
  std::string ReadBytes(const std::string& file) {
    std::string bytes;
    ReadWholeFile(file, bytes);
    return bytes;
  }
  std::string work;
};

TEST_F(ExportRunTest, ExampleInFixedWidthAndTabs) {
  FillItems();
  EXPECT_EQ(Lines(Example(), Request()),
            (std::vector<std::string>{"HDRACME CO   ", "ITM  A1BLUE                    1,234.50",
                                      "ITM  B2RED                        20.00"}));
  ExportRunRequest tabs = Request();
  tabs.Tab = true;
  EXPECT_EQ(Lines(Example(), tabs),
            (std::vector<std::string>{"HDR\tACME CO", "ITM\tA1\tBLUE\t1,234.50", "ITM\tB2\tRED\t20.00"}));
}

TEST_F(ExportRunTest, ItemAndRowRecordsWithAndWithoutTotals) {
  FillItems();
  // With totals the total block is the last record.
  std::vector<ExportFieldRow> items{Field('R', 'I', 0, 1, "I", 0, -1, ' ', 1), Field('A', 'I', 5, 8), End()};
  EXPECT_EQ(Lines(items, Request()), (std::vector<std::string>{"IWIDGET  ", "IGADGET  ", "ITOTAL   "}));
  // A record without a minimum length drops lines of nine characters or fewer.
  items[0].Width = 0;
  items.insert(items.begin() + 2, Field('A', 'I', 5, 3, "", 2));
  EXPECT_EQ(Lines(items, Request()), (std::vector<std::string>{"IWIDGET  BLU", "IGADGET  RED"}));
  // Row records number the rows of an item; without totals the total row goes.
  std::vector<ExportFieldRow> rows{Field('R', 'B', 0, 1, "R", 0, -1, ' ', 1), Field('I', 'B', 1, 2),
                                   Field('L', 'B', 1, 2), Field('A', 'B', 5, 6), End()};
  EXPECT_EQ(Lines(rows, Request()), (std::vector<std::string>{"R 1 1WIDGET", "R 1 2BLUE  ", "R 2 1GADGET",
                                                              "R 2 2RED   ", "R 3 1      "}));
  // A record whose rows name no field number writes nothing; a format
  // without an end row writes no line.
  EXPECT_TRUE(Lines({Field('R', 'I', 0, 1, "I"), Field('F', 'I', 0, 3, "XYZ"), End()}, Request()).empty());
  EXPECT_TRUE(Lines({Field('F', ' ', 0, 3, "XYZ")}, Request()).empty());
  // At header level an end row with minimum length 0 writes an empty line.
  EXPECT_EQ(Lines({End()}, Request()), (std::vector<std::string>{""}));
}

TEST_F(ExportRunTest, SubRecordsCountsAndHeaderLineRecords) {
  FillItems();
  // A sub-record breaks the line; one with nothing beyond its minimum goes.
  std::vector<ExportFieldRow> sub{Field('R', 'T', 0, 1, "I", 0, -1, ' ', 1),
                                  Field('A', 'T', 5, 6),
                                  Field('s', 'T', 0, 0, "", 0, -1, ' ', 2),
                                  Field('F', 'T', 0, 2, "SB"),
                                  Field('A', 'T', 5, 5, "", 2),
                                  End()};
  EXPECT_EQ(Lines(sub, Request()), (std::vector<std::string>{"IWIDGET\r\nSBBLUE ", "IGADGET\r\nSBRED  "}));
  // Two count fields: the count is the record starts (the blank item's
  // included) less two.
  std::vector<ExportFieldRow> counted{Field('X', ' ', 0, 3, "HDR"),
                                      Field('J', ' ', 0, 3),
                                      End(),
                                      Field('R', 'T', 0, 1, "I", 0, -1, ' ', 1),
                                      Field('A', 'T', 5, 6),
                                      End(),
                                      Field('X', ' ', 0, 3, "END"),
                                      Field('J', ' ', 0, 2),
                                      End()};
  EXPECT_EQ(Lines(counted, Request()), (std::vector<std::string>{"HDR003", "IWIDGET", "IGADGET", "END03"}));
  // One record per line of a header entry, the line counter running.
  std::vector<ExportFieldRow> perLine{Field('R', 'E', 30, 1, "L"), Field('L', 'E', 0, 2),
                                      Field('A', 'E', 30, 10), End()};
  EXPECT_EQ(Lines(perLine, Request()),
            (std::vector<std::string>{"L 1LINE ONE  ", "L 2LINE TWO  ", "L 3LINE THREE"}));
}

TEST_F(ExportRunTest, HeaderLevelFields) {
  FillItems();
  Table entry("Entry", work);
  entry.Open();
  // A container list: the 14th character gives the size.
  AppendRow(entry, {{"EntryNo", Variant(40)},
                    {"Data", Variant("ABCU1234567  2\r\nABCU7654321  4\r\nABCU1111111  4")}});
  ExportRunRequest request = Request();
  request.DataFileName = "DECL01";
  std::vector<ExportFieldRow> header{
      Field('N', 'E', 40, 2, "", 0, -1, '3'),     // 40-foot containers
      Field('A', 'E', 30, 20, "", 0, -1, 'C'),    // the lines joined
      Field('A', 'e', 30, 12),                    // every line, each fitted
      Field('l', 'T', 1, 3),                      // items of the body
      Field('l', 'E', 30, 2),                     // lines of the entry
      Field('f', ' ', 0, 8),                      // the data file's name
      Field('A', 'I', 5, 14, "", 0, -1, 'E', 0),  // rows of the first item merged
      End()};
  header[6].FixString = "$20/$20";
  EXPECT_EQ(
      Lines(header, request),
      (std::vector<std::string>{" 2LINE ONE LINE TWO   LINE ONE    LINE TWO    LINE THREE    3 3DECL01  "
                                "WIDGET / BLUE "}));
}

TEST_F(ExportRunTest, CartonRangeIsExpandedIntoItems) {
  Table packing("Packing", work);
  packing.Open();
  AppendRow(packing, {{"F1", Variant("1")}, {"F2", Variant("A001-A005")}, {"F3", Variant("@ BOX")}});
  AppendRow(packing, {{"F1", Variant("")}, {"F4", Variant("FRAGILE")}});
  AppendRow(packing, {{"F1", Variant("2")}, {"F2", Variant("B7")}});
  AppendRow(packing, {{"F1", Variant("T")}, {"F2", Variant("TOTAL")}});
  *Global.Roles.TextRole("PK00") = "F1";
  std::vector<ExportFieldRow> cartons{Field('R', 't', 0, 0, "展開箱號"_b5, 0, -1, ' ', 1),
                                      Field('r', 't', 1, 4),
                                      Field('A', 't', 2, 5),
                                      Field('A', 't', 3, 6),
                                      Field('A', 't', 4, 8, "", 2),
                                      End()};
  ExportRunRequest tabs = Request();
  tabs.Tab = true;
  const std::vector<std::string> lines = Lines(cartons, tabs);
  EXPECT_EQ(lines, (std::vector<std::string>{"1\tA001\tBOX\tFRAGILE", "2\tA002\tBOX\tFRAGILE",
                                             "3\tA003\tBOX\tFRAGILE", "4\tA004\tBOX\tFRAGILE",
                                             "5\tA005\tBOX\tFRAGILE", "6\tB7"}));
}

TEST_F(ExportRunTest, MixedRecordsAreRegroupedUnderTheirMaster) {
  Table item("Item", work);
  item.Open();
  for (const auto& [mark, key] : std::vector<std::pair<std::string, std::string>>{{"1", "K1"}, {"2", "K2"}})
    AppendRow(item, {{"F1", Variant(mark)}, {"F2", Variant(key)}});
  *Global.Roles.TextRole("IV00") = "F1";
  // The child lines leave their places and follow the master line of their key.
  ExportFieldRow child = Field('M', 'I', 0, 2, "CH", 1, -1, ' ', 2);
  child.StartPos = 3;
  ExportFieldRow master = Field('M', 'I', 0, 2, "MA", 1, -1, ' ', 2);
  master.StartPos = 3;
  std::vector<ExportFieldRow> rows{master, Field('A', 'I', 2, 2), End(), child, Field('A', 'I', 2, 2), End()};
  EXPECT_EQ(Lines(rows, Request()), (std::vector<std::string>{"MAK1", "CHK1", "MAK2", "CHK2"}));
  // A master that writes nothing for the second item (Part X on an empty
  // column) leaves that item's child without a master: it is lost.
  Table rowsTable("Item", work);
  rowsTable.Open();
  rowsTable.First();
  rowsTable.Edit();
  rowsTable.FieldByName("F3").SetAsString("Y");
  rowsTable.Post();
  ExportFieldRow only = Field('A', 'I', 3, 0, "", 0, -1, 'X');
  rows.insert(rows.begin() + 2, only);
  EXPECT_EQ(Lines(rows, Request()), (std::vector<std::string>{"MAK1", "CHK1"}));
  ExportRun run(Request());
  run.BuildExportLines(rows);
  EXPECT_TRUE(run.Warnings().empty());
}

TEST_F(ExportRunTest, NumbersTooWideAreMarkedAndListed) {
  Table item("Item", work);
  item.Open();
  AppendRow(item, {{"F1", Variant("1")}, {"F8", Variant("1234567")}});
  *Global.Roles.TextRole("IV00") = "F1";
  ExportFieldRow amount = Field('C', 'I', 8, 5, "", 0, 0);
  amount.CName = "Amount";
  amount.Seq = 20;
  ExportRun run(Request());
  run.BuildExportLines({Field('R', 'I', 0, 1, "I", 0, -1, ' ', 1), amount, End()});
  EXPECT_EQ(run.Lines(), (std::vector<std::string>{"I  nil"}));
  EXPECT_EQ(run.Warnings(), (std::vector<std::string>{"/20 Amount"}));
}

TEST_F(ExportRunTest, RunWritesBig5OrUtf8AndAsksBeforeOverwriting) {
  FillItems();
  Table entry("Entry", work);
  entry.Open();
  ASSERT_TRUE(entry.Locate("EntryNo", {Variant(12)}));
  entry.Edit();
  entry.FieldByName("Data").SetAsString("臺灣"_b5);
  entry.Post();
  Store("FMT1", {Field('F', ' ', 0, 2, "HI"), Field('A', 'E', 12, 4), End()});
  ExportRunRequest request = Request();
  request.FormatCode = "FMT1";
  ASSERT_TRUE(ExportRun(request).Run());
  EXPECT_EQ(ReadBytes(request.TargetFile), "HI" + "臺灣"_b5 + "\r\n");
  // Declining the overwrite question leaves the file alone.
  ui->Answer(mrNo);
  request.Utf8 = true;
  EXPECT_FALSE(ExportRun(request).Run());
  EXPECT_EQ(ReadBytes(request.TargetFile), "HI" + "臺灣"_b5 + "\r\n");
  // Appending a UTF-8 run converts only the new lines.
  request.Append = true;
  ASSERT_TRUE(ExportRun(request).Run());
  EXPECT_EQ(ReadBytes(request.TargetFile), "HI" + "臺灣"_b5 + "\r\nHI臺灣\r\n");
  ASSERT_EQ(ui->Messages().size(), 1u);
}

TEST_F(ExportRunTest, GroupHeaderLinesOfTheGroupedFormats) {
  Table item("Item", work);
  item.Open();
  for (const char* key : {"GROUPAAAAA", "GROUPAAAAA", "GROUPBBBBB"})
    AppendRow(item, {{"F1", Variant(std::to_string(item.RecordCount() + 1))}, {"F2", Variant(key)}});
  *Global.Roles.TextRole("IV00") = "F1";
  Store("N_CM_E", {Field('F', ' ', 0, 19, "HEAD:    GROUPAAAAA"), End(), Field('R', 'I', 0, 9, "LINE"),
                   Field('A', 'I', 2, 10), End()});
  ExportRunRequest request = Request();
  request.FormatCode = "N_CM_E";
  ASSERT_TRUE(ExportRun(request).Run());
  EXPECT_EQ(ReadBytes(request.TargetFile),
            "HEAD:    GROUPAAAAA\r\nLINE     GROUPAAAAA\r\nLINE     GROUPAAAAA\r\nHEAD:    GROUPBBBBB\r\n"
            "LINE     GROUPBBBBB\r\n");
}

}  // namespace
}  // namespace vyr::test
