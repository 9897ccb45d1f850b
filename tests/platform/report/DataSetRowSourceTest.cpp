/*
 * Checks the adapter that lets the report engine read rows from an open table or query. One test
 * steps through the rows by hand and looks at each kind of value, at nulls and at both ends of the
 * data; the other runs a small report over a query with a parameter. Both use the three invoices
 * written in the set-up, on each database engine.
 */
#include "platform/report/DataSetRowSource.h"

#include <gtest/gtest.h>

#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/TextMeasurer.h"
#include "platform/system/DateTime.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

using namespace literals;

class DataSetRowSourceTest : public DbEngineTest {
 protected:
  void SetUp() override {
    DbEngineTest::SetUp();
    // A skip in the base set-up returns only from that function, so without this check the code
    // below would go on to use a database that is not there.
    if (IsSkipped()) return;
    TableDef def;
    def.Name = "Invoice";
    def.Field("No", FieldKind::String, 10, true)
        .Field("Cust", FieldKind::String, 20)
        .Field("Amount", FieldKind::Currency)
        .Field("Qty", FieldKind::Integer)
        .Field("InvDate", FieldKind::Date)
        .Field("Paid", FieldKind::Boolean)
        .PrimaryKey("No");
    db->CreateTable(def);
    Table table("Invoice");
    table.Open();
    struct Row {
      const char* No;
      std::string Cust;
      double Amount;
      int Qty;
    } const rows[] = {{"I1", "甲公司"_b5, 12.5, 3}, {"I2", "", 4, 1}, {"I3", "甲公司"_b5, 1.25, 2}};
    for (const Row& row : rows) {
      table.Append();
      table.FieldByName("No").SetAsString(row.No);
      table.FieldByName("Cust").SetAsString(row.Cust);
      table.FieldByName("Amount").SetAsFloat(row.Amount);
      table.FieldByName("Qty").SetAsInteger(row.Qty);
      // Only I1 has a quantity of 3, so I2 and I3 keep a null date and a null Paid. The null
      // checks on the second row depend on this.
      if (row.Qty == 3) {
        table.FieldByName("InvDate").SetAsDateTime(EncodeDate(2026, 12, 13));
        table.FieldByName("Paid").SetAsBoolean(true);
      }
      table.Post();
    }
  }
};

// The columns are addressed by position, in the order of the table's definition: 0 is No and 5 is
// Paid. Rows are expected in key order, I1 to I3.
TEST_P(DataSetRowSourceTest, ValuesOfEachKind) {
  Table table("Invoice");
  table.Open();
  DataSetRowSource rows(table);
  EXPECT_EQ(rows.FieldCount(), 6);
  EXPECT_EQ(rows.RecordCount(), 3);
  EXPECT_EQ(rows.FieldIndex("invdate"), 4);
  EXPECT_EQ(rows.FieldIndex("Nope"), -1);
  rows.First();
  ASSERT_FALSE(rows.Eof());
  EXPECT_EQ(rows.Value(1), ReportValue::FromText("甲公司"_b5));
  EXPECT_EQ(rows.Value(2), ReportValue::FromNumber(12.5));
  EXPECT_EQ(rows.Value(3), ReportValue::FromNumber(3));
  EXPECT_EQ(rows.Value(4), ReportValue::FromDate(EncodeDate(2026, 12, 13)));
  EXPECT_EQ(rows.Value(5), ReportValue::FromText("True"));
  // An index past the six fields gives Null instead of failing, so a report naming an unknown
  // field prints nothing there.
  EXPECT_TRUE(rows.Value(9).IsNull());
  rows.Next();
  EXPECT_TRUE(rows.Value(1).IsNull());  // an empty text is Null
  EXPECT_TRUE(rows.Value(4).IsNull());
  rows.Next();
  rows.Next();
  EXPECT_TRUE(rows.Eof());
  // Once the rows have run out, reading a valid column gives Null, not the last row's value.
  EXPECT_TRUE(rows.Value(0).IsNull());
  rows.Next();  // past the end stays there
  EXPECT_TRUE(rows.Eof());

  Query empty;
  // The largest quantity is 3, so the result is open but has no rows, and First must land on the
  // end at once.
  empty.SetSQL("SELECT * FROM `Invoice` WHERE `Qty` > 10");
  empty.Open();
  DataSetRowSource none(empty);
  none.First();
  EXPECT_TRUE(none.Eof());
  // This table is never opened. The source must answer as empty, with no fields, rather than fail.
  Table closed("Invoice");
  DataSetRowSource inactive(closed);
  EXPECT_TRUE(inactive.Eof());
  EXPECT_EQ(inactive.FieldCount(), 0);
}

TEST_P(DataSetRowSourceTest, AReportOverAQuery) {
  Query query;
  // The parameter matches I1 and I3 and leaves out I2, whose customer is empty. The detail band
  // therefore prints twice, and the summary adds 12.5 + 1.25 = 13.75.
  query.SetSQL("SELECT `Cust`, `Amount` FROM `Invoice` WHERE `Cust` = :Cust ORDER BY `No`");
  query.ParamByName("Cust").SetAsString("甲公司"_b5);
  query.Open();
  DataSetRowSource rows(query);
  Report report;
  ReportBand& detail = report.AddBand(BandKind::Detail, "D", 5);
  detail.Add(ReportComponent{.Name = "Cust", .Kind = ComponentKind::DataText, .DataField = "Cust"});
  ReportBand& summary = report.AddBand(BandKind::Summary, "S", 5);
  summary.Add(ReportComponent{
      .Name = "Sum", .Kind = ComponentKind::Expression, .Mask = "0.00", .Expression = "SUM(Amount)"});
  FixedCellTextMeasurer measurer;
  const ReportDocument document = RunReportPass(report, &rows, measurer);
  ASSERT_EQ(document.Pages.size(), 1u);
  std::vector<std::string> texts;
  // Other kinds of page item are left out, so the comparison covers just the printed texts and
  // their order.
  for (const PageItem& item : document.Pages[0].Items)
    if (item.Kind == PageItemKind::Text) texts.push_back(item.Text);
  EXPECT_EQ(texts, (std::vector<std::string>{"甲公司"_b5, "甲公司"_b5, "13.75"}));
}

// Runs each TEST_P above once per engine; without this line none of them would run. EngineName
// supplies the suffix of the test names.
INSTANTIATE_TEST_SUITE_P(Engines, DataSetRowSourceTest, ::testing::Values("SQLite", "MariaDB"), EngineName);

}  // namespace
}  // namespace vyr::test
