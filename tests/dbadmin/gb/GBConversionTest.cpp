// The database's texts in mainland form and GB2312 code, table by table, on
// both engines: a table is swapped in whole or left as it was.
#include <gtest/gtest.h>

#include "common/Global.h"
#include "dbadmin/gb/GBConversion.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

using namespace literals;

// Each test runs once per engine: MakeTable fills small tables, ConvertDatabaseToGB converts the
// fixture's database, and the test compares the returned report with the stored bytes that Column
// reads back. The country code in Global decides whether texts change: SetUp sets "86" before each
// test, and the last test replaces it before converting. Big5 literals go in and GB2312 bytes are
// expected out, so a table left alone is recognised by its Big5 bytes.
class GBConversionTest : public test::DbEngineTest {
 protected:
  void SetUp() override {
    DbEngineTest::SetUp();
    // A skip in the base SetUp returns only from that function, so without this check the code
    // below would still run for an engine that is not available.
    if (IsSkipped()) return;
    Global.LocaleCountryCode = "86";
  }

  void MakeTable(const std::string& name, const std::vector<std::pair<std::string, std::string>>& rows) {
    TableDef def{name, {}, {}};
    def.Field("Code", FieldKind::String, 10, true)
        .Field("Name", FieldKind::String, 40)
        .Field("Qty", FieldKind::Integer)
        .Field("Day", FieldKind::Date)
        .PrimaryKey("Code");
    db->CreateTable(def);
    Table table(name);
    table.Open();
    int qty = 0;
    for (const auto& [code, text] : rows) {
      table.Append();
      table.FieldByName("Code").SetAsString(code);
      table.FieldByName("Name").SetAsString(text);
      // Qty counts the rows from 1 and gives Column its order. Day follows it, so the second row
      // holds 46000 + 2 = 46002.
      table.FieldByName("Qty").SetAsInteger(++qty);
      table.FieldByName("Day").SetAsDateTime(46000 + qty);
      table.Post();
    }
  }

  static std::vector<std::string> Column(const std::string& table, const std::string& column) {
    Query query;
    // Ordering by Qty keeps the insertion order, whatever the converted bytes would sort like.
    query.SetSQL("Select `" + column + "` From `" + table + "` Order By `Qty`");
    query.Open();
    std::vector<std::string> values;
    for (query.First(); !query.Eof(); query.Next()) values.push_back(query.Fields(0).AsString());
    return values;
  }
};

TEST_P(GBConversionTest, TextsTakeTheMainlandWordingInGBAndOtherValuesStay) {
  MakeTable("Firms", {{"A1", "臺灣資料庫"_b5}, {"A2", "ABC 123"}});
  const GBConversionReport report = ConvertDatabaseToGB(*db);
  EXPECT_EQ(report.TablesConverted, 1);
  EXPECT_TRUE(report.Problems.empty());
  // The wording changes as well as the characters: 資料庫 becomes 数据库, not 资料库. Plain ASCII has the
  // same bytes in both codes.
  EXPECT_EQ(Column("Firms", "Name"), (std::vector<std::string>{Utf8ToGb2312("台湾数据库"), "ABC 123"}));
  EXPECT_EQ(Column("Firms", "Qty"), (std::vector<std::string>{"1", "2"}));
  Query day;
  day.SetSQL("Select `Day` From `Firms` Where `Code` = 'A2'");
  day.Open();
  EXPECT_EQ(day.Fields(0).AsDateTime(), 46002);
  // The work copy carries the table's name plus _GBNEW and must be gone after the swap.
  EXPECT_FALSE(db->TableExists("Firms_GBNEW"));
}

TEST_P(GBConversionTest, ACollisionOrACharacterWithoutGBFormLeavesItsTableUnchanged) {
  // 臺 and 台 both become 台, so two different primary keys would turn into the same one.
  MakeTable("Cities", {{"臺北"_b5, "x"}, {"台北"_b5, "y"}});
  // A character of the user-defined area has no GB2312 form.
  MakeTable("Marks", {{"M1", "OK"}, {"M2", "A\xFA\x40"}});
  MakeTable("Plain", {{"P1", "資料"_b5}});
  const GBConversionReport report = ConvertDatabaseToGB(*db);
  // Only Plain counts as converted: a problem with the data of one table does not keep the others
  // from being converted.
  EXPECT_EQ(report.TablesConverted, 1);
  ASSERT_EQ(report.Problems.size(), 2u);
  EXPECT_NE(report.Problems[0].find("Cities"), std::string::npos);
  EXPECT_NE(report.Problems[1].find("Marks"), std::string::npos);
  EXPECT_NE(report.Problems[1].find("2"), std::string::npos);  // the row
  EXPECT_NE(report.Problems[1].find("Name"), std::string::npos);
  EXPECT_EQ(Column("Cities", "Code"), (std::vector<std::string>{"臺北"_b5, "台北"_b5}));
  EXPECT_EQ(Column("Marks", "Name"), (std::vector<std::string>{"OK", "A\xFA\x40"}));
  EXPECT_EQ(Column("Plain", "Name"), (std::vector<std::string>{Utf8ToGb2312("资料")}));
  EXPECT_FALSE(db->TableExists("Cities_GBNEW"));
}

TEST_P(GBConversionTest, AnEngineErrorStopsTheConversionAtItsTable) {
  // The work copy of a table named with 60 letters would need a name longer
  // than the engines take; the table after it is not touched.
  MakeTable(std::string(60, 'A'), {{"A1", "資料"_b5}});
  MakeTable("Firms", {{"A1", "資料"_b5}});
  const GBConversionReport report = ConvertDatabaseToGB(*db);
  EXPECT_EQ(report.TablesConverted, 0);
  EXPECT_TRUE(report.Problems.empty());
  // Position 0 means the message begins with the table's name. With _GBNEW added, the work copy's
  // name would have 66 letters.
  EXPECT_EQ(report.StoppedBy.find("資料表 ["_b5 + std::string(60, 'A') + "]"), 0u) << report.StoppedBy;
  EXPECT_EQ(Column("Firms", "Name"), (std::vector<std::string>{"資料"_b5}));
  EXPECT_NE(GBConversionReportText(report).find(report.StoppedBy), std::string::npos);
}

TEST_P(GBConversionTest, OutsideTheMainlandEveryTextStaysAsItIs) {
  Global.LocaleCountryCode = "886";
  MakeTable("Firms", {{"A1", "臺灣資料庫"_b5}});
  // The table still counts as converted, although its bytes come out the same.
  EXPECT_EQ(ConvertDatabaseToGB(*db).TablesConverted, 1);
  EXPECT_EQ(Column("Firms", "Name"), (std::vector<std::string>{"臺灣資料庫"_b5}));
}

INSTANTIATE_TEST_SUITE_P(Engines, GBConversionTest, ::testing::Values("SQLite", "MariaDB"), test::EngineName);

}  // namespace
}  // namespace vyr
