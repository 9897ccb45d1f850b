// The login statistics on a real main database: workstations counted per
// day, the periods, the rows summed over users and the refused deletes.
#include "shell/loginstats/LoginStatistics.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QListWidget>
#include <QRadioButton>

#include "common/Global.h"
#include "common/forms/ui/MKGrid.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "shell/loginstats/ui/LoginSNoFrm.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

// Fills a real login table with six rows whose days are counted from today, so the expected
// numbers hold on whatever day the tests run. Four rows are from today, and the two older ones lie
// on either side of the seven day limit.
class LoginStatisticsTest : public MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    // The table is built from the program's own catalogue, so its fields are those that the
    // queries expect.
    db->CreateTable(*TableCatalogue().Find("LoginSNo"));
    // Two users on one workstation today, a second workstation today, one a
    // week ago (outside seven days) and one six days ago (inside).
    AddLogin(Today(), "VYR", "WS1", "Amy", 2);
    AddLogin(Today(), "VYR", "WS1", "Bob", 1);
    AddLogin(Today(), "VYR", "WS2", "Amy", 3);
    AddLogin(Today(), "DAZU", "WS1", "Amy", 1);
    AddLogin(Today() - 6, "VYR", "WS3", "Cid", 1);
    AddLogin(Today() - 7, "VYR", "WS4", "Dee", 1);
  }
  // Adds one row through a Table of its own, which is closed again before the next row; Post is
  // what stores it.
  void AddLogin(TDateTime day, const char* code, const char* serial, const char* user, int times) {
    Table rows("LoginSNo");
    rows.Open();
    rows.Append();
    rows.FieldByName("CDate").SetAsDateTime(day);
    rows.FieldByName("SYSCode").SetAsString(code);
    rows.FieldByName("SerialNo").SetAsString(serial);
    rows.FieldByName("OPName").SetAsString(user);
    rows.FieldByName("Times").SetAsInteger(times);
    rows.Post();
  }
  static int Count(Query& query) {
    int count = 0;
    // Walks the whole result and leaves the cursor behind the last row, so a caller that wants to
    // read fields has to call First again.
    for (query.First(); !query.Eof(); query.Next()) ++count;
    return count;
  }
};

TEST(LoginSummaryLinesTest, WorkstationsAreCountedPerDayAndProgram) {
  // One entry for each workstation goes in, and entries with the same day and program become one
  // line with their number. Code and number fill 14 places together, so DAZU is followed by nine
  // blanks and VYR by ten.
  const std::vector<std::string> lines = LoginSummaryLines({{"2026/12/13", "DAZU", "WS1"},
                                                            {"2026/12/13", "VYR", "WS1"},
                                                            {"2026/12/13", "VYR", "WS2"},
                                                            {"2026/12/14", "VYR", "WS1"}});
  EXPECT_EQ(lines, (std::vector<std::string>{"2026/12/13 DAZU         1", "2026/12/13 VYR          2",
                                             "2026/12/14 VYR          1"}));
}

TEST_F(LoginStatisticsTest, PeriodsAndProgramChooseTheRows) {
  const struct {
    LoginPeriod period;
    const char* days;
    const char* sysCode;
    int rows;
  } cases[] = {
      {LoginPeriod::Today, "", "", 4}, {LoginPeriod::Today, "", "VYR", 3}, {LoginPeriod::All, "", "", 6},
      {LoginPeriod::Days, "7", "", 5}, {LoginPeriod::Days, "x", "", 0},
  };
  for (const auto& c : cases) {
    LoginStatisticsFilter filter;
    filter.Period = c.period;
    filter.DaysText = c.days;
    filter.SysCode = c.sysCode;
    Query query;
    PrepareLoginDetailQuery(query, filter, Today());
    query.Open();
    EXPECT_EQ(Count(query), c.rows) << static_cast<int>(c.period) << c.days << c.sysCode;
  }
  LoginStatisticsFilter unreadable;
  unreadable.Period = LoginPeriod::Date;
  // A date that cannot be read also chooses nothing.
  unreadable.DateText = "no date";
  Query query;
  PrepareLoginDetailQuery(query, unreadable, Today());
  query.Open();
  EXPECT_EQ(Count(query), 0);
}

TEST_F(LoginStatisticsTest, SummedOverUsersOneRowPerWorkstation) {
  LoginStatisticsFilter filter;
  filter.SumOverUsers = true;
  filter.SysCode = "VYR";
  Query query;
  PrepareLoginDetailQuery(query, filter, Today());
  query.Open();
  // Today VYR has three rows, two of them on WS1 for different users, which leaves one row for WS1
  // and one for WS2.
  ASSERT_EQ(Count(query), 2);
  query.First();
  EXPECT_EQ(query.FieldByName("SerialNo").AsString(), "WS1");
  // The 2 logins of Amy and the 1 of Bob on this workstation are added up.
  EXPECT_EQ(query.FieldByName("Times").AsInteger(), 3);
  // Both workstations belong to the same day and program, so they share one summary line.
  EXPECT_EQ(ReadLoginSummary(filter, Today()).size(), 1u);
  // The list of programs ignores the chosen one, so DAZU stays available while VYR is selected.
  EXPECT_EQ(ReadLoginSysCodes(filter, Today()), (std::vector<std::string>{"DAZU", "VYR"}));
}

TEST_F(LoginStatisticsTest, TheFormEditsNotesOnlyAndNeverDeletes) {
  TLoginSNoFrm form;
  ASSERT_TRUE(form.SumaryLBox->isVisibleTo(&form));
  EXPECT_EQ(form.SumaryLBox->count(), 2);  // DAZU and VYR today
  form.Rows().First();
  // Changing the note is allowed on the plain list, while the delete below is refused with an
  // error.
  form.Rows().Edit();
  form.Rows().FieldByName("Note").SetAsString("checked");
  form.Rows().Post();
  EXPECT_THROW(form.Rows().Delete(), DbError);
  Table rows("LoginSNo");
  rows.Open();
  // Counted through a separate table, so the check looks at what is stored and not at the form's
  // own rows.
  EXPECT_EQ(rows.RecordCount(), 6);

  form.OPNameCBtn->setChecked(true);
  form.RefreshLoginStatistics();
  // With this box ticked the rows are read only, and the notes can no longer be edited either.
  EXPECT_FALSE(form.Rows().CanModify());
}

// The note column takes what the window leaves beside the other columns,
// and never less than 40 pixels, also after a refresh builds the columns anew.
TEST_F(LoginStatisticsTest, TheNoteColumnFollowsTheWindowsWidth) {
  TLoginSNoFrm form;
  const int note = 5;
  // The checks below address the column by its position, so a change in the order of the columns
  // stops the test here.
  ASSERT_EQ(form.LoginSNoGrid->Columns().at(note).FieldName, "Note");
  form.resize(1000, 600);
  form.show();
  // The resize reaches the grid through events, which have to be handled before its columns can be
  // measured.
  QCoreApplication::processEvents();
  // 463 pixels are kept for everything beside the note: a grid 1000 wide leaves it 537.
  EXPECT_EQ(form.LoginSNoGrid->columnWidth(note), form.LoginSNoGrid->width() - 463);
  form.RefreshLoginStatistics();
  EXPECT_EQ(form.LoginSNoGrid->columnWidth(note), form.LoginSNoGrid->width() - 463);
  form.resize(400, 600);
  QCoreApplication::processEvents();
  // 503 is 463 plus the minimum of 40. Below that the plain subtraction would give less than 40,
  // so this makes sure that the lower limit is really what the next check tests.
  EXPECT_LT(form.LoginSNoGrid->width(), 503);
  EXPECT_EQ(form.LoginSNoGrid->columnWidth(note), 40);
}

}  // namespace
}  // namespace vyr::test
