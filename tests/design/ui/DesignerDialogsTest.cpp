// The designer's small dialogs over a master-form work folder: the shift of
// field places, the column picker of lookup tables and the number picker of
// the editor's pages.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <fstream>
#include <functional>

#include "common/Global.h"
#include "common/forms/ui/MKGrid.h"
#include "design/MasterFormFixture.h"
#include "design/ui/ChangeFieldPosFrm.h"
#include "design/ui/EditTableFrm.h"
#include "design/ui/EditTextFileFrm.h"
#include "design/ui/SelectFieldFrm.h"
#include "design/ui/SelectNoFrm.h"
#include "design/ui/SelectTableFrm.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"
#include "support/DbaseFixture.h"

namespace vyr {
namespace {

using namespace literals;

// Runs the action on the modal dialog of that class as soon as it shows.
template <class Dialog>
void WhenDesignerDialogShows(QTimer& wait, std::function<void(Dialog*)> action) {
  // The timer belongs to the caller, and the lambda keeps a reference to it, so it must live until
  // the dialog is done. The action is copied and may be a temporary.
  wait.setInterval(10);
  QObject::connect(&wait, &QTimer::timeout, [&wait, action] {
    auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
    // No modal window yet, or one of another class: look again in 10 ms.
    if (dialog == nullptr) return;
    // Stops before the action runs, because an action that lets events through could otherwise be
    // started a second time on the same dialog.
    wait.stop();
    action(dialog);
  });
  wait.start();
}

class DesignerDialogsTest : public test::MasterFormFixture {
 protected:
  void SetUp() override {
    MasterFormFixture::SetUp();
    Global.WorkMainPath = Work();
    Global.DatabaseMode = 2;
    // Item field 6 on two forms and on a third without a place; package field 6.
    AddRow("CB24",
           {{"FormNo", 1}, {"EntryNo", 1}, {"SEQ", 1}, {"Type", "I"}, {"FieldNo", 6}, {"HPos", 40.0}});
    AddRow("CB24",
           {{"FormNo", 2}, {"EntryNo", 1}, {"SEQ", 1}, {"Type", "I"}, {"FieldNo", 6}, {"HPos", 50.0}});
    AddRow("CB24", {{"FormNo", 3}, {"EntryNo", 1}, {"SEQ", 1}, {"Type", "I"}, {"FieldNo", 6}});
    AddRow("CB24",
           {{"FormNo", 1}, {"EntryNo", 1}, {"SEQ", 2}, {"Type", "P"}, {"FieldNo", 6}, {"HPos", 40.0}});
  }
  std::vector<std::int64_t> Places() {
    // The order is form 1 with I6 and P6, then form 2, then form 3. A missing place reads as -1,
    // which gives 40, 40, 50, -1 at the start.
    return IntColumn("Select Coalesce(`HPos`, -1) From `CB24` Order by `FormNo`, `SEQ`");
  }
};

TEST_F(DesignerDialogsTest, TheShiftMovesTheChosenFieldOnEveryFormAndEndsWithOK) {
  TChangeFieldPosFrm form(Work(), "CB24");
  auto* number = form.findChild<QLineEdit*>("FieldNoEdit");
  number->setText("6");
  // Setting the text from code does not emit this signal in Qt, so the test sends it as if the
  // user had left the box.
  emit number->editingFinished();
  form.findChild<QComboBox*>("AdjustCBox")->setCurrentIndex(1);
  form.findChild<QLineEdit*>("WidthEdit")->setText("2.5");
  form.findChild<QPushButton*>("DoBtn")->click();
  // The places are read in tenths below so that whole numbers can hold the half: 40 + 2.5 becomes
  // 425 and 50 + 2.5 becomes 525. P6 stays at 400, and the missing place stays missing rather than
  // becoming 2.5.
  EXPECT_TRUE(form.Changed);
  // Form 1 I6 and P6, form 2 I6, form 3 I6 (no place).
  EXPECT_EQ(IntColumn("Select Coalesce(`HPos` * 10, -1) From `CB24` Order by `FormNo`, `SEQ`"),
            (std::vector<std::int64_t>{425, 400, 525, -1}));
  form.findChild<QPushButton*>("ExitBtn")->click();
  // Leaving by the same button gives Accepted after a shift and Rejected when nothing was changed,
  // as the next test shows.
  EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST_F(DesignerDialogsTest, AnAmountThatIsNoShiftWarnsAndChangesNothing) {
  // Zero, a negative number, text and an empty box all get the same warning; a shift needs an
  // amount above zero.
  for (const char* amount : {"0", "-3", "abc", ""}) {
    SCOPED_TRACE(amount);
    TChangeFieldPosFrm form(Work(), "CB24");
    form.findChild<QLineEdit*>("WidthEdit")->setText(amount);
    // Messages pile up over the passes of the loop, so each pass compares with the count before
    // its own click.
    const std::size_t before = ui->Messages().size();
    form.findChild<QPushButton*>("DoBtn")->click();
    ASSERT_EQ(ui->Messages().size(), before + 1);
    EXPECT_EQ(ui->Messages().back().Text, "位移數值沒有設定 !");
    EXPECT_EQ(Places(), (std::vector<std::int64_t>{40, 40, 50, -1}));
    form.findChild<QPushButton*>("ExitBtn")->click();
    EXPECT_EQ(form.result(), QDialog::Rejected);
  }
}

// Down on the last row of the shift grid neither adds a row nor shows an
// error: rows are only moved there.
TEST_F(DesignerDialogsTest, DownOnTheShiftGridsLastRowAddsNothingWithoutAMessage) {
  TChangeFieldPosFrm form(Work(), "CB24");
  form.show();
  auto* grid = form.findChild<TMKGrid*>("FieldDBGrid");
  DataSet& rows = *grid->GetDataSet();
  // Moves the data set itself, not the grid, so the grid has to be told with DataChanged before
  // the key press.
  rows.Last();
  grid->DataChanged();
  grid->setFocus();
  const std::size_t before = ui->Messages().size();
  const int count = rows.RecordCount();
  QTest::keyClick(grid, Qt::Key_Down);
  // Browse state shows that no new row was even begun; the equal record count alone would not show
  // one still waiting to be posted.
  EXPECT_EQ(rows.State(), DataSetState::Browse);
  EXPECT_EQ(rows.RecordCount(), count);
  EXPECT_EQ(ui->Messages().size(), before);
}

TEST_F(DesignerDialogsTest, TheShiftGridShowsTwoDecimalPlacesAndItsNavigatorEditsButNeverAdds) {
  TChangeFieldPosFrm form(Work(), "CB24");
  auto* grid = form.findChild<TMKGrid*>("FieldDBGrid");
  ASSERT_NE(grid, nullptr);
  std::string shown;
  // The grid rows are field I6 on forms 1, 2 and 3. P6 is not among them, which is why row 2 is
  // the one without a place.
  ASSERT_TRUE(grid->GridModel()->ShownText(0, "HPos", shown));
  EXPECT_EQ(shown, "40.00");
  ASSERT_TRUE(grid->GridModel()->ShownText(2, "HPos", shown));  // a field without a place
  EXPECT_EQ(shown, "");

  auto* navigator = form.findChild<QWidget*>("FieldDBNavigator");
  ASSERT_NE(navigator, nullptr);
  QStringList names;
  // The names are compared in full and in order, so a button for inserting or deleting would fail
  // here.
  for (auto* button : navigator->findChildren<QToolButton*>()) names << button->objectName();
  EXPECT_EQ(names,
            (QStringList{"NavFirst", "NavPrior", "NavNext", "NavLast", "NavEdit", "NavPost", "NavCancel"}));
  auto click = [&navigator](const char* name) { navigator->findChild<QToolButton*>(name)->click(); };
  DataSet& rows = *grid->GetDataSet();
  // Cancel drops an edit of one row; Post stores it and marks the dialog changed.
  click("NavLast");
  // Last and then prior leads from form 3 to form 2, whose place is 50.
  click("NavPrior");
  click("NavEdit");
  rows.FieldByName("HPos").SetAsFloat(51.234);
  click("NavCancel");
  EXPECT_FALSE(form.Changed);
  EXPECT_EQ(Places(), (std::vector<std::int64_t>{40, 40, 50, -1}));
  // Cancel left the cursor on form 2, so this second edit works on the same row and turns its 50
  // into 60.
  click("NavEdit");
  rows.FieldByName("HPos").SetAsFloat(60);
  click("NavPost");
  EXPECT_TRUE(form.Changed);
  EXPECT_EQ(Places(), (std::vector<std::int64_t>{40, 40, 60, -1}));
  click("NavFirst");
  EXPECT_EQ(rows.FieldByName("FormNo").AsInteger(), 1);
  EXPECT_EQ(rows.RecordCount(), 3);
}

TEST_F(DesignerDialogsTest, EveryPickShiftAndTextDialogTakesTheUsersColours) {
  // Red is in the lowest byte: 0x00D0E0F0 gives red F0, green E0 and blue D0. The colour is set
  // before the dialogs are built, and none of them is shown, so each must have it from its
  // construction.
  Global.SysBackColor = 0x00D0E0F0;  // BGR
  const QColor scheme(0xF0, 0xE0, 0xD0);
  TChangeFieldPosFrm shift(Work(), "CB24");
  TSelectFieldFrm field(nullptr);
  TSelectNoFrm number(nullptr);
  TSelectTableFrm table(nullptr);
  TEditTextFileFrm text(nullptr);
  for (QWidget* dialog : std::initializer_list<QWidget*>{&shift, &field, &number, &table, &text}) {
    SCOPED_TRACE(dialog->objectName().toStdString());
    EXPECT_EQ(dialog->palette().color(QPalette::Window), scheme);
  }
}

TEST_F(DesignerDialogsTest, TheColumnPickerOffersALegacyTablesColumnsAndClearGivesNone) {
  // Longest column name of 4 characters: "<Clear>" is longer than the list's names.
  const std::string dbf = test::DbfBytes(0x03, {{"CD", 'C', 3}, {"NAME", 'C', 8}}, {" 001Alpha   "});
  // The stream is a temporary, closed at the end of this statement, so the whole file is on disk
  // before the picker reads it.
  std::ofstream(ToFsPath(Folder() + "CODES.DBF"), std::ios::binary) << dbf;
  struct Case {
    int Row;
    const char* Column;
  };
  // Row 0 is the clear line and gives an empty name; the table's columns follow from row 1.
  for (const Case c : {Case{0, ""}, Case{1, "CD"}, Case{2, "NAME"}}) {
    SCOPED_TRACE(c.Row);
    QTimer wait;
    std::vector<std::string> lines;
    WhenDesignerDialogShows<TSelectFieldFrm>(wait, [&](TSelectFieldFrm* picker) {
      auto* list = picker->findChild<QListWidget*>("FieldNameLBox");
      for (int i = 0; i < list->count(); ++i) lines.push_back(Big5FromQt(list->item(i)->text()));
      list->setCurrentRow(c.Row);
      picker->findChild<QPushButton*>("OKBtn")->click();
    });
    // Starts with a name, so that the empty result of the clear line is seen to replace it.
    std::string column = "old";
    ASSERT_TRUE(PickLookupField(nullptr, Folder() + "CODES.DBF", column));
    EXPECT_EQ(column, c.Column);
    // Names are padded to the longest column name plus one, here 4 + 1 = 5 characters. The clear
    // line is longer but does not widen them.
    EXPECT_EQ(lines, (std::vector<std::string>{"<Clear>清除欄位資料"_b5, "CD   ", "NAME "}));
  }
}

TEST_F(DesignerDialogsTest, TheColumnPickerNamesWhatIsMissing) {
  struct Case {
    std::string LookupTable;
    std::string Message;  // as the user reads it (UTF-8)
  };
  const Case cases[] = {
      {"  ", "必須先輸入參考資料庫的名稱 !"},
      {Folder() + "Nothing", Big5ToUtf8(Folder()) + "Nothing.DB 資料庫不存在 !"},
  };
  // Neither case reaches the dialog, so no timer is needed to close one. A name of blanks counts
  // as none, and a refusal leaves the caller's column as it was.
  for (const Case& c : cases) {
    std::string column = "old";
    EXPECT_FALSE(PickLookupField(nullptr, c.LookupTable, column));
    ASSERT_FALSE(ui->Messages().empty());
    EXPECT_EQ(ui->Messages().back().Text, c.Message);
    EXPECT_EQ(column, "old");
  }
}

TEST_F(DesignerDialogsTest, ATableOfTheFoldersDatabaseIsOfferedByItsColumns) {
  QTimer wait;
  WhenDesignerDialogShows<TSelectFieldFrm>(wait, [&](TSelectFieldFrm* picker) {
    auto* list = picker->findChild<QListWidget*>("FieldNameLBox");
    // Row 0 clears the field, so row 1 is the first column of CB20.
    list->setCurrentRow(1);
    picker->findChild<QPushButton*>("OKBtn")->click();
  });
  std::string column;
  // The path has no file extension: CB20 is found as a table of the work folder's database.
  ASSERT_TRUE(PickLookupField(nullptr, Work() + "CB20", column));
  EXPECT_EQ(column, "FormNo");
}

TEST_F(DesignerDialogsTest, TheNumberPickerOfTheFieldPageMovesToTheChosenField) {
  AddRow("CB22", {{"Type", "I"}, {"FieldNo", 6}, {"FieldName", "品名"_b5}});
  AddRow("CB22", {{"Type", "P"}, {"FieldNo", 12}, {"FieldName", "箱號"_b5}});
  TEditTableFrm editor(nullptr);
  // The field dictionary's own page lists the fields of every body type.
  editor.findChild<QTabWidget*>("PageControl")->setCurrentIndex(TEditTableFrm::FieldPage);
  Table& fields = editor.PageTable(TEditTableFrm::FieldPage);
  // Starts on field 6, so that ending on field 12 proves the picker moved the table.
  fields.First();
  QTimer wait;
  std::vector<std::string> lines;
  WhenDesignerDialogShows<TSelectNoFrm>(wait, [&](TSelectNoFrm* picker) {
    auto* list = picker->findChild<QListWidget*>("MainLBox");
    for (int i = 0; i < list->count(); ++i) lines.push_back(Big5FromQt(list->item(i)->text()));
    auto* columns = picker->findChild<QSpinBox*>("NoEdit");
    // The box holds its value between 2 and 4: 5 is cut to 4 and 1 is raised to 2.
    columns->setValue(5);
    EXPECT_EQ(columns->value(), 4);
    columns->setValue(1);
    EXPECT_EQ(columns->value(), 2);
    // The second line is field 12 of type P.
    list->setCurrentRow(1);
    picker->findChild<QPushButton*>("OKBtn")->click();
  });
  // Blocks until the timer's action has pressed OK; lines and the table position are final after
  // it.
  editor.PickRowNumber(TEditTableFrm::FieldPage);
  // The number is right-aligned in four places, followed by the body type and the name.
  EXPECT_EQ(lines, (std::vector<std::string>{"   6 I 品名"_b5, "  12 P 箱號"_b5}));
  EXPECT_EQ(fields.FieldByName("FieldNo").AsInteger(), 12);
}

}  // namespace
}  // namespace vyr
