/*
 * Covers VAN account import, the list of company EDI programs, table packing and the storage of
 * VAN passwords. An import fills the account row the caller has appended, but sends the password
 * to a separate owner-only file, from which ReadVanPassword fetches it by VAN and login. The tests
 * therefore look at the row, the system settings file and the secret file together, to catch a
 * password that lands in the wrong one.
 */
#include "common/system/VanAccounts.h"

#include <filesystem>

#include "common/Global.h"
#include "common/db/SharedTables.h"
#include "common/system/SecretSettings.h"
#include "common/system/SettingsFiles.h"
#include "platform/db/Table.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "support/DbTestSupport.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

namespace fs = std::filesystem;

// A file that cannot be read most likely leaves the text empty, so checks that a password is
// absent are paired with checks that it is present elsewhere.
std::string FileText(const std::string& path) {
  std::string bytes;
  ReadWholeFile(path, bytes);
  return bytes;
}

class VanAccountsTest : public test::DbEngineTest {
 protected:
  void SetUp() override {
    DbEngineTest::SetUp();
    if (IsSkipped()) return;
    Global.WindowsPath = Folder() + "cfg/";
    Global.ProgramPath = Folder() + "prog/";
    Global.DatabaseMode = Shared() ? 1 : 2;
    Global.OwnCompanyName = "Own Co";
    db->CreateCataloguedTables();
  }
};

TEST_P(VanAccountsTest, ImportsTheClientLoginAndKeepsThePasswordOutOfTheTable) {
  WriteFile(
      "UVC.INI",
      "login_id = ACC1 \r\nLogin_Password=p=w;1\r\nServer_Port=0\r\nSEND_ID=S1\r\nServer_IP\r\nNoise=1\r\n");
  Table accounts("XFTPID");
  accounts.Open();
  accounts.Append();
  ImportUvcIni(accounts, Folder());
  accounts.Post();
  EXPECT_EQ(accounts.FieldByName("LoginID").AsString(), "ACC1");
  EXPECT_EQ(accounts.FieldByName("SendID").AsString(), "S1");
  EXPECT_EQ(accounts.FieldByName("RecvID").AsString(), "UVCBGETWTPE00001");
  // Port 0 counts as not set, so the default 443 replaces it.
  EXPECT_EQ(accounts.FieldByName("Port").AsInteger(), 443);
  // No host in the file and none set: the VAN's own server.
  EXPECT_EQ(accounts.FieldByName("Host").AsString(), kUvcDefaultHost);
  EXPECT_EQ(accounts.FieldByName("VAN").AsString(), "2");
  EXPECT_EQ(accounts.FieldByName("XMode").AsString(), "All");
  EXPECT_EQ(accounts.FieldByName("CName").AsString(), "Own Co");
  EXPECT_EQ(accounts.FieldByName("Password").AsString(), "");
  // VAN "2" and the login form the key. The password is split from its name at the first equals
  // sign only, and the semicolon does not start a comment.
  EXPECT_EQ(ReadVanPassword("2", "ACC1"), "p=w;1");
  EXPECT_EQ(FileText(SystemINIPath()).find("p=w;1"), std::string::npos);
  EXPECT_NE(FileText(SecretSettingsPath()).find("2:ACC1=p=w;1"), std::string::npos);

  // Without the file the row still gets the fixed values and defaults.
  accounts.Append();
  ImportUvcIni(accounts, Folder() + "none/");
  EXPECT_EQ(accounts.FieldByName("Port").AsInteger(), 443);
  EXPECT_EQ(accounts.FieldByName("Host").AsString(), kUvcDefaultHost);
  EXPECT_EQ(accounts.FieldByName("VAN").AsString(), "2");
  // The second row exists only to receive the defaults, so it is dropped instead of posted.
  accounts.Cancel();
}

TEST_P(VanAccountsTest, CompanyEdiProgramsAndVanSeparatedTables) {
  Global.EDIUseCompanyEDI = true;
  Table companies("Company");
  companies.Open();
  // Company 1 points to a missing program, which leaves 33 usable ones out of 34. That is one more
  // than the 32 taken, so the skipping and the limit are both tested.
  for (int n = 1; n <= 34; ++n) {
    const std::string program = WriteFile("Edi" + std::to_string(n) + ".exe");
    companies.Append();
    companies.FieldByName("EDIPath").SetAsString(n == 1 ? Folder() + "missing.exe" : " " + program + " ");
    companies.FieldByName("CName").SetAsString(" C" + std::to_string(n) + " ");
    companies.Post();
  }
  LoadCompanyEdiPaths();
  ASSERT_EQ(Global.CompanyEdiCount, 32) << "a 33rd company is not taken";
  // Entry 0 is company 2, because company 1 was skipped without leaving a gap. The spaces around
  // its path and name are gone.
  EXPECT_EQ(Global.CompanyEdiPaths[0].Folder, Folder());
  EXPECT_EQ(Global.CompanyEdiPaths[0].FileName, "Edi2.exe");
  EXPECT_EQ(Global.CompanyEdiPaths[0].CName, "C2");

  // With this flag on, customerx counts as a customer table although it is in lower case; the
  // other two names do not.
  Global.CustomerHasVanId = true;
  EXPECT_TRUE(TableHasVanId("customerx"));
  EXPECT_FALSE(TableHasVanId("Goods"));
  EXPECT_FALSE(TableHasVanId("Other"));

  // Only the unshared engine refuses to pack while the companies table is open here. After Close,
  // packing must succeed on both.
  if (!Shared()) {
    EXPECT_FALSE(PackDatabaseTable("Company.DB")) << "the table is in use";
  }
  companies.Close();
  EXPECT_TRUE(PackDatabaseTable("Company.DB"));
  EXPECT_FALSE(PackDatabaseTable("NoSuchTable"));
}

// Passwords an older program wrote into VYR.INI move to the owner-only store
// when first read, whole (";" is no comment in a password); new ones never
// reach VYR.INI.
class VanPasswordTest : public test::ProgramTest {};

TEST_F(VanPasswordTest, LivesInTheOwnerOnlyStoreAndOldOnesMoveThere) {
  const std::string ini =
      WriteFile("VYR.INI", "[System]\r\nOther=1\r\n[VANPassword]\r\n2:OLD=old;pw\r\n1:KEEP=k\r\n");
  // The old passwords were written to this exact path, so the test means nothing unless it is the
  // system settings file.
  ASSERT_EQ(ini, SystemINIPath());
  EXPECT_EQ(ReadVanPassword("2", "OLD"), "old;pw");
  EXPECT_EQ(FileText(ini).find("old;pw"), std::string::npos);
  EXPECT_NE(FileText(ini).find("1:KEEP=k"), std::string::npos) << "only the account read moves";
  // The first read removed the entry from VYR.INI, so this one can only be answered from the
  // store.
  EXPECT_EQ(ReadVanPassword("2", "OLD"), "old;pw");

  EXPECT_TRUE(WriteVanPassword("2", "NEW", "n3w"));
  EXPECT_EQ(ReadVanPassword("2", "NEW"), "n3w");
  EXPECT_EQ(FileText(ini).find("n3w"), std::string::npos);
  EXPECT_NE(FileText(SecretSettingsPath()).find("2:NEW=n3w"), std::string::npos);
  // Masks out the owner's bits; no group or other permission may remain.
  EXPECT_EQ(fs::status(ToFsPath(SecretSettingsPath())).permissions() &
                (fs::perms::group_all | fs::perms::others_all),
            fs::perms::none);
}

INSTANTIATE_TEST_SUITE_P(Engines, VanAccountsTest, ::testing::Values("SQLite", "MariaDB"), test::EngineName);

}  // namespace
}  // namespace vyr
