#include "refdata/CountyNames.h"

#include <gtest/gtest.h>

#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

using namespace literals;

TEST(CountyNamesTest, ConvertsTheFirstOldTownshipOrTheCounty) {
  const struct {
    const char* Address;
    const char* Converted;
  } cases[] = {
      {"臺北縣板橋市文化路", "新北市板橋區文化路"},
      {"台北縣三重巿", "新北市三重區"},  // the look-alike of 市
      {"高雄縣鳳山市", "高雄市鳳山區"},
      {"台中縣豐原市中正路", "臺中市豐原區中正路"},
      {"台中縣某某鄉", "台中市某某鄉"},  // not in the table: the county alone
      {"臺南縣永康市與臺南縣永康市", "臺南市永康區與臺南市永康區"},
      // Only the first township of the table; the second waits for the next run.
      {"臺北縣板橋市與臺北縣三重市", "新北市板橋區與臺北縣三重市"},
      {"新北市板橋區與臺北縣三重市", "新北市板橋區與新北市三重區"},
      {"高雄县鳳山市", "高雄县鳳山市"},  // a simplified character is not the county
      {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ConvertCountyName(Utf8ToBig5(c.Address)), Utf8ToBig5(c.Converted)) << c.Address;
}

TEST(CountyNamesTest, MatchesOnCharacterBoundariesOnly) {
  // The trail byte of 台 followed by the bytes of 北縣 must not read as 台北縣.
  const std::string shifted = "A"_b5 + "臺北縣"_b5.substr(1);
  EXPECT_EQ(ConvertCountyName(shifted), shifted);
}

class CountyNamesTableTest : public MainDatabaseTest {};

TEST_F(CountyNamesTableTest, RewritesOnlyRowsThatChange) {
  TableDef firms{"Firms", {}, {}};
  firms.Field("Code", FieldKind::String, 10, true).Field("CAddress", FieldKind::Memo).PrimaryKey("Code");
  db->CreateTable(firms);
  Table table("Firms");
  table.Open();
  for (const auto& [code, address] : {std::pair{"A", "臺北縣板橋市文化路"}, std::pair{"B", "高雄县鳳山市"},
                                      std::pair{"C", "台北市中山區"}, std::pair{"D", ""}}) {
    table.Append();
    table.FieldByName("Code").SetAsString(code);
    table.FieldByName("CAddress").SetAsString(Utf8ToBig5(address));
    table.Post();
  }
  table.Close();
  // A row that needs nothing must not be written at all.
  db->Conn().Execute(
      "CREATE TRIGGER `KeepB` BEFORE UPDATE ON `Firms` WHEN old.`Code` <> 'A' BEGIN SELECT RAISE(ABORT, "
      "'rewritten'); END");
  ChangeCountyNames("", "Firms", "CAddress");
  Table check("Firms");
  check.Open();
  ASSERT_TRUE(check.Locate("Code", {Variant("A")}));
  EXPECT_EQ(check.FieldByName("CAddress").AsString(), "新北市板橋區文化路"_b5);
  ASSERT_TRUE(check.Locate("Code", {Variant("B")}));
  EXPECT_EQ(check.FieldByName("CAddress").AsString(), "高雄县鳳山市"_b5);
  ASSERT_TRUE(check.Locate("Code", {Variant("C")}));
  EXPECT_EQ(check.FieldByName("CAddress").AsString(), "台北市中山區"_b5);
}

}  // namespace
}  // namespace vyr::test
