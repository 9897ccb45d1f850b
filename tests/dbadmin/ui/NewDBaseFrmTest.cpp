// The new-table form offscreen: rows typed into its work table become the
// table, an untouched last row is dropped, and the work table goes away.
#include "dbadmin/ui/NewDBaseFrm.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/MKGridModel.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"

#include "common/Global.h"
#include "platform/db/Schema.h"
#include "platform/db/Table.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

// Fills the form's work table through AddRow, key presses or cell text, and answers the form by a
// direct call of OKBtnClick or by a key. The outcome is read from the dialog result, the collected
// messages and the tables in the database. The form checks a row when it is posted and the whole
// definition on OK, so tests put the rows in first, then the name, then confirm. Each pass of a
// loop constructs its own form and so begins with an empty work table.
class NewDBaseFrmTest : public MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    // The form keeps its work table in this folder's database, so the path must be set before a
    // form is constructed.
    Global.WorkDataPath = Folder();
  }
  static void AddRow(Table& rows, const char* name, const char* type, int size, bool key) {
    rows.Append();
    rows.FieldByName("FieldName").SetAsString(name);
    rows.FieldByName("Type").SetAsString(type);
    // A size of 0 leaves the field untouched, as when the user types none.
    if (size > 0) rows.FieldByName("Size").SetAsInteger(size);
    rows.FieldByName("Key").SetAsBoolean(key);
    rows.Post();
  }
};

TEST_F(NewDBaseFrmTest, TypedRowsBecomeTheTable) {
  {
    TNewDBaseFrm form;
    form.show();
    ASSERT_TRUE(form.Rows().Active());
    AddRow(form.Rows(), "Code", "a", 8, true);
    // A size given for a number is no obstacle: the column still comes out as Float.
    AddRow(form.Rows(), "Price", "N", 99, false);
    form.Rows().Append();  // an untouched new row
    form.DBaseEdit->setText(QStringLiteral("Prices"));
    form.OKBtnClick();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.CreatedName, Global.DatabasePath + "Prices.DB");
  }
  // The form is gone by this point, so the checks see what it leaves behind: two columns, as the
  // untouched third row was dropped, and no work table.
  const TableSchema schema = ReadTableSchema(*db, "Prices");
  ASSERT_EQ(schema.Columns.size(), 2u);
  EXPECT_EQ(schema.Columns[0].Size, 8);
  EXPECT_EQ(schema.Columns[1].Kind, FieldKind::Float);
  EXPECT_EQ(schema.PrimaryKey, (std::vector<std::string>{"Code"}));
  EXPECT_FALSE(FindDatabase(Global.WorkDataPath)->TableExists("DBStruct")) << "the work table is gone";
}

// The form sees the keys first: Enter runs OK and Esc Cancel, from the field
// grid as from the name.
TEST_F(NewDBaseFrmTest, EnterAndEscAnswerTheFormFromEveryControl) {
  const struct {
    Qt::Key Key;
    bool FromGrid;
    QDialog::DialogCode Result;
    bool Created;
  } cases[] = {{Qt::Key_Return, true, QDialog::Accepted, true},
               {Qt::Key_Enter, false, QDialog::Accepted, true},
               {Qt::Key_Escape, true, QDialog::Rejected, false}};
  int n = 0;
  for (const auto& c : cases) {
    // A name of its own for each case, Keyed1 to Keyed3, keeps a table made by an earlier case
    // from answering the existence check.
    const std::string name = "Keyed" + std::to_string(++n);
    TNewDBaseFrm form;
    form.show();
    AddRow(form.Rows(), "Code", "A", 8, true);
    form.DBaseEdit->setText(QString::fromStdString(name));
    // The cast gives both branches of the choice one common pointer type.
    QWidget* target = c.FromGrid ? static_cast<QWidget*>(form.DBStructDBGrid) : form.DBaseEdit;
    target->setFocus();
    QTest::keyClick(target, c.Key);
    EXPECT_EQ(form.result(), c.Result) << name;
    EXPECT_EQ(db->TableExists(name), c.Created) << name;
  }
}

TEST_F(NewDBaseFrmTest, AFaultyRowKeepsTheFormOpen) {
  TNewDBaseFrm form;
  form.show();
  // A text field without a size is the fault here; OK has to name the allowed range and create
  // nothing.
  AddRow(form.Rows(), "Code", "A", 0, true);
  form.DBaseEdit->setText(QStringLiteral("Prices"));
  form.OKBtnClick();
  EXPECT_NE(form.result(), QDialog::Accepted);
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(ui->Messages()[0].Text, "字串型態的資料長度需在 1 至 255 之間 !");
  // The name is left completed to the folder and file the table would take.
  EXPECT_EQ(Big5FromQt(form.DBaseEdit->text()), Global.DatabasePath + "Prices.DB");
  EXPECT_FALSE(db->TableExists("Prices"));
}

// Leaving a row by Up in the grid or a navigator move saves it as the post
// button does: a row without a name stays quietly, a number met twice is
// refused with the form's message.
TEST_F(NewDBaseFrmTest, ARowLeftByAMoveIsRefusedAsThePostButtonRefusesIt) {
  const std::vector<std::pair<const char*, std::function<void(TNewDBaseFrm&)>>> moves = {
      {"grid key", [](TNewDBaseFrm& form) { QTest::keyClick(form.DBStructDBGrid, Qt::Key_Up); }},
      {"navigator", [](TNewDBaseFrm& form) {
         QTest::mouseClick(form.DBaseDBNavigator->findChild<QAbstractButton*>("NavFirst"), Qt::LeftButton);
       }}};
  for (const auto& [how, move] : moves) {
    SCOPED_TRACE(how);
    TNewDBaseFrm form;
    form.show();
    Table& rows = form.Rows();
    AddRow(rows, "Code", "A", 8, true);
    AddRow(rows, "Name", "A", 20, false);
    // This third row gets a type but no name, so the first move must leave it in insert without a
    // message.
    rows.Append();
    rows.FieldByName("Type").SetAsString("N");
    form.DBStructDBGrid->DataChanged();
    const size_t shown = ui->Messages().size();
    move(form);
    EXPECT_EQ(ui->Messages().size(), shown);
    EXPECT_EQ(rows.State(), DataSetState::Insert);

    rows.FieldByName("FieldName").SetAsString("Price");
    // Picks a number other than the row's own: 10, or 20 if it already stands at 10. A row
    // numbered 30, for example, takes 10 and so repeats that of an earlier row.
    rows.FieldByName("SEQ").SetAsInteger(rows.FieldByName("SEQ").AsInteger() == 10 ? 20 : 10);
    move(form);
    ASSERT_EQ(ui->Messages().size(), shown + 1);
    EXPECT_EQ(ui->Messages().back().Text, "欄位 [序號] 重覆 !");
    EXPECT_EQ(rows.State(), DataSetState::Insert);
    // The refused row is still being inserted, so it is cancelled before the form goes away.
    rows.Cancel();
  }
}

TEST_F(NewDBaseFrmTest, TypeAndKeyCellsShowCaptionsAndStoreWhatIsTyped) {
  TNewDBaseFrm form;
  form.show();
  // Entering the empty grid starts the first row.
  QFocusEvent entering(QEvent::FocusIn);
  // The event is sent straight to the grid, so the test doesn't depend on the window really
  // receiving the focus.
  QApplication::sendEvent(form.DBStructDBGrid, &entering);
  ASSERT_EQ(form.Rows().State(), DataSetState::Insert);
  TMKGridModel* model = form.DBStructDBGrid->GridModel();
  auto type = [&](int column, const char* typed) {
    ASSERT_TRUE(model->setData(model->index(0, column), QString::fromUtf8(typed), Qt::EditRole));
  };
  type(0, "Code");
  type(2, "0");
  // The cases share one row, so each starts from what the last one left. The memo type sets the
  // size to 1, and "x", which is neither a letter nor a caption of a type, must empty the type and
  // clear that size again.
  const struct {
    const char* Typed;
    const char* Letter;
    int Size;  // 0: cleared
  } types[] = {{"a", "A", 0}, {"字串", "A", 0}, {"筆記", "M", 1},
               {"m", "M", 1}, {"x", "", 0},     {"整數", "I", 0}};
  for (const auto& c : types) {
    type(1, c.Typed);
    EXPECT_EQ(form.Rows().FieldByName("Type").AsString(), c.Letter) << c.Typed;
    EXPECT_EQ(form.Rows().FieldByName("Size").AsInteger(), c.Size) << c.Typed;
  }
  // True and false cases are mixed so that "yes" and the empty text follow a true value: text that
  // isn't recognised must write false, not keep what was there.
  const struct {
    const char* Typed;
    bool Key;
  } keys[] = {{"t", true}, {"yes", false}, {"是", true}, {"TRUE", true}, {"", false}};
  for (const auto& c : keys) {
    type(3, c.Typed);
    EXPECT_EQ(form.Rows().FieldByName("Key").AsBoolean(), c.Key) << c.Typed;
  }
  // A letter is typed in each cell here, yet after the post the display role must give the caption
  // while the table keeps the letter.
  type(1, "D");
  type(3, "T");
  form.Rows().Post();
  EXPECT_EQ(Big5FromQt(model->data(model->index(0, 1), Qt::DisplayRole).toString()), Utf8ToBig5("日期"));
  EXPECT_EQ(Big5FromQt(model->data(model->index(0, 3), Qt::DisplayRole).toString()), Utf8ToBig5("是"));
}

TEST_F(NewDBaseFrmTest, AServerTableNameLosesItsFolderAndExtension) {
  Global.DatabaseMode = 1;
  TNewDBaseFrm form;
  form.show();
  form.DBaseEdit->setText(QStringLiteral("C:\\Data\\Goods.DB"));
  // Setting the text from code doesn't raise this signal, so it is emitted by hand to stand for
  // leaving the field.
  emit form.DBaseEdit->editingFinished();
  EXPECT_EQ(form.DBaseEdit->text(), QStringLiteral("Goods"));
  // The same path given straight to OK names the table too.
  AddRow(form.Rows(), "Code", "A", 8, true);
  // No signal follows this time, so OK itself has to cut the path down to the table name.
  form.DBaseEdit->setText(QStringLiteral("C:\\Data\\Goods.DB"));
  form.OKBtnClick();
  EXPECT_EQ(form.CreatedName, "Goods");
  EXPECT_TRUE(db->TableExists("Goods"));
  // Global outlives the test, so the mode is set to 2 again for the tests that run after it.
  Global.DatabaseMode = 2;
}

}  // namespace
}  // namespace vyr::test
