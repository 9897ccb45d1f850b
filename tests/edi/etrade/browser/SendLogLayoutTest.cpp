#include "edi/etrade/browser/SendLogLayout.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "common/Global.h"
#include "common/files/FileHelpers.h"
#include "common/files/PathOptions.h"
#include "platform/system/AtomicFile.h"
#include "support/TestServices.h"

namespace vyr::test {
namespace {

std::vector<std::string> Fields(const FileMgrGridColumns& columns) {
  std::vector<std::string> fields;
  for (const FileMgrGridColumn& column : columns) fields.push_back(column.FieldName);
  return fields;
}

class SendLogLayoutTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    Global.X000BaseHasCustomer = Global.X000BaseHasVANID = true;
    Global.X000BaseHasAPUnit = Global.X000BaseHasProcessNo = true;
  }
  // A user layout: the designed columns with APUnit moved first and widened.
  FileMgrGridColumns Arranged() {
    FileMgrGridColumns columns = DefaultSendLogColumns();
    FileMgrGridColumn apUnit = columns.back();
    apUnit.Width = 99;
    columns.pop_back();
    columns.insert(columns.begin(), apUnit);
    return columns;
  }
};

// The user's arrangement comes back after the window closes; saving drops
// the designed copy, which the next opening writes again.
TEST_F(SendLogLayoutTest, TheUsersArrangementIsKept) {
  EXPECT_EQ(Fields(LoadSendLogColumns()), Fields(DefaultSendLogColumns()));
  EXPECT_TRUE(LocalFileExists(PerUserFilePath("XReader0.FLE")));
  SaveSendLogColumns(Arranged());
  EXPECT_FALSE(LocalFileExists(PerUserFilePath("XReader0.FLE")));
  const FileMgrGridColumns loaded = LoadSendLogColumns();
  EXPECT_EQ(Fields(loaded), Fields(Arranged()));
  EXPECT_EQ(loaded.front().Width, 99);
  // The designed copy goes with the save: restoring changes nothing until
  // the next opening writes it again.
  SaveSendLogColumns(Arranged());
  FileMgrGridColumns restored = Arranged();
  EXPECT_FALSE(DefaultSendLogLayout(restored));
  EXPECT_EQ(Fields(restored), Fields(Arranged()));
  LoadSendLogColumns();
  EXPECT_TRUE(DefaultSendLogLayout(restored));
  EXPECT_EQ(Fields(restored), Fields(DefaultSendLogColumns()));
}

// A layout that fits another send log: without the platform column the log
// has, the designed one; columns of fields the log lacks, unknown names and
// repeated columns never reach the grid; an unreadable file is passed over.
TEST_F(SendLogLayoutTest, LayoutsThatDoNotFitTheLog) {
  FileMgrGridColumns noPlatform = Arranged();
  std::erase_if(noPlatform, [](const FileMgrGridColumn& column) { return column.FieldName == "VANID"; });
  SaveSendLogColumns(noPlatform);
  EXPECT_EQ(Fields(LoadSendLogColumns()), Fields(DefaultSendLogColumns()));

  Global.X000BaseHasVANID = false;
  FileMgrGridColumns odd = Arranged();
  odd.push_back(odd.front());
  FileMgrGridColumn unknown;
  unknown.FieldName = "Secret";
  odd.push_back(unknown);
  SaveSendLogColumns(odd);
  Global.X000BaseHasCustomer = false;
  const std::vector<std::string> fields = Fields(LoadSendLogColumns());
  EXPECT_EQ(fields.front(), "APUnit");
  EXPECT_EQ(fields.size(), DefaultSendLogColumns().size() - 2);
  for (const char* dropped : {"Secret", "Customer", "VANID"})
    EXPECT_EQ(std::count(fields.begin(), fields.end(), dropped), 0) << dropped;

  WriteFileAtomically(PerUserFilePath("XReader.FLE"), "not a layout");
  EXPECT_EQ(LoadSendLogColumns().size(), DefaultSendLogColumns().size() - 2);
}

}  // namespace
}  // namespace vyr::test
