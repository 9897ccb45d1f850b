// The window of the work-file slots and the header copy offscreen, over the
// starter import form with the real data-file reader and writer.
#include "editors/bodytools/ui/SwitchDBDFileFrm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <filesystem>

#include "common/Global.h"
#include "common/datafile/CurrentDataFile.h"
#include "common/datafile/DataFileStamps.h"
#include "common/datafile/HeaderFields.h"
#include "common/db/TableRepair.h"
#include "editors/body/SlotSwitch.h"
#include "editors/body/ui/StarterFormTest.h"
#include "editors/bodytools/HeaderCopy.h"
#include "editors/bodytools/SecondaryFiles.h"
#include "editors/bodytools/ui/Copy2EntryFrm.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"

namespace vyr {
namespace {

namespace fs = std::filesystem;

class SwitchDBDFileFrmTest : public test::StarterFormTest {
 protected:
  void SetUp() override {
    StarterFormTest::SetUp();
    if (HasFatalFailure()) return;
    SaveMainFile();
    if (HasFatalFailure()) return;
    fs::copy_file(ToFsPath(Folder() + "A1150001.DBD"), ToFsPath(Folder() + "B1150002.DBD"));
    Global.WorkFileSlots[1].WorkFolder = Folder() + "data/Data1/";
    Global.WorkFileSlots[2].WorkFolder = Folder() + "data/Data2/";
    // The file manager's slot-opening mode, as the user takes B1150002.
    hooks.Install(&SecondaryFileHooks::OpenIntoSlot, [this](int slot) {
      opened.push_back(slot);
      TDBDInfo& info = Global.WorkFileSlots[static_cast<std::size_t>(slot)];
      info.Folder = Folder();
      info.Name = "B1150002";
      info.IEType = ieType;
      info.Customer = "ACME";
      return true;
    });
  }
  // B1150002 held by slot 1 and read into its work folder.
  bool ReadSecondFileIntoSlot1() {
    TDBDInfo& second = Global.WorkFileSlots[1];
    second.Folder = Folder();
    second.Name = "B1150002";
    second.IEType = "I";
    second.ReadOnlySetting = false;
    return PrepareSlotWorkFile(1);
  }
  template <class Widget>
  static Widget* Child(QWidget& form, const char* name) {
    auto* widget = form.findChild<Widget*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  test::ScopedHooks hooks;
  std::vector<int> opened;
  std::string ieType = "I";
};

// A slot is filled through the file manager, chosen only with the form's
// type, and OK (never Enter or Alt+O while it is disabled) reads it and names
// it as the result.
TEST_F(SwitchDBDFileFrmTest, AFileOpenedIntoASlotIsChosenOnlyWithTheFormsType) {
  for (const char* type : {"E", "I"}) {
    SCOPED_TRACE(type);
    ieType = type;
    Global.WorkFileSlots[2] = TDBDInfo{};
    Global.WorkFileSlots[2].WorkFolder = Folder() + "data/Data2/";
    TSwitchDBDFileFrm form;
    form.show();
    EXPECT_TRUE(Child<QRadioButton>(form, "RadioButton0")->isChecked());
    EXPECT_EQ(Child<QLineEdit>(form, "Edit0")->text(), "A1150001");
    QTest::mouseClick(Child<QRadioButton>(form, "RadioButton2"), Qt::LeftButton);
    ASSERT_EQ(form.SelectedSlot(), 2);
    EXPECT_TRUE(Child<QPushButton>(form, "OpenDBDBtn")->isVisible());
    EXPECT_FALSE(Child<QPushButton>(form, "CloseDBDBtn")->isVisible());
    EXPECT_FALSE(Child<QPushButton>(form, "OKBtn")->isEnabled());
    EXPECT_FALSE(Child<QCheckBox>(form, "CheckBox2")->isEnabled());

    QTest::keyClick(&form, Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(opened.back(), 2);
    EXPECT_EQ(Child<QLineEdit>(form, "Edit2")->text(), "B1150002");
    EXPECT_EQ(Child<QLineEdit>(form, "EditP2")->text(), "ACME");
    EXPECT_TRUE(Child<QCheckBox>(form, "CheckBox2")->isEnabled());
    EXPECT_TRUE(Child<QPushButton>(form, "CloseDBDBtn")->isVisible());
    const bool usable = std::string(type) == "I";
    EXPECT_EQ(Child<QPushButton>(form, "OKBtn")->isEnabled(), usable);
    EXPECT_EQ(Child<QPushButton>(form, "CopyEntryBtn")->isVisible(), usable);
    EXPECT_EQ(Child<QLabel>(form, "OkLabel")->isVisible(), !usable);
    if (!usable) {
      EXPECT_EQ(Child<QLabel>(form, "OkLabel")->text(), QStringLiteral("資料與表單的進出口別不同"));
      QTest::keyClick(&form, Qt::Key_Return);
      QTest::keyClick(&form, Qt::Key_O, Qt::AltModifier);
      EXPECT_TRUE(form.isVisible());
      EXPECT_EQ(form.result(), 0);
      continue;
    }
    QTest::keyClick(&form, Qt::Key_Return);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.ResultSlot, 2);
    Table item("Item", Global.WorkFileSlots[2].WorkFolder);
    item.Open();
    EXPECT_EQ(item.RecordCount(), 0) << "the slot's file was read into its work folder";
  }
  EXPECT_TRUE(ui->Texts().empty());
}

// Closing a slot empties its row; OK on a slot whose file has gone is
// refused with the message and closes with Cancel.
TEST_F(SwitchDBDFileFrmTest, ClosingEmptiesTheRowAndAMissingFileCancels) {
  TDBDInfo& second = Global.WorkFileSlots[1];
  second.Folder = Folder();
  second.Name = "B1150002";
  second.IEType = "I";
  {
    TSwitchDBDFileFrm form;
    form.show();
    form.SelectSlot(1);
    Child<QPushButton>(form, "CloseDBDBtn")->click();
    EXPECT_TRUE(second.Name.empty());
    EXPECT_TRUE(Child<QLineEdit>(form, "Edit1")->text().isEmpty());
    EXPECT_TRUE(Child<QPushButton>(form, "OpenDBDBtn")->isVisible());
  }
  second.Folder = Folder();
  second.Name = "GONE";
  second.IEType = "I";
  TSwitchDBDFileFrm form;
  form.show();
  form.SelectSlot(1);
  Child<QPushButton>(form, "OKBtn")->click();
  EXPECT_EQ(form.result(), QDialog::Rejected);
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_EQ(ui->Texts()[0], "檔案 [" + Folder() + "GONE.DBD] 不存在 !");
}

// The file the program works on is not closed under it: the window says to
// go back to the main file first, and the work folder stays whole, so the
// file still saves; back on the main file, it closes.
TEST_F(SwitchDBDFileFrmTest, TheCurrentSecondaryFileIsNotClosedUnderTheProgram) {
  TDBDInfo& second = Global.WorkFileSlots[1];
  ASSERT_TRUE(ReadSecondFileIntoSlot1());
  ASSERT_TRUE(MakeSlotCurrent(1));
  {
    TSwitchDBDFileFrm form;
    form.show();
    ASSERT_EQ(form.SelectedSlot(), 1);
    Child<QPushButton>(form, "CloseDBDBtn")->click();
    ASSERT_EQ(ui->Texts().size(), 1u);
    EXPECT_EQ(
        ui->Texts()[0],
        "檔案 [B1150002] 正在使用中，不能關閉 !\r\n請先選 [檔案 0] 按 [確定] 回到主檔，再關閉這個檔案。");
    EXPECT_EQ(Child<QLineEdit>(form, "Edit1")->text(), "B1150002");
  }
  EXPECT_EQ(Global.CurrentSlot, 1);
  EXPECT_TRUE(TableExistsIn("Entry", second.WorkFolder));
  EXPECT_TRUE(SaveSlotWorkFileToDBD(1));

  ASSERT_TRUE(MakeSlotCurrent(0));
  TSwitchDBDFileFrm form;
  form.show();
  form.SelectSlot(1);
  Child<QPushButton>(form, "CloseDBDBtn")->click();
  EXPECT_TRUE(second.Name.empty());
  EXPECT_EQ(ui->Texts().size(), 1u);
}

// The header copy: one entry replaced, then the save question on leaving:
// Cancel stays, Yes writes the main data file.
TEST_F(SwitchDBDFileFrmTest, HeaderCopyAsksToSaveTheChangedMainFileOnLeaving) {
  TDBDInfo& second = Global.WorkFileSlots[1];
  ASSERT_TRUE(ReadSecondFileIntoSlot1());
  Global.WorkFormNo = HeaderCopyForms("").front().FormNo;
  const std::vector<HeaderCopyEntry> formEntries = HeaderCopyFormEntries(Global.WorkFormNo);
  ASSERT_FALSE(formEntries.empty());
  const int entryNo = formEntries.front().EntryNo;
  ASSERT_TRUE(WriteEntryFieldIn(second.WorkFolder, entryNo, "FROM SECOND\r\n"));

  TCopy2EntryFrm form(1);
  form.show();
  EXPECT_EQ(form.CurrentEntryNo(), entryNo);
  EXPECT_EQ(Child<QPlainTextEdit>(form, "SecondMemo")->toPlainText(), "FROM SECOND");
  EXPECT_FALSE(Child<QPushButton>(form, "SaveDBDFileBtn")->isVisible());
  Child<QPushButton>(form, "OverWriteBtn")->click();
  EXPECT_EQ(Child<QPlainTextEdit>(form, "MasterMemo")->toPlainText(), "FROM SECOND");
  EXPECT_TRUE(Child<QPushButton>(form, "SaveDBDFileBtn")->isVisible());
  {
    Table main("Entry", MainSlotWorkDatabase());
    main.Open();
    EXPECT_EQ(EntryDataText(main, entryNo), "FROM SECOND\r\n");
  }

  // An edit of the main memo is stored as the focus leaves it.
  Child<QPushButton>(form, "SaveDBDFileBtn")->hide();
  auto* memo = Child<QPlainTextEdit>(form, "MasterMemo");
  memo->setPlainText("EDITED");
  QFocusEvent leave(QEvent::FocusOut);
  QApplication::sendEvent(memo, &leave);
  EXPECT_TRUE(Child<QPushButton>(form, "SaveDBDFileBtn")->isVisibleTo(&form));
  {
    Table main("Entry", MainSlotWorkDatabase());
    main.Open();
    EXPECT_EQ(EntryDataText(main, entryNo), "EDITED\r\n");
  }

  ui->Answer(mrCancel);
  Child<QPushButton>(form, "ExitBtn")->click();
  EXPECT_TRUE(form.isVisible());
  const auto written = fs::last_write_time(ToFsPath(Folder() + "A1150001.DBD"));
  fs::last_write_time(ToFsPath(Folder() + "A1150001.DBD"), written - std::chrono::hours(1));
  // The time set back is what the main slot saw of its file, not another's save.
  RememberDataFileStamp(MainSlotWorkDatabase(), Folder() + "A1150001.DBD");
  ui->Answer(mrYes);
  Child<QPushButton>(form, "ExitBtn")->click();
  EXPECT_FALSE(form.isVisible());
  EXPECT_GT(fs::last_write_time(ToFsPath(Folder() + "A1150001.DBD")), written - std::chrono::hours(1));
  ASSERT_EQ(ui->Texts().size(), 2u);
  EXPECT_NE(ui->Texts()[0].find("主檔資料已被更改"), std::string::npos);
}

// A double click on the form list picks the form through the
// form-description window, and the list goes to the form picked.
TEST_F(SwitchDBDFileFrmTest, HeaderCopyPicksItsFormThroughTheDescriptions) {
  ASSERT_TRUE(ReadSecondFileIntoSlot1());
  {
    // A second master form beside the starter's own.
    Table cb20("CB20", Global.WorkMainPath);
    cb20.Open();
    cb20.Last();
    const std::int64_t last = cb20.FieldByName("FormNo").AsInteger();
    cb20.Append();
    cb20.FieldByName("FormNo").SetAsInteger(last + 1);
    cb20.FieldByName("FormName").SetAsString("SECOND");
    cb20.FieldByName("MasterForm").SetAsBoolean(true);
    cb20.Post();
  }
  const std::vector<HeaderCopyForm> forms = HeaderCopyForms("");
  ASSERT_GE(forms.size(), 2u);
  Global.WorkFormNo = forms.front().FormNo;
  TCopy2EntryFrm form(1);
  auto* list = Child<QTableWidget>(form, "FormNoDBGrid");
  ASSERT_EQ(list->currentRow(), 0);
  QString picked;
  QTimer::singleShot(0, [&picked] {
    QWidget* picker = QApplication::activeModalWidget();
    ASSERT_NE(picker, nullptr);
    ASSERT_EQ(picker->objectName(), "FormDescFrm");
    auto* grid = picker->findChild<QTableWidget*>("FormNoDBGrid");
    grid->setCurrentCell(grid->rowCount() - 1, 0);
    picked = grid->item(grid->rowCount() - 1, 0)->text();
    picker->findChild<QPushButton*>("OKBtn")->click();
  });
  form.FormNoDBGridDblClick();
  EXPECT_EQ(list->item(list->currentRow(), 0)->text(), picked);
  EXPECT_NE(list->currentRow(), 0);
}

}  // namespace
}  // namespace vyr
