// The master-form editor's tools over a small master form of the test's own:
// forms taken from the export starter and written out into a new file, one
// font and one print mode for all, the form picker on the form list, the
// help of the import and export dialogs and the type letters of the field
// dictionary.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "common/Global.h"
#include "common/WorkTables.h"
#include "common/forms/ui/MKGrid.h"
#include "design/MasterFormFixture.h"
#include "design/ui/EditTableFrm.h"
#include "design/ui/MasterFormTransferFrms.h"
#include "design/ui/OtherNoFrm.h"
#include "formats/masterform/MasterFormReader.h"
#include "platform/db/Query.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"
#include "shell/help/ui/HelpFrm.h"
#include "support/ProgramPath.h"

namespace vyr {
namespace {

class EditTableToolsTest : public test::MasterFormFixture {
 protected:
  void SetUp() override {
    MasterFormFixture::SetUp();
    Global.WorkMainPath = Work();
    Global.WorkSourcePath = Folder() + "source/";
    Global.MasterFormFolder = Folder();
    Global.MasterFormName = "SMALL.DBT";
    Global.MasterFormFile = Folder() + "SMALL.DBT";
    const auto starters = std::filesystem::path(VYR_EXECUTABLE).parent_path() / "MasterForms";
    std::filesystem::copy_file(starters / "VYREStarter.DBT", FolderPath() / "VYREStarter.DBT");
    for (int formNo : {1, 2})
      AddRow("CB20", {{"FormNo", formNo},
                      {"FormName", "F" + std::to_string(formNo)},
                      {"FormType", "I"},
                      {"FontName", formNo == 1 ? "Courier New" : "Arial"},
                      {"FontSize", 9 + formNo}});
    for (int formNo : {1, 2})
      AddRow("CB24", {{"FormNo", formNo},
                      {"EntryNo", 11001},
                      {"SEQ", 10},
                      {"Type", "I"},
                      {"FieldNo", 12},
                      {"Attribute", formNo == 1 ? "F" : "X"}});
  }
  // Runs the dialog the click opens with the steps given.
  template <typename Dialog, typename Steps>
  static void WithDialog(QPushButton* button, Steps steps) {
    bool seen = false;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
      seen = dialog != nullptr;
      if (dialog != nullptr) steps(*dialog);
      if (QWidget* left = QApplication::activeModalWidget(); left != nullptr && left == dialog) left->close();
    });
    button->click();
    EXPECT_TRUE(seen);
  }

  // The editor shown and active on its field dictionary page, whose grid it returns.
  static TMKGrid* ShowFieldDictionary(TEditTableFrm& editor) {
    editor.show();
    editor.activateWindow();
    if (!QTest::qWaitForWindowActive(&editor)) return nullptr;
    editor.findChild<QTabWidget*>()->setCurrentIndex(TEditTableFrm::FieldPage);
    return editor.findChild<TMKGrid*>("BodyDBGrid");
  }
};

// A form of another file comes in and the form list shows it; exported
// from the editor it makes a new file holding only that form.
TEST_F(EditTableToolsTest, FormsComeInFromAnotherFileAndGoOutIntoANewOne) {
  // Reading the other file leaves the file date of the one edited as it was.
  Global.MasterFormFileDate = "0800101";
  TEditTableFrm editor(nullptr);
  int imported = 0;
  WithDialog<TImportTableFrm>(editor.findChild<QPushButton*>("ImportFormSBtn"), [&](TImportTableFrm& import) {
    import.FileEdit->setText(QtFromBig5(Folder() + "VYREStarter"));
    import.OKBtnClick();
    ASSERT_GT(import.FormNameLBox->count(), 0);
    imported = import.FormNameLBox->item(0)->data(Qt::UserRole).toInt();
    import.FormNameLBox->item(0)->setSelected(true);
    import.OKBtnClick();
  });
  ASSERT_NE(imported, 0);
  EXPECT_EQ(Global.MasterFormFileDate, "0800101");
  EXPECT_TRUE(editor.EditorChanged);
  EXPECT_TRUE(editor.PageTable(TEditTableFrm::FormPage).Locate("FormNo", {Variant(std::int64_t{imported})}));

  WithDialog<TExportTableFrm>(
      editor.findChild<QPushButton*>("ExportSBtn"), [&](TExportTableFrm& exportForms) {
        for (int i = 0; i < exportForms.FormNameLBox->count(); ++i)
          exportForms.FormNameLBox->item(i)->setSelected(
              exportForms.FormNameLBox->item(i)->data(Qt::UserRole).toInt() == imported);
        exportForms.FileEdit->setText(QtFromBig5(Folder() + "NEW.DBT"));
        ui->Answer(mrYes);  // 要建立一個新主表單檔嗎 ?
        ui->Answer(mrYes);  // the new file's format date
        exportForms.OKBtnClick();
      });
  const std::string check = Folder() + "check/";
  std::filesystem::create_directories(ToFsPath(check));
  CreateDBTTables(check);
  ASSERT_TRUE(ReadDBTFile(Folder() + "NEW.DBT", check, false, true));
  Query forms(check);
  forms.SetSQL("Select `FormNo` From `CB20` Where `FormNo` <> 88888");
  forms.Open();
  std::vector<int> numbers;
  for (forms.First(); !forms.Eof(); forms.Next())
    numbers.push_back(static_cast<int>(forms.Fields(0).AsInteger()));
  EXPECT_EQ(numbers, std::vector<int>{imported});
}

// A form whose number the loaded master form has already asks for another
// number while the import dialog stands a shade darker without its buttons;
// Cancel takes nothing in for that form.
TEST_F(EditTableToolsTest, AnImportedNumberTakenAlreadyAsksInFrontOfTheDimmedDialog) {
  TImportTableFrm import;
  import.FileEdit->setText(QtFromBig5(Folder() + "VYREStarter"));
  import.OKBtnClick();
  ASSERT_GT(import.FormNameLBox->count(), 0);
  const int formNo = import.FormNameLBox->item(0)->data(Qt::UserRole).toInt();
  AddRow("CB20", {{"FormNo", formNo}, {"FormName", "MINE"}});
  import.FormNameLBox->item(0)->setSelected(true);
  Global.SysBackColor = 0xC8C8C8;
  const QColor background = import.palette().color(QPalette::Window);
  std::vector<std::string> behind;
  QTimer answering;
  QObject::connect(&answering, &QTimer::timeout, [&] {
    auto* question = qobject_cast<TOtherNoFrm*>(QApplication::activeModalWidget());
    if (question == nullptr) return;
    behind.push_back(
        question->findChild<QLabel*>("FormNamelabel")->text().toStdString() + " " +
        import.palette().color(QPalette::Window).name().toStdString() +
        (import.OKBtn->isVisibleTo(&import) || import.CancelBtn->isVisibleTo(&import) ? " buttons" : ""));
    question->CancelBtn->click();
  });
  answering.start(0);
  import.OKBtnClick();
  EXPECT_EQ(behind, std::vector<std::string>{"MINE #aaaaaa"});
  EXPECT_EQ(import.palette().color(QPalette::Window), background);
  EXPECT_TRUE(import.OKBtn->isVisibleTo(&import));
  Query mine(Work());
  mine.SetSQL("Select `FormName` From `CB20` Where `FormNo` = " + std::to_string(formNo));
  mine.Open();
  EXPECT_EQ(mine.Fields(0).AsString(), "MINE");
}

// F1 inside the import and export dialogs the editor opens shows their own
// help pages.
TEST_F(EditTableToolsTest, F1InTheImportAndExportDialogsShowsTheirHelp) {
  TEditTableFrm editor(nullptr);
  const auto helpOnF1 = [](QDialog& dialog) {
    int shown = -1;
    QTimer::singleShot(0, [&shown] {
      if (auto* help = qobject_cast<THelpFrm*>(QApplication::activeModalWidget())) {
        shown = help->HelpNo;
        help->close();
      }
    });
    QWidget* focused = QApplication::focusWidget();
    QTest::keyClick(focused != nullptr && dialog.isAncestorOf(focused) ? focused : &dialog, Qt::Key_F1);
    return shown;
  };
  int importHelp = -1, exportHelp = -1;
  WithDialog<TImportTableFrm>(editor.findChild<QPushButton*>("ImportFormSBtn"),
                              [&](TImportTableFrm& import) { importHelp = helpOnF1(import); });
  WithDialog<TExportTableFrm>(editor.findChild<QPushButton*>("ExportSBtn"),
                              [&](TExportTableFrm& exportForms) { exportHelp = helpOnF1(exportForms); });
  EXPECT_EQ(importHelp, 1144);
  EXPECT_EQ(exportHelp, 1145);
  EXPECT_FALSE(editor.EditorChanged);
}

// The current form's font reaches every form and the current field's print
// mode every field of its number, each after a Yes; a No changes nothing.
TEST_F(EditTableToolsTest, OneFontAndOnePrintModeForAll) {
  TEditTableFrm editor(nullptr);
  ui->Answer(mrNo);
  editor.findChild<QPushButton*>("SetAllFontSBtn")->click();
  EXPECT_FALSE(editor.EditorChanged);
  ui->Answer(mrYes);
  editor.findChild<QPushButton*>("SetAllFontSBtn")->click();
  ui->Answer(mrYes);
  editor.findChild<QPushButton*>("SetAllModeSBtn")->click();
  EXPECT_TRUE(editor.EditorChanged);
  Query rows(Work());
  rows.SetSQL("Select `FontName` || '/' || `FontSize` From `CB20` Order By `FormNo`");
  rows.Open();
  for (rows.First(); !rows.Eof(); rows.Next()) EXPECT_EQ(rows.Fields(0).AsString(), "Courier New/10");
  EXPECT_EQ(IntColumn("Select Count(*) From `CB24` Where `Attribute` = 'F'"), std::vector<std::int64_t>{2});
}

// F1 on the form list, or a double click there, opens the form picker.
TEST_F(EditTableToolsTest, TheFormListOpensTheFormPicker) {
  TEditTableFrm editor(nullptr);
  editor.show();
  editor.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
  auto* list = editor.findChild<TMKGrid*>("FormNoDBGrid");
  list->setFocus();
  QString shown;
  QTimer::singleShot(0, [&shown] {
    if (QWidget* dialog = QApplication::activeModalWidget()) {
      shown = dialog->objectName();
      dialog->close();
    }
  });
  QTest::keyClick(list, Qt::Key_F1);
  EXPECT_EQ(shown, "FormDescFrm");
  editor.ExitBtnClick();
}

// Digits typed into the entry dictionary move to the number they spell,
// or to the first one after it in text order; a title click orders the
// form list by name and back; a form neither master nor print form is
// listed grey.
TEST_F(EditTableToolsTest, DigitsMoveTheListsAndFormsOutOfUseAreGrey) {
  for (int entryNo : {110, 120, 130}) AddRow("CB21", {{"EntryNo", entryNo}, {"EntryName", "E"}});
  AddRow("CB20",
         {{"FormNo", 3}, {"FormName", "F3"}, {"FormType", "I"}, {"MasterForm", true}, {"PrintForm", true}});
  TEditTableFrm editor(nullptr);
  editor.show();
  editor.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
  auto* entries = editor.findChild<TMKGrid*>("EntryDBGrid");
  ASSERT_NE(entries, nullptr);
  editor.findChild<QTabWidget*>()->setCurrentIndex(TEditTableFrm::EntryPage);
  entries->setFocus();
  QTest::keyClicks(entries, "12");
  EXPECT_EQ(editor.PageTable(TEditTableFrm::EntryPage).FieldByName("EntryNo").AsInteger(), 120);
  auto* forms = editor.findChild<TMKGrid*>("FormNoDBGrid");
  // By number the list shows the number right aligned in 8 characters and
  // the name; a title click lists the forms by name, the name first, and
  // swaps the captions.
  const auto shown = [forms](int row, int column) {
    return forms->model()->data(forms->model()->index(row, column), Qt::DisplayRole).toString();
  };
  const auto title = [forms](int column) {
    return forms->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
  };
  const int last = forms->model()->rowCount() - 1;
  EXPECT_EQ(shown(last, 0), "       3");
  EXPECT_EQ(shown(last, 1), "F3");
  EXPECT_EQ(title(0), QtFromBig5("表單號碼"_b5));
  forms->horizontalHeader()->sectionClicked(0);
  EXPECT_EQ(title(0), QtFromBig5("表單名稱"_b5));
  EXPECT_EQ(title(1), QtFromBig5("表單號碼"_b5));
  const int named = forms->model()->rowCount() - 1;
  EXPECT_EQ(shown(named, 0), "F3");
  EXPECT_EQ(shown(named, 1), "3");
  forms->horizontalHeader()->sectionClicked(0);
  EXPECT_EQ(shown(last, 0), "       3");
  // Letters typed into the form list find a form by its name.
  QTest::keyClicks(forms, "f3");
  EXPECT_EQ(editor.PageTable(TEditTableFrm::FormPage).FieldByName("FormNo").AsInteger(), 3);
  const QModelIndex plain = forms->model()->index(0, 0), used = forms->model()->index(2, 0);
  EXPECT_EQ(forms->model()->data(plain, Qt::ForegroundRole).value<QColor>(), QColor(Qt::gray));
  EXPECT_NE(forms->model()->data(used, Qt::ForegroundRole).value<QColor>(), QColor(Qt::gray));
  editor.ExitBtnClick();
}

// The digits typed into a list spell one number until a click on the list
// or a key that is no digit, wherever it is typed: then the next digit
// starts a number of its own.
TEST_F(EditTableToolsTest, AClickOrAKeyThatIsNoDigitStartsTheTypedNumberAfresh) {
  for (int entryNo : {5, 110, 120, 130}) AddRow("CB21", {{"EntryNo", entryNo}, {"EntryName", "E"}});
  TEditTableFrm editor(nullptr);
  editor.show();
  editor.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
  auto* entries = editor.findChild<TMKGrid*>("EntryDBGrid");
  ASSERT_NE(entries, nullptr);
  editor.findChild<QTabWidget*>()->setCurrentIndex(TEditTableFrm::EntryPage);
  Table& rows = editor.PageTable(TEditTableFrm::EntryPage);
  const auto entryNo = [&rows] { return rows.FieldByName("EntryNo").AsInteger(); };
  entries->setFocus();
  QTest::keyClicks(entries, "12");
  EXPECT_EQ(entryNo(), 120);
  const QPoint firstRow = entries->visualRect(entries->model()->index(0, 0)).center();
  QTest::mouseClick(entries->viewport(), Qt::LeftButton, {}, firstRow);
  EXPECT_EQ(entryNo(), 5);
  QTest::keyClicks(entries, "5");
  EXPECT_EQ(entryNo(), 5) << "not 130, as 1, 2, 5 would spell";
  // A key that is no digit typed into a box of the page.
  QTest::mouseClick(entries->viewport(), Qt::LeftButton, {}, firstRow);
  QTest::keyClicks(entries, "1");
  EXPECT_EQ(entryNo(), 5);
  QLineEdit* box = nullptr;
  for (QLineEdit* edit : editor.findChildren<QLineEdit*>())
    if (edit->isVisible() && !edit->isReadOnly() && box == nullptr) box = edit;
  ASSERT_NE(box, nullptr);
  box->setFocus();
  QTest::keyClick(box, Qt::Key_Home);
  entries->setFocus();
  QTest::keyClicks(entries, "3");
  EXPECT_EQ(entryNo(), 5) << "not 130, as 1, 3 would spell";
  editor.ExitBtnClick();
}

// I, P, S, T and X typed into the field dictionary go to its first field of
// that type; a type it lacks, or a row being edited, moves nothing.
TEST_F(EditTableToolsTest, TypeLettersMoveTheFieldDictionary) {
  for (const auto& [type, number] :
       std::vector<std::pair<const char*, int>>{{"I", 1}, {"I", 2}, {"P", 3}, {"X", 5}})
    AddRow("CB22", {{"Type", type}, {"FieldNo", number}, {"FieldName", "F"}});
  TEditTableFrm editor(nullptr);
  TMKGrid* fields = ShowFieldDictionary(editor);
  ASSERT_NE(fields, nullptr);
  Table& rows = editor.PageTable(TEditTableFrm::FieldPage);
  const auto typeKey = [&](const char* keys) {
    fields->setFocus();
    QTest::keyClicks(fields, keys);
    return rows.FieldByName("Type").AsString() + std::to_string(rows.FieldByName("FieldNo").AsInteger());
  };
  EXPECT_EQ(typeKey("p"), "P3");
  EXPECT_EQ(typeKey("S"), "P3") << "no field of type S";
  EXPECT_EQ(typeKey("X"), "X5");
  EXPECT_EQ(typeKey("I"), "I1");
  rows.Edit();
  EXPECT_EQ(typeKey("P"), "I1") << "not while a row is edited";
  rows.Cancel();
  editor.ExitBtnClick();
}

// Digits typed into the field dictionary search on from the field it stands
// on: standing on the P fields, 1, 2 finds P12, not the I12 above it.
TEST_F(EditTableToolsTest, DigitsInTheFieldDictionarySearchOnFromTheCurrentField) {
  for (const auto& [type, number] :
       std::vector<std::pair<const char*, int>>{{"I", 1}, {"I", 12}, {"P", 3}, {"P", 12}})
    AddRow("CB22", {{"Type", type}, {"FieldNo", number}, {"FieldName", "F"}});
  TEditTableFrm editor(nullptr);
  TMKGrid* fields = ShowFieldDictionary(editor);
  ASSERT_NE(fields, nullptr);
  Table& rows = editor.PageTable(TEditTableFrm::FieldPage);
  fields->setFocus();
  QTest::keyClicks(fields, "P12");
  EXPECT_EQ(rows.FieldByName("Type").AsString() + std::to_string(rows.FieldByName("FieldNo").AsInteger()),
            "P12");
  editor.ExitBtnClick();
}

}  // namespace
}  // namespace vyr
