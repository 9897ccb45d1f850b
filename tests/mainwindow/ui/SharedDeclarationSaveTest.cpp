// Two workstations on one MariaDB database and one data file, each a process
// of its own started through the program's path: a save never overwrites in
// silence what the other workstation saved since this one read the file.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/Global.h"
#include "common/datafile/CurrentDataFile.h"
#include "common/datafile/HeaderFields.h"
#include "formats/datasave/DataFilePeek.h"
#include "mainwindow/ui/FirstStartFixture.h"
#include "mainwindow/ui/ProgramWiring.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"
#include "support/WorkstationProcesses.h"

namespace vyr {
namespace {

using namespace literals;

constexpr int kTheirEntry = 16006;
constexpr int kOurEntry = 16010;

class SharedDeclarationSaveTest : public test::FirstStartTest {
 protected:
  // The text of a header row of the data file on disk.
  static std::string HeaderOnDisk(const std::string& file, std::int32_t entry) {
    std::string found;
    datasave::WalkDataFileHeader(file, [&](std::int32_t entryNo, const std::string& text) {
      if (entryNo == entry) found = text;
      return true;
    });
    return found;
  }
};

// The other workstation: opens the data file the parent made, changes one
// header row and saves.
TEST_F(SharedDeclarationSaveTest, DISABLED_OtherWorkstation) {
  DatabaseParams server;
  const char* database = std::getenv("VYR_SHARED_DATABASE");
  if (database == nullptr || !test::MariaDbTestParams(server)) GTEST_SKIP() << "started by the parent only";
  PointAtServer(server, database);
  const std::string file = std::getenv("VYR_SHARED_FILE");
  TVYRFrm window;
  ASSERT_TRUE(window.FormCreate());
  LogInWhenAsked(window, "TopVYR", "30274615");
  window.show();
  QApplication::processEvents();
  ASSERT_TRUE(Global.LoggedIn);
  ChooseInDialog(Global.ProgramPath + "MasterForms/VYRIStarter.DBT");
  QTest::keyClick(&window, Qt::Key_T);
  QTest::keyClick(&window, Qt::Key_Return);
  ChooseInDialog(file);
  QTest::keyClick(&window, Qt::Key_D);
  QTest::keyClick(&window, Qt::Key_Return);
  ASSERT_EQ(Global.OpenDataPath, file);
  WriteEntryFieldIn(Global.WorkDataPath, kTheirEntry, "WS2");
  EXPECT_TRUE(SaveWorkFileToDBD());
  window.close();
}

TEST_F(SharedDeclarationSaveTest, ASaveNeverOverwritesTheOtherWorkstationsSaveButReloadsOnRequest) {
  DatabaseParams server;
  if (!test::MariaDbTestParams(server)) GTEST_SKIP() << "needs the MariaDB test server";
  test::ServerDatabase own(server, "onefile");
  PointAtServer(server, own.Params().DatabaseName);
  const std::string file = DataFolder() + "A1150001.DBD";
  TVYRFrm window;
  StartADeclaration(window, file);
  if (HasFatalFailure()) return;
  WriteEntryFieldIn(Global.WorkDataPath, kOurEntry, "WS1");
  // The program's own wiring reads the file again when the user asks.
  InstallProgramHooks();

  const auto runs =
      test::RunWorkstations("SharedDeclarationSaveTest.DISABLED_OtherWorkstation", 1,
                            {{"VYR_SHARED_DATABASE", own.Params().DatabaseName}, {"VYR_SHARED_FILE", file}});
  ASSERT_EQ(runs[0].ExitCode, 0) << runs[0].Output;
  ASSERT_EQ(HeaderOnDisk(file, kTheirEntry), "WS2");

  // Enter (Cancel) saves nothing: the other workstation's value stays.
  ui->Answer(mrCancel);
  EXPECT_FALSE(SaveWorkFileToDBD());
  ASSERT_FALSE(ui->Messages().empty());
  const std::string told = ui->Texts().back();
  EXPECT_NE(told.find("在您讀入之後，已由 "), std::string::npos) << told;
  EXPECT_NE(told.find(" 存檔"), std::string::npos) << told;
  EXPECT_EQ(HeaderOnDisk(file, kTheirEntry), "WS2");
  EXPECT_EQ(HeaderOnDisk(file, kOurEntry), "");

  // Reloading takes their save and drops ours; the next save goes through.
  ui->Answer(mrYes);
  EXPECT_FALSE(SaveWorkFileToDBD());
  EXPECT_EQ(ReadEntryFieldIn(Global.WorkDataPath, kTheirEntry), "WS2");
  EXPECT_EQ(ReadEntryFieldIn(Global.WorkDataPath, kOurEntry), "");
  WriteEntryFieldIn(Global.WorkDataPath, kOurEntry, "WS1");
  const std::size_t asked = ui->Messages().size();
  EXPECT_TRUE(SaveWorkFileToDBD());
  EXPECT_EQ(ui->Messages().size(), asked);
  EXPECT_EQ(HeaderOnDisk(file, kTheirEntry), "WS2");
  EXPECT_EQ(HeaderOnDisk(file, kOurEntry), "WS1");
  window.close();
}

}  // namespace
}  // namespace vyr
