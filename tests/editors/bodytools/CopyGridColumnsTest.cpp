// The advanced data copy's target columns over the starter form: the
// designed six, fields picked from the master form, and the saved layout.
#include "editors/bodytools/CopyGridColumns.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "common/files/FileHelpers.h"
#include "common/files/PathOptions.h"
#include "editors/StarterWork.h"
#include "platform/db/Table.h"
#include "platform/system/AtomicFile.h"
#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

// Builds the starter import work in the test folder and holds its Item table open, because the
// column functions under test take that open table as an argument.
class CopyGridColumnsTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    test::BuildStarterImportWork(Folder());
    // A fatal failure inside the helper ends only the helper. Without this return the set-up would
    // go on to open an Item table that may not have been built.
    if (HasFatalFailure()) return;
    item = std::make_unique<Table>("Item", Global.WorkDataPath);
    item->Open();
  }
  // Reduces a layout to its field names, so two layouts are compared by the choice and order of
  // fields while titles and widths are left out.
  static std::vector<std::string> FieldsOf(const FileMgrGridColumns& columns) {
    std::vector<std::string> fields;
    for (const FileMgrGridColumn& column : columns) fields.push_back(column.FieldName);
    return fields;
  }
  std::unique_ptr<Table> item;
};

TEST_F(CopyGridColumnsTest, LayoutFilesAndBodyLettersFollowTheKind) {
  const struct {
    int Kind;
    const char* File;
    const char* Letter;
  } cases[] = {{0, "DataCopyItem.FLE", "I"},
               {1, "DataCopyPacking.FLE", "P"},
               {2, "DataCopyeTrade.FLE", "X"},
               {3, "DataCopyBody.FLE", "T"},
               {7, "DataCopyUnknown.FLE", "I"}};
  // Kind 7 stands for a kind without a layout: its file name falls to DataCopyUnknown.FLE, while
  // its body letter falls back to "I", the same as kind 0.
  for (const auto& c : cases) {
    EXPECT_EQ(CopyLayoutFileName(c.Kind), c.File) << c.Kind;
    EXPECT_EQ(CopyBodyLetter(c.Kind), c.Letter) << c.Kind;
  }
}

TEST_F(CopyGridColumnsTest, PickedFieldsAreAddedOnceSavedAndDroppedByTheDefault) {
  const FileMgrGridColumns designed = DefaultCopyColumns(0, *item);
  ASSERT_EQ(designed.size(), 6u);
  EXPECT_EQ(designed[0].Title, "項次"_b5);
  EXPECT_EQ(designed[0].FieldName, Global.Roles.BodyField("IV00"));

  FileMgrGridColumns columns = designed;
  // The item number is shown already; the tariff field comes once.
  const int itemNo = std::stoi(Global.Roles.BodyField("IV00").substr(1));
  // Of the three numbers one is shown already and one is a repeat, so six columns become seven and
  // the new one stands last, at index 6.
  AddCopyColumns(columns, "I", {9, itemNo, 9});
  ASSERT_EQ(columns.size(), 7u);
  EXPECT_EQ(columns[6].FieldName, "F9");
  EXPECT_EQ(columns[6].Title, "稅則號別"_b5);
  EXPECT_EQ(columns[6].Width, 15 * 8 + 4);

  SaveCopyColumns(0, columns);
  EXPECT_EQ(FieldsOf(TargetCopyColumns(0, *item)), FieldsOf(columns));
  // Each kind keeps its own layout.
  EXPECT_EQ(TargetCopyColumns(3, *item).size(), 6u);

  // Going back to the default means removing the saved file; with no file left, the target columns
  // are the designed ones again.
  DeleteCopyColumns(0);
  EXPECT_FALSE(LocalFileExists(PerUserFilePath("DataCopyItem.FLE")));
  EXPECT_EQ(FieldsOf(TargetCopyColumns(0, *item)), FieldsOf(designed));
}

TEST_F(CopyGridColumnsTest, AFieldTheFormLacksIsTitledUnknownAndABrokenLayoutIsPassedOver) {
  const FileMgrGridColumn column = BodyFieldColumn("I", 98);
  EXPECT_EQ(column.FieldName, "F98");
  EXPECT_EQ(column.Title, "unknown");
  EXPECT_EQ(column.Width, 7 * 8 + 4);

  // The file exists but cannot be read as a layout, so the reader has to fall back to the designed
  // columns instead of returning an empty grid.
  WriteFileAtomically(PerUserFilePath("DataCopyItem.FLE"), "not a layout\n");
  EXPECT_EQ(FieldsOf(TargetCopyColumns(0, *item)), FieldsOf(DefaultCopyColumns(0, *item)));
}

}  // namespace
}  // namespace vyr
