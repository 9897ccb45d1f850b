/*
 * Checks the program-wide state that other code reads through Global: login reset, work file
 * slots, edition names, key parsing, program paths and mainland mode. Each case changes fields of
 * Global directly, calls the function under test and reads the result back from the same object.
 * The fixture supplies the starting state, so a case may rely on defaults such as the edition
 * names before ApplyEdition. The body type names at the end are plain lookups and need no fixture.
 */
#include "common/Global.h"

#include <gtest/gtest.h>

#include "common/datafile/BodyTypes.h"
#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

class GlobalTest : public test::ProgramTest {};

TEST_F(GlobalTest, WithoutALoginTheOperatorIsTheSystemUserAndNoRightIsOn) {
  Global.WindowsUserName = "administrator";
  Global.Supervisor = Global.CanPrint = true;
  Global.LoginID = "boss";
  ResetLoginState();
  EXPECT_EQ(Global.OPName, "administ");
  EXPECT_TRUE(Global.LoginID.empty());
  EXPECT_FALSE(Global.Supervisor);
  EXPECT_FALSE(Global.CanPrint);
  // Eight bytes, never half a Chinese character.
  Global.WindowsUserName = "ABCDEFG" + "王"_b5;
  // The name is seven letters and a two-byte character, nine bytes in all. A cut at eight would
  // split the character, so it is dropped whole and seven bytes remain.
  ResetLoginState();
  EXPECT_EQ(Global.OPName, "ABCDEFG");
}

TEST_F(GlobalTest, EmptySlotsAndReset) {
  const TDBDInfo& slot = Global.WorkFileSlots[5];
  EXPECT_TRUE(slot.Name.empty());
  EXPECT_EQ(slot.FormNo, 11200);
  EXPECT_EQ(slot.BodyRow, -1);
  EXPECT_TRUE(slot.ReadOnlySetting);
  EXPECT_EQ(slot.SavedTexts.size(), 301u);
  Global.WorkFileSlots[5].Name = "A";
  Global.DatabaseMode = 1;
  ResetGlobalState();
  EXPECT_TRUE(Global.WorkFileSlots[5].Name.empty());
  EXPECT_EQ(Global.DatabaseMode, 2);
  EXPECT_EQ(Global.DefaultFontName, "細明體"_b5);
  EXPECT_EQ(Global.AliasName, "VYR");
}

TEST_F(GlobalTest, Editions) {
  EXPECT_EQ(Global.ProgramFileName, "VYR.EXE");
  EXPECT_EQ(Global.ImportSectionName, "進口"_b5);
  ApplyEdition(true);
  EXPECT_EQ(Global.ProgramFileName, "DAZU.EXE");
  EXPECT_EQ(Global.DefaultSectionName, "Air_Default");
  EXPECT_EQ(Global.ExportSectionName, "Air_出口"_b5);
  EXPECT_TRUE(Global.ProductTitle.ends_with("(空運)"_b5));
  EXPECT_TRUE(Global.AirEdition);
  EXPECT_FALSE(Global.SeaEdition);
}

TEST_F(GlobalTest, YesAndNoKeys) {
  struct Case {
    const char* value;
    bool yesKey;
    bool noKey;
  };
  // The two tests are not opposites. A yes key needs the word YES, while a no key is off only for
  // NO, so "Y" and an empty value fail the first and pass the second. Letter case, outer blanks
  // and text after a semicolon do not count.
  const Case cases[] = {{"YES", true, true},  {" yes ; switched on", true, true}, {"", false, true},
                        {"NO", false, false}, {"no;comment", false, false},       {"Y", false, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(IsYesKeyOn(c.value), c.yesKey) << c.value;
    EXPECT_EQ(IsNoKeyOn(c.value), c.noKey) << c.value;
  }
}

TEST_F(GlobalTest, ProgramPathsFollowTheUserFolders) {
  setenv("XDG_CONFIG_HOME", "/home/u/.config", 1);
  setenv("XDG_DATA_HOME", "/home/u/.local/share", 1);
  SetUpProgramPaths("/opt/vyr/bin/vyr");
  EXPECT_EQ(Global.ProgramPath, "/opt/vyr/bin/");
  EXPECT_EQ(Global.WindowsPath, "/home/u/.config/vyr/");
  EXPECT_EQ(Global.DatabasePath, "/home/u/.local/share/vyr/Database/");
  EXPECT_EQ(Global.UserImagePath, "/home/u/.local/share/vyr/Image/");
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("XDG_DATA_HOME");
}

TEST_F(GlobalTest, MainlandMode) {
  EXPECT_FALSE(IsMainlandMode());
  Global.LocaleCountryCode = "86";
  EXPECT_TRUE(IsMainlandMode());
  // "886" ends in "86", so the code has to be compared whole.
  Global.LocaleCountryCode = "886";
  EXPECT_FALSE(IsMainlandMode());
}

TEST(BodyTypesTest, NamesOfTheBodyTypes) {
  EXPECT_EQ(BodyTypeName("I"), "Item");
  // Only the first letter chooses the type, and its case counts.
  EXPECT_EQ(BodyTypeName("Sxx"), "濃縮表"_b5);
  EXPECT_EQ(BodyTypeName("i"), "");
  EXPECT_EQ(BodyTypeName(""), "");
  EXPECT_EQ(BodyTypeTableName("E"), "");
  EXPECT_EQ(BodyTypeTableName("X"), "eTrade.DB");
  EXPECT_EQ(BodyTypeTableName("S"), "Statis.DB");
}

}  // namespace
}  // namespace vyr
