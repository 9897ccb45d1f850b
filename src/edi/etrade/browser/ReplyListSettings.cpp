// The reply browser's display settings as the program keeps them.
#include "common/dates/DateFormats.h"
#include "common/dates/Dates.h"
#include "common/system/SettingsFiles.h"
#include "edi/etrade/browser/SendLogQuery.h"
#include "platform/ini/IniFile.h"

namespace vyr {

namespace {

constexpr const char* kReplyListSection = "System";

// A date of 0 stands for no date. It comes from an empty text, from 1899/12/30, which is day zero
// of TDateTime, and from a text ParseDateText refuses.
TDateTime ReplyListDateSetting(const IniFile& ini, const char* key) {
  const std::string text = ini.ReadValue(kReplyListSection, key);
  if (text.empty() || text == "1899/12/30") return 0;
  TDateTime date = 0;
  return ParseDateText(text, date) ? date : 0;
}

}  // namespace

// One object shared by all callers, created on the first call; loading and saving both change it
// in place.
ReplyListSettings& CurrentReplyListSettings() {
  static ReplyListSettings settings;
  return settings;
}

ReplyListSettings LoadReplyListSettings() {
  ReplyListSettings& settings = CurrentReplyListSettings();
  const IniFile ini(SystemINIPath());
  if (ini.HasKey(kReplyListSection, "eTradeShowMode")) {
    const std::string mode = ini.ReadValue(kReplyListSection, "eTradeShowMode");
    // Just one digit from 0 to 6 is taken: "3" gives 3, while "7" or "10" leaves the mode as it
    // was.
    if (mode.size() == 1 && mode[0] >= '0' && mode[0] <= '6') settings.ShowMode = mode[0] - '0';
  }
  if (ini.HasKey(kReplyListSection, "eTradeShowDays")) {
    try {
      settings.Days = std::stoi(ini.ReadValue(kReplyListSection, "eTradeShowDays"));
    } catch (const std::exception&) {
      // A text that is no number keeps the days.
    }
  }
  // Unlike the mode and the days, the dates are assigned without a key check, so an unreadable
  // text resets them to 0.
  settings.StartDate = ReplyListDateSetting(ini, "eTradeStartShowDate");
  settings.EndDate = ReplyListDateSetting(ini, "eTradeEndShowDate");
  return settings;
}

bool SaveReplyListSettings(const ReplyListSettings& settings) {
  // The shared copy changes before the file is written, so the new settings stay in force even
  // when saving fails and false is returned.
  CurrentReplyListSettings() = settings;
  IniFile ini(SystemINIPath());
  ini.WriteValue(kReplyListSection, "eTradeShowMode", std::to_string(settings.ShowMode));
  ini.WriteValue(kReplyListSection, "eTradeShowDays", std::to_string(settings.Days));
  ini.WriteValue(kReplyListSection, "eTradeStartShowDate",
                 settings.StartDate ? DateToDisplayText(settings.StartDate) : "");
  ini.WriteValue(kReplyListSection, "eTradeEndShowDate",
                 settings.EndDate ? DateToDisplayText(settings.EndDate) : "");
  return ini.Save().Ok;
}

}  // namespace vyr
