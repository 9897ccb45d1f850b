/*
 * Checks the filters of the release and duty notice lists by running them against a database on
 * each engine. SetUp creates the two tables with a few notices whose dates, numbers and parties
 * sit close to the limits of the filters. Each case turns a filter into conditions, passes these
 * to the list reader and compares the numbers found, joined in list order. The last test covers
 * the current filters, which are shared by the whole program and so must be put back after use.
 */
#include "edi/flat/replies/NoticeListFilters.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "edi/flat/replies/NoticeLists.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

using namespace literals;

// The release and duty notices of the main database on each engine.
class NoticeListTest : public DbEngineTest {
 protected:
  void SetUp() override {
    DbEngineTest::SetUp();
    // A skip in the base set-up only ends that function; without this check the lines below would
    // go on without a database.
    if (IsSkipped()) return;
    Global.DatabaseMode = Shared() ? 1 : 2;
    for (const char* table : {"EDIH5204", "MH5110"}) db->CreateTable(*TableCatalogue().Find(table));
    // Released at 23:30 on 12 May, so a filter up to 12 May finds it only if the end date covers
    // the whole day. The next notice, at 06:00 on 13 May, must stay out.
    Release("AA  12345001", "I", EncodeDate(2013, 5, 12) + 23.5 / 24, "", "12345678", "大\"同'公司"_b5);
    Release("AA  12345002", "E", EncodeDate(2013, 5, 13) + 0.25, "T", "87654321", "");
    // The party number holds the two wildcards of SQL Like, percent and underscore, as plain
    // characters.
    Release("AA  12346001", "I", EncodeDate(2013, 5, 10), "", "50%_0001", "");
    Release("AB  00000001", "T", EncodeDate(2013, 5, 1), "", "", "");
    Duty("AA  12345001", EncodeDate(2026, 12, 15), true);
    Duty("AA  12345002", EncodeDate(2026, 12, 25), false);
  }

  void Release(const std::string& appNo, const std::string& ieType, TDateTime released,
               const std::string& printed, const std::string& ieMan, const std::string& ieManName) {
    Table notices("EDIH5204");
    notices.Open();
    notices.Append();
    notices.FieldByName("AppNo").SetAsString(appNo);
    notices.FieldByName("SendDateTime").SetAsDateTime(released);
    notices.FieldByName("IEType").SetAsString(ieType);
    notices.FieldByName("ReleaseDate").SetAsDateTime(released);
    notices.FieldByName("Printed").SetAsString(printed);
    notices.FieldByName("IEMan").SetAsString(ieMan);
    notices.FieldByName("IEManName").SetAsString(ieManName);
    notices.Post();
  }

  // The reply time is ten days before the deadline, so the notice due on 25 December is also the
  // newer reply and comes first in the list. The printed mark is a Boolean here, but a text in the
  // release table.
  void Duty(const std::string& appNo, TDateTime endDate, bool printed) {
    Table notices("MH5110");
    notices.Open();
    notices.Append();
    notices.FieldByName("AppNo").SetAsString(appNo);
    notices.FieldByName("SendDateTime").SetAsDateTime(endDate - 10);
    notices.FieldByName("EndDate").SetAsDateTime(endDate);
    notices.FieldByName("Printed").SetAsBoolean(printed);
    notices.Post();
  }

  // Cuts the first four characters, so "AA  12345001" becomes 12345001. The check on the error
  // keeps a failed query from passing as a list that is rightly empty.
  std::string Released(const ReleaseListFilter& filter) {
    std::string error;
    std::string numbers;
    for (const ReleaseListRow& row : ReadReleaseList(ReleaseListConditions(filter), &error))
      numbers += (numbers.empty() ? "" : ",") + row.AppNo.substr(4);
    EXPECT_EQ(error, "");
    return numbers;
  }
};

TEST_P(NoticeListTest, ReleaseFilterConditions) {
  ReleaseListFilter typed;
  typed.IEType = "E";
  ReleaseListFilter prefix;
  // A longer number sorts after its own beginning, so a plain comparison with "AA  12345" would
  // lose 12345001. The filter has to take in the numbers that start with it.
  prefix.ToNo = "AA  12345";
  ReleaseListFilter range;
  range.FromNo = "AA  12345002";
  range.ToNo = "AA  12346001";
  ReleaseListFilter day;
  day.FromDate = EncodeDate(2013, 5, 11);
  day.ToDate = EncodeDate(2013, 5, 12);
  ReleaseListFilter unprinted;
  unprinted.IncludePrinted = false;
  // Starts from the filter with type E, so there is a condition for AllNumbers to drop.
  ReleaseListFilter all = typed;
  all.AllNumbers = true;
  ReleaseListFilter quoted;
  // One party field serves two columns: this text matches the name, while the 50%_ below matches
  // the party number.
  quoted.Party = "大\"同'"_b5;
  ReleaseListFilter wildcard;
  wildcard.Party = "50%_";
  ReleaseListFilter literal;
  // As a Like pattern, 5_% would fit 50%_0001: the underscore takes the 0 and the percent sign the
  // rest. Taken literally it fits nothing, which shows that the wildcards are escaped.
  literal.Party = "5_%";
  const struct {
    const char* Name;
    ReleaseListFilter Filter;
    const char* Expected;
  } cases[] = {
      {"no filter lists every notice", {}, "12345001,12345002,12346001,00000001"},
      {"type", typed, "12345002"},
      {"to number takes in every number it begins", prefix, "12345001,12345002"},
      {"number range", range, "12345002,12346001"},
      {"to date takes the whole day", day, "12345001"},
      {"printed left out", unprinted, "12345001,12346001,00000001"},
      {"all numbers drops every condition", all, "12345001,12345002,12346001,00000001"},
      {"quotes in the party", quoted, "12345001"},
      {"wildcards of the party match themselves", wildcard, "12346001"},
      {"no row for wildcards that are not there", literal, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(Released(c.Filter), c.Expected);
  }
}

TEST_P(NoticeListTest, DutyFilterConditions) {
  // A fixed day in place of the clock: the deadline of 15 December is two days off and due within
  // the week, that of 25 December is twelve days off.
  const TDateTime today = EncodeDate(2026, 12, 13);
  auto listed = [&](const DutyListFilter& filter) {
    std::string numbers;
    for (const DutyListRow& row : ReadDutyList("", DutyListConditions(filter, today)))
      numbers += (numbers.empty() ? "" : ",") + row.AppNo.substr(4);
    return numbers;
  };
  EXPECT_EQ(listed({}), "12345002,12345001");  // the newest reply first
  DutyListFilter unprinted;
  unprinted.IncludePrinted = false;
  EXPECT_EQ(listed(unprinted), "12345002");
  DutyListFilter due;
  due.DueWithinWeek = true;
  EXPECT_EQ(listed(due), "12345001");
  DutyListFilter deadline;
  // Both limits include their own value: the notice due on 25 December, whose number equals the
  // upper one, is still listed.
  deadline.ToEndDate = EncodeDate(2026, 12, 25);
  deadline.ToNo = "AA  12345002";
  EXPECT_EQ(listed(deadline), "12345002,12345001");
  std::string error;
  EXPECT_TRUE(ReadDutyList("", DutyListConditions({}, today), &error).size() == 2 && error.empty());
  // With the table gone the list is empty as well, so only the error text tells a failure from a
  // list without rows.
  db->DeleteTable("MH5110");
  EXPECT_TRUE(ReadDutyList("", {}, &error).empty());
  EXPECT_NE(error, "");
}

INSTANTIATE_TEST_SUITE_P(Engines, NoticeListTest, ::testing::Values("SQLite", "MariaDB"), EngineName);

// Loading a master form of the other side sets both filters to its type,
// whatever the user chose before.
class ReplyReportFilterTest : public ProgramTest {};

TEST_F(ReplyReportFilterTest, AMasterFormSwitchSetsTheTypeOfBothFilters) {
  // Copies, not references, so they keep the old values while the shared filters change.
  const ReleaseListFilter release = CurrentReleaseListFilter();
  const DutyListFilter duty = CurrentDutyListFilter();
  // Neither start value is E, so both filters have to change for the first check to hold.
  CurrentReleaseListFilter().IEType = "T";
  CurrentDutyListFilter().IEType = "I";
  SetReplyReportFilterIEType("E");
  // EXPECT lets the test run on after a failure, so the filters are still restored at the end.
  EXPECT_EQ(CurrentReleaseListFilter().IEType, "E");
  EXPECT_EQ(CurrentDutyListFilter().IEType, "E");
  SetReplyReportFilterIEType("I");
  EXPECT_EQ(CurrentReleaseListFilter().IEType, "I");
  EXPECT_EQ(CurrentDutyListFilter().IEType, "I");
  // The filters live as long as the program: the next test finds them as they were.
  CurrentReleaseListFilter() = release;
  CurrentDutyListFilter() = duty;
}

}  // namespace
}  // namespace vyr::test
