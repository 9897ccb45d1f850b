// The hub's tools over the open table: the tariff check of its rows, the text
// typed into date and tariff-code cells, the row's picture, the CSV and
// workbook exports and the printout's layout.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/Global.h"
#include "common/text/CodeTexts.h"
#include "dbadmin/HubDataRules.h"
#include "dbadmin/TablePrintout.h"
#include "platform/db/Table.h"
#include "platform/report/TextMeasurer.h"
#include "platform/system/DateTime.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "print/office/ExcelExport.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

using namespace vyr::literals;

// Every character is 7 dots wide, every line 16 dots high.
class FixedMeasurer : public TextMeasurer {
 public:
  // The size is in bytes, so a Big5 character of two bytes measures 14 dots.
  double TextWidth(const FontSpec&, std::string_view big5) override {
    return 7.0 * static_cast<double>(big5.size());
  }
  FontMetrics Metrics(const FontSpec&) override { return {12, 4, 16}; }
};

// Gives each test a Goods table with one row and runs the hub's tools over it. The row holds what
// is easily lost on the way out: leading zeros, quotes, a fraction, a zero and a date left Null.
// Tests that need more add a row or a table of their own, and exports are read back from files
// under Folder().
class HubToolsTest : public MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    TableDef def;
    def.Name = "Goods";
    def.Field("Code", FieldKind::String, 10, true)
        .Field("Name", FieldKind::String, 80)
        .Field("Price", FieldKind::Float)
        .Field("Qty", FieldKind::Integer)
        .Field("Empty", FieldKind::Date)
        .Field("Taxed", FieldKind::Boolean)
        .PrimaryKey("Code");
    db->CreateTable(def);
    Table rows("Goods");
    rows.Open();
    rows.Append();
    rows.FieldByName("Code").SetAsString("00123");
    rows.FieldByName("Name").SetAsString("He said \"hi\"");
    // A quarter has an exact binary form, so the value can be compared after its trip through a
    // workbook.
    rows.FieldByName("Price").SetAsFloat(123456.25);
    // The zero is stored on purpose, so that it can be told from the Null in Empty.
    rows.FieldByName("Qty").SetAsInteger(0);
    rows.FieldByName("Taxed").SetAsBoolean(true);
    rows.Post();
  }
};

TEST_F(HubToolsTest, TariffTablesCheckTheirCodes) {
  // The table name is matched in any case and may carry a suffix such as Old, yet CCCode2d is left
  // out.
  EXPECT_TRUE(ChecksTariffCodes("CCCode"));
  EXPECT_TRUE(ChecksTariffCodes("cccodeOld"));
  EXPECT_FALSE(ChecksTariffCodes("CCCode2d"));
  EXPECT_FALSE(ChecksTariffCodes("Goods"));
  std::string code = "0101210000";
  // The code is passed by reference: ten digits are accepted and gain their check digit in place.
  // The result is the message to show, empty when the row may be posted.
  EXPECT_EQ(CheckTariffCodeOnPost(code), "");
  EXPECT_EQ(code, "0101210000" + CCCCodeCheckDigit("0101210000"));
  // This row is no tariff code at all, but it must pass or it could not be posted.
  std::string marker = "0000VerDate";
  EXPECT_EQ(CheckTariffCodeOnPost(marker), "");
  std::string empty;
  EXPECT_EQ(CheckTariffCodeOnPost(empty), "稅則號列不可為空白 !"_b5);
  std::string wrong = "01012100009";
  // The eleventh digit must be wrong whatever the right one is, so 8 is used when 9 happens to be
  // correct.
  if (CCCCodeCheckDigit("0101210000") == "9") wrong = "01012100008";
  EXPECT_EQ(CheckTariffCodeOnPost(wrong), "稅則號列 ["_b5 + wrong + "] 不合編碼規則 !"_b5);
}

TEST_F(HubToolsTest, CsvKeepsLeadingZerosAndQuotes) {
  Table rows("Goods");
  rows.Open();
  const std::string path = Folder() + "goods.csv";
  std::string error;
  ASSERT_TRUE(ExportRowsToCsv(rows, {"Code", "Name", "Price", "Qty", "Empty", "Taxed"}, path, error))
      << error;
  // Binary mode keeps the line breaks as they were written, so the CRLF checks hold on every
  // platform.
  std::ifstream file(ToFsPath(path), std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  const std::string text = bytes.str();
  // Adding 2 takes the line break into the compared text, so the heading must end in CRLF.
  EXPECT_EQ(text.substr(0, text.find("\r\n") + 2),
            "\"Code\",\"Name\",\"Price\",\"Qty\",\"Empty\",\"Taxed\"\r\n");
  // The first record starts right after the heading's break. The apostrophe makes a spreadsheet
  // keep 00123 as text instead of turning it into 123, and quotes inside a value are doubled.
  EXPECT_EQ(text.find("\"'00123\",\"He said \"\"hi\"\"\","), text.find("\r\n") + 2) << text;
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
  // The folder does not exist, so the file cannot be created; the failure comes back as false with
  // a text.
  EXPECT_FALSE(ExportRowsToCsv(rows, {}, Folder() + "missing/goods.csv", error));
  EXPECT_FALSE(error.empty());
}

TEST_F(HubToolsTest, WorkbooksHoldTypedCellsOfAllOrTheShownColumns) {
  Table rows("Goods");
  rows.Open();
  // This second record has a date and a seven-digit number. Its code sorts after 00123, so it
  // lands in row 3 of the sheet, below the headings and the first record.
  rows.Append();
  rows.FieldByName("Code").SetAsString("B7");
  rows.FieldByName("Qty").SetAsInteger(1234567);
  rows.FieldByName("Empty").SetAsDateTime(EncodeDate(2026, 3, 5));
  rows.Post();
  const std::vector<std::string> titles{"Code", "品名"_b5, "Price", "Qty", "Date", "Taxed"};
  const std::string all = Folder() + "all.xlsx";
  std::string error;
  // An empty list of flags exports every column.
  ASSERT_TRUE(ExportRowsToWorkbook(rows, titles, {}, all, error)) << error;
  std::vector<ExcelSheet> sheets;
  ASSERT_TRUE(ReadExcelSheets(all, sheets));
  ASSERT_EQ(sheets.size(), 1u);
  const ExcelSheet& sheet = sheets[0];
  // Rows and columns count from 1, and row 1 holds the titles given, not the field names.
  EXPECT_EQ(sheet.Find(1, 2)->Text, "品名"_b5);
  EXPECT_EQ(sheet.Find(2, 1)->Text, "00123") << "a code stays a text";
  EXPECT_FALSE(sheet.Find(2, 1)->IsNumber);
  ASSERT_NE(sheet.Find(2, 3), nullptr);
  EXPECT_TRUE(sheet.Find(2, 3)->IsNumber);
  EXPECT_DOUBLE_EQ(sheet.Find(2, 3)->Number, 123456.25);
  EXPECT_TRUE(sheet.Find(2, 4)->IsNumber) << "0 is a value, not a Null";
  const ExcelCell* nullDate = sheet.Find(2, 5);
  // Null may give no cell at all or an empty one; what it must not give is a number.
  EXPECT_TRUE(nullDate == nullptr || (!nullDate->IsNumber && nullDate->Text.empty()));
  const ExcelCell* date = sheet.Find(3, 5);
  ASSERT_NE(date, nullptr);
  EXPECT_TRUE(date->IsNumber) << "a real date cell";
  // The cell holds the same day number that EncodeDate returns, and only its number format makes
  // it show as a date.
  EXPECT_DOUBLE_EQ(date->Number, EncodeDate(2026, 3, 5));
  EXPECT_NE(date->Format.NumberFormat.find("yy"), std::string::npos);
  // Column 2 is Name, whose longest text has 12 characters, quotes and blanks included.
  EXPECT_DOUBLE_EQ(sheet.ColumnWidths.at(2), 12) << "as wide as its longest text";
  EXPECT_DOUBLE_EQ(sheet.ColumnWidths.at(4), 7) << "1234567";

  // Two of six columns hidden: four columns, packed in field order.
  const std::string shown = Folder() + "shown.xlsx";
  // The flags follow field order and drop Name and Empty, so Price moves from column 3 to 2 and
  // Taxed from 6 to 4.
  ASSERT_TRUE(ExportRowsToWorkbook(rows, titles, {true, false, true, true, false, true}, shown, error))
      << error;
  ASSERT_TRUE(ReadExcelSheets(shown, sheets));
  EXPECT_EQ(sheets[0].Find(1, 2)->Text, "Price");
  EXPECT_EQ(sheets[0].Find(1, 4)->Text, "Taxed");
  EXPECT_EQ(sheets[0].Find(1, 5), nullptr);
  EXPECT_FALSE(ExportRowsToWorkbook(rows, titles, {}, Folder() + "missing/all.xlsx", error));
}

TEST_F(HubToolsTest, DateAndTariffCellsTakeTheTypedTextTheirWay) {
  TableDef def;
  def.Name = "Entries";
  def.Field("No", FieldKind::Integer).Field("Day", FieldKind::Date).Field("C.C. Code", FieldKind::String, 20);
  db->CreateTable(def);
  Table rows("Entries");
  rows.Open();
  // The record is never posted; the checks read the fields of the row being added.
  rows.Append();
  Field& day = rows.FieldByName("Day");
  Field& code = rows.FieldByName("C.C. Code");
  // Year 115 of the Republic calendar is 115 + 1911 = 2026.
  ASSERT_TRUE(StoreHubFieldText(day, "115/03/05"));
  EXPECT_DOUBLE_EQ(day.AsDateTime(), EncodeDate(2026, 3, 5));
  // True means that the text was dealt with, not that it was stored: the bad date brings a message
  // and the field keeps its value.
  ASSERT_TRUE(StoreHubFieldText(day, "15/45"));
  EXPECT_DOUBLE_EQ(day.AsDateTime(), EncodeDate(2026, 3, 5)) << "a wrong date keeps the old one";
  EXPECT_EQ(ui->Messages().size(), 1u) << "after the date message";
  // A text of blanks clears the date to Null and is not taken for a wrong date.
  ASSERT_TRUE(StoreHubFieldText(day, "  "));
  EXPECT_TRUE(day.IsNull());
  ASSERT_TRUE(StoreHubFieldText(code, "8471300000"));
  // The field holds the formatted code, not the ten digits as typed.
  EXPECT_EQ(code.AsString(), FormatCCCCode("8471300000"));
  ASSERT_TRUE(StoreHubFieldText(code, ""));
  EXPECT_TRUE(code.IsNull());
  EXPECT_FALSE(StoreHubFieldText(rows.FieldByName("No"), "12")) << "other fields store the text themselves";
}

TEST_F(HubToolsTest, PicturesAreStoredInsideTheImageFolderByNameAndFitTheirPanel) {
  // The folder is set without a closing slash, so the lookups have to supply it.
  Global.UserImagePath = Folder() + "Images";
  for (const char* folder : {"Images", "elsewhere"})
    std::filesystem::create_directories(ToFsPath(Folder() + folder));
  const std::string inFolder = WriteFile("Images/logo.bmp");
  const std::string outside = WriteFile("elsewhere/stamp.jpg");
  // The two functions are a pair: HubImageFieldValue gives the text the field keeps and
  // HubImageFile finds the file from it. A picture outside the folder needs its full path for
  // that.
  EXPECT_EQ(HubImageFieldValue(inFolder), "logo.bmp");
  EXPECT_EQ(HubImageFieldValue(Folder() + "IMAGES/Logo.bmp"), "Logo.bmp") << "the folder in any case";
  EXPECT_EQ(HubImageFieldValue(outside), outside);
  EXPECT_EQ(HubImageFile("logo.bmp"), inFolder) << "looked up in the image folder";
  EXPECT_EQ(HubImageFile(outside), outside);
  // A name without a file behind it gives an empty path.
  EXPECT_EQ(HubImageFile("none.bmp"), "");
  int width = 0;
  int height = 0;
  // Picture size comes first, then the panel. 100/200 is smaller than 300/100, so the width
  // decides and both sides are halved to 100 by 50.
  FitHubImage(200, 100, 100, 300, width, height);
  EXPECT_EQ(std::make_pair(width, height), std::make_pair(100, 50));
  FitHubImage(100, 400, 100, 200, width, height);
  EXPECT_EQ(std::make_pair(width, height), std::make_pair(50, 200))
      << "a tall picture takes the panel's height";
}

TEST_F(HubToolsTest, PrintedValuesAndNumberMasks) {
  // A zero prints as nothing, with or without decimals, so empty amounts do not fill the sheet.
  EXPECT_EQ(PrintedValueText("0"), "");
  EXPECT_EQ(PrintedValueText("0.00"), "");
  EXPECT_EQ(PrintedValueText("1,234"), "1,234");
  EXPECT_EQ(PrintedValueText("True"), "T");
  EXPECT_EQ(PrintedValueText("False"), "F");
  EXPECT_EQ(PrintedValueText("ABC"), "ABC");
  // The digits are grouped in threes from the right and the last one is a 0, so a value below one
  // still shows a digit before the point.
  EXPECT_EQ(PrintNumberMask(6, 0), "###,##0");
  EXPECT_EQ(PrintNumberMask(6, 2), "###,##0.00");
  EXPECT_EQ(PrintNumberMask(4, 0), "#,##0");
  EXPECT_EQ(PrintNumberMask(1, 0), "0");
}

TEST_F(HubToolsTest, TextColumnsYieldRoomButKeepThirtyCharacters) {
  // 70 dots for ten characters.
  EXPECT_EQ(PrintTextColumnWidth(80, 70, {}, 0, 1000), 561) << "its own width when there is room";
  // The list holds the other columns in characters: three of 40 take 840 of the 1000 dots, so the
  // column falls back to its floor of 30 * 7 + 1 = 211.
  EXPECT_EQ(PrintTextColumnWidth(80, 70, {40, 40, 40}, 0, 1000), 211) << "never below 30 characters";
  // Five characters need 5 * 7 + 1 = 36, so the floor of 30 does not widen a short text.
  EXPECT_EQ(PrintTextColumnWidth(5, 70, {40, 40, 40}, 0, 1000), 36) << "a short text keeps its own width";
  // Here the column gets what the ten-character neighbour leaves of 600 dots, which lies between
  // the floor of 211 and its own 561.
  EXPECT_EQ(PrintTextColumnWidth(80, 70, {10}, 0, 600), 519);
}

TEST_F(HubToolsTest, ThePrintoutLeavesOutEmptyAndUnchosenFields) {
  Table rows("Goods");
  rows.Open();
  const std::vector<bool> chosen = {true, true, true, true, true, false};
  // There is one measure for each field, chosen or not, so the index stays the field's index; -1
  // marks a field to leave out.
  const std::vector<PrintColumnMeasure> measures = MeasurePrintColumns(rows, chosen);
  ASSERT_EQ(measures.size(), 6u);
  EXPECT_EQ(measures[0].Width, 5);
  EXPECT_EQ(measures[1].Width, 12);
  // Width counts the six digits before the point and Decimals the two after it; the mask is built
  // from both.
  EXPECT_EQ(measures[2].Width, 6);
  EXPECT_EQ(measures[2].Decimals, 2);
  EXPECT_EQ(measures[4].Width, -1) << "a field with only Null is not printed";
  EXPECT_EQ(measures[5].Width, -1) << "nor one the selector leaves out";
  FixedMeasurer measurer;
  PrintoutChoice choice;
  Report report = BuildTablePrintout(rows, chosen, measures, choice, measurer);
  ASSERT_EQ(report.Bands.size(), 1u);
  std::vector<std::string> fields;
  for (const ReportComponent& component : report.Bands[0].Components) fields.push_back(component.DataField);
  EXPECT_EQ(fields, (std::vector<std::string>{"Code", "Name", "Price", "Qty"}));
  // Components are numbered by field from 0, so Field2 is Price, and 6 and 2 give this mask.
  EXPECT_EQ(report.FindComponent("Field2")->Mask, "###,##0.00");
  choice.Paper = PaperKind::A3;
  choice.Landscape = true;
  // The first report was built with the default choice and is not touched by the later change, so
  // the two sheets can be compared.
  EXPECT_GT(SheetSizeMm(BuildTablePrintout(rows, chosen, measures, choice, measurer).Page).Width,
            SheetSizeMm(report.Page).Width);
}

}  // namespace
}  // namespace vyr::test
