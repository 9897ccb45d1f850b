// The per-user settings: work defaults, colours and secondary data files,
// written into the system settings file or, for a user of the user table,
// through "VYRTemp.INI" into the Option field of the user's row.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "common/Global.h"

namespace vyr {

class Query;
class Table;

// Opens the user table (of the VAN account unless the user is a supervisor)
// on the logged-in user's row; nullptr when logins are off, the identity is
// longer than 8 characters or there is no row. A table that cannot be
// opened sets UserTableFailed; a shared database that is not connected is no
// failure.
std::unique_ptr<Table> OpenUserRow();
// The condition an update of VYRPSW adds to keep to the rows of the current
// VAN id (the parameter :vID, bound by BindVanIdRow, when the id is set).
std::string VanIdRowCondition();
void BindVanIdRow(Query& query);
// Stores the text in the Option field of the logged-in user's row when it is
// found and can be edited; in the shared mode a failed post is retried as an
// SQL update of that row. A failure is a warning "寫入密碼檔(VYRPSW)時發生錯誤("
// place "1) !" (or "2" for the update).
void StoreInUserRow(Table& users, const std::string& text, const std::string& place = {});

// Modes of SaveUserSettings.
enum UserSettingsMode : int {
  usWorkDefaults = 0,
  usWorkFormNo = 1,
  usTextTransfer = 2,     // a TXTransfer, b TXDataPath
  usParadoxTransfer = 3,  // a PXTableName, b PXTransfer, c PXDataPath
  usDBaseTransfer = 4,    // a KXTableName, b KXTransfer, c KXDataPath
  usNamedKey = 5,         // the key named a gets b
  usColors = 6,
  usSecondaryFiles = 7,
};

// Writes the keys of the mode (any other mode writes nothing). Failures of
// the settings file are ignored; a failure to store the text in the user's
// row is shown.
void SaveUserSettings(int mode, const std::string& a = {}, const std::string& b = {},
                      const std::string& c = {});
// SaveUserSettings of the work defaults.
void SaveWorkDefaults();
// The work defaults kept per profile (DefaultTable, DefaultDataPath,
// DefaultDataName) taken from the loaded master form and open data file,
// before SaveWorkDefaults writes them.
void RememberWorkDefaults();
// Remembers the open work as the profile's defaults and saves them.
void SaveCurrentWorkDefaults();

// The colour keys of section VYRColor and the program-wide colour each holds.
struct ColorSetting {
  const char* Key;
  std::int32_t GlobalState::*Value;
};
extern const std::array<ColorSetting, 42> kColorSettings;

// "$" and the colour as 8 upper-case hexadecimal digits.
std::string ColorSettingText(std::int32_t color);

// A secondary data-file slot as its settings line; empty for an empty slot.
std::string SecondaryFileLine(const TDBDInfo& slot);

}  // namespace vyr
