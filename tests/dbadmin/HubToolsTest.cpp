// The hub's tools over the open table: the tariff check of its rows, the CSV
// export and the printout's layout.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/text/CodeTexts.h"
#include "dbadmin/HubDataRules.h"
#include "dbadmin/TablePrintout.h"
#include "platform/db/Table.h"
#include "platform/report/TextMeasurer.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

using namespace vyr::literals;

// Every character is 7 dots wide, every line 16 dots high.
class FixedMeasurer : public TextMeasurer {
 public:
  double TextWidth(const FontSpec&, std::string_view big5) override {
    return 7.0 * static_cast<double>(big5.size());
  }
  FontMetrics Metrics(const FontSpec&) override { return {12, 4, 16}; }
};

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
    rows.FieldByName("Price").SetAsFloat(123456.25);
    rows.FieldByName("Qty").SetAsInteger(0);
    rows.FieldByName("Taxed").SetAsBoolean(true);
    rows.Post();
  }
};

TEST_F(HubToolsTest, TariffTablesCheckTheirCodes) {
  EXPECT_TRUE(ChecksTariffCodes("CCCode"));
  EXPECT_TRUE(ChecksTariffCodes("cccodeOld"));
  EXPECT_FALSE(ChecksTariffCodes("CCCode2d"));
  EXPECT_FALSE(ChecksTariffCodes("Goods"));
  std::string code = "0101210000";
  EXPECT_EQ(CheckTariffCodeOnPost(code), "");
  EXPECT_EQ(code, "0101210000" + CCCCodeCheckDigit("0101210000"));
  std::string marker = "0000VerDate";
  EXPECT_EQ(CheckTariffCodeOnPost(marker), "");
  std::string empty;
  EXPECT_EQ(CheckTariffCodeOnPost(empty), "稅則號列不可為空白 !"_b5);
  std::string wrong = "01012100009";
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
  std::ifstream file(ToFsPath(path), std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  const std::string text = bytes.str();
  EXPECT_EQ(text.substr(0, text.find("\r\n") + 2),
            "\"Code\",\"Name\",\"Price\",\"Qty\",\"Empty\",\"Taxed\"\r\n");
  EXPECT_EQ(text.find("\"'00123\",\"He said \"\"hi\"\"\","), text.find("\r\n") + 2) << text;
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
  EXPECT_FALSE(ExportRowsToCsv(rows, {}, Folder() + "missing/goods.csv", error));
  EXPECT_FALSE(error.empty());
}

TEST_F(HubToolsTest, PrintedValuesAndNumberMasks) {
  EXPECT_EQ(PrintedValueText("0"), "");
  EXPECT_EQ(PrintedValueText("0.00"), "");
  EXPECT_EQ(PrintedValueText("1,234"), "1,234");
  EXPECT_EQ(PrintedValueText("True"), "T");
  EXPECT_EQ(PrintedValueText("False"), "F");
  EXPECT_EQ(PrintedValueText("ABC"), "ABC");
  EXPECT_EQ(PrintNumberMask(6, 0), "###,##0");
  EXPECT_EQ(PrintNumberMask(6, 2), "###,##0.00");
  EXPECT_EQ(PrintNumberMask(4, 0), "#,##0");
  EXPECT_EQ(PrintNumberMask(1, 0), "0");
}

TEST_F(HubToolsTest, TextColumnsYieldRoomButKeepThirtyCharacters) {
  // 70 dots for ten characters.
  EXPECT_EQ(PrintTextColumnWidth(80, 70, {}, 0, 1000), 561) << "its own width when there is room";
  EXPECT_EQ(PrintTextColumnWidth(80, 70, {40, 40, 40}, 0, 1000), 211) << "never below 30 characters";
  EXPECT_EQ(PrintTextColumnWidth(5, 70, {40, 40, 40}, 0, 1000), 36) << "a short text keeps its own width";
  EXPECT_EQ(PrintTextColumnWidth(80, 70, {10}, 0, 600), 519);
}

TEST_F(HubToolsTest, ThePrintoutLeavesOutEmptyAndUnchosenFields) {
  Table rows("Goods");
  rows.Open();
  const std::vector<bool> chosen = {true, true, true, true, true, false};
  const std::vector<PrintColumnMeasure> measures = MeasurePrintColumns(rows, chosen);
  ASSERT_EQ(measures.size(), 6u);
  EXPECT_EQ(measures[0].Width, 5);
  EXPECT_EQ(measures[1].Width, 12);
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
  EXPECT_EQ(report.FindComponent("Field2")->Mask, "###,##0.00");
  choice.Paper = PaperKind::A3;
  choice.Landscape = true;
  EXPECT_GT(SheetSizeMm(BuildTablePrintout(rows, chosen, measures, choice, measurer).Page).Width,
            SheetSizeMm(report.Page).Width);
}

}  // namespace
}  // namespace vyr::test
