// The master-form editor's window as the user moves about it: a click on a
// list shows its page until the first number picker, the field dictionary
// follows the current form's body type except on its own page, the page
// navigators and Esc drop a row's pending edit, and the text dump writes
// the rows the lists show beside the master-form file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "common/Global.h"
#include "common/forms/ui/MKGrid.h"
#include "design/MasterFormFixture.h"
#include "design/ui/EditTableFrm.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

using namespace literals;

class EditTableLayoutTest : public test::MasterFormFixture {
 protected:
  void SetUp() override {
    MasterFormFixture::SetUp();
    Global.WorkMainPath = Work();
    Global.MasterFormFolder = Folder();
    Global.MasterFormName = "SMALL.DBT";
    Global.MasterFormFile = Folder() + "SMALL.DBT";
    AddRow("CB20", {{"FormNo", 1}, {"FormName", "INV"}, {"FormType", "I"}, {"Class", "B"}});
    AddRow("CB20", {{"FormNo", 2}, {"FormName", "PKG"}, {"FormType", "P"}, {"Class", "A"}});
    for (int entryNo : {100, 200}) AddRow("CB21", {{"EntryNo", entryNo}, {"EntryName", "E"}});
    for (const char* type : {"I", "P"})
      for (int fieldNo : {1, 2}) AddRow("CB22", {{"Type", type}, {"FieldNo", fieldNo}, {"FieldName", "F"}});
    AddRow("CB23", {{"FormNo", 1}, {"SEQ", 10}, {"EntryNo", 100}, {"EntryName", "E"}});
    AddRow("CB24", {{"FormNo", 1}, {"EntryNo", 11001}, {"SEQ", 10}, {"Type", "I"}, {"FieldNo", 1}});
    AddRow("CB2F0", {{"Code", "AF01"}, {"Type", "P"}, {"FieldNo", 0}});
    AddRow("CB2F0", {{"Code", "FI12"}, {"Type", "F"}, {"FieldNo", 0}});
  }

  static void ClickRow(TMKGrid* grid, int row) {
    grid->DataChanged();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(row, 0)).center());
  }
  static int Shown(TEditTableFrm& editor) {
    return editor.findChild<QTabWidget*>("PageControl")->currentIndex();
  }
  static std::vector<std::string> Types(DataSet& rows) {
    std::vector<std::string> types;
    const int column = rows.FieldByName("Type").Index();
    for (int row = 0; row < rows.RecordCount(); ++row) types.push_back(rows.FieldTextAt(row, column));
    return types;
  }
};

TEST_F(EditTableLayoutTest, AClickOnAListShowsItsPageUntilTheFirstNumberPicker) {
  TEditTableFrm editor(nullptr);
  editor.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
  auto* panel = editor.findChild<QWidget*>("FormGridsPanel");
  EXPECT_FALSE(panel->isVisible());
  const struct {
    const char* Grid;
    TEditTableFrm::Page Page;
    bool PlacedListsShown;
  } clicks[] = {{"EntryDBGrid", TEditTableFrm::EntryPage, false},
                {"BodyDBGrid", TEditTableFrm::FieldPage, false},
                {"FormNoDBGrid", TEditTableFrm::FormPage, false},
                {"EntryDBGrid", TEditTableFrm::EntryPage, false},
                {"FormNoDBGrid", TEditTableFrm::FormPage, false}};
  for (const auto& click : clicks) {
    SCOPED_TRACE(click.Grid);
    ClickRow(editor.findChild<TMKGrid*>(click.Grid), 0);
    EXPECT_EQ(Shown(editor), click.Page);
    EXPECT_EQ(panel->isVisible(), click.PlacedListsShown);
  }
  editor.findChild<QTabWidget*>("PageControl")->setCurrentIndex(TEditTableFrm::FormEntryPage);
  EXPECT_TRUE(panel->isVisible());
  ClickRow(editor.findChild<TMKGrid*>("FormBodyDBGrid"), 0);
  EXPECT_EQ(Shown(editor), TEditTableFrm::FormFieldPage);

  // After a number picker the clicks leave the page as it is.
  QTimer::singleShot(0, [] {
    if (QWidget* picker = QApplication::activeModalWidget()) picker->close();
  });
  editor.PickRowNumber(TEditTableFrm::EntryPage);
  EXPECT_FALSE(editor.PageSwitchingByClick());
  ClickRow(editor.findChild<TMKGrid*>("EntryDBGrid"), 1);
  EXPECT_EQ(Shown(editor), TEditTableFrm::FormFieldPage);
  editor.ExitBtnClick();
}

TEST_F(EditTableLayoutTest, TheFieldDictionaryFollowsTheFormsBodyTypeExceptOnItsOwnPage) {
  TEditTableFrm editor(nullptr);
  editor.show();
  Table& fields = editor.PageTable(TEditTableFrm::FieldPage);
  Table& forms = editor.PageTable(TEditTableFrm::FormPage);
  ASSERT_EQ(forms.FieldByName("FormNo").AsInteger(), 1);
  EXPECT_EQ(Types(fields), (std::vector<std::string>{"I", "I"}));
  forms.Next();
  EXPECT_EQ(Types(fields), (std::vector<std::string>{"P", "P"}));
  auto* pages = editor.findChild<QTabWidget*>("PageControl");
  pages->setCurrentIndex(TEditTableFrm::FieldPage);
  EXPECT_EQ(Types(fields), (std::vector<std::string>{"I", "I", "P", "P"}));
  pages->setCurrentIndex(TEditTableFrm::FormEntryPage);
  EXPECT_EQ(Types(fields), (std::vector<std::string>{"P", "P"}));
  editor.ExitBtnClick();
}

TEST_F(EditTableLayoutTest, AStoredFormOfANewClassJoinsTheClassFilterWhichKeepsItsChoice) {
  AddRow("CB20", {{"FormNo", 3}, {"FormName", "CRT"}, {"FormType", "I"}, {"Class", "B"}});
  TEditTableFrm editor(nullptr);
  editor.show();
  auto* classes = editor.findChild<QComboBox*>("ClassCBox");
  ASSERT_EQ(classes->count(), 3);
  classes->setCurrentIndex(2);  // B
  Table& forms = editor.PageTable(TEditTableFrm::FormPage);
  forms.Edit();
  forms.FieldByName("Class").SetAsString("C");
  ASSERT_TRUE(editor.StoreAll());
  EXPECT_EQ(classes->count(), 4);
  EXPECT_EQ(classes->currentText(), "B");
}

// The editor opens on the class last chosen in a form list and on the form
// the user works on; a class it does not list, or no class, shows them all.
TEST_F(EditTableLayoutTest, TheEditorOpensOnTheCurrentClassAndForm) {
  const struct {
    const char* FormClass;
    int FormNo;
    const char* Shown;
    int Current;
  } cases[] = {{"A", 2, "A", 2}, {"", 2, "全部", 2}, {"Z", 0, "全部", 1}, {"B", 2, "B", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.FormClass);
    Global.EditFormClass = c.FormClass;
    Global.WorkFormNo = c.FormNo;
    TEditTableFrm editor(nullptr);
    EXPECT_EQ(editor.findChild<QComboBox*>("ClassCBox")->currentText().toStdString(), c.Shown);
    EXPECT_EQ(editor.PageTable(TEditTableFrm::FormPage).FieldByName("FormNo").AsInteger(), c.Current);
    EXPECT_EQ(editor.PageTable(TEditTableFrm::FormEntryPage).RecordCount(), c.Current == 1 ? 1 : 0);
    editor.ExitBtnClick();
  }
}

// The check on closing lists every form, so the form without body fields
// it names is shown even when the class chosen hides it.
TEST_F(EditTableLayoutTest, TheClosingCheckShowsTheFormItNamesFromAnyClass) {
  {
    Table entries("CB23", Work());
    entries.Open();
    entries.Edit();
    entries.FieldByName("Type").SetAsString("I");
    entries.Post();
  }
  TEditTableFrm editor(nullptr);
  editor.show();
  editor.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
  auto* classes = editor.findChild<QComboBox*>("ClassCBox");
  classes->setCurrentIndex(classes->findText("B"));
  auto* pages = editor.findChild<QTabWidget*>("PageControl");
  pages->setCurrentIndex(TEditTableFrm::FieldPage);
  editor.EditorChanged = true;
  ui->Answer(mrOk);
  editor.ExitBtnClick();
  EXPECT_TRUE(editor.isVisible());
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_EQ(ui->Texts()[0].rfind("表單號碼 [2] 沒有設定表身欄位", 0), 0u) << ui->Texts()[0];
  EXPECT_EQ(classes->currentIndex(), 0);
  EXPECT_EQ(editor.PageTable(TEditTableFrm::FormPage).FieldByName("FormNo").AsInteger(), 2);
  EXPECT_EQ(pages->currentIndex(), TEditTableFrm::FormPage);
  ASSERT_NE(editor.focusWidget(), nullptr);
  EXPECT_EQ(editor.focusWidget()->objectName(), "FormFormTypeCBox");
  editor.EditorChanged = false;
  editor.ExitBtnClick();
}

// The navigator's cancel and Esc drop the pending edit of a row and keep
// the window open; Esc with nothing pending leaves without a change to save.
TEST_F(EditTableLayoutTest, CancelAndEscDropARowsPendingEdit) {
  TEditTableFrm editor(nullptr);
  editor.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
  auto* pages = editor.findChild<QTabWidget*>("PageControl");
  pages->setCurrentIndex(TEditTableFrm::EntryPage);
  Table& entries = editor.PageTable(TEditTableFrm::EntryPage);
  auto* navigator = editor.findChild<QWidget*>("EntryDBNavigator");
  ASSERT_NE(navigator, nullptr);
  std::vector<std::string> buttons;
  for (auto* button : navigator->findChildren<QToolButton*>())
    buttons.push_back(button->objectName().toStdString());
  EXPECT_EQ(buttons, (std::vector<std::string>{"NavFirst", "NavPrior", "NavNext", "NavLast", "NavInsert",
                                               "NavDelete", "NavPost", "NavCancel"}));
  auto* name = editor.findChild<QLineEdit*>("DictEntryNameEdit");
  ASSERT_NE(name, nullptr);
  for (int way = 0; way < 2; ++way) {
    SCOPED_TRACE(way == 0 ? "cancel" : "Esc");
    name->setFocus();
    name->setText("NEW");
    QMetaObject::invokeMethod(name, "editingFinished");
    ASSERT_EQ(entries.State(), DataSetState::Edit);
    if (way == 0)
      navigator->findChild<QToolButton*>("NavCancel")->click();
    else
      QTest::keyClick(name, Qt::Key_Escape);
    EXPECT_EQ(entries.State(), DataSetState::Browse);
    EXPECT_EQ(entries.FieldByName("EntryName").AsString(), "E");
    EXPECT_EQ(name->text(), "E");
    EXPECT_TRUE(editor.isVisible());
  }
  // A formula page navigator neither inserts nor deletes; the parameters'
  // puts a row into edit.
  auto* codes = editor.findChild<QWidget*>("CodeDBNavigator");
  EXPECT_EQ(codes->findChild<QToolButton*>("NavInsert"), nullptr);
  EXPECT_EQ(editor.findChild<QWidget*>("TransferDBNavigator")->findChild<QToolButton*>("NavEdit"), nullptr);
  codes->findChild<QToolButton*>("NavEdit")->click();
  EXPECT_EQ(editor.PageTable(TEditTableFrm::CodePage).State(), DataSetState::Edit);
  codes->findChild<QToolButton*>("NavCancel")->click();
  EXPECT_EQ(editor.PageTable(TEditTableFrm::CodePage).State(), DataSetState::Browse);
  QTest::keyClick(&editor, Qt::Key_Escape);
  EXPECT_FALSE(editor.isVisible());
  EXPECT_FALSE(editor.EditorChanged);
}

TEST_F(EditTableLayoutTest, TheTextDumpWritesTheRowsTheListsShowBesideTheMasterFormFile) {
  Global.ProgramPath = Folder() + "program/";
  TEditTableFrm editor(nullptr);
  editor.show();
  editor.ApplyClassFilter("A");
  editor.ToTextSBtnClick();
  std::ifstream dump(ToFsPath(Folder() + "SMALL.TXT"));
  ASSERT_TRUE(dump.good());
  std::vector<std::string> lines;
  for (std::string line; std::getline(dump, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line.substr(0, line.find(' ', line.find(' ') + 1)));
  }
  // The forms of the class shown, the fields of its packing body, no entry
  // or field placed on it, and every parameter row until the formula page
  // was opened.
  EXPECT_EQ(lines, (std::vector<std::string>{Folder() + "SMALL.DBT", "表單總表 FormNo(2),"_b5,
                                             "項次總表 EntryNo(100),"_b5, "項次總表 EntryNo(200),"_b5,
                                             "欄位總表 Type(P),"_b5, "欄位總表 Type(P),"_b5,
                                             "參數表 Code(AF01),"_b5, "參數表 Code(FI12),"_b5}));
  editor.ExitBtnClick();
}

// A new form joins the class the list shows, a standard one when it shows
// every class.
TEST_F(EditTableLayoutTest, ANewFormTakesTheClassTheListShows) {
  TEditTableFrm editor(nullptr);
  editor.show();
  auto* classes = editor.findChild<QComboBox*>("ClassCBox");
  auto* insert = editor.findChild<QWidget*>("FormDBNavigator")->findChild<QToolButton*>("NavInsert");
  Table& forms = editor.PageTable(TEditTableFrm::FormPage);
  for (const auto& [shown, expected] : {std::pair<const char*, std::string>{"A", "A"}, {"", "標準"_b5}}) {
    SCOPED_TRACE(shown);
    classes->setCurrentIndex(classes->findData(QByteArray(shown)));
    insert->click();
    ASSERT_EQ(forms.State(), DataSetState::Insert);
    EXPECT_EQ(forms.FieldByName("Class").AsString(), expected);
    forms.Cancel();
  }
}

// A field is placed only on a form with a body entry; a form without a body
// type then becomes an Item form, and its body entry takes that type.
TEST_F(EditTableLayoutTest, AFieldNeedsABodyEntryWhichBringsTheFormToABodyType) {
  {
    Query setup(Work());
    setup.SetSQL("Update `CB23` Set `Type` = 'E'");
    setup.ExecSQL();
    setup.SetSQL("Update `CB20` Set `FormType` = 'E' Where `FormNo` = 1");
    setup.ExecSQL();
  }
  TEditTableFrm editor(nullptr);
  editor.show();
  Table& entries = editor.PageTable(TEditTableFrm::FormEntryPage);
  Table& fields = editor.PageTable(TEditTableFrm::FormFieldPage);
  auto* insert = editor.findChild<QWidget*>("FormBodyDBNavigator")->findChild<QToolButton*>("NavInsert");
  const int before = fields.RecordCount();
  insert->click();
  EXPECT_EQ(ui->Texts().back(), "此表單還沒有定義表身的項次 !");
  EXPECT_EQ(fields.State(), DataSetState::Browse);
  EXPECT_EQ(fields.RecordCount(), before);

  AddRow("CB23", {{"FormNo", 1}, {"SEQ", 20}, {"EntryNo", 11002}, {"EntryName", "<Pakg>"}, {"Type", "P"}});
  entries.Refresh();
  entries.First();
  insert->click();
  ASSERT_EQ(fields.State(), DataSetState::Insert);
  EXPECT_EQ(editor.PageTable(TEditTableFrm::FormPage).FieldByName("FormType").AsString(), "I");
  EXPECT_EQ(entries.FieldByName("EntryNo").AsInteger(), 11002);
  EXPECT_EQ(entries.FieldByName("Type").AsString(), "I");
  EXPECT_EQ(fields.FieldByName("EntryNo").AsInteger(), 11002);
  EXPECT_EQ(fields.FieldByName("Type").AsString(), "I");
  fields.Cancel();
}

}  // namespace
}  // namespace vyr
