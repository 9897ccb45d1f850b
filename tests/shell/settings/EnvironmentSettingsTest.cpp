/*
 * Checks how the environment settings are loaded, checked and stored, without the dialog. The
 * fixture loads the values and remembers their opening state; a test then changes the values,
 * stores them against that state and compares the system INI, other settings files and Global with
 * what is expected. Checking is a separate step from storing, and it reports the control at fault
 * along with a message. The last test follows passwords, which must end up in the secret store
 * instead of VYR.INI.
 */
#include "shell/settings/EnvironmentSettings.h"

#include <gtest/gtest.h>

#include "common/db/FieldChecks.h"
#include "common/forms/EditorRoutines.h"
#include "common/system/SecretSettings.h"
#include "platform/ini/IniFile.h"
#include "platform/text/TextCodec.h"
#include "shell/settings/SettingsAccess.h"
#include "shell/settings/SettingsTestSupport.h"
#include "shell/startup/StartupSettings.h"

namespace vyr {
namespace {

using namespace vyr::literals;

class EnvironmentSettingsTest : public test::SettingsTest {
 protected:
  void SetUp() override {
    test::SettingsTest::SetUp();
    database = MakeFolder("data/vyr/Database");
    Global.DatabasePath = Global.BaseDatabasePath = database;
    Global.VYRHostPath = MakeFolder("data/vyr");
    Global.UserImagePath = MakeFolder("Image");
    context.Administrator = true;
    // The folders in Global have to be set before loading, and the opening state must be taken
    // from values that no test has changed yet.
    values = LoadEnvironmentValues(context);
    opening = RememberEnvironmentOpening(values);
  }
  std::string SystemValue(const std::string& key) {
    return IniFile(SystemINIPath()).ReadValue("System", key);
  }
  // Stores without running the checks, so a test that depends on them calls CheckEnvironmentValues
  // itself.
  void Store() { StoreEnvironmentValues(values, opening, context); }

  std::string database;
  EnvironmentContext context;
  EnvironmentValues values;
  EnvironmentOpening opening;
};

TEST_F(EnvironmentSettingsTest, SwitchesAreStoredAsYesOrNoAndOppositeBoxesInverted) {
  values.Boxes["NotAutoCreateBMark"] = true;  // "報單的大品名加總時產生 B"
  values.Boxes["UsageKZWSOXML"] = true;
  // An inverted box like NotAutoCreateBMark: ticked, it is stored as "No".
  values.Boxes["UsageGTNSOXML"] = true;
  values.Boxes["PrintBackground"] = true;
  // KeyUsage is not a Yes or No setting; the cleared box is stored as "2".
  values.Boxes["KeyUsage"] = false;
  values.Boxes["AutoGetIEDate"] = true;
  // Flipped rather than set, so that it is a change whatever the start value was.
  values.Boxes["CCCodeDefaultCName"] = !values.Boxes["CCCodeDefaultCName"];
  Store();
  EXPECT_EQ(SystemValue("NotAutoCreateBMark"), "No");
  EXPECT_EQ(SystemValue("UsageKZWSOXML"), "Yes");
  EXPECT_EQ(SystemValue("UsageGTNSOXML"), "No");
  EXPECT_EQ(SystemValue("PrintBackground"), "Yes");
  EXPECT_EQ(SystemValue("KeyUsage"), "2");
  EXPECT_EQ(SystemValue("CCCodeDefaultCName"), "") << "changed for the running program only";
  EXPECT_EQ(SystemValue("AutoGetIEDate"), "") << "kept in VYRData.INI";
  EXPECT_EQ(IniFile(database + "VYRData.INI").ReadValue("System", "AutoGetIEDate"), "Yes");
  EXPECT_TRUE(Global.PrintBackground);
  // The running program sees the stored sense of the switch, which is the opposite of the ticked
  // box.
  EXPECT_FALSE(SettingSwitchOf("NotAutoCreateBMark"));

  // The next opening shows what was stored.
  const EnvironmentValues again = LoadEnvironmentValues(context);
  EXPECT_TRUE(again.Boxes.at("NotAutoCreateBMark"));
  EXPECT_FALSE(again.Boxes.at("UsageGTNSOXML"));
  EXPECT_FALSE(again.Boxes.at("KeyUsage"));
}

TEST_F(EnvironmentSettingsTest, StoringTheSettingsForgetsYesToAllOfTheCopyQuestion) {
  CopyBuffer().YesToAll = true;
  Store();
  EXPECT_FALSE(CopyBuffer().YesToAll);
}

TEST_F(EnvironmentSettingsTest, QwxBoxesAreWrittenButStartUnchecked) {
  values.Boxes["QWXBodyBigEditMode"] = true;
  Store();
  EXPECT_EQ(SystemValue("QWXBodyBigEditMode"), "Yes");
  // This box was not touched, so the "No" shows that it started unchecked.
  EXPECT_EQ(SystemValue("QWXAppNoSingleEdit"), "No");
}

TEST_F(EnvironmentSettingsTest, CheckBackupDayIsWrittenOnlyWhenItChanges) {
  SetSettingNumberOf("CheckBackupDay", 7);
  // Text that is no number becomes 1. That differs from the 7 in force, so the key is written.
  values.CheckBackupDay = "abc";
  Store();
  EXPECT_EQ(SystemValue("CheckBackupDay"), "1");
  IniFile ini(SystemINIPath());
  // With the key removed, a second write would show. "x" also becomes 1, which equals the value
  // now in force, so the key must stay away.
  ini.EraseKey("System", "CheckBackupDay");
  ASSERT_TRUE(ini.Save().Ok);
  values.CheckBackupDay = "x";
  Store();
  EXPECT_EQ(SystemValue("CheckBackupDay"), "") << "1 already";
}

TEST_F(EnvironmentSettingsTest, MoreThan32EDIFoldersAreCutWithOneMessageForTheExtraLine) {
  values.EDIPathLines.clear();
  // The folders are really made, because the check looks for each EDI folder on disk.
  for (int i = 1; i <= 33; ++i) values.EDIPathLines.push_back(MakeFolder("edi" + std::to_string(i)));
  // The empty line takes no number and blanks are trimmed, so VYREDI.EXE becomes program 2 and
  // there is no program 3.
  values.EDINameLines = {"EDI.EXE", "", " VYREDI.EXE "};
  ASSERT_TRUE(CheckEnvironmentValues(values, opening, context).Ok);
  Store();
  // The count covers the check and the storing together: 33 lines give one message, and folders 1
  // to 32 are kept.
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(ui->Messages()[0].Text, "EDI 資料夾的個數超過 32 個。");
  EXPECT_EQ(Global.EDIPaths.size(), 32u);
  EXPECT_EQ(SystemValue("EDIPath32"), Folder() + "edi32/");
  EXPECT_EQ(SystemValue("EDIProgram2"), "VYREDI.EXE");
  EXPECT_FALSE(IniFile(SystemINIPath()).HasKey("System", "EDIProgram3"));
}

TEST_F(EnvironmentSettingsTest, TheDefaultDatabaseFolderIsStoredEmpty) {
  values.DatabasePath = DefaultDatabaseFolder();
  MakeFolder("data/vyr/Database");
  Store();
  // Reading gives an empty text both for an absent key and for an empty one, so HasKey is needed
  // to tell them apart.
  EXPECT_TRUE(IniFile(SystemINIPath()).HasKey("System", "DatabasePath"));
  EXPECT_EQ(SystemValue("DatabasePath"), "");
  // Only the file holds the empty text; the running program keeps the full folder.
  EXPECT_EQ(Global.BaseDatabasePath, DefaultDatabaseFolder());

  values.DatabasePath = MakeFolder("other");
  Store();
  EXPECT_EQ(SystemValue("DatabasePath"), Folder() + "other/");
  EXPECT_EQ(Global.DatabasePath, Folder() + "other/");
}

TEST_F(EnvironmentSettingsTest, FolderChecksStopOkOnTheOffendingControl) {
  const struct {
    void (*Change)(EnvironmentValues&);
    const char* Control;
    const char* Message;
  } cases[] = {
      {[](EnvironmentValues& v) { v.VYRHostPath = " "; }, "VYRHostPathEdit", "主機的資料夾不可為空白 !"},
      {[](EnvironmentValues& v) { v.UserImagePath += "gone/"; }, "UserImagePathEdit", "的資料夾 !"},
      {[](EnvironmentValues& v) { v.ExcelExport = "/nowhere/defs.xls"; }, "ExcelExportEdit",
       "找不到 Excel 匯出定義檔 !"},
      {[](EnvironmentValues& v) { v.EDIPathLines = {"/nowhere/"}; }, "EDIPathMemo", "找不到此 EDI 資料夾 !"},
  };
  for (const auto& c : cases) {
    // Each case starts from a fresh copy, so only its own change can fail the check.
    EnvironmentValues changed = values;
    c.Change(changed);
    const EnvironmentCheck check = CheckEnvironmentValues(changed, opening, context);
    EXPECT_FALSE(check.Ok);
    EXPECT_EQ(check.Control, c.Control);
    ASSERT_FALSE(ui->Messages().empty());
    EXPECT_NE(ui->Messages().back().Text.find(c.Message), std::string::npos) << ui->Messages().back().Text;
  }
  // A host folder edited away from the database folder's parent asks first.
  values.VYRHostPath = MakeFolder("host");
  values.HostPathEdited = true;
  ui->Answer(mrNo);
  // Answering No counts as a failed check on the host folder's control; answering Yes lets the
  // same values pass.
  EXPECT_EQ(CheckEnvironmentValues(values, opening, context).Control, "VYRHostPathEdit");
  ui->Answer(mrYes);
  EXPECT_TRUE(CheckEnvironmentValues(values, opening, context).Ok);
}

TEST_F(EnvironmentSettingsTest, SecretsNeverReachTheSystemSettingsFile) {
  ASSERT_TRUE(IsSecretSettingKey("SQLPassword"));
  EXPECT_TRUE(WriteSettingValue("SQLPassword", "s3cret"));
  EXPECT_EQ(SystemINIText().find("s3cret"), std::string::npos);
  EXPECT_EQ(ReadSecretSetting("SQLPassword"), "s3cret");

  // A password an older program left in VYR.INI is moved before the viewer
  // shows the file, and one typed into it by a supervisor is moved after.
  IniFile ini(SystemINIPath());
  // Written straight through IniFile, because WriteSettingValue would send a secret key to the
  // secret store.
  ini.WriteValue("System", "CustomerFTPPSW", "old-ftp");
  ASSERT_TRUE(ini.Save().Ok);
  std::string shown;
  // Stands in for the viewer: it keeps the text as first shown, then types a password into the
  // file and accepts.
  InstallEditTextFileDialog([&](EditTextFileRequest& request) {
    ReadWholeFile(request.FileName, shown);
    IniFile edited(request.FileName);
    edited.WriteValue("System", "SQLPassword", "typed-in");
    edited.Save();
    return int{mrOk};
  });
  ViewSystemINI(true);
  InstallEditTextFileDialog(nullptr);
  // Without this, the next check would also pass if the viewer had never opened.
  EXPECT_FALSE(shown.empty());
  EXPECT_EQ(shown.find("old-ftp"), std::string::npos);
  EXPECT_EQ(SystemINIText().find("typed-in"), std::string::npos);
  EXPECT_EQ(ReadSecretSetting("CustomerFTPPSW"), "old-ftp");
  EXPECT_EQ(ReadSecretSetting("SQLPassword"), "typed-in");
}

}  // namespace
}  // namespace vyr
