// "vyr --set-alias" run as a user runs it: the real program, the password
// on its standard input, the files it writes in the settings folder.
#include <gtest/gtest.h>

#include <QProcess>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/DbTestSupport.h"
#include "support/ProgramPath.h"

namespace vyr {
namespace {

// Each call starts the real program as a process with its configuration and data folders under the
// test's own folder, so the user's own settings are not touched.
class AliasCommandTest : public test::ProgramTest {
 protected:
  // Runs the program with a settings folder of the test's own; the
  // password goes in as the first line of the standard input.
  int SetAlias(const QStringList& arguments, const std::string& password, std::string& output) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", QString::fromStdString(Folder() + "config"));
    environment.insert("XDG_DATA_HOME", QString::fromStdString(Folder() + "data"));
    // Without a display the program has to carry out the command before it needs any window.
    environment.remove("DISPLAY");
    environment.remove("QT_QPA_PLATFORM");
    process.setProcessEnvironment(environment);
    // Both output channels come back as one text, so the tests need not know which one a message
    // went to.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(VYR_EXECUTABLE, QStringList{"--set-alias"} + arguments);
    process.write((password + "\n").c_str());
    // The end of input keeps a program that reads on from waiting for more.
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(60000));
    output = process.readAll().toStdString();
    return process.exitCode();
  }
  // A missing file gives an empty string, so a check that a text is absent needs another beside it
  // that some text is present.
  std::string Settings(const std::string& name) const {
    std::ifstream in(Folder() + "config/vyr/" + name);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

TEST_F(AliasCommandTest, TheAliasIsWrittenAndTriedAndItsPasswordKeptOwnerOnly) {
  DatabaseParams server;
  if (!test::MariaDbTestParams(server)) GTEST_SKIP() << "needs the MariaDB test server";
  test::ServerDatabase own(server, "setalias", "Typed-pw-9");
  // The host between @ and / is empty; the socket of the test server is given in the query
  // instead.
  const QString address = QString::fromStdString("mariadb://" + own.Params().User + "@/" +
                                                 own.Params().DatabaseName + "?socket=" + server.Socket);
  std::string output;
  ASSERT_EQ(SetAlias({"VYR", address}, "Typed-pw-9", output), 0) << output;
  EXPECT_NE(output.find("Connected to database " + own.Params().DatabaseName), std::string::npos) << output;
  EXPECT_NE(output.find("first start creates them"), std::string::npos) << output;

  const std::string aliases = Settings("aliases.ini");
  EXPECT_NE(aliases.find("Driver=MARIADB"), std::string::npos) << aliases;
  EXPECT_NE(aliases.find("User=" + own.Params().User), std::string::npos) << aliases;
  EXPECT_EQ(aliases.find("Typed-pw-9"), std::string::npos) << "the password never stands in the alias file";
  EXPECT_NE(Settings("VYRSecrets.INI").find("Typed-pw-9"), std::string::npos);
  const auto permissions = std::filesystem::status(Folder() + "config/vyr/VYRSecrets.INI").permissions();
  // No bit for group or others may be set: mode 0600 leaves nothing after the mask, while 0640
  // would leave 0040.
  EXPECT_EQ(permissions & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
            std::filesystem::perms::none);

  // A wrong password is kept (the server may change it) but said at once.
  ASSERT_EQ(SetAlias({"VYR", address}, "wrong", output), 0) << output;
  EXPECT_NE(output.find("Access denied"), std::string::npos) << output;
}

// Exit code 2 is expected for both refused calls: first an address with a password in it, then a
// call with no address. Neither may leave an alias file behind.
TEST_F(AliasCommandTest, AnAddressThatCannotBeUsedWritesNothing) {
  std::string output;
  EXPECT_EQ(SetAlias({"VYR", "mariadb://clerk:pw@db/vyr"}, "", output), 2);
  EXPECT_NE(output.find("put no password in the address"), std::string::npos) << output;
  EXPECT_EQ(SetAlias({"VYR"}, "", output), 2);
  EXPECT_NE(output.find("Usage: vyr --set-alias"), std::string::npos) << output;
  EXPECT_FALSE(std::filesystem::exists(Folder() + "config/vyr/aliases.ini"));
}

}  // namespace
}  // namespace vyr
