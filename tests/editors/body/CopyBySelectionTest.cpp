/*
 * Checks which copy kind belongs to each body type, and that the copy command passes the editor's
 * tables to its window and reports the answer. A hook stands in for the window: it records the
 * dialog and appends a row through a second Table on the same file.
 */
#include <gtest/gtest.h>

#include "editors/BodyFixture.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/body/ItemCopies.h"
#include "support/ScopedHooks.h"

namespace vyr {
namespace {

using CopyBySelectionTest = test::BodyFixture;

TEST(AdvanceDataCopyKindTest, ByBodyType) {
  const std::pair<const char*, int> cases[] = {{"I", 0}, {"S", 0}, {"P", 1}, {"X", 2}, {"T", 3}};
  for (const auto& [type, kind] : cases) EXPECT_EQ(AdvanceDataCopyKind(type), kind) << type;
}

// The window gets the editor's own tables and no source file; rows it adds
// through its own handle show in the editor's body after OK.
TEST_F(CopyBySelectionTest, TheWindowWorksOnTheEditorsTables) {
  test::ScopedHooks hooks;
  AddRows({{"1", "a"}});
  AdvanceDataCopyDialog seen;
  int answer = kDialogOK;
  hooks.Install(&BodyToolHooks::AdvanceDataCopy, [&](AdvanceDataCopyDialog& dialog) {
    seen = dialog;
    Table copy("Item", Folder());
    copy.Open();
    copy.Append();
    copy.FieldByName("F1").SetAsString("2");
    copy.Post();
    return answer;
  });
  editor->FileFieldDefs = cb22.get();
  ASSERT_TRUE(CopyBySelection(*editor));
  EXPECT_TRUE(seen.SourceFile.empty());
  EXPECT_EQ(seen.InitialKind, 0);
  EXPECT_EQ(seen.BodyTable, item.get());
  EXPECT_EQ(seen.EntryTable, entryTable.get());
  EXPECT_EQ(seen.FieldDefTable, cb22.get());
  EXPECT_EQ(item->RecordCount(), 2);

  // The hook appends its row on Cancel too; only the result of the command is checked here.
  answer = kDialogCancel;
  EXPECT_FALSE(CopyBySelection(*editor));
  editor->ReadOnlyData = true;
  // Cleared so that a pointer still null afterwards shows that a read-only editor opens no window.
  seen.BodyTable = nullptr;
  EXPECT_FALSE(CopyBySelection(*editor));
  EXPECT_EQ(seen.BodyTable, nullptr);
}

}  // namespace
}  // namespace vyr
