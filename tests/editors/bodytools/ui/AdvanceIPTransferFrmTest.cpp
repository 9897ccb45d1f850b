// The advanced invoice/packing transfer window offscreen: the grids and
// buttons over the work copies, the selection dialog it asks, and the line-item
// editor's command that keeps the copies only on OK.
#include "editors/bodytools/ui/AdvanceIPTransferFrm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <filesystem>

#include "common/Global.h"
#include "editors/StarterWork.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/body/ui/EditBodyFrm.h"
#include "editors/bodytools/ui/IPSelectionFrm.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Trim.h"
#include "support/ScopedHooks.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class AdvanceIPTransferFrmTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    test::BuildStarterImportWork(Folder());
    if (HasFatalFailure()) return;
    Global.WorkSourcePath = Folder() + "source/";
    std::filesystem::create_directories(ToFsPath(Global.WorkSourcePath));
    *Global.Roles.TextRole("IV00") = "F1";
    *Global.Roles.TextRole("PK00") = "F1";
    // The item numbers of invoice and packing list are each other's targets.
    Table cb22("CB22", Global.WorkMainPath);
    cb22.Open();
    for (const char* type : {"I", "P"}) {
      if (cb22.Locate("Type;FieldNo", {Variant(std::string(type)), Variant(std::int64_t{1})})) {
        cb22.Edit();
      } else {
        cb22.Append();
        cb22.FieldByName("Type").SetAsString(type);
        cb22.FieldByName("FieldNo").SetAsInteger(1);
        cb22.FieldByName("FieldName").SetAsString(std::string("NO ") + type);
      }
      cb22.FieldByName("TransferNo").SetAsInteger(1);
      cb22.Post();
    }
    Global.SysGridDoneColor = 0x00FFFF;
    hooks.Install(&BodyToolHooks::AdvancedTransfer, RunAdvanceIPTransferForm);
    hooks.Install(&BodyToolHooks::IPSelection, RunIPSelectionForm);
  }
  std::vector<std::string> Marks(const std::string& folder, const char* name) {
    Table table(name, folder);
    table.Open();
    std::vector<std::string> marks;
    for (table.First(); !table.Eof(); table.Next()) marks.push_back(Trim(table.FieldByName("F1").AsString()));
    return marks;
  }
  // Runs the editor's command; inside the window, act and then press the
  // button named.
  void RunCommand(std::function<void(QDialog&)> act, const char* close) {
    TEditBodyFrm editor;
    ASSERT_TRUE(editor.LoadLayoutTables());
    editor.show();
    QAction* command = editor.findChild<QAction*>("pMenuAdvanceIPTransfer");
    ASSERT_NE(command, nullptr);
    ASSERT_TRUE(command->isEnabled());
    QTimer::singleShot(0, [act, close] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      ASSERT_EQ(dialog->objectName(), "AdvanceIPTransferFrm");
      act(*dialog);
      dialog->findChild<QPushButton*>(close)->click();
    });
    command->trigger();
  }
  test::ScopedHooks hooks;
};

TEST_F(AdvanceIPTransferFrmTest, TheEditorKeepsTheWindowsWorkOnlyOnOK) {
  test::AddStarterItems({"1", "", "2"});
  // The whole first item goes to the packing list; the transfer's own
  // question is answered in its dialog.
  const auto transferFirstItem = [](QDialog& dialog) {
    auto* items = dialog.findChild<QTableWidget*>("ItemDBGrid");
    ASSERT_EQ(items->rowCount(), 3);
    items->selectRow(0);
    QTimer::singleShot(0, [] {
      QWidget* selection = QApplication::activeModalWidget();
      ASSERT_NE(selection, nullptr);
      ASSERT_EQ(selection->objectName(), "IPSelectionFrm");
      selection->findChild<QPushButton*>("OKBtn")->click();
    });
    dialog.findChild<QPushButton*>("OneToPackingSBtn")->click();
    // The continuation row has nothing to copy and makes no row.
    EXPECT_EQ(dialog.findChild<QTableWidget*>("PackingDBGrid")->rowCount(), 1);
    // The copied rows are drawn done.
    EXPECT_EQ(items->item(0, 0)->background().color(), items->item(1, 0)->background().color());
    EXPECT_NE(items->item(0, 0)->background().color(), items->item(2, 0)->background().color());
  };
  RunCommand(transferFirstItem, "CancelSBtn");
  EXPECT_TRUE(Marks(Global.WorkDataPath, "Packing").empty());
  RunCommand(transferFirstItem, "OKSBtn");
  EXPECT_EQ(Marks(Global.WorkDataPath, "Packing"), std::vector<std::string>{"1"});
  // The marks are cleared and the copies are gone.
  Table item("Item", Global.WorkDataPath);
  item.Open();
  for (item.First(); !item.Eof(); item.Next()) EXPECT_FALSE(item.FieldByName("FA").AsBoolean());
  EXPECT_FALSE(FindDatabase(Global.WorkSourcePath)->TableExists("Item"));
}

TEST_F(AdvanceIPTransferFrmTest, BlankRowsAndWholeItemsByButtonAndKey) {
  test::AddStarterItems({"1", "", "2"});
  RunCommand(
      [](QDialog& dialog) {
        auto* items = dialog.findChild<QTableWidget*>("ItemDBGrid");
        items->setCurrentCell(1, 0);
        dialog.findChild<QPushButton*>("ItemDeleteBitBtn")->click();
        ASSERT_EQ(items->rowCount(), 1);
        items->setCurrentCell(0, 0);
        QTest::keyClick(items, Qt::Key_Insert);
        EXPECT_EQ(items->rowCount(), 2);
      },
      "OKSBtn");
  EXPECT_EQ(Marks(Global.WorkDataPath, "Item"), (std::vector<std::string>{"", "2"}));
}

TEST_F(AdvanceIPTransferFrmTest, TheSelectionDialogHandsBackTargetsAndPerCartonWithoutSubtotals) {
  TransferSelectionDialog values;
  values.SubtotalChoice = TransferSelectionDialog::UseSubtotal;
  TIPSelectionFrm form(values);
  form.findChild<QCheckBox*>("Obj2CBox")->setChecked(true);
  form.findChild<QCheckBox*>("DoCartonCBox")->setChecked(true);
  form.findChild<QCheckBox*>("ClearCBox")->setChecked(true);
  form.OKBtnClick();
  EXPECT_TRUE(form.Result.Target1 && form.Result.Target2 && form.Result.PerCarton && form.Result.ClearFirst);
  EXPECT_EQ(form.Result.SubtotalChoice, TransferSelectionDialog::NoSubtotal);
  // Choosing subtotals again drops the per-carton conversion.
  form.findChild<QRadioButton*>("Total1RBtn")->setChecked(true);
  EXPECT_FALSE(form.findChild<QCheckBox*>("DoCartonCBox")->isChecked());
}

}  // namespace
}  // namespace vyr
