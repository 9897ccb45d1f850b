// The open data file's exports from the main window: the item-text file's
// lines, and exports that fail leaving no file behind.
#include "exchange/export/OpenFileExports.h"

#include <gtest/gtest.h>
#include <filesystem>

#include "common/Global.h"
#include "common/files/FileHelpers.h"
#include "platform/system/FileSystem.h"
#include "support/TestServices.h"

namespace vyr::test {
namespace {

class OpenFileExportsTest : public ProgramTest {};

TEST_F(OpenFileExportsTest, ItemTextHeadItemsAndEnd) {
  ItemTextHead head{"INV-1", "Exporter Co", " ",   "X",   "2026/12/01",
                    "TOKYO", "_A_B_",       "FOB", "USD", "US$1,234.50"};
  const std::vector<ItemTextRow> rows = {
      {"M1", "1", "P-1", "RED", "", "", "1,200.00 PCS", "", "0.5"},
      {"", "", "", "COTTON", "", "", "", "", ""},
      {"", "", "", "SHIRTS", "", "", "", "", ""},
      {"M2", "2", "", "BLUE", "A", "B", "N/A", "3", "4"},
      {"", "", "", "JEANS", "", "", "", "", ""},
  };
  const std::vector<std::string> lines = BuildItemTextLines(head, rows);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "#INV-1~Exporter Co~ ~X~20261201~TOKYO~A_B~FOB~USD~1234.5");
  EXPECT_EQ(lines[1], "+M1~1~P-1~RED COTTON SHIRTS~ ~ ~1200~ ~0.5");
  EXPECT_EQ(lines[2], "+M2~2~ ~BLUE JEANS~A~B~0~3~4*");
}

TEST_F(OpenFileExportsTest, AHeadWithoutItemsEndsTheFileAndAnUnreadableDateStaysEmpty) {
  const ItemTextHead head{"", "", "", "", "not a date", "", "", "", "", ""};
  EXPECT_EQ(BuildItemTextLines(head, {{"", "0", "", "x", "", "", "", "", ""}}),
            std::vector<std::string>{"# ~ ~ ~ ~~ ~ ~ ~ ~0*"});
}

TEST_F(OpenFileExportsTest, FailedExportsReportAndLeaveNoFile) {
  // A folder that cannot be: its name is taken by a file.
  const std::string blocked = WriteFile("blocked") + "/";
  Global.WorkDataPath = Folder() + "work/";
  const OpenFileExportResult item = ExportItemTextFile(blocked + "OUT.TXT");
  EXPECT_FALSE(item.Ok);
  EXPECT_FALSE(item.Error.empty());
  EXPECT_FALSE(LocalFileExists(blocked + "OUT.TXT"));

  // The data file is missing: neither export writes a stub.
  for (const OpenFileExportResult& result :
       {ExportSavedVYRText(Folder(), "NONE"), ExportSavedVYRXML(Folder(), "NONE")}) {
    EXPECT_FALSE(result.Ok);
    EXPECT_FALSE(result.Error.empty());
  }
  EXPECT_FALSE(LocalFileExists(Folder() + "NONE.TXT"));
  EXPECT_FALSE(LocalFileExists(Folder() + "NONE.XML"));
}

}  // namespace
}  // namespace vyr::test
