/*
 * Reads the alias settings file into a list of connection parameters, one entry per named section.
 * The driver name decides which keys are read, and the passwords of the server drivers come from
 * the secret store instead of the file. A section with another driver stays in the list with
 * KnownDriver false.
 */
#include "common/db/AliasRegistry.h"

#include <charconv>

#include "common/Global.h"
#include "common/files/FileHelpers.h"
#include "common/system/SecretSettings.h"
#include "platform/ini/IniFile.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"

namespace vyr {

namespace {

// A port that is not a number from 1 to 65535 reads as 0: the connector's
// default port.
unsigned ReadAliasPort(const std::string& text) {
  unsigned port = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
  // The whole text must be digits: "3306" is taken, while "3306x" and an empty text give 0.
  if (error != std::errc() || end != text.data() + text.size() || port > 65535) return 0;
  return port;
}

// The seconds of the busy wait in milliseconds; a text that is not a number
// from 1 to 600 keeps the default.
void ReadBusyWait(const std::string& text, DatabaseParams& params) {
  int seconds = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  // "30" becomes 30000; "30s" or an empty text changes nothing.
  if (error == std::errc() && end == text.data() + text.size() && seconds >= 1 && seconds <= 600)
    params.BusyWaitMs = seconds * 1000;
}

}  // namespace

std::string AliasRegistryPath() {
  // The file name is appended without a separator, so the folder must already end in one.
  const std::string folder = Global.WindowsPath.empty() ? UserConfigFolder() : Global.WindowsPath;
  return folder + "aliases.ini";
}

std::vector<RegistryAlias> ReadAliasRegistry(const std::string& path) {
  std::vector<RegistryAlias> aliases;
  const IniFile file(path);
  if (!file.Exists()) return aliases;
  for (const std::string& section : file.Sections()) {
    if (section.empty()) continue;
    RegistryAlias alias;
    alias.Name = section;
    alias.Driver = file.ReadValue(section, "Driver");
    // Only this copy is in upper case, so the driver matches in any spelling while alias.Driver
    // keeps the written one.
    const std::string driver = Big5UpperCase(alias.Driver);
    DatabaseParams& params = alias.Params;
    if (driver == "STANDARD") {
      alias.KnownDriver = true;
      params.Engine = DatabaseParams::EngineKind::SQLite;
      params.Folder = AddPathBackslash(file.ReadValue(section, "Path"));
    } else if (driver == "MARIADB") {
      alias.KnownDriver = true;
      params.Engine = DatabaseParams::EngineKind::MariaDB;
      params.Host = file.ReadValue(section, "Host");
      params.Port = ReadAliasPort(file.ReadValue(section, "Port"));
      // Socket and TLSCA are paths held as UTF-8 in memory and as Big5 in the file;
      // WriteRegistryAlias converts them the other way.
      params.Socket = Big5ToUtf8(file.ReadValue(section, "Socket"));
      params.DatabaseName = file.ReadValue(section, "Database");
      params.User = file.ReadValue(section, "User");
      // The section name is the key in the secret store, the same one WriteRegistryAlias stores
      // under.
      params.Password = ReadSecretValue(kAliasPasswordSection, section);
      const std::string tls = Big5UpperCase(file.ReadValue(section, "TLS"));
      // Any other text, or none, leaves the mode that DatabaseParams starts with.
      if (tls == "REQUIRED") params.Tls = DatabaseParams::TlsMode::Required;
      if (tls == "OFF") params.Tls = DatabaseParams::TlsMode::Off;
      params.TlsCaFile = Big5ToUtf8(file.ReadValue(section, "TLSCA"));
      ReadBusyWait(file.ReadValue(section, "BusyWait"), params);
    } else if (driver == "SQL SERVER" || driver == "MSSQL") {
      alias.KnownDriver = true;
      params.Engine = DatabaseParams::EngineKind::Odbc;
      params.OdbcDsn = file.ReadValue(section, "DSN");
      params.OdbcDriver = file.ReadValue(section, "ODBCDriver");
      // The default is filled in even when a DSN is given.
      if (params.OdbcDriver.empty()) params.OdbcDriver = "FreeTDS";
      params.Host = file.ReadValue(section, "Server");
      params.Port = ReadAliasPort(file.ReadValue(section, "Port"));
      params.DatabaseName = file.ReadValue(section, "Database");
      params.User = file.ReadValue(section, "User");
      params.Password = ReadSecretValue(kAliasPasswordSection, section);
    }
    aliases.push_back(std::move(alias));
  }
  return aliases;
}

}  // namespace vyr
