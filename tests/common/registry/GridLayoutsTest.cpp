/*
 * Covers how the columns of the file manager grid are built, saved and reloaded. The design
 * columns are first reduced to those the registry has, and a saved user layout is then laid over
 * them, provided it still matches in column count and titles. Otherwise the design widths and
 * visibility stay in force. The tests change the registry flags and captions in Global between
 * loads to make a layout stale.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "common/Global.h"
#include "common/files/FileHelpers.h"
#include "common/files/PathOptions.h"
#include "common/registry/GridLayouts.h"
#include "platform/system/AtomicFile.h"
#include "platform/text/TextCodec.h"
#include "support/Big5Samples.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

class GridLayoutsTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // The flags count from 0 while the column names count from 1, so index 1 is the column Note2.
    Global.FileMgrHas.Note[1] = true;
    Global.FileMgrHas.MAWBNo = true;
    Global.FileMgrNoteColumns[1].Caption = "櫃號"_b5;
    Global.LocaleCountryCode = "886";
  }
  FileMgrGridColumns Designed() {
    FileMgrGridColumns columns = DefaultFileMgrColumns();
    ApplyFileMgrColumnSwitches(columns, true);
    return columns;
  }
};

TEST_F(GridLayoutsTest, OnlyTheRegistrysColumnsWithTheirTitles) {
  const FileMgrGridColumns columns = Designed();
  std::vector<std::string> fields;
  for (const auto& c : columns) fields.push_back(c.FieldName);
  EXPECT_EQ(std::count(fields.begin(), fields.end(), "InvoiceNo"), 0);
  EXPECT_EQ(std::count(fields.begin(), fields.end(), "Note1"), 0);
  const auto note2 = std::find(fields.begin(), fields.end(), "Note2");
  ASSERT_NE(note2, fields.end());
  EXPECT_EQ(columns[static_cast<std::size_t>(note2 - fields.begin())].Title, "櫃號"_b5);
  const auto appNo = std::find(fields.begin(), fields.end(), "AppNo") - fields.begin();
  EXPECT_TRUE(columns[static_cast<std::size_t>(appNo)].EllipsisButton);
}

TEST_F(GridLayoutsTest, TheUserLayoutIsKeptWhileItFits) {
  FileMgrGridColumns columns = Designed();
  // Loading returns the path of the user's layout and leaves a file of the first name in the
  // per-user place, which saving removes again.
  std::string userPath = LoadGridColumns(columns, "I", "FileMgr0.FLE", "FileMgr.FLE");
  EXPECT_TRUE(LocalFileExists(PerUserFilePath("FileMgr0.FLE")));
  // The user narrows a column with a Big5 title whose trail byte is a backslash and hides another.
  columns[1].Width = 33;
  columns[1].Title = test::kXuKe;
  HideGridColumn(2, columns);
  SaveGridColumns(columns, userPath, "FileMgr0.FLE");
  EXPECT_FALSE(LocalFileExists(PerUserFilePath("FileMgr0.FLE")));

  FileMgrGridColumns again = Designed();
  LoadGridColumns(again, "I", "FileMgr0.FLE", "FileMgr.FLE");
  EXPECT_EQ(again[1].Width, 33);
  EXPECT_EQ(again[1].Title, test::kXuKe);
  EXPECT_FALSE(again[2].Visible);
  EXPECT_EQ(again[2].PickList.size(), 4u);

  // The note column got a new title in the settings: the saved layout is stale.
  Global.FileMgrNoteColumns[1].Caption = "封條"_b5;
  FileMgrGridColumns retitled = Designed();
  LoadGridColumns(retitled, "I", "FileMgr0.FLE", "FileMgr.FLE");
  // 168 is the design width. Seeing it instead of 33 shows that the saved layout was rejected.
  EXPECT_EQ(retitled[1].Width, 168);
  EXPECT_TRUE(retitled[2].Visible);
  // So is one written when the registry had one column more, and a damaged file.
  Global.FileMgrNoteColumns[1].Caption = "櫃號"_b5;
  Global.FileMgrHas.HAWBNo = true;
  FileMgrGridColumns wider = Designed();
  LoadGridColumns(wider, "I", "FileMgr0.FLE", "FileMgr.FLE");
  EXPECT_EQ(wider[1].Width, 168);
  WriteFileAtomically(userPath, "VYR grid layout 1\nCustomer\tx\n");
  // The registry is back to the columns the layout was saved with, so only the broken content can
  // cause the rejection.
  Global.FileMgrHas.HAWBNo = false;
  FileMgrGridColumns damaged = Designed();
  LoadGridColumns(damaged, "E", "FileMgr0.FLE", "FileMgr.FLE");
  EXPECT_EQ(damaged[1].Width, 168);
}

TEST_F(GridLayoutsTest, HidingMovesToTheNextVisibleColumn) {
  FileMgrGridColumns columns(3);
  // The result is the column to move to: hiding 1 leads to 2, but behind 2 nothing is visible, so
  // it is 0. With all columns hidden it is still 0.
  EXPECT_EQ(HideGridColumn(1, columns), 2);
  EXPECT_EQ(HideGridColumn(2, columns), 0);
  EXPECT_EQ(HideGridColumn(0, columns), 0);
}

}  // namespace
}  // namespace vyr
