/*
 * Runs logins against a user table made for each test and checks what they leave behind: the
 * result, the rights and team filters in Global, the messages shown and the row itself. Login goes
 * through a new LoginCheck each time, opening the table before it checks, so state passes from one
 * login to the next only through the table, the settings and Global. Answers to questions are
 * queued before the login that asks them. The cases go from plain accounts through team filters
 * and the service account to old password forms and password ageing.
 */
#include "shell/users/LoginCheck.h"

#include <cmath>

#include "common/system/SettingsFiles.h"
#include "platform/db/Query.h"
#include "platform/system/Clock.h"
#include "platform/text/TextCodec.h"
#include "shell/users/UserTableFixture.h"
#include "shell/users/UserTeams.h"

namespace vyr {
namespace {

using namespace literals;

// Three accounts whose team letters overlap on purpose: MARY in A and B shares B with JOHN, and
// KATE is alone in C. The team tests depend on these letters.
class LoginCheckTest : public test::UserTableTest {
 protected:
  void SetUp() override {
    UserTableTest::SetUp();
    if (IsSkipped()) return;
    AddUser({"MARY", "m1", "瑪麗"_b5, "AB"}, [](Table& users) {
      users.FieldByName("CanUpdate").SetAsBoolean(true);
      users.FieldByName("CanPrint").SetAsBoolean(true);
    });
    AddUser({"JOHN", "j2", "約翰"_b5, "B"});
    AddUser({"KATE", "k3", "KATE", "C"});
  }
  void TearDown() override {
    // A test may install a callback that refers to its own local variables, so it is removed
    // before the next test can reach it.
    InstallChangePasswordDialog(nullptr);
    UserTableTest::TearDown();
  }
  LoginResult Login(const std::string& id, const std::string& password, bool commandLine = false) {
    LoginCheck check(commandLine);
    check.OpenUserTable();
    return check.Check(id, password);
  }
  // A negative number of days leaves that date as it is, so the default keeps LastDate. Dates
  // count in whole days, which is why plain subtraction from Today() works.
  void SetAgeing(const std::string& id, double setDaysAgo, std::int64_t days, double lastDaysAgo = -1) {
    Table users("VYRPSW");
    users.Open();
    // A failed assertion leaves only this helper; the calling test goes on.
    ASSERT_TRUE(users.Locate("ID", {Variant(id)}));
    users.Edit();
    if (setDaysAgo >= 0) users.FieldByName("SetDate").SetAsDateTime(Today() - setDaysAgo);
    if (lastDaysAgo >= 0) users.FieldByName("LastDate").SetAsDateTime(Today() - lastDaysAgo);
    users.FieldByName("Days").SetAsInteger(days);
    users.Post();
  }
  std::int64_t DaysOf(const std::string& id) {
    Table users("VYRPSW");
    users.Open();
    users.Locate("ID", {Variant(id)});
    return users.FieldByName("Days").AsInteger();
  }
  void AeoRules() {
    // The tests of the ageing rules switch on both settings together.
    Global.AEOMode = true;
    Global.UsageAEOPassword = true;
  }
};

TEST_P(LoginCheckTest, TheRightPasswordLogsInWithTheRowsNameAndRights) {
  // The spaces around the id do not stop the row from being found, but LoginID keeps them.
  EXPECT_EQ(Login(" MARY ", "m1"), LoginResult::Accepted);
  EXPECT_EQ(Global.LoginID, " MARY ") << "the id as typed";
  EXPECT_EQ(Global.OPName, "瑪麗"_b5);
  EXPECT_TRUE(Global.CanUpdate);
  EXPECT_TRUE(Global.CanPrint);
  EXPECT_FALSE(Global.Supervisor);
  // A right the row does not grant stays false.
  EXPECT_FALSE(Global.CanHelp);
  EXPECT_EQ(Global.FileMgrFilterOperator, "瑪麗"_b5);
  EXPECT_TRUE(ui->Messages().empty());
}

TEST_P(LoginCheckTest, ASupervisorGetsEveryRightAndCanAgentDropsTheTeam) {
  AddUser({"BOSS", "b", "Boss", "A"},
          [](Table& users) { users.FieldByName("Supervisor").SetAsBoolean(true); });
  ASSERT_EQ(Login("BOSS", "b"), LoginResult::Accepted);
  EXPECT_TRUE(Global.CanHelp && Global.CanDBMgr && Global.CanAgent && Global.CanPrintDB);
  // BOSS is in team A, yet no filter remains, since a user with CanAgent is not limited to a team.
  EXPECT_TRUE(Global.TeamStr.empty());
  EXPECT_TRUE(Global.TeamOperatorSQL.empty());
  EXPECT_TRUE(Global.TeamOperatorFilter.empty());
}

TEST_P(LoginCheckTest, TheTeamFiltersNameTheTeamAsBoundParameters) {
  ASSERT_EQ(Login("MARY", "m1"), LoginResult::Accepted);
  // Two names share a team with MARY, so there are two parameters. The text holds only their
  // numbers, and the names travel apart in TeamOperatorNames.
  EXPECT_EQ(Global.TeamOperatorSQL, "  and (OPName in (:TeamOP1,:TeamOP2))");
  EXPECT_EQ(Global.TeamOperatorFilter, "(([OPName]=:TeamOP1) or ([OPName]=:TeamOP2))");
  EXPECT_EQ(Global.TeamOperatorNames, (std::vector<std::string>{"約翰"_b5, "瑪麗"_b5}))
      << "in the order of the ids";

  // A name with a quote in it stays a value.
  AddUser({"ODD", "o", "O\"Neil') or ('1'='1", "A"});
  ASSERT_EQ(Login("MARY", "m1"), LoginResult::Accepted);
  Query team("");
  // The team condition begins with "and", so it needs a Where in front; (1 = 1) gives it one that
  // lets every row through.
  team.SetSQL("Select `ID` from `VYRPSW` Where (1 = 1)" + Global.TeamOperatorSQL + " Order by `ID`");
  // The parameters exist only once the SQL is set, and must have values before Open.
  BindTeamOperators(team);
  team.Open();
  std::vector<std::string> ids;
  for (team.First(); !team.Eof(); team.Next()) ids.push_back(team.FieldByName("ID").AsString());
  EXPECT_EQ(ids, (std::vector<std::string>{"JOHN", "MARY", "ODD"}));

  Table users("VYRPSW");
  users.Open();
  // The same three names limit a table filter, where the parameters are handed over together with
  // the expression.
  users.SetFilter(Global.TeamOperatorFilter, TeamOperatorFilterParams());
  users.SetFiltered(true);
  EXPECT_EQ(users.RecordCount(), 3);

  ASSERT_EQ(Login("KATE", "k3"), LoginResult::Accepted);
  // Nobody shares team C, so KATE gets only herself, and the names of the previous login are gone.
  EXPECT_EQ(Global.TeamOperatorNames, (std::vector<std::string>{"KATE"}));
}

TEST_P(LoginCheckTest, WrongPasswordsAndUnknownIdsAskToTryAgain) {
  ui->Answer(mrYes);
  // Passwords are compared with case. Yes sends the user back to the password box, while No
  // cancels.
  EXPECT_EQ(Login("MARY", "M1"), LoginResult::RetryPassword);
  EXPECT_EQ(ui->Texts().back(), "通行密碼錯誤 !!\r\n\r\n再試一次嗎 ?");
  EXPECT_TRUE(Global.LoginID.empty()) << "a failed login leaves the user as it was";
  ui->Answer(mrNo);
  // Unlike the spaces around an id, a trailing space in a password counts.
  EXPECT_EQ(Login("MARY", "m1 "), LoginResult::Cancelled);
  ui->Answer(mrYes);
  // An unknown id has its own result, which sends the user back to the id box.
  EXPECT_EQ(Login("NOBODY", "x"), LoginResult::RetryId);
  EXPECT_EQ(ui->Texts().back(), "登入帳號錯誤 !!\r\n\r\n再試一次嗎 ?\r\n");
  // An id of nine bytes is not looked up, even when a row holds it.
  AddUser({"LONGNAME9", "p", "L"});
  ui->Answer(mrNo);
  EXPECT_EQ(Login("LONGNAME9", "p"), LoginResult::Cancelled);
  EXPECT_EQ(ui->Texts().back(), "登入帳號錯誤 !!\r\n\r\n再試一次嗎 ?\r\n");
  // From the command line every failure cancels without a question.
  const auto shown = ui->Messages().size();
  EXPECT_EQ(Login("MARY", "bad", true), LoginResult::Cancelled);
  EXPECT_EQ(Login("NOBODY", "bad", true), LoginResult::Cancelled);
  EXPECT_EQ(ui->Messages().size(), shown);
}

// A wrong password asks again at once, as often as the user tries: the check
// never waits.
TEST_P(LoginCheckTest, FailedLoginsNeverMakeTheNextCheckWait) {
  // The test clock counts waits, so the comparison is with the number before the first attempt.
  const int waitsBefore = clock->Waits;
  for (int attempt = 0; attempt < 4; ++attempt) {
    ui->Answer(mrNo);
    EXPECT_EQ(Login("MARY", "guess"), LoginResult::Cancelled);
    EXPECT_EQ(ui->Texts().back(), "通行密碼錯誤 !!\r\n\r\n再試一次嗎 ?");
  }
  EXPECT_EQ(Login("MARY", "m1"), LoginResult::Accepted);
  EXPECT_EQ(clock->Waits, waitsBefore);
}

TEST_P(LoginCheckTest, TheServiceAccountIsASettingThatWinsOverARealRow) {
  // The table has no row for this id; the account comes from the settings.
  ASSERT_EQ(Login("TopVYR", "30274615"), LoginResult::Accepted);
  EXPECT_EQ(Global.OPName, "Morvek客服"_b5);
  EXPECT_TRUE(Global.Supervisor && Global.CanHelp && Global.CanEDI);
  EXPECT_TRUE(Global.TeamOperatorSQL.empty());
  ui->Answer(mrNo);
  EXPECT_EQ(Login("TopVYR", "30274616"), LoginResult::Cancelled);
  // The id is recognised, so the message is about the password and not the account.
  EXPECT_EQ(ui->Texts().back(), "通行密碼錯誤 !!\r\n\r\n再試一次嗎 ?");

  // Turned off, it is an unknown id.
  WriteSystemINI("System", "ServiceAccount", "No", true);
  ui->Answer(mrNo);
  EXPECT_EQ(Login("TopVYR", "30274615"), LoginResult::Cancelled);
  EXPECT_EQ(ui->Texts().back(), "登入帳號錯誤 !!\r\n\r\n再試一次嗎 ?\r\n");
  // Turned on again, so that what follows tests a row competing with an active service account.
  WriteSystemINI("System", "ServiceAccount", "Yes", true);

  // A table row of that id gives way: the service password and rights.
  AddUser({"TopVYR", "own", "Real"});
  ui->Answer(mrNo);
  // The row's own password is refused: while the service account is on, the row is not consulted
  // for this id.
  EXPECT_EQ(Login("TopVYR", "own"), LoginResult::Cancelled);
  ASSERT_EQ(Login("TopVYR", "30274615"), LoginResult::Accepted);
  EXPECT_EQ(Global.OPName, "Morvek客服"_b5);
  EXPECT_TRUE(Global.Supervisor);

  // The id and the password hash are settings too.
  WriteSystemINI("System", "ServiceAccountID", "HELPDESK", true);
  // The setting holds a hash, never the password itself.
  WriteSystemINI("System", "ServiceAccountHash", HashUserPassword("s3cret"), true);
  EXPECT_EQ(Login("HELPDESK", "s3cret"), LoginResult::Accepted);
  EXPECT_EQ(Global.OPName, "Morvek客服"_b5);
}

TEST_P(LoginCheckTest, TheServiceAccountLogsInWithoutTheTable) {
  // Without the table, only the settings can answer for an account.
  Table("VYRPSW").DeleteTable();
  ui->Answer(mrOk);  // the warning at opening
  LoginCheck check;
  check.OpenUserTable();
  EXPECT_EQ(check.Check("TopVYR", "30274615"), LoginResult::Accepted);
  const auto texts = ui->Texts();
  // The failure is reported twice, once when the table is opened and once when the check tries to
  // read it. Neither stops the service account.
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], "登入時開啟密碼檔(VYRPSW 資料庫)發生錯誤 !");
  // A find result of 0 means the text starts with this sentence; whatever follows it is left open.
  EXPECT_EQ(texts[1].rfind("讀取密碼檔(VYRPSW 資料庫)發生錯誤 !", 0), 0u);
}

TEST_P(LoginCheckTest, AnOldScrambledRowBecomesAHashAtTheFirstLogin) {
  // The last value asks for the old stored form, which begins with "Hex$".
  AddUser({"OLDIE", "pw 7", "Old", "", true});
  ASSERT_TRUE(StoredOf("OLDIE").starts_with("Hex$"));
  ui->Answer(mrNo);
  EXPECT_EQ(Login("OLDIE", "wrong"), LoginResult::Cancelled);
  EXPECT_TRUE(StoredOf("OLDIE").starts_with("Hex$")) << "a failed login converts nothing";
  ASSERT_EQ(Login("OLDIE", "pw 7"), LoginResult::Accepted);
  const std::string stored = StoredOf("OLDIE");
  EXPECT_TRUE(IsPasswordHash(stored)) << stored;
  EXPECT_TRUE(PasswordMatches(stored, "pw 7"));
  // The second login goes through the hash, which proves that the conversion kept the password.
  EXPECT_EQ(Login("OLDIE", "pw 7"), LoginResult::Accepted) << "and logs in with the hash";
}

TEST_P(LoginCheckTest, SeveralRowsOfTheIdAreNamedAtAWrongPassword) {
  // Two rows with one id can exist only in a table without a key.
  UseKeylessUserTable();
  AddUser({"AB", "one", "A1"});
  AddUser({"AB", "two", "A2"});
  ui->Answer(mrNo);
  // The password fits neither row, so the message names the duplicate ids in place of the usual
  // question.
  EXPECT_EQ(Login("AB", "three"), LoginResult::Cancelled);
  EXPECT_EQ(ui->Texts().back(), "有 2 個帳號同為 AB !!\r\n\r\n請刪除其中一個 !");
}

TEST_P(LoginCheckTest, PasswordAgeingUnderTheAeoRules) {
  AeoRules();
  // 85 days: the offer to change; Cancel logs in.
  SetAgeing("MARY", 85, 10);
  ui->Answer(mrCancel);
  EXPECT_EQ(Login("MARY", "m1"), LoginResult::Accepted);
  EXPECT_NE(ui->Texts().back().find("密碼已使用超過 80 天 !"), std::string::npos);
  EXPECT_EQ(DaysOf("MARY"), 11);
  // A second login the same day does not count again.
  ui->Answer(mrCancel);
  EXPECT_EQ(Login("MARY", "m1"), LoginResult::Accepted);
  EXPECT_EQ(DaysOf("MARY"), 11);

  // Yes opens the password change and keeps the dialog open.
  std::string changedFor;
  InstallChangePasswordDialog([&](const std::string& id) { changedFor = id; });
  ui->Answer(mrYes);
  // The result differs from Accepted, so the caller knows the user is not logged in yet.
  EXPECT_EQ(Login("MARY", "m1"), LoginResult::PasswordChanged);
  EXPECT_EQ(changedFor, "MARY");

  // 91 days, or no SetDate and 81 days: refused.
  SetAgeing("JOHN", 91, 3);
  EXPECT_EQ(Login("JOHN", "j2"), LoginResult::Cancelled);
  EXPECT_EQ(ui->Texts().back(), "密碼已使用超過 90 天 !\r\n\r\n必須請管理者幫您更換密碼。");
  // KATE has no SetDate and -1 leaves it so; the counter in Days then decides, and 81 is refused
  // with the same text.
  SetAgeing("KATE", -1, 81);
  EXPECT_EQ(Login("KATE", "k3"), LoginResult::Cancelled);
  EXPECT_EQ(ui->Texts().back(), "密碼已使用超過 90 天 !\r\n\r\n必須請管理者幫您更換密碼。");

  // A fresh password: the day is recorded and SetDate filled.
  AddUser({"NEW", "n", "N"});
  ASSERT_EQ(Login("NEW", "n"), LoginResult::Accepted);
  // The counter starts from nothing, and the first login makes it 1.
  EXPECT_EQ(DaysOf("NEW"), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, LoginCheckTest, ::testing::Values("SQLite", "MariaDB"), test::EngineName);

}  // namespace
}  // namespace vyr
