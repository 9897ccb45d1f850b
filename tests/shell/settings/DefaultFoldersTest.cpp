/*
 * Checks how the default folder settings are read, stored and thrown away, using real INI files
 * and a VYRPSW table in the test's own folder. The main path is to open a defaults file, read its
 * values, change some, store them and look at what is left on disk. Opening gives either the
 * system INI or a temporary INI filled from the login's row, and storing or discarding must remove
 * the temporary one. Login state and work folders travel through the shared Global, so they have
 * to be set before the file is opened.
 */
#include "shell/settings/DefaultFolders.h"

#include <gtest/gtest.h>

#include "common/files/FileHelpers.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/ini/IniFile.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "shell/settings/SettingsAccess.h"
#include "shell/settings/SettingsTestSupport.h"

namespace vyr {
namespace {

using namespace vyr::literals;

class DefaultFoldersTest : public test::SettingsTest {
 protected:
  void SetUp() override {
    test::SettingsTest::SetUp();
    Global.WorkMainPath = MakeFolder("work/Main");
    Global.WorkDataPath = MakeFolder("work/Data");
    db->CreateCataloguedTables();
    Global.IEType = "I";
    // The master form and data file of the working row stay loaded.
    Global.LoadedMasterFormPath = "/forms/VYRI.DBT";
    Global.OpenDataPath = "/files/A001.DBD";
    // These two files serve as markers: a test that finds them still there after storing knows
    // that neither the form nor the data file was loaded again.
    WriteFile("work/Main/CB21.DB");
    WriteFile("work/Data/Entry.DB");
  }
  void AddUser(const std::string& id, const std::string& option) {
    Table users("VYRPSW");
    users.Open();
    users.Append();
    users.FieldByName("ID").SetAsString(id);
    users.FieldByName("Option").SetAsString(option);
    users.Post();
  }
  // Gives "?" when no row has the id, so an absent user cannot be mistaken for one whose option is
  // empty.
  std::string OptionOf(const std::string& id) {
    Table users("VYRPSW");
    users.Open();
    return users.Locate("ID", {Variant(id)}) ? users.FieldByName("Option").AsString() : "?";
  }
  // Points the working row at the form and data file already loaded, so that storing has no reason
  // to reload. The form name is in lower case on purpose: "/forms/vyri.dbt" must still count as
  // the loaded "/forms/VYRI.DBT".
  DefaultFolderValues Unchanged(const DefaultsFile& file) {
    DefaultFolderValues values = ReadDefaultFolderValues(file);
    values.WTable = "/forms/vyri.dbt";
    values.WData = "/files/A001.DBD";
    return values;
  }
  std::string TempFile() const { return Global.WorkDataPath + "VYRTemp.INI"; }
};

TEST_F(DefaultFoldersTest, WithoutLoginsEverythingGoesToTheSystemFileAndNothingReloads) {
  Global.PasswordSystem = false;
  DefaultsFile file = OpenDefaultsFile();
  EXPECT_FALSE(file.PerUser);
  EXPECT_FALSE(LocalFileExists(TempFile()));
  DefaultFolderValues values = Unchanged(file);
  // The inputs are deliberately untidy: folders without an end slash and a name with blanks around
  // it. Storing has to turn "/exp" into "/exp/" and " I.DBT " into "I.DBT".
  values.WDataPath = Folder() + "dbd";
  values.NewFileFormat.clear();
  values.SameDirNumbering = false;
  values.ITable = " I.DBT ";
  values.EDataPath = "/exp";
  values.SpecifyDir = "/tmp/work/";
  values.SpecifyDirOn = true;
  StoreDefaultFolderValues(values, file);

  EXPECT_TRUE(LocalFileExists(Global.WorkMainPath + "CB21.DB")) << "master form not reloaded";
  EXPECT_TRUE(LocalFileExists(Global.WorkDataPath + "Entry.DB")) << "data file not reloaded";
  EXPECT_EQ(Global.LoadedMasterFormPath, "/forms/VYRI.DBT");
  const IniFile ini(SystemINIPath());
  EXPECT_EQ(ini.ReadValue("Default", "DefaultDataPath"), Folder() + "dbd/");
  // An emptied format is written as the word "null" and read back as an empty text, which the
  // second reading below confirms.
  EXPECT_EQ(ini.ReadValue("Default", "NewFileFormat"), "null");
  // Numbering that is not by the same folder is stored as mode "2".
  EXPECT_EQ(ini.ReadValue("Default", "NewFileMode"), "2");
  EXPECT_EQ(ini.ReadValue("Default", "IEType"), "I");
  EXPECT_EQ(ini.ReadValue("進口"_b5, "DefaultTable"), "I.DBT");
  EXPECT_EQ(ini.ReadValue("出口"_b5, "DefaultDataPath"), "/exp/");
  EXPECT_EQ(ini.ReadValue("System", "SpecifyWorkPath"), "/tmp/work/");
  EXPECT_EQ(ini.ReadValue("System", "IsSpecifyWorkPath"), "Yes");
  EXPECT_FALSE(LocalFileExists(TempFile()));

  const DefaultFolderValues again = ReadDefaultFolderValues(OpenDefaultsFile());
  EXPECT_EQ(again.NewFileFormat, "");
  EXPECT_FALSE(again.SameDirNumbering);
  EXPECT_EQ(again.WDataPath, Folder() + "dbd/");
}

TEST_F(DefaultFoldersTest, AUsersDefaultsLiveInTheUserRowThroughATemporaryFile) {
  Global.PasswordSystem = true;
  Global.LoginID = "MARY";
  // The option column holds a whole INI text with CRLF line ends, here one unrelated section and
  // one old export form name.
  AddUser("MARY", "[VYRColor]\r\nDefined=No\r\n[出口]\r\nDefaultTable=OLD.DBT\r\n"_b5);
  DefaultsFile file = OpenDefaultsFile();
  ASSERT_TRUE(file.PerUser);
  EXPECT_EQ(file.Path, TempFile());
  EXPECT_TRUE(LocalFileExists(TempFile()));
  DefaultFolderValues values = Unchanged(file);
  EXPECT_EQ(values.ETable, "OLD.DBT");
  values.ETable = "NEW.DBT";
  StoreDefaultFolderValues(values, file);

  const std::string text = OptionOf("MARY");
  // Sections that the defaults do not touch must survive the trip from row to file and back.
  EXPECT_NE(text.find("[VYRColor]\r\nDefined=No\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("DefaultTable=NEW.DBT"), std::string::npos) << text;
  EXPECT_FALSE(LocalFileExists(TempFile()));
  EXPECT_EQ(IniFile(SystemINIPath()).ReadValue("出口"_b5, "DefaultTable"), "");
}

TEST_F(DefaultFoldersTest, CancelDeletesTheUsersFileAndSavesNothing) {
  Global.LoginID = "MARY";
  AddUser("MARY", "[VYRColor]\r\nDefined=No\r\n");
  // Opening saves the current work settings first, as the dialog shows them.
  DefaultsFile file = OpenDefaultsFile();
  // PasswordSystem is not set in this test, so the assert ends it at once if the file opened is
  // not the user's.
  ASSERT_TRUE(file.PerUser);
  const std::string optionBefore = OptionOf("MARY");
  const std::string systemBefore = SystemINIText();
  DiscardDefaultsFile(file);
  EXPECT_FALSE(LocalFileExists(TempFile()));
  EXPECT_EQ(OptionOf("MARY"), optionBefore);
  EXPECT_EQ(SystemINIText(), systemBefore);
}

// A post of the user's row that fails is a warning in the local mode; in the
// shared mode the text goes in by an update of that login's row of the VAN id.
TEST_F(DefaultFoldersTest, AFailedPostOfTheUsersRowWarnsOrUpdatesByQuery) {
  Global.PasswordSystem = true;
  Global.LoginID = "MARY";
  Global.UserTableExists = true;
  Global.Supervisor = false;
  Global.VANID = "V1";
  AddUser("MARY", "[VYRColor]\r\nDefined=No\r\n");
  {
    Table users("VYRPSW");
    users.Open();
    ASSERT_TRUE(users.Locate("ID", {Variant("MARY")}));
    users.Edit();
    // AddUser fills only ID and Option; the row needs its VAN id as well for the update in shared
    // mode to find it.
    users.FieldByName("VANID").SetAsString("V1");
    users.Post();
  }
  // A second user, whose text has an apostrophe and who gets no VAN id, shows that the update
  // leaves other rows alone.
  AddUser("JOHN", "john's");
  const auto failingPost = [](DataSet&) { throw DbError(DbErrorKind::RecordLocked, 10241, "held by JOHN"); };

  for (const int mode : {2, 1}) {
    SCOPED_TRACE(mode);
    Global.DatabaseMode = mode;
    const std::size_t shown = ui->Texts().size();
    DefaultsFile file = OpenDefaultsFile();
    ASSERT_TRUE(file.PerUser);
    // The handler hangs on the row carried by the opened file, so it can only be set after opening
    // and strikes the post made by storing.
    file.UserRow->Events.BeforePost = failingPost;
    DefaultFolderValues values = Unchanged(file);
    values.ETable = mode == 2 ? "LOCAL.DBT" : "SHARED.DBT";
    StoreDefaultFolderValues(values, file);
    // The temporary file goes away even though the post failed.
    EXPECT_FALSE(LocalFileExists(TempFile()));
    EXPECT_EQ(OptionOf("JOHN"), "john's");
    if (mode == 2) {
      // Counting from the number taken before this pass, exactly one warning may appear, with the
      // error's own text on its second line.
      ASSERT_EQ(ui->Texts().size(), shown + 1);
      EXPECT_EQ(ui->Texts().back(), "寫入密碼檔(VYRPSW)時發生錯誤(SetDef-1) !\r\nheld by JOHN");
      EXPECT_EQ(ui->Messages().back().DialogType, mtWarning);
      EXPECT_EQ(OptionOf("MARY").find("LOCAL.DBT"), std::string::npos);
    } else {
      EXPECT_EQ(ui->Texts().size(), shown);
      EXPECT_NE(OptionOf("MARY").find("DefaultTable=SHARED.DBT"), std::string::npos);
    }
  }
  // The loop ends in mode 1, so the mode is put back for whatever runs after it.
  Global.DatabaseMode = 2;
}

TEST_F(DefaultFoldersTest, SavedSideMasterFormNamesComeBackIntoTheRows) {
  DefaultFolderValues values;
  values.ITable = " /forms/VYRI.DBT ";
  SaveSideMasterFormNames(values);
  EXPECT_EQ(IniFile(SystemINIPath()).ReadValue("System", "SavedImportDBTName"), "/forms/VYRI.DBT");
  EXPECT_EQ(IniFile(SystemINIPath()).ReadValue("System", "SavedExportDBTName"), "");
  DefaultFolderValues shown;
  shown.ETable = "E.DBT";
  ReadSideMasterFormNames(shown);
  EXPECT_EQ(shown.ITable, "/forms/VYRI.DBT");
  // The saved export name is empty, and an empty name leaves the row as it was.
  EXPECT_EQ(shown.ETable, "E.DBT");
  // The working side is "I", so the working row takes the import name too.
  EXPECT_EQ(shown.WTable, "/forms/VYRI.DBT");
}

TEST_F(DefaultFoldersTest, LeavingAFolderEditOffersToCreateIt) {
  const std::string folder = Folder() + "new/deep/";
  ui->Answer(mrNo);
  OfferToCreateFolder(folder);
  EXPECT_FALSE(FolderExists(folder));
  ui->Answer(mrYes);
  OfferToCreateFolder(folder);
  EXPECT_TRUE(FolderExists(folder));
  EXPECT_FALSE(CheckFileNameExists(Folder() + "none.DBT"));
  // Folder() is Big5 text while messages are compared in UTF-8, hence the conversion.
  EXPECT_EQ(ui->Texts().back(), "檔案 [" + Big5ToUtf8(Folder()) + "none.DBT] 不存在 !");
}

}  // namespace
}  // namespace vyr
