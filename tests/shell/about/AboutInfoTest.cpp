/*
 * Checks the texts and the logo path shown in the about box: version date, file stamp, caption,
 * logo file and database line. The date and caption tests pass plain arguments, while the others
 * depend on files in the test folder or on Global and a registered database.
 */
#include "shell/about/AboutInfo.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/Global.h"
#include "platform/db/Database.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace vyr::literals;

class AboutInfoTest : public test::ProgramTest {};

TEST_F(AboutInfoTest, FileStampShowsOnlyOnTheBuiltInVersionDay) {
  EXPECT_EQ(AboutVersionDate("2026/12/13 09:41", "2026/12/13"), "2026/12/13 09:41");
  EXPECT_EQ(AboutVersionDate("2026/12/14 09:41", "2026/12/13"), "2026/12/13");
  // Without a stamp the built-in date is used, and its own time of day is cut off.
  EXPECT_EQ(AboutVersionDate("", "2026/12/13 08:00"), "2026/12/13");
}

TEST_F(AboutInfoTest, FileStampIsTheModificationTimeToTheMinute) {
  const std::string file = WriteFile("vyr");
  const std::string stamp = ProgramFileStamp(file);
  // Ten characters of date, a space and five of time make 16, which puts the marks at 4, 10 and
  // 13. The assertion is fatal so that a shorter stamp is never indexed.
  ASSERT_EQ(stamp.size(), 16u) << stamp;
  EXPECT_EQ(stamp[4], '/');
  EXPECT_EQ(stamp[10], ' ');
  EXPECT_EQ(stamp[13], ':');
  EXPECT_EQ(ProgramFileStamp(Folder() + "missing"), "");
}

TEST_F(AboutInfoTest, CaptionCarriesTheSharedModeMarkDirectlyAfterTheTitle) {
  EXPECT_EQ(AboutCaption("VYR"_b5, false, "2026/12/13"), "VYR (版本日期 : 2026/12/13)"_b5);
  EXPECT_EQ(AboutCaption("VYR"_b5, true, "2026/12/13"), "VYR(MySQL版) (版本日期 : 2026/12/13)"_b5);
}

// Each step adds a file, so the order matters: with neither picture the named path comes back
// although nothing is there, with only QWXLogo.BMP that one is taken, and with both the named one
// wins.
TEST_F(AboutInfoTest, LogoFallsBackToTheMakersLogoThenToTheNamedOne) {
  const std::string image = Folder() + "Image/";
  std::filesystem::create_directories(ToFsPath(image));
  EXPECT_EQ(AboutLogoFile(Folder(), "MYLOGO"), image + "MYLOGO.BMP");
  WriteFile("Image/QWXLogo.BMP");
  EXPECT_EQ(AboutLogoFile(Folder(), "MYLOGO"), image + "QWXLogo.BMP");
  WriteFile("Image/MYLOGO.BMP");
  EXPECT_EQ(AboutLogoFile(Folder(), "MYLOGO"), image + "MYLOGO.BMP");
}

TEST_F(AboutInfoTest, TheDatabaseLineSaysWhichDatabaseTheProgramWorksOn) {
  Global.DatabaseMode = 2;
  Global.DatabasePath = "/home/clerk/.local/share/vyr/Database/";
  EXPECT_EQ(AboutDatabaseLine(), "資料庫: /home/clerk/.local/share/vyr/Database/"_b5);
  DatabaseParams server;
  server.Engine = DatabaseParams::EngineKind::MariaDB;
  server.Host = "db.office.lan";
  server.Port = 3307;
  server.DatabaseName = "vyr";
  RegisterDatabase("SHAREDVYR", server);
  Global.AliasName = "SHAREDVYR";
  Global.DatabaseMode = 1;
  // The line shows the DatabaseName registered under the alias, not the alias itself.
  EXPECT_EQ(AboutDatabaseLine(), "資料庫: vyr (MariaDB, db.office.lan:3307)"_b5);
  UnregisterDatabase("SHAREDVYR");
}

}  // namespace
}  // namespace vyr
