// A data file held read-only in the line-item editor, offscreen over the
// starter import master form with the real data-file writer: for each of
// the three reasons (no right to change data, the slot set read-only, a
// read-only data file) the import tax window takes nothing typed into it,
// no window the editor opens changes a row, and closing asks nothing and
// writes no file. A writable file, typed into the same way, is saved.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "common/Global.h"
#include "common/declaration/TariffNotes.h"
#include "common/forms/ui/MKGrid.h"
#include "editors/StarterWork.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/body/EditButton.h"
#include "editors/body/InvoicePackingTransfer.h"
#include "editors/body/RefTableSetup.h"
#include "editors/body/SpecialWindows.h"
#include "editors/body/ui/ActiveEditor.h"
#include "editors/body/ui/EditBodyFrm.h"
#include "editors/bodytools/ui/ImportTaxFrm.h"
#include "formats/datasave/DataSaveServices.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "support/ScopedHooks.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

enum class Hold { Writable, NoRight, SlotSetting, DataFile };

const char* HoldName(Hold hold) {
  switch (hold) {
    case Hold::Writable: return "writable";
    case Hold::NoRight: return "no right to change data";
    case Hold::SlotSetting: return "slot set read-only";
    case Hold::DataFile: return "read-only data file";
  }
  return "";
}

constexpr Hold kHolds[] = {Hold::Writable, Hold::NoRight, Hold::SlotSetting, Hold::DataFile};

class ReadOnlyFileFormTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    test::BuildStarterImportWork(Folder());
    if (HasFatalFailure()) return;
    InstallDataFileServices();
    saveQuery_ = TariffNotes().OnSaveQuery;
    TariffNotes().OnSaveQuery = true;
    // Item 1 of two rows, item 2 of one.
    test::AddStarterItems({"1", "", "2"}, "BOLTS");
    Global.WorkFileSlots[0].Modified = false;
  }
  void TearDown() override {
    TariffNotes().OnSaveQuery = saveQuery_;
    Global.WorkFileSlots[0].Modified = false;
    Global.EditBodyFixForm = false;
    Global.Settings.Switches["EditBodyFixForm"] = false;
    test::ResetDataFileServices();
    ProgramTest::TearDown();
  }
  static void HoldFile(Hold hold) {
    Global.CanUpdate = hold != Hold::NoRight;
    Global.WorkFileSlots[0].ReadOnlySetting = hold == Hold::SlotSetting;
    Global.DataFileReadOnly = hold == Hold::DataFile;
  }
  // The editor on the screen asked for, its read-only state its own.
  static TMKGrid* Open(TEditBodyFrm& form, bool declaration) {
    Global.EditBodyFixForm = declaration;
    Global.Settings.Switches["EditBodyFixForm"] = declaration;
    TMKGrid* grid = test::OpenActiveEditor(form);
    if (grid == nullptr) return nullptr;
    return form.findChild<TMKGrid*>(declaration ? "ISEditMKGrid" : "DataMKGrid");
  }
  // Every field of every row of the item body and the header.
  static std::vector<std::string> Contents() {
    std::vector<std::string> rows;
    for (const char* name : {"Item", "Entry", "Packing"}) {
      Table table(name, Global.WorkDataPath);
      table.Open();
      for (table.First(); !table.Eof(); table.Next()) {
        std::string row = name;
        for (int field = 0; field < table.FieldCount(); ++field) row += "|" + table.Fields(field).AsString();
        rows.push_back(row);
      }
    }
    return rows;
  }
  bool saveQuery_ = true;
  std::string DataFile() const { return Folder() + "A1150001.DBD"; }
  // Alt+X: a writable, changed file is asked about (Yes) and written.
  void CloseWithAltX(TEditBodyFrm& form, QWidget* focus, Hold hold) {
    const std::size_t before = ui->Messages().size();
    if (hold == Hold::Writable) ui->Answer(mrYes);
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    focus->setFocus();
    QTest::keyClick(focus, Qt::Key_X, Qt::AltModifier);
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(Global.WorkFileSlots[0].Modified);
    EXPECT_EQ(std::filesystem::exists(ToFsPath(DataFile())), hold == Hold::Writable);
    std::size_t questions = 0;
    for (std::size_t at = before; at < ui->Messages().size(); ++at)
      if (ui->Messages()[at].Buttons != mbOK) ++questions;
    EXPECT_EQ(questions, hold == Hold::Writable ? 1u : 0u);
  }
};

// The tariff field's button opens the import tax window ("#200(1)"); a
// goods tax amount typed there, by keys or however else it reached the
// edit, goes into a writable file's row only. The window opens by Alt+D
// and by the button "..." beside the tariff edit.
TEST_F(ReadOnlyFileFormTest, TheImportTaxWindowTakesNothingIntoAReadOnlyFile) {
  {
    Table defs("CB22", Global.WorkMainPath);
    defs.Open();
    test::SetLookup(defs, 9, "", "", {}, "N", "#200(1)");
  }
  // The goods tax note, which the window writes as typed.
  FindDatabase(Global.WorkDataPath)->AddColumns("Item", {FieldDef{"F102", FieldKind::String, 20}});
  test::ScopedHooks hooks;
  hooks.Install(&SpecialWindowHooks::ImportTaxWindow, RunImportTaxForm);
  for (const Hold hold : kHolds)
    for (const bool byButton : {false, true}) {
      SCOPED_TRACE(std::string(HoldName(hold)) + (byButton ? ", button" : ", Alt+D"));
      HoldFile(hold);
      std::filesystem::remove(ToFsPath(DataFile()));
      {
        Table item("Item", Global.WorkDataPath);
        item.Open();
        item.Edit();
        item.FieldByName("F102").SetAsString("");
        item.Post();
      }
      Global.WorkFileSlots[0].Modified = false;
      const std::vector<std::string> before = Contents();
      TEditBodyFrm form;
      ASSERT_NE(Open(form, true), nullptr);
      EXPECT_EQ(form.ReadOnlyData, hold != Hold::Writable);
      form.Tables().Body()->SetRecNo(1);
      int windows = 0;
      bool editReadOnly = false;
      std::string field;
      QTimer::singleShot(0, [&] {
        auto* window = qobject_cast<TImportTaxFrm*>(QApplication::activeModalWidget());
        if (window == nullptr) return;
        ++windows;
        QLineEdit* amount = window->EditOf(102);
        if (amount != nullptr) {
          field = "F102";
          editReadOnly = amount->isReadOnly();
          amount->setFocus();
          QTest::keyClicks(amount, "123");
          amount->setText("123");
          window->EditExit(amount);
        }
        window->findChild<QPushButton*>("CloseTaxBtn")->click();
      });
      auto* tariff = form.findChild<QLineEdit*>("F9_15");
      ASSERT_NE(tariff, nullptr);
      tariff->setFocus();
      if (byButton)
        form.findChild<QPushButton*>("F9SBtn")->click();
      else
        QTest::keyClick(tariff, Qt::Key_D, Qt::AltModifier);
      EXPECT_EQ(windows, 1);
      EXPECT_EQ(editReadOnly, hold != Hold::Writable);
      form.Tables().Body()->SetRecNo(1);
      ASSERT_FALSE(field.empty());
      EXPECT_EQ(Trim(form.Tables().Body()->FieldByName(field).AsString()).empty(), hold != Hold::Writable);
      CloseWithAltX(form, tariff, hold);
      if (hold != Hold::Writable) {
        EXPECT_EQ(Contents(), before);
      }
    }
}

// Records that a window opened and answers it with OK, its settings as they
// came: whatever such a window would do then, on a read-only file the
// command must not get that far, or the window must write nothing.
template <class Set, class Result, class... Args>
void RecordOpening(test::ScopedHooks& hooks, std::function<Result(Args...)> Set::*member, const char* name,
                   std::vector<std::string>& opened) {
  hooks.Install(member, [&opened, name](Args...) -> Result {
    opened.push_back(name);
    if constexpr (std::is_same_v<Result, int>)
      return kDialogOK;
    else if constexpr (!std::is_void_v<Result>)
      return Result{};
  });
}

// The one-row and vehicle windows as a user leaves them: every field typed
// over, the check box turned and OK.
class TypedRowWindow : public FieldTableWindow {
 public:
  TypedRowWindow() { FieldTable = {{4, ""}, {9, ""}}; }
  int ShowModal() override {
    for (FieldTableRow& row : FieldTable) row.Data = "TYPED";
    return 1;
  }
};
class TypedCarWindow : public CarDataWindow {
 public:
  TypedCarWindow() { FieldTable = {{4, ""}}; }
  int ShowModal() override {
    for (FieldTableRow& row : FieldTable) row.Data = "TYPED";
    BodyNumbers = {"VIN1", "VIN2", "VIN3"};
    CopyCarNo10830 = !CopyCarNo10830;
    BlockName10860 = "TYPED";
    return 1;
  }
};

// Every command of the editor, from its menus, keys and speed buttons, on
// both screens: on a read-only file none opens a window that writes into
// the body or the header except the windows that show a row and take
// nothing back, no row changes and closing asks nothing and writes nothing.
TEST_F(ReadOnlyFileFormTest, NoCommandChangesAReadOnlyFile) {
  std::vector<std::string> opened;
  test::ScopedHooks hooks;
#define VYR_RECORD(set, member) RecordOpening(hooks, &set::member, #member, opened)
  VYR_RECORD(BodyToolHooks, PerCartonQuantity);
  VYR_RECORD(BodyToolHooks, StatConversion);
  VYR_RECORD(BodyToolHooks, GoodsTax);
  VYR_RECORD(BodyToolHooks, HsMap);
  VYR_RECORD(BodyToolHooks, AdvancedTransfer);
  VYR_RECORD(BodyToolHooks, BlankRows);
  VYR_RECORD(BodyToolHooks, ItemCopies);
  VYR_RECORD(BodyToolHooks, AdvanceDataCopy);
  VYR_RECORD(BodyToolHooks, LookupRefDB);
  VYR_RECORD(BodyToolHooks, WriteBackToRefDB);
  VYR_RECORD(BodyToolHooks, TradeItemTransfer);
  VYR_RECORD(BodyToolHooks, DeclarationParameters);
  VYR_RECORD(BodyToolHooks, DispatchNetWeight);
  VYR_RECORD(BodyToolHooks, SumNetWeight);
  VYR_RECORD(BodyToolHooks, TransPakgCNo2ECFA);
  VYR_RECORD(BodyToolHooks, DispatchCCCode);
  VYR_RECORD(BodyToolHooks, IPSelection);
  VYR_RECORD(BodyToolHooks, AddBodyField);
  VYR_RECORD(BodyToolHooks, BodyReplaceData);
  VYR_RECORD(BodyToolHooks, BodySort);
  VYR_RECORD(BodyToolHooks, FillString);
  VYR_RECORD(BodyToolHooks, FieldOperator);
  VYR_RECORD(BodyToolHooks, BodyDelete);
  VYR_RECORD(BodyToolHooks, FillSequence);
  VYR_RECORD(BodyToolHooks, SetCartonNumbers);
  VYR_RECORD(BodyToolHooks, RenumberCartons);
  VYR_RECORD(BodyToolHooks, BreakDown);
  VYR_RECORD(BodyToolHooks, SumDescription);
  VYR_RECORD(SpecialWindowHooks, ImportTaxWindow);
  VYR_RECORD(EditButtonHooks, ChoosePicture);
  VYR_RECORD(EditButtonHooks, ChooseReferenceRow);
  VYR_RECORD(EditButtonHooks, ChooseTariffRow);
#undef VYR_RECORD
  // The transfer between invoice and packing list is a command of its own,
  // its window the choices dialog recorded above.
  hooks.Install(&BodyToolHooks::TransferInvoicePacking, [](BodyEditor& editor) {
    TransferMemory memory;
    return TransferInvoicePacking(editor, Global.WorkDataPath, memory);
  });
  // The row windows open to show the item; what is typed there stays there.
  hooks.Install(&SpecialWindowHooks::BodyDataWindow, [&opened](const std::string&) {
    opened.push_back("BodyDataWindow");
    return std::unique_ptr<FieldTableWindow>(new TypedRowWindow);
  });
  hooks.Install(&SpecialWindowHooks::CarDataWindowOf, [&opened](const std::string&) {
    opened.push_back("CarDataWindowOf");
    return std::unique_ptr<CarDataWindow>(new TypedCarWindow);
  });
  hooks.Install(&BodyToolHooks::VehicleNumbers, [&opened](VehicleNumbersDialog& dialog) {
    opened.push_back("VehicleNumbers");
    dialog.BodyNumbers = {"VIN1", "VIN2", "VIN3"};
    dialog.CopyToDescription = !dialog.CopyToDescription;
    return kDialogOK;
  });
  // Commands that leave the editor or only look are not run here.
  static const std::set<std::string> kLeaving = {"ExitSBtn",        "AbortAndExit", "ToMainMenu",
                                                 "MenuFileManager", "EditEntryKey", "EditEntrySBtn"};
  // The tariff field's button opens a special window: in turn the import
  // taxes, the one-row window and the vehicle data.
  const struct {
    Hold hold;
    const char* formula;
  } cases[] = {{Hold::NoRight, "#200(1)"}, {Hold::SlotSetting, "#200(90)"}, {Hold::DataFile, "#200(2)"}};
  for (const auto& c : cases)
    for (const bool declaration : {false, true}) {
      const Hold hold = c.hold;
      SCOPED_TRACE(std::string(HoldName(hold)) + ", " + c.formula +
                   (declaration ? ", declaration screen" : ", grid screen"));
      {
        Table defs("CB22", Global.WorkMainPath);
        defs.Open();
        test::SetLookup(defs, 9, "", "", {}, "N", c.formula);
      }
      HoldFile(hold);
      const std::vector<std::string> before = Contents();
      opened.clear();
      TEditBodyFrm form;
      TMKGrid* grid = Open(form, declaration);
      ASSERT_NE(grid, nullptr);
      ASSERT_TRUE(form.ReadOnlyData);
      // A window the hooks above do not stand in for is closed at once and
      // named.
      std::vector<std::string> modal;
      QTimer closer;
      closer.setInterval(0);
      QObject::connect(&closer, &QTimer::timeout, [&modal, &form] {
        QWidget* window = QApplication::activeModalWidget();
        if (window == nullptr || window == &form) return;
        modal.push_back(window->objectName().isEmpty() ? window->metaObject()->className()
                                                       : window->objectName().toStdString());
        window->close();
      });
      closer.start();
      std::vector<std::string> run;
      for (QAction* action : form.findChildren<QAction*>()) {
        const std::string name = action->objectName().toStdString();
        if (name.empty() || kLeaving.count(name) > 0 || !form.isVisible()) continue;
        run.push_back(name);
        form.Tables().Body()->SetRecNo(1);
        // Alt+D and the database button serve the focused tariff edit.
        if (auto* tariff = form.findChild<QLineEdit*>("F9_15"); tariff != nullptr && tariff->isVisible())
          tariff->setFocus();
        action->trigger();
        QApplication::processEvents();
        ASSERT_TRUE(form.isVisible()) << name << " closed the editor";
      }
      for (QPushButton* button : form.findChildren<QPushButton*>()) {
        const std::string name = button->objectName().toStdString();
        if (name.empty() || kLeaving.count(name) > 0 || !button->isVisible() || !button->isEnabled())
          continue;
        run.push_back(name);
        form.Tables().Body()->SetRecNo(1);
        button->click();
        QApplication::processEvents();
        ASSERT_TRUE(form.isVisible()) << name << " closed the editor";
      }
      closer.stop();
      EXPECT_GT(run.size(), 50u);
      // The deposit window shows the header read only; the calculator, the
      // calendar, the print's dialog and the item number to go to write
      // nothing.
      static const std::set<std::string> kLooking = {"SetDepositFrm", "SCalculatorFrm", "CalendarFrm",
                                                     "PrintForm", "QInputDialog"};
      for (const std::string& window : modal)
        EXPECT_EQ(kLooking.count(window), 1u) << "window " << window << " opened";
      ASSERT_TRUE(form.isVisible()) << "a command closed the editor";
      // The windows that show the row open, and the declaration parameters,
      // which take nothing on such a file; so does the choice of the form's
      // columns, which changes the form, not the file.
      static const std::set<std::string> kShowing = {"BodyDataWindow",        "CarDataWindowOf",
                                                     "VehicleNumbers",        "ImportTaxWindow",
                                                     "DeclarationParameters", "AddBodyField"};
      for (const std::string& window : opened)
        EXPECT_EQ(kShowing.count(window), 1u) << window << " opened on a read-only file";
      EXPECT_FALSE(Global.WorkFileSlots[0].Modified);
      CloseWithAltX(form, grid, hold);
      EXPECT_EQ(Contents(), before);
    }
}

}  // namespace
}  // namespace vyr
