/*
 * Checks the settings that LoadUserTempSettings reads by section: colours, the slots of open
 * files, and the defaults for work. Some tests pass lines straight to the reader of one section,
 * others write VYR.INI and go through the loader, which returns whether the section was taken.
 * Values land in Global and stay there, so several tests read twice to see what a later section
 * replaces and what it leaves alone.
 */
#include "shell/startup/UserTempSettings.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include "common/Global.h"
#include "shell/startup/SettingSection.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

// Builds a section directly from key and value lines, so a reader can be tested without a file.
SettingSection Lines(std::vector<std::string> lines) { return SettingSection(lines); }

class UserTempSettingsTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    Global.PasswordSystem = false;
    // The colour tests count on the start values for keys that are missing or malformed.
    ApplyColorStartValues();
  }
};

TEST_F(UserTempSettingsTest, ButtonColoursFollowTheBaseColours) {
  // Numbers may be decimal or hexadecimal with a dollar sign, and are cut at a semicolon.
  // EntryButtonColor has its own 7; the body's button colour has no line and so follows the base
  // colour 255.
  ReadColorSettings(Lines({"BodyBaseColor=255", "EntryBaseColor=$00FF0000", "EntryButtonColor=7 ; own",
                           "SysEditColor=12", "BodyMarkColor=red"}));
  EXPECT_EQ(Global.BodyBaseColor, 255);
  EXPECT_EQ(Global.BodyButtonColor, 255);
  EXPECT_EQ(Global.EntryBaseColor, 0xFF0000);
  EXPECT_EQ(Global.EntryButtonColor, 7);
  EXPECT_EQ(Global.BodyMarkColor, 0xA0FFFF);  // no number: the start value stays
  // There is no line for the preview grid; it takes the 12 given for SysEditColor.
  EXPECT_EQ(Global.PreviewGridColor, 12);
  EXPECT_EQ(Global.PreviewBackColor, 0x64A0C1);
  EXPECT_TRUE(Global.PreviewColorsLoaded);
}

TEST_F(UserTempSettingsTest, ColoursAreReadOnlyWhenDefined) {
  WriteFile("VYR.INI", "[VYRColor]\r\nDefined=yes\r\nMainBackColor=99\r\n");
  EXPECT_TRUE(LoadUserTempSettings("VYRColor", utColors));
  EXPECT_EQ(Global.MainBackColor, 99);

  // Without Defined the section is ignored as a whole: the loader returns false and the 99 from
  // the first load stays.
  WriteFile("VYR.INI", "[VYRColor]\r\nMainBackColor=5\r\n");
  EXPECT_FALSE(LoadUserTempSettings("VYRColor", utColors));
  EXPECT_EQ(Global.MainBackColor, 99);
}

TEST_F(UserTempSettingsTest, OpenFileSlotsKeepTheirFields) {
  // Quoted and plain fields can be mixed in one line, and the quotes are not part of the value.
  ReadOpenFileSlot(1, Lines({R"(File1="/data/","A001","ACME","ANN",I,"note",11205,3,True)"}));
  const TDBDInfo& slot = Global.WorkFileSlots[1];
  EXPECT_EQ(slot.Folder, "/data/");
  EXPECT_EQ(slot.Name, "A001");
  EXPECT_EQ(slot.Customer, "ACME");
  EXPECT_EQ(slot.IEType, "I");
  EXPECT_EQ(slot.Note, "note");
  EXPECT_EQ(slot.FormNo, 11205);
  EXPECT_EQ(slot.EntryNo, 3);
  EXPECT_TRUE(slot.ReadOnlySetting);

  ReadOpenFileSlot(2, Lines({"File2=/data/,A002,C,O,E,n,11201,4"}));
  EXPECT_EQ(Global.WorkFileSlots[2].EntryNo, 4);
  EXPECT_FALSE(Global.WorkFileSlots[2].ReadOnlySetting);  // no ninth field

  // The form number x cannot be read. The slot then keeps the default form number, and the 4 that
  // follows is not taken either, so the entry number is 0.
  ReadOpenFileSlot(3, Lines({"File3=/data/,A003,C,O,E,n,x,4,true"}));
  EXPECT_EQ(Global.WorkFileSlots[3].FormNo, TDBDInfo{}.FormNo);
  EXPECT_EQ(Global.WorkFileSlots[3].EntryNo, 0);
}

TEST_F(UserTempSettingsTest, SlotsOfDeletedDataFilesAreEmptied) {
  // The one data file that exists, so File1 keeps its slot and File2, which names GONE, is
  // emptied.
  WriteFile("A001.DBD");
  WriteFile("VYR.INI", "[VYR2ndFile]\r\nFile1=" + Folder() + ",A001\r\nFile2=" + Folder() +
                           ",GONE\r\nFile3=" + Folder() + ",,ACME,ANN\r\n");
  EXPECT_TRUE(LoadUserTempSettings("VYR2ndFile", utOpenFileSlots));
  EXPECT_EQ(Global.WorkFileSlots[1].Name, "A001");
  EXPECT_EQ(Global.WorkFileSlots[2].Name, "");
  // A slot that names no file keeps none of its other fields either.
  EXPECT_EQ(Global.WorkFileSlots[3].Folder, "");
  EXPECT_EQ(Global.WorkFileSlots[3].Customer, "");
}

TEST_F(UserTempSettingsTest, WorkDefaultsOfTheDefaultsAndTheWorkSections) {
  WriteFile("VYR.INI",
            "[Default]\r\nIEType=E\r\nDefaultTable=/forms/VYRE.DBT\r\nNewFileFormat=null\r\n"
            "DefaultItemFillField=F3\r\n[Work]\r\nDefaultDataName=/data/A1.DBD\r\nEditFormClass=B\r\n"
            "WorkFormNo=0\r\n");
  // Set beforehand to show that WorkFormNo=0 in the file does not replace a form number already in
  // use.
  Global.WorkFormNo = 11201;
  EXPECT_TRUE(LoadUserTempSettings("Default", utWorkDefaults));
  EXPECT_EQ(Global.IEType, "E");
  // The data folder is the folder part of the default table's path.
  EXPECT_EQ(Global.DefaultDataPath, "/forms/");
  // The word null in the file stands for an empty format.
  EXPECT_EQ(Global.NewFileFormat, "");
  EXPECT_EQ(Global.DefaultItemFillField, "F3");

  EXPECT_TRUE(LoadUserTempSettings("Work", utWorkDefaults));
  // The data file named in section Work moves the folder on from /forms/ to /data/.
  EXPECT_EQ(Global.DefaultDataPath, "/data/");
  EXPECT_EQ(Global.EditFormClass, "B");
  EXPECT_EQ(Global.WorkFormNo, 11201);
  // Section Work has no IEType, so the value from section Default remains.
  EXPECT_EQ(Global.IEType, "E");
}

// The starter master forms beside the program do not make the program's
// folder the place for data files: the user's data folder is.
TEST_F(UserTempSettingsTest, WithoutADataFolderTheUsersDataFolderIsTheDefault) {
  // Points the user's data folder into the test folder, so the expected path is known and the real
  // home is not used.
  setenv("XDG_DATA_HOME", (FolderPath() / "data").c_str(), 1);
  Global.ProgramPath = Folder() + "build/src/";
  const std::string userFolder = Folder() + "data/vyr/Data/";
  struct Case {
    std::string settings;
    std::string folder;
  };
  for (const Case& c :
       {Case{"[Default]\r\nIEType=I\r\n", userFolder},
        Case{"[Default]\r\nDefaultTable=" + Global.ProgramPath + "MasterForms/VYRI.DBT\r\n", userFolder},
        Case{"[Default]\r\nDefaultTable=/forms/VYRI.DBT\r\n", "/forms/"}}) {
    WriteFile("VYR.INI", c.settings);
    EXPECT_TRUE(LoadUserTempSettings("Default", utWorkDefaults));
    EXPECT_EQ(Global.DefaultDataPath, c.folder) << c.settings;
  }
  unsetenv("XDG_DATA_HOME");
}

TEST_F(UserTempSettingsTest, MissingSettingsFileReadsNothing) {
  // The test folder has no VYR.INI, so the loader reports false.
  EXPECT_FALSE(LoadUserTempSettings("Default", utTextTransfer));
}

}  // namespace
}  // namespace vyr
