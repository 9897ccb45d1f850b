// The switch boxes of the environment settings dialog: on which page each
// stands, its caption, the settings key it shows and how it is stored.
#pragma once

#include <string>
#include <vector>

namespace vyr {

// Flags of a switch box.
enum EnvironmentSwitchFlag : unsigned {
  esOpposite = 1,        // the box shows the opposite of the switch
  esDataINI = 2,         // stored in VYRData.INI of the system database folder
  esHidden = 4,          // never shown; the setting is written unchanged
  esDisabled = 8,        // shown but not changeable
  esRunningOnly = 16,    // changes the running program only; never written
  esAdministrator = 32,  // enabled only for a supervisor of an existing user table
  esAEOOnly = 64,        // visible only in AEO mode
  esBrokerBox = 128,     // visible (and written) only with HasSpecifyBrokerBox on
  esNoSetting = 256,     // a box without a setting
};

struct EnvironmentSwitch {
  const char* Page;     // the page's caption (UTF-8)
  const char* Control;  // objectName of the box
  const char* Caption;  // UTF-8; the hint for a box without caption
  const char* Key;      // settings key of section System
  unsigned Flags = 0;
  // UTF-8; the box's hint: why a box is greyed, or what it does here.
  const char* Hint = nullptr;
};

// Every switch box in page order, as the dialog lays them out.
const std::vector<EnvironmentSwitch>& EnvironmentSwitches();
// The box of that key; nullptr when none.
const EnvironmentSwitch* FindEnvironmentSwitch(const std::string& key);

// The pages of the dialog in their order ("系統" first).
const std::vector<const char*>& EnvironmentPages();

}  // namespace vyr
