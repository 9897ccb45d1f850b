/*
 * Turns an address typed for a database into connection parameters and stores them as an alias.
 * ParseAliasAddress picks the engine by the scheme; for a server, ParseServerAddress takes the
 * address apart and ParseQuery reads its options. WriteRegistryAlias then writes the section to
 * the settings file and the password to the secret store. Parsing resets all parameters and
 * accepts no password, so the caller must set params.Password between the two steps.
 */
#include "common/db/AliasSetup.h"

#include <cctype>
#include <charconv>

#include "common/db/AliasRegistry.h"
#include "common/system/SecretSettings.h"
#include "platform/ini/IniFile.h"
#include "platform/text/HexDigits.h"
#include "platform/text/TextCodec.h"

namespace vyr {

namespace {

// The schemes must stay in lower case, because they are compared with the lowered start of the
// address.
constexpr std::string_view kMariaDbScheme = "mariadb://";
constexpr std::string_view kSqlServerScheme = "mssql://";
constexpr std::string_view kStandardScheme = "standard:";

// "%40" and the like; false for a broken escape.
bool PercentDecode(std::string_view text, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // Two characters must follow the percent sign, so a text ending in "%4" is refused.
    if (i + 2 >= text.size()) return false;
    const int high = HexDigitOf(text[i + 1]);
    const int low = HexDigitOf(text[i + 2]);
    if (high < 0 || low < 0) return false;
    // "%40" gives 4 * 16 + 0 = 64, the "@".
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return true;
}

std::string Lower(std::string text) {
  // The cast matters: tolower is undefined for negative char values, which bytes above 127 can be.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Takes one "key=value" pair after another off the front of the query. params.Engine must be set
// already, since it decides which keys are known.
bool ParseQuery(std::string_view query, DatabaseParams& params, std::string& error) {
  while (!query.empty()) {
    const std::size_t end = query.find('&');
    const std::string_view pair = query.substr(0, end);
    // A trailing "&" leaves an empty query and ends the loop quietly, but an empty pair between
    // two "&" is refused below.
    query = end == std::string_view::npos ? std::string_view() : query.substr(end + 1);
    const std::size_t equals = pair.find('=');
    const std::string key = Lower(std::string(pair.substr(0, equals)));
    std::string value;
    // A missing "=" and a broken escape give the same message. "socket=" passes, with an empty
    // value.
    if (equals == std::string_view::npos || !PercentDecode(pair.substr(equals + 1), value)) {
      error = "option '" + std::string(pair) + "' needs a value";
      return false;
    }
    const bool odbc = params.Engine == DatabaseParams::EngineKind::Odbc;
    if (odbc && key == "driver") {
      params.OdbcDriver = value;
    } else if (odbc && key == "dsn") {
      params.OdbcDsn = value;
    } else if (odbc) {
      error = "unknown option '" + key + "' (driver and dsn are known)";
      return false;
    } else if (key == "socket") {
      params.Socket = value;
    } else if (key == "ca") {
      params.TlsCaFile = value;
    } else if (key == "tls") {
      const std::string mode = Lower(value);
      if (mode == "preferred")
        params.Tls = DatabaseParams::TlsMode::Preferred;
      else if (mode == "required")
        params.Tls = DatabaseParams::TlsMode::Required;
      else if (mode == "off")
        params.Tls = DatabaseParams::TlsMode::Off;
      else {
        error = "tls must be preferred, required or off";
        return false;
      }
    } else {
      error = "unknown option '" + key + "' (socket, tls and ca are known)";
      return false;
    }
  }
  return true;
}

// The account, host, port, database and options of a server address (the
// part after its scheme); params.Engine says which server.
bool ParseServerAddress(std::string_view rest, DatabaseParams& params, std::string& error) {
  std::string_view query;
  // The options are cut off first, so that a slash or "@" inside them, as in socket=/run/db.sock,
  // is not taken for part of the address.
  if (const std::size_t mark = rest.find('?'); mark != std::string_view::npos) {
    query = rest.substr(mark + 1);
    rest = rest.substr(0, mark);
  }
  const std::size_t slash = rest.find('/');
  if (slash == std::string_view::npos || slash + 1 >= rest.size()) {
    error = "the address names no database (mariadb://user@host/database)";
    return false;
  }
  std::string_view authority = rest.substr(0, slash);
  // The name is checked after decoding, so "a/b" and "a%2Fb" are both refused.
  if (!PercentDecode(rest.substr(slash + 1), params.DatabaseName) ||
      params.DatabaseName.find('/') != std::string::npos) {
    error = "the database name cannot be read";
    return false;
  }
  // The last "@" separates account and host: "a@b@host" gives the account "a@b".
  const std::size_t at = authority.rfind('@');
  if (at == std::string_view::npos) {
    error = "the address names no account (mariadb://user@host/database)";
    return false;
  }
  const std::string_view userInfo = authority.substr(0, at);
  // The test runs before decoding, so an account name that contains a colon can still be given
  // with "%3A".
  if (userInfo.find(':') != std::string_view::npos) {
    error = "put no password in the address: it is asked for, and kept in the secret store";
    return false;
  }
  if (!PercentDecode(userInfo, params.User) || params.User.empty()) {
    error = "the account name cannot be read";
    return false;
  }
  std::string_view host = authority.substr(at + 1);
  if (const std::size_t colon = host.rfind(':');
      colon != std::string_view::npos && host.find(']') == host.npos) {
    const std::string_view portText = host.substr(colon + 1);
    unsigned port = 0;
    const auto [end, failure] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
    // 0 is refused here because Port 0 stands for "not given" in the parameters. A colon with
    // nothing after it fails too.
    if (failure != std::errc() || end != portText.data() + portText.size() || port == 0 || port > 65535) {
      error = "the port must be a number from 1 to 65535";
      return false;
    }
    params.Port = port;
    host = host.substr(0, colon);
  }
  params.Host = std::string(host);
  if (!ParseQuery(query, params, error)) return false;
  if (params.Engine == DatabaseParams::EngineKind::Odbc) {
    if (params.OdbcDriver.empty()) params.OdbcDriver = "FreeTDS";
    if (params.Host.empty() && params.OdbcDsn.empty()) {
      error = "the address names neither a host nor a data source (dsn=)";
      return false;
    }
    return true;
  }
  if (params.Host.empty() && params.Socket.empty()) {
    error = "the address names neither a host nor a socket";
    return false;
  }
  return true;
}

// ReadAliasRegistry compares these words in upper case, so a changed spelling here must be changed
// there too.
const char* TlsModeName(DatabaseParams::TlsMode mode) {
  switch (mode) {
    case DatabaseParams::TlsMode::Required: return "Required";
    case DatabaseParams::TlsMode::Off: return "Off";
    case DatabaseParams::TlsMode::Preferred: break;
  }
  return "Preferred";
}

}  // namespace

bool ParseAliasAddress(const std::string& address, DatabaseParams& params, std::string& error) {
  // Starting from fresh parameters keeps options of an earlier address from surviving; a password
  // set before is lost as well.
  params = DatabaseParams();
  // An address shorter than the scheme gives a shorter piece and simply does not match. Only the
  // scheme is lowered; the rest keeps its case.
  if (Lower(address.substr(0, kMariaDbScheme.size())) == kMariaDbScheme) {
    params.Engine = DatabaseParams::EngineKind::MariaDB;
    return ParseServerAddress(std::string_view(address).substr(kMariaDbScheme.size()), params, error);
  }
  if (Lower(address.substr(0, kSqlServerScheme.size())) == kSqlServerScheme) {
    params.Engine = DatabaseParams::EngineKind::Odbc;
    return ParseServerAddress(std::string_view(address).substr(kSqlServerScheme.size()), params, error);
  }
  std::string folder = address;
  if (Lower(address.substr(0, kStandardScheme.size())) == kStandardScheme)
    folder = address.substr(kStandardScheme.size());
  // "standard:/data/a" and "/data/a" both give the folder "/data/a/"; a relative path is refused.
  // Since the text is not empty here, back() below has a character to read.
  if (folder.empty() || folder.front() != '/') {
    error = "give mariadb://user@host/database, mssql://user@host/database or the absolute path of a folder";
    return false;
  }
  params.Engine = DatabaseParams::EngineKind::SQLite;
  params.Folder = Utf8ToBig5(folder);
  if (params.Folder.back() != '/') params.Folder += '/';
  return true;
}

// The name becomes both a section name in the settings file and a key in the secret store; the
// allowed characters leave out brackets, "=" and blanks.
bool IsValidAliasName(const std::string& name) {
  if (name.empty() || name.size() > 31) return false;
  for (const char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
  return true;
}

bool WriteRegistryAlias(const std::string& registryPath, const std::string& alias,
                        const DatabaseParams& params, std::string& error) {
  // The old section is erased before the new one is written, so no key of a former driver or
  // address remains.
  IniFile file(registryPath);
  // Another spelling of the name is the same alias.
  for (const std::string& section : file.Sections())
    if (SameName(section, alias)) file.EraseSection(section);
  if (params.Engine == DatabaseParams::EngineKind::SQLite) {
    file.WriteValue(alias, "Driver", "STANDARD");
    file.WriteValue(alias, "Path", params.Folder);
  } else if (params.Engine == DatabaseParams::EngineKind::Odbc) {
    file.WriteValue(alias, "Driver", "SQL SERVER");
    // Empty values and port 0 are left out; ReadAliasPort turns the missing port back into 0.
    if (!params.OdbcDsn.empty()) file.WriteValue(alias, "DSN", params.OdbcDsn);
    if (!params.OdbcDriver.empty()) file.WriteValue(alias, "ODBCDriver", params.OdbcDriver);
    if (!params.Host.empty()) file.WriteValue(alias, "Server", params.Host);
    if (params.Port != 0) file.WriteValue(alias, "Port", std::to_string(params.Port));
    file.WriteValue(alias, "Database", params.DatabaseName);
    file.WriteValue(alias, "User", params.User);
  } else {
    file.WriteValue(alias, "Driver", "MARIADB");
    if (!params.Host.empty()) file.WriteValue(alias, "Host", params.Host);
    if (params.Port != 0) file.WriteValue(alias, "Port", std::to_string(params.Port));
    if (!params.Socket.empty()) file.WriteValue(alias, "Socket", Utf8ToBig5(params.Socket));
    file.WriteValue(alias, "Database", params.DatabaseName);
    file.WriteValue(alias, "User", params.User);
    // Preferred is written as no key at all, so only the other two modes appear in the file.
    if (params.Tls != DatabaseParams::TlsMode::Preferred)
      file.WriteValue(alias, "TLS", TlsModeName(params.Tls));
    if (!params.TlsCaFile.empty()) file.WriteValue(alias, "TLSCA", Utf8ToBig5(params.TlsCaFile));
  }
  // Nothing reaches the secret store unless the file was saved.
  if (!file.Save().Ok) {
    error = "cannot write " + Big5ToUtf8(registryPath);
    return false;
  }
  // A folder alias has no password. When this step fails the section is already in the file, so
  // false does not mean that nothing changed.
  if (params.Engine != DatabaseParams::EngineKind::SQLite &&
      !WriteSecretValue(kAliasPasswordSection, alias, params.Password)) {
    error = "cannot write the secret store " + Big5ToUtf8(SecretSettingsPath());
    return false;
  }
  return true;
}

}  // namespace vyr
