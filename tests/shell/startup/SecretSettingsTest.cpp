/*
 * Checks that passwords are kept apart from the shared VYR.INI, in a file of their own that the
 * owner alone can open. Reading the settings moves passwords found in the shared file into that
 * store and removes their lines, while user names and addresses stay behind. WriteSecretSetting
 * and ReadSecretSetting work on the same store directly.
 */
#include "common/system/SecretSettings.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/Global.h"
#include "common/system/SettingsFiles.h"
#include "common/system/SupportMail.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "shell/startup/SettingKeys.h"
#include "shell/startup/StartupSettings.h"
#include "shell/startup/UserTempSettings.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

namespace fs = std::filesystem;

class SecretSettingsTest : public test::ProgramTest {
 protected:
  std::string Text(const std::string& file) {
    std::string bytes;
    ReadWholeFile(file, bytes);
    return bytes;
  }
  bool OwnerOnly(const std::string& file) {
    const auto perms = fs::status(ToFsPath(file)).permissions();
    // Masks out the owner's bits: mode 0600 leaves nothing and passes, while 0640 leaves the
    // group's read bit and fails.
    return (perms & (fs::perms::group_all | fs::perms::others_all)) == fs::perms::none;
  }
};

TEST_F(SecretSettingsTest, OldPasswordsMoveOutOfTheSharedSettingsFile) {
  const std::string ini = WriteFile(
      "VYR.INI",
      "[System]\r\nDatabasePath=" + Folder() +
          "\r\nCustomerFTPID=ann\r\nCustomerFTPPSW=s3cret\r\nSQLUserName=vyr\r\nSQLPassword=db-pw\r\n"
          "SupportMailAddress=help@desk.test\r\nSupportSMTPURL=smtps://mail.desk.test\r\n"
          "SupportSMTPUser=desk\r\nSupportSMTPPassword=mail-pw\r\n");
  // Start values go in before the read, the order that the second read below repeats.
  ApplySettingStartValues();
  ReadSystemSettings(ini, false);
  ReadSQLAccountSettings();

  EXPECT_EQ(Global.CustomerFTPID, "ann");
  EXPECT_EQ(Global.CustomerFTPPSW, "s3cret");
  EXPECT_EQ(Global.SQLUserName, "vyr");
  EXPECT_EQ(Global.SQLPassword, "db-pw");
  const SupportDeskSettings desk = ReadSupportDeskSettings();
  EXPECT_EQ(desk.Address, "help@desk.test");
  EXPECT_EQ(desk.SmtpUrl, "smtps://mail.desk.test");
  EXPECT_EQ(desk.SmtpUser, "desk");
  EXPECT_EQ(desk.SmtpPassword, "mail-pw");
  // Taken after the system, SQL account and support desk reads, so that the text shows the file as
  // all three have left it.
  const std::string shared = Text(ini);
  EXPECT_EQ(shared.find("mail-pw"), std::string::npos);
  EXPECT_EQ(shared.find("s3cret"), std::string::npos);
  EXPECT_EQ(shared.find("db-pw"), std::string::npos);
  EXPECT_NE(shared.find("CustomerFTPID=ann"), std::string::npos);
  EXPECT_EQ(SettingValueText(*FindSettingKey("CustomerFTPPSW")), "");  // never shown
  ASSERT_TRUE(OwnerOnly(SecretSettingsPath()));
  EXPECT_NE(Text(SecretSettingsPath()).find("CustomerFTPPSW=s3cret"), std::string::npos);

  // Read again: from the store alone; a stale copy in the shared file goes.
  WriteFile("VYR.INI", Text(ini) + "CustomerFTPPSW=stale\r\n");
  // Emptied so that the expected s3cret has to come from the store and cannot be left over from
  // the first read.
  Global.CustomerFTPPSW.clear();
  ApplySettingStartValues();
  ReadSystemSettings(ini, false);
  EXPECT_EQ(Global.CustomerFTPPSW, "s3cret");
  EXPECT_EQ(Text(ini).find("stale"), std::string::npos);
}

TEST_F(SecretSettingsTest, WrittenSecretsNeverReachTheSharedFile) {
  const std::string ini = WriteFile("VYR.INI", "[System]\r\nRemoteSQLPassword=old\r\nOther=1\r\n");
  // Writing the new value also drops the old line for this key from the shared file; the unrelated
  // line Other=1 has to survive that rewrite.
  EXPECT_TRUE(WriteSecretSetting("RemoteSQLPassword", "new"));
  EXPECT_TRUE(WriteSecretSetting("YorvelTaiwanFTPPSW", "ftp"));
  EXPECT_EQ(Text(ini).find("RemoteSQLPassword"), std::string::npos);
  EXPECT_NE(Text(ini).find("Other=1"), std::string::npos);
  EXPECT_TRUE(OwnerOnly(SecretSettingsPath()));
  EXPECT_EQ(ReadSecretSetting("RemoteSQLPassword"), "new");
  EXPECT_EQ(ReadSecretSetting("YorvelTaiwanFTPPSW"), "ftp");

  // An empty value is a valid write and replaces the stored one.
  EXPECT_TRUE(WriteSecretSetting("RemoteSQLPassword", ""));
  EXPECT_EQ(ReadSecretSetting("RemoteSQLPassword"), "");
  // The key is matched without regard to case, and a user name does not count as a secret.
  EXPECT_TRUE(IsSecretSettingKey("sqlpassword"));
  EXPECT_FALSE(IsSecretSettingKey("SQLUserName"));

  // Set last, because with read-only settings a write is refused and returns false.
  Global.SettingsReadOnly = true;
  EXPECT_FALSE(WriteSecretSetting("SQLPassword", "x"));
}

}  // namespace
}  // namespace vyr
