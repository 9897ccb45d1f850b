/*
 * Checks that a sheet of an .xls or .xlsx workbook becomes a Big5 CSV file with quoted fields,
 * that a .csv source is copied as it is, and that one field can be picked out of a CSV line.
 * Ordinary workbooks come from xlsxwriter and a BIFF builder, and odd ones are put together from
 * raw zip parts. A conversion returns whether it worked and leaves the reason in a message, while
 * its output is read back from out.csv and compared as bytes. The query for a sheet name is shared
 * by the whole process and is taken out after each test.
 */
#include "formats/spreadsheet/SheetToCsv.h"

#include <gtest/gtest.h>
#include <xlsxwriter.h>
#include <zip.h>

#include "platform/system/AtomicFile.h"
#include "platform/system/DateTime.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/BiffWorkbook.h"
#include "support/HeapPeak.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

class SheetToCsvTest : public test::ProgramTest {
 protected:
  // A query installed by a test can hold references to that test's local variables, so it must not
  // outlive the test.
  void TearDown() override {
    InstallSheetNameQuery(nullptr);
    ProgramTest::TearDown();
  }
  std::string Csv() const {
    std::string bytes;
    ReadWholeFile(Folder() + "out.csv", bytes);
    return bytes;
  }
  // A workbook with the sheets "Data" (all kinds of cells) and "2".
  std::string MakeXlsx() {
    const std::string path = Folder() + "book.xlsx";
    lxw_workbook* book = workbook_new(ToFsPath(path).string().c_str());
    // A workbook stores a date as a plain number; the cell's number format alone marks it as a
    // date, so these formats decide what the reader makes of the values.
    lxw_format* dateFormat = workbook_add_format(book);
    format_set_num_format(dateFormat, "yyyy/mm/dd hh:mm");
    lxw_format* dayFormat = workbook_add_format(book);
    format_set_num_format(dayFormat, "d-mmm-yy");
    lxw_format* percent = workbook_add_format(book);
    format_set_num_format(percent, "0%");
    lxw_worksheet* data = workbook_add_worksheet(book, "Data");
    worksheet_write_string(data, 0, 0, "a,b", nullptr);
    worksheet_write_string(data, 0, 1, "say \"hi\"", nullptr);
    worksheet_write_string(data, 0, 2, "報關行", nullptr);
    worksheet_write_number(data, 0, 3, 12.5, nullptr);
    lxw_datetime at = {2020, 5, 1, 8, 30, 0};
    // Column 5 is left out after this cell, which gives an empty field in the middle of the row.
    worksheet_write_datetime(data, 0, 4, &at, dateFormat);
    worksheet_write_string(data, 0, 6, "A\r\nB", nullptr);
    worksheet_write_string(data, 0, 7, "A\nB", nullptr);
    lxw_datetime old = {1979, 12, 31, 0, 0, 0};
    worksheet_write_datetime(data, 1, 0, &old, dayFormat);
    lxw_datetime day = {2021, 2, 3, 0, 0, 0};
    worksheet_write_datetime(data, 1, 1, &day, dayFormat);
    worksheet_write_number(data, 1, 2, 0.25, percent);
    worksheet_write_boolean(data, 1, 3, 1, nullptr);
    // Row index 2 is never written and column 0 is missing here, so the CSV gets an empty line and
    // then a row that starts with an empty field.
    worksheet_write_string(data, 3, 1, "last", nullptr);
    // The sheet named "2" is also the second one, so that choice leads to the same sheet by name
    // and by number.
    lxw_worksheet* second = workbook_add_worksheet(book, "2");
    worksheet_write_string(second, 0, 0, "sheet named 2", nullptr);
    lxw_worksheet* third = workbook_add_worksheet(book, "Third");
    worksheet_write_string(third, 0, 0, "third sheet", nullptr);
    EXPECT_EQ(workbook_close(book), LXW_NO_ERROR);
    return path;
  }
};

// Dates come out in one fixed form whatever the cell's format, and without a time at midnight:
// "d-mmm-yy" still gives 2021/02/03. A percentage keeps its shown form, so 0.25 becomes 25%.
TEST_F(SheetToCsvTest, XlsxCellsBecomeQuotedBig5Fields) {
  const std::string book = MakeXlsx();
  std::string message;
  // An empty sheet choice takes the first sheet.
  ASSERT_TRUE(ConvertSheetToCSV(book, "", Folder() + "out.csv", true, message)) << message;
  EXPECT_EQ(message, "");
  // Rows keep their own lengths; the skipped third row is an empty line; a
  // CR LF inside a cell goes, a lone LF stays; the boolean is empty; a date
  // before 1980 keeps the date it shows (only the .XLS reader gives a number).
  EXPECT_EQ(Csv(),
            "\"a,b\",\"say \"\"hi\"\"\",\"報關行\",\"12.5\",\"2020/05/01 08:30:00\",\"\",\"AB\",\"A\nB\"\r\n"
            "\"1979/12/31\",\"2021/02/03\",\"25%\",\"\"\r\n"
            "\r\n"
            "\"\",\"last\"\r\n"_b5);
}

TEST_F(SheetToCsvTest, SheetChoice) {
  const std::string book = MakeXlsx();
  struct Case {
    std::string Spec;
    std::string Csv;  // empty: the message is expected
    std::string Message;
  };
  // Sheet numbers start at 1, and 0 also gives the first sheet. Names must match in case, so
  // "third" is not found, and 4 is past the three sheets. Quotes around a name are taken off.
  const std::vector<Case> cases = {
      {"2", "\"sheet named 2\"\r\n", ""},
      {"\"2\"", "\"sheet named 2\"\r\n", ""},
      {"3", "\"third sheet\"\r\n", ""},
      {"Third", "\"third sheet\"\r\n", ""},
      {"0", "\"a,b\"", ""},
      {"third", "", "找不到工作表 (third) 名稱或號碼 !"_b5},
      {"4", "", "找不到工作表 (4) 名稱或號碼 !"_b5},
      {"-3", "", "找不到工作表 (-3) 名稱或號碼 !"_b5},
  };
  for (const Case& c : cases) {
    // Removes the output of the case before, which could otherwise pass for this one's.
    std::filesystem::remove(FolderPath() / "out.csv");
    std::string message;
    // A case expects success exactly when it has no message.
    EXPECT_EQ(ConvertXLSXToCSV(book, c.Spec, Folder() + "out.csv", message), c.Message.empty()) << c.Spec;
    EXPECT_EQ(message, c.Message) << c.Spec;
    if (!c.Csv.empty()) {
      EXPECT_EQ(Csv().substr(0, c.Csv.size()), c.Csv) << c.Spec;
    }
  }

  std::vector<std::string> asked;
  // The choice "?" asks the user through this query. The answer goes back in value, and true
  // accepts it.
  InstallSheetNameQuery([&](const std::string& caption, const std::string& prompt, std::string& value) {
    asked.push_back(caption + "|" + prompt);
    value = "Third";
    return true;
  });
  std::string message;
  EXPECT_TRUE(ConvertXLSXToCSV(book, "?", Folder() + "out.csv", message));
  EXPECT_EQ(Csv(), "\"third sheet\"\r\n");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], "輸入工作表 (Sheet) 名稱或號碼|工作表名稱或號碼：　"_b5);
  // With no query installed, "?" ends as an empty name, which is why the brackets in the message
  // are empty.
  InstallSheetNameQuery(nullptr);
  EXPECT_FALSE(ConvertXLSXToCSV(book, "?", Folder() + "out.csv", message));
  EXPECT_EQ(message, "找不到工作表 () 名稱或號碼 !"_b5);
}

TEST_F(SheetToCsvTest, XlsUsedRangeGivesEqualRows) {
  // Dates count in days, so half past eight is 8.5 of 24 parts of a day.
  const double at = EncodeDate(2020, 5, 1) + 8.5 / 24;
  using test::BiffCell;
  std::vector<test::BiffSheet> sheets(2);
  sheets[0].Name = u"First";
  // Rows and columns count from 0 and the cells start at 1, so the used range is three by three:
  // no empty line or column comes first, and the gap in the second row becomes an empty field. The
  // date 29220 is the last day of 1979 and comes out as the number. The line break and the control
  // character inside the last text are dropped.
  sheets[0].Cells = {{1, 1, BiffCell::Text, u"x,\"y\"", 0}, {1, 2, BiffCell::Text, u"中文", 0},
                     {1, 3, BiffCell::Number, u"", 3.25},   {2, 1, BiffCell::Date, u"", at},
                     {2, 3, BiffCell::Date, u"", 29220},    {3, 2, BiffCell::Text, u"A\r\nB\x1B", 0},
                     {3, 3, BiffCell::Number, u"", 42}};
  sheets[1].Name = u"報單";
  sheets[1].Cells = {{0, 0, BiffCell::Text, u"second", 0}};
  const std::string book = WriteFile("book.xls", test::BuildBiffWorkbook(sheets));
  std::string message;
  ASSERT_TRUE(ConvertSheetToCSV(book, "", Folder() + "out.csv", true, message)) << message;
  EXPECT_EQ(Csv(),
            "\"x,\"\"y\"\"\",\"中文\",\"3.25\"\r\n"
            "\"2020/05/01 08:30:00\",\"\",\"29220\"\r\n"
            "\"\",\"AB\",\"42\"\r\n"_b5);
  // The name is passed in Big5 and has to match the UTF-16 name in the workbook.
  ASSERT_TRUE(ConvertXLSToCSV(book, "報單"_b5, Folder() + "out.csv", message)) << message;
  EXPECT_EQ(Csv(), "\"second\"\r\n");
}

TEST_F(SheetToCsvTest, FailuresComeBackAsMessages) {
  std::string message;
  EXPECT_FALSE(ConvertSheetToCSV(Folder() + "none.xls", "", Folder() + "out.csv", true, message));
  EXPECT_EQ(message, "Excel 檔 ["_b5 + Folder() + "none.xls] 不存在 !"_b5);
  EXPECT_FALSE(ConvertSheetToCSV(Folder() + "none.xlsx", "", Folder() + "out.csv", true, message));
  EXPECT_EQ(message, "Excel 檔 ["_b5 + Folder() + "none.xlsx] 不存在 !"_b5);
  // The extension chooses the reader, and content that is no workbook gives the same message from
  // both.
  for (const std::string name : {"bad.xls", "bad.xlsx"}) {
    EXPECT_FALSE(
        ConvertSheetToCSV(WriteFile(name, "not a workbook"), "", Folder() + "out.csv", true, message));
    EXPECT_EQ(message, "開啟工作表時失敗, 請查看是否已被 MS Excel 開啟 !"_b5) << name;
  }
  // None of the failures so far may leave an output file behind.
  EXPECT_FALSE(std::filesystem::exists(FolderPath() / "out.csv"));

  const std::string book = test::BuildBiffWorkbook({{u"S", {{0, 0, test::BiffCell::Text, u"v", 0}}}});
  EXPECT_FALSE(ConvertSheetToCSV(WriteFile("ok.xls", book), "", Folder() + "no/such/out.csv", true, message));
  EXPECT_EQ(message, "存成 ["_b5 + Folder() + "no/such/out.csv] 時失敗 !"_b5);

  // A CSV source is copied byte for byte (a line feed inside a quoted cell
  // is not a line end there); a failed copy has no message.
  EXPECT_TRUE(
      ConvertSheetToCSV(WriteFile("in.CSV", "a,\"b\nc\"\r\nd"), "", Folder() + "out.csv", true, message));
  // The extension is in capitals here, so a CSV source is recognised in either case.
  EXPECT_EQ(Csv(), "a,\"b\nc\"\r\nd");
  EXPECT_FALSE(ConvertSheetToCSV(Folder() + "none.csv", "", Folder() + "out.csv", true, message));
  EXPECT_EQ(message, "");
}

// A sheet whose second row claims a number past the last row a sheet has.
TEST_F(SheetToCsvTest, ARowPastTheSheetsLastRowRefusesTheSheet) {
  // A valid workbook is written first and then altered, which keeps all its other parts intact.
  const std::string path = Folder() + "far.xlsx";
  lxw_workbook* book = workbook_new(ToFsPath(path).string().c_str());
  lxw_worksheet* sheet = workbook_add_worksheet(book, "Data");
  worksheet_write_string(sheet, 0, 0, "first", nullptr);
  worksheet_write_string(sheet, 1, 0, "far", nullptr);
  ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
  // The row's number rewritten in the archive: two thousand million empty
  // lines once stood between the rows.
  int error = 0;
  zip_t* zip = zip_open(ToFsPath(path).string().c_str(), 0, &error);
  ASSERT_NE(zip, nullptr);
  const char* part = "xl/worksheets/sheet1.xml";
  zip_stat_t stat;
  ASSERT_EQ(zip_stat(zip, part, 0, &stat), 0);
  // The size given by zip_stat is the unpacked one, so the whole part fits.
  std::string xml(stat.size, '\0');
  zip_file_t* in = zip_fopen(zip, part, 0);
  ASSERT_EQ(zip_fread(in, xml.data(), stat.size), static_cast<zip_int64_t>(stat.size));
  zip_fclose(in);
  // The number stands in the row element and in the cell's reference, and both are changed so that
  // they agree. The second character tells the two apart: 'r' in the first, '=' in the second.
  for (const std::string from : {"<row r=\"2\"", "r=\"A2\""}) {
    const std::size_t at = xml.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    xml.replace(at, from.size(), from[1] == 'r' ? "<row r=\"2000000000\"" : "r=\"A2000000000\"");
  }
  // With 0 as the last argument libzip does not take over the buffer, and it reads the data only
  // in zip_close, so xml must live until then.
  zip_source_t* source = zip_source_buffer(zip, xml.data(), xml.size(), 0);
  // Success returns the index of the entry, which may be 0.
  ASSERT_GE(zip_file_add(zip, part, source, ZIP_FL_OVERWRITE), 0);
  ASSERT_EQ(zip_close(zip), 0);

  std::string message;
  EXPECT_FALSE(ConvertSheetToCSV(path, "", Folder() + "out.csv", true, message));
  EXPECT_EQ(message, "無法讀取 Excel 檔 ["_b5 + path + "] !\r\n" + "工作表的列號超過 1048576。"_b5);
  EXPECT_FALSE(std::filesystem::exists(FolderPath() / "out.csv"));
}

// A workbook of the given sheet XML (inside <sheetData>) and shared strings
// (inside <sst>), with the fewest parts the reader needs.
void WriteBareXlsx(const std::string& path, const std::string& rows, const std::string& strings) {
  // The parts are linked by name: the r:id of the sheet leads to the relation rId1, whose target
  // is a path below xl/.
  const std::string workbook =
      "<workbook xmlns:r=\"r\"><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
  const std::string relations =
      "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
      "<Relationship Id=\"rId2\" Type=\"x/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>";
  const std::string sheet = "<worksheet><sheetData>" + rows + "</sheetData></worksheet>";
  const std::string shared = "<sst>" + strings + "</sst>";
  int error = 0;
  // Truncating lets a test write the same file name again without keeping old entries.
  zip_t* zip = zip_open(ToFsPath(path).c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(zip, nullptr);
  // The pairs hold pointers to the strings above, not copies, because libzip reads the texts only
  // when the archive is closed.
  for (const auto& [name, text] : {std::pair{"xl/workbook.xml", &workbook},
                                   {"xl/_rels/workbook.xml.rels", &relations},
                                   {"xl/worksheets/sheet1.xml", &sheet},
                                   {"xl/sharedStrings.xml", &shared}}) {
    zip_source_t* source = zip_source_buffer(zip, text->data(), text->size(), 0);
    ASSERT_GE(zip_file_add(zip, name, source, ZIP_FL_OVERWRITE), 0);
  }
  ASSERT_EQ(zip_close(zip), 0);
}

// Small workbooks whose cells would fill the memory are refused with the
// limit named, while the heap stays far below what reading them took.
TEST_F(SheetToCsvTest, HostileWorkbooksAreRefusedWithTheirLimitWithinAHeapCeiling) {
  constexpr std::size_t kMegabyte = 1024 * 1024;
  std::string farRight, oneString;
  // XFD is column 16384. The cells that are present number 200,000, far below the limit of
  // 2,000,000, so the gaps before them must count: 122 rows make 1,998,848 and the next one goes
  // over.
  for (int row = 1; row <= 200'000; ++row)
    farRight +=
        "<row r=\"" + std::to_string(row) + "\"><c r=\"XFD" + std::to_string(row) + "\"><v>1</v></c></row>";
  // Each cell points at shared string 0. With a text of one megabyte, 64 uses reach the 67108864
  // bytes allowed, though the file holds that text once.
  for (int row = 1; row <= 100'000; ++row) oneString += "<row><c t=\"s\"><v>0</v></c></row>";
  // Row elements without cells, all numbered 1, and empty shared strings:
  // each costs its bookkeeping alone.
  std::string sameRow, emptyStrings;
  // Counting from 0 up to the limit gives one more than is allowed: 200,001 rows here and
  // 1,000,001 strings below.
  for (int row = 0; row <= 200'000; ++row) sameRow += "<row r=\"1\"/>";
  for (int item = 0; item <= 1'000'000; ++item) emptyStrings += "<si/>";
  // Rows is a pointer, so two cases can share one large text without copying it.
  const struct {
    const char* Name;
    const std::string* Rows;
    std::string Strings;
    std::string Said;
  } cases[] = {
      {"wide.xlsx", &farRight, "", "活頁簿的儲存格數超過上限 2000000。"_b5},
      {"repeated.xlsx", &oneString, "<si><t>" + std::string(kMegabyte, 'x') + "</t></si>",
       "工作表的文字 (bytes)超過上限 67108864。"_b5},
      {"rows.xlsx", &sameRow, "", "活頁簿的列數超過上限 200000。"_b5},
      {"strings.xlsx", &oneString, emptyStrings, "活頁簿的共用文字超過上限 1000000 筆。"_b5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string path = Folder() + c.Name;
    WriteBareXlsx(path, *c.Rows, c.Strings);
    std::string message;
    bool converted = true;
    // The inputs are built before this call, so only the growth during the conversion is measured.
    const std::size_t peak = test::PeakHeapGrowth(
        [&] { converted = ConvertSheetToCSV(path, "", Folder() + "out.csv", true, message); });
    EXPECT_FALSE(converted);
    EXPECT_EQ(message, "無法讀取 Excel 檔 ["_b5 + path + "] !\r\n" + c.Said) << Big5ToUtf8(message);
    EXPECT_FALSE(std::filesystem::exists(FolderPath() / "out.csv"));
    // The ceiling is checked only where the heap can be measured; the refusals are checked
    // everywhere.
    if (test::HeapMeasured()) {
      EXPECT_LT(peak, 256 * kMegabyte);
    }
  }
  // The same reader takes a workbook of that make within the limits.
  WriteBareXlsx(Folder() + "fine.xlsx", "<row><c t=\"s\"><v>0</v></c><c r=\"C1\"><v>2.5</v></c></row>",
                "<si><t>a&amp;b</t></si>");
  std::string message;
  ASSERT_TRUE(ConvertSheetToCSV(Folder() + "fine.xlsx", "", Folder() + "out.csv", true, message)) << message;
  // The cell without a reference takes the first column and the next one says C, so an empty field
  // stands for B. The entity in the text is decoded.
  EXPECT_EQ(Csv(), "\"a&b\",\"\",\"2.5\"\r\n");
  // A sheet cut short or with a stray end tag is refused, not read in part.
  for (const char* rows : {"<row><c><v>1</v></c>", "<row><c><v>1</v></c></row></row>"}) {
    // The first text leaves its row open when the sheet data ends, and the second closes a row
    // twice.
    WriteBareXlsx(Folder() + "cut.xlsx", rows, "");
    EXPECT_FALSE(ConvertSheetToCSV(Folder() + "cut.xlsx", "", Folder() + "cut.csv", true, message)) << rows;
    EXPECT_NE(message.find("工作表的內容不是完整的 XML。"_b5), std::string::npos) << rows;
  }
}

TEST(GetCSVFieldTest, Fields) {
  struct Case {
    std::string Line;
    int N;
    std::string Field;
  };
  // Fields count from 1, and 0 or a number past the end gives an empty text. Outer quotes go, a
  // doubled quote inside becomes one, and blanks after an unquoted field are dropped. The last
  // line has a Big5 character whose second byte is the backslash code, which must not be taken as
  // an escape for the closing quote.
  const std::vector<Case> cases = {
      {"a,\"b,c\",d", 2, "b,c"},
      {"a,\"b,c\",d", 3, "d"},
      {"\"say \"\"hi\"\"\",x", 1, "say \"hi\""},
      {"a,b,c", 5, ""},
      {"a,b,c", 0, ""},
      {"  a,b  ", 2, "b"},
      {"a,,c", 2, ""},
      {"\"\xA4\xA4\",\"\xB3\\\"", 2, "\xB3\\"},
  };
  for (const Case& c : cases) EXPECT_EQ(GetCSVField(c.Line, c.N), c.Field) << c.Line << " " << c.N;
}

}  // namespace
}  // namespace vyr
