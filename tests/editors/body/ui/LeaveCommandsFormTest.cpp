// The line-item editor's commands that throw the edits away or leave for
// another tool, offscreen over the starter import master form, with the
// real data-file writer and reader.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <filesystem>

#include <string>
#include <vector>

#include "common/Global.h"
#include "common/OpenDialog.h"
#include "common/datafile/CurrentDataFile.h"
#include "common/datafile/HeaderFields.h"
#include "common/datafile/RoleFields.h"
#include "common/forms/ui/MKGrid.h"
#include "common/search/SearchResults.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/body/ui/ActiveEditor.h"
#include "editors/body/ui/EditBodyFrm.h"
#include "editors/body/ui/StarterFormTest.h"
#include "editors/formula/BodyFormula.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "session/workfiles/WorkFileHooks.h"
#include "shell/declparams/ui/SetImportExportFrm.h"
#include "support/ScopedHooks.h"

namespace vyr {
namespace {

class LeaveCommandsFormTest : public test::StarterFormTest {
 protected:
  void SetUp() override {
    StarterFormTest::SetUp();
    if (HasFatalFailure()) return;
    Global.WorkFileSlots[0].Folder = Folder();
    ASSERT_TRUE(SaveSlotWorkFileToDBD(0));
    Global.WorkFileSlots[0].Modified = false;
  }
  // An item row typed into the editor's body: the work file is changed.
  void AddItem(TEditBodyFrm& form) {
    Table* item = form.Tables().Body();
    item->Append();
    item->FieldByName(Global.Roles.BodyField("IV00")).SetAsString("1");
    item->FieldByName("F4").SetAsString("BOLTS");
    item->Post();
  }
  int StoredItems() {
    Table stored("Item", Global.WorkDataPath);
    stored.Open();
    return stored.RecordCount();
  }
  QAction* Command(TEditBodyFrm& form, const char* name) { return form.findChild<QAction*>(name); }
};

// 放棄修改並離開 asks about each changed work file. Yes for the file shown
// reads it again and leaves; No keeps the edits and the editor with its
// tables; Cancel, even after a Yes, reads nothing again.
TEST_F(LeaveCommandsFormTest, AbandoningAsksPerChangedFile) {
  struct Case {
    std::vector<int> answers;
    bool otherSlotChanged;
    bool reloaded, open;
  };
  const Case cases[] = {
      {{mrYes}, false, true, false},      {{mrNo}, false, false, true},
      {{mrCancel}, false, false, true},   {{mrYes, mrCancel}, true, false, true},
      {{mrYes, mrNo}, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.answers));
    TDBDInfo& other = Global.WorkFileSlots[3];
    other.Modified = c.otherSlotChanged;
    other.Customer = "C3";
    other.Name = "B1150003";
    TEditBodyFrm form;
    ASSERT_TRUE(form.LoadLayoutTables());
    form.show();
    AddItem(form);
    ASSERT_TRUE(Global.WorkFileSlots[0].Modified);
    for (const int answer : c.answers) ui->Answer(answer);
    const std::size_t before = ui->Messages().size();
    Command(form, "AbortAndExit")->trigger();
    ASSERT_EQ(ui->Messages().size(), before + c.answers.size());
    if (c.otherSlotChanged) {
      EXPECT_EQ(ui->Texts()[before + 1],
                "客戶 [C3] 的 [B1150003] 已經過修改 !\r\n是不是要放棄修改過的資料 ?");
    }
    EXPECT_EQ(form.isVisible(), c.open);
    EXPECT_EQ(form.Tables().IsOpen(), c.open);
    EXPECT_EQ(Global.WorkFileSlots[0].Modified, !c.reloaded);
    EXPECT_EQ(other.Modified, c.otherSlotChanged);
    if (c.open) {
      EXPECT_EQ(form.Tables().Body()->RecordCount(), 1);
    }
    other.Modified = Global.WorkFileSlots[0].Modified = false;
    form.close();
    EXPECT_EQ(StoredItems(), c.reloaded ? 0 : 1);
    Table item("Item", Global.WorkDataPath);
    item.EmptyTable();
  }
}

// The price column's title names the file's currency (the field's unit
// shown on the left), the header's currency is USD.
class DeclParamsFormTest : public LeaveCommandsFormTest {
 protected:
  void SetUp() override {
    LeaveCommandsFormTest::SetUp();
    if (HasFatalFailure()) return;
    priceField = Global.Roles.BodyField("IV02");
    ASSERT_FALSE(priceField.empty());
    Table cb22d("CB22D", Global.WorkDataPath);
    cb22d.Open();
    ASSERT_TRUE(
        cb22d.Locate("Type;FieldNo", {Variant("I"), Variant(std::int64_t{std::stoi(priceField.substr(1))})}));
    cb22d.Edit();
    cb22d.FieldByName("UnitLength").SetAsInteger(3);
    cb22d.FieldByName("UnitPosition").SetAsString("L");
    cb22d.FieldByName("DefaultUnit").SetAsString("USD");
    cb22d.Post();
    ASSERT_TRUE(WriteWorkEntryField(Global.Roles.EntryField("EY00"), "USD"));
  }
  std::string PriceTitle(TEditBodyFrm& form) {
    for (const TMKGridColumn& column : form.findChild<TMKGrid*>("DataMKGrid")->Columns())
      if (column.FieldName == priceField) return Big5ToUtf8(column.Title);
    return "(no price column)";
  }
  std::string priceField;
};

// F3 opens the parameters dialog; a currency changed there from USD to EUR
// turns the price title 單價(USD) into 單價(EUR), and the file is changed.
TEST_F(DeclParamsFormTest, ACurrencyChangedInTheDialogRenamesThePriceTitles) {
  test::ScopedHooks hooks;
  int opened = 0;
  hooks.Install(&BodyToolHooks::DeclarationParameters, [&opened] {
    ++opened;
    WriteWorkEntryField(Global.Roles.EntryField("EY00"), "EUR");
    return kDialogOK;
  });
  TEditBodyFrm form;
  TMKGrid* grid = test::OpenActiveEditor(form);
  ASSERT_NE(grid, nullptr);
  const std::string before = PriceTitle(form);
  ASSERT_NE(before.find("(USD)"), std::string::npos) << before;
  QTest::keyClick(grid, Qt::Key_F3);
  EXPECT_EQ(opened, 1);
  std::string after = before;
  after.replace(after.find("(USD)"), 5, "(EUR)");
  EXPECT_EQ(PriceTitle(form), after);
  // The computations take the new currency.
  ASSERT_NE(form.Tables().Cells(), nullptr);
  EXPECT_EQ(form.Tables().Cells()->Formula().Params.Currency, "EUR");
  EXPECT_TRUE(Global.WorkFileSlots[0].Modified);
  Global.WorkFileSlots[0].Modified = false;
  form.close();
}

// Through the real dialog of a combined import and export declaration:
// the currency typed into its box and OK give the same titles.
TEST_F(DeclParamsFormTest, TheRealDialogChangesTheCurrency) {
  test::ScopedHooks hooks;
  hooks.Install(&BodyToolHooks::DeclarationParameters, RunDeclarationParameters);
  ASSERT_TRUE(WriteWorkEntryField(Global.Roles.EntryField("EY27"), "TA"));
  TEditBodyFrm form;
  ASSERT_TRUE(form.LoadLayoutTables());
  form.show();
  bool shown = false;
  QTimer::singleShot(0, [&shown] {
    auto* dialog = qobject_cast<TSetImportExportFrm*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    shown = true;
    auto* currency = dialog->findChild<QLineEdit*>("CurrencyEdit");
    currency->setText("EUR");
    emit currency->editingFinished();
    dialog->findChild<QPushButton*>("OKBtn")->click();
  });
  form.findChild<QAction*>("DoParameter")->trigger();
  EXPECT_TRUE(shown);
  EXPECT_EQ(ReadWorkEntryField(Global.Roles.EntryField("EY00")), "EUR");
  EXPECT_NE(PriceTitle(form).find("(EUR)"), std::string::npos) << PriceTitle(form);
  Global.WorkFileSlots[0].Modified = false;
  form.close();
}

// An import declaration opens its own dialog; a currency typed there and
// cancelled leaves the header as it was.
TEST_F(DeclParamsFormTest, TheImportDialogCancelledLeavesTheHeader) {
  test::ScopedHooks hooks;
  hooks.Install(&BodyToolHooks::DeclarationParameters, RunDeclarationParameters);
  const std::string currency = ReadWorkEntryField(Global.Roles.EntryField("EY00"));
  TEditBodyFrm form;
  ASSERT_TRUE(form.LoadLayoutTables());
  form.show();
  QString opened;
  QTimer::singleShot(0, [&opened] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (dialog == nullptr) return;
    opened = dialog->objectName();
    auto* box = dialog->findChild<QLineEdit*>("CurrencyEdit");
    box->setText("EUR");
    emit box->editingFinished();
    dialog->findChild<QPushButton*>("CancelBtn")->click();
  });
  form.findChild<QAction*>("DoParameter")->trigger();
  EXPECT_EQ(opened, "SetImportParameterFrm");
  EXPECT_EQ(ReadWorkEntryField(Global.Roles.EntryField("EY00")), currency);
  Global.WorkFileSlots[0].Modified = false;
  form.close();
}

// The WQ export shows only with the table EDI310 and the setting
// Export_EDI310, and is disabled while no export window is installed; the
// exchange-rate command likewise.
TEST_F(LeaveCommandsFormTest, TheExportAndRateEntriesFollowTheirWindows) {
  test::ScopedHooks hooks;
  for (const bool installed : {false, true}) {
    hooks.Install(&BodyToolHooks::OpenWQEDIExport, installed ? std::function<void()>([] {}) : nullptr);
    hooks.Install(&BodyToolHooks::OpenRateDatabase, installed ? std::function<void()>([] {}) : nullptr);
    for (const bool table : {false, true})
      for (const bool setting : {false, true}) {
        Global.HasEDI310 = table;
        Global.Settings.Switches["Export_EDI310"] = setting;
        TEditBodyFrm form;
        EXPECT_EQ(Command(form, "ExportWQEDIData")->isVisible(), table && setting);
        // A hidden action counts as disabled too.
        EXPECT_EQ(Command(form, "ExportWQEDIData")->isEnabled(), installed && table && setting);
        EXPECT_EQ(Command(form, "DoRate")->isEnabled(), installed);
      }
  }
}

// The WQ export and the check save a changed file first (Yes), and open
// after the write; No throws the edits away with one question and closes
// the editor, opening nothing.
TEST_F(LeaveCommandsFormTest, TheExportAndTheCheckSaveFirst) {
  test::ScopedHooks hooks;
  std::vector<bool> changedWhenOpened;
  const auto opened = [&changedWhenOpened] { changedWhenOpened.push_back(Global.WorkFileSlots[0].Modified); };
  hooks.Install(&BodyToolHooks::OpenWQEDIExport, opened);
  hooks.Install(&BodyToolHooks::OpenLogicalCheck, [&opened](const std::string&) { opened(); });
  for (const char* command : {"ExportWQEDIData", "DoLogicalCheck"})
    for (const int answer : {mrYes, mrNo}) {
      SCOPED_TRACE(std::string(command) + " " + std::to_string(answer));
      changedWhenOpened.clear();
      TEditBodyFrm form;
      ASSERT_TRUE(form.LoadLayoutTables());
      form.show();
      AddItem(form);
      ui->Answer(answer);
      const std::size_t before = ui->Messages().size();
      Command(form, command)->trigger();
      EXPECT_EQ(ui->Messages().size(), before + 1) << "the save question only";
      EXPECT_EQ(changedWhenOpened, answer == mrYes ? std::vector<bool>{false} : std::vector<bool>{});
      EXPECT_EQ(form.isVisible(), answer == mrYes);
      EXPECT_FALSE(Global.WorkFileSlots[0].Modified);
      EXPECT_EQ(StoredItems(), answer == mrYes ? 1 : 0);
      form.close();
      Table item("Item", Global.WorkDataPath);
      item.EmptyTable();
      ASSERT_TRUE(SaveSlotWorkFileToDBD(0));
    }
}

// F1 opens the editor's help page, except on the form list.
TEST_F(LeaveCommandsFormTest, F1OpensTheEditorsHelpPage) {
  std::vector<int> pages;
  InstallHelpPageHook([&pages](int page) { pages.push_back(page); });
  TEditBodyFrm form;
  TMKGrid* grid = test::OpenActiveEditor(form);
  ASSERT_NE(grid, nullptr);
  QTest::keyClick(grid, Qt::Key_F1);
  auto* formList = form.findChild<QWidget*>("FormNoDBGrid");
  formList->setFocus();
  QTest::keyClick(formList, Qt::Key_F1);
  InstallHelpPageHook(nullptr);
  EXPECT_EQ(pages, std::vector<int>{2012});
  form.close();
}

// The file-manager button over the data file A1150001 holding one item
// BOLTS.
class OtherFileFormTest : public LeaveCommandsFormTest {
 protected:
  void SetUp() override {
    LeaveCommandsFormTest::SetUp();
    if (HasFatalFailure()) return;
    Global.OpenDataPath = Folder() + "A1150001.DBD";
    Global.OpenDataFolder = Folder();
    Global.OpenDataName = "A1150001.DBD";
    Table item("Item", Global.WorkDataPath);
    item.Open();
    item.Append();
    item.FieldByName(Global.Roles.BodyField("IV00")).SetAsString("1");
    item.FieldByName("F4").SetAsString("BOLTS");
    item.Post();
    ASSERT_TRUE(SaveSlotWorkFileToDBD(0));
  }
  test::ScopedHooks hooks;
};

// A work folder whose field definitions the file manager left unreadable
// is read again from the data file; when that file is gone too, no data
// file is open and the editor closes.
TEST_F(OtherFileFormTest, ABrokenWorkFolderIsReadAgainFromTheDataFile) {
  Global.FileManager = true;
  for (const bool fileKept : {true, false}) {
    SCOPED_TRACE(fileKept);
    hooks.Install(&WorkFileHooks::ShowFileManager, [fileKept](int, int) {
      FindDatabase(Global.WorkDataPath)->DeleteTable("CB22D");
      Table("Item", Global.WorkDataPath).EmptyTable();
      if (!fileKept) std::filesystem::remove(ToFsPath(Global.OpenDataPath));
      return FileManagerResult{};
    });
    TEditBodyFrm form;
    ASSERT_TRUE(form.LoadLayoutTables());
    form.show();
    form.findChild<QPushButton*>("LoadDataSBtn")->click();
    EXPECT_EQ(form.isVisible(), fileKept);
    EXPECT_EQ(Global.OpenDataPath.empty(), !fileKept);
    if (fileKept) {
      ASSERT_NE(form.Tables().Body(), nullptr);
      EXPECT_EQ(form.Tables().Body()->RecordCount(), 1);
      EXPECT_EQ(form.Tables().Body()->FieldByName("F4").AsString(), "BOLTS");
    }
    form.close();
  }
}

// Without the file manager a new name typed in the open dialog starts a
// data file from the work folder, written at once.
TEST_F(OtherFileFormTest, ANewFileNamedInTheOpenDialogIsWrittenAtOnce) {
  Global.FileManager = false;
  InstallOpenDialog([this](const OpenDialogRequest&) { return OpenDialogAnswer(Folder() + "Fresh.DBD"); });
  TEditBodyFrm form;
  ASSERT_TRUE(form.LoadLayoutTables());
  form.show();
  ui->Answer(mrYes);  // 確定要建立新的資料檔嗎 ?
  form.findChild<QPushButton*>("LoadDataSBtn")->click();
  InstallOpenDialog(nullptr);
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(Global.OpenDataPath, Folder() + "Fresh.DBD");
  EXPECT_TRUE(std::filesystem::exists(ToFsPath(Folder() + "Fresh.DBD")));
  EXPECT_TRUE(Global.WorkFileSaved);
  form.close();
}

// The keys of the editor's commands each run their command, those that
// change the file not on a read-only one; Alt+X leaves the editor.
TEST_F(LeaveCommandsFormTest, TheCommandKeysRunTheirCommands) {
  test::ScopedHooks hooks;
  hooks.Install(&BodyToolHooks::OpenRateDatabase, [] {});
  hooks.Install(&BodyToolHooks::DeclarationParameters, [] { return 0; });
  // The transfers' keys reach their commands once their windows are there.
  hooks.Install(&BodyToolHooks::TransferInvoicePacking, [](BodyEditor&) { return false; });
  hooks.Install(&BodyToolHooks::AdvancedTransfer, [](AdvancedTransferDialog&) { return kDialogCancel; });
  hooks.Install(&BodyToolHooks::DispatchNetWeight, [](NetWeightApportionDialog&) { return kDialogCancel; });
  hooks.Install(&BodyToolHooks::DispatchCCCode, [](DetailTariffDialog&) { return kDialogCancel; });
  hooks.Install(&BodyToolHooks::DisableHideField, [](DisableHideFieldDialog&) { return kDialogCancel; });
  hooks.Install(&BodyToolHooks::AddBodyField, [](AddBodyFieldDialog&) { return kDialogCancel; });
  hooks.Install(&BodyToolHooks::EditBodyParam, [](EditBodyParamDialog&) { return kDialogCancel; });
  hooks.Install(&BodyToolHooks::BodySortAndSearch, [](BodySortAndSearchDialog&) { return kDialogCancel; });
  hooks.Install(&BodyToolHooks::BodyReplaceData, [](BodyReplaceDialog&) { return kDialogCancel; });
  hooks.Install(&BodyToolHooks::FieldOperator, [](FieldOperatorDialog&) { return kDialogCancel; });
  hooks.Install(&BodyToolHooks::FillString, [](FillStringDialog&) { return kDialogCancel; });
  hooks.Install(&BodyToolHooks::BodyDelete, [](BodyDeleteDialog&) { return kDialogCancel; });
  hooks.Install(&BodyToolHooks::FillSequence, [](FillSequenceDialog&) { return kDialogCancel; });
  Global.Settings.Switches["F4AbortAndExit"] = true;
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* command;
    bool changesFile;
  };
  const Case cases[] = {
      // First: the header editor (F12) and the abandon read the file again.
      {Qt::Key_Return, Qt::AltModifier, "JumpToNextItem", false},
      {Qt::Key_Equal, Qt::AltModifier, "InsertOneItem", true},
      {Qt::Key_Plus, Qt::AltModifier | Qt::KeypadModifier, "InsertOneItem", true},
      {Qt::Key_Minus, Qt::AltModifier, "DeleteItem", true},
      {Qt::Key_Minus, Qt::AltModifier | Qt::KeypadModifier, "DeleteItem", true},
      {Qt::Key_J, Qt::AltModifier, "CopyOneItem", true},
      {Qt::Key_M, Qt::ControlModifier, "CopyOneField", true},
      {Qt::Key_N, Qt::AltModifier, "FillSEQ", true},
      {Qt::Key_S, Qt::ControlModifier, "SaveMenuItem", true},
      {Qt::Key_F6, Qt::ShiftModifier, "SaveMenuItem", true},
      {Qt::Key_A, Qt::AltModifier, "DoSumTotal", true},
      {Qt::Key_F4, Qt::ControlModifier, "DoSumTotal", true},
      {Qt::Key_A, Qt::ControlModifier | Qt::AltModifier, "DoSubSumTotal", true},
      {Qt::Key_C, Qt::AltModifier, "DoSubTotal", true},
      {Qt::Key_R, Qt::AltModifier, "RenumberNo", true},
      {Qt::Key_F2, Qt::ControlModifier, "RenumberNo", true},
      {Qt::Key_8, Qt::AltModifier, "Calculator", false},
      {Qt::Key_F10, Qt::ShiftModifier, "Calculator", false},
      {Qt::Key_F1, Qt::NoModifier, "DoHelp", false},
      {Qt::Key_F2, Qt::NoModifier, "DoRate", false},
      {Qt::Key_F3, Qt::NoModifier, "DoParameter", false},
      {Qt::Key_T, Qt::AltModifier, "pMenuDoIPTransfer", true},
      {Qt::Key_F1, Qt::ShiftModifier, "pMenuDoIPTransfer", true},
      {Qt::Key_T, Qt::ControlModifier | Qt::AltModifier, "pMenuAdvanceIPTransfer", true},
      {Qt::Key_G, Qt::AltModifier, "DispatchNetWeightMenuItem", false},
      {Qt::Key_G, Qt::ControlModifier, "DispatchCCCodeMenuItem", false},
      {Qt::Key_1, Qt::AltModifier, "Calendar", false},
      {Qt::Key_F9, Qt::ShiftModifier, "Calendar", false},
      {Qt::Key_Return, Qt::ControlModifier, "MoveToNextField", false},
      {Qt::Key_Return, Qt::ShiftModifier, "MoveToNextField", false},
      {Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier, "MoveToPriorField", false},
      {Qt::Key_Tab, Qt::ControlModifier, "MoveToNextColumn", false},
      {Qt::Key_H, Qt::ControlModifier | Qt::AltModifier, "SetHideField", false},
      {Qt::Key_H, Qt::AltModifier | Qt::ShiftModifier, "AddFormBodyField", false},
      {Qt::Key_P, Qt::ControlModifier, "EditFieldParameters", false},
      {Qt::Key_F3, Qt::ControlModifier, "EditFieldParameters", true},
      {Qt::Key_Q, Qt::ControlModifier, "ConvertToStatQuantityFromQuantity", true},
      {Qt::Key_W, Qt::ControlModifier, "ConvertToStatQuantityFromNetWeight", true},
      {Qt::Key_F11, Qt::NoModifier, "PreviewSBtn", false},
      // The header editor reads the file again, with its own read-only state.
      {Qt::Key_F12, Qt::NoModifier, "EditEntryKey", false},
      {Qt::Key_F12, Qt::ControlModifier, "EditEntryKey", false},
      {Qt::Key_F9, Qt::ControlModifier, "HideColumnKey", false},
      {Qt::Key_H, Qt::ControlModifier, "HideColumnKey", false},
      {Qt::Key_6, Qt::AltModifier, "JumperKey", false},
      {Qt::Key_J, Qt::ControlModifier, "CopyOneLine", true},
      {Qt::Key_D, Qt::AltModifier, "PartLookUp_Alt_D", true},
      {Qt::Key_D, Qt::AltModifier | Qt::ShiftModifier, "AllLookUp_Alt_Shift_D", true},
      {Qt::Key_D, Qt::ControlModifier, "PartLookUp_Ctrl_D", true},
      {Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier, "AllLookUp_Ctrl_Shift_D", true},
      // These commands refuse a read-only file themselves.
      {Qt::Key_N, Qt::ControlModifier, "InsertRowMenuItem", false},
      {Qt::Key_Y, Qt::ControlModifier, "DeleteRowMenuItem", false},
      {Qt::Key_2, Qt::ControlModifier, "InsertFieldMenuItem", false},
      {Qt::Key_6, Qt::ControlModifier, "DeleteFieldMenuItem", false},
      {Qt::Key_L, Qt::AltModifier, "SMSetLineMark", false},
      {Qt::Key_B, Qt::AltModifier, "SelBlockMark", false},
      {Qt::Key_Down, Qt::ShiftModifier, "SMEnlargeLineMark", false},
      {Qt::Key_Up, Qt::ShiftModifier, "SMReduceLineMark", false},
      {Qt::Key_Up, Qt::AltModifier, "SMMoveLineMarkUp", false},
      {Qt::Key_Down, Qt::AltModifier, "SMMoveLineMarkDown", false},
      {Qt::Key_U, Qt::AltModifier, "SMCancelMark", false},
      {Qt::Key_Y, Qt::AltModifier, "CutKeyAltY", false},
      {Qt::Key_P, Qt::AltModifier, "AltPKey", false},
      {Qt::Key_O, Qt::AltModifier, "AltOKey", false},
      {Qt::Key_W, Qt::AltModifier, "AltWKey", false},
      {Qt::Key_F5, Qt::NoModifier, "DoLogicalCheck", false},
      {Qt::Key_F10, Qt::ControlModifier, "ShowAllColumnsKey", false},
      {Qt::Key_Left, Qt::AltModifier, "FormListKey", false},
      {Qt::Key_Right, Qt::AltModifier, "DataGridKey", false},
      {Qt::Key_C, Qt::ControlModifier, "SMCopy", false},
      {Qt::Key_X, Qt::ControlModifier, "SMCut", true},
      {Qt::Key_E, Qt::ControlModifier, "SMErase", true},
      {Qt::Key_V, Qt::ControlModifier, "SMPaste", true},
      {Qt::Key_O, Qt::ControlModifier, "SMOverlay", true},
      {Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier, "SMSpaceOverlay", true},
      {Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier, "SMSpaceLinePaste", true},
      {Qt::Key_V, Qt::AltModifier, "MoveBlock", true},
      {Qt::Key_S, Qt::AltModifier, "SortOrSearchField", true},
      {Qt::Key_I, Qt::AltModifier, "ReplaceData", true},
      {Qt::Key_5, Qt::AltModifier, "Field4Operator", true},
      {Qt::Key_Q, Qt::AltModifier, "Field4Operator", true},
      {Qt::Key_F, Qt::AltModifier, "DoFillString", true},
      {Qt::Key_F9, Qt::NoModifier, "DoFillString", true},
      // Each twice: the form list and the grid screen come back.
      {Qt::Key_F7, Qt::NoModifier, "DoShowAndHideForm", false},
      {Qt::Key_F7, Qt::NoModifier, "DoShowAndHideForm", false},
      {Qt::Key_F7, Qt::ShiftModifier, "SMenuSpecialEdit", false},
      {Qt::Key_F7, Qt::ShiftModifier, "SMenuSpecialEdit", false},
      {Qt::Key_F7, Qt::ControlModifier, "FOCCBoxKey", false},
      {Qt::Key_F4, Qt::NoModifier, "AbortAndExit", false},
  };
  for (const bool readOnly : {false, true}) {
    TEditBodyFrm form;
    TMKGrid* grid = test::OpenActiveEditor(form);
    ASSERT_NE(grid, nullptr);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.command) + (readOnly ? " read-only" : ""));
      // Each key on the file's state: the commands that read the file again
      // (the header editor, the abandon) also read that state again.
      form.ReadOnlyData = readOnly;
      int runs = 0;
      const auto counter =
          QObject::connect(Command(form, c.command), &QAction::triggered, [&runs] { ++runs; });
      // The abandon asked about the changed file keeps it (No).
      const bool abandon = std::string(c.command) == "AbortAndExit";
      Global.WorkFileSlots[0].Modified = abandon;
      if (abandon) ui->Answer(mrNo);
      // The editor active again for the key; a dialog the command opens is
      // closed at once.
      form.activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
      grid->setFocus();
      QTimer::singleShot(0, [] {
        if (QWidget* dialog = QApplication::activeModalWidget()) dialog->close();
      });
      QTest::keyClick(grid, c.key, c.modifiers);
      // A key that opened no dialog leaves the closer waiting: it runs now,
      // not in a later test's dialog.
      QCoreApplication::processEvents();
      QObject::disconnect(counter);
      EXPECT_EQ(runs, readOnly && c.changesFile ? 0 : 1);
      EXPECT_TRUE(form.isVisible());
    }
    Global.WorkFileSlots[0].Modified = false;
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QTest::keyClick(grid, Qt::Key_X, Qt::AltModifier);
    EXPECT_FALSE(form.isVisible());
  }
  // Without F4AbortAndExit the abandon is Shift+F4.
  Global.Settings.Switches["F4AbortAndExit"] = false;
  TEditBodyFrm form;
  EXPECT_EQ(Command(form, "AbortAndExit")->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F4));
}

// Without changes the command just leaves, asking nothing.
TEST_F(LeaveCommandsFormTest, AbandoningAnUnchangedFileLeaves) {
  TEditBodyFrm form;
  ASSERT_TRUE(form.LoadLayoutTables());
  form.show();
  Command(form, "AbortAndExit")->trigger();
  EXPECT_TRUE(ui->Messages().empty());
  EXPECT_FALSE(form.isVisible());
}

}  // namespace
}  // namespace vyr
