// The screen colours the user can set: each colour's settings key, its name in
// the picker's banner, the program-wide value it holds and its value in each of
// the seven ready colour schemes.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "common/Global.h"

namespace vyr {

// The colours in the order of the colour table (line items, header/footer,
// system, main window).
enum class ScreenColor : int {
  BodyFixGridColor,
  BodyDataGridColor,
  BodyDataTitleColor,
  BodyReadOnlyColor,
  BodyHasItemNoColor,
  BodyItemDataColor,
  BodyEmptyDataColor,
  BodyMarkColor,
  BodyFormGridColor,
  BodyFormTitleColor,
  BodyBaseColor,
  BodyBoxColor,
  BodyButtonColor,
  BodyIsMColor,
  EntryDataGridColor,
  EntryDataTitleColor,
  EntryReadOnlyColor,
  EntryIndicatorColor,
  EntryDataMemoColor,
  EntryFormGridColor,
  EntryFormTitleColor,
  EntryBaseColor,
  EntryBoxColor,
  EntryButtonColor,
  EntryIsMColor,
  SysBackColor,
  SysHintColor,
  SysPanelColor,
  SysEditColor,
  SysGridTitleColor,
  SysGridDoneColor,
  MainBackColor,
  MainMasterPanelColor,
  MainSelectedBtnColor,
  MainSelectedFNTColor,
  MainMasterBtnColor,
  MainMasterFNTColor,
  MainBottomPanelColor,
  MainTitleFontColor,
  MainIETitleFontColor,
  MainReadOnlyColor,
};

inline constexpr int kScreenColorCount = 41;
inline constexpr int kColorSchemeCount = 7;

// Colours are platform colour values 0x00BBGGRR.
struct ScreenColorSetting {
  const char* Key;
  const char* Name;  // UTF-8
  std::int32_t GlobalState::*Value;
  std::array<std::int32_t, kColorSchemeCount> Schemes;
};

extern const std::array<ScreenColorSetting, kScreenColorCount> kScreenColors;

inline const ScreenColorSetting& ScreenColorOf(ScreenColor color) {
  return kScreenColors[static_cast<int>(color)];
}

// The colour's name in the user's wording (Big5), as the picker's banner shows it.
std::string ScreenColorName(ScreenColor color);

// The scheme names (Big5) in the order of the scheme list: index 0 is "系統預設".
std::string ColorSchemeName(int scheme);

}  // namespace vyr
