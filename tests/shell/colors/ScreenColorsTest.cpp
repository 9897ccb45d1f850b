// The colour table, the ready schemes and the working copy the colour dialog
// edits.
#include "shell/colors/ScreenColors.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "common/system/UserSettings.h"
#include "platform/ini/IniFile.h"
#include "platform/text/TextCodec.h"
#include "shell/colors/ColorWorkingCopy.h"
#include "shell/settings/SettingsTestSupport.h"
#include "shell/startup/UserTempSettings.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

// Index into the Schemes array of a colour, counted from 0; the name check below ties it to the
// pink scheme.
constexpr int kPink = 5;

// The colours are program-wide: every test starts from a fresh program state.
class ScreenColorsTest : public test::ProgramTest {};

TEST_F(ScreenColorsTest, EverySchemeSetsAllColoursAndEachIsAStoredKey) {
  std::set<std::string> keys;
  for (const auto& setting : kScreenColors) {
    // insert reports false for a key already in the set, so two colours that share one key fail
    // here.
    EXPECT_TRUE(keys.insert(setting.Key).second) << setting.Key;
    bool stored = false;
    // Both the key text and the Global member must match. A right key bound to another member
    // would otherwise store the wrong colour unnoticed.
    for (const auto& key : kColorSettings)
      stored = stored || (std::string(key.Key) == setting.Key && key.Value == setting.Value);
    EXPECT_TRUE(stored) << setting.Key << " is not written by the colour settings";
  }
  for (int scheme = 0; scheme < kColorSchemeCount; ++scheme) {
    // Refilled with -1 before each scheme, so a colour the scheme leaves out cannot pass with the
    // value the previous scheme wrote.
    for (const auto& setting : kScreenColors) Global.*setting.Value = -1;
    ColorWorkingCopy copy;
    copy.LoadFromGlobal();
    copy.ApplyScheme(scheme);
    copy.WriteToGlobal();
    for (const auto& setting : kScreenColors)
      EXPECT_EQ(Global.*setting.Value, setting.Schemes[scheme]) << setting.Key << " scheme " << scheme;
    // The three preview colours are not picked by the scheme check above; they must follow the
    // system colours once the copy is written.
    EXPECT_EQ(Global.PreviewPanelColor, Global.SysPanelColor);
    EXPECT_EQ(Global.PreviewGridColor, Global.SysEditColor);
    EXPECT_EQ(Global.PreviewBackColor, Global.SysBackColor);
  }
}

TEST_F(ScreenColorsTest, HintColourIsCommonAndTransferredRowsDifferOnlyInPink) {
  // Scheme 0 is the reference: the other schemes are compared with it, and pink must differ from
  // it in the transferred-row colour.
  const auto& hint = ScreenColorOf(ScreenColor::SysHintColor).Schemes;
  const auto& done = ScreenColorOf(ScreenColor::SysGridDoneColor).Schemes;
  for (int scheme = 0; scheme < kColorSchemeCount; ++scheme) {
    EXPECT_EQ(hint[scheme], hint[0]);
    if (scheme != kPink) {
      EXPECT_EQ(done[scheme], done[0]) << scheme;
    }
  }
  EXPECT_NE(done[kPink], done[0]);
  EXPECT_EQ(ColorSchemeName(kPink), Utf8ToBig5("粉紅系列"));
}

TEST_F(ScreenColorsTest, RequiredFieldsStartPureRedThoughEverySchemeUsesDarkRed) {
  ApplyColorStartValues();
  // Red sits in the lowest byte, so 0x0000FF is pure red and 0x000080 dark red. The start values
  // therefore match none of the schemes for these two colours.
  EXPECT_EQ(Global.BodyIsMColor, 0x0000FF);
  EXPECT_EQ(Global.EntryIsMColor, 0x0000FF);
  for (ScreenColor color : {ScreenColor::BodyIsMColor, ScreenColor::EntryIsMColor})
    for (std::int32_t value : ScreenColorOf(color).Schemes) EXPECT_EQ(value, 0x000080);
}

TEST_F(ScreenColorsTest, CustomColoursFollowTheDialogsOrder) {
  ApplyColorStartValues();
  ColorWorkingCopy copy;
  copy.LoadFromGlobal();
  // Changed in the copy alone, so the last line below proves that the custom colours come from the
  // working copy and not from Global.
  copy.Set(ScreenColor::EntryIndicatorColor, 0x0000FF);
  const auto lines = copy.CustomColorLines();
  EXPECT_EQ(lines[0], "ColorA=366636");   // main window background
  EXPECT_EQ(lines[4], "ColorE=64A0C1");   // system window colour
  EXPECT_EQ(lines[8], "ColorI=D0F0A0");   // line item with an item number
  EXPECT_EQ(lines[15], "ColorP=0000FF");  // the header line being edited
}

class ColorStoreTest : public test::SettingsTest {};

TEST_F(ColorStoreTest, PureRedIsStoredAsEightHexDigits) {
  Global.PasswordSystem = false;
  ApplyColorStartValues();
  ColorWorkingCopy copy;
  copy.LoadFromGlobal();
  copy.Set(ScreenColor::MainBackColor, 0x0000FF);
  copy.Store();
  // Opened after Store, so the values are read back from the stored settings rather than from the
  // copy.
  IniFile ini(SystemINIPath());
  EXPECT_EQ(ini.ReadValue("VYRColor", "Defined"), "Yes");
  // Padded with zeros to eight digits behind a $: 0x0000FF becomes $000000FF.
  EXPECT_EQ(ini.ReadValue("VYRColor", "MainBackColor"), "$000000FF");
  EXPECT_EQ(ini.ReadValue("VYRColor", "SysHintColor"), "$0008E8F8");
  // Store also makes the copy current in Global, not just in the file.
  EXPECT_EQ(Global.MainBackColor, 0x0000FF);
}

}  // namespace
}  // namespace vyr
