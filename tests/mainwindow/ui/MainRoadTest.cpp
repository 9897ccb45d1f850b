// One import declaration entered as a broker enters it on a new database,
// through the program's own windows: the login, the starter import master
// form, a new data file, the header typed in the header editor's input,
// three items typed into new rows of the line-item editor, the sum with its
// totals and duties, the preview written as a PDF, F5 without and with the
// message's layout, the file registry's row, and the file reopened after it
// was closed; the program runs from a read-only folder and writes nothing
// there.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFileDialog>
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

#include "common/Global.h"
#include "common/SaveDialog.h"
#include "common/datafile/HeaderFields.h"
#include "common/forms/ui/MKGrid.h"
#include "edi/flat/FlatConversion.h"
#include "edi/flat/LayoutText.h"
#include "edi/flat/ui/LogicalCheckFrm.h"
#include "editors/body/ui/EditBodyFrm.h"
#include "editors/entry/HeaderFormulas.h"
#include "editors/entry/ui/EditEntryFrm.h"
#include "editors/entry/ui/EntryInputFrm.h"
#include "editors/formula/sum/SumTotalPass.h"
#include "mainwindow/ui/FirstStartFixture.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "print/composer/render/QtComposerGraphics.h"

namespace vyr {
namespace {

using Texts = std::vector<std::string>;

// The items' tariff codes as the field exit writes them.
const Texts kRoadTariffCodes{"8207.70.00.00-6", "7318.16.00.00-5", "7318.22.00.00-7"};

class MainRoadTest : public test::FirstStartTest {
 protected:
  void SetUp() override {
    FirstStartTest::SetUp();
    // Installed as a firm installs it: the program folder read only.
    UseReadOnlyProgramFolder();
    // The editors' windows as the program wires them.
    InstallHeaderFormulaServices();
    InstallEntryInputWindows();
    InstallEditBodyForms();
    InstallSumTotalServices();
    InstallEditEntryForms();
    InstallQtFormPageComposer();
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
  static std::string FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

  // The text pdftotext reads from a PDF file.
  static QString PdfText(const std::string& file) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                                QString::fromStdString(file), QStringLiteral("-")});
    if (!process.waitForFinished(60000) || process.exitCode() != 0) return {};
    return QString::fromUtf8(process.readAllStandardOutput());
  }
  // P, the first printable form previewed, and the preview's output button
  // answered in its save dialog with a PDF file of that path.
  void PreviewAsPdf(TVYRFrm& window, const std::string& pdf) {
    OnModal("PrintForm", [this, pdf](QWidget& dialog) {
      auto* forms = dialog.findChild<QTableWidget*>("FormDBGrid");
      ASSERT_GT(forms->rowCount(), 0);
      forms->selectRow(0);
      OnModal("AdjustViewForm", [pdf](QWidget& view) {
        QTimer::singleShot(0, [pdf] {
          auto* save = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
          ASSERT_NE(save, nullptr);
          for (const QString& filter : save->nameFilters())
            if (filter.contains(QStringLiteral("pdf"), Qt::CaseInsensitive)) save->selectNameFilter(filter);
          save->selectFile(QString::fromStdString(pdf));
          static_cast<QDialog*>(save)->accept();
        });
        QTest::mouseClick(view.findChild<QToolButton*>("OutTextSBtn"), Qt::LeftButton);
        view.close();
      });
      QTest::mouseClick(dialog.findChild<QPushButton*>("PreviewSBtn"), Qt::LeftButton);
      dialog.close();
    });
    QTest::mouseClick(window.findChild<QToolButton*>("P_Btn"), Qt::LeftButton);
  }
};

// USD 4,405.00 at 32 is NT$140,960: the items' values 80,000, 39,360 and
// 21,600; duty 5%, 10% and 7.5% of them; business tax 5% of value and duty;
// the trade-promotion fee of 0.04% (NT$56) is under NT$100 and not charged.
TEST_F(MainRoadTest, AnImportDeclarationTypedSummedPrintedCheckedAndReopened) {
  const std::string file = DataFolder() + "A1150001.DBD";
  TVYRFrm window;
  StartADeclaration(window, file);
  if (HasFatalFailure()) return;

  // U: the header typed in the header editor, left for the main menu.
  bool headerTyped = false;
  OnModal("EditEntryFrm", [this, &headerTyped](QWidget& editor) {
    for (const auto& [entryNo, text] :
         {std::pair{10000, "32"}, {10012, "USD"}, {10016, "CIF"}, {16230, "USD4405"}}) {
      TypeHeaderValue(editor, entryNo, text);
      if (HasFatalFailure()) break;
    }
    headerTyped = !HasFatalFailure();
    static_cast<TEditEntryFrm&>(editor).ExitSBtnClick();
  });
  QTest::keyClick(&window, Qt::Key_U);
  QTest::keyClick(&window, Qt::Key_Return);
  ASSERT_TRUE(headerTyped);
  EXPECT_EQ(Header(10000), "32");
  EXPECT_EQ(Header(16230), "USD4405");

  // I: three items typed into new rows; each amount follows on field exit.
  bool itemsTyped = false;
  OnModal("EditBodyFrm", [this, &itemsTyped](QWidget& editor) {
    auto& form = static_cast<TEditBodyFrm&>(editor);
    auto* grid = form.findChild<TMKGrid*>("DataMKGrid");
    ASSERT_NE(grid, nullptr);
    grid->setFocus();
    const char* const rows[][6] = {{"1", "BOLTS", "82077000006", "100", "25", "5%"},
                                   {"2", "NUTS", "7318160000", "30", "41", "10%"},
                                   {"3", "WASHERS", "7318220000", "15", "45", "7.5%"}};
    const char* const amounts[] = {"2,500.00", "1,230.00", "675.00"};
    const char* const quantities[] = {"100PCS", "30PCS", "15PCS"};
    for (std::size_t i = 0; i < 3; ++i) {
      const auto* row = rows[i];
      TypeItem(
          *grid,
          {{"F1", row[0]}, {"F4", row[1]}, {"F9", row[2]}, {"F5", row[3]}, {"F6", row[4]}, {"F36", row[5]}});
      if (HasFatalFailure()) return;
      const auto cell = [&form](const char* field) {
        return Big5ToUtf8(Trim(form.Tables().Body()->FieldByName(field).AsString()));
      };
      EXPECT_EQ(cell("F7"), amounts[i]) << i;
      EXPECT_EQ(cell("F9"), kRoadTariffCodes[i]) << i;
      EXPECT_EQ(cell("F5"), quantities[i]) << i;
      // Tab past the last column stores the row and starts the next.
      grid->SetSelectedIndex(static_cast<int>(grid->Columns().size()) - 1);
      if (grid->InplaceEditor() == nullptr) grid->edit(grid->currentIndex());
      QTest::keyClick(grid->window()->focusWidget(), Qt::Key_Tab);
    }
    form.findChild<QAction*>("DoSumTotal")->trigger();
    itemsTyped = true;
    form.ExitSBtnClick();
  });
  QTest::keyClick(&window, Qt::Key_I);
  QTest::keyClick(&window, Qt::Key_Return);
  ASSERT_TRUE(itemsTyped);

  EXPECT_EQ(Column(9), kRoadTariffCodes);
  EXPECT_EQ(Column(7), (Texts{"2,500.00", "1,230.00", "675.00"}));
  EXPECT_EQ(Column(44), (Texts{"80,000", "39,360", "21,600"}));
  EXPECT_EQ(Column(43), (Texts{"4,000", "3,936", "1,620"}));
  EXPECT_EQ(Column(19), (Texts{"84,000", "43,296", "23,220"}));
  EXPECT_EQ(Column(81), (Texts{"4,200", "2,165", "1,161"}));
  const std::pair<int, const char*> header[] = {
      {10500, "145PCS"},  {10511, "USD4,405.00"}, {16101, "USD4,405.00"}, {16102, "140,960"},
      {16103, "140,960"}, {16104, "9,556"},       {16105, "150,516"},     {16106, "7,526"},
      {16107, ""},        {16076, "17,082"}};
  for (const auto& [entryNo, value] : header) EXPECT_EQ(Header(entryNo), value) << entryNo;

  // The preview written as a PDF shows the amounts with their decimals and
  // the whole tariff code.
  const std::string pdf = Folder() + "A1150001.pdf";
  PreviewAsPdf(window, pdf);
  const QString printed = PdfText(pdf);
  ASSERT_FALSE(printed.isEmpty()) << "no PDF at " << pdf;
  for (const char* text : {"8207.70.00.00-6", "7318.22.00.00-7", "2,500.00", "675.00"})
    EXPECT_TRUE(printed.contains(QString::fromUtf8(text))) << text << "\n" << printed.toStdString();

  // F5 before the message's layout exists: the check says so, and nothing
  // is written or counted.
  int saveDialogs = 0;
  InstallSaveDialog([this, &saveDialogs](const SaveDialogRequest& request) {
    ++saveDialogs;
    return Folder() + request.FileName;
  });
  const std::string code =
      PickCheckMessageCode(Global.AirMode, Global.Settings.On("AirEDIAMode"), "I", Global.IEType);
  const std::string records = Folder() + "A1150001." + code.substr(1, 3);
  QString memo = CheckWithF5(window);
  EXPECT_TRUE(memo.contains(QString::fromStdString("沒有 [" + code + "] 訊息的 EDI 轉換格式")))
      << memo.toStdString();
  EXPECT_EQ(saveDialogs, 0);
  EXPECT_FALSE(std::filesystem::exists(ToFsPath(records)));
  EXPECT_EQ(RegistryRow("A1150001"), std::pair(DataFolder(), 0));

  // With a layout of the currency and the rate: checked, and the record
  // line saved under the file's name and counted.
  const LayoutImport imported = ImportLayoutText(
      {"::TYPE::EDI", "::Name::" + code, "::Title::IMPORT", "::Remark::EDIApp",
       "::Body::", code + "  ,01,    10,\"Start\",\"\",     2,X,HD    , ,      ,      ,      ,     2, ,",
       code + "  ,01,    20,\"Currency\",\"\",     3,A,      ,E, 10012,      ,      ,      , ,",
       code + "  ,01,    30,\"Rate\",\"\",     6,A,      ,E, 10000,      ,      ,      , ,",
       code + "  ,01,    40,\"End\",\"\",     0,E,      , ,      ,      ,      ,      , ,", "::End::"},
      false);
  ASSERT_EQ(imported.Rows, 4);
  memo = CheckWithF5(window);
  EXPECT_EQ(saveDialogs, 1) << memo.toStdString();
  EXPECT_EQ(FileBytes(ToFsPath(records)), "HDUSD32    \r\n");
  EXPECT_EQ(RegistryRow("A1150001"), std::pair(DataFolder(), 1));

  // Closed and opened again from the recent files: the sum's values stay.
  Trigger(window, "MenuSaveData");
  Trigger(window, "MenuCloseFile");
  EXPECT_TRUE(window.State().DataNameLabel.empty());
  ASSERT_EQ(window.State().RecentFiles, std::vector<std::string>{file});
  Trigger(window, "RecentFile1");
  EXPECT_EQ(window.State().DataNameLabel, "A1150001");
  EXPECT_EQ(Header(16076), "17,082");
  EXPECT_EQ(Column(9), kRoadTariffCodes);
  window.close();
  EXPECT_EQ(programFolder_->Changes(), std::vector<std::string>{}) << "the program folder is only read";
}

}  // namespace
}  // namespace vyr
