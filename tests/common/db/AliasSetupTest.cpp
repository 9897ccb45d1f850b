/*
 * Checks the way of an alias from a typed address to the stored registry and back.
 * ParseAliasAddress splits an address into parameters or gives a reason for refusing it, and
 * WriteRegistryAlias then puts the settings into aliases.ini and the password into the secret
 * store. ReadAliasRegistry joins the two again. The password is never part of the address, so it
 * is set on the parameters between parsing and writing.
 */
#include "common/db/AliasSetup.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "common/Global.h"
#include "common/db/AliasRegistry.h"
#include "common/system/SecretSettings.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using Kind = DatabaseParams::EngineKind;
using Tls = DatabaseParams::TlsMode;

class AliasSetupTest : public test::ProgramTest {};

// The scheme chooses the engine without regard to case, and a bare absolute path or "standard:"
// means a local folder, which gains a closing slash if it has none.
TEST_F(AliasSetupTest, AddressesReadIntoTheParamsOfTheirDriver) {
  struct Case {
    const char* Address;
    Kind Engine;
    const char* Host;
    unsigned Port;
    const char* Socket;
    const char* Database;
    const char* User;
    Tls Mode;
    const char* Folder;
  };
  // A port left out stays 0 and TLS left out stays Preferred. In the second address %40 is
  // decoded, so the user is "clerk@firm" and the bare @ still marks where the host begins.
  const Case cases[] = {
      {"mariadb://clerk@db.firm.test:3307/vyr", Kind::MariaDB, "db.firm.test", 3307, "", "vyr", "clerk",
       Tls::Preferred, ""},
      {"MariaDB://clerk%40firm@10.0.0.5/vyr_shared?tls=required&ca=/etc/ssl/firm.pem", Kind::MariaDB,
       "10.0.0.5", 0, "", "vyr_shared", "clerk@firm", Tls::Required, ""},
      {"mariadb://clerk@/vyr?socket=/run/mysqld/mysqld.sock", Kind::MariaDB, "", 0, "/run/mysqld/mysqld.sock",
       "vyr", "clerk", Tls::Preferred, ""},
      {"/srv/vyr/database", Kind::SQLite, "", 0, "", "", "", Tls::Preferred, "/srv/vyr/database/"},
      {"standard:/mnt/office/vyr/", Kind::SQLite, "", 0, "", "", "", Tls::Preferred, "/mnt/office/vyr/"},
      {"mssql://export@sql.firm.test:1433/JRW", Kind::Odbc, "sql.firm.test", 1433, "", "JRW", "export",
       Tls::Preferred, ""},
  };
  for (const Case& c : cases) {
    // Fresh parameters for each address, so that no field left over from the case before can make
    // a check pass.
    DatabaseParams params;
    std::string error;
    ASSERT_TRUE(ParseAliasAddress(c.Address, params, error)) << c.Address << ": " << error;
    EXPECT_EQ(params.Engine, c.Engine) << c.Address;
    EXPECT_EQ(params.Host, c.Host) << c.Address;
    EXPECT_EQ(params.Port, c.Port) << c.Address;
    EXPECT_EQ(params.Socket, c.Socket) << c.Address;
    EXPECT_EQ(params.DatabaseName, c.Database) << c.Address;
    EXPECT_EQ(params.User, c.User) << c.Address;
    EXPECT_EQ(params.Tls, c.Mode) << c.Address;
    EXPECT_EQ(params.Folder, c.Folder) << c.Address;
  }
}

TEST_F(AliasSetupTest, AddressesThatCannotBeUsedSayWhy) {
  // Each address is paired with a word its message must contain. Port 99999 is above the TCP limit
  // of 65535. In "cl%4erk" the escape %4e is complete and stands for N, so that address is refused
  // for the lone % at the end of its database name.
  const std::pair<const char*, const char*> cases[] = {
      {"mariadb://clerk:secret@db/vyr", "password"},
      {"mariadb://db.firm.test/vyr", "account"},
      {"mariadb://clerk@db.firm.test", "database"},
      {"mariadb://clerk@db.firm.test:99999/vyr", "port"},
      {"mariadb://clerk@db.firm.test:/vyr", "port"},
      {"mariadb://clerk@/vyr", "neither a host nor a socket"},
      {"mariadb://clerk@db/vyr?tls=sometimes", "tls"},
      {"mariadb://clerk@db/vyr?colour=blue", "unknown option"},
      {"mariadb://cl%4erk@db/vyr%", "database"},
      {"relative/folder", "absolute"},
      {"mssql://export@/JRW", "neither a host nor a data source"},
      {"mssql://export@sql/JRW?socket=/x", "driver and dsn"},
  };
  for (const auto& [address, reason] : cases) {
    DatabaseParams params;
    std::string error;
    EXPECT_FALSE(ParseAliasAddress(address, params, error)) << address;
    // Looks for a part of the message, so the wording around the reason may change.
    EXPECT_NE(error.find(reason), std::string::npos) << address << ": " << error;
  }
  // Names that are empty or hold a blank, a slash or Chinese text are refused; letters, digits,
  // underscore and hyphen pass.
  for (const char* name : {"", "a b", "x/y", "名稱"}) EXPECT_FALSE(IsValidAliasName(name)) << name;
  EXPECT_TRUE(IsValidAliasName("VYR_2-b"));

  DatabaseParams params;
  std::string error;
  // The empty host is accepted here because the dsn option names a data source instead. %20 is
  // decoded to a blank, and the driver keeps its default although none was given.
  ASSERT_TRUE(ParseAliasAddress("mssql://export@/JRW?dsn=Customs%20SQL", params, error)) << error;
  EXPECT_EQ(params.OdbcDsn, "Customs SQL");
  EXPECT_EQ(params.OdbcDriver, "FreeTDS");
}

TEST_F(AliasSetupTest, AWrittenAliasReadsBackWithItsPasswordOnlyInTheSecretStore) {
  // Starts with the alias in lower case and on another driver, so that writing "VYR" has to
  // replace a section and not add a second one.
  WriteFile("aliases.ini",
            "[Remote]\r\nDriver=STANDARD\r\nPath=/srv/remote/\r\n[vyr]\r\nDriver=STANDARD\r\n");
  DatabaseParams params;
  std::string error;
  ASSERT_TRUE(ParseAliasAddress("mariadb://clerk@db.firm.test:3307/vyr?tls=required", params, error));
  // The semicolon is deliberate: it often starts a comment in settings files, and the password
  // must come back whole.
  params.Password = "S3cret;pw";
  ASSERT_TRUE(WriteRegistryAlias(AliasRegistryPath(), "VYR", params, error)) << error;

  // Reads the raw file, because ReadAliasRegistry fills in the password from the store and could
  // not show whether the file holds it.
  std::ifstream file(AliasRegistryPath());
  const std::string written((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_NE(written.find("Driver=MARIADB"), std::string::npos);
  // Searches for the part before the semicolon, so a password cut off there would be found too.
  EXPECT_EQ(written.find("S3cret"), std::string::npos);
  EXPECT_EQ(ReadSecretValue(kAliasPasswordSection, "VYR"), "S3cret;pw");
  const std::vector<RegistryAlias> aliases = ReadAliasRegistry(AliasRegistryPath());
  ASSERT_EQ(aliases.size(), 2u) << "the other alias is kept, the old spelling of VYR replaced";
  EXPECT_EQ(aliases[0].Name, "Remote");
  // Index 1 holds the rewritten alias, as "Remote" comes first in the file.
  const DatabaseParams& read = aliases[1].Params;
  EXPECT_EQ(aliases[1].Name, "VYR");
  EXPECT_EQ(read.Host, "db.firm.test");
  EXPECT_EQ(read.Port, 3307u);
  EXPECT_EQ(read.Tls, Tls::Required);
  EXPECT_EQ(read.Password, "S3cret;pw");

  // An alias set again without a password loses the stored one.
  params.Password.clear();
  // The empty password must overwrite the old entry; otherwise the alias would go on connecting
  // with a password that was taken away.
  ASSERT_TRUE(WriteRegistryAlias(AliasRegistryPath(), "VYR", params, error));
  EXPECT_EQ(ReadSecretValue(kAliasPasswordSection, "VYR"), "");
}

// The address names no driver, yet FreeTDS must come back from the registry. This test writes no
// aliases.ini beforehand, so the write also has to work without one.
TEST_F(AliasSetupTest, AnSqlServerAliasReadsBackAsAnOdbcDatabase) {
  DatabaseParams params;
  std::string error;
  ASSERT_TRUE(ParseAliasAddress("mssql://export@sql.firm.test:1433/JRW", params, error)) << error;
  // A semicolon also separates the parts of an ODBC connection string, so this password checks
  // that the stored value is not cut there.
  params.Password = "pw;x";
  ASSERT_TRUE(WriteRegistryAlias(AliasRegistryPath(), "JRWMS", params, error)) << error;
  const std::vector<RegistryAlias> aliases = ReadAliasRegistry(AliasRegistryPath());
  ASSERT_EQ(aliases.size(), 1u);
  EXPECT_TRUE(aliases[0].KnownDriver);
  const DatabaseParams& read = aliases[0].Params;
  EXPECT_EQ(read.Engine, Kind::Odbc);
  EXPECT_EQ(read.OdbcDriver, "FreeTDS");
  EXPECT_EQ(read.Host, "sql.firm.test");
  EXPECT_EQ(read.Port, 1433u);
  EXPECT_EQ(read.DatabaseName, "JRW");
  EXPECT_EQ(read.User, "export");
  EXPECT_EQ(read.Password, "pw;x");
}

}  // namespace
}  // namespace vyr
