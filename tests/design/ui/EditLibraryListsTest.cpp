// The library editor's lists: each shows the current sub-form's rows by name
// and number, a click shows its page, a double click and typed digits move
// it, F1 picks a sub-form by description, rows are coloured by the master
// form's required marks and the print switch, and the dictionaries show
// field by field without writing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <functional>

#include "common/Global.h"
#include "common/forms/ui/MKGrid.h"
#include "design/LibraryTransfer.h"
#include "design/MasterFormFixture.h"
#include "design/ui/AdjustFormFrm.h"
#include "design/ui/EditLibraryFrm.h"
#include "design/ui/SelectNoFrm.h"
#include "editors/entry/dialogs/ui/FormDescFrm.h"
#include "formats/sublibrary/SubLibraryWriter.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"
#include "shell/about/ui/ProductPictures.h"

namespace vyr {
namespace {

using namespace literals;
using Sheet = TEditLibraryFrm::Sheet;

// The tests work the library editor's lists through mouse handlers, keys and signals, over a
// master form 101 and a library with two sub-forms both named INV. The rows written in SetUp
// decide the counts and numbers expected later, and the current row of a sheet table tells where a
// list stands. This helper serves the tests that open a modal dialog: it must be started before
// the step that opens the dialog, because that step returns only once the dialog closes, and the
// action passed in has to close it.
template <typename Dialog>
void WhenLibraryDialogShows(QTimer& wait, std::function<void(Dialog*)> action) {
  wait.setInterval(10);
  // The action is copied into the connection but the timer is held by reference, so the caller's
  // timer has to live until the dialog has been handled.
  QObject::connect(&wait, &QTimer::timeout, [&wait, action] {
    auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
    // With no dialog up yet, or one of another type in front, the timer simply tries again 10 ms
    // later.
    if (dialog == nullptr) return;
    // The timer stops before the action runs, since the action may run the event loop and a
    // further tick would start it a second time on the same dialog.
    wait.stop();
    action(dialog);
  });
  wait.start();
}

class EditLibraryListsTest : public test::MasterFormFixture {
 protected:
  void SetUp() override {
    MasterFormFixture::SetUp();
    Global.WorkMainPath = Work();
    Global.WorkLibraryPath = Folder() + "lib/";
    // The library tables have to be there before AddLibraryRow opens them.
    PrepareLibraryFolder(Global.WorkLibraryPath);
    // The test sets the colour itself, so a required row can be told from a gray one and from one
    // without a colour.
    Global.EntryIsMColor = 0x0000FF;
    AddRow("CB20", {{"FormNo", 101}, {"FormName", "INVM"}, {"FormType", "I"}});
    // IsM is the mark the row colours follow. On form 101 entry 5 has it and entry 6 does not, and
    // field 6 of entry 102 has it; field 12 has no row in CB24 at all, so nothing marks it.
    AddRow("CB23", {{"FormNo", 101}, {"SEQ", 1}, {"EntryNo", 5}, {"IsM", true}});
    AddRow("CB23", {{"FormNo", 101}, {"SEQ", 2}, {"EntryNo", 6}, {"IsM", false}});
    AddRow("CB24",
           {{"FormNo", 101}, {"EntryNo", 102}, {"SEQ", 1}, {"Type", "I"}, {"FieldNo", 6}, {"IsM", true}});
    AddRow("CB21", {{"EntryNo", 5},
                    {"EntryName", "發票號碼"_b5},
                    {"Formular", "#1+#2"},
                    {"ListField3", "NAME"},
                    {"ListEntryNo3", 7}});
    AddRow("CB22", {{"Type", "I"}, {"FieldNo", 6}, {"FieldName", "品名"_b5}});
    AddRow("CB22", {{"Type", "I"}, {"FieldNo", 12}, {"FieldName", "數量"_b5}});
    AddRow("CB22", {{"Type", "P"}, {"FieldNo", 6}, {"FieldName", "箱號"_b5}});
    // Two sub-forms of one name, as an import may bring them.
    AddLibraryRow("CB20L", {{"FormName", "INV"}, {"FormNo", 101}, {"FormType", "I"}, {"PrintForm", true}});
    AddLibraryRow("CB20L", {{"FormName", "INV"}, {"FormNo", 102}, {"FormType", "P"}, {"PrintForm", false}});
    // The entry numbers do not rise with SEQ: rows 0 to 3 hold 5, 101, 102 and 6. A test that
    // expects row 2 to be entry 102, or row 3 to be entry 6, relies on this order.
    for (auto [seq, entryNo] : {std::pair{1, 5}, {2, 101}, {3, 102}, {4, 6}})
      AddLibraryRow("CB23L", {{"FormName", "INV"}, {"FormNo", 101}, {"SEQ", seq}, {"EntryNo", entryNo}});
    // The one item of 102 INV has a number that 101 INV lacks, so a list that went by name alone
    // would show up at once.
    AddLibraryRow("CB23L", {{"FormName", "INV"}, {"FormNo", 102}, {"SEQ", 1}, {"EntryNo", 7}});
    for (auto [seq, fieldNo] : {std::pair{1, 6}, {2, 12}})
      AddLibraryRow("CB24L", {{"FormName", "INV"},
                              {"FormNo", 101},
                              {"EntryNo", 102},
                              {"SEQ", seq},
                              {"Type", "I"},
                              {"FieldNo", fieldNo}});
    Global.LibraryFileDate = Global.LibraryFormatDate;
    // The file is saved after the last row is added, so the file and the working folder agree when
    // a test starts.
    ASSERT_TRUE(SaveDBLFile(Global.WorkLibraryPath, Folder() + "OWN.DBL"));
    SetCurrentLibrary(Folder() + "OWN.DBL");
  }
  void AddLibraryRow(const std::string& table, const test::Columns& columns) {
    Table open(table, Global.WorkLibraryPath);
    open.Open();
    open.Append();
    // SetValue takes the column's value as it stands, so one loop serves text, numbers and
    // switches alike.
    for (const auto& [name, value] : columns) open.FieldByName(name).SetValue(value);
    open.Post();
  }
  // The value comes from the table's current row, which is how the tests see where a list has
  // moved.
  static std::int64_t Number(TEditLibraryFrm& editor, Sheet sheet, const char* column) {
    return editor.SheetTable(sheet).FieldByName(column).AsInteger();
  }
  static void Click(TEditLibraryFrm& editor, Sheet sheet) {
    // The point is the default 0, 0 and picks no row; a test moves the table first and uses the
    // click for the page change.
    editor.SheetGrid(sheet)->OnMouseDown(Qt::LeftButton, Qt::NoModifier, QPoint());
  }
};

// Items and fields belong to a sub-form by name and number: 102 INV lists
// none of 101 INV's rows. The field dictionary lists the sub-form's body
// type, and every type on its own page with the same definition current.
TEST_F(EditLibraryListsTest, ListsFollowTheSubFormAndClicksShowTheirPages) {
  TEditLibraryFrm editor;
  Table& forms = editor.SheetTable(TEditLibraryFrm::FormSheet);
  Table& definitions = editor.SheetTable(TEditLibraryFrm::FieldSheet);
  forms.First();
  EXPECT_EQ(editor.SheetTable(TEditLibraryFrm::FormEntrySheet).RecordCount(), 4);
  EXPECT_EQ(editor.SheetTable(TEditLibraryFrm::FormFieldSheet).RecordCount(), 2);
  EXPECT_EQ(definitions.RecordCount(), 2) << "the I definitions of an I sub-form";

  // The list stands on I 12 before the click. The click widens it from 2 rows to 3, and the
  // current row must still be I 12 and not just the same position.
  definitions.Last();
  Click(editor, TEditLibraryFrm::FieldSheet);
  EXPECT_EQ(editor.Shown(), TEditLibraryFrm::FieldSheet);
  EXPECT_EQ(definitions.RecordCount(), 3) << "every type on 欄位總表";
  EXPECT_EQ(definitions.FieldByName("Type").AsString(), "I");
  EXPECT_EQ(definitions.FieldByName("FieldNo").AsInteger(), 12);

  Click(editor, TEditLibraryFrm::FormSheet);
  EXPECT_EQ(editor.Shown(), TEditLibraryFrm::FormSheet)
      << "from a dictionary page the sub-form list shows 表單";
  // Leaving the dictionary page narrows the list to the sub-form's type again.
  EXPECT_EQ(definitions.RecordCount(), 2);

  // The field list shows 欄位 with the item list on the field's item.
  editor.SheetTable(TEditLibraryFrm::FormEntrySheet).First();
  // The item list was put on entry 5 just before, so finding it on 102 shows that the click moved
  // it to the item the field belongs to.
  Click(editor, TEditLibraryFrm::FormFieldSheet);
  EXPECT_EQ(editor.Shown(), TEditLibraryFrm::FormFieldSheet);
  EXPECT_EQ(Number(editor, TEditLibraryFrm::FormEntrySheet, "EntryNo"), 102);
  Click(editor, TEditLibraryFrm::FormSheet);
  EXPECT_EQ(editor.Shown(), TEditLibraryFrm::FormFieldSheet) << "the sub-form list leaves a sub-form page";

  // The last row is 102 INV of type P, so the lists that follow the sub-form and the dictionary
  // all change with this one move.
  forms.Last();
  EXPECT_EQ(editor.SheetTable(TEditLibraryFrm::FormEntrySheet).RecordCount(), 1);
  EXPECT_EQ(Number(editor, TEditLibraryFrm::FormEntrySheet, "EntryNo"), 7);
  EXPECT_EQ(editor.SheetTable(TEditLibraryFrm::FormFieldSheet).RecordCount(), 0);
  EXPECT_EQ(definitions.RecordCount(), 1) << "the P definitions of a P sub-form";
}

TEST_F(EditLibraryListsTest, DictionaryPagesShowTheRowFieldByFieldAndWriteNothing) {
  TEditLibraryFrm editor;
  editor.ShowSheet(TEditLibraryFrm::EntrySheet);
  const auto box = [&](const char* name) { return editor.findChild<QLineEdit*>(name); };
  ASSERT_NE(box("DictFormularEdit"), nullptr);
  // CB21 holds a single row, entry 5, so the boxes show it without a move.
  EXPECT_EQ(Big5FromQt(box("DictEntryNameEdit")->text()), "發票號碼"_b5);
  EXPECT_EQ(box("DictFormularEdit")->text(), "#1+#2");
  EXPECT_EQ(box("DictListField3Edit")->text(), "NAME");
  EXPECT_EQ(box("DictListEntryNo3Edit")->text(), "7");
  EXPECT_TRUE(box("DictFormularEdit")->isReadOnly());
  // Read-only stops typing but not setText, so the test puts in a value and sends the signal by
  // hand. The table stays in Browse, which shows that the box passes nothing on to the row.
  box("DictFormularEdit")->setText("#9");
  emit box("DictFormularEdit")->editingFinished();
  EXPECT_EQ(editor.SheetTable(TEditLibraryFrm::EntrySheet).State(), DataSetState::Browse);
  EXPECT_FALSE(editor.LibraryChanged);

  auto* tabs = editor.findChild<QTabWidget*>("DefListPages");
  ASSERT_NE(tabs, nullptr);
  // Another page is chosen first, so the return to page 0 is seen to come from showing the field
  // sheet.
  tabs->setCurrentIndex(5);
  editor.ShowSheet(TEditLibraryFrm::FieldSheet);
  EXPECT_EQ(tabs->currentIndex(), 0) << "the list pairs start at Data1";
  EXPECT_EQ(tabs->count(), 12);
  EXPECT_TRUE(box("DefFieldNameEdit")->isReadOnly());
}

// The picker lists "00005 name" lines and moves to the row picked.
TEST_F(EditLibraryListsTest, DoubleClickPicksAnItemByItsNumber) {
  TEditLibraryFrm editor;
  TMKGrid* list = editor.SheetGrid(TEditLibraryFrm::FormEntrySheet);
  QTimer wait;
  std::vector<std::string> lines;
  // The wait starts before the double click, whose signal does not return while the picker is
  // open.
  WhenLibraryDialogShows<TSelectNoFrm>(wait, [&](TSelectNoFrm* picker) {
    auto* box = picker->findChild<QListWidget*>("MainLBox");
    for (int i = 0; i < box->count(); ++i) lines.push_back(Big5FromQt(box->item(i)->text()));
    // Rows count from 0, so row 2 of 5, 101, 102 and 6 is entry 102.
    box->setCurrentRow(2);
    picker->findChild<QPushButton*>("OKBtn")->click();
  });
  emit list->doubleClicked(list->GridModel()->index(0, 0));
  EXPECT_EQ(lines.size(), 4u);
  // The number is padded to five digits, and nothing follows the space because SetUp gives the
  // items no EntryName.
  EXPECT_EQ(lines.front(), "00005 ");
  EXPECT_EQ(Number(editor, TEditLibraryFrm::FormEntrySheet, "EntryNo"), 102);
}

TEST_F(EditLibraryListsTest, TypedDigitsMoveTheItemListAndAnotherKeyEmptiesTheBuffer) {
  TEditLibraryFrm editor;
  TMKGrid* list = editor.SheetGrid(TEditLibraryFrm::FormEntrySheet);
  // The digits gather to "1", "10" and "102", and the buffer keeps them after the row is found.
  QTest::keyClicks(list, "102");
  EXPECT_EQ(Number(editor, TEditLibraryFrm::FormEntrySheet, "EntryNo"), 102);
  EXPECT_EQ(editor.TypeAheadBuffer(TEditLibraryFrm::FormEntrySheet), "102");
  QTest::keyClick(list, Qt::Key_A);
  EXPECT_EQ(editor.TypeAheadBuffer(TEditLibraryFrm::FormEntrySheet), "");
  // Without the emptying, this digit would make "1026", which no item has, and the list would stay
  // on 102.
  QTest::keyClicks(list, "6");
  EXPECT_EQ(Number(editor, TEditLibraryFrm::FormEntrySheet, "EntryNo"), 6) << "a fresh buffer";
}

TEST_F(EditLibraryListsTest, RowsShowThePrintSwitchAndTheMasterFormsRequiredMarks) {
  TEditLibraryFrm editor;
  editor.SheetTable(TEditLibraryFrm::FormSheet).First();
  const auto colour = [&](Sheet sheet, int row) {
    TMKGridModel* model = editor.SheetGrid(sheet)->GridModel();
    // A row without a colour of its own gives an empty value, which turns into an invalid QColor;
    // that is what the isValid checks rely on.
    return model->data(model->index(row, 0), Qt::ForegroundRole).value<QColor>();
  };
  const QColor required = PlatformColour(Global.EntryIsMColor);
  EXPECT_FALSE(colour(TEditLibraryFrm::FormSheet, 0).isValid()) << "101 INV prints";
  EXPECT_EQ(colour(TEditLibraryFrm::FormSheet, 1), QColor(Qt::gray)) << "102 INV does not";
  EXPECT_EQ(colour(TEditLibraryFrm::FormEntrySheet, 0), required) << "entry 5 is required on form 101";
  EXPECT_FALSE(colour(TEditLibraryFrm::FormEntrySheet, 3).isValid()) << "entry 6 is not";
  EXPECT_EQ(colour(TEditLibraryFrm::FormFieldSheet, 0), required) << "field 6";
  EXPECT_FALSE(colour(TEditLibraryFrm::FormFieldSheet, 1).isValid()) << "field 12";
}

TEST_F(EditLibraryListsTest, F1OnTheSubFormListPicksASubFormByItsDescription) {
  TEditLibraryFrm editor;
  QTimer wait;
  int listed = 0;
  // The wait takes whatever dialog comes up and checks its type here, so a different one is
  // reported and not waited past.
  WhenLibraryDialogShows<QDialog>(wait, [&](QDialog* dialog) {
    auto* picker = dynamic_cast<TFormDescFrm*>(dialog);
    ASSERT_NE(picker, nullptr);
    auto* table = picker->findChild<QTableWidget*>("FormNoDBGrid");
    listed = table->rowCount();
    // Row 1 is 102 INV. Both rows have the same name, so landing on 102 shows that the number
    // counts in the pick.
    table->setCurrentCell(1, 0);
    picker->OKBtnClick();
  });
  QTest::keyClick(editor.SheetGrid(TEditLibraryFrm::FormSheet), Qt::Key_F1);
  EXPECT_EQ(listed, 2);
  EXPECT_EQ(Number(editor, TEditLibraryFrm::FormSheet, "FormNo"), 102);
}

// The adjuster writes the library itself, so the editor writes what it
// holds first.
TEST_F(EditLibraryListsTest, TheLayoutAdjusterOpensOnALibraryFileThatHoldsTheEdits) {
  TEditLibraryFrm editor;
  Table& forms = editor.SheetTable(TEditLibraryFrm::FormSheet);
  forms.First();
  forms.Edit();
  forms.FieldByName("FormDesc").SetAsString("EDITED");
  // The edit is posted but the test itself saves no file, so EDITED can reach OWN.DBL only through
  // the button clicked below.
  ASSERT_TRUE(editor.PostAll());
  QTimer wait;
  std::string seen, adjusted;
  WhenLibraryDialogShows<TAdjustFormFrm>(wait, [&](TAdjustFormFrm* adjuster) {
    adjusted = adjuster->SubFormName;
    const std::string check = Folder() + "check/";
    // A failed read leaves seen empty and goes on to close the adjuster. An ASSERT would return
    // with the dialog still open, and the click would not come back.
    if (ReadLibraryIntoFolder(Folder() + "OWN.DBL", check)) {
      Table written("CB20L", check);
      written.Open();
      // The file is read while the adjuster is still open, so nothing the adjuster may write at
      // its close can count.
      seen = written.FieldByName("FormDesc").AsString();
    }
    adjuster->ExitSBtnClick();
  });
  editor.findChild<QPushButton*>("AdjustFormBtn")->click();
  EXPECT_EQ(adjusted, "INV");
  EXPECT_EQ(seen, "EDITED");
}

// A field needs a body item; one found brings the sub-form and itself to
// one body type, and its later renumbering takes the fields along.
TEST_F(EditLibraryListsTest, AFieldNeedsABodyItemWhichTheFieldsFollow) {
  {
    // With the sub-form and its items all set to E, no item is a body item, which the first insert
    // needs in order to be refused. This is done before the editor opens its tables.
    Query setup(Global.WorkLibraryPath);
    setup.SetSQL("Update `CB20L` Set `FormType` = 'E' Where `FormNo` = 101");
    setup.ExecSQL();
    setup.SetSQL("Update `CB23L` Set `Type` = 'E'");
    setup.ExecSQL();
  }
  TEditLibraryFrm editor;
  Table& forms = editor.SheetTable(TEditLibraryFrm::FormSheet);
  Table& items = editor.SheetTable(TEditLibraryFrm::FormEntrySheet);
  Table& fields = editor.SheetTable(TEditLibraryFrm::FormFieldSheet);
  forms.First();
  editor.InsertRow(TEditLibraryFrm::FormFieldSheet);
  EXPECT_EQ(ui->Texts().back(), "此表單還沒有定義表身的項次 !");
  EXPECT_EQ(fields.State(), DataSetState::Browse);

  ASSERT_TRUE(items.Locate("EntryNo", {Variant(102)}));
  items.Edit();
  items.FieldByName("Type").SetAsString("P");
  ASSERT_TRUE(editor.PostAll());
  // The item list is moved away from 102, so the insert has to find the body item by itself.
  items.First();
  editor.InsertRow(TEditLibraryFrm::FormFieldSheet);
  ASSERT_EQ(fields.State(), DataSetState::Insert);
  EXPECT_EQ(forms.FieldByName("FormType").AsString(), "I") << "a sub-form with a body has a body type";
  ASSERT_TRUE(items.Locate("EntryNo", {Variant(102)}));
  EXPECT_EQ(items.FieldByName("Type").AsString(), "I") << "its body item the same";
  EXPECT_EQ(fields.FieldByName("EntryNo").AsInteger(), 102);
  EXPECT_EQ(fields.FieldByName("Type").AsString(), "I");
  EXPECT_EQ(fields.FieldByName("Part").AsString(), "A");
  EXPECT_GT(fields.FieldByName("SEQ").AsInteger(), 0);
  fields.FieldByName("FieldNo").SetAsInteger(6);
  fields.FieldByName("FieldName").SetAsString("X");
  ASSERT_TRUE(editor.PostAll());
  // The two fields from SetUp and the new one make 3.
  EXPECT_EQ(fields.RecordCount(), 3);

  // The item list still stands on 102 from the Locate above, so this is the item that gets the new
  // number.
  items.Edit();
  items.FieldByName("EntryNo").SetAsInteger(150);
  ASSERT_TRUE(editor.PostAll());
  // The old fields and the new one all have to carry 150, since a field finds its item by that
  // number.
  for (fields.First(); !fields.Eof(); fields.Next())
    EXPECT_EQ(fields.FieldByName("EntryNo").AsInteger(), 150);
  EXPECT_TRUE(editor.LibraryChanged);
}

}  // namespace
}  // namespace vyr
