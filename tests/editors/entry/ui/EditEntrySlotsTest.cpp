// The header editor over the main data file and a secondary one (F6), with
// the real data-file reader and writer: each file is stamped and saved from
// its own work folder, whichever is current.
#include <gtest/gtest.h>

#include <QAction>
#include <QPlainTextEdit>
#include <QTest>

#include <filesystem>

#include "common/Global.h"
#include "common/datafile/CurrentDataFile.h"
#include "common/datafile/DataFileHooks.h"
#include "common/datafile/HeaderFields.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/body/ui/StarterFormTest.h"
#include "editors/bodytools/SecondaryFiles.h"
#include "editors/entry/ui/EditEntryFrm.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Trim.h"

namespace vyr {
namespace {

namespace fs = std::filesystem;

constexpr int kInvoiceEntry = 16010;
constexpr int kLastEditUserEntry = 10983;

class EditEntrySlotsTest : public test::StarterFormTest {
 protected:
  void SetUp() override {
    StarterFormTest::SetUp();
    if (HasFatalFailure()) return;
    Global.OPName = "KAO";
    SaveMainFileAndNameACopyInSlot1();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(PrepareSlotWorkFile(1));
    hooks.Install(&BodyToolHooks::ChooseWorkFileSlot, [this] { return chosenSlot; });
  }
  // A header entry as the data file on disk holds it.
  std::string StoredEntry(const std::string& name, int entryNo) {
    const std::string folder = Folder() + "read-" + name + "/";
    fs::create_directories(ToFsPath(folder));
    if (!MakeWorkTables(folder, false, false) ||
        !ReadDBDToFolder(Folder() + name + ".DBD", folder, false, false))
      return "<unreadable>";
    return Trim(ReadEntryFieldIn(folder, entryNo));
  }
  // The invoice number of the main file typed in the editor, then F6 to
  // the secondary file.
  void ChangeMainFileThenTakeTheSecond(TEditEntryFrm& form) {
    ASSERT_TRUE(form.LoadEditorData());
    form.show();
    ASSERT_TRUE(form.Editor().JumpToEntryNo(kInvoiceEntry, false, true));
    form.ShowEntry();
    auto* memo = form.findChild<QPlainTextEdit*>("DataMemo");
    ASSERT_NE(memo, nullptr);
    memo->setFocus();
    memo->selectAll();
    QTest::keyClicks(memo, "INV-MAIN");
    QTest::keyClick(memo, Qt::Key_Tab);
    ASSERT_TRUE(Global.WorkFileSlots[0].Modified);
    chosenSlot = 1;
    QAction* switchFiles = form.findChild<QAction*>("PMSwitchDBDA");
    ASSERT_NE(switchFiles, nullptr);
    switchFiles->trigger();
    ASSERT_EQ(Global.CurrentSlot, 1);
    EXPECT_EQ(SlotWorkDatabase(0), Global.WorkFileSlots[0].WorkFolder);
  }
  test::ScopedHooks hooks;
  int chosenSlot = -1;
};

// The main file is changed, then the secondary file made current: closing
// the editor saves the main file from its own folder, and the secondary
// file's work tables get none of the main file's stamps.
TEST_F(EditEntrySlotsTest, TheMainFileChangedBeforeF6IsSavedFromItsOwnFolder) {
  TEditEntryFrm form;
  ChangeMainFileThenTakeTheSecond(form);
  if (HasFatalFailure()) return;
  form.close();

  EXPECT_TRUE(ui->Texts().empty()) << ui->Texts().front();
  EXPECT_FALSE(Global.WorkFileSlots[0].Modified);
  EXPECT_EQ(StoredEntry("A1150001", kInvoiceEntry), "INV-MAIN");
  EXPECT_EQ(StoredEntry("A1150001", kLastEditUserEntry), "KAO");
  EXPECT_EQ(Trim(ReadEntryFieldIn(Global.WorkFileSlots[1].WorkFolder, kLastEditUserEntry)), "");
  EXPECT_EQ(Trim(ReadEntryFieldIn(Global.WorkFileSlots[1].WorkFolder, kInvoiceEntry)), "");
  EXPECT_EQ(StoredEntry("B1150002", kInvoiceEntry), "");
}

// Abandoning the main file's changes while the secondary file is current
// reads the main file again into its own folder; the secondary file's work
// tables keep what they hold.
TEST_F(EditEntrySlotsTest, AbandoningTheMainFileAfterF6LeavesTheSecondFileAlone) {
  ASSERT_TRUE(WriteEntryFieldIn(Global.WorkFileSlots[1].WorkFolder, kInvoiceEntry, "INV-SECOND"));
  TEditEntryFrm form;
  ChangeMainFileThenTakeTheSecond(form);
  if (HasFatalFailure()) return;
  ui->Answer(mrYes);  // 是不是要放棄修改過的資料 ? for A1150001
  form.PMAbortAllClick();
  EXPECT_FALSE(Global.WorkFileSlots[0].Modified);
  EXPECT_EQ(Trim(ReadEntryFieldIn(Global.WorkFileSlots[0].WorkFolder, kInvoiceEntry)), "");
  EXPECT_EQ(Trim(ReadEntryFieldIn(Global.WorkFileSlots[1].WorkFolder, kInvoiceEntry)), "INV-SECOND");
  form.close();
}

}  // namespace
}  // namespace vyr
