/*
 * Runs the whole start-up settings load against real files and a real database. The workstation's
 * VYR.INI names the database folder, where VYRData.INI and then VYRNet.INI add to or override its
 * values; features whose tables are missing are switched off afterwards. A user's own options,
 * kept in the table VYRPSW, can then be laid over the result with LoadUserTempSettings. A last
 * test covers a start without a settings file.
 */
#include "shell/startup/StartupSettings.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/Global.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "shell/startup/SettingKeys.h"
#include "shell/startup/UserTempSettings.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

namespace fs = std::filesystem;

// The result of the search is dereferenced unchecked, so the key has to be one of the listed
// setting keys.
std::string Value(const char* key) { return SettingValueText(*FindSettingKey(key)); }

// A single column is enough, since the feature checks in these tests depend on whether a table
// exists.
void MakeTable(Database& db, const char* name) {
  TableDef def;
  def.Name = name;
  def.Field("Code", FieldKind::String, 10);
  db.CreateTable(def);
}

class StartupSettingsTest : public test::MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    // The temporary settings file is looked for in this folder, so it has to exist before the
    // user's options are loaded.
    Global.WorkDataPath = Folder() + "work/";
    fs::create_directories(ToFsPath(Global.WorkDataPath));
  }
  std::string DatabaseFolder() const { return Folder() + "db/"; }
};

TEST_F(StartupSettingsTest, SharedSettingsOverrideTheWorkstationsOnlyWhereTheyGiveAValue) {
  WriteFile("VYR.INI", "[System]\r\nDatabasePath=" + DatabaseFolder() +
                           "\r\nFixedColNo=4\r\nCustomerMap=Z:\r\nKestraneServer=Yes\r\nPrintUnderLine=No\r\n"
                           "DoKOVAPolicy=Yes\r\nDoHVMRPolicy=Yes\r\n");
  // Three cases in one file: FixedColNo=5 replaces the 4, the empty CustomerMap and KestraneServer
  // leave the workstation's values, and UseAdvanceCopy competes with VYRData.INI.
  WriteFile("db/VYRNet.INI",
            "[System]\r\nFixedColNo=5\r\nCustomerMap=\r\nKestraneServer=\r\nUseAdvanceCopy=Yes\r\n");
  WriteFile("db/VYRData.INI", "[System]\r\nAutoGetIEDate=Yes\r\nUseAdvanceCopy=No\r\n");
  MakeTable(*db, "KovaGoods");
  MakeTable(*db, "KovaTerms");
  // With one of its two tables absent, DoHVMRPolicy has to end as No although VYR.INI says Yes.
  MakeTable(*db, "HVGoods");  // HVByWay is missing

  LoadStartupSettings();

  EXPECT_EQ(Global.DatabasePath, DatabaseFolder());
  EXPECT_EQ(Global.BaseDatabasePath, DatabaseFolder());
  EXPECT_EQ(Value("FixedColNo"), "5");
  EXPECT_EQ(Value("CustomerMap"), "Z:");
  EXPECT_EQ(Value("KestraneServer"), "Yes");
  EXPECT_EQ(Value("AutoGetIEDate"), "Yes");   // VYRData.INI in the first pass
  EXPECT_EQ(Value("UseAdvanceCopy"), "Yes");  // VYRNet.INI's own key in the override pass
  EXPECT_FALSE(Global.DefaultPrintUnderLine);
  // Features stay on only with their tables.
  EXPECT_EQ(Value("DoSeaCargo"), "No");
  EXPECT_EQ(Value("DoKOVAPolicy"), "Yes");
  EXPECT_EQ(Value("DoHVMRPolicy"), "No");
  EXPECT_EQ(Value("DoSVTPolicy"), "No");
  EXPECT_TRUE(Global.PermitRuleSwitch);
  EXPECT_EQ(Global.VYRHostPath, Folder());
  EXPECT_TRUE(ui->Texts().empty());
}

TEST_F(StartupSettingsTest, UsersOptionsOverrideTheSystemSettings) {
  WriteFile("VYR.INI",
            "[System]\r\nDatabasePath=" + DatabaseFolder() + "\r\nFixedColNo=4\r\nCustomerMap=Z:\r\n");
  LoadStartupSettings();
  // Created after the first load, which therefore ran without a user table.
  db->CreateTable(*TableCatalogue().Find("VYRPSW"));
  Table users("VYRPSW");
  users.Open();
  users.Append();
  users.FieldByName("ID").SetAsString("MARY");
  // The field holds a complete ini text with its section line, and the same rule applies: the
  // empty CustomerMap changes nothing.
  users.FieldByName("Option").SetAsString("[System]\r\nFixedColNo=9\r\nCustomerMap=\r\n");
  users.Post();
  users.Close();

  Global.LoginID = "MARY";
  EXPECT_TRUE(LoadUserTempSettings("System", utSystem));
  EXPECT_EQ(Value("FixedColNo"), "9");
  EXPECT_EQ(Value("CustomerMap"), "Z:");
  // The options pass through a temporary file in the work folder, which must be gone once they are
  // read.
  EXPECT_FALSE(fs::exists(ToFsPath(Global.WorkDataPath + "VYRTemp.INI")));

  // An identity of nine characters skips the user table: VYR.INI again.
  Global.LoginID = "MARYANNE1";
  EXPECT_TRUE(LoadUserTempSettings("System", utSystem));
  EXPECT_EQ(Value("FixedColNo"), "4");
}

class StartupWithoutSettingsTest : public test::ProgramTest {};

TEST_F(StartupWithoutSettingsTest, MissingSettingsFileLeavesTheDefaultFolders) {
  // A folder left from before must give way to the default even though no file supplies one.
  Global.DatabasePath = "/elsewhere/";
  LoadStartupSettings();
  EXPECT_EQ(Global.DatabasePath, DefaultDatabaseFolder());
  EXPECT_EQ(Global.UserImagePath, DefaultImageFolder());
  EXPECT_EQ(Global.VYRHostPath, DefaultHostFolder(DefaultDatabaseFolder()));
  EXPECT_EQ(Value("KNIntervalMins"), "60");
  EXPECT_EQ(Value("InDateFormat"), "yy/mm/dd");
  EXPECT_TRUE(ui->Texts().empty());
}

}  // namespace
}  // namespace vyr
