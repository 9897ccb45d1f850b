// VAN accounts: importing the login settings of the VAN client program from
// its "UVC.INI", and the account passwords, which live only in the
// owner-only settings file, never in a table.
#pragma once

#include <string>

namespace vyr {

class DataSet;

// The VAN code of the client program whose UVC.INI is imported.
inline constexpr const char* kUvcVanCode = "2";

// Fills the current row of the VAN account table (in edit or insert state)
// from folder + "UVC.INI" (LoginID, SendID, RecvID, Host, Port; the password
// goes to the settings file), then sets VAN "2", XMode "All", CName the own
// company's name and the defaults of an empty RecvID, Host and Port. Never
// raises.
void ImportUvcIni(DataSet& vanAccountTable, const std::string& folder);

// The server host of that VAN when an account names none: the setting
// eTradeUVCHost of section System, else kUvcDefaultHost.
inline constexpr const char* kUvcDefaultHost = "ice.universalec.com";
std::string UvcDefaultHost();

// The password of a VAN account, kept in section VANPassword of the
// owner-only secret store under "<VAN>:<login id>"; one an older program left
// in VYR.INI moves there when first read. Writing is skipped (false) while
// the settings are read-only.
bool WriteVanPassword(const std::string& van, const std::string& loginId, const std::string& password);
std::string ReadVanPassword(const std::string& van, const std::string& loginId);

}  // namespace vyr
