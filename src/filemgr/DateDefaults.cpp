/*
 * Loads, stores and applies the default date ranges of the two filters. KeysOf turns a kind into
 * its settings keys, which the read and store functions map to and from FileMgrDateDefaults. Both
 * range functions read the settings afresh on each call and let RangeAround build the texts with
 * the date format they pass in. Storing also updates the settings in memory, so the next range
 * uses the new values.
 */
#include "filemgr/DateDefaults.h"

#include "common/Global.h"
#include "common/dates/DateFormats.h"
#include "common/system/SettingsFiles.h"
#include "platform/system/Clock.h"

namespace vyr {

namespace {

// The ten keys of a kind, in the order of FileMgrDateDefaults.
struct DateKeys {
  std::string DoShow, ShowToday, ShowRange, ShowBefore, ShowAfter;
  std::string DoPress, PressToday, PressRange, PressBefore, PressAfter;
};

DateKeys KeysOf(const std::string& kind) {
  // Any kind other than "Gen" is treated as "App", for writing as well as reading.
  const std::string k = kind == "Gen" ? "Gen" : "App";
  // Filled by position, and all fields are strings, so a swapped pair would compile and silently
  // exchange two settings.
  return {"DoShow" + k + "Date",        "S" + k + "DateDefaultToday", "S" + k + "DateDefaultRange",
          "S" + k + "DateBeforeDays",   "S" + k + "DateAfterDays",    "DoPress" + k + "Date",
          "P" + k + "DateDefaultToday", "P" + k + "DateDefaultRange", "P" + k + "DateBeforeDays",
          "P" + k + "DateAfterDays"};
}

// Today, or a range around it; a day count of 0 or less leaves that end empty.
FilterDateRange RangeAround(bool today, bool range, int before, int after, std::string (*format)(TDateTime)) {
  FilterDateRange out;
  const TDateTime now = Today();
  if (today) {
    out.Set = true;
    out.From = out.To = format(now);
  }
  // Tested after today, so the range wins when both are on. With before 3 and after 0, From is
  // today minus 3 and To is empty.
  if (range) {
    out.Set = true;
    out.From = before > 0 ? format(now - before) : std::string();
    out.To = after > 0 ? format(now + after) : std::string();
  }
  return out;
}

std::string ButtonDateText(TDateTime date) {
  if (Global.LocaleCountryCode == "886") return DateToDisplayText(date);
  return FormatDateByPattern("yy/mm/dd", date);
}

}  // namespace

FileMgrDateDefaults ReadFileMgrDateDefaults(const std::string& kind) {
  const DateKeys k = KeysOf(kind);
  const auto& s = Global.Settings;
  FileMgrDateDefaults v;
  v.DoShow = s.On(k.DoShow);
  v.ShowToday = s.On(k.ShowToday);
  v.ShowRange = s.On(k.ShowRange);
  v.ShowBeforeDays = s.Number(k.ShowBefore);
  v.ShowAfterDays = s.Number(k.ShowAfter);
  v.DoPress = s.On(k.DoPress);
  v.PressToday = s.On(k.PressToday);
  v.PressRange = s.On(k.PressRange);
  v.PressBeforeDays = s.Number(k.PressBefore);
  v.PressAfterDays = s.Number(k.PressAfter);
  return v;
}

bool StoreFileMgrDateDefaults(const std::string& kind, const FileMgrDateDefaults& v) {
  const DateKeys k = KeysOf(kind);
  auto& s = Global.Settings;
  bool saved = true;
  const auto flag = [&](const std::string& key, bool on) {
    s.Switches[key] = on;
    // The write stands left of && so that it still runs after an earlier key has failed.
    saved = WriteSystemINI("System", key, on ? "Yes" : "No", true) && saved;
  };
  const auto days = [&](const std::string& key, int n) {
    s.Numbers[key] = n;
    saved = WriteSystemINI("System", key, std::to_string(n), true) && saved;
  };
  flag(k.DoShow, v.DoShow);
  flag(k.ShowToday, v.ShowToday);
  flag(k.ShowRange, v.ShowRange);
  days(k.ShowBefore, v.ShowBeforeDays);
  days(k.ShowAfter, v.ShowAfterDays);
  flag(k.DoPress, v.DoPress);
  flag(k.PressToday, v.PressToday);
  flag(k.PressRange, v.PressRange);
  days(k.PressBefore, v.PressBeforeDays);
  days(k.PressAfter, v.PressAfterDays);
  return saved;
}

FilterDateRange InitialFilterDateRange(const std::string& kind) {
  const FileMgrDateDefaults v = ReadFileMgrDateDefaults(kind);
  if (!v.DoShow) return {};
  return RangeAround(v.ShowToday, v.ShowRange, v.ShowBeforeDays, v.ShowAfterDays, DateToDisplayText);
}

FilterDateRange ButtonFilterDateRange(const std::string& kind) {
  const FileMgrDateDefaults v = ReadFileMgrDateDefaults(kind);
  // Today wins over the range here, the reverse of the opening range when both switches are on.
  if (v.DoPress && v.PressToday) return RangeAround(true, false, 0, 0, ButtonDateText);
  if (v.DoPress && v.PressRange)
    return RangeAround(false, true, v.PressBeforeDays, v.PressAfterDays, ButtonDateText);
  // Also reached when DoPress is on but neither kind of range is chosen.
  return RangeAround(false, true, 3, 1, ButtonDateText);
}

}  // namespace vyr
