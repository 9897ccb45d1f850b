/*
 * Checks how the alias file and the secret store are joined into connection parameters. The test
 * writes both files, reads the registry once and compares the aliases, in file order, with a table
 * of expected values. Passwords come from the secret store, and a missing file gives an empty
 * list.
 */
#include "common/db/AliasRegistry.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using Kind = DatabaseParams::EngineKind;

struct AliasCase {
  const char* Section;  // the alias's section of aliases.ini
  bool Known;
  Kind Engine;
  const char* Folder;
  const char* Host;
  unsigned Port;
  const char* Socket;
  const char* Database;
  const char* User;
  const char* Password;  // from the secret store
};

class AliasRegistryTest : public test::ProgramTest {};

TEST_F(AliasRegistryTest, EachSectionReadsIntoTheParamsOfItsDriver) {
  // The sections cover a driver name in mixed case, a socket in place of a host, a path without
  // its closing slash, a port that is no number and a driver that is not known.
  WriteFile("aliases.ini",
            "[VYR]\r\nDriver=MARIADB\r\nHost=db.firm.test\r\nPort=3307\r\nDatabase=vyr\r\nUser=clerk\r\n"
            // A password written into the file by hand is never used.
            "Password=in-the-open\r\n"
            "[VYREDI2]\r\nDriver=MariaDB\r\nSocket=/run/mysqld/mysqld.sock\r\nDatabase=edi\r\nUser=edi\r\n"
            "[Archive]\r\nDriver=STANDARD\r\nPath=/srv/archive\r\n"
            "[Remote]\r\nDriver=MARIADB\r\nHost=far.test\r\nPort=eighty\r\nDatabase=r\r\nUser=u\r\n"
            "[Old]\r\nDriver=PARADOX 7\r\nPath=/srv/old/\r\n");
  // VYREDI2 has no entry here, so its password is expected to be empty.
  WriteFile("VYRSecrets.INI", "[AliasPassword]\r\nVYR=db-pw\r\nRemote=r-pw\r\n");
  ASSERT_EQ(AliasRegistryPath(), Folder() + "aliases.ini");

  // The order must match the file, because aliases and cases are compared by index. "/srv/archive"
  // gains a closing slash. "Old" stays in the list, but with KnownDriver false and default
  // parameters; even its path is not taken over.
  const std::vector<AliasCase> cases = {
      {"VYR", true, Kind::MariaDB, "", "db.firm.test", 3307, "", "vyr", "clerk", "db-pw"},
      {"VYREDI2", true, Kind::MariaDB, "", "", 0, "/run/mysqld/mysqld.sock", "edi", "edi", ""},
      {"Archive", true, Kind::SQLite, "/srv/archive/", "", 0, "", "", "", ""},
      // A port that is not a number leaves the connector's default.
      {"Remote", true, Kind::MariaDB, "", "far.test", 0, "", "r", "u", "r-pw"},
      {"Old", false, Kind::SQLite, "", "", 0, "", "", "", ""},
  };
  const std::vector<RegistryAlias> aliases = ReadAliasRegistry(AliasRegistryPath());
  // Stops the test when the counts differ, since the loop below indexes both lists together.
  ASSERT_EQ(aliases.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const AliasCase& want = cases[i];
    const RegistryAlias& got = aliases[i];
    SCOPED_TRACE(want.Section);
    EXPECT_EQ(got.Name, want.Section);
    EXPECT_EQ(got.KnownDriver, want.Known);
    EXPECT_EQ(got.Params.Engine, want.Engine);
    EXPECT_EQ(got.Params.Folder, want.Folder);
    EXPECT_EQ(got.Params.Host, want.Host);
    EXPECT_EQ(got.Params.Port, want.Port);
    EXPECT_EQ(got.Params.Socket, want.Socket);
    EXPECT_EQ(got.Params.DatabaseName, want.Database);
    EXPECT_EQ(got.Params.User, want.User);
    EXPECT_EQ(got.Params.Password, want.Password);
  }
  // The driver text is kept as written, so an unknown driver can still be named to the user.
  EXPECT_EQ(aliases.back().Driver, "PARADOX 7");
}

TEST_F(AliasRegistryTest, AMissingFileHasNoAliases) {
  EXPECT_TRUE(ReadAliasRegistry(Folder() + "aliases.ini").empty());
}

}  // namespace
}  // namespace vyr
