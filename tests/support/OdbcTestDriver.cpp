/*
 * Runs odbcinst as a child with its output sent to a file, picks the driver's name from that
 * listing and registers a database under it. An empty name stands for every failure and becomes
 * false in the registration.
 */
#include "support/OdbcTestDriver.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <fstream>

#include "platform/db/Database.h"

namespace vyr::test {

std::string SqliteOdbcDriverName(const std::filesystem::path& scratch) {
  const std::string listing = (scratch / "odbc drivers.txt").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, listing.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  char* argv[] = {const_cast<char*>("odbcinst"), const_cast<char*>("-q"), const_cast<char*>("-d"), nullptr};
  pid_t pid = 0;
  const bool started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv, environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  // A missing program shows up either as a spawn error or as exit status 127, depending on the
  // system; both end here as no driver.
  if (!started || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return {};
  // One "[name]" a line; the SQLite 3 driver is registered as "SQLite3" by
  // its package.
  std::ifstream in(listing);
  for (std::string line; std::getline(in, line);) {
    // Needs at least one character between the brackets: "[SQLite3]" has 9 characters and yields
    // the 7 inside.
    if (line.size() < 3 || line.front() != '[' || line.back() != ']') continue;
    const std::string name = line.substr(1, line.size() - 2);
    std::string upper = name;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Compared without regard to case, but returned exactly as listed.
    if (upper == "SQLITE3" || upper == "SQLITE3 ODBC DRIVER") return name;
  }
  return {};
}

bool RegisterSqliteOdbcDatabase(const std::string& alias, const std::filesystem::path& file) {
  // The listing is written beside the database file, so that folder must already exist and be
  // writable.
  const std::string driver = SqliteOdbcDriverName(file.parent_path());
  if (driver.empty()) return false;
  DatabaseParams params;
  params.Engine = DatabaseParams::EngineKind::Odbc;
  params.OdbcDriver = driver;
  params.DatabaseName = file.string();
  RegisterDatabase(alias, params);
  return true;
}

}  // namespace vyr::test
