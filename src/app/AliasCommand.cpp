/*
 * Registers a database alias from the command line: the arguments are checked, a password is read
 * for server databases, the alias is written to the registry and the connection is then tried.
 * Each check returns before anything is stored, so bad input leaves the registry as it was. Exit
 * code 2 means unusable arguments, 1 a failed write, and 0 a written alias, even when the server
 * cannot be reached. Prompts and errors go to one stream and results to the other, so redirected
 * output holds no prompt.
 */
#include "app/AliasCommand.h"

#include <termios.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>

#include "common/db/AliasRegistry.h"
#include "common/db/AliasSetup.h"
#include "common/system/SecretSettings.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"

namespace vyr {

namespace {

constexpr const char* kUsage =
    "Usage: vyr --set-alias NAME ADDRESS\n"
    "  ADDRESS  mariadb://user@host[:port]/database[?tls=preferred|required|off&ca=FILE]\n"
    "           mariadb://user@/database?socket=/run/mysqld/mysqld.sock\n"
    "           mssql://user@host[:port]/database[?driver=FreeTDS|dsn=NAME]  (export targets)\n"
    "           /absolute/folder  (the local tables of a folder)\n"
    "The password is asked for; it is kept in the owner-only secret store.\n";

// One line of the standard input; on a terminal it is typed without echo.
std::string ReadPassword(std::istream& in, std::ostream& err, const std::string& prompt) {
  std::string password;
  // Only std::cin stands for descriptor 0, so any other stream, or piped input, is read as a plain
  // line without a prompt or terminal changes.
  const bool terminal = &in == &std::cin && ::isatty(STDIN_FILENO) == 1;
  termios saved{};
  if (terminal && ::tcgetattr(STDIN_FILENO, &saved) == 0) {
    err << prompt << std::flush;
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    std::getline(in, password);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    // With echo off the user's Enter does not show, so the line is ended here.
    err << "\n";
  } else {
    std::getline(in, password);
  }
  // getline drops only the line feed; piped text ending in CR LF would otherwise leave a carriage
  // return in the password.
  if (!password.empty() && password.back() == '\r') password.pop_back();
  return password;
}

// Tries the alias's connection and says how it went; a failure keeps the
// alias (the server may be down for now).
void CheckConnection(const DatabaseParams& params, std::ostream& out, std::ostream& err) {
  try {
    const auto db = Database::Open("alias-check", params);
    out << "Connected to database " << Big5ToUtf8(params.DatabaseName) << ".\n";
    if (db->TableNames().empty())
      out << "The database holds no tables yet: the program's first start creates them.\n";
  } catch (const DbError& error) {
    // Only DbError is turned into a warning; the caller gets no result, so its exit code stays 0.
    err << "Warning: cannot connect now (" << Big5ToUtf8(error.what()) << "; " << error.Detail()
        << "). The alias is kept; the program will say so at its start.\n";
  }
}

}  // namespace

int RunSetAliasCommand(const std::vector<std::string>& arguments, std::istream& in, std::ostream& out,
                       std::ostream& err) {
  if (arguments.size() != 3) {
    err << kUsage;
    return 2;
  }
  const std::string& name = arguments[1];
  if (!IsValidAliasName(name)) {
    err << "The alias name '" << name << "' must be letters, digits, '_' or '-'.\n" << kUsage;
    return 2;
  }
  DatabaseParams params;
  std::string error;
  if (!ParseAliasAddress(arguments[2], params, error)) {
    err << "The address cannot be used: " << error << ".\n" << kUsage;
    return 2;
  }
  // SQLite stands for a local folder, which needs neither a password nor a connection check.
  const bool server = params.Engine != DatabaseParams::EngineKind::SQLite;
  if (server) params.Password = ReadPassword(in, err, "Password of " + params.User + " (empty for none): ");
  const std::string path = AliasRegistryPath();
  // A new user's settings folder is made by the program's first start,
  // which may come after this.
  std::error_code ignored;
  std::filesystem::create_directories(ToFsPath(path).parent_path(), ignored);
  // The write comes before the connection check, so an alias can be set up while its server is
  // down.
  if (!WriteRegistryAlias(path, name, params, error)) {
    err << "Error: " << error << ".\n";
    return 1;
  }
  out << "Alias " << name << " written to " << Big5ToUtf8(path) << ".\n";
  if (server) {
    if (!params.Password.empty())
      out << "Its password is kept in " << Big5ToUtf8(SecretSettingsPath()) << " (readable by you only).\n";
    CheckConnection(params, out, err);
  }
  return 0;
}

}  // namespace vyr
