// The fixed registry reports over a registry in the test database: the rows
// each report reads, their printed texts, the fixed-width text export and
// the pages of the listings.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "common/Global.h"
#include "common/WorkTables.h"
#include "common/dates/DateFormats.h"
#include "common/files/TextFiles.h"
#include "common/tables/RegistryTables.h"
#include "filemgr/DataFileBytes.h"
#include "filemgr/reports/FixedReportLayout.h"
#include "filemgr/reports/FixedReportRows.h"
#include "filemgr/reports/TobaccoReport.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/TextMeasurer.h"
#include "platform/report/render/QtTextMeasurer.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/DateTime.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

using namespace literals;

using FixedRowValues = std::vector<std::pair<std::string, Variant>>;

// The text padded with blanks to the width of its column.
std::string Pad(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

// The characters of a line from a 0-based column, blanks past its end.
std::string Cut(const std::string& line, std::size_t from, std::size_t count) {
  return Pad(line, from + count).substr(from, count);
}

class FixedReportTest : public test::MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    db->CreateCataloguedTables();
    DetectRegistryColumns();
    Global.AirMode = false;
    Table customers("Customer");
    customers.Open();
    test::AppendRow(customers, {{"Code", Variant("C01")}, {"CName", Variant("ACME")}});
    TableDef vesselCodes;
    vesselCodes.Name = "VCode";
    vesselCodes.Field("Code", FieldKind::String, 12).Field("CName", FieldKind::String, 40).PrimaryKey("Code");
    db->CreateTable(vesselCodes);
    Table vessels("VCode");
    vessels.Open();
    test::AppendRow(vessels, {{"Code", Variant("VSL")}, {"CName", Variant("EVER")}});
    registry.Open();
    listing.SetSQL("Select * From `FileMgr`\r\nOrder By `FileName`");
  }
  void AddRow(const std::string& name, FixedRowValues values) {
    values.emplace_back("FilePath", Variant(Folder()));
    values.emplace_back("FileName", Variant(name));
    if (std::none_of(values.begin(), values.end(), [](const auto& v) { return v.first == "OPName"; }))
      values.emplace_back("OPName", Variant("ANN"));
    test::AppendRow(registry, values);
  }
  FixedReportData Read(int kind, TDateTime date = 0, bool country = false) {
    FileMgrReportRequest request;
    request.Kind = kind;
    request.Rows = &listing;
    request.Date = date;
    request.PrintCountry = country;
    return ReadFixedReport(request);
  }
  ReportDocument Print(const FixedReportData& data) {
    Report report = BuildFixedReport(data);
    RowListSource rows = FixedReportSource(data);
    FixedCellTextMeasurer measurer;
    return PrepareReport(report, &rows, measurer);
  }
  static std::vector<std::string> PageTexts(const ReportPage& page) {
    std::vector<std::string> texts;
    for (const PageItem& item : page.Items)
      if (!item.Text.empty()) texts.push_back(item.Text);
    return texts;
  }

  Table registry{"FileMgr"};
  Query listing{""};
};

const FixedRowValues kGoodsRow = {
    {"Customer", Variant("C01")},      {"IEType", Variant("I")},  {"AppNo", Variant("AB12")},
    {"AppType", Variant("G1")},        {"AppWay", Variant("2")},  {"BrokerBox", Variant("B1")},
    {"BrokerID", Variant("ID1")},      {"VCode", Variant("VSL")}, {"Flights", Variant("0123")},
    {"Description", Variant("GOODS")}, {"Stock", Variant("ST1")}, {"TotalQTY", Variant(1234)},
    {"TotalQTYUnit", Variant(" CTN")}, {"Note", Variant("N1")}};

// The list family, shown on the B4 report: every value at its column, the
// customer's name for its code, vessel and flight joined, the quantity
// right-aligned in twenty characters from column 224.
TEST_F(FixedReportTest, TheB4ListWritesEachValueAtItsColumn) {
  AddRow("F1", kGoodsRow);
  const FixedReportData data = Read(5);
  ASSERT_EQ(data.Number, 6);
  ASSERT_EQ(data.ExportLines.size(), 1u);
  const std::string expected = Pad("    1", 6) + Pad("ACME", 41) + Pad("GOODS", 41) + Pad("F1", 31) +
                               Pad("ANN", 9) + Pad("AB12", 15) + Pad("進口"_b5, 5) + Pad("G1", 3) +
                               Pad("2", 3) + Pad("", 9) + Pad("B1", 5) + Pad("ID1", 6) + Pad("", 9) +
                               Pad("ST1", 9) + Pad("EVER/0123", 31) + Pad("               1,234", 21) +
                               Pad("CTN", 7) + "N1";
  EXPECT_EQ(data.ExportLines[0], expected);
  EXPECT_EQ(data.ExportLines[0].substr(223, 20), "               1,234");
  // The chooser's query is closed again.
  EXPECT_FALSE(listing.Active());
}

// A value longer than its column is cut where the next column starts: each
// detail value but the last has a fixed width that ends at the next; a date
// of nine half-width characters still fits its nine columns whole.
TEST_F(FixedReportTest, ALongValueStopsAtTheNextColumn) {
  AddRow("F1", kGoodsRow);
  const Report report = BuildFixedReport(Read(0));
  const auto detail = std::find_if(report.Bands.begin(), report.Bands.end(),
                                   [](const ReportBand& band) { return band.Kind == BandKind::Detail; });
  ASSERT_NE(detail, report.Bands.end());
  std::vector<const ReportComponent*> values;
  for (const ReportComponent& component : detail->Components) values.push_back(&component);
  std::sort(values.begin(), values.end(), [](auto* a, auto* b) { return a->Left < b->Left; });
  ASSERT_GT(values.size(), 2u);
  for (std::size_t i = 0; i + 1 < values.size(); ++i) {
    EXPECT_FALSE(values[i]->AutoSize) << values[i]->DataField;
    EXPECT_LE(values[i]->Left + values[i]->Width, values[i + 1]->Left + 1e-9) << values[i]->DataField;
  }
  const auto date =
      std::find_if(values.begin(), values.end(), [](auto* v) { return v->DataField == "CreateDate"; });
  ASSERT_NE(date, values.end());
  // A half-width character is half the font size wide (points to mm).
  EXPECT_GE((*date)->Width, 9 * (*date)->Font.Size * 0.5 * 0.3528);
}

// Measured in the font the listing prints with, every column begins after
// the widest value and the caption of the column before it: the day a file
// was taken in stands apart from its declaration number, and the operator's
// name is whole. The listing stays on its page.
TEST_F(FixedReportTest, EachColumnOfTheListGetsTheWidthItsTextNeeds) {
  FixedRowValues row = kGoodsRow;
  row.emplace_back("CreateDate", Variant(EncodeDate(2026, 12, 17)));
  row.emplace_back("AppDate", Variant(EncodeDate(2026, 12, 17)));
  row.emplace_back("OKDate", Variant(EncodeDate(2026, 12, 17)));
  row.emplace_back("IEDate", Variant(EncodeDate(2026, 12, 17)));
  row.emplace_back("OPName", Variant("經辦人員"_b5));
  for (auto& [field, value] : row)
    if (field == "AppNo") value = Variant("CX  1512300001");
  AddRow("A1150001", row);
  const FixedReportData data = Read(1);
  ASSERT_EQ(data.Number, 2);
  ASSERT_EQ(data.Rows.size(), 1u);
  QtTextMeasurer measurer;
  const Report report = BuildFixedReport(data, &measurer);
  const double pageWidth = SheetSizeMm(report.Page).Width - report.Page.LeftMargin - report.Page.RightMargin;
  // Each placed text with its left edge and measured width, by band.
  struct Placed {
    std::string Field, Text;
    double Left, Width;
  };
  const auto placed = [&](BandKind kind) {
    std::vector<Placed> texts;
    for (const ReportBand& band : report.Bands) {
      if (band.Kind != kind) continue;
      for (const ReportComponent& component : band.Components) {
        std::string text = component.Caption;
        if (kind == BandKind::Detail)
          for (std::size_t i = 0; i < data.Columns.size(); ++i)
            if (data.Columns[i].Field == component.DataField) text = data.Rows[0][i];
        if (kind == BandKind::PageHeader && component.Top < 13) continue;
        if (text.empty()) continue;
        texts.push_back({component.DataField.empty() ? component.Name : component.DataField, text,
                         component.Left, measurer.TextWidth(component.Font, text) / kDotsPerMm});
      }
    }
    std::sort(texts.begin(), texts.end(), [](const Placed& a, const Placed& b) { return a.Left < b.Left; });
    return texts;
  };
  for (const BandKind kind : {BandKind::Detail, BandKind::PageHeader}) {
    const std::vector<Placed> texts = placed(kind);
    ASSERT_GT(texts.size(), 8u);
    for (std::size_t i = 0; i + 1 < texts.size(); ++i)
      EXPECT_LT(texts[i].Left + texts[i].Width, texts[i + 1].Left)
          << Big5ToUtf8(texts[i].Text) << " runs into " << Big5ToUtf8(texts[i + 1].Text);
    EXPECT_LE(texts.back().Left + texts.back().Width, pageWidth + 1e-6) << Big5ToUtf8(texts.back().Text);
  }
}

TEST_F(FixedReportTest, OtherListsTakeTheirOwnColumnsAndNotes) {
  FixedRowValues row = kGoodsRow;
  row.erase(std::remove_if(row.begin(), row.end(), [](const auto& v) { return v.first == "Note"; }),
            row.end());
  AddRow("F1", row);
  // Report 1 prints the declaration number where the note is empty.
  const FixedReportData first = Read(0);
  ASSERT_EQ(first.ExportLines.size(), 1u);
  EXPECT_EQ(first.ExportLines[0], Pad("    1", 6) + Pad("C01", 11) + Pad("F1", 31) + Pad("ANN", 9) +
                                      Pad("", 9) + Pad("", 9) + Pad("進口"_b5, 5) + "AB12");
  // Report 9 lists the declaration at its column.
  const FixedReportData ninth = Read(4);
  EXPECT_EQ(ninth.ExportLines[0],
            Pad("    1", 6) + Pad("ANN", 9) + Pad("C01", 11) + Pad("進口"_b5, 5) + Pad("F1", 31) + "AB12");
}

TEST_F(FixedReportTest, ReportEightSplitsTheFileNameAndTheDeclarationNumber) {
  struct Case {
    std::string file, note, appNo;
    long long qty;
    std::string code, number, quantity, slashed;
  } cases[] = {
      {"ABC-12", "", "AB12345678901", 0, "ABC", "12", "", "AB/12/34/5678/901 "},
      {"ABC", "see [5 PLT] here", "", 3, "ABC", "", "5 PLT 3CTN", "  /  /  /    /    "},
      {"A-B-C", "[PLT", "AB", 1234, "A", "B-C", " 1,234CTN", "AB/  /  /    /    "},
      {"X", "no brackets", "", 12, "X", "", "    12CTN", "  /  /  /    /    "},
      {"X", "]x[", "", 0, "X", "", "", "  /  /  /    /    "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + " " + c.note);
    const Report8Texts texts = Report8Columns(c.file, c.qty, "CTN", c.note, c.appNo);
    EXPECT_EQ(texts.Code, c.code);
    EXPECT_EQ(texts.Number, c.number);
    EXPECT_EQ(texts.Quantity, c.quantity);
    EXPECT_EQ(texts.AppNo, c.slashed);
  }
}

// The daily reports read FileMgr for their day; a row without a note tells
// when it was closed.
TEST_F(FixedReportTest, TheDailyReportListsTheDaysRowsByOperator) {
  const TDateTime day = EncodeDate(2026, 3, 5), closed = EncodeDate(2026, 3, 9);
  AddRow("F2", {{"OPName", Variant("BOB")},
                {"Customer", Variant("C01")},
                {"IEType", Variant("E")},
                {"CreateDate", Variant::Date(day)},
                {"OKDate", Variant::Date(closed)}});
  AddRow("F3", {{"OPName", Variant("AMY")}, {"CreateDate", Variant::Date(day)}, {"Note", Variant("N")}});
  AddRow("F4", {{"CreateDate", Variant::Date(day + 1)}});
  const FixedReportData data = Read(6, day);
  ASSERT_EQ(data.Number, 3);
  ASSERT_EQ(data.ExportLines.size(), 2u);
  EXPECT_EQ(data.ExportLines[0],
            Pad("    1", 6) + Pad("AMY", 9) + Pad("", 11) + Pad("", 5) + Pad("F3", 31) + "N");
  EXPECT_EQ(data.ExportLines[1], Pad("    2", 6) + Pad("BOB", 9) + Pad("C01", 11) + Pad("出口"_b5, 5) +
                                     Pad("F2", 31) + DateToDisplayText(closed) + " 結案"_b5);
  // A day without rows says so and writes nothing.
  FileMgrReportRequest request;
  request.Kind = 7;
  request.Date = day;
  request.Export = true;
  request.ExportFile = Folder() + "closed.TXT";
  FixedCellTextMeasurer measurer;
  EXPECT_FALSE(
      RunFixedReport(request, measurer, [](ReportDocument) { FAIL() << "no preview without rows"; }));
  EXPECT_EQ(ui->Texts().back(), "沒有資料可以列印 !");
  EXPECT_FALSE(std::filesystem::exists(ToFsPath(request.ExportFile)));
}

// The monthly statistics run from the first to the last day of the month,
// the customer on every exported line but printed once a group and page.
TEST_F(FixedReportTest, TheMonthlyReportCoversEveryDayOfTheMonth) {
  AddRow("D0", {{"Customer", Variant("C01")}, {"AppDate", Variant::Date(EncodeDate(2025, 12, 31))}});
  for (int i = 0; i < 70; ++i)
    AddRow("M" + std::to_string(i), {{"Customer", Variant("C01")},
                                     {"AppNo", Variant("A" + std::to_string(100 + i))},
                                     {"AppDate", Variant::Date(EncodeDate(2026, 1, 1 + i % 31))}});
  AddRow("N1", {{"Customer", Variant("C02")},
                {"AppNo", Variant("B1")},
                {"IEType", Variant("I")},
                {"AppType", Variant("G1")},
                {"AppWay", Variant("2")},
                {"AppDate", Variant::Date(EncodeDate(2026, 1, 31))},
                {"Description", Variant("TEA")},
                {"Note", Variant("N")}});
  AddRow("D2", {{"Customer", Variant("C02")}, {"AppDate", Variant::Date(EncodeDate(2026, 2, 1))}});
  const FixedReportData data = Read(8, EncodeDate(2026, 1, 1));
  ASSERT_EQ(data.Number, 7);
  EXPECT_EQ(data.EndDate, EncodeDate(2026, 1, 31));
  ASSERT_EQ(data.ExportLines.size(), 71u);
  EXPECT_EQ(data.ExportLines[0].substr(0, 14), Pad("C01", 11) + "A10");
  EXPECT_EQ(data.ExportLines[70], Pad("C02", 11) + Pad("B1", 15) + Pad("進口"_b5, 5) + Pad("G1", 3) +
                                      Pad("2", 3) + Pad(DateToDisplayText(EncodeDate(2026, 1, 31)), 9) +
                                      Pad("TEA", 41) + Pad("ANN", 9) + "N");
  // Printed, the customer heads its group and each new page.
  const ReportDocument document = Print(data);
  ASSERT_GE(document.Pages.size(), 2u);
  for (std::size_t page = 0; page < 2; ++page) {
    const std::vector<std::string> texts = PageTexts(document.Pages[page]);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "C01"), 1) << "page " << page + 1;
  }
  const std::vector<std::string> last = PageTexts(document.Pages.back());
  EXPECT_NE(std::find(last.begin(), last.end(), "71"), last.end()) << "the total count";
}

// Report 6 fills missing producing countries from the data files: ten
// without asking, more only when the user agrees.
TEST_F(FixedReportTest, MissingOriginsAreReadFromTheDataFiles) {
  Global.Roles.IV[59] = "F5";
  // The first numbered item is not on the first row.
  test::DataFileBytes file("I");
  file.Entries({}).Table("Item.DB", {"F1", "F5"}, {{"B", "XX"}, {"0", "YY"}, {"2", "JP"}, {"3", "US"}});
  WriteFile("O0.DBD", file.bytes);
  test::DataFileBytes unnumbered("I");
  unnumbered.Entries({}).Table("Item.DB", {"F1", "F5"}, {{"B", "XX"}});
  WriteFile("O1.DBD", unnumbered.bytes);
  for (int i = 0; i < 10; ++i) AddRow("O" + std::to_string(i), {});
  AddRow("P1", {{"Origin", Variant("DE")}});
  FixedReportData data = Read(5, 0, true);
  EXPECT_TRUE(ui->Messages().empty());
  ASSERT_EQ(data.RowCount, 11);
  EXPECT_EQ(Cut(data.ExportLines[0], 119, 3), "JP ");
  EXPECT_EQ(Cut(data.ExportLines[1], 119, 3), "   ");
  EXPECT_EQ(Cut(data.ExportLines[10], 119, 3), "DE ");
  registry.Refresh();
  ASSERT_TRUE(registry.Locate("FileName", {Variant("O0")}));
  EXPECT_EQ(registry.FieldByName("Origin").AsString(), "JP");

  // Eleven missing: the user is asked first; No leaves them missing.
  AddRow("O10", {});
  AddRow("O11", {});
  ui->Answer(mrNo);
  data = Read(5, 0, true);
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_NE(ui->Texts()[0].find("有 11 筆的生產國家未登錄"), std::string::npos);
  EXPECT_EQ(data.RowCount, 13);
  // Without the switch the operator prints.
  data = Read(5);
  EXPECT_EQ(Cut(data.ExportLines[0], 119, 4), "ANN ");
}

class TobaccoListTest : public FixedReportTest {
 protected:
  void SetUp() override {
    FixedReportTest::SetUp();
    Global.WorkDataPath = Folder() + "work/";
    std::filesystem::create_directories(ToFsPath(Global.WorkDataPath));
    ASSERT_TRUE(MakeTobaccoReportTable());
  }
};

// Twenty lines a page, the last page filled with empty lines; amounts with
// thousands separators, a zero printed empty.
TEST_F(TobaccoListTest, TwentyOneItemsTakeTwoFullPages) {
  Table items(kTobaccoReportTable, Global.WorkDataPath);
  items.Open();
  for (int i = 1; i <= 21; ++i)
    test::AppendRow(items, {{"DeclDate", Variant::Date(EncodeDate(2026, 1, 2))},
                            {"DeclNo", Variant("AA  1234567890")},
                            {"SEQ", Variant(1)},
                            {"ItemNo", Variant(i)},
                            {"Description1", Variant("CIGARS")},
                            {"UnitPrice", Variant(i == 21 ? 0.0 : 1234.4)},
                            {"QTY", Variant(2.0)},
                            {"TWTax", Variant(98765.0)}});
  FileMgrReportRequest request;
  request.Kind = 98;
  const FixedReportData data = ReadFixedReport(request);
  ASSERT_EQ(data.RowCount, 21);
  ASSERT_EQ(data.Rows.size(), 40u);
  const ReportDocument document = Print(data);
  ASSERT_EQ(document.Pages.size(), 2u);
  const std::vector<std::string> first = PageTexts(document.Pages[0]);
  EXPECT_EQ(std::count(first.begin(), first.end(), "CIGARS"), 20);
  EXPECT_NE(std::find(first.begin(), first.end(), "1,234"), first.end());
  EXPECT_NE(std::find(first.begin(), first.end(), "98,765"), first.end());
  const std::vector<std::string> second = PageTexts(document.Pages[1]);
  EXPECT_EQ(std::count(second.begin(), second.end(), "CIGARS"), 1);
  EXPECT_EQ(std::count(second.begin(), second.end(), "1,234"), 0) << "a zero price prints empty";
  EXPECT_EQ(TobaccoAmountText(0.2), "");
  EXPECT_EQ(TobaccoAmountText(-1500), "-1,500");
}

// The export is written when the preview has closed, in CR LF lines; a
// report without rows writes no file.
TEST_F(FixedReportTest, TheTextFileFollowsThePreview) {
  FileMgrReportRequest request;
  request.Kind = 4;
  request.Rows = &listing;
  request.Export = true;
  request.ExportFile = Folder() + "VYRFR05.TXT";
  FixedCellTextMeasurer measurer;
  EXPECT_FALSE(RunFixedReport(request, measurer, {}));
  EXPECT_FALSE(std::filesystem::exists(ToFsPath(request.ExportFile)));
  AddRow("F1", kGoodsRow);
  AddRow("F2", kGoodsRow);
  bool previewed = false;
  EXPECT_TRUE(RunFixedReport(request, measurer, [&](ReportDocument document) {
    previewed = true;
    EXPECT_EQ(document.Pages.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(ToFsPath(request.ExportFile)));
  }));
  EXPECT_TRUE(previewed);
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(request.ExportFile, bytes));
  const std::string first =
      Pad("    1", 6) + Pad("ANN", 9) + Pad("C01", 11) + Pad("進口"_b5, 5) + Pad("F1", 31) + "AB12";
  EXPECT_EQ(bytes.substr(0, first.size() + 2), first + "\r\n");
  EXPECT_EQ(SplitTextLines(bytes).size(), 2u);
}

}  // namespace
}  // namespace vyr
