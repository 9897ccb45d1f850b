// Query results written to workbooks: per-value names, the plain sheet, the
// filled template with its detail and footer, and the record-level file,
// on both engines, read back with the project's XLSX reader.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "filemgr/reports/DBToExcelExport.h"
#include "formats/spreadsheet/XlsxWorkbook.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "print/office/ExcelExport.h"
#include "print/office/OfficeParts.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

using namespace literals;
using spreadsheet::XlsxCellKind;
using spreadsheet::XlsxRow;

// An output ending in a slash is a folder, and the name is made from the values, joined by "-".
// Otherwise the output is a pattern whose field placeholders are replaced by the values, and its
// extension gives way to the one passed in. Blanks and characters such as "/" or "|" become "_",
// an empty value gets a fixed name, and a value of just ".." becomes "__".
TEST(DBToExcelNames, PerValueWorkbooksStayInTheirFolder) {
  struct Case {
    const char* Output;
    const char* First;
    const char* Second;
    const char* Expected;
  };
  const Case cases[] = {
      {"/out/", "A/B", "", "/out/A_B.xlsx"},
      {"/out/", "", "", "/out/檔名空白.xlsx"},
      {"/out/", "C1", "X 2", "/out/C1-X_2.xlsx"},
      {"/out/", "../../etc", "", "/out/.._.._etc.xlsx"},
      {"/out/", "..", "", "/out/__.xlsx"},
      {"/out/報表資料欄1_資料欄2.XLS", "C1", "X", "/out/報表C1_X.xlsx"},
      {"/out/R資料欄.XLS", "..", "", "/out/R__.xlsx"},
      {"/out/R資料欄1.XLS", "a\\b|c", "", "/out/Ra_b_c.xlsx"},
      // A field name in the folder part does not let a value pick the folder.
      {"/out/資料欄1/R.XLS", "..", "", "/out/資料欄1/R.xlsx"},
  };
  // The function works on Big5 text, so the UTF-8 literals are converted on the way in and the
  // result on the way out.
  for (const Case& c : cases)
    EXPECT_EQ(Big5ToUtf8(PerValueWorkbookName(Utf8ToBig5(c.Output), Utf8ToBig5(c.First), Utf8ToBig5(c.Second),
                                              ".xlsx")),
              c.Expected)
        << c.Output << " " << c.First;
  // A Chinese character whose trail byte is "\" or "|" stays whole.
  EXPECT_EQ(WorkbookNamePart("\xA5\\\xA6|"), "\xA5\\\xA6|");
}

// Takes ints so that values above 127 can stand in a braced list without narrowing, and so that
// zero bytes are kept, which would end a string literal.
std::string RecordBytes(std::initializer_list<int> bytes) {
  std::string out;
  for (int b : bytes) out += static_cast<char>(b);
  return out;
}

TEST(DBToExcelRecords, CellRecordsByteByByte) {
  // 300 fits the integer cell; 70000 and -1 do not and go as numbers.
  EXPECT_EQ(XlsIntegerRecord(1, 2, 300), RecordBytes({2, 0, 11, 0, 1, 0, 2, 0, 0, 0, 0, 0x2C, 1, 0, 0}));
  // Each record starts with its type and body length, two bytes each, low byte first, then row and
  // column. Here the body is 15 bytes: 7 fixed ones and an 8-byte double, whose last bytes for
  // 70000 are 17 F1 40.
  EXPECT_EQ(XlsIntegerRecord(0, 0, 70000),
            RecordBytes({3, 0, 15, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x17, 0xF1, 0x40}));
  EXPECT_EQ(XlsIntegerRecord(0, 1, -1),
            RecordBytes({3, 0, 15, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF0, 0xBF}));
  // A line break inside the text shrinks from CR LF to LF and the one at the end is dropped,
  // leaving 3 bytes. The body length is therefore 8 + 3 = 11.
  EXPECT_EQ(XlsTextRecord(3, 0, "a\r\nb\r\n"),
            RecordBytes({4, 0, 11, 0, 3, 0, 0, 0, 0, 0, 0, 3, 'a', '\n', 'b'}));
  // 300 bytes are cut to 255, and not inside a Chinese character.
  const std::string cut = XlsTextRecord(0, 0, std::string(300, 'x'));
  ASSERT_EQ(cut.size(), 4u + 8 + 255);
  // The body length is 8 + 255 = 263, or 0x0107, written as 07 01.
  EXPECT_EQ(cut.substr(2, 2), RecordBytes({(8 + 255) & 0xFF, 1}));
  // The text length has a single byte, at offset 11, which is why text cannot go beyond 255 bytes.
  EXPECT_EQ(static_cast<unsigned char>(cut[11]), 255);
  // One "x" and 127 two-byte characters fill exactly 255 bytes, so the cut falls between
  // characters and the last one is dropped whole.
  const std::string chinese = XlsTextRecord(0, 0, "x" + std::string(254, '\xA4') + "\xA4\x40");
  EXPECT_EQ(static_cast<unsigned char>(chinese[11]), 255);
  // Here 127 characters take 254 bytes and the next one spans bytes 255 and 256, with "z" as its
  // trail byte. Keeping 255 would split it, so the cut moves back to 254.
  EXPECT_EQ(XlsTextRecord(0, 0, std::string(255, '\xA4') + "z").size(), 4u + 8 + 254);
}

// Fixture for the exports, run once for each database engine. Tests fill table `XQ`, adjust the
// request from `Request()`, export, and read the written file back.
class DBToExcelTest : public DbEngineTest {
 protected:
  void SetUp() override {
    DbEngineTest::SetUp();
    // A skip in the base class leaves only the base `SetUp`, so without this check the code would
    // go on to use a database that was not prepared.
    if (IsSkipped()) return;
    TableDef def;
    def.Name = "XQ";
    def.Field("Customer", FieldKind::String, 20)
        .Field("Amount", FieldKind::Float)
        .Field("Qty", FieldKind::Integer)
        .Field("AppDate", FieldKind::Date)
        .Field("Note", FieldKind::Memo);
    db->CreateTable(def);
  }

  // A date of 0 leaves `AppDate` unset, which gives the tests a row with a null date.
  void AddRow(const std::string& customer, double amount, int qty, TDateTime date,
              const std::string& note = {}) {
    Table table("XQ");
    table.Open();
    table.Append();
    table.FieldByName("Customer").SetAsString(customer);
    table.FieldByName("Amount").SetAsFloat(amount);
    table.FieldByName("Qty").SetAsInteger(qty);
    if (date > 0) table.FieldByName("AppDate").SetAsDateTime(date);
    table.FieldByName("Note").SetAsString(note);
    table.Post();
  }

  // A query source with a bound parameter. Rows come out by ascending `Qty` and not in the order
  // they were added, so `Qty` decides which row a test expects where. Callers change the fields
  // they need before exporting.
  DBToExcelExport Request() {
    DBToExcelExport request;
    request.SourceKind = 2;
    request.SourceName = "FileXRep";
    request.TransferSQL =
        "SELECT `Customer`, `Amount`, `Qty`, `AppDate`, `Note` FROM `XQ` WHERE `Qty` >= :Q ORDER BY `Qty`";
    request.TransferParams.emplace_back("Q");
    request.TransferParams.back().SetAsInteger(0);
    return request;
  }

  // A workbook that fails to open is recorded as a test failure, but the helper still returns. A
  // sheet index past the end yields no rows, so callers check the size before indexing.
  static std::vector<XlsxRow> ReadBack(const std::string& path, int sheet = 0,
                                       std::vector<std::string>* names = nullptr) {
    spreadsheet::XlsxWorkbook workbook;
    EXPECT_TRUE(workbook.Open(path)) << Big5ToUtf8(path);
    std::vector<XlsxRow> rows;
    if (names) *names = workbook.SheetNames();
    if (workbook.SheetNames().size() > static_cast<std::size_t>(sheet)) workbook.ReadSheet(sheet, rows);
    return rows;
  }

  // Row and column count from 0. The row is found by its stored index, not its place in the list,
  // as a sheet may leave out rows. A missing cell and an empty one both give "". Numbers print
  // with the stream's default six significant digits: 70000 stays "70000", but 1234567 would
  // become "1.23457e+06".
  static std::string Text(const std::vector<XlsxRow>& rows, int row, int column) {
    for (const XlsxRow& r : rows)
      if (r.Index == row && static_cast<std::size_t>(column) < r.Cells.size()) {
        const auto& cell = r.Cells[column];
        if (cell.Kind == XlsxCellKind::Text) return cell.Text;
        if (cell.Kind == XlsxCellKind::Empty) return {};
        std::ostringstream number;
        number << cell.Number;
        return number.str();
      }
    return {};
  }

  // Opened in binary mode so that no platform translates line ends before the bytes are compared.
  static std::string FileBytes(const std::string& path) {
    std::ifstream in(ToFsPath(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

// 2026-03-05 as a day count.
constexpr TDateTime kMarch5 = 46086;

// By `Qty` the rows arrive as blank, Chinese, then both "A/B" rows, so three workbooks are
// written. The "/" in the value becomes "_" in the file name.
TEST_P(DBToExcelTest, OneWorkbookPerCustomerReadsBack) {
  AddRow("A/B", 1234.5, 3, kMarch5, "line 1\r\nline 2\r\n");
  AddRow("", 2, 1, 0);
  AddRow("A/B", -7.25, 70000, kMarch5);
  AddRow("\xB3\xF8\xC3\xF6", 5, 2, kMarch5);
  DBToExcelExport request = Request();
  request.UseTemplate = false;
  request.WriteFieldNames = true;
  request.OneFilePerValue = true;
  request.FileNameFields = "Customer";
  request.OutputFile = Folder();
  request.ExportToExcel();
  EXPECT_TRUE(request.Succeeded) << Big5ToUtf8(request.Title());
  // The request keeps the folder it was given; the names of the single workbooks are not written
  // back to it.
  EXPECT_EQ(request.OutputFile, Folder());
  EXPECT_TRUE(ui->Texts().empty());

  std::vector<std::string> sheets;
  const auto ab = ReadBack(Folder() + "A_B.xlsx", 0, &sheets);
  EXPECT_EQ(sheets, std::vector<std::string>{"FileXRep"});
  // One row of field names and the two records of "A/B", with `Qty` 3 before 70000.
  ASSERT_EQ(ab.size(), 3u);
  EXPECT_EQ(Text(ab, 0, 0), "Customer");
  EXPECT_EQ(Text(ab, 0, 4), "Note");
  EXPECT_EQ(Text(ab, 1, 1), "1234.5");
  EXPECT_EQ(Text(ab, 1, 2), "3");
  // A date is stored as a day count in a date cell, not as text.
  EXPECT_EQ(ab[1].Cells[3].Kind, XlsxCellKind::Date);
  EXPECT_EQ(ab[1].Cells[3].Number, kMarch5);
  EXPECT_EQ(Text(ab, 1, 4), "line 1\nline 2");
  EXPECT_EQ(Text(ab, 2, 2), "70000");
  // The blank value goes to its own workbook, without a date cell for date 0.
  const auto blank = ReadBack(Folder() + Utf8ToBig5("檔名空白.xlsx"));
  ASSERT_EQ(blank.size(), 2u);
  EXPECT_EQ(Text(blank, 1, 1), "2");
  // The reader may leave out trailing cells or return them as empty; both mean that no date was
  // written.
  EXPECT_TRUE(blank[1].Cells.size() <= 3 || blank[1].Cells[3].Kind == XlsxCellKind::Empty);
  const auto chinese = ReadBack(Folder() + "\xB3\xF8\xC3\xF6.xlsx");
  EXPECT_EQ(Text(chinese, 1, 0), Big5ToUtf8("\xB3\xF8\xC3\xF6"));
  EXPECT_FALSE(std::filesystem::exists(FolderPath().parent_path() / "B.xlsx"));
}

// The template has a title in row 1, the detail in row 2, a footer between the markers in rows 3
// and 5, and a row below them. Two records turn this into the title, details in rows 2 and 3, and
// the footer in row 4. Rows and columns count from 1 here.
TEST_P(DBToExcelTest, TemplateRepeatsTheDetailAndWritesTheFooterOnce) {
  AddRow("C1", 1234.5, 3, kMarch5);
  AddRow("C2", 0.5, 4, 0);
  ExcelSheet model;
  model.Name = "RPT";
  model.Rows[1][1].Text = "Report";
  const char* const tokens[] = {"<DETAILNO>", "<Customer>", "<Amount.VCOMMA.2>",   "<AppDate>",
                                "<Nope>",     "<Qty.VSTR>", "<AppDate.yyyy-mm-dd>"};
  for (int c = 0; c < 7; ++c) {
    model.Rows[2][c + 1].Text = tokens[c];
    model.Rows[2][c + 1].Format.Bold = true;
  }
  // This merge lies in the detail row, so it must be repeated for each record: row 2 and, for the
  // second one, row 3.
  model.Merges.push_back({2, 6, 2, 7});
  model.Rows[3][1].Text = "::StartFooter::";
  model.Rows[4][2].Text = "Total";
  model.Rows[4][3].Text = "-";
  model.Merges.push_back({4, 2, 4, 3});
  // The two markers are written in different letter case, and both must still be recognised.
  model.Rows[5][1].Text = "::ENDFOOTER::";
  model.Rows[6][1].Text = "dropped";
  model.LastRow = 6;
  model.LastColumn = 7;
  const std::string templateFile = Folder() + "T.xlsx";
  ASSERT_TRUE(WriteExcelSheets(templateFile, {model}));
  // The output keeps its other sheet; a sheet of the template's name is replaced.
  ExcelSheet other, old;
  other.Name = "Keep";
  other.Rows[1][1].Text = "kept";
  old.Name = "rpt";
  old.Rows[9][9].Text = "old";
  const std::string output = Folder() + "out.xlsx";
  ASSERT_TRUE(WriteExcelSheets(output, {old, other}));

  DBToExcelExport request = Request();
  request.TemplateFile = templateFile;
  // The name differs from the template's "RPT" only in case, and so does the old sheet in the
  // output. All three are treated as the same sheet.
  request.SheetName = "rpt";
  request.OutputFile = output;
  request.ExportToExcel();
  ASSERT_TRUE(request.Succeeded) << Big5ToUtf8(request.Title());

  std::vector<ExcelSheet> sheets;
  ASSERT_TRUE(ReadExcelSheets(output, sheets));
  // The old "rpt" came first, yet "Keep" is now first: the filled sheet is put after the sheets
  // that remain.
  ASSERT_EQ(sheets.size(), 2u);
  EXPECT_EQ(sheets[0].Name, "Keep");
  const ExcelSheet& out = sheets[1];
  EXPECT_EQ(out.Find(1, 1)->Text, "Report");
  // `<DETAILNO>` numbers the records from 1 and is written as a number.
  EXPECT_EQ(out.Find(2, 1)->Number, 1);
  EXPECT_EQ(out.Find(3, 1)->Number, 2);
  EXPECT_EQ(out.Find(2, 2)->Text, "C1");
  EXPECT_EQ(out.Find(2, 3)->Text, "1,234.50");
  EXPECT_EQ(out.Find(3, 3)->Text, "0.50");
  // A plain date token gives a numeric date cell, while the same field with a format, in column 7,
  // gives text. `.VSTR` likewise turns the quantity into the text "4".
  EXPECT_TRUE(out.Find(2, 4)->IsNumber);
  EXPECT_EQ(out.Find(2, 4)->Number, kMarch5);
  // Date 0 and an unknown token leave their cells empty, formats kept.
  EXPECT_FALSE(out.Find(3, 4)->IsNumber);
  // `Find` gives null for a cell that does not exist, so reading through it also requires the
  // emptied cell to be there still.
  EXPECT_EQ(out.Find(3, 4)->Text, "");
  EXPECT_EQ(out.Find(2, 5)->Text, "");
  EXPECT_TRUE(out.Find(3, 5)->Format.Bold);
  EXPECT_EQ(out.Find(3, 6)->Text, "4");
  EXPECT_EQ(out.Find(2, 7)->Text, "2026-03-05");
  // The footer follows the last copy; the markers and what lay below are gone.
  EXPECT_EQ(out.Find(4, 2)->Text, "Total");
  EXPECT_EQ(out.LastRow, 4);
  // Nothing of the replaced sheet may remain, such as its cell at row 9, column 9.
  EXPECT_EQ(out.Find(9, 9), nullptr);
  // The footer's merged range comes back with the footer, here at its old place.
  EXPECT_EQ(out.Merges, (std::vector<ExcelMerge>{{2, 6, 2, 7}, {3, 6, 3, 7}, {4, 2, 4, 3}}));
}

// The template's pictures: the logo above stays, one in the detail rows
// repeats with each record, the footer's follows the footer, and one below
// the end marker goes with the rows there.
TEST_P(DBToExcelTest, TemplatePicturesRepeatWithTheDetailAndFollowTheFooter) {
  // Three records fill rows 2 to 4 of the output, so the footer begins in row 5.
  AddRow("C1", 1, 1, 0);
  AddRow("C2", 2, 2, 0);
  AddRow("C3", 3, 3, 0);
  ExcelSheet model;
  model.Name = "RPT";
  model.Rows[1][1].Text = "Report";
  model.Rows[2][1].Text = "<Customer>";
  model.Rows[3][1].Text = "::StartFooter::";
  model.Rows[5][2].Text = "Signed";
  model.Rows[6][1].Text = "::EndFooter::";
  model.LastRow = 6;
  model.LastColumn = 2;
  const std::string png = test::PngImage(8, 8, Qt::green);
  // The description carries the picture's row in the template, so each picture found in the output
  // can be traced back to where it came from.
  const auto picture = [&png](int row, int column) {
    return ExcelPicture{row, column, 1, 2, 16, 8, png, "p" + std::to_string(row)};
  };
  // In order: beside the title, in the detail row, on the blank first row of the footer, and below
  // the end marker.
  model.Pictures = {picture(1, 3), picture(2, 3), picture(4, 2), picture(7, 1)};
  const std::string templateFile = Folder() + "P.xlsx";
  ASSERT_TRUE(WriteExcelSheets(templateFile, {model}));

  DBToExcelExport request = Request();
  request.TemplateFile = templateFile;
  request.SheetName = "RPT";
  request.OutputFile = Folder() + "pictures.xlsx";
  request.ExportToExcel();
  ASSERT_TRUE(request.Succeeded) << Big5ToUtf8(request.Title());
  std::vector<ExcelSheet> sheets;
  ASSERT_TRUE(ReadExcelSheets(request.OutputFile, sheets));
  ASSERT_EQ(sheets.size(), 1u);
  EXPECT_EQ(sheets[0].Find(4, 1)->Text, "C3");
  EXPECT_EQ(sheets[0].Find(5, 2)->Text, "Signed");
  // A multiset ignores the order in which pictures are stored but still counts duplicates, so a
  // picture placed twice on one row would fail the comparison.
  std::multiset<std::pair<int, std::string>> placed;
  for (const ExcelPicture& p : sheets[0].Pictures) {
    EXPECT_EQ(p.Image, png);
    placed.insert({p.Row, p.Description});
  }
  // The footer is written from its first filled row on, below the three
  // records: the picture on its blank first row goes with it.
  EXPECT_EQ(placed, (std::multiset<std::pair<int, std::string>>{
                        {1, "p1"}, {2, "p2"}, {3, "p2"}, {4, "p2"}, {5, "p4"}}));
}

// The old record-level format is compared as a whole file. The condition is `<>` here, as the
// usual `>= 0` would drop the row with `Qty` -1, which has to go out as a number record.
TEST_P(DBToExcelTest, RecordFileByteByByte) {
  AddRow("AB", 2.5, 70000, kMarch5);
  AddRow("C", 0, -1, 0);
  DBToExcelExport request = Request();
  request.TransferSQL =
      "SELECT `Customer`, `Amount`, `Qty`, `AppDate` FROM `XQ` WHERE `Qty` <> :Q ORDER BY `Customer`";
  request.UseTemplate = false;
  request.UseOldMethod = true;
  request.WriteFieldNames = true;
  request.OutputFile = Folder() + "OLD.XLS";
  request.ExportToExcel();
  ASSERT_TRUE(request.Succeeded) << Big5ToUtf8(request.Title());
  // The cell records come from the same builders that `CellRecordsByteByByte` checks against
  // literal bytes. Dates are written as text in this format, and the second row has no record for
  // its missing date, while its amount of 0 is written.
  const std::string expected =
      RecordBytes({9, 8, 6, 0, 0, 0, 0x10, 0, 0, 0}) +
      RecordBytes({0, 2, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}) + XlsTextRecord(0, 0, "Customer") +
      XlsTextRecord(0, 1, "Amount") + XlsTextRecord(0, 2, "Qty") + XlsTextRecord(0, 3, "AppDate") +
      XlsTextRecord(1, 0, "AB") + XlsNumberRecord(1, 1, 2.5) + XlsIntegerRecord(1, 2, 70000) +
      XlsTextRecord(1, 3, "2026/03/05") + XlsTextRecord(2, 0, "C") + XlsNumberRecord(2, 1, 0) +
      XlsNumberRecord(2, 2, -1) + RecordBytes({10, 0, 0, 0});
  EXPECT_EQ(FileBytes(request.OutputFile), expected);
}

// Stops on the second row.
class StoppingView : public DBToExcelView {
 public:
  // Keeps a reference, so the request must outlive the view.
  explicit StoppingView(DBToExcelExport& request) : request_(request) {}
  void ShowTitle(const std::string&) override {}
  void ShowWorkbookName(const std::string&) override {}
  void StartProgress(int maximum) override { Maximum = maximum; }
  void StepProgress() override {
    // The stop is requested from inside the export's own progress call, and just once, since the
    // comparison is for exactly 2.
    if (++steps_ == 2) request_.RequestStop();
  }
  void HideWindow() override { Hidden = true; }
  // Starts at -1, so that a progress bar that was never started can be told from one with no
  // records.
  int Maximum = -1;
  bool Hidden = false;

 private:
  DBToExcelExport& request_;
  int steps_ = 0;
};

// Four requests fail one after another, and each adds one message. The messages are compared as a
// full list at the end, which also shows that none is told twice.
TEST_P(DBToExcelTest, FailuresAndStopAreToldAndWriteNothing) {
  AddRow("A", 1, 1, 0);
  AddRow("B", 2, 2, 0);
  AddRow("C", 3, 3, 0);
  DBToExcelExport request = Request();
  request.UseTemplate = false;
  request.OutputFile = Folder() + "plain.xls";
  StoppingView view(request);
  request.SetView(&view);
  request.ExportToExcel();
  EXPECT_FALSE(request.Succeeded);
  EXPECT_TRUE(view.Hidden);
  // The progress maximum is the number of records, known before the first row is written.
  EXPECT_EQ(view.Maximum, 3);
  // The extension is corrected to .xlsx even though the export was stopped.
  EXPECT_EQ(request.OutputFile, Folder() + "plain.xlsx");
  EXPECT_FALSE(std::filesystem::exists(ToFsPath(request.OutputFile)));
  // The view is declared after the request and so is destroyed first; this keeps the request from
  // holding a pointer to it.
  request.SetView(nullptr);

  DBToExcelExport unknown = Request();
  unknown.OneFilePerValue = true;
  // Fields are joined by "+", and a format may follow a dot. The message names only the field,
  // `[Missing]`, without its format.
  unknown.FileNameFields = "Customer+Missing.yyyy";
  unknown.OutputFile = Folder();
  unknown.ExportToExcel();
  DBToExcelExport table = Request();
  table.SourceKind = 1;
  // The whole text is taken as one table name, which cannot be opened; the check at the end
  // confirms that `XQ` still exists.
  table.SourceName = "XQ`; DROP TABLE XQ";
  table.ExportToExcel();
  DBToExcelExport noTemplate = Request();
  noTemplate.TemplateFile = Folder() + "none.xlsx";
  noTemplate.SheetName = "S";
  noTemplate.OutputFile = Folder() + "t.xlsx";
  noTemplate.ExportToExcel();
  EXPECT_EQ(ui->Texts(),
            (std::vector<std::string>{"由使用者中止 !", "用作 Excel 檔名的資料庫欄位名稱 [Missing] 錯誤 !",
                                      "開啟 XQ`; DROP TABLE XQ 失敗 !",
                                      "找不到 " + Big5ToUtf8(Folder()) + "none.xlsx"}));
  EXPECT_TRUE(db->TableExists("XQ"));
}

// A workbook needs at least one sheet, so replacing the only one is a case of its own. The old
// sheet "xq" matches the new name apart from case and must give way to it.
TEST_P(DBToExcelTest, TableSourceWritesItsRowsAndReplacesALoneSheet) {
  AddRow("A", 1, 1, 0);
  ExcelSheet alone;
  alone.Name = "xq";
  alone.Rows[5][5].Text = "old";
  const std::string output = Folder() + "t.xlsx";
  ASSERT_TRUE(WriteExcelSheets(output, {alone}));
  DBToExcelExport request;
  request.SourceKind = 1;
  // The ".DB" ending is dropped: the table opened and the sheet written are both called "XQ".
  request.SourceName = "XQ.DB";
  request.UseTemplate = false;
  request.OutputFile = output;
  request.ExportToExcel();
  ASSERT_TRUE(request.Succeeded) << Big5ToUtf8(request.Title());
  EXPECT_EQ(request.RecordCount, 1);
  std::vector<std::string> names;
  const auto rows = ReadBack(output, 0, &names);
  EXPECT_EQ(names, std::vector<std::string>{"XQ"});
  // Just the record: field names are not written unless asked for, and the old cell in row 5 is
  // gone.
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(Text(rows, 0, 0), "A");
}

// Each `TEST_P` above runs once per engine; the plain `TEST` cases need no database and run once.
INSTANTIATE_TEST_SUITE_P(Engines, DBToExcelTest, ::testing::Values("SQLite", "MariaDB"), EngineName);

}  // namespace
}  // namespace vyr::test
