#include "common/tables/CustomsCodeTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "common/tables/IsoCodeTables.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

using namespace literals;

class CustomsCodeTablesTest : public test::MainDatabaseTest {
 protected:
  // The rows of a table as "Code=EName".
  std::vector<std::string> Rows(const std::string& name) {
    std::vector<std::string> rows;
    Table table(name);
    table.Open();
    for (table.First(); !table.Eof(); table.Next())
      rows.push_back(table.FieldByName("Code").AsString() + "=" + table.FieldByName("EName").AsString());
    return rows;
  }
  // Writes the package's two lists, as its JSON looks, into a folder of the test.
  std::string IsoFolder() {
    const std::string folder = Folder() + "iso/";
    std::filesystem::create_directories(ToFsPath(folder));
    WriteFile("iso/iso_3166-1.json",
              "{\n  \"3166-1\": [\n    {\n      \"alpha_2\": \"CW\",\n      \"alpha_3\": \"CUW\",\n"
              "      \"flag\": \"\\ud83c\\udde8\\ud83c\\uddfc\",\n      \"name\": \"Cura\xc3\xa7\x61o\",\n"
              "      \"numeric\": \"531\"\n    },\n    {\n      \"alpha_2\": \"TW\",\n"
              "      \"name\": \"Taiwan, Province of China\", \"official_name\": \"Ta\\\"iwan\\u00e9\",\n"
              "      \"numeric\": 158, \"extra\": [1, {\"a\": \"b\"}]\n    },\n"
              "    {\n      \"alpha_3\": \"XXX\",\n      \"name\": \"No alpha-2 code\"\n    }\n  ]\n}\n");
    WriteFile("iso/iso_4217.json",
              "{\"4217\": [{\"alpha_3\": \"TWD\", \"name\": \"New Taiwan Dollar\", \"numeric\": \"901\"},"
              " {\"alpha_3\": \"USD\", \"name\": \"US Dollar\"}]}");
    return folder;
  }
};

TEST_F(CustomsCodeTablesTest, ANewDatabaseHasTheCodeTablesOfTheChecks) {
  db->CreateCataloguedTables();
  for (const char* name :
       {"VYR01", "VYR06", "VYR19", "VYR26", "VYR27", "VYR0242", "VYR43", "VYR47", "VYR101"})
    EXPECT_TRUE(db->TableExists(name)) << name;
  // Units are cut to the width of the code before they are looked up.
  EXPECT_EQ(
      db->Describe("VYR06").Fields[static_cast<std::size_t>(db->Describe("VYR06").FieldIndex("Code"))].Size,
      3);
  // Declaration kinds are unique per side, not over both sides.
  Table kinds("VYR0242");
  kinds.Open();
  for (const char* side : {"I", "E"}) {
    kinds.Append();
    kinds.FieldByName("IEType").SetAsString(side);
    kinds.FieldByName("Code").SetAsString("G1");
    EXPECT_NO_THROW(kinds.Post());
  }
  EXPECT_TRUE(IsCustomsCodeTable("vyr06.db"));
  EXPECT_FALSE(IsCustomsCodeTable("Transfer"));
}

TEST_F(CustomsCodeTablesTest, CountriesAndCurrenciesComeFromTheIsoLists) {
  const std::string folder = IsoFolder();
  PrepareCustomsCodeTables(*db, folder);
  EXPECT_TRUE(db->TableExists("VYR06"));
  // Accents are dropped from the English names; an entry without the code is left out.
  EXPECT_EQ(Rows("VYR26"), (std::vector<std::string>{"CW=Curacao", "TW=Taiwan, Province of China"}));
  EXPECT_EQ(Rows("VYR27"), (std::vector<std::string>{"TWD=New Taiwan Dollar", "USD=US Dollar"}));
  EXPECT_TRUE(Rows("VYR06").empty());
  // A table that has rows keeps them: the customs' own list, once loaded, wins.
  {
    Table countries("VYR26");
    countries.Open();
    countries.First();
    countries.Delete();
  }
  EXPECT_EQ(FillInternationalCodeTables(*db, folder), 0);
  EXPECT_EQ(Rows("VYR26"), (std::vector<std::string>{"TW=Taiwan, Province of China"}));
}

TEST_F(CustomsCodeTablesTest, WithoutThePackageTheTablesStayEmpty) {
  PrepareCustomsCodeTables(*db, Folder() + "nowhere/");
  EXPECT_TRUE(Rows("VYR26").empty());
  WriteFile("bad_4217.json", "{\"4217\": [{\"alpha_3\": \"TWD\", \"name\": \"New Tai");
  EXPECT_TRUE(ReadIsoCodeList(Folder() + "bad_4217.json", "4217", "alpha_3").empty());
  EXPECT_TRUE(ReadIsoCodeList(Folder() + "bad_4217.json", "3166-1", "alpha_2").empty());
  // Members nested this deep once ran the reader out of stack; the list
  // before them is kept.
  WriteFile("deep_4217.json",
            "{\"4217\": [{\"alpha_3\": \"TWD\"}, {\"x\": " + std::string(200000, '[') + "]}]}");
  EXPECT_EQ(ReadIsoCodeList(Folder() + "deep_4217.json", "4217", "alpha_3").size(), 1u);
}

// The package the install script adds, as it is on this machine.
TEST_F(CustomsCodeTablesTest, TheInstalledPackageFillsTaiwanAndItsDollar) {
  if (!std::filesystem::exists(std::filesystem::path(kIsoCodesFolder) / "iso_3166-1.json"))
    GTEST_SKIP() << "the iso-codes package is not installed";
  PrepareCustomsCodeTables(*db);
  const std::vector<std::string> countries = Rows("VYR26");
  const std::vector<std::string> currencies = Rows("VYR27");
  EXPECT_GT(countries.size(), 200u);
  EXPECT_NE(std::find(countries.begin(), countries.end(), "US=United States"), countries.end());
  const auto taiwan = std::find_if(countries.begin(), countries.end(),
                                   [](const std::string& row) { return row.rfind("TW=", 0) == 0; });
  EXPECT_NE(taiwan, countries.end());
  EXPECT_NE(std::find(currencies.begin(), currencies.end(), "TWD=New Taiwan Dollar"), currencies.end());
}

TEST_F(CustomsCodeTablesTest, AnUnfilledTableIsNamedWithHowToFillIt) {
  EXPECT_NE(UnfilledCodeTableNote("VYR06").find("資料庫沒有代碼表 [VYR06]"_b5), std::string::npos);
  CreateMissingCustomsCodeTables(*db);
  const std::string empty = UnfilledCodeTableNote("VYR06");
  EXPECT_NE(empty.find("代碼表 [VYR06] 沒有資料"_b5), std::string::npos);
  EXPECT_NE(empty.find("更新通關代碼"_b5), std::string::npos);
  EXPECT_NE(UnfilledCodeTableNote("VYR26").find("iso-codes"), std::string::npos);
  {
    Table units("VYR06");
    units.Open();
    units.Append();
    units.FieldByName("Code").SetAsString("PCE");
    units.Post();
  }
  EXPECT_EQ(UnfilledCodeTableNote("VYR06"), "");
  // Tables that are no code list are not the concern of the note.
  EXPECT_EQ(UnfilledCodeTableNote("Transfer"), "");
  EXPECT_NE(UnfilledCodeTableNote("CCCode").find("稅則稅率資料庫"_b5), std::string::npos);
}

}  // namespace
}  // namespace vyr
