// The default date ranges of the file manager's declaration-date ("App") and
// order-date ("Gen") filters: one put in when a window opens, one by the
// default-date button, kept in section System of the settings.
#pragma once

#include <string>

namespace vyr {

struct FileMgrDateDefaults {
  // When the window is shown.
  bool DoShow = false, ShowToday = false, ShowRange = false;
  int ShowBeforeDays = 0, ShowAfterDays = 0;
  // When the default-date button is pressed.
  bool DoPress = false, PressToday = false, PressRange = false;
  int PressBeforeDays = 0, PressAfterDays = 0;
};

// kind "App" or "Gen".
FileMgrDateDefaults ReadFileMgrDateDefaults(const std::string& kind);
// Keeps the values program-wide and writes the ten keys of the kind; false
// when the settings file could not be written.
bool StoreFileMgrDateDefaults(const std::string& kind, const FileMgrDateDefaults& values);

struct FilterDateRange {
  bool Set = false;  // false: leave the edits as they are
  std::string From, To;
};

// The range a window puts into the filter when it opens (nothing unless the
// kind's show switch is on), in the display date format.
FilterDateRange InitialFilterDateRange(const std::string& kind);
// The range of the default-date button: the kind's button default, else
// today minus 3 to today plus 1; written in the display date format under
// country code 886, else "yy/mm/dd".
FilterDateRange ButtonFilterDateRange(const std::string& kind);

}  // namespace vyr
