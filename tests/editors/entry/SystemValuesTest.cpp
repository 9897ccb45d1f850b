/*
 * Checks the values that formulas get by computing or looking up rather than from a typed entry:
 * insured amounts, air freight charges, file and company names, rates, dates, block tables, page
 * counts and the shipment identity. The tests fill global roles, entries and tables, then call the
 * function itself or evaluate a //G<...> command through the fixture. Some evaluations also write,
 * for example a chargeable weight or an amount unit, so the order of the steps within a test
 * matters.
 */
#include "editors/entry/SystemValues.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "common/files/TextFiles.h"
#include "common/printing/PageCounts.h"
#include "editors/entry/FormulaFixture.h"
#include "editors/entry/InsuranceValues.h"
#include "formats/datafile/WorkTables.h"
#include "platform/db/Catalogue.h"
#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

using namespace literals;
using test::FormulaFixture;

class SystemValuesTest : public FormulaFixture {
 protected:
  void SetUp() override {
    FormulaFixture::SetUp();
    Global.Roles.EY[0] = 10500;
    Global.Roles.EY[8] = 10508;
    Global.Roles.EZ[68] = 17068;
    Global.Roles.EZ[69] = 17069;
    Global.Roles.EZ[71] = 17071;
    Global.Roles.EZ[41] = 10541;
  }
  // Builds the single rate row for LAX, item 0001, and points the destination and item entries at
  // it. Each pair in breaks is a weight in kilograms and the charge per kilogram from that weight
  // on.
  void Rate(double minCharge, double normal, std::vector<std::pair<double, double>> breaks) {
    if (!db->TableExists("IATARate")) db->CreateTable(*TableCatalogue().Find("IATARate"));
    // A test may call this several times; without the emptying, an earlier row with the same
    // destination and item number would still be there.
    db->EmptyTable("IATARate");
    Table rates("IATARate");
    rates.Open();
    std::vector<std::pair<std::string, Variant>> row{
        {"DEST", "LAX"}, {"ItemNo", "0001"}, {"MinCharge", minCharge}, {"Normal", normal}};
    for (std::size_t k = 0; k < breaks.size(); ++k) {
      row.emplace_back("Weight" + std::to_string(k + 1), breaks[k].first);
      row.emplace_back("Charge" + std::to_string(k + 1), breaks[k].second);
    }
    test::AppendRow(rates, row);
    Put(17068, "LAX");
    Put(17071, "0001");
  }
};

TEST_F(SystemValuesTest, InsuredAmountsRoundByCurrency) {
  Put(10500, "USD");
  Put(10508, "1,000.00");
  Put(19034, "10");
  // Entry 19034 holds the percentage added on top: 1,000.00 plus 10 percent is 1,100.00.
  EXPECT_EQ(ComputeInsuredAmount(), "1,100.00");
  std::string insured;
  EXPECT_TRUE(InsuredAmountMatches("USD 1,100.00", insured));
  EXPECT_FALSE(InsuredAmountMatches("1,100.01", insured));
  // The comparison is exact: 1,100.004 does not match, although it would round to 1,100.00.
  EXPECT_FALSE(InsuredAmountMatches("1,100.004", insured));
  Put(10500, "TWD");
  Put(10508, "12,345");
  // 12,345 plus 10 percent is 13,579.5; TWD amounts are rounded to whole numbers, hence 13,580.
  EXPECT_EQ(ComputeInsuredAmount(), "13,580");
}

TEST_F(SystemValuesTest, AirFreightMinimumBreaksAndBestCharge) {
  Rate(500, 50, {{45, 40}, {100, 30}});
  struct Case {
    std::string Weight;
    int Mode;
    std::string Expected;
  };
  // Mode 1 gives the rate and mode 2 the amount. 8 kg at 50 is 400, below the minimum of 500, so
  // the minimum applies; 20 kg at 50 is 1,000 and keeps the normal rate. 60 kg passes the 45 kg
  // break: 60 times 40 is 2400.
  const Case cases[] = {
      {"8", 1, "MIN"}, {"8", 2, "500"}, {"60", 1, "40"}, {"60", 2, "2400"}, {"20", 1, "50"}, {"150", 1, "30"},
  };
  for (const Case& c : cases) {
    Put(17069, c.Weight);
    EXPECT_EQ(IATAChargeValue(c.Mode), c.Expected) << c.Weight << " mode " << c.Mode;
  }
  // 90 kg at the 45 kg rate costs 3600; 100 kg at the 100 kg rate 3000.
  Put(17069, "90");
  // Mode 3 picks the cheaper break and also writes: the weight entry is raised to 100 and the
  // amount goes to 17124. The weight must therefore be put again before the next case.
  EXPECT_EQ(IATAChargeValue(3), "30");
  EXPECT_EQ(Data(17069), "100");
  EXPECT_EQ(Data(17124), "3000");
  // A normal rate of 0 compares without dividing.
  Rate(500, 0, {{45, 40}});
  Put(17069, "10");
  // 10 kg at a rate of 0 costs 0, which is below the minimum of 500.
  EXPECT_EQ(IATAChargeValue(1), "MIN");
  // A first break point of 0 with a rate applies from the first kilogram.
  Rate(0, 10, {{0, 5}, {50, 4}});
  Put(17069, "20");
  // 20 kg lies between the breaks at 0 and 50, so the rate is 5 rather than the normal 10, and the
  // amount 100.
  EXPECT_EQ(IATAChargeValue(1), "5");
  EXPECT_EQ(IATAChargeValue(2), "100");
  Rate(0, 0, {});
  // A row without any rate gives an empty text, not 0; so does an item number with no row, below.
  EXPECT_EQ(IATAChargeValue(2), "");
  Put(17071, "9999");
  EXPECT_EQ(IATAChargeValue(1), "");
}

TEST_F(SystemValuesTest, NamedValuesOfTheCommand) {
  Global.OpenDataFolder = "/data/";
  Global.OpenDataName = "abc.DBD";
  Global.OPName = "Mary";
  struct Case {
    std::string Formula;
    std::string Expected;
  };
  // The suffix .U upper-cases the value, and the file name comes without its extension. A command
  // without a value, or with an unknown name, vanishes together with a "|" right after it, and the
  // text around it stays.
  const Case cases[] = {
      {"//G<檔案名稱.U>"_b5, "ABC"},    {"//G<檔案位置>"_b5, "/data/abc.DBD"},
      {"[//G<使用者.U>]"_b5, "[MARY]"}, {"//G<貨櫃個數>"_b5, "NIL"},
      {"//G<序號>x"_b5, "x"},           {"//G<IATA收費單價>|y"_b5, "y"},
      {"//G<no such>z", "z"},
  };
  for (const Case& c : cases) EXPECT_EQ(EvalOne(c.Formula), c.Expected) << c.Formula;
}

TEST_F(SystemValuesTest, CompanyShortNameComesFromTheCompanyProfile) {
  if (!db->TableExists("Company")) db->CreateTable(*TableCatalogue().Find("Company"));
  Table company("Company");
  company.Open();
  test::AppendRow(company, {{"Name", "Northwind Customs Brokers Ltd"}, {"ShortName", "Northwind"}});
  Global.OwnCompanyName = "Northwind Customs Brokers Ltd";
  EXPECT_EQ(EvalOne("//G<公司簡稱>"_b5), "Northwind");
  EXPECT_EQ(EvalOne("[//G<公司簡稱.U>]"_b5), "[NORTHWIND]");
}

TEST_F(SystemValuesTest, MandateRemarksComeFromTheFirmRowWhenItExists) {
  Global.Roles.EY[93] = 10093;
  Global.Roles.EY[90] = 10090;
  // Evaluated before the TWCO table is created and while both party entries are empty.
  EXPECT_EQ(EvalOne("//G<委任書編號>|x"_b5), "x") << "no importer or exporter: nothing";
  Put(10093, "ACME");
  TableDef firms;
  firms.Name = "TWCO";
  firms.Field("Code", FieldKind::String, 10).Field("AppointNo", FieldKind::String, 20);
  db->CreateTable(firms);
  Table rows("TWCO");
  rows.Open();
  test::AppendRow(rows, {{"Code", "ACME"}, {"AppointNo", "A1234567"}});
  // The text of 10093 is the key: ACME finds the firm row by its Code, and that row's AppointNo
  // must turn up in the remarks.
  const std::string remarks = SystemValue("委任書編號"_b5, {});
  EXPECT_NE(remarks.find("A1234567"), std::string::npos) << remarks;
}

TEST_F(SystemValuesTest, OnlyTheInvoiceRateSetsTheCurrencySignAsTheAmountUnit) {
  Global.Roles.IV[2] = "F2";
  Global.Roles.EY[23] = 10023;
  FindDatabase(Global.WorkDataPath)->CreateTable(datafile::CB22DDefinition());
  {
    Table fields("CB22D", Global.WorkDataPath);
    fields.Open();
    test::AppendRow(fields, {{"Type", "I"}, {"FieldNo", 2}, {"UnitPosition", "L"}});
  }
  db->CreateTable(*TableCatalogue().Find("Currency"));
  {
    Table currency("Currency");
    currency.Open();
    test::AppendRow(currency, {{"Currency", "USD"}, {"Code", "US$"}});
  }
  const auto unit = [] {
    Table fields("CB22D", Global.WorkDataPath);
    fields.Open();
    return fields.Locate("Type;FieldNo", {"I", 2}) ? fields.FieldByName("DefaultUnit").AsString() : "?";
  };
  // The bill of lading's rate leaves the invoice amounts' unit alone.
  Global.Roles.EY[34] = 10534;
  Put(10534, "USD");
  // This must run before the invoice rate: once that one has written US$, an untouched unit could
  // no longer be seen.
  EvalOne("//G<提單匯率>"_b5);
  EXPECT_EQ(unit(), "");
  Put(10500, "USD");
  EvalOne("//G<匯率>"_b5);
  // The unit is the sign from the Currency table's Code column, not the currency code USD itself.
  EXPECT_EQ(unit(), "US$");
}

TEST_F(SystemValuesTest, DeclarationDateFillsTheMaskOrStandsAlone) {
  Global.DateFormatText = "eee/mm/dd";
  // The year counts from 1911, so 115 is 2026. The parts stand two blanks apart instead of being
  // joined by the format's slashes.
  EXPECT_EQ(EvalOne("//G<報關日期>"_b5), "115  12  13");
}

TEST_F(SystemValuesTest, BlockTableListsItemRowsWithTheirSum) {
  ItemRow("1", {{"F3", "2"}, {"F4", "1.5"}});
  ItemRow("2", {{"F3", "10"}, {"F4", "0.25"}});
  ItemRow("T", {{"F3", "12"}, {"F4", "1.75"}});
  // A and B show fields 3 and 4 of each item row, and TOTAL adds them across the row: 2 + 1.5 is
  // 3.50 and 10 + 0.25 is 10.25.
  Block("Goods", "TYPE::AA\r\nBODY::I\r\nA::(3.RS)\r\nB::(4.RS)\r\nTOTAL::(0.RSum)");
  const std::string table = BuildBlockTable("Goods");
  const std::vector<std::string> lines = TextToLines(table);
  // One line stands before the two item rows; the row marked T adds none.
  ASSERT_EQ(lines.size(), 3u) << table;
  EXPECT_EQ(lines[1].substr(0, 2), " 2") << "right-aligned in its column";
  EXPECT_NE(lines[1].find("3.50"), std::string::npos) << table;
  EXPECT_NE(lines[2].find("10.25"), std::string::npos) << table;
  EXPECT_EQ(BuildBlockTable("Missing"), "");
}

// A composer that fills a fixed number of pages.
struct PagesComposer : PageComposer {
  bool ComposePages() override { return true; }
  int PageCount() const override { return 7; }
  bool ExportPagesToFile(const std::string&, int) override { return false; }
};

TEST_F(SystemValuesTest, PagesAndShipmentIdComeFromTheOpenDataFile) {
  Global.Roles.AF[0] = 16000;
  TableDef cb20;
  cb20.Name = "CB20";
  cb20.Field("FormNo", FieldKind::Integer).Field("FormName", FieldKind::Memo);
  test::CreateWorkTable(Global.WorkMainPath, cb20);
  Table forms("CB20", Global.WorkMainPath);
  forms.Open();
  test::AppendRow(forms, {{"FormNo", 16000}, {"FormName", "DECL"}});
  std::string composed;
  // Records which data file the composer is asked for, so that the page count can be checked
  // against the right file.
  InstallPageComposerFactory([&composed](const PageComposerRequest& request) {
    composed = request.DataFilePath;
    return std::make_unique<PagesComposer>();
  });
  const std::string folder = Folder() + "Shipments 2026/";
  std::filesystem::create_directories(ToFsPath(folder));
  std::string error;
  ASSERT_TRUE(SaveTextLines({"x"}, folder + "abc.dbd", error)) << error;
  Global.OpenDataFolder = folder;
  Global.OpenDataName = "abc.dbd";
  Put(13124, "A1");
  Put(11213, "B2");
  Put(11138, "C3");

  EXPECT_EQ(EvalOne("//G<報單頁數>"_b5), "7");
  EXPECT_EQ(composed, folder + "abc.dbd");
  // The creation date is the registry's month and day of the open file,
  // not the day the file was written on disk.
  Global.DataCreateMonthDay = "0315";
  // Each part follows its letter: S with 13124, R with 11213, N with 11138, and D with the month
  // and day. The command's name is matched regardless of case, as the last check shows.
  EXPECT_EQ(EvalOne("//G<shipmentid>"), "SA1RB2NC3D0315");

  // A work folder that names its data file points both at that file.
  ASSERT_TRUE(SaveTextLines({folder + "other.DBD", "I"}, Global.WorkDataPath + "DataName.SYS", error));
  EvalOne("//G<報單頁數>"_b5);
  EXPECT_EQ(composed, folder + "other.DBD");
  // The identity keeps its last 30 characters.
  Put(13124, std::string(40, '9'));
  // S, 40 nines and the 11 characters of "RB2NC3D0315" make 52; the last 30 are 19 nines and those
  // 11.
  EXPECT_EQ(EvalOne("//G<ShipmentID>"), std::string(19, '9') + "RB2NC3D0315");
  // The factory writes to the local variable composed, so it must not stay installed after the
  // test body ends.
  InstallPageComposerFactory(nullptr);
}

}  // namespace
}  // namespace vyr
