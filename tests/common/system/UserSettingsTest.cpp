/*
 * Checks where user settings end up: in the Option text of the user's VYRPSW row, or in the system
 * settings file when no row applies. Login, VAN account and the user-table flag in Global choose
 * the destination, and the saved values also come from Global. The tests run once per database
 * engine and read the row or the file back.
 */
#include "common/system/UserSettings.h"

#include <filesystem>

#include "common/system/SettingsFiles.h"
#include "platform/db/Table.h"
#include "platform/ini/IniFile.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

namespace fs = std::filesystem;

using namespace literals;

class UserSettingsTest : public test::DbEngineTest {
 protected:
  void SetUp() override {
    DbEngineTest::SetUp();
    // A skipped base SetUp does not end this method by itself, so it must return before the
    // database is used.
    if (IsSkipped()) return;
    Global.ProgramPath = Folder() + "prog/";
    Global.WindowsPath = Folder() + "cfg/";
    Global.WorkDataPath = Folder() + "work/";
    fs::create_directories(ToFsPath(Global.WorkDataPath));
    Global.DatabaseMode = Shared() ? 1 : 2;
    db->CreateCataloguedTables();
    Global.DefaultTable = "T1";
    Global.WorkFormNo = 11205;
  }
  void AddUser(const std::string& id, const std::string& vanId, const std::string& option) {
    Table users("VYRPSW");
    users.Open();
    users.Append();
    users.FieldByName("ID").SetAsString(id);
    users.FieldByName("VANID").SetAsString(vanId);
    users.FieldByName("Option").SetAsString(option);
    users.Post();
  }
  std::string OptionOf(const std::string& id) {
    Table users("VYRPSW");
    users.Open();
    // A missing row gives "?", which keeps it apart from a row whose Option is empty.
    return users.Locate("ID", {Variant(id)}) ? users.FieldByName("Option").AsString() : "?";
  }
};

TEST_P(UserSettingsTest, PerUserSettingsGoIntoTheUsersRow) {
  AddUser("MARY", "V1", "[VYRColor]\r\nDefined=No\r\n");
  Global.LoginID = "MARY";
  Global.UserTableExists = true;
  Global.VANID = "V1";
  Global.IEType = "T";
  Global.DefaultDataPath.clear();  // no folder chosen yet
  SaveWorkDefaults();
  const std::string option = OptionOf("MARY");
  EXPECT_NE(option.find("[VYRColor]\r\nDefined=No\r\n"), std::string::npos) << "the row's settings are kept";
  EXPECT_NE(option.find("[Default]\r\nIEType=T\r\nDefaultTable=T1\r\nDefaultDataPath=\r\nDefaultDataName=\r\n"
                        "NewFileFormat=null\r\nNewFileMode=\r\nWorkFormNo=11205\r\n"),
            std::string::npos)
      << option;
  // No temporary settings file may stay behind in the work folder, and the system file must not
  // get a copy of what went into the row.
  EXPECT_FALSE(fs::exists(ToFsPath(Global.WorkDataPath + "VYRTemp.INI")));
  EXPECT_EQ(ReadINIValue(SystemINIPath(), "Default", "DefaultTable"), "");

  // A user of another VAN account is not found: the system file takes it.
  Global.VANID = "V2";
  // The import type also changes the section: the keys go under the import heading instead of
  // Default.
  Global.IEType = "I";
  SaveWorkDefaults();
  EXPECT_EQ(ReadINIValue(SystemINIPath(), "進口"_b5, "DefaultTable"), "T1");
  EXPECT_FALSE(Global.UserTableFailed);
}

TEST_P(UserSettingsTest, ModesWriteTheirKeys) {
  Global.PasswordSystem = false;
  // Written as a dollar sign and eight hexadecimal digits, so the leading zeros must survive:
  // $00FF00AB.
  Global.SysBackColor = 0x00FF00AB;
  Global.WorkFileSlots[1].Folder = "/d/";
  Global.WorkFileSlots[1].Name = "A";
  Global.WorkFileSlots[1].IEType = "E";
  SaveUserSettings(usColors);
  SaveUserSettings(usSecondaryFiles);
  SaveUserSettings(usNamedKey, "Mine", "v=1");
  SaveUserSettings(99);
  const std::string file = SystemINIPath();
  EXPECT_EQ(ReadINIValue(file, "VYRColor", "Defined"), "Yes");
  EXPECT_EQ(ReadINIValue(file, "VYRColor", "SysBackColor"), "$00FF00AB");
  EXPECT_EQ(IniFile(file).Keys("VYRColor").size(), 43u);
  // Slot 1 becomes File1. Texts are quoted even when empty, while the type, numbers and flag are
  // bare; the members not set above appear with their defaults. Slot 2 was not filled, so File2
  // reads as empty.
  EXPECT_EQ(ReadINIValue(file, "VYR2ndFile", "File1"), "\"/d/\",\"A\",\"\",\"\",E,\"\",11200,0,True");
  EXPECT_EQ(ReadINIValue(file, "VYR2ndFile", "File2"), "");
  EXPECT_EQ(ReadINIValue(file, "Default", "Mine"), "v=1");
}

INSTANTIATE_TEST_SUITE_P(Engines, UserSettingsTest, ::testing::Values("SQLite", "MariaDB"), test::EngineName);

}  // namespace
}  // namespace vyr
