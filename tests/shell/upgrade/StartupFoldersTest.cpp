// The folder checks of the start-up and the program's own logo.
#include <gtest/gtest.h>

#include <filesystem>

#include "UpgradeTestSupport.h"
#include "common/Global.h"
#include "common/tables/IsoCodeTables.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "shell/upgrade/FirstStart.h"
#include "shell/upgrade/StartupUpgrade.h"
#include "shell/upgrade/UpgradeHooks.h"
#include "support/ProgramPath.h"

namespace vyr::test {
namespace {

class StartupFoldersTest : public UpgradeTest {};

TEST_P(StartupFoldersTest, CancelInTheFolderQuestionEndsTheProgram) {
  // A database in use (a first start makes its picture folder itself).
  TableDef company{"Company", {}, {}};
  company.Field("Name", FieldKind::String, 40);
  MakeTable(company);
  Global.UserImagePath = Folder() + "NoSuchImages/";
  bool terminated = false;
  // The hook stands in for ending the process, so the test can go on and look at the flag. It
  // holds a reference to that local flag, so it is taken out again before the test returns.
  InstallTerminateApplication([&] { terminated = true; });
  // Queued before the start, because the question is asked and answered inside RunStartupUpgrade.
  ui->Answer(mrCancel);
  EXPECT_FALSE(RunStartupUpgrade());
  InstallTerminateApplication(nullptr);
  EXPECT_TRUE(terminated);
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_NE(ui->Texts()[0].find("NoSuchImages"), std::string::npos);
}

TEST_P(StartupFoldersTest, MissingLogoIsCopiedFromTheProgramsImageFolder) {
  TableDef company{"Company", {}, {}};
  company.Field("Name", FieldKind::String, 40);
  MakeTable(company);
  Global.UserImagePath = Folder() + "Later/";
  std::filesystem::create_directories(ToFsPath(Folder() + "Image/"));
  WriteProgramLogo(Folder() + "Image/VYRLOGO.BMP");
  // The folder exists but holds no logo, so there is nothing to ask about and only the copy is
  // left to do; the empty message list below checks that.
  std::filesystem::create_directories(ToFsPath(Global.UserImagePath));
  EXPECT_TRUE(RunStartupUpgrade());
  EXPECT_TRUE(std::filesystem::exists(ToFsPath(Folder() + "Later/VYRLOGO.BMP")));
  EXPECT_TRUE(ui->Messages().empty());
}

TEST_P(StartupFoldersTest, ADatabaseOfTheProgramGetsItsCodeTablesAtStartUp) {
  // A database made before the customs code tables were catalogued.
  TableDef company{"Company", {}, {}};
  company.Field("Name", FieldKind::String, 40);
  MakeTable(company);
  PutLogo();
  EXPECT_TRUE(RunStartupUpgrade());
  for (const char* table : {"VYR06", "VYR26", "VYR27", "VYR0242"})
    EXPECT_TRUE(db->TableExists(table)) << table;
  EXPECT_EQ(Rows("VYR06"), 0);
  // The rows depend on the ISO files of the machine running the test; without iso_4217.json only
  // the tables themselves and the empty VYR06 are checked.
  if (std::filesystem::exists(std::filesystem::path(kIsoCodesFolder) / "iso_4217.json")) {
    EXPECT_EQ(FieldOf("VYR27", "EName", "Code", "TWD"), "New Taiwan Dollar");
    EXPECT_GT(Rows("VYR26"), 200);
  }
}

TEST(ProgramLogoTest, ShippedLogoIsTheOneTheProgramDraws) {
  std::string shipped;
  const std::string file =
      FromFsPath(std::filesystem::path(VYR_EXECUTABLE).parent_path() / "Image" / "VYRLOGO.BMP");
  ASSERT_TRUE(ReadWholeFile(file, shipped));
  EXPECT_EQ(shipped, ProgramLogoBitmap());
  // A 14-byte file header and a 40-byte info header, then 32 rows of 32 three-byte pixels: 54 +
  // 3072 = 3126 bytes. A row is 96 bytes, a multiple of four, so it needs no padding.
  EXPECT_EQ(shipped.size(), 54u + 32 * 32 * 3);
}

INSTANTIATE_TEST_SUITE_P(Engines, StartupFoldersTest, ::testing::Values("SQLite", "MariaDB"), EngineName);

}  // namespace
}  // namespace vyr::test
