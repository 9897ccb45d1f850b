/*
 * Checks how code tables are replaced from a folder of Paradox files, and how the date and code of
 * an update are reported. The refresh and update tests write small .DB files, run the refresh
 * against the main database, then read the tables back as joined texts and look at the messages
 * shown. Rows put in beforehand show what a refresh replaces, keeps or leaves alone when it fails.
 * The last test needs no package: it works on the stamps, an INI file and paper size texts.
 */
#include "common/updates/CodeTableRefresh.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "common/Global.h"
#include "common/declaration/GoodsTax.h"
#include "common/updates/CodeUpdateStamp.h"
#include "common/updates/CurrencyRefresh.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/DateTime.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"
#include "support/ParadoxFixture.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

using PackageColumn = test::PxColumn;

// The cast drops the time of day before the fixed shift is added, so 46023.75 gives 46023 + 693594
// = 739617.
long ParadoxDay(TDateTime date) { return static_cast<long>(date) + 693594; }

// Writes <folder><name>.DB, each row's values given as texts ("" leaves the
// field empty): alpha, number, logical ("T") or date (a day count) fields.
void WritePackageTable(const std::string& folder, const std::string& name,
                       const std::vector<PackageColumn>& columns,
                       const std::vector<std::vector<std::string>>& rows) {
  // One writer per row. Each holds its own copy of the row but only a reference to columns, so the
  // writers must not outlive this call.
  std::vector<test::PxRowWriter> writers;
  for (const auto& row : rows) {
    writers.push_back([&columns, row](pxdoc_t* doc, const std::vector<char*>& at) {
      for (std::size_t i = 0; i < columns.size(); ++i) {
        std::string value = row[i];
        // Skipping here also keeps std::stod away from an empty text, for which it throws.
        if (value.empty()) continue;
        switch (columns[i].Type) {
          case pxfAlpha: PX_put_data_alpha(doc, at[i], columns[i].Length, value.data()); break;
          case pxfNumber: PX_put_data_double(doc, at[i], 8, std::stod(value)); break;
          // Only "T" is stored as true; "F" or other text is stored as false, while an empty text
          // has already been skipped.
          case pxfLogical: PX_put_data_byte(doc, at[i], 1, value == "T" ? 1 : 0); break;
          // Dates come as std::to_string of a day count, such as "46023.000000", hence the way
          // through std::stod.
          case pxfDate:
            PX_put_data_long(doc, at[i], 4, static_cast<int>(ParadoxDay(std::stod(value))));
            break;
          default: break;
        }
      }
    });
  }
  test::WriteParadoxTable(folder + name + ".DB", columns, writers);
}

class CodeTableRefreshTest : public test::MainDatabaseTest {
 protected:
  // The folder name keeps its closing slash because file names are joined to it by plain
  // concatenation.
  void SetUp() override {
    test::MainDatabaseTest::SetUp();
    package = Folder() + "package/";
    std::filesystem::create_directories(ToFsPath(package));
  }

  // The rows of a table as "field=value|..." texts in key order.
  std::vector<std::string> Rows(const std::string& name, const std::vector<std::string>& fields) {
    std::vector<std::string> rows;
    Table table(name);
    table.Open();
    for (table.First(); !table.Eof(); table.Next()) {
      std::string row;
      // A bar is added only once the row has text, so an empty first field loses its bar: "" and
      // "x" give "x", not "|x". List a field first that is never empty, such as the key.
      for (const std::string& field : fields)
        row += (row.empty() ? "" : "|") + table.FieldByName(field).AsString();
      rows.push_back(row);
    }
    return rows;
  }

  // Fields not named in values are left unset; the row is stored only by the Post at the end.
  void AddRow(const std::string& name, const std::vector<std::pair<std::string, Variant>>& values) {
    Table table(name);
    table.Open();
    table.Append();
    for (const auto& [field, value] : values) table.FieldByName(field).SetValue(value);
    table.Post();
  }

  std::string package;
};

// The result takes the package's shape as well as its rows: OLD is gone and Ratio, which the table
// lacked, can be read. The file is named UNIT and the table Unit, so the name is matched whatever
// its case.
TEST_F(CodeTableRefreshTest, ATableTakesThePackageRowsAndReportsTheSkippedOnes) {
  TableDef unit{"Unit", {}, {}};
  unit.Field("Code", FieldKind::String, 6, true)
      .Field("CName", FieldKind::String, 20)
      .Field("Metric", FieldKind::String, 1)
      .PrimaryKey("Code");
  db->CreateTable(unit);
  AddRow("Unit", {{"Code", Variant(std::string("OLD"))}, {"CName", Variant(std::string("old"))}});

  // The package brings a Boolean for a text column, a number field the table
  // lacks, and a row whose key repeats.
  WritePackageTable(
      package, "UNIT",
      {{"Code", pxfAlpha, 6}, {"CName", pxfAlpha, 20}, {"Metric", pxfLogical, 1}, {"Ratio", pxfNumber, 8}},
      {{"KGM", "公斤"_b5, "T", "1.5"}, {"PCE", "個"_b5, "F", ""}, {"KGM", "again", "T", "2"}});
  CodeRefreshReport report;
  ASSERT_TRUE(RefreshCodeTable(package, "Unit", &report));
  // Three package rows split into two copied and one skipped. The first KGM row wins, as the
  // expected 1.5 shows; the later one with "again" and 2 is dropped.
  EXPECT_EQ(report.RowsCopied, 2);
  EXPECT_EQ(report.SkippedRows, 1);
  // A skipped row is told through the report alone and raises no message.
  EXPECT_TRUE(ui->Messages().empty());
  EXPECT_EQ(Rows("Unit", {"Code", "CName", "Metric", "Ratio"}),
            (std::vector<std::string>{"KGM|" + "公斤"_b5 + "|T|1.5", "PCE|" + "個"_b5 + "|F|"}));
  // The staging table must be gone after a success, just as after a failure in the next test.
  EXPECT_FALSE(db->TableExists("VyrStage_Unit"));
}

TEST_F(CodeTableRefreshTest, ARefreshThatFailsHalfWayLeavesTheOldRows) {
  db->CreateTable(*TableCatalogue().Find("CCCName"));
  AddRow("CCCName", {{"CCCode", Variant(std::string("01011000001"))}, {"CName", Variant("馬"_b5)}});
  std::vector<std::vector<std::string>> rows;
  // At 11 + 250 bytes a record, 2000 rows take over 500,000 bytes, so half the file still holds
  // the header and many whole rows. Reading therefore starts well and fails later. The keys are 11
  // digits long and do not repeat, so no row is skipped as a duplicate.
  for (int i = 0; i < 2000; ++i) rows.push_back({std::to_string(10000000000LL + i), std::string(200, 'n')});
  WritePackageTable(package, "CCCName", {{"CCCode", pxfAlpha, 11}, {"CName", pxfAlpha, 250}}, rows);
  // The package arrives cut short: its last blocks are missing.
  const auto file = ToFsPath(package + "CCCName.DB");
  std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);

  EXPECT_FALSE(RefreshCodeTable(package, "CCCName"));
  ASSERT_EQ(ui->Messages().size(), 1u);
  // Only the start is compared, since the rest of the text depends on the reading error.
  EXPECT_TRUE(ui->Messages()[0].Text.starts_with("更新 [CCCName] 時發生錯誤 !\r\n"))
      << ui->Messages()[0].Text;
  // The single old row is intact, which shows that the copied rows had not gone straight into the
  // live table.
  EXPECT_EQ(Rows("CCCName", {"CCCode", "CName"}), (std::vector<std::string>{"01011000001|" + "馬"_b5}));
  EXPECT_FALSE(db->TableExists("VyrStage_CCCName"));
}

TEST_F(CodeTableRefreshTest, RefusalsKeepTheTable) {
  // The package folder holds no CCEName file yet, which is the first ground for refusal.
  EXPECT_FALSE(RefreshCodeTable(package, "CCEName"));
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(ui->Messages()[0].Text, "更新 [CCEName] 時發生錯誤 !\r\n新的資料表 [CCEName] 不存在。");

  // In the local mode the database folder itself is no package.
  WritePackageTable(Global.DatabasePath, "CCEName", {{"CCCode", pxfAlpha, 11}}, {{"1"}});
  // The file does exist this time, so the refusal comes from the folder being the one in use.
  EXPECT_FALSE(RefreshCodeTable(Global.DatabasePath, "CCEName"));
  EXPECT_NE(ui->Messages().back().Text.find("要更新的資料庫位置和目前正在"), std::string::npos);
  EXPECT_FALSE(db->TableExists("CCEName"));
}

// GoodsTax starts with one code the package lacks and one it still taxes. CCCode and CCCName do
// not exist beforehand and must be created by the update.
TEST_F(CodeTableRefreshTest, TariffUpdateCreatesMissingTablesAndRebuildsTheGoodsTaxList) {
  db->CreateTable(*TableCatalogue().Find("GoodsTax"));
  AddRow("GoodsTax", {{"CCCode", Variant(std::string("99999999999"))}, {"Mode", Variant(std::string("T"))}});
  AddRow("GoodsTax", {{"CCCode", Variant(std::string("22030000004"))},
                      {"Mode", Variant(std::string("T"))},
                      {"GoodsRate", Variant(15.0)}});
  const double day = EncodeDate(2026, 1, 1);
  // The Mode texts steer the GoodsTax list: "T* N" yields the mode "T*", "T" stays "T", and the
  // empty mode of 01011000001 brings no entry.
  WritePackageTable(package, "CCCode",
                    {{"CCCode", pxfAlpha, 11},
                     {"StartDate", pxfDate, 4},
                     {"Mode", pxfAlpha, 10},
                     {"SecondPriceDutyRate", pxfNumber, 8}},
                    {{"0000VerDate", std::to_string(day), "", ""},
                     {"22030000004", std::to_string(day), "T* N", "5"},
                     {"87032100006", std::to_string(day), "T", ""},
                     {"01011000001", std::to_string(day), "", "0"}});
  WritePackageTable(package, "cccname", {{"CCCode", pxfAlpha, 11}, {"CName", pxfAlpha, 250}},
                    {{"22030000004", "啤酒"_b5}});
  WritePackageTable(package, "Port", {{"Code", pxfAlpha, 5}}, {{"TWKEL"}});
  TableDef port{"Port", {}, {}};
  port.Field("Code", FieldKind::String, 5);
  db->CreateTable(port);

  ASSERT_TRUE(UpdateTariffCodeTables(package));
  // The 0000VerDate row is copied like the others, which makes four.
  EXPECT_EQ(Rows("CCCode", {"CCCode", "SecondPriceDutyRate"}).size(), 4u);
  EXPECT_EQ(Rows("CCCName", {"CName"}), (std::vector<std::string>{"啤酒"_b5}));
  EXPECT_EQ(Rows("Port", {"Code"}), (std::vector<std::string>{"TWKEL"}));
  // Codes no longer taxed go; a kept code keeps the rate users entered.
  EXPECT_EQ(Rows("GoodsTax", {"CCCode", "Mode", "GoodsRate", "Updated"}),
            (std::vector<std::string>{"22030000004|T*|15|", "87032100006|T||"}));

  std::string date, code;
  GetCodeUpdateStamp(2, date, code);
  // The year is counted from 1911, so 2026 reads 115.
  EXPECT_EQ(date, "115/01/01");
  EXPECT_EQ(code, "/GC3");
}

TEST_F(CodeTableRefreshTest, RatesTakeRecentPeriodsAndKeepTheNewestOnes) {
  db->CreateTable(*TableCatalogue().Find("Currency"));
  db->CreateTable(*TableCatalogue().Find("CurrPool"));
  const double today = Today();
  WritePackageTable(package, "Currency", {{"Currency", pxfAlpha, 3}, {"ChnName", pxfAlpha, 20}},
                    {{"USD", "美金"_b5}, {"JPY", "日圓"_b5}});
  const std::vector<PackageColumn> pool = {
      {"Currency", pxfAlpha, 3}, {"SDate", pxfDate, 4}, {"EDate", pxfDate, 4}, {"SellingRate", pxfNumber, 8}};
  // The two periods lie one day apart, on either side of the limit: the one ending 21 days ago is
  // left out, the one ending 20 days ago is taken.
  WritePackageTable(package, "CurrPool", pool,
                    {{"USD", std::to_string(today - 30), std::to_string(today - 21), "30.1"},
                     {"USD", std::to_string(today - 29), std::to_string(today - 20), "30.2"}});
  ASSERT_TRUE(UpdateCurrencyTables(package, false));
  EXPECT_EQ(Rows("Currency", {"Currency", "ChnName"}),
            (std::vector<std::string>{"JPY|" + "日圓"_b5, "USD|" + "美金"_b5}));
  EXPECT_EQ(Rows("CurrPool", {"SellingRate"}), (std::vector<std::string>{"30.2"}));

  // Five USD periods with three kept: the two oldest go, for every currency.
  std::vector<std::vector<std::string>> periods;
  // One-day periods starting 100, 90, 80, 70 and 60 days ago, with rates rising by 1, so a rate
  // tells which period it belongs to. Passing true below lets in periods this old, which the
  // earlier call with false would not.
  for (int i = 0; i < 5; ++i) {
    const std::string start = std::to_string(today - 100 + 10 * i);
    periods.push_back({"USD", start, start, std::to_string(30 + i)});
    periods.push_back({"JPY", start, start, std::to_string(0.2 + i)});
  }
  std::filesystem::remove(ToFsPath(package + "CurrPool.DB"));
  WritePackageTable(package, "CurrPool", pool, periods);
  // Keeps the 30.2 period of the first half from counting among the newest USD ones.
  db->EmptyTable("CurrPool");
  Global.RetentionCheck = true;
  // Despite its name the value counts periods per currency, not days: those starting 80, 70 and 60
  // days ago stay, three each for USD and JPY.
  Global.RetentionDays = 3;
  ASSERT_TRUE(UpdateCurrencyTables(package, true));
  EXPECT_EQ(Rows("CurrPool", {"Currency", "SellingRate"}),
            (std::vector<std::string>{"JPY|2.2", "JPY|3.2", "JPY|4.2", "USD|32", "USD|33", "USD|34"}));

  std::string date, code;
  GetCodeUpdateStamp(1, date, code);
  EXPECT_EQ(code, "/GR3");
  EXPECT_FALSE(date.empty());

  // Currency.DB is still there, so one missing file of the pair is enough to make the update fail.
  std::filesystem::remove(ToFsPath(package + "CurrPool.DB"));
  EXPECT_FALSE(UpdateCurrencyTables(package, true));
  EXPECT_EQ(ui->Messages().back().Text, "資料庫 CurrPool.DB 不存在 !");
}

TEST_F(CodeTableRefreshTest, UpdateStampsOfTheOtherKinds) {
  std::string date, code;
  // Without a tariff update the date falls back to 90/01/01.
  GetCodeUpdateStamp(2, date, code);
  EXPECT_EQ(date, "90/01/01");
  GetCodeUpdateStamp(5, date, code);
  EXPECT_EQ(date, "115/12/13");
  EXPECT_EQ(code, "/NC0");
  std::string written;
  // Asking for kind 5 has also left this file behind, with the date in western years: 2026 stands
  // for the 115 returned.
  ASSERT_TRUE(ReadWholeFile(Global.BaseDatabasePath + "NewCodeDate.INI", written));
  EXPECT_EQ(written, "[NewCode]\r\nCodeDate=2026/12/13\r\n");
  WriteFileAtomically(Global.BaseDatabasePath + "NewCodeDate.INI", "[NewCode]\r\nCodeDate=2026/03/05\r\n");
  GetCodeUpdateStamp(5, date, code);
  EXPECT_EQ(date, "115/03/05");
  // Joining both texts proves the date empty too, although the call before had left 115/03/05 in
  // it.
  GetCodeUpdateStamp(4, date, code);
  EXPECT_EQ(date + code, "/UP3");
  GetCodeUpdateStamp(9, date, code);
  EXPECT_EQ(date + code, "");

  double width = 0, height = 0;
  // Starting from 0 shows that the function itself sets 210 and 297 when the section is absent.
  ReadFileRepPaperSize("[Other]\r\nWidth=1\r\n", width, height);
  EXPECT_EQ(width, 210);
  EXPECT_EQ(height, 297);
  // Section and key names match in either case and blanks around them are ignored. A height that
  // is no number leaves 297 without spoiling the width.
  ReadFileRepPaperSize("[papersize]\r\n width = 215.9\r\nHEIGHT=abc\r\n", width, height);
  EXPECT_EQ(width, 215.9);
  EXPECT_EQ(height, 297);
}

}  // namespace
}  // namespace vyr
