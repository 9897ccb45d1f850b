#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include "common/Global.h"
#include "common/forms/EditorRoutines.h"
#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/MKGridEditor.h"
#include "common/forms/ui/SingletonForms.h"
#include "platform/db/Table.h"
#include "platform/interaction/UiPort.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"
#include "refdata/MemoText.h"
#include "refdata/Phrases.h"
#include "refdata/RefdataTestSupport.h"
#include "refdata/ui/CharMapFrm.h"
#include "refdata/ui/DBaseAddFrm.h"
#include "refdata/ui/EditMemoFrm.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

using namespace literals;

class RefDataFormsTest : public MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    Global.BaseDatabasePath = Folder();
    CreateCatalogued(*db, {"Customer", "DBIndex"});
    Table customer("Customer");
    customer.Open();
    customer.Append();
    customer.FieldByName("Code").SetAsString("C001");
    customer.FieldByName("ToDoList").SetAsString("ab\r\ncd");
    customer.Post();
  }
  // A goods table of customer C2 with the items BOLT-10, BOLT-12 and NUT-4.
  void GoodsTable(const std::string& name) {
    TableDef goods{name, {}, {}};
    goods.Field("Customer", FieldKind::String, 8)
        .Field("ItemCode", FieldKind::String, 20)
        .Field("C.C. Code", FieldKind::String, 20);
    db->CreateTable(goods);
    Table rows(name);
    rows.Open();
    for (const char* item : {"BOLT-10", "BOLT-12", "NUT-4"}) {
      rows.Append();
      rows.FieldByName("Customer").SetAsString("C2");
      rows.FieldByName("ItemCode").SetAsString(item);
      rows.Post();
    }
  }
};

TEST_F(RefDataFormsTest, MemoEditorWritesTheFieldAndStaysOpenWhenItCannot) {
  Table customer("Customer");
  customer.Open();
  {
    TEditMemoFrm memo;
    memo.Source = &customer;
    memo.MemoField = "ToDoList";
    memo.show();
    EXPECT_EQ(memo.CaretLabel->text(), QStringLiteral("(1:1) INS [共 2行 4字]"));
    // The picked symbol goes in at the caret through the clipboard, where it
    // stays for further pastes.
    memo.DataMemo->moveCursor(QTextCursor::End);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    memo.CharMapSBtn->click();
    auto* picker = FindOpenForm<TCharMapFrm>();
    ASSERT_NE(picker, nullptr);
    picker->ListBox1->clear();
    picker->ListBox1->addItem(QStringLiteral("※"));
    picker->ListBox1->setCurrentRow(0);
    picker->CharBtnClick();
    CloseFormOfClass<TCharMapFrm>();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("※"));
    memo.OKBBtnClick();
    EXPECT_EQ(memo.result(), QDialog::Accepted);
  }
  customer.Post();
  EXPECT_EQ(customer.FieldByName("ToDoList").AsString(), "ab\r\ncd※"_b5);

  TEditMemoFrm broken;
  broken.Source = &customer;
  broken.MemoField = "NoSuchField";
  broken.show();
  ui->Texts();
  broken.OKBBtnClick();
  EXPECT_NE(broken.result(), QDialog::Accepted);
  EXPECT_EQ(ui->Texts().back().rfind("筆記欄位無法寫入 !", 0), 0u);

  TEditMemoFrm readOnly;
  readOnly.ReadOnlyText = "x"_b5;
  readOnly.show();
  EXPECT_FALSE(readOnly.OKBBtn->isVisible());
  EXPECT_EQ(readOnly.CancelBBtn->text(), QStringLiteral("離 開 (&X)"));
}

TEST_F(RefDataFormsTest, SymbolPickerSendsThePickedText) {
  TCharMapFrm picker;
  EXPECT_EQ(picker.ListBox1->count(), 35);
  EXPECT_EQ(picker.PhraseListBox->count(), 20);
  EXPECT_EQ(picker.CharPageControl->count(), 9);
  // The symbols take a third of the height and as many columns as fit.
  picker.resize(400, 600);
  picker.show();
  EXPECT_NEAR(picker.CharPageControl->height(), 200, 2);
  const int width = picker.ListBox1->viewport()->width();
  EXPECT_EQ(picker.ListBox1->gridSize().width(),
            width / SymbolColumnCount(width, picker.ListBox1->font().pointSize()));
  QSignalSpy sent(&picker, &TCharMapFrm::TextPicked);
  picker.PhraseListBox->setCurrentRow(0);
  picker.PhraseBtnClick();
  ASSERT_EQ(sent.count(), 1);
  EXPECT_EQ(sent.at(0).at(0).toString(), QStringLiteral("通關後轉售"));

  // With the extension characters offered they get a tab of their own.
  Global.ExtendedBig5 = true;
  picker.LoadLists();
  EXPECT_EQ(picker.CharPageControl->count(), 10);
  EXPECT_EQ(picker.CharPageControl->tabText(1), QStringLiteral("UTF8符號"));
  Global.ExtendedBig5 = false;
  picker.LoadLists();
  EXPECT_FALSE(picker.CharPageControl->isTabVisible(9));
}

// The picker opens near the top right corner of the screen; the tabs of the
// user-defined and the extension characters get their own fonts at size 20,
// the extension tab the user's editor font when one is kept.
TEST_F(RefDataFormsTest, SymbolPickerPlacementAndCharacterTabFonts) {
  CreateCatalogued(*db, {"DXBigMap"});
  {
    Table map("DXBigMap");
    map.Open();
    for (const char* code : {"\xA4\x40", "\xFA\x40"}) {
      map.Append();
      map.FieldByName("Big5").SetAsString(code);
      map.Post();
    }
  }
  Global.ValueSwitches.XMLForm = true;
  Global.ExtendedBig5 = true;
  const struct {
    std::string keptFont;
    QString extensionFont;
  } cases[] = {{"", QStringLiteral("新細明體")}, {"標楷體"_b5, QStringLiteral("標楷體")}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.extensionFont.toStdString());
    Global.Settings.Texts["CustomerEditorFont"] = c.keptFont;
    QWidget owner;
    TCharMapFrm* picker = nullptr;
    ShowSingletonForm(picker, &owner);
    const QRect screen = picker->screen()->geometry();
    EXPECT_EQ(picker->frameGeometry().top(), screen.top() + 50);
    EXPECT_EQ(picker->frameGeometry().right(), screen.right() - 50);

    const auto* userTab = picker->findChild<QWidget*>("TabSheet2");
    const auto* extensionTab = picker->findChild<QWidget*>("TabSheet3");
    ASSERT_TRUE(userTab && extensionTab);
    EXPECT_EQ(picker->CharPageControl->tabText(1), QStringLiteral("造字區"));
    auto* userList = userTab->findChild<QListWidget*>("ListBox2");
    const auto* extensionList = extensionTab->findChild<QListWidget*>("ListBox3");
    ASSERT_TRUE(userList && extensionList);
    ASSERT_EQ(userList->count(), 1) << "only codes from FA40 with the extension characters offered";
    EXPECT_EQ(userList->font().family(), QStringLiteral("全字庫正楷體"));
    EXPECT_EQ(userList->font().pointSize(), 20);
    EXPECT_EQ(extensionList->font().family(), c.extensionFont);
    EXPECT_EQ(extensionList->font().pointSize(), 20);
    EXPECT_EQ(picker->findChild<QListWidget*>("ListBox4")->font().pointSize(),
              picker->ListBox1->font().pointSize());

    // A click into an extra tab sends its symbol.
    QSignalSpy sent(picker, &TCharMapFrm::TextPicked);
    picker->CharPageControl->setCurrentIndex(1);
    userList->setCurrentRow(0);
    picker->CharBtnClick();
    ASSERT_EQ(sent.count(), 1);
    EXPECT_EQ(Big5FromQt(sent.at(0).at(0).toString()), "\xFA\x40");
    CloseFormOfClass<TCharMapFrm>();
  }
  Global.Settings.Texts.erase("CustomerEditorFont");
  Global.ValueSwitches.XMLForm = false;
  Global.ExtendedBig5 = false;
}

TEST_F(RefDataFormsTest, CodePickerStartsAndReturns) {
  GoodsTable("Goods");
  {
    Table index("DBIndex");
    index.Open();
    index.Append();
    index.FieldByName("FilePath").SetAsString("[VYR]Goods");
    index.FieldByName("Description").SetAsString("貨品"_b5);
    index.FieldByName("FieldName").SetAsString("客戶::Customer\r\n料號::ItemCode"_b5);
    index.Post();
  }
  TDBaseAddFrm picker;
  picker.DBaseName = "VYR";
  picker.TableName = "Goods";
  picker.ReturnField = "ItemCode";
  picker.ReturnValue = "BOLT-1";
  picker.SecondKeyField = "Customer";
  picker.SecondKeyValue = "C2";
  picker.show();
  EXPECT_EQ(picker.DataTable().FieldByName("ItemCode").AsString(), "BOLT-10");
  EXPECT_EQ(picker.DBDataMKGrid->Columns()[1].Title, "料號"_b5);
  EXPECT_TRUE(picker.windowTitle().endsWith(QStringLiteral("(貨品)")));
  EXPECT_FALSE(picker.ReadOnly());  // goods stay editable without rights
  picker.OKSBtnClick();
  EXPECT_EQ(picker.ReturnValue, "BOLT-10");
  EXPECT_EQ(picker.KeyCount, 2);  // no primary key: the first two fields
  EXPECT_EQ(picker.KeyNames, (std::vector<std::string>{"Customer", "ItemCode"}));

  // A new row without a copy question; other tables are read-only without the right.
  TDBaseAddFrm adding;
  adding.DBaseName = "VYR";
  adding.TableName = "Goods";
  adding.ReturnField = "ItemCode";
  adding.ReturnValue = "WASHER";
  adding.CustomerCode = "C9";
  adding.AppendNew = true;
  adding.show();
  EXPECT_EQ(adding.DataTable().State(), DataSetState::Insert);
  EXPECT_EQ(adding.DataTable().FieldByName("ItemCode").AsString(), "WASHER");
  EXPECT_EQ(adding.DataTable().FieldByName("Customer").AsString(), "C9");
  adding.CancelSBtnClick();

  TDBaseAddFrm customers;
  customers.DBaseName = "VYR";
  customers.TableName = "Customer";
  customers.ReturnField = "Code";
  customers.show();
  EXPECT_TRUE(customers.ReadOnly());
  EXPECT_FALSE(customers.DataTable().CanModify());
  // Memo cells, and only they, carry the memo editor's ellipsis button.
  for (const TMKGridColumn& column : customers.DBDataMKGrid->Columns())
    EXPECT_EQ(column.EditButton,
              customers.DataTable().FieldByName(column.FieldName).DataType() == FieldKind::Memo)
        << column.FieldName;
  EXPECT_TRUE(customers.DBDataMKGrid->Columns().back().EditButton) << "ToDoList";
  // A read-only table still lets the navigator move through its rows.
  for (const char* move : {"NavFirst", "NavPrior", "NavNext", "NavLast"})
    EXPECT_TRUE(customers.DBDataDBNavigator->findChild<QAbstractButton*>(move)->isEnabled()) << move;
  for (const char* change : {"NavInsert", "NavDelete", "NavPost"})
    EXPECT_FALSE(customers.DBDataDBNavigator->findChild<QAbstractButton*>(change)->isEnabled()) << change;
}

// With that customer's switch, its goods table lists in the shared database
// only the items that begin as the code typed (its first five characters).
TEST_F(RefDataFormsTest, CodePickerListsThatCustomersGoodsByTheCodeTyped) {
  GoodsTable("GOODS_FAXTON");
  const struct {
    bool Switch;
    int Mode;
    std::string Typed;
    int Listed;
  } cases[] = {{true, 1, "BOLT-1", 2},
               {true, 1, "NUT", 1},
               {true, 1, "", 3},
               {true, 2, "BOLT-1", 3},
               {false, 1, "BOLT-1", 3}};
  for (const auto& c : cases) {
    Global.IsWelmarTaiwan = c.Switch;
    Global.DatabaseMode = c.Mode;
    TDBaseAddFrm picker;
    picker.DBaseName = "VYR";
    picker.TableName = "GOODS_FAXTON";
    picker.ReturnField = "ItemCode";
    picker.ReturnValue = c.Typed;
    picker.show();
    EXPECT_EQ(picker.DataTable().RecordCount(), c.Listed) << c.Switch << c.Mode << c.Typed;
    EXPECT_EQ(picker.DBDataMKGrid->model()->rowCount(), c.Listed) << c.Switch << c.Mode << c.Typed;
  }
  Global.IsWelmarTaiwan = false;
  Global.DatabaseMode = 2;
}

// A new row whose key another row has, left by Up in the grid or a
// navigator move, is refused with the standard duplicate message and stays.
TEST_F(RefDataFormsTest, CodePickerRowLeftByAMoveTellsADuplicateKey) {
  Global.CanDBase = true;
  const std::vector<std::pair<const char*, std::function<void(TDBaseAddFrm&)>>> moves = {
      {"grid key", [](TDBaseAddFrm& picker) { QTest::keyClick(picker.DBDataMKGrid, Qt::Key_Up); }},
      {"navigator", [](TDBaseAddFrm& picker) {
         QTest::mouseClick(picker.DBDataDBNavigator->findChild<QAbstractButton*>("NavFirst"), Qt::LeftButton);
       }}};
  for (const auto& [how, move] : moves) {
    SCOPED_TRACE(how);
    TDBaseAddFrm picker;
    picker.DBaseName = "VYR";
    picker.TableName = "Customer";
    picker.ReturnField = "Code";
    picker.ReturnValue = "C001";
    picker.show();
    picker.DataTable().Append();
    picker.DataTable().FieldByName("Code").SetAsString("C001");
    picker.DBDataMKGrid->DataChanged();
    const std::size_t shown = ui->Texts().size();
    move(picker);
    ASSERT_EQ(ui->Texts().size(), shown + 1);
    EXPECT_EQ(ui->Texts().back().rfind("主鍵值重複 !", 0), 0u) << ui->Texts().back();
    EXPECT_EQ(picker.DataTable().State(), DataSetState::Insert);
    picker.DataTable().Cancel();
    picker.CancelSBtnClick();
  }
}

TEST_F(RefDataFormsTest, CodePickerAsksToCopyUpperCasesTypingAndSharesTheInsertMode) {
  Global.CanDBase = true;
  Global.DBaseInsertQuery = true;
  Global.UpperCaseOn = true;
  TDBaseAddFrm picker;
  picker.DBaseName = "VYR";
  picker.TableName = "Customer";
  picker.ReturnField = "Code";
  picker.ReturnValue = "C001";
  picker.show();

  // Yes copies the current row into the new one; No starts it empty.
  ui->Answer(mrYes);
  picker.InsertRow();
  EXPECT_EQ(picker.DataTable().FieldByName("Code").AsString(), "C001");
  EXPECT_EQ(ui->Texts().back(), "新增資料後是否複製原資料 ?");
  picker.DataTable().Cancel();
  ui->Answer(mrNo);
  picker.InsertRow();
  EXPECT_EQ(picker.DataTable().FieldByName("Code").AsString(), "");

  // Letters typed into the grid's cell are stored as capitals.
  picker.DBDataMKGrid->setFocus();
  picker.DBDataMKGrid->SetSelectedIndex(0);
  QTest::keyClick(picker.DBDataMKGrid, 'c');
  ASSERT_NE(picker.DBDataMKGrid->InplaceEditor(), nullptr);
  QTest::keyClicks(picker.DBDataMKGrid->InplaceEditor(), "9x");
  QTest::keyClick(picker.DBDataMKGrid->InplaceEditor(), Qt::Key_Return);
  EXPECT_EQ(picker.DataTable().FieldByName("Code").AsString(), "C9X");
  // A picked symbol goes in at the caret of the cell being edited.
  TMKGridEditor* editor = picker.DBDataMKGrid->InplaceEditor();
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(editor->isVisible());
  editor->setText(QStringLiteral("AB"));
  picker.DBDataMKGrid->EditorEdited(editor);
  editor->setCursorPosition(1);
  picker.WMCharMapText(QStringLiteral("#"));
  EXPECT_EQ(picker.DataTable().FieldByName("Code").AsString(), "A#B");
  // and stays on the clipboard for further pastes.
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("#"));
  picker.CancelSBtnClick();

  // The row the caller asks for is appended without a question.
  const std::size_t asked = ui->Texts().size();
  TDBaseAddFrm adding;
  adding.DBaseName = "VYR";
  adding.TableName = "Customer";
  adding.ReturnField = "Code";
  adding.ReturnValue = "C777";
  adding.AppendNew = true;
  adding.show();
  EXPECT_EQ(ui->Texts().size(), asked);
  EXPECT_EQ(adding.DataTable().FieldByName("Code").AsString(), "C777");
  adding.CancelSBtnClick();

  // The grid takes the insert mode the memo editor left, and hands its own back.
  GridInsertMode() = false;
  QFocusEvent entering(QEvent::FocusIn), leaving(QEvent::FocusOut);
  QApplication::sendEvent(adding.DBDataMKGrid, &entering);
  EXPECT_FALSE(adding.DBDataMKGrid->EditMode());
  adding.DBDataMKGrid->SetEditMode(true);
  QApplication::sendEvent(adding.DBDataMKGrid, &leaving);
  EXPECT_TRUE(GridInsertMode());
  GridInsertMode() = true;
}

}  // namespace
}  // namespace vyr::test
