#include <gtest/gtest.h>

#include <filesystem>

#include "common/Global.h"
#include "common/db/TableRoutines.h"
#include "filemgr/EDIStatusRefresh.h"
#include "filemgr/RegistryDbTest.h"
#include "filemgr/ReleaseReplies.h"
#include "platform/db/Table.h"
#include "platform/system/Clock.h"
#include "platform/system/DateTime.h"
#include "platform/system/FileSystem.h"

namespace vyr {
namespace {

// The registry rows of three sent declarations and one unsent, and the VAN
// client's response table that releases them all.
class EDIStatusRefreshTest : public test::RegistryDbTest {
 protected:
  void SetUp() override {
    RegistryDbTest::SetUp();
    if (IsSkipped()) return;
    test::WriteReleaseReplies(Folder(), {"AA1234567890", "BB12345678901X", "CC1234567890"});

    rows.Open();
    Add("OLD", "AA  1234567890", 1, Today() - 11);
    Add("NEW", "BB12345678901X", 101, Today() - 2);
    Add("UNSENT", "CC1234567890", 100, Today() - 2);
    Add("SHORT", "DD123", 1, Today() - 2);
  }
  void Add(const std::string& name, const std::string& appNo, int times, TDateTime appDate) {
    rows.Append();
    rows.FieldByName("FilePath").SetAsString("/data/");
    rows.FieldByName("FileName").SetAsString(name);
    rows.FieldByName("OPName").SetAsString("ANN");
    rows.FieldByName("AppNo").SetAsString(appNo);
    rows.FieldByName("Times").SetAsInteger(times);
    rows.FieldByName("AppDate").SetAsDateTime(appDate);
    rows.Post();
  }
  std::vector<std::string> AllRows() {
    std::vector<std::string> marks;
    for (rows.First(); !rows.Eof(); rows.Next()) marks.push_back(rows.GetBookmark());
    return marks;
  }
  std::string Released(const std::string& name) {
    EXPECT_TRUE(rows.Locate("FileName", {Variant(name)}));
    return rows.FieldByName("IEDate").IsNull() ? std::string("-") : rows.FieldByName("AppWay").AsString();
  }

  Table rows{"FileMgr"};
};

TEST_P(EDIStatusRefreshTest, SentRowsTakeTheirReleaseAndTheListedRowsOnlyRecentOnes) {
  // The listed rows: only declarations of the last ten days.
  EXPECT_EQ(FileToolDoGetEDIInformation(2, rows, AllRows()), 1);
  EXPECT_EQ(Released("OLD"), "-");
  EXPECT_EQ(Released("NEW"), "C2");
  EXPECT_EQ(rows.FieldByName("IEDate").AsDateTime(), EncodeDate(2026, 3, 5));
  EXPECT_EQ(Released("UNSENT"), "-");
  EXPECT_EQ(Released("SHORT"), "-");

  // The chosen rows whatever their date; a declaration number typed with
  // blanks is measured without them.
  EXPECT_EQ(FileToolDoGetEDIInformation(1, rows, AllRows()), 1);
  EXPECT_EQ(Released("OLD"), "C2");
}

INSTANTIATE_TEST_SUITE_P(Engines, EDIStatusRefreshTest, ::testing::Values("SQLite", "MariaDB"),
                         test::EngineName);

}  // namespace
}  // namespace vyr
