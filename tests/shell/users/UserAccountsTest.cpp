/*
 * Tests the account-editing logic of UserAccounts without any form, on a real VYRPSW table in
 * either engine. Edits go in through the data set returned by Users() and through the Psw1 and
 * Psw2 box fields, and the stored row is then read back through a separate Table or StoredOf. The
 * boxes have to be left in order, Psw1Exit, Psw2Enter, Psw2Exit, before a save takes the new
 * password. Settings travel through Global, and messages and answers through the scripted ui. The
 * last test leaves UserAccounts aside and checks how the user's defaults are read again.
 */
#include "shell/users/UserAccounts.h"

#include <filesystem>

#include "common/datafile/CurrentDataFile.h"
#include "common/files/TextFiles.h"
#include "platform/text/TextCodec.h"
#include "shell/users/UserDefaultsReload.h"
#include "shell/users/UserTableFixture.h"

namespace vyr {
namespace {

using namespace literals;
using BoxAction = UserAccounts::BoxAction;

class UserAccountsTest : public test::UserTableTest {
 protected:
  void SetUp() override {
    UserTableTest::SetUp();
    // A skip in the base SetUp returns from that function alone, so without this check the lines
    // below would run with no database.
    if (IsSkipped()) return;
    // AddUser leaves TeamStr empty, so a TeamStr of "ABC" seen later can only have been derived
    // from this range by a save.
    AddUser({"MARY", "m1", "Mary"}, [](Table& users) { users.FieldByName("ATeam").SetAsString("a..c"); });
    Global.LoginID = "MARY";
    // A new account takes its Option text from this file, so it has to exist before Insert is
    // called.
    SaveStringsWithPrompt({"[Default]", "IEType=E"}, Global.ProgramPath + "VYRINIT.INI");
  }
  // Types a new password into both boxes as the form does.
  static void TypePassword(UserAccounts& accounts, const std::string& password) {
    // Psw1Exit is given the text the box held on entry, so it must be copied before Psw1 is
    // overwritten.
    const std::string entered = accounts.Psw1;
    accounts.Psw1 = password;
    // A failed ASSERT leaves this helper but not the test that called it.
    ASSERT_EQ(accounts.Psw1Exit(entered), BoxAction::AskAgain);
    accounts.Psw2Enter();
    accounts.Psw2 = password;
    ASSERT_EQ(accounts.Psw2Exit(), BoxAction::None);
  }
};

TEST_P(UserAccountsTest, ANewAccountStartsWithItsRightsAndNeedsAPassword) {
  UserAccounts accounts;
  accounts.Open();
  EXPECT_EQ(accounts.Users().FieldByName("ID").AsString(), "MARY");
  EXPECT_EQ(accounts.Psw1, kUnchangedMarker);
  accounts.Insert();
  EXPECT_EQ(accounts.Psw1, kUninputMarker);
  EXPECT_TRUE(accounts.Users().FieldByName("CanUpdate").AsBoolean());
  EXPECT_FALSE(accounts.Users().FieldByName("CanAgent").AsBoolean());
  EXPECT_TRUE(accounts.Users().FieldByName("CanPrintDB").AsBoolean());
  EXPECT_EQ(accounts.Users().FieldByName("Option").AsString(), "[Default]\r\nIEType=E\r\n");
  accounts.Users().FieldByName("ID").SetAsString("JOHN");
  accounts.Users().FieldByName("OPName").SetAsString("John");
  // The id and the name are filled in, so the password is all that is lacking. The refusal leaves
  // the row open: the second Save stores JOHN without the fields being entered again.
  EXPECT_FALSE(accounts.Save());
  EXPECT_EQ(ui->Texts().back(), "沒有輸入密碼 !");

  TypePassword(accounts, "a long new password");
  ASSERT_TRUE(accounts.Save());
  EXPECT_TRUE(accounts.Saved());
  EXPECT_EQ(accounts.Psw1, kUnchangedMarker);
  EXPECT_TRUE(PasswordMatches(StoredOf("JOHN"), "a long new password"));
}

TEST_P(UserAccountsTest, EditingOnlyTheNameKeepsThePasswordAndRederivesTheTeam) {
  UserAccounts accounts;
  accounts.Open();
  // Hashes are salted, so hashing even the same password again would give another string. An equal
  // string after the save proves that the credential was not touched.
  const std::string before = StoredOf("MARY");
  {
    // The team as an older program left it.
    Table users("VYRPSW");
    users.Open();
    users.Locate("ID", {Variant("MARY")});
    users.Edit();
    users.FieldByName("TeamStr").SetAsString("Z");
    users.Post();
  }
  // The row was changed through another Table, so the accounts' data set has to read it again
  // before the edit.
  accounts.Users().Refresh();
  accounts.Users().Edit();
  accounts.Users().FieldByName("OPName").SetAsString("Mary Lee");
  ASSERT_TRUE(accounts.Save());
  EXPECT_EQ(StoredOf("MARY"), before);
  Table users("VYRPSW");
  users.Open();
  users.Locate("ID", {Variant("MARY")});
  EXPECT_EQ(users.FieldByName("OPName").AsString(), "Mary Lee");
  // ATeam was not edited, yet the save turns its "a..c" into "ABC" and replaces the stale "Z".
  EXPECT_EQ(users.FieldByName("TeamStr").AsString(), "ABC");
}

TEST_P(UserAccountsTest, TheBoxesRefuseMismatchesAndTheRulesAndAnEmptyNameCancels) {
  UserAccounts accounts;
  accounts.Open();
  // One character over the limit of 20. Reset puts the marker back in the box, so the refused text
  // cannot be saved.
  accounts.Psw1 = std::string(21, 'x');
  EXPECT_EQ(accounts.Psw1Exit(kUnchangedMarker), BoxAction::Reset);
  EXPECT_EQ(ui->Texts().back(), "密碼長度不可大於 20 碼 !");
  EXPECT_EQ(accounts.Psw1, kUnchangedMarker);

  accounts.Psw1 = "one";
  ASSERT_EQ(accounts.Psw1Exit(kUnchangedMarker), BoxAction::AskAgain);
  EXPECT_TRUE(accounts.Psw2Visible);
  accounts.Psw2Enter();
  accounts.Psw2 = "two";
  EXPECT_EQ(accounts.Psw2Exit(), BoxAction::Reset);
  EXPECT_EQ(ui->Texts().back(), "兩次輸入的密碼不同，請重新輸入 !");
  EXPECT_EQ(accounts.Psw1, kUnchangedMarker);

  // With both switches on, the stricter password rules apply. The two passwords below differ by
  // one added digit, 7 characters against 8, so it is the length that decides.
  Global.AEOMode = Global.UsageAEOPassword = true;
  accounts.Psw1 = "ab1#567";
  EXPECT_EQ(accounts.Psw1Exit(kUnchangedMarker), BoxAction::Reset);
  TypePassword(accounts, "ab1#5678");
  ASSERT_TRUE(accounts.Save());
  EXPECT_TRUE(PasswordMatches(StoredOf("MARY"), "ab1#5678"));

  // An empty name makes Save drop the edit silently: it returns false, shows nothing and leaves
  // the data set browsing, not editing.
  const auto shown = ui->Messages().size();
  accounts.Users().Edit();
  accounts.Users().FieldByName("OPName").SetAsString("");
  EXPECT_FALSE(accounts.Save());
  EXPECT_EQ(ui->Messages().size(), shown) << "no message";
  EXPECT_EQ(accounts.Users().State(), DataSetState::Browse);
}

TEST_P(UserAccountsTest, DuplicateIdsAreNamedWhenTheDialogCloses) {
  // Must come before the accounts are added, since the table's key would not let a second AB in.
  UseKeylessUserTable();
  AddUser({"AB", "1", "A"});
  AddUser({"AB", "2", "B"});
  AddUser({"CD", "3", "C"});
  UserAccounts accounts;
  accounts.Open();
  EXPECT_TRUE(accounts.DuplicateIdsMessage().empty()) << "asked only after a save";
  // Any saved change turns the check on, even one to a field that has nothing to do with the ids.
  accounts.Users().Edit();
  accounts.Users().FieldByName("Note").SetAsString("n");
  ASSERT_TRUE(accounts.Save());
  const std::string message = Big5ToUtf8(accounts.DuplicateIdsMessage());
  EXPECT_EQ(message,
            "發現帳號 AB 重複設定 !!\r\n請刪除重複的帳號或修改成其他的代碼。\r\n\r\n要再修改請按 [確定] "
            "鈕，\r\n不再修改請按 [取消] 鈕。");
  // Added after the save, yet counted below: the table is searched when the message is asked for.
  // With two ids the wording changes to a count followed by one id on a line.
  AddUser({"CD", "4", "D"});
  const std::string both = Big5ToUtf8(accounts.DuplicateIdsMessage());
  EXPECT_EQ(both.rfind("發現有 2 個帳號重複設定 !!\r\n", 0), 0u) << both;
  EXPECT_NE(both.find("\r\nAB\r\n"), std::string::npos);
  EXPECT_NE(both.find("\r\nCD\r\n"), std::string::npos);
}

TEST_P(UserAccountsTest, DeletingAsksFirst) {
  AddUser({"GONE", "g", "Gone"});
  UserAccounts accounts;
  accounts.Open();
  ASSERT_TRUE(accounts.Users().Locate("ID", {Variant("GONE")}));
  ui->Answer(mrNo);
  EXPECT_FALSE(accounts.Delete());
  // Shows that No kept the row, and puts the cursor on it for the second attempt.
  ASSERT_TRUE(accounts.Users().Locate("ID", {Variant("GONE")}));
  ui->Answer(mrYes);
  EXPECT_TRUE(accounts.Delete());
  EXPECT_EQ(ui->Texts().back(), "確定要刪除這筆資料嗎 ?");
  EXPECT_EQ(StoredOf("GONE"), "?");
}

TEST_P(UserAccountsTest, MovingOffAnEditedRowStoresOnlyTheHash) {
  // Gives Next a row to move to from MARY.
  AddUser({"ZED", "z", "Zed"});
  UserAccounts accounts;
  accounts.Open();
  ASSERT_TRUE(accounts.Users().Locate("ID", {Variant("MARY")}));
  TypePassword(accounts, "moved away");
  accounts.Users().FieldByName("ATeam").SetAsString("X");
  accounts.Users().Next();  // as the grid moves: the engine posts the row itself
  // Save is not called here, so the hash and the team letters must be filled in while the engine
  // posts the row.
  EXPECT_TRUE(accounts.Saved());
  EXPECT_TRUE(PasswordMatches(StoredOf("MARY"), "moved away"));
  Table users("VYRPSW");
  users.Open();
  users.Locate("ID", {Variant("MARY")});
  EXPECT_EQ(users.FieldByName("TeamStr").AsString(), "X");
}

TEST_P(UserAccountsTest, ClosingReadsTheUsersDefaultsThroughAScratchFileItDeletes) {
  Global.PasswordSystem = Global.UserTableExists = true;
  Global.WorkDataPath = Folder();
  Global.LoadedMasterFormPath = "/forms/VYRE1.DBT";
  Global.LastLoadedName = "E001";
  SetCurrentDBDFile(Folder() + "E001.DBD");
  {
    Table users("VYRPSW");
    users.Open();
    users.Locate("ID", {Variant("MARY")});
    users.Edit();
    // The form path differs from the loaded one in case and carries a trailing remark, and the
    // data name is the open file's in lower case without folder or extension. Both must still be
    // recognised as what is already open.
    users.FieldByName("Option").SetAsString(
        "[Default]\r\nDefaultTable=/FORMS/vyre1.dbt ; same\r\nDefaultDataName=e001\r\n");
    users.Post();
  }
  ReloadUserDefaults();
  EXPECT_EQ(Global.LoadedMasterFormPath, "/forms/VYRE1.DBT") << "the same form is not loaded again";
  EXPECT_EQ(Global.LastLoadedName, "E001") << "a bare name of the open file keeps it open";
  EXPECT_EQ(Global.OpenDataPath, Folder() + "E001.DBD");
  // The scratch file is made in WorkDataPath, which is the test folder here.
  EXPECT_FALSE(std::filesystem::exists(FolderPath() / "VYRTemp.INI"));
  EXPECT_TRUE(ui->Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Engines, UserAccountsTest, ::testing::Values("SQLite", "MariaDB"), test::EngineName);

}  // namespace
}  // namespace vyr
