/*
 * Pins down how lines of the Chinese and English tariff name files become stored descriptions, and
 * what an import does to names already in the database. The text rules are tried on plain strings
 * and maps. The fixture then seeds two tariff codes and two earlier names that share one code, and
 * its tests run whole imports on SQLite and on MariaDB. File lines go in as UTF-8, while stored
 * Chinese text comes back as Big5, hence the _b5 literals.
 */
#include "refdata/TariffNameImports.h"

#include <gtest/gtest.h>

#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "refdata/RefdataTestSupport.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

using namespace literals;

TEST(TariffDescriptions, Big5UserDefinedAndFullWidth) {
  // The user-defined character FA 40 as the file brings it (a private-use code point).
  const std::string userDefined = Big5ToUtf8("\xFA\x40");
  EXPECT_EQ(TariffDescriptionText("活馬" + userDefined + "ＡＢ１"), "活馬？AB1"_b5);

  TariffNameLine line;
  // The line carries ten digits, but the parsed code also has its check digit, eleven characters
  // in all. The trailing blanks are trimmed from the description.
  ASSERT_TRUE(ParseTariffNameLine("0101210000 純種繁殖用馬  ", line));
  EXPECT_EQ(line.Code, ValidTariffCode("0101210000"));
  EXPECT_EQ(line.Description, "純種繁殖用馬"_b5);
  EXPECT_FALSE(ParseTariffNameLine("第一類 活動物", line));  // a heading
  EXPECT_FALSE(ParseTariffNameLine("01012100   short code", line));
  EXPECT_FALSE(ParseTariffNameLine("", line));
}

TEST(TariffDescriptions, EnglishBreaksEntitiesAndLength) {
  std::string first, second;
  // Of two breaks the first is removed and the closing one stays in the text. In the import test
  // below a single closing break does not reach the stored name.
  SplitEnglishDescription("Horses<BR> &amp; asses<BR>", first, second);
  EXPECT_EQ(first, "Horses & asses<BR>");
  EXPECT_EQ(second, "");
  // The cut falls after 250 characters, so 300 characters give 250 and 50.
  SplitEnglishDescription(std::string(250, 'a') + std::string(50, 'b'), first, second);
  EXPECT_EQ(first, std::string(250, 'a'));
  EXPECT_EQ(second, std::string(50, 'b'));
}

TEST(TariffDescriptions, OldNamesAndTextileWeights) {
  // The arguments are the old names, the names before the import, the new names and the valid
  // codes. A takes its latest name over the older one, GONE is no valid code, and C has a new
  // name, so A and B remain.
  const auto kept = KeptOldNames({{"A", "older"}, {"GONE", "x"}}, {{"A", "last"}, {"B", "b"}, {"C", "c"}},
                                 {{"C", "new"}}, {"A", "B", "C"});
  EXPECT_EQ(kept, (std::map<std::string, std::string>{{"A", "last"}, {"B", "b"}}));

  const std::string grams = "每平方公尺重量不超過200公克"_b5;
  bool changed = false;
  // 5201 takes the new text and the mark. 5400 has no new name and goes, 5601 has a weight text
  // but the wrong chapter, and 5202 has no weight text.
  const auto weights = UpdatedTextileWeights(
      {{"52010000001", {"old", "", ""}}, {"54000000001", {"x", "", ""}}},
      {{"52010000001", grams}, {"56010000001", grams}, {"52020000001", "棉"_b5}}, changed);
  EXPECT_TRUE(changed);
  ASSERT_EQ(weights.size(), 1u);
  EXPECT_EQ(weights.at("52010000001").CName, grams);
  EXPECT_EQ(weights.at("52010000001").Mode1, "**");
  // The flag was true before this call, so the function must also clear it when nothing differs.
  UpdatedTextileWeights(weights, {{"52010000001", grams}}, changed);
  EXPECT_FALSE(changed);
}

class TariffNameImportTest : public DbEngineTest {
 protected:
  void SetUp() override {
    DbEngineTest::SetUp();
    // A skip in the base SetUp returns only from that function, so it has to be asked for here.
    if (IsSkipped()) return;
    CreateCatalogued(*db, {"CCCode", "CCCName", "OldCName", "CCEName", "CCWeight"});
    Table tariff("CCCode");
    tariff.Open();
    for (const std::string& code : {kept, dropped}) {
      tariff.Append();
      tariff.FieldByName("CCCode").SetAsString(code);
      tariff.FieldByName("StartDate").SetAsDateTime(Day(2026, 1, 1));
      tariff.Post();
    }
    Table names("CCCName");
    names.Open();
    for (const std::string& code : {kept, gone}) {
      names.Append();
      names.FieldByName("CCCode").SetAsString(code);
      names.FieldByName("CName").SetAsString("舊說明"_b5);
      names.Post();
    }
  }
  std::string Name(const char* table, const std::string& code, const char* field = "CName") {
    Query query;
    // A table name cannot be a bound parameter, so it is joined into the text. The code is bound.
    query.SetSQL(std::string("SELECT * FROM `") + table + "` WHERE `CCCode` = :Code");
    query.ParamByName("Code").SetAsString(code);
    query.Open();
    return query.IsEmpty() ? "(none)" : query.FieldByName(field).AsString();
  }
  const std::string kept = ValidTariffCode("0101210000");
  const std::string dropped = ValidTariffCode("0101290000");
  const std::string gone = ValidTariffCode("0102100000");
  const std::string textile = ValidTariffCode("5208110000");
};

TEST_P(TariffNameImportTest, ChineseFileKeepsEarlierNamesAndWeights) {
  const TariffImportReport report = ImportChineseNameFile(
      db, {"第五十二章 棉", "0101290000 其他馬", "5208110000 平織，每平方公尺重量不超過100公克",
           "5601210000 棉製，每平方公尺重量超過100公克"});
  ASSERT_TRUE(report.Done) << report.Error;
  EXPECT_EQ(report.Rows, 3);
  // The import replaces the table: a code absent from the file loses its current name, even while
  // it is a valid tariff code.
  EXPECT_EQ(Name("CCCName", kept), "(none)");
  EXPECT_EQ(Name("CCCName", dropped), "其他馬"_b5);
  EXPECT_EQ(Name("CCCName", "98990000006"), "個人行李"_b5);
  EXPECT_EQ(Name("CCCName", "0000VerDate"), "從關稅總局批次更新的日期"_b5);
  // Still a tariff code without a new description: its earlier one is kept.
  EXPECT_EQ(Name("OldCName", kept), "舊說明"_b5);
  EXPECT_EQ(Name("OldCName", gone), "(none)");  // no longer a tariff code
  EXPECT_EQ(Name("CCWeight", textile, "Mode1"), "**");
  EXPECT_EQ(Name("CCWeight", ValidTariffCode("5601210000")), "(none)");
  EXPECT_EQ(report.Notes, std::vector<std::string>{"CCWeight 已更改 !"_b5});
}

TEST_P(TariffNameImportTest, EnglishFileAndWrongFile) {
  const std::string longText(300, 'x');
  ASSERT_TRUE(
      ImportEnglishNameFile(db, {"0101210000 Pure-bred &lt;horses&gt;<BR>", "0101290000 " + longText}).Done);
  EXPECT_EQ(Name("CCEName", kept, "EName1"), "Pure-bred <horses>");
  EXPECT_EQ(Name("CCEName", dropped, "EName2"), std::string(50, 'x'));
  EXPECT_EQ(Name("CCEName", "98990000006", "EName1"), "Used personal effects.");
  // Without a single code line the file is refused, and the earlier names stay.
  const TariffImportReport wrong = ImportEnglishNameFile(db, {"Chapter 1", "Live animals"});
  EXPECT_FALSE(wrong.Done);
  EXPECT_EQ(Name("CCEName", kept, "EName1"), "Pure-bred <horses>");
}

INSTANTIATE_TEST_SUITE_P(Engines, TariffNameImportTest, ::testing::Values("SQLite", "MariaDB"), EngineName);

}  // namespace
}  // namespace vyr::test
