/*
 * Drives the password change as its dialog would: Prepare picks the account, the check methods
 * judge single boxes, and Apply repeats the checks before it writes to the user table. Each Apply
 * returns an Outcome telling the dialog whether to close, stay open or go back to a box, so the
 * tests compare the outcome, the last message and the stored row together. Prepare has to come
 * first, since the other calls work on the account it chose.
 */
#include "shell/users/PasswordChange.h"

#include "platform/system/Clock.h"
#include "platform/text/TextCodec.h"
#include "shell/users/UserTableFixture.h"

namespace vyr {
namespace {

using namespace literals;
using Outcome = PasswordChange::Outcome;

class PasswordChangeTest : public test::UserTableTest {
 protected:
  void SetUp() override {
    UserTableTest::SetUp();
    if (IsSkipped()) return;
    // MARY has a current password and OLDIE one in the old stored form, so both kinds of
    // comparison are covered.
    AddUser({"MARY", "m1", "瑪麗"_b5});
    AddUser({"OLDIE", "old1", "Old", "", true});
    Global.LoginID = "MARY";
    Global.OPName = "瑪麗"_b5;
  }
};

TEST_P(PasswordChangeTest, TheOldPasswordIsCheckedAndTheNewOneStoredAsAHash) {
  PasswordChange change;
  // An empty id means the user who is logged in, taken from Global.
  change.Prepare("");
  EXPECT_EQ(change.UserID(), "MARY");
  EXPECT_EQ(change.LoginIDText(), "使用者帳號：MARY"_b5);
  EXPECT_EQ(change.LoginUserText(), "姓名：瑪麗"_b5);
  // Leaving the box empty passes here, but Apply below still refuses an empty old password.
  EXPECT_TRUE(change.CheckOldPassword("")) << "an empty box is not compared";
  EXPECT_FALSE(change.CheckOldPassword("m2"));
  EXPECT_EQ(ui->Texts().back(), "舊密碼不符 !");
  EXPECT_TRUE(change.CheckOldPassword("m1"));

  // The two entries differ only in the case of one letter, which is enough to refuse them.
  EXPECT_EQ(change.Apply("m1", "new", "neW"), Outcome::RetypeNew);
  EXPECT_EQ(ui->Texts().back(), "新密碼和確認的密碼不同，\r\n請重新輸入密碼並確認。");
  EXPECT_EQ(change.Apply("", "new pass", "new pass"), Outcome::RetypeOld) << "never without the old password";
  // None of the refused attempts has touched the row.
  EXPECT_TRUE(PasswordMatches(StoredOf("MARY"), "m1"));
  EXPECT_EQ(change.Apply("m1", "", ""), Outcome::Close);
  EXPECT_EQ(ui->Texts().back(), "沒有輸入新密碼，\r\n密碼沒有更改。.");

  EXPECT_EQ(change.Apply("m1", "a new pass phrase", "a new pass phrase"), Outcome::Close);
  EXPECT_EQ(ui->Texts().back(), "密碼更改成功。");
  EXPECT_TRUE(PasswordMatches(StoredOf("MARY"), "a new pass phrase"));
  // The same object now accepts the new password, so the comparison follows the stored row and not
  // a copy from Prepare.
  EXPECT_TRUE(change.CheckOldPassword("a new pass phrase"));
}

TEST_P(PasswordChangeTest, AnotherAccountsOldFormIsCheckedAndReplaced) {
  PasswordChange change;
  // An id given here takes precedence over the logged-in user, who is still MARY.
  change.Prepare("OLDIE");
  EXPECT_EQ(change.Name(), "Old");
  EXPECT_TRUE(change.Enabled());
  EXPECT_EQ(change.Apply("old1", "fresh", "fresh"), Outcome::Close);
  EXPECT_TRUE(IsPasswordHash(StoredOf("OLDIE")));
  EXPECT_TRUE(PasswordMatches(StoredOf("OLDIE"), "fresh"));
}

TEST_P(PasswordChangeTest, TheServiceAccountIsToldWhyItsPasswordStays) {
  Global.LoginID = "TopVYR";
  PasswordChange change;
  change.Prepare("");
  EXPECT_TRUE(change.CheckOldPassword("30274615"));
  // The right old password closes the dialog with an explanation and no change.
  EXPECT_EQ(change.Apply("30274615", "a new pass phrase", "a new pass phrase"), Outcome::Close);
  EXPECT_EQ(
      ui->Texts().back(),
      "服務帳號的密碼是系統設定，不能在這裡更改。\r\n請在「員工登入帳號」建立自己的帳號，以後用它登入。");
  // The old password is checked before the explanation is given, so a wrong one is sent back to
  // its box.
  EXPECT_EQ(change.Apply("wrong", "a new pass phrase", "a new pass phrase"), Outcome::RetypeOld);
}

TEST_P(PasswordChangeTest, AnUnknownIdDisablesTheDialog) {
  PasswordChange change;
  change.Prepare("GHOST");
  EXPECT_FALSE(change.Enabled());
  EXPECT_EQ(change.Name(), "不明"_b5);
  EXPECT_EQ(ui->Texts().back(), "找不到帳號為 GHOST 的資料 !");
}

// A row gone between showing and OK: nothing is changed, nothing is said,
// and the dialog stays open.
TEST_P(PasswordChangeTest, ARowGoneBeforeOkChangesNothing) {
  PasswordChange change;
  change.Prepare("MARY");
  {
    Table users("VYRPSW");
    users.Open();
    ASSERT_TRUE(users.Locate("ID", {Variant("MARY")}));
    users.Delete();
  }
  // Counting the messages is how the test shows that nothing was said.
  const std::size_t shown = ui->Texts().size();
  EXPECT_EQ(change.Apply("m1", "a new pass phrase", "a new pass phrase"), Outcome::StayOpen);
  EXPECT_EQ(ui->Texts().size(), shown);
}

TEST_P(PasswordChangeTest, TheRulesOfLengthAndOfTheAeoMode) {
  PasswordChange change;
  change.Prepare("MARY");
  // The limit is inclusive: 20 bytes pass and 21 do not.
  EXPECT_TRUE(change.CheckNewPassword(std::string(20, 'x')));
  EXPECT_FALSE(change.CheckNewPassword(std::string(21, 'x')));
  EXPECT_EQ(ui->Texts().back(), "密碼長度不可大於 20 碼 !");
  EXPECT_FALSE(change.CheckConfirmation("abc", "abd"));
  EXPECT_EQ(ui->Texts().back(), "新密碼和確認的密碼不同。");

  // The AEO rules ask for at least eight bytes, so the same text fails at seven and passes with
  // one more.
  Global.AEOMode = Global.UsageAEOPassword = true;
  EXPECT_FALSE(change.CheckNewPassword("ab1#567")) << "seven bytes";
  EXPECT_TRUE(change.CheckNewPassword("ab1#5678"));
  // This entry is both too short and equal to the old password, so only the order of the checks
  // decides which refusal comes.
  EXPECT_EQ(change.Apply("m1", "m1", "m1"), Outcome::StayOpen) << "the rule check comes first";
  EXPECT_EQ(change.Apply("m1", "ab1#5678", "ab1#5678"), Outcome::Close);
  Table users("VYRPSW");
  users.Open();
  ASSERT_TRUE(users.Locate("ID", {Variant("MARY")}));
  // A change starts the ageing afresh: SetDate is today, LastDate is empty and the counter is 0,
  // so the next login counts as the first.
  EXPECT_EQ(users.FieldByName("SetDate").AsDateTime(), Today());
  EXPECT_TRUE(users.FieldByName("LastDate").IsNull());
  EXPECT_EQ(users.FieldByName("Days").AsInteger(), 0);
  // This password meets the length rule, so the comparison with the old one is reached and refuses
  // it.
  EXPECT_EQ(change.Apply("ab1#5678", "ab1#5678", "ab1#5678"), Outcome::StayOpen);
  EXPECT_EQ(ui->Texts().back(), "新密碼不可以和舊密碼相同 !");
}

INSTANTIATE_TEST_SUITE_P(Engines, PasswordChangeTest, ::testing::Values("SQLite", "MariaDB"),
                         test::EngineName);

}  // namespace
}  // namespace vyr
