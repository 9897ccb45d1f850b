/*
 * Checks the pieces of SQL text a user report adds to its query, and what it reads out of that
 * query and its parameters, without running a statement. A print marker becomes a condition line
 * together with the date that line needs as a parameter. The sort and break columns become one
 * order line. The date for a condition is then taken from the request's date range.
 */
#include "filemgr/userreports/UserReportQuery.h"

#include <gtest/gtest.h>

#include "common/db/SqlTexts.h"
#include "platform/system/DateTime.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

TEST(UserReportQueryTest, PrintConditionsBecomeQueryLines) {
  const std::string c = "`OKDate`";
  // The second letter depends on the column's type. On a String column ?na also accepts the empty
  // text, while on a Date column ?NA compares AppDate with a parameter. ?na on a Date column gives
  // no line but still names AppDate, and ?NA on an Integer column gives neither.
  const struct {
    std::string Marker;
    FieldKind Type;
    std::string Line;
    ConditionDate Date;
  } cases[] = {
      {"?N", FieldKind::Integer, " and (`OKDate` is null)", ConditionDate::None},
      {"?H", FieldKind::String, " and (`OKDate` is not null)", ConditionDate::None},
      {"?na", FieldKind::String, " and ((`OKDate` is null) or (`OKDate` = ''))", ConditionDate::None},
      {"?Hc", FieldKind::String, " and ((`OKDate` is not null) and (`OKDate` <> ''))", ConditionDate::None},
      {"?NA", FieldKind::Date, " and ((`OKDate` is null) or (`AppDate` = :AADate))", ConditionDate::AppDate},
      {"?Na", FieldKind::Date, " and ((`OKDate` is null) or (`AppDate` = :AADate) or (`OKDate` = :AADate))",
       ConditionDate::AppDate},
      {"?na", FieldKind::Date, "", ConditionDate::AppDate},
      {"?HC", FieldKind::Date, " and ((`OKDate` is not null) or (`CreateDate` = :CCDate))",
       ConditionDate::CreateDate},
      {"?NA", FieldKind::Integer, "", ConditionDate::None},
      {"?X", FieldKind::String, "", ConditionDate::None},
  };
  for (const auto& k : cases) {
    const ConditionLine line = ReportConditionLine(k.Marker, c, k.Type);
    EXPECT_EQ(line.Line, k.Line) << k.Marker;
    EXPECT_EQ(line.Date, k.Date) << k.Marker;
  }
}

TEST(UserReportQueryTest, TheBreakColumnOrdersFirst) {
  // The last argument set to true means ascending. It applies to the sort column only: a break
  // column put in front of it gets no desc.
  EXPECT_EQ(ReportOrderLine("", "", false), "");
  EXPECT_EQ(ReportOrderLine("`AppNo`", "", false), "Order By `AppNo` desc");
  EXPECT_EQ(ReportOrderLine("", "`Customer`", false), "Order By `Customer`");
  // When both columns are the same, the column is listed once and keeps the direction of the sort.
  EXPECT_EQ(ReportOrderLine("`Customer`", "`Customer`", false), "Order By `Customer` desc");
  EXPECT_EQ(ReportOrderLine("`AppNo`", "`Customer`", true), "Order By `Customer`, `AppNo`");
}

class UserReportParamsTest : public test::ProgramTest {};

TEST_F(UserReportParamsTest, TheConditionDateIsTheUpperBoundOfTheRange) {
  std::vector<Param> params{Param("AppDate1"), Param("AppDate2"), Param("CreateDate1")};
  params[0].SetValue(SQLDateValue(EncodeDate(2026, 11, 1)));
  params[1].SetValue(SQLDateValue(EncodeDate(2026, 11, 30)));
  // Both ends of the range are set, 1 and 30 November, and the second one is taken.
  EXPECT_EQ(LastParamDate(params, "AppDate"), EncodeDate(2026, 11, 30));
  // CreateDate1 is there without a value and there is no CreateDate2, so today's date stands in.
  EXPECT_EQ(LastParamDate(params, "CreateDate"), Today());
  EXPECT_EQ(QueryTableName("Select * From `FileXRep`\r\nWhere (1 = 1)"), "FileXRep");
  EXPECT_EQ(QueryTableName("select * from FileMgr where x"), "FileMgr");
}

}  // namespace
}  // namespace vyr
