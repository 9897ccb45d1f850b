/*
 * Holds one value per screen colour in an array whose index is both the ScreenColor value and the
 * row in kScreenColors, so enum, table and array must keep the same order. Editing touches only
 * this array; WriteToGlobal hands it to the running program, and Store also saves it.
 */
#include "shell/colors/ColorWorkingCopy.h"

#include <cstdio>

#include "common/Global.h"
#include "common/system/UserSettings.h"
#include "shell/startup/UserTempSettings.h"

namespace vyr {

namespace {

// The colours the dialog offers as its custom colours, in the dialog's order.
constexpr std::array<ScreenColor, kCustomColorCount> kCustomColorOrder = {
    ScreenColor::MainBackColor,      ScreenColor::MainMasterPanelColor, ScreenColor::MainSelectedBtnColor,
    ScreenColor::MainMasterBtnColor, ScreenColor::SysBackColor,         ScreenColor::SysPanelColor,
    ScreenColor::SysEditColor,       ScreenColor::SysGridTitleColor,    ScreenColor::BodyHasItemNoColor,
    ScreenColor::BodyFormGridColor,  ScreenColor::BodyBaseColor,        ScreenColor::BodyBoxColor,
    ScreenColor::BodyButtonColor,    ScreenColor::EntryDataGridColor,   ScreenColor::EntryDataMemoColor,
    ScreenColor::EntryIndicatorColor};

}  // namespace

void ColorWorkingCopy::LoadFromGlobal() {
  for (int i = 0; i < kScreenColorCount; ++i) values_[i] = Global.*kScreenColors[i].Value;
}

// Replaces every value, including colours set one by one before; the program-wide colours stay as
// they are until WriteToGlobal.
void ColorWorkingCopy::ApplyScheme(int scheme) {
  if (scheme < 0 || scheme >= kColorSchemeCount) return;
  for (int i = 0; i < kScreenColorCount; ++i) values_[i] = kScreenColors[i].Schemes[scheme];
}

void ColorWorkingCopy::WriteToGlobal() const {
  for (int i = 0; i < kScreenColorCount; ++i) Global.*kScreenColors[i].Value = values_[i];
  // Must follow the loop, since the preview colours are taken from the system colours just
  // written.
  CopyPreviewColors();
}

void ColorWorkingCopy::Store() const {
  // SaveUserSettings is given no colours, only which group to save, so the program-wide values
  // must be current first.
  WriteToGlobal();
  SaveUserSettings(usColors);
}

std::array<std::int32_t, kCustomColorCount> ColorWorkingCopy::CustomColors() const {
  std::array<std::int32_t, kCustomColorCount> colors{};
  for (int i = 0; i < kCustomColorCount; ++i) colors[i] = Value(kCustomColorOrder[i]);
  return colors;
}

std::array<std::string, kCustomColorCount> ColorWorkingCopy::CustomColorLines() const {
  std::array<std::string, kCustomColorCount> lines;
  const auto colors = CustomColors();
  for (int i = 0; i < kCustomColorCount; ++i) {
    char text[16];
    // The mask keeps a negative value to six digits: -1 at index 0 gives ColorA=FFFFFF. The
    // longest line is 13 characters, which fits the buffer with its terminator.
    std::snprintf(text, sizeof text, "Color%c=%06X", 'A' + i, static_cast<unsigned>(colors[i]) & 0xFFFFFFu);
    lines[i] = text;
  }
  return lines;
}

}  // namespace vyr
