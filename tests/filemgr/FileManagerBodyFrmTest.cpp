// The file-list base form's own filter bar: the combos, the date edits and
// buttons, the sort by a column's title, F1 and the columns a registry
// lacks.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <filesystem>
#include <string>
#include <vector>

#include "common/Global.h"
#include "common/dates/DateFormats.h"
#include "common/db/TableRoutines.h"
#include "common/files/FileHelpers.h"
#include "common/forms/ui/MKGrid.h"
#include "common/search/SearchResults.h"
#include "filemgr/FileMgrHooks.h"
#include "filemgr/FileMgrWindowTest.h"
#include "filemgr/ui/FileManagerBodyFrm.h"
#include "platform/db/Query.h"
#include "platform/system/DateTime.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"

namespace vyr {
namespace {

using namespace literals;

// Adds what the filter combos need to the rows of the base fixture: three customers, two
// operators, and one file that belongs to BOB. The tests lean on these exact rows, with B2 under
// customer CB2 and C3 under CC3, so another row here changes the expected lists and counts.
class FileManagerBodyFrmTest : public test::FileMgrWindowTest {
 protected:
  void SetUp() override {
    FileMgrWindowTest::SetUp();
    Global.CustomerCodeWidth = 8;
    for (const char* code : {"CA1", "CB2", "CC3"}) {
      Query insert(MainDatabaseName());
      insert.SetSQL("Insert Into `Customer` (`Code`, `CName`) Values (:c, 'name')");
      insert.ParamByName("c").SetAsString(code);
      insert.ExecSQL();
    }
    for (const char* op : {"ANN", "BOB"}) {
      Query user(MainDatabaseName());
      user.SetSQL("Insert Into `VYRPSW` (`OPName`, `ID`) Values (:o, :o)");
      // The statement names :o twice, so this one value fills both OPName and ID.
      user.ParamByName("o").SetAsString(op);
      user.ExecSQL();
    }
    Query bob(MainDatabaseName());
    // A1 goes to BOB so that an operator filter has something to separate: BOB lists A1, and B2
    // and C3 stay with the user the tests run as.
    bob.SetSQL("Update `FileMgr` Set `OPName` = 'BOB' Where `FileName` = 'A1'");
    bob.ExecSQL();
  }
  void TearDown() override {
    // The tests install lambdas that capture their own locals by reference. Those locals are gone
    // once the test body ends, so the hooks must be emptied before anything else could call them.
    InstallHook(&FileMgrHooks::SearchCustomer, {});
    InstallHook(&FileMgrHooks::EditCustomers, {});
    InstallHelpPageHook(nullptr);
    FileMgrWindowTest::TearDown();
  }

  // Walks the form's own query, so it sees just the rows the current filter and sort let through,
  // in list order. Every name is followed by a space, which is why the expected strings end in
  // one; no rows give an empty string. The form's cursor is left at the end.
  static std::string Listed(TFileManagerBodyFrm& form) {
    Query& rows = form.Rows();
    std::string names;
    for (rows.First(); !rows.Eof(); rows.Next()) names += rows.FieldByName("FileName").AsString() + " ";
    return names;
  }
  // Plays a user entering and leaving an edit. The events are sent directly, so the form's
  // handlers have run by the time this returns and no real keyboard focus is needed. A null text
  // leaves the content alone and only makes the visit.
  static void Type(QLineEdit* edit, const char* text) {
    QFocusEvent in(QEvent::FocusIn), out(QEvent::FocusOut);
    QApplication::sendEvent(edit, &in);
    if (text) edit->setText(QString::fromUtf8(text));
    QApplication::sendEvent(edit, &out);
  }
  // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the signal
  // is emitted by hand for handlers that listen to it.
  static void Choose(QComboBox* combo, int index) {
    combo->setCurrentIndex(index);
    emit combo->activated(index);
  }
};

TEST_F(FileManagerBodyFrmTest, TheCombosNarrowTheListAndTheOperatorsCustomersFollow) {
  Global.Settings.Texts["GlobalSortFName"] = "FileName";
  TFileManagerBodyFrm form;
  form.show();
  EXPECT_EQ(Listed(form), "A1 B2 C3 ");
  auto* customers = form.findChild<QComboBox*>("CustomerCBox");
  // Three customers plus the entry at index 0 that lifts the filter; index 2 is therefore CB2.
  ASSERT_EQ(customers->count(), 4);
  Choose(customers, 2);
  EXPECT_EQ(Listed(form), "B2 ");
  EXPECT_EQ(form.RowCount(), 1);
  // The choice is also kept outside the form, as the bare code.
  EXPECT_EQ(Global.FileMgrFilterCustomer, "CB2");
  // The filters add up. With CB2 still chosen, BOB would list nothing, because his only row is A1.
  Choose(customers, 0);

  auto* operators = form.findChild<QComboBox*>("OPNameCBox");
  ASSERT_TRUE(operators->isVisibleTo(&form));
  const int bob = operators->findText("BOB", Qt::MatchStartsWith);
  // Above 0 rules out both -1, not found, and the entry that stands for all operators.
  ASSERT_GT(bob, 0);
  Choose(operators, bob);
  EXPECT_EQ(Listed(form), "A1 ");
  EXPECT_EQ(Global.FileMgrFilterOperator, "BOB");

  // A type no row has lists nothing; 全部 lists them all again.
  Choose(operators, 0);
  auto* types = form.findChild<QComboBox*>("IETypeCBox");
  ASSERT_GT(types->count(), 2);
  Choose(types, 2);
  EXPECT_EQ(form.RowCount(), 0);
  Choose(types, 0);
  EXPECT_EQ(form.RowCount(), 3);
}

// A user without CanAgent lists the own rows here, also with a team whose
// rows the file manager shows.
TEST_F(FileManagerBodyFrmTest, AUserWithoutAgentRightsListsTheOwnRowsWhateverTheTeam) {
  Global.Settings.Texts["GlobalSortFName"] = "FileName";
  Global.CanAgent = false;
  // BOB is in the team, yet his A1 must stay out of the list.
  Global.TeamOperatorNames = {"ANN", "BOB"};
  TFileManagerBodyFrm form;
  form.show();
  EXPECT_EQ(Listed(form), "B2 C3 ");
  EXPECT_EQ(form.RowCount(), 2);
}

// A registry that cannot be counted is reported once for its database; the
// list stays closed and the count shows no number.
TEST_F(FileManagerBodyFrmTest, ARegistryThatCannotBeCountedIsReportedOnce) {
  // Each text is only the start of the expected message; rfind with position 0 matches nowhere but
  // at the beginning, so what follows may vary.
  const struct {
    int mode;
    std::string text;
  } cases[] = {{2, "在以下資料夾找不到 FileMgr 資料庫(MgrBody) !\r\nFileMgr 的資料夾：" + Folder()},
               {1, "開啟 FileMgr 時發生錯誤(MgrBody-1) !"}};
  db->DeleteTable("FileMgr");
  db->ForgetSchema();
  for (const auto& c : cases) {
    Global.DatabaseMode = c.mode;
    Global.DatabasePath = Folder();
    // Messages pile up over both cases, so each one is measured against the count before its form
    // was built.
    const std::size_t before = ui->Messages().size();
    TFileManagerBodyFrm form;
    form.show();
    ASSERT_EQ(ui->Messages().size(), before + 1) << c.mode;
    EXPECT_EQ(ui->Messages().back().Text.rfind(c.text, 0), 0u) << ui->Messages().back().Text;
    EXPECT_FALSE(form.Rows().Active());
    EXPECT_EQ(form.findChild<QLabel*>("CountPanel")->text(), "");
    // Changing a filter while the table is still gone must not raise the message a second time.
    form.findChild<QCheckBox*>("NotOKDateCBox")->click();
    EXPECT_EQ(ui->Messages().size(), before + 1);
  }
}

// A tool list opens on the type the user left, even once the open file's
// type changed; a workstation held to one broker box lists only its files.
TEST_F(FileManagerBodyFrmTest, TheRememberedTypeAndTheHeldBrokerBoxNarrowTheList) {
  Global.IEType = Global.DataIEType = "I";
  {
    TFileManagerBodyFrm form;
    form.show();
    // Index 0 is chosen while the type is I, and the form is then destroyed, so the choice can
    // reach the next form only through state kept outside it.
    Choose(form.findChild<QComboBox*>("IETypeCBox"), 0);
  }
  Global.IEType = Global.DataIEType = "E";
  Query box(MainDatabaseName());
  box.SetSQL("Update `FileMgr` Set `BrokerBox` = 'BX01' Where `FileName` = 'B2'");
  box.ExecSQL();
  Global.Settings.Texts["SpecifyBrokerBox"] = "BX01";
  // Both switches are needed to hold the list to BX01, which only B2 carries. With either one off,
  // all three files are listed.
  struct Case {
    bool has, held;
    const char* listed;
  } cases[] = {{true, true, "B2 "}, {true, false, "A1 B2 C3 "}, {false, true, "A1 B2 C3 "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.has) + std::to_string(c.held));
    Global.Settings.Switches["HasSpecifyBrokerBox"] = c.has;
    Global.Settings.Switches["IsSpecifyBrokerBox"] = c.held;
    TFileManagerBodyFrm form;
    form.show();
    EXPECT_EQ(form.findChild<QComboBox*>("IETypeCBox")->currentIndex(), 0);
    EXPECT_EQ(Listed(form), c.listed);
  }
  // Global outlives the test, so the settings are taken out again; this clears every switch, not
  // just the two set above.
  Global.Settings.Switches.clear();
  Global.Settings.Texts.erase("SpecifyBrokerBox");
}

TEST_F(FileManagerBodyFrmTest, TheCustomerSearchAndMaintenanceWorkOnTheCombo) {
  std::vector<std::string> offered;
  // Stands in for the search window: it records the lines it is offered and answers with a code,
  // which the form must then select and filter by.
  InstallHook(&FileMgrHooks::SearchCustomer, [&](const std::vector<std::string>& lines) {
    offered = lines;
    return std::string("CC3");
  });
  std::string edited;
  InstallHook(&FileMgrHooks::EditCustomers, [&](const std::string& code) {
    edited = code;
    // A real row is added so that a reload of the combo shows in its count, which goes from 4 to
    // 5.
    Query insert(MainDatabaseName());
    insert.SetSQL("Insert Into `Customer` (`Code`, `CName`) Values ('NEWC', 'new')");
    insert.ExecSQL();
    return true;
  });
  TFileManagerBodyFrm form;
  form.show();
  form.findChild<QPushButton*>("SearchBtn")->click();
  // One fewer than the combo holds, since the entry for all customers is not offered.
  EXPECT_EQ(offered.size(), 3u);
  EXPECT_EQ(Listed(form), "C3 ");
  form.findChild<QPushButton*>("EditCustomerSBtn")->click();
  EXPECT_EQ(edited, "CC3");
  auto* customers = form.findChild<QComboBox*>("CustomerCBox");
  EXPECT_EQ(customers->count(), 5);
  // The reload must keep the customer that was chosen before the edit.
  EXPECT_TRUE(customers->currentText().startsWith("CC3"));
}

TEST_F(FileManagerBodyFrmTest, DatesAreRewrittenWhenLeftAndTheButtonsClearOrSetTheRange) {
  Query dated(MainDatabaseName());
  dated.SetSQL("Update `FileMgr` Set `AppDate` = '2026-03-05' Where (`FileName` = 'B2')");
  dated.ExecSQL();
  TFileManagerBodyFrm form;
  form.show();
  auto* from = form.findChild<QLineEdit*>("AppDateFromEdit");
  auto* to = form.findChild<QLineEdit*>("AppDateToEdit");
  // The year counts in the Republic of China calendar: 115 + 1911 = 2026, so this is 5 March 2026.
  Type(from, "1150305");
  EXPECT_EQ(from->text(), QtFromBig5(DateToDisplayText(EncodeDate(2026, 3, 5))));
  // With both ends on the same day B2 is still listed, so the range includes its bounds.
  Type(to, "1150305");
  EXPECT_EQ(Listed(form), "B2 ");
  // A date the reader refuses stays as typed after its message.
  Type(to, "115/13/45");
  // Exactly one message in all also shows that the two valid dates raised none.
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(to->text(), "115/13/45");

  form.findChild<QToolButton*>("AppDateClearSBtn")->click();
  EXPECT_TRUE(from->text().isEmpty() && to->text().isEmpty());
  EXPECT_EQ(form.RowCount(), 3);
  // The default range runs from three days before today to tomorrow.
  form.findChild<QPushButton*>("DefaultAppDateBtn")->click();
  EXPECT_FALSE(from->text().isEmpty());
  EXPECT_FALSE(to->text().isEmpty());
  // No rows instead of three shows that the button applies the range as well as filling the edits.
  EXPECT_EQ(form.RowCount(), 0);
}

TEST_F(FileManagerBodyFrmTest, ATitleClickSortsAndReversesAndLetsTheChosenRowsGo) {
  // Starting from another column makes the first title click a change of sort field. Customers CA1
  // to CC3 happen to give the same order as the file names.
  Global.Settings.Texts["GlobalSortFName"] = "Customer";
  TFileManagerBodyFrm form;
  form.show();
  EXPECT_EQ(Listed(form), "A1 B2 C3 ");
  // Rows must be selected first, or the check for an empty selection after the click would prove
  // nothing.
  form.Grid()->SelectAllRows();
  const auto& columns = form.Grid()->Columns();
  int name = -1;
  // The column is looked up by field, so the test does not depend on the grid's layout; its index
  // serves as the header section to click.
  for (std::size_t i = 0; i < columns.size(); ++i)
    if (columns[i].FieldName == "FileName") name = static_cast<int>(i);
  ASSERT_GE(name, 0);
  QHeaderView* titles = form.Grid()->horizontalHeader();
  emit titles->sectionClicked(name);
  EXPECT_EQ(Global.Settings.Text("GlobalSortFName"), "FileName");
  EXPECT_TRUE(form.Grid()->SelectedRows().empty());
  const std::string first = Listed(form);
  emit titles->sectionClicked(name);
  const std::string second = Listed(form);
  // The direction of the first click is left open: the two listings must differ, and one of them
  // must be ascending.
  EXPECT_NE(first, second);
  EXPECT_TRUE(first == "A1 B2 C3 " || second == "A1 B2 C3 ") << first << " / " << second;

  // With AutoFilterByField the column becomes the free-search field.
  Global.Settings.Switches["AutoFilterByField"] = true;
  emit titles->sectionClicked(name);
  EXPECT_EQ(form.FilterPanelMode(), 6);
  auto* search = form.findChild<QLineEdit*>("ExtraFilterEdit");
  search->setText("C");
  // The text is already in place, so only the focus change is played; leaving the edit is what
  // takes the input over.
  Type(search, nullptr);
  EXPECT_EQ(form.FilterInput().ExtraFilterField, "FileName");
}

TEST_F(FileManagerBodyFrmTest, F1OpensTheWindowsHelpPage) {
  std::vector<int> pages;
  // Collecting the pages in a list lets one comparison check both the number and that the hook ran
  // once.
  InstallHelpPageHook([&](int page) { pages.push_back(page); });
  TFileManagerBodyFrm form;
  form.HelpTopic = 1227;
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  // The key goes to the grid, while the page number belongs to the form, so F1 must work from a
  // child control.
  form.Grid()->setFocus();
  QTest::keyClick(form.Grid(), Qt::Key_F1);
  EXPECT_EQ(pages, std::vector<int>{1227});
}

TEST_F(FileManagerBodyFrmTest, ColumnsARegistryLacksLeaveTheGridAndTheLayoutIsNotWritten) {
  {
    // The inner block destroys the form before the layout file is looked for, so a layout written
    // on closing would be caught too.
    TFileManagerBodyFrm form;
    form.show();
    // Reads the grid's columns anew on each call, so it serves both before and after the columns
    // are hidden.
    const auto has = [&](const char* field) {
      for (const auto& column : form.Grid()->Columns())
        if (column.FieldName == field) return true;
      return false;
    };
    ASSERT_TRUE(has("ItemNoStr"));
    // A registry of another folder, from before invoice numbers and item
    // counts were kept.
    const std::string folder = Folder() + "old/";
    std::filesystem::create_directories(ToFsPath(folder));
    Query old(folder);
    old.SetSQL(
        "Create Table `FileMgr` (`FilePath` varchar(80), `FileName` varchar(30), `OPName` varchar(8), "
        "`Customer` varchar(10))");
    ASSERT_NO_THROW(old.ExecSQL());
    // The form was opened on the full registry; the folder passed here decides which columns go.
    // FileName exists in the old table and must stay.
    form.HideMissingFileMgrColumns(folder);
    EXPECT_FALSE(has("InvoiceNo"));
    EXPECT_FALSE(has("ItemNo"));
    EXPECT_FALSE(has("ItemNoStr"));
    EXPECT_TRUE(has("FileName"));
  }
  EXPECT_FALSE(LocalFileExists(Folder() + "FileMgrA.FLE"));
}

}  // namespace
}  // namespace vyr
