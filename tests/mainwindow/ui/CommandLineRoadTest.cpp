// The program started with a declaration named on its command line, as a
// shortcut or another program starts it: the real window reads the
// arguments, the login follows, and the work named is loaded, or the
// window says what it could not load.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/Global.h"
#include "common/declaration/IETypeCaptions.h"
#include "mainwindow/ui/FirstStartFixture.h"
#include "mainwindow/ui/ProgramWiring.h"
#include "platform/db/Query.h"
#include "platform/system/Clock.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {
namespace {

class CommandLineRoadTest : public test::FirstStartTest {
 protected:
  void SetUp() override {
    FirstStartTest::SetUp();
    InstallProgramHooks();
  }
  // The messages shown that speak of the command line.
  std::vector<std::string> CommandLineMessages() const {
    std::vector<std::string> found;
    for (const std::string& text : ui->Texts())
      if (text.find("命令列") != std::string::npos) found.push_back(text);
    return found;
  }
};

// A bare master form is one of the starter forms; a bare data file that
// does not exist is made in the user's data folder after a Yes, and its
// registry row is the logged-in user's, with the customer and today's date.
TEST_F(CommandLineRoadTest, TheWorkNamedLoadsAndANewFileIsRegisteredAsTheUsers) {
  Global.ProgramArguments = {"-IE:I", "-DBT:VYRIStarter.DBT", "-DBD:A1150009", "-CUSTOMER:ACME"};
  TVYRFrm window;
  ui->Answer(mrYes);  // 建立新檔嗎 ?
  StartAndLogIn(window);
  if (HasFatalFailure()) return;
  EXPECT_EQ(CommandLineMessages(), std::vector<std::string>{});
  EXPECT_EQ(window.State().TableNameLabel, "VYRIStarter");
  ASSERT_EQ(window.State().DataNameLabel, "A1150009");
  EXPECT_EQ(Global.OpenDataPath, DataFolder() + "A1150009.DBD");

  Query row;
  row.SetSQL("SELECT * FROM `FileMgr` WHERE `FileName` = 'A1150009'");
  row.Open();
  ASSERT_FALSE(row.Eof());
  EXPECT_EQ(Trim(row.FieldByName("FilePath").AsString()), DataFolder());
  EXPECT_FALSE(Trim(Global.OPName).empty());
  EXPECT_EQ(row.FieldByName("OPName").AsString(), Global.OPName);
  EXPECT_EQ(row.FieldByName("Customer").AsString(), "ACME");
  EXPECT_EQ(row.FieldByName("CreateDate").AsDateTime(), Today());
  EXPECT_EQ(Big5ToUtf8(SeaAirIETypeCaption(row)), "空運進口");
  row.Next();
  EXPECT_TRUE(row.Eof()) << "one row";
  window.close();
}

// A data file given alone, as the first argument, is no folder of the
// settings: the window says so and how the work is named, and opens none.
TEST_F(CommandLineRoadTest, ADataFileGivenAloneIsNamedInAMessage) {
  Global.ProgramArguments = {"A1150009.DBD"};
  TVYRFrm window;
  StartAndLogIn(window);
  if (HasFatalFailure()) return;
  const std::vector<std::string> told = CommandLineMessages();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0],
            "命令列的第一個參數 [A1150009.DBD] 不是資料夾 (VYR.INI 所在的資料夾)，已略過 !\r\n\r\n"
            "命令列的寫法：vyr -IE:I -DBT:VYRIStarter.DBT -DBD:A1150001.DBD");
  EXPECT_EQ(window.State().DataNameLabel, "");
  window.close();
}

}  // namespace
}  // namespace vyr
