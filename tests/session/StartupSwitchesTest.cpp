/*
 * Checks what is settled at program start: which dated switches are on, which features find their
 * tables, and whether an EDI sender program exists. The tests prepare dates, tables or files, call
 * the deciding function and read its answer from Global, the MainWindowState or the return value.
 */
#include "session/StartupSwitches.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/Global.h"
#include "platform/db/Database.h"
#include "platform/db/FieldDefs.h"
#include "platform/system/DateTime.h"
#include "session/MainWindowState.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

TEST(StartupSwitchesTest, EachDateSwitchTurnsOnOnItsDay) {
  const struct {
    bool GlobalState::*Switch;
    int Year, Month, Day;
  } kDates[] = {
      {&GlobalState::Since20080501, 2008, 5, 1},  {&GlobalState::Since20110101, 2011, 1, 1},
      {&GlobalState::Since20120229, 2012, 2, 29}, {&GlobalState::Since20230401, 2023, 4, 1},
      {&GlobalState::Since20230703, 2023, 7, 3},  {&GlobalState::Since20230808, 2023, 8, 8},
  };
  for (const auto& date : kDates) {
    const TDateTime day = EncodeDate(date.Year, date.Month, date.Day);
    // A TDateTime counts days, with the time as the fraction: 0.99 on the eve is about 23:45 and
    // 0.01 on the day about 00:14, so the switch must turn at midnight.
    SetDateSwitches(day - 1 + 0.99);
    EXPECT_FALSE(Global.*date.Switch) << date.Year << "-" << date.Month << "-" << date.Day << " eve";
    SetDateSwitches(day + 0.01);
    EXPECT_TRUE(Global.*date.Switch) << date.Year << "-" << date.Month << "-" << date.Day;
  }
}

// The expected text is fixed, so it has to change together with the date the function returns.
TEST(StartupSwitchesTest, VersionDateIsTheBuildDateAsSixDigits) { EXPECT_EQ(BuildVersionDate(), "250820"); }

class StartupTablesTest : public test::MainDatabaseTest {
 protected:
  void CreateTable(const std::string& name, const std::string& folder = {}) {
    TableDef def;
    def.Name = name;
    def.Field("Code", FieldKind::String, 10);
    (folder.empty() ? db : FindDatabase(folder))->CreateTable(def);
  }
};

TEST_F(StartupTablesTest, SwitchesNeedEveryTableTheirFeatureReads) {
  CreateTable("EDIH5204");
  CreateTable("EMailFTP");
  CreateTable("EmailLog");
  CreateTable("CCCRatio");
  const std::string edi856 = Global.ProgramPath + "Database/EDI856/";
  std::filesystem::create_directories(edi856);
  CreateTable("E856Head", edi856);
  // Only the folder, with no table in it: the switch must go by the table.
  std::filesystem::create_directories(Global.ProgramPath + "Database/EDI856V2/");
  MainWindowState state;
  SetTableSwitches(state);
  EXPECT_FALSE(Global.HasEDI5204) << "EDIB5204 is missing";
  EXPECT_TRUE(Global.HasEMailFTP);
  EXPECT_TRUE(state.Entry("MenuCCCRatio").Visible);
  EXPECT_TRUE(Global.HasEDI856);
  EXPECT_FALSE(Global.HasEDI856V2);
  EXPECT_FALSE(std::filesystem::exists(Global.ProgramPath + "Database/EDI856V2/VYRDATA.DB"))
      << "an empty folder is not given a database";
}

TEST_F(StartupTablesTest, EDISenderIsTheFirstConfiguredProgramThatExists) {
  // Blank entries and a missing folder stand before the usable one, so the search has to get past
  // them, and it succeeds only once the file itself is written.
  Global.EDIPaths = {"", Folder() + "none/", Folder()};
  Global.EDIPrograms = {"EDI.EXE", "", "VYREDI.EXE"};
  EXPECT_FALSE(FindEDIProgram());
  WriteFile("VYREDI.EXE");
  EXPECT_TRUE(FindEDIProgram());
}

}  // namespace
}  // namespace vyr
