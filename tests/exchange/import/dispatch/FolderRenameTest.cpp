// Renaming a folder across the conversion-table catalogue: which rows take
// the new folder, and that a clerk renames only the rows he may see.
#include "exchange/import/dispatch/FolderRename.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "common/text/TableWording.h"
#include "exchange/import/dispatch/TransferCatalogue.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

using namespace literals;

// Rows go in and come out through the catalogue's own functions, so the tests see the paths as the
// program stores and loads them.
class FolderRenameTest : public test::MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    db->CreateTable(*TableCatalogue().Find("Transfer"));
  }
  void Add(const std::string& opName, const std::string& shortName, const std::string& filePath) {
    std::string error;
    ASSERT_TRUE(SaveTransferRow({opName, shortName, filePath, "TXT", ""}, "", "", error)) << error;
  }
  std::string PathOf(const std::string& shortName) {
    for (const TransferEntry& row : LoadTransferEntries())
      if (row.ShortName == shortName) return row.FilePath;
    return "<none>";
  }
};

TEST_F(FolderRenameTest, RowsBelowTheOldFolderTakeTheNewOneAndOthersStay) {
  Global.CanAgent = true;
  const struct {
    const char* ShortName;
    const char* Before;
    const char* After;
  } rows[] = {
      {"A", "C:\\IMPORT\\a.dtx", "C:\\IMPORT\\NEW\\a.dtx"},
      {"B", "c:\\import\\b.dtx", "C:\\IMPORT\\NEW\\b.dtx"},       // any case of letters
      {"C", "C:\\IMPORT\\NEW\\c.dtx", "C:\\IMPORT\\NEW\\c.dtx"},  // already there
      {"D", "C:\\IMPORTS\\d.dtx", "C:\\IMPORTS\\d.dtx"},          // another folder
      {"E", "D:\\IMPORT\\e.dtx", "D:\\IMPORT\\e.dtx"},
  };
  for (const auto& row : rows) Add("全部"_b5, row.ShortName, row.Before);
  // Only A and B change. C also begins with the old folder, but renaming it again would give
  // NEW\NEW, and D shows that the old name must end at a folder boundary. B takes the new folder's
  // spelling and keeps its own file name.
  EXPECT_EQ(RenameFolderInTable("Transfer", "FilePath", "C:\\IMPORT", "C:\\IMPORT\\NEW"), 2);
  for (const auto& row : rows) EXPECT_EQ(PathOf(row.ShortName), row.After) << row.ShortName;
}

TEST_F(FolderRenameTest, AClerkWithoutAgentRightsRenamesOnlyHisOwnAndTheSharedRows) {
  Global.CanAgent = true;
  Add("ME", "MINE", "/in/a.dtx");
  Add("全部"_b5, "SHARED", "/in/b.dtx");
  Add("OTHER", "THEIRS", "/in/c.dtx");
  // The rights are dropped only after the rows are in, so that the row of another user could be
  // added.
  Global.CanAgent = false;
  Global.OPName = "ME";
  // The filter passed here is what limits the clerk: his own row and the one under 全部 are renamed,
  // and THEIRS is left out of the count.
  EXPECT_EQ(RenameFolderInTable("Transfer", "FilePath", "/in/", "/out/", SetTransferTableFilter), 2);
  // Given back before the check, so that reading the other user's row does not depend on the
  // clerk's rights.
  Global.CanAgent = true;
  EXPECT_EQ(PathOf("MINE"), "/out/a.dtx");
  EXPECT_EQ(PathOf("SHARED"), "/out/b.dtx");
  EXPECT_EQ(PathOf("THEIRS"), "/in/c.dtx");
}

}  // namespace
}  // namespace vyr
