// The steps of a broker at the program's own windows on a new database,
// shared by the road tests: the editors as the program wires them, a value
// typed into the header editor's input, an item typed into a new row of the
// line-item editor, F5 with its check window, and what the work folder and
// the file registry hold afterwards.
#pragma once

#include <QApplication>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "common/SaveDialog.h"
#include "common/datafile/HeaderFields.h"
#include "common/forms/ui/MKGrid.h"
#include "edi/flat/ui/LogicalCheckFrm.h"
#include "editors/body/ui/EditBodyFrm.h"
#include "editors/entry/HeaderFormulas.h"
#include "editors/entry/ui/EditEntryFrm.h"
#include "editors/entry/ui/EntryInputFrm.h"
#include "editors/formula/sum/SumTotalPass.h"
#include "mainwindow/ui/FirstStartFixture.h"
#include "mainwindow/ui/ProgramWiring.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "print/composer/render/QtComposerGraphics.h"
#include "session/StartupSwitches.h"
#include "session/UserSession.h"

namespace vyr::test {

class DeclarationRoadTest : public FirstStartTest {
 protected:
  using Texts = std::vector<std::string>;

  void SetUp() override {
    FirstStartTest::SetUp();
    // Every subsystem wired as the program wires it at start-up.
    InstallProgramHooks();
  }

  // A customs EDI sender program (a stand-in) in an EDI folder of the
  // settings, found as the environment dialog finds it: the EDI system's
  // entries come on.
  void NameAnEDISender(TVYRFrm& window) {
    std::filesystem::create_directories(FolderPath() / "edi");
    std::ofstream(FolderPath() / "edi" / "EDI.EXE") << "stand-in sender\n";
    Global.EDIPaths = {Folder() + "edi/"};
    Global.EDIProgramFound = FindEDIProgram();
    ApplyUserRights(window.State());
    window.DrawState();
  }

  // Runs act on the modal window of that name once it shows; fails the
  // test when another window or none shows.
  static void OnModal(const char* name, std::function<void(QWidget&)> act) {
    QTimer::singleShot(0, [name, act = std::move(act)] {
      QWidget* window = QApplication::activeModalWidget();
      ASSERT_NE(window, nullptr) << name;
      ASSERT_EQ(window->objectName().toStdString(), name);
      act(*window);
    });
  }

  // Types a value into the header editor's input for an entry: the entry's
  // form is picked in the form list, its row clicked, the value typed and
  // the input left by Tab.
  static void TypeHeaderValue(QWidget& editor, int entryNo, const QString& text) {
    auto* forms = editor.findChild<QTableWidget*>("FormNoDBGrid");
    auto* entries = editor.findChild<QTableWidget*>("EntryDataMKGrid");
    auto* memo = editor.findChild<QPlainTextEdit*>("DataMemo");
    ASSERT_TRUE(forms && entries && memo);
    const auto rowOf = [entries, entryNo] {
      for (int row = 0; row < entries->rowCount(); ++row)
        if (entries->item(row, 0) && entries->item(row, 0)->text() == QString::number(entryNo)) return row;
      return -1;
    };
    int row = rowOf();
    for (int form = 0; row < 0 && form < forms->rowCount(); ++form) {
      const QModelIndex index = forms->model()->index(form, 0);
      forms->setFocus();
      forms->scrollTo(index);
      QTest::mouseClick(forms->viewport(), Qt::LeftButton, {}, forms->visualRect(index).center());
      row = rowOf();
    }
    ASSERT_GE(row, 0) << "entry " << entryNo;
    entries->setFocus();
    entries->scrollTo(entries->model()->index(row, 1));
    QTest::mouseClick(entries->viewport(), Qt::LeftButton, {},
                      entries->visualRect(entries->model()->index(row, 1)).center());
    ASSERT_EQ(editor.focusWidget(), memo) << entryNo;
    memo->selectAll();
    QTest::keyClicks(memo, text);
    QTest::keyClick(memo, Qt::Key_Tab);
  }

  static int ColumnOf(TMKGrid& grid, const std::string& field) {
    const auto& columns = grid.Columns();
    for (int i = 0; i < static_cast<int>(columns.size()); ++i)
      if (columns[static_cast<std::size_t>(i)].FieldName == field) return i;
    return -1;
  }
  // Types one item into the grid's new row: each field's cell is entered,
  // typed into and left by Tab, in the order given.
  static void TypeItem(TMKGrid& grid, const std::vector<std::pair<const char*, QString>>& cells) {
    for (const auto& [field, text] : cells) {
      const int column = ColumnOf(grid, field);
      ASSERT_GE(column, 0) << field;
      grid.SetSelectedIndex(column);
      if (grid.InplaceEditor() == nullptr) grid.edit(grid.currentIndex());
      ASSERT_NE(grid.window()->focusWidget(), nullptr);
      for (const QChar c : text) QTest::keyClicks(grid.window()->focusWidget(), QString(c));
      QTest::keyClick(grid.window()->focusWidget(), Qt::Key_Tab);
    }
  }

  static std::string Header(int entryNo) { return Big5ToUtf8(Trim(ReadWorkEntryField(entryNo))); }
  // A column of the stored items, the sum's total rows left out.
  static Texts Column(int fieldNo) {
    Table item("Item", Global.WorkDataPath);
    item.Open();
    Texts values;
    for (item.First(); !item.Eof(); item.Next())
      if (const std::string mark = Trim(item.FieldByName("F1").AsString()); mark != "T" && mark != "S")
        values.push_back(Big5ToUtf8(Trim(item.FieldByName("F" + std::to_string(fieldNo)).AsString())));
    return values;
  }

  void TearDown() override {
    InstallSaveDialog(nullptr);
    FirstStartTest::TearDown();
  }

  // P, the first form previewed, its print button; act runs on the print dialog.
  static void PrintFirstForm(TVYRFrm& window, std::function<void(QWidget&)> act) {
    OnModal("PrintForm", [act](QWidget& forms) {
      forms.findChild<QTableWidget*>("FormDBGrid")->selectRow(0);
      OnModal("AdjustViewForm", [act](QWidget& view) {
        OnModal("PrintDlgForm", act);
        QTest::mouseClick(view.findChild<QToolButton*>("PrinterSetupSBtn"), Qt::LeftButton);
        view.close();
      });
      QTest::mouseClick(forms.findChild<QPushButton*>("PreviewSBtn"), Qt::LeftButton);
      forms.close();
    });
    QTest::mouseClick(window.findChild<QToolButton*>("P_Btn"), Qt::LeftButton);
  }
  // F5 as the broker presses it on the main window: the check window runs
  // the check, and its save button writes the records where the save
  // dialog points. Returns what the window's memo showed.
  QString CheckWithF5(TVYRFrm& window) {
    QString shown;
    OnModal("LogicalCheckFrm", [&shown](QWidget& dialog) {
      auto& form = static_cast<TLogicalCheckFrm&>(dialog);
      form.FirstActivation();
      auto* save = form.findChild<QPushButton*>("SaveBtn");
      if (save->isEnabled()) QTest::mouseClick(save, Qt::LeftButton);
      shown = form.findChild<QPlainTextEdit*>("ErrMemo")->toPlainText();
      form.close();
    });
    QTest::keyClick(&window, Qt::Key_F5);
    return shown;
  }
  // The file registry's row of the data file: its folder and send count.
  static std::pair<std::string, int> RegistryRow(const std::string& name) {
    Query query;
    query.SetSQL("SELECT `FilePath`, `Times` FROM `FileMgr` WHERE `FileName` = :name");
    query.ParamByName("name").SetAsString(name);
    query.Open();
    if (query.Eof()) return {"<no row>", -1};
    return {Trim(query.Fields(0).AsString()), static_cast<int>(query.Fields(1).AsInteger())};
  }
  // The text pdftotext reads from a PDF file (NFKC: a CJK font can give
  // some ideographs back as Kangxi radicals).
  static QString PdfText(const std::string& file) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                                QString::fromStdString(file), QStringLiteral("-")});
    if (!process.waitForFinished(60000) || process.exitCode() != 0) return {};
    return QString::fromUtf8(process.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
  }
  static std::string FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
};

}  // namespace vyr::test
