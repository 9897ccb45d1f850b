/*
 * Runs the window that condenses the line items of table Item into the list table Statis, and
 * checks the written list as well as the window's own answer. Each test fills Item first and then
 * builds the window, which already shows on opening whether there are items to work on. OK writes
 * the list, and the tests open Statis afterwards to look at its rows. The column roles and
 * switches in Global are shared between test and window, so they have to be set before the window
 * is built. The last tests reach the window's surroundings: its help key and its entry in the main
 * menu.
 */
#include "editors/bodytools/ui/CondenseFrm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <filesystem>

#include "common/Global.h"
#include "common/WorkTables.h"
#include "common/search/SearchResults.h"
#include "common/text/Wording.h"
#include "mainwindow/ui/VYRFrm.h"
#include "platform/db/Database.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

class CondenseFrmTest : public test::ProgramTest {
 protected:
  // Item and Statis get the same plain columns, and the roles then say which of them hold the item
  // number (F1) and the tariff code (F2). The import type "I" is the default that the later export
  // cases replace.
  void SetUp() override {
    ProgramTest::SetUp();
    Global.WorkDataPath = Folder() + "Data/";
    std::filesystem::create_directories(ToFsPath(Global.WorkDataPath));
    test::CreateBody(Global.WorkDataPath, "Item", 12);
    test::CreateBody(Global.WorkDataPath, "Statis", 12);
    Global.Roles.IV[0] = Global.Roles.IV[20] = Global.Roles.ST[20] = "F1";
    Global.Roles.IV[25] = "F2";
    Global.IEType = "I";
  }
  // The table object lives only for this call, so the row is written and the table released before
  // a window opens it.
  void Item(const std::string& no, const std::string& tariff) {
    Table item("Item", Global.WorkDataPath);
    item.Open();
    test::AppendRow(item, {{"F1", no}, {"F2", tariff}, {"F10", "11"}});
  }
};

TEST_F(CondenseFrmTest, WithoutItemsOKIsDisabled) {
  // A row with an item number but no tariff code does not count as an item, so OK stays off
  // although the table is not empty.
  Item("B", "");
  TCondenseFrm form;
  EXPECT_FALSE(form.findChild<QPushButton*>("OKBtn")->isEnabled());
  EXPECT_EQ(Utf8ToBig5(form.findChild<QLabel*>("ItemNoLabel")->text().toStdString()),
            LocalizeWording("本筆報單沒有資料"_b5));
}

TEST_F(CondenseFrmTest, OKBuildsTheListAndSortsByItemNumberWhenChosen) {
  Item("1", "8501");
  Item("2", "8400");
  TCondenseFrm form;
  EXPECT_NE(Utf8ToBig5(form.findChild<QLabel*>("ItemNoLabel")->text().toStdString()).find("2"),
            std::string::npos);
  form.findChild<QRadioButton*>("ItemNoRBtn")->setChecked(true);
  form.findChild<QPushButton*>("OKBtn")->click();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  // Mode 2 is what the item number button leaves behind for the caller to sort by.
  EXPECT_EQ(form.SortMode, 2);
  Table statis("Statis", Global.WorkDataPath);
  statis.Open();
  // The two tariff codes differ, so nothing is summed up and both items keep a row of their own.
  EXPECT_EQ(statis.RecordCount(), 2);
}

TEST_F(CondenseFrmTest, AListThatCannotBeWrittenClosesWithCancel) {
  Item("1", "8501");
  // Without its table the list cannot be written: OK then shows one message and ends the window as
  // a cancel, so the caller does not go on with a missing list.
  FindDatabase(Global.WorkDataPath)->DeleteTable("Statis");
  TCondenseFrm form;
  form.findChild<QPushButton*>("OKBtn")->click();
  EXPECT_EQ(form.result(), QDialog::Rejected);
  EXPECT_EQ(ui->Texts().size(), 1u);
}

// An XML master form copies its further columns into the list and sums F231; the
// export copy also brings each item's declared quantity into the list.
TEST_F(CondenseFrmTest, XMLFormColumnsAndTheDeclaredQuantityReachTheList) {
  // The tables from SetUp are replaced by wider ones, as this test needs columns beyond them: F13
  // for the quantity, F26 for the brand and F231 for the sum.
  for (const char* name : {"Item", "Statis"}) {
    FindDatabase(Global.WorkDataPath)->DeleteTable(name);
    TableDef def;
    def.Name = name;
    for (int i = 1; i <= 30; ++i) def.Field("F" + std::to_string(i), FieldKind::String, 20);
    def.Field("F231", FieldKind::String, 20);
    def.Field("F999", FieldKind::String, 5);
    FindDatabase(Global.WorkDataPath)->CreateTable(def);
  }
  Global.Roles.IV[26] = Global.Roles.ST[26] = "F11";
  // The declared quantity is read from F13 of the item and written to F9 of the list, so a filled
  // F9 can only have come through these two roles.
  Global.Roles.IV[9] = "F13";
  Global.Roles.ST[22] = "F9";
  Global.Roles.ST[21] = "F4";
  struct Case {
    const char* IEType;
    bool XMLForm;
    const char* Brand;     // F26 of the single item's row in the list
    const char* Quantity;  // its declared quantity
    const char* F231Sum;   // F231 of the summary row
  };
  const Case cases[] = {
      {"I", true, "BRAND", "", "8 KGM"},
      {"I", false, "", "", ""},
      {"E", true, "BRAND", "10 PCS", "8 KGM"},
      {"E", false, "", "10 PCS", ""},
  };
  // The cases pair both form types with both settings of the XML switch. Brand and sum follow the
  // switch, while the quantity follows the export type alone.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.IEType) + (c.XMLForm ? " XML" : ""));
    Global.IEType = c.IEType;
    Global.ValueSwitches.XMLForm = c.XMLForm;
    {
      Table item("Item", Global.WorkDataPath);
      item.Open();
      // The cases share the table, so each begins by emptying it and writing the same three items.
      item.EmptyTable();
      // Items 1 and 2 agree in tariff code and F11 and are summed into one entry: 4KGM twice gives
      // "8 KGM" on an XML form.
      for (const char* no : {"1", "2"})
        test::AppendRow(item, {{"F1", no}, {"F2", "8501"}, {"F10", "31"}, {"F11", "01"}, {"F231", "4KGM"}});
      test::AppendRow(item, {{"F1", "3"}, {"F2", "8502"}, {"F26", "BRAND"}, {"F13", "10 PCS"}});
    }
    TCondenseFrm form;
    form.findChild<QPushButton*>("OKBtn")->click();
    ASSERT_EQ(form.result(), QDialog::Accepted);
    Table statis("Statis", Global.WorkDataPath);
    statis.Open();
    // The summary of items 1 and 2 (its text continued on further rows), then item 3.
    ASSERT_GE(statis.RecordCount(), 2);
    statis.First();
    EXPECT_EQ(Trim(statis.FieldByName("F231").AsString()), c.F231Sum);
    statis.Last();
    EXPECT_EQ(statis.FieldByName("F26").AsString(), c.Brand);
    EXPECT_EQ(statis.FieldByName("F9").AsString(), c.Quantity);
  }
}

TEST_F(CondenseFrmTest, F1OpensItsHelpPage) {
  int shown = 0;
  InstallHelpPageHook([&shown](int helpNo) { shown = helpNo; });
  TCondenseFrm form;
  QTest::keyClick(&form, Qt::Key_F1);
  // The hook refers to a local variable, so it is removed before the test ends.
  InstallHelpPageHook(nullptr);
  EXPECT_EQ(shown, 1080);
}

TEST_F(CondenseFrmTest, TheMainMenuEntryOpensTheWindow) {
  Item("1", "8501");
  Global.CanUpdate = true;
  Global.MasterFormFile = Folder() + "Form.DBT";
  Global.OpenDataName = "A.DBD";
  TVYRFrm window;
  // The entry is enabled in the window's state and drawn from there; DrawState has to run before
  // the action shows it.
  window.State().Entry("ReduceMap").Enabled = true;
  window.DrawState();
  QAction* entry = window.MenuEntry("ReduceMap");
  ASSERT_NE(entry, nullptr);
  EXPECT_TRUE(entry->isEnabled());
  std::string opened;
  // Queued before the trigger, which blocks while the window is open. Rejecting the window lets
  // the trigger return, and if no window came up the name stays empty and the check below fails.
  QTimer::singleShot(0, [&opened] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      opened = modal->objectName().toStdString();
      static_cast<QDialog*>(modal)->reject();
    }
  });
  entry->trigger();
  EXPECT_EQ(opened, "CondenseFrm");
}

}  // namespace
}  // namespace vyr
