/*
 * Copies the login settings in UVC.INI into a row of the VAN account table and keeps account
 * passwords in the secret settings. ImportUvcIni sends each known key to its column, then sets the
 * fixed values and fills the gaps with defaults. The password is held back to the end, because its
 * storage key needs the LoginID the row finally has. The row is not posted here; that is left to
 * the caller.
 */
#include "common/system/VanAccounts.h"

#include <charconv>
#include <vector>

#include "common/Global.h"
#include "common/files/FileHelpers.h"
#include "common/files/LineFiles.h"
#include "common/system/SecretSettings.h"
#include "common/system/SettingsFiles.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

constexpr const char* kPasswordSection = "VANPassword";
constexpr const char* kDefaultRecvId = "UVCBGETWTPE00001";
constexpr int kDefaultPort = 443;

struct UvcKey {
  const char* Key;
  const char* Column;  // empty: the password, which goes to the settings file
};
const UvcKey kUvcKeys[] = {{"Login_ID", "LoginID"}, {"Login_Password", ""}, {"Send_ID", "SendID"},
                           {"Recv_ID", "RecvID"},   {"Server_IP", "Host"},  {"Server_Port", "Port"}};

// The whole text must be a number above zero: "443" passes, while "", "0", "-5" and "443x" do not.
// Use value only after true, since "443x" leaves 443 in it.
bool PositiveInteger(const std::string& text, std::int64_t& value) {
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() && result.ptr == text.data() + text.size() && value > 0;
}

// A column the table lacks is skipped. In an integer column, text that is no positive number
// leaves the old value, so a bad port can still get the default later.
void SetColumn(DataSet& table, const std::string& column, const std::string& value) {
  Field* field = table.FindField(column);
  if (!field) return;
  if (IsIntegerKind(field->DataType())) {
    std::int64_t number = 0;
    if (PositiveInteger(value, number)) field->SetAsInteger(number);
  } else {
    field->SetAsString(value);
  }
}

// Reading and writing share this key, for example "2:ABC" for login ABC of VAN 2. A changed login
// id therefore looks under another entry.
std::string PasswordKey(const std::string& van, const std::string& loginId) { return van + ":" + loginId; }

}  // namespace

bool WriteVanPassword(const std::string& van, const std::string& loginId, const std::string& password) {
  return WriteSecretValue(kPasswordSection, PasswordKey(van, loginId), password);
}

std::string ReadVanPassword(const std::string& van, const std::string& loginId) {
  return ReadSecretValue(kPasswordSection, PasswordKey(van, loginId));
}

std::string UvcDefaultHost() { return ReadSystemINI("System", "eTradeUVCHost", kUvcDefaultHost); }

void ImportUvcIni(DataSet& vanAccountTable, const std::string& folder) {
  try {
    std::string password;
    bool hasPassword = false;
    std::vector<std::string> lines;
    const std::string file = AddPathBackslash(folder) + "UVC.INI";
    // A missing or unreadable file is no error: the fixed values and defaults below are set all
    // the same.
    if (LocalFileExists(file) && ReadLineFile(file, lines)) {
      for (const auto& line : lines) {
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        const std::string upper = Big5UpperCase(line);
        for (const auto& key : kUvcKeys) {
          // The key must begin the line, in either letter case, so "login_id = X" matches but a
          // line with leading blanks does not. Section headings play no part, and of two lines
          // with the same key the later one counts.
          if (upper.compare(0, std::string(key.Key).size(), Big5UpperCase(key.Key)) != 0) continue;
          // The split is at the first equals sign, so "Login_Password=a=b" gives "a=b".
          const std::string value = Trim(std::string_view(line).substr(equals + 1));
          if (*key.Column) {
            SetColumn(vanAccountTable, key.Column, value);
          } else {
            password = value;
            hasPassword = true;
          }
          break;
        }
      }
    }
    SetColumn(vanAccountTable, "VAN", kUvcVanCode);
    SetColumn(vanAccountTable, "XMode", "All");
    SetColumn(vanAccountTable, "CName", Global.OwnCompanyName);
    // The defaults look at the row, not at the file, so a value the row held before the import is
    // kept too.
    if (vanAccountTable.FieldByName("RecvID").AsString().empty())
      vanAccountTable.FieldByName("RecvID").SetAsString(kDefaultRecvId);
    if (vanAccountTable.FieldByName("Host").AsString().empty())
      // The same server host a new account of this VAN is proposed.
      vanAccountTable.FieldByName("Host").SetAsString(UvcDefaultHost());
    if (vanAccountTable.FieldByName("Port").AsInteger() == 0)
      vanAccountTable.FieldByName("Port").SetAsInteger(kDefaultPort);
    // A password line with an empty value still counts and stores an empty password; without such
    // a line the stored one is left alone.
    if (hasPassword) {
      WriteVanPassword(kUvcVanCode, vanAccountTable.FieldByName("LoginID").AsString(), password);
      if (Field* column = vanAccountTable.FindField("Password")) column->Clear();
    }
  } catch (const DbError&) {
    // A row that cannot take a value keeps what it has.
  }
}

}  // namespace vyr
