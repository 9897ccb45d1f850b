// The secondary data files of the work-file slots over the starter import
// form, with the real data-file reader and writer: which slot may be chosen,
// reading a slot's file, closing a slot, and copying header entries.
#include "editors/bodytools/SecondaryFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/Global.h"
#include "common/datafile/CurrentDataFile.h"
#include "common/datafile/DataFileHooks.h"
#include "common/datafile/DataFileLocks.h"
#include "common/datafile/HeaderFields.h"
#include "common/datafile/WorkFolders.h"
#include "common/db/TableRepair.h"
#include "editors/body/ui/StarterFormTest.h"
#include "editors/bodytools/HeaderCopy.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

namespace fs = std::filesystem;

// Slot 0 holds A1150001 with one item; slot 1 names its copy B1150002,
// not yet read into its work folder.
class SecondaryFilesTest : public test::StarterFormTest {
 protected:
  void SetUp() override {
    StarterFormTest::SetUp();
    if (HasFatalFailure()) return;
    test::AddStarterItems({"1"}, "BOLTS");
    SaveMainFileAndNameACopyInSlot1();
  }
  // The item rows of a data file, read into a folder of their own.
  int ItemsInFile(const std::string& name) {
    const std::string folder = Folder() + "check/";
    PrepareWorkFolder(folder);
    if (!MakeWorkTables(folder, false, false) || !ReadDBDToFolder(Folder() + name, folder, false, false))
      return -1;
    Table item("Item", folder);
    item.Open();
    return item.RecordCount();
  }
  static void AddItemIn(const std::string& folder) {
    Table item("Item", folder);
    item.Open();
    item.Append();
    item.FieldByName("F4").SetAsString("NUTS");
    item.Post();
  }
};

TEST_F(SecondaryFilesTest, ASlotIsChosenOnlyWithAFileOfTheFormsType) {
  struct Case {
    int slot;
    const char* ieType;
    SlotChoice choice;
    const char* label;
  } cases[] = {
      {0, "", SlotChoice::Usable, ""},
      {1, "I", SlotChoice::Usable, ""},
      {1, "E", SlotChoice::OtherIEType, "資料與表單的進出口別不同"},
      {1, "X", SlotChoice::OtherIEType, "資料與表單的進出口別不同"},
      {2, "I", SlotChoice::NoFile, "必須選擇檔案才可按 [確定]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    Global.WorkFileSlots[1].IEType = c.ieType;
    EXPECT_EQ(CheckSlotChoice(c.slot), c.choice);
    EXPECT_EQ(Big5ToUtf8(SlotChoiceText(CheckSlotChoice(c.slot))), c.label);
  }
}

// The first preparation reads the data file; a work folder holding Item
// and Entry is used as it is; a missing file is reported.
TEST_F(SecondaryFilesTest, PreparingReadsTheFileOnceAndReportsAMissingOne) {
  const std::string work = Global.WorkFileSlots[1].WorkFolder;
  ASSERT_TRUE(PrepareSlotWorkFile(1));
  {
    Table item("Item", work);
    item.Open();
    EXPECT_EQ(item.RecordCount(), 1);
  }
  AddItemIn(work);
  ASSERT_TRUE(PrepareSlotWorkFile(1));
  Table item("Item", work);
  item.Open();
  EXPECT_EQ(item.RecordCount(), 2) << "the work folder is reused, not read again";
  EXPECT_TRUE(ui->Texts().empty());

  Global.WorkFileSlots[2].Folder = Folder();
  Global.WorkFileSlots[2].Name = "GONE";
  EXPECT_FALSE(PrepareSlotWorkFile(2));
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_EQ(ui->Texts()[0], "檔案 [" + Folder() + "GONE.DBD] 不存在 !");
}

// A changed slot is written back on closing unless it is read-only; either
// way its work folder goes and the slot is empty.
TEST_F(SecondaryFilesTest, ClosingSavesAChangedWritableSlotAndDiscardsAReadOnlyOne) {
  for (const bool readOnly : {false, true}) {
    SCOPED_TRACE(readOnly);
    TDBDInfo& second = Global.WorkFileSlots[1];
    second.Folder = Folder();
    second.Name = "B1150002";
    second.IEType = "I";
    const std::string work = second.WorkFolder;
    ASSERT_TRUE(PrepareSlotWorkFile(1));
    const int before = ItemsInFile("B1150002.DBD");
    AddItemIn(work);
    second.Modified = true;
    second.ReadOnlySetting = readOnly;
    ASSERT_TRUE(CloseSecondaryFile(1));
    EXPECT_EQ(ItemsInFile("B1150002.DBD"), readOnly ? before : before + 1);
    EXPECT_TRUE(second.Name.empty());
    EXPECT_FALSE(second.Modified);
    EXPECT_EQ(second.WorkFolder, work) << "the slot keeps its work folder";
    EXPECT_FALSE(TableExistsIn("Item", work));
  }
}

// Two open slots hold two locks; closing the secondary one gives back its
// own lock only.
TEST_F(SecondaryFilesTest, ClosingASlotReleasesItsOwnLockOnly) {
  Global.SetDBDToReadOnly = true;
  Global.RecordLoginUser = true;
  Global.OPName = "Mary";
  Global.CurrentSlot = 0;
  CreateDataFileUserLock();
  ASSERT_TRUE(PrepareSlotWorkFile(1));
  Global.CurrentSlot = 1;
  SetCurrentDBDFile(Folder() + "B1150002.DBD");
  CreateDataFileUserLock();
  EXPECT_TRUE(fs::exists(ToFsPath(Folder() + "A1150001.User")));
  EXPECT_TRUE(fs::exists(ToFsPath(Folder() + "B1150002.User")));
  Global.CurrentSlot = 0;
  SetCurrentDBDFile(Folder() + "A1150001.DBD");
  ASSERT_TRUE(CloseSecondaryFile(1));
  EXPECT_FALSE(fs::exists(ToFsPath(Folder() + "B1150002.User")));
  EXPECT_TRUE(fs::exists(ToFsPath(Folder() + "A1150001.User")));
  ReleaseAllUserLocks();
}

// Copying entries: a secondary text replaces the main one; an empty one
// deletes the main entry only when asked to.
TEST_F(SecondaryFilesTest, CopyingAnEntryKeepsOrClearsAMainTextWhenTheSecondIsEmpty) {
  ASSERT_TRUE(PrepareSlotWorkFile(1));
  const std::string secondWork = Global.WorkFileSlots[1].WorkFolder;
  ASSERT_TRUE(WriteEntryFieldIn(secondWork, 10100, "SHIPPER LTD\r\n"));
  Table main("Entry", MainSlotWorkDatabase());
  main.Open();
  Table second("Entry", secondWork);
  second.Open();
  struct Case {
    int entryNo;
    bool keep;
    bool changed;
    const char* after;
  } cases[] = {
      {10100, true, true, "SHIPPER LTD\r\n"},
      {10200, true, false, "OLD\r\n"},
      {10200, false, true, ""},
      {10300, false, false, ""},
  };
  ASSERT_TRUE(WriteEntryField(main, 10200, "OLD\r\n"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entryNo);
    EXPECT_EQ(CopySecondaryEntry(main, second, c.entryNo, c.keep), c.changed);
    EXPECT_EQ(EntryDataText(main, c.entryNo), c.after);
  }
  EXPECT_FALSE(main.Locate("EntryNo", {10200})) << "the emptied entry's row is gone";
  EXPECT_FALSE(StoreMainEntryText(main, 10300, "")) << "no row is made for an empty text";
}

}  // namespace
}  // namespace vyr
