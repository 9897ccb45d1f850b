// The breakdown window offscreen over the starter form's work tables,
// reached from the line-item editor's command.
#include "editors/bodytools/ui/BreakDownFrm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "common/Global.h"
#include "common/WorkTables.h"
#include "editors/StarterWork.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/body/ui/EditBodyFrm.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "support/ScopedHooks.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

// The fixture puts a small packing list behind the breakdown window, so the tests can trace what
// the window reads, calculates and stores.
class BreakDownFrmTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    test::BuildStarterImportWork(Folder());
    // A fatal assertion in a called function returns only from that function, so SetUp checks for
    // it here. Without the check the steps below would run on work tables that were never built.
    if (HasFatalFailure()) return;
    // The starter form's packing list has only its item number: carton,
    // quantity and breakdown text fields are added.
    FindDatabase(Global.WorkDataPath)
        ->AddColumns("Packing", {FieldDef{"F6", FieldKind::String, 20}, FieldDef{"F7", FieldKind::String, 20},
                                 FieldDef{"F8", FieldKind::String, 60}});
    *Global.Roles.TextRole("PK00") = "F1";
    *Global.Roles.TextRole("PK01") = "F6";
    *Global.Roles.TextRole("PK03") = "F7";
    *Global.Roles.TextRole("PK13") = "F8";
    *Global.Roles.NumberRole("EY22") = 9022;
    // The roles above decide which column the program reads for each purpose, so these rows fill
    // exactly those columns: F1 the item number, F6 the carton range, F7 the quantity and F8 the
    // text.
    Table packing("Packing", Global.WorkDataPath);
    packing.Open();
    // One item spread over three rows: only the first has a number, and the empty numbers below
    // continue it. Cartons 1-2 are two cartons, and 5 PCS in each of them gives the 10 PCS of the
    // first row.
    for (const auto& [no, carton, qty, text] :
         std::vector<std::tuple<const char*, const char*, const char*, const char*>>{
             {"1", "1-2", "10 PCS", "STYLE NO. A"},
             {"", "", "", "COLOR/SIZE  S   M"},
             {"", "", "5 PCS", "RED         1   4"}})
      test::AppendRow(packing, {{"F1", no}, {"F6", carton}, {"F7", qty}, {"F8", text}});
    // The editor's command reaches the window through this hook. It is installed last, when the
    // tables the window works on are ready.
    hooks.Install(&BodyToolHooks::BreakDown, RunBreakDownForm);
  }
  // The whole text of the header entry that keeps the tables.
  static std::string StoredTables() {
    // Entry number 9022 is the one given to role EY22 in SetUp. Without such a record the result
    // is an empty string, which is how a test sees that nothing was stored.
    Table entry("Entry", Global.WorkDataPath);
    entry.Open();
    return entry.Locate("EntryNo", {Variant(std::int64_t{9022})}) ? entry.FieldByName("Data").AsString()
                                                                  : std::string();
  }
  test::ScopedHooks hooks;
};

TEST_F(BreakDownFrmTest, TheEditorsCommandStoresTheTablesInTheHeaderAndShowsThem) {
  // The command is the packing list's: the editor opens on a packing form.
  constexpr int kPackingForm = 99001;
  {
    // The form record is posted in a block of its own, so this table object is gone before the
    // editor loads its layout.
    Table forms("CB20", Global.WorkMainPath);
    forms.Open();
    forms.Append();
    forms.FieldByName("FormNo").SetAsInteger(kPackingForm);
    forms.FieldByName("FormName").SetAsString("PACKING");
    forms.FieldByName("FormType").SetAsString("P");
    forms.FieldByName("MasterForm").SetAsBoolean(true);
    forms.Post();
  }
  // The first work file slot decides the form the editor opens on. It has to be set before
  // LoadLayoutTables, and the body type "P" checked below shows that it was taken.
  Global.WorkFileSlots[0].FormNo = kPackingForm;
  TEditBodyFrm editor;
  ASSERT_TRUE(editor.LoadLayoutTables());
  editor.show();
  QAction* command = editor.findChild<QAction*>("BreakDownReport");
  ASSERT_NE(command, nullptr);
  ASSERT_EQ(editor.Tables().Editor()->CurBodyType(), "P");
  ASSERT_TRUE(command->isEnabled());
  std::string shownTitle;
  // The command does not return while the modal window is open, so the steps inside the window are
  // queued first and run from its event loop.
  QTimer::singleShot(0, [] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->objectName(), "BreakDownFrm");
    // The result viewer comes up modally over the form: it is closed.
    QTimer::singleShot(0, [] {
      QWidget* memo = QApplication::activeModalWidget();
      ASSERT_NE(memo, nullptr);
      EXPECT_NE(memo->objectName(), "BreakDownFrm");
      memo->close();
    });
    // The click returns only after the result viewer has closed, which is why the closing of the
    // viewer was queued before it.
    dialog->findChild<QPushButton*>("OKBtn")->click();
  });
  command->trigger();
  const std::string stored = StoredTables();
  // Position 0 means that the stored text must begin with this title and heading, not merely
  // contain them.
  EXPECT_EQ(stored.rfind("~STYLE NO. A\r\nCOLOR/SIZE :__", 0), 0u) << stored;
  // The sizes are multiplied by the cartons: 1 and 4 in each of 2 cartons give 2 and 8, together
  // the 10 PCS of the item's first row.
  EXPECT_NE(stored.find("RED         __   2   8 = 10 PCS __"), std::string::npos) << stored;
}

TEST_F(BreakDownFrmTest, OKAndItsKeysDoNothingWhenTheFileMayNotBeChanged) {
  {
    // A data file that is read-only itself holds it too.
    Global.DataFileReadOnly = true;
    TBreakDownFrm held;
    held.show();
    EXPECT_FALSE(held.findChild<QPushButton*>("OKBtn")->isEnabled());
    // The flag is reset so that the second half depends on CanUpdate alone.
    Global.DataFileReadOnly = false;
  }
  Global.CanUpdate = false;
  TBreakDownFrm form;
  int shown = 0;
  // The callback counts results in place of the viewer, so a key that got past the disabled button
  // would show up as a count above 0.
  form.ShowResult = [&shown](const std::string&, const std::vector<std::string>&) { ++shown; };
  form.show();
  EXPECT_FALSE(form.findChild<QPushButton*>("OKBtn")->isEnabled());
  QTest::keyClick(&form, Qt::Key_Return);
  QTest::keyClick(&form, Qt::Key_O, Qt::AltModifier);
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(StoredTables(), "");
  // Only OK is held back: Escape still closes the window.
  QTest::keyClick(&form, Qt::Key_Escape);
  EXPECT_FALSE(form.isVisible());
}

TEST_F(BreakDownFrmTest, WhileWorkingTheWorkPanelShowsThePackingRowsRead) {
  TBreakDownFrm form;
  form.show();
  QWidget* ask = form.findChild<QWidget*>("AskPanel");
  QWidget* work = form.findChild<QWidget*>("WorkPanel");
  auto* bar = form.findChild<QProgressBar*>("MainPBar");
  ASSERT_TRUE(ask && work && bar);
  EXPECT_TRUE(ask->isVisible());
  EXPECT_FALSE(work->isVisible());
  bool workShown = false;
  bool askHidden = false;
  // The panels are read while the result is being handed over, since their state during the work
  // is what matters and not the one after the click has returned.
  form.ShowResult = [&](const std::string&, const std::vector<std::string>&) {
    workShown = work->isVisible();
    askHidden = !ask->isVisible();
  };
  form.findChild<QPushButton*>("OKBtn")->click();
  EXPECT_TRUE(workShown);
  EXPECT_TRUE(askHidden);
  // The three packing rows appended in SetUp are both the bar's maximum and its final value; the
  // continuation rows without a number count too.
  EXPECT_EQ(bar->maximum(), 3);
  EXPECT_EQ(bar->value(), 3);
}

TEST_F(BreakDownFrmTest, TheMasterFormsSwitchPresetsTheWay) {
  Table codes("CB2F0", Global.WorkMainPath);
  codes.Open();
  ASSERT_TRUE(codes.Locate("Code", {Variant("FI08")}));
  codes.Edit();
  codes.FieldByName("FieldNo").SetAsInteger(175);
  codes.FieldByName("DoIt").SetAsBoolean(true);
  codes.Post();
  // The code row is posted before the form is built, because the preset choice is read straight
  // after construction, without showing the window or clicking.
  TBreakDownFrm form;
  EXPECT_TRUE(form.findChild<QRadioButton*>("BMarkRBtn")->isChecked());
  EXPECT_EQ(form.ChosenOptions().Way, BreakDownWay::BigMark);
}

}  // namespace
}  // namespace vyr
