// The header editor's save on a shared database after another workstation
// saved the same data file: answered by reading the file again, the editor
// shows what was read and goes on editing it; answered by another name, the
// edits go to the new file. The real data-file reader and writer, on a
// shared local database and on the MariaDB test server.
#include <gtest/gtest.h>

#include <QAction>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTest>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "common/Global.h"
#include "common/SaveDialog.h"
#include "common/datafile/CurrentDataFile.h"
#include "common/datafile/DataFileHooks.h"
#include "common/datafile/HeaderFields.h"
#include "editors/body/ui/StarterFormTest.h"
#include "editors/entry/ui/EditEntryFrm.h"
#include "platform/db/Database.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"
#include "session/openfile/OpenFile.h"
#include "session/workfiles/SaveAs.h"
#include "support/DbTestSupport.h"
#include "support/ScopedHooks.h"

namespace vyr {
namespace {

namespace fs = std::filesystem;

constexpr int kInvoiceNoEntry = 16010;
constexpr int kSecondEntry = 16006;

class EditEntryRereadTest : public test::StarterFormTest, public ::testing::WithParamInterface<std::string> {
 protected:
  void SetUp() override {
    StarterFormTest::SetUp();
    if (HasFatalFailure()) return;
    if (GetParam() == "MariaDB") {
      DatabaseParams server;
      if (!test::MariaDbTestParams(server)) GTEST_SKIP() << "MariaDB half skipped: no test server";
      server_ = std::make_unique<test::ServerDatabase>(server, "hdrreread");
      RegisterDatabase("VYR", server_->Params());
      Global.DatabaseMode = 1;
    } else {
      // A local database other workstations reach over the network.
      Global.DatabaseIsShared = true;
    }
    Global.WorkFileSlots[0].WorkFolder = Global.WorkDataPath;
    SetCurrentDBDFile(File());
    ASSERT_TRUE(SaveSlotWorkFileToDBD(0));
    Global.WorkFileSlots[0].Modified = false;
    // As the program's wiring does.
    hooks.Install(&DataFileHooks::ReloadChangedDataFile, ReloadDataFile);
    hooks.Install(&DataFileHooks::SaveChangedDataFileAs,
                  [](const std::string&) { return SaveOpenDataFileAs(); });
  }
  void TearDown() override {
    CloseAllDatabases();
    server_.reset();
    StarterFormTest::TearDown();
  }

  std::string File() const { return Folder() + "A1150001.DBD"; }

  // The other workstation reads the file into a work folder of its own,
  // writes its invoice number and one more entry, and saves.
  void TheOtherWorkstationSaves() {
    const std::string theirs = Folder() + "theirs/";
    fs::create_directories(ToFsPath(theirs));
    ASSERT_TRUE(MakeWorkTables(theirs, false, false));
    ASSERT_TRUE(ReadDBDToFolder(File(), theirs, false, false));
    ASSERT_TRUE(WriteEntryFieldIn(theirs, kInvoiceNoEntry, "INV-THEIRS"));
    ASSERT_TRUE(WriteEntryFieldIn(theirs, kSecondEntry, "WS2"));
    ASSERT_TRUE(WriteDBDFile(theirs, File(), false, false, false, false, false, false));
    ASSERT_EQ(StoredEntry(File(), kInvoiceNoEntry), "INV-THEIRS");
  }

  // A header entry as the data file on disk holds it.
  std::string StoredEntry(const std::string& file, int entryNo) {
    const std::string folder = Folder() + "read" + std::to_string(++reads_) + "/";
    fs::create_directories(ToFsPath(folder));
    if (!MakeWorkTables(folder, false, false) || !ReadDBDToFolder(file, folder, false, false))
      return "<unreadable>";
    return Trim(ReadEntryFieldIn(folder, entryNo));
  }

  // The entry's value typed in the editor's input, then Tab unless the
  // input is to keep it.
  static void Type(TEditEntryFrm& form, int entryNo, const char* text, bool leave = true) {
    ASSERT_TRUE(form.Editor().JumpToEntryNo(entryNo, false, true));
    form.ShowEntry();
    auto* memo = form.findChild<QPlainTextEdit*>("DataMemo");
    ASSERT_NE(memo, nullptr);
    memo->setFocus();
    memo->selectAll();
    QTest::keyClicks(memo, text);
    if (leave) QTest::keyClick(memo, Qt::Key_Tab);
  }
  static std::string InInput(TEditEntryFrm& form) {
    return Trim(Big5FromQt(form.findChild<QPlainTextEdit*>("DataMemo")->toPlainText()));
  }

  // What the entry list shows as the entry's value.
  static std::string Shown(TEditEntryFrm& form, int entryNo) {
    auto* grid = form.findChild<QTableWidget*>("EntryDataMKGrid");
    for (int row = 0; row < grid->rowCount(); ++row)
      if (grid->item(row, 0)->text() == QString::number(entryNo))
        return Trim(Big5FromQt(grid->item(row, 3)->text()));
    return "<not listed>";
  }

  bool SaveFailureShown() const {
    for (const std::string& text : ui->Texts())
      if (text.find("儲存失敗") != std::string::npos) return true;
    return false;
  }

  test::ScopedHooks hooks;
  std::unique_ptr<test::ServerDatabase> server_;
  int reads_ = 0;
};

// Answered "read it again" at Ctrl+S or at the way back to the main menu,
// the editor stays, lists what the other workstation saved and says no save
// failed; what is typed next is saved over their save.
TEST_P(EditEntryRereadTest, ReadAgainAtASaveTheEditorShowsTheOtherSaveAndEditsIt) {
  struct Road {
    const char* Name;
    std::function<void(TEditEntryFrm&)> Save;
  };
  const Road roads[] = {
      {"Ctrl+S", [](TEditEntryFrm& form) { form.findChild<QAction*>("PMSaveData")->trigger(); }},
      {"to the main menu", [](TEditEntryFrm& form) { form.findChild<QAction*>("ToMainMenu")->trigger(); }},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.Name);
    TEditEntryFrm form;
    ASSERT_TRUE(form.LoadEditorData());
    form.show();
    Type(form, kSecondEntry, "WS1");
    Type(form, kInvoiceNoEntry, "INV-OURS", false);
    if (HasFatalFailure()) return;
    TheOtherWorkstationSaves();
    if (HasFatalFailure()) return;

    ui->Answer(mrYes);  // save
    ui->Answer(mrYes);  // drop ours and read their save again
    road.Save(form);
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(SaveFailureShown()) << ui->Texts().back();
    EXPECT_FALSE(Global.WorkFileSlots[0].Modified);
    EXPECT_EQ(Shown(form, kInvoiceNoEntry), "INV-THEIRS");
    EXPECT_EQ(Shown(form, kSecondEntry), "WS2");
    EXPECT_EQ(form.Editor().CurrentEntryNo, kInvoiceNoEntry);
    EXPECT_EQ(InInput(form), "INV-THEIRS");
    ASSERT_NE(form.Editor().EntryTable(), nullptr);

    Type(form, kInvoiceNoEntry, "INV-NEXT");
    if (HasFatalFailure()) return;
    ui->Answer(mrYes);
    form.findChild<QAction*>("PMSaveData")->trigger();
    EXPECT_FALSE(SaveFailureShown()) << ui->Texts().back();
    EXPECT_EQ(StoredEntry(File(), kInvoiceNoEntry), "INV-NEXT");
    EXPECT_EQ(StoredEntry(File(), kSecondEntry), "WS2");
    form.findChild<QAction*>("ToMainMenu")->trigger();
    EXPECT_FALSE(form.isVisible());
  }
}

// Answered "another name", the new file holds this editor's work and the
// other workstation's file stays theirs; the editor goes on with the new
// file and says no save failed.
TEST_P(EditEntryRereadTest, SavedUnderAnotherNameTheEditorGoesOnWithTheNewFile) {
  TEditEntryFrm form;
  ASSERT_TRUE(form.LoadEditorData());
  form.show();
  Type(form, kInvoiceNoEntry, "INV-OURS");
  if (HasFatalFailure()) return;
  TheOtherWorkstationSaves();
  if (HasFatalFailure()) return;
  const std::string renamed = Folder() + "A1150002.DBD";
  InstallSaveDialog([&renamed](const SaveDialogRequest&) { return renamed; });

  ui->Answer(mrYes);  // save
  ui->Answer(mrNo);   // keep ours under another name
  form.findChild<QAction*>("PMSaveData")->trigger();
  InstallSaveDialog(nullptr);
  EXPECT_FALSE(SaveFailureShown()) << ui->Texts().back();
  EXPECT_EQ(Global.OpenDataPath, renamed);
  EXPECT_EQ(Shown(form, kInvoiceNoEntry), "INV-OURS");
  EXPECT_EQ(StoredEntry(renamed, kInvoiceNoEntry), "INV-OURS");
  EXPECT_EQ(StoredEntry(File(), kInvoiceNoEntry), "INV-THEIRS");

  Type(form, kInvoiceNoEntry, "INV-NEXT");
  if (HasFatalFailure()) return;
  ui->Answer(mrYes);
  form.findChild<QAction*>("ToMainMenu")->trigger();
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(StoredEntry(renamed, kInvoiceNoEntry), "INV-NEXT");
  EXPECT_EQ(StoredEntry(File(), kInvoiceNoEntry), "INV-THEIRS");
}

INSTANTIATE_TEST_SUITE_P(Engines, EditEntryRereadTest, ::testing::Values("SQLite", "MariaDB"),
                         test::EngineName);

}  // namespace
}  // namespace vyr
