/*
 * Drives the import windows against a real database and real files in a temporary folder, by
 * filling their widgets and calling or clicking their buttons. The import tests add a catalogue
 * row for a conversion table, give a source file, press OK and then check the Item table, the
 * messages and the recorded save of the data file. The converter tests compare the text files
 * written from PDF and Word sources. The catalogue tests add, move through and delete rows. Modal
 * windows are driven by a zero timer that has to be queued before the window opens, and file
 * dialogs by installed functions.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <filesystem>
#include <functional>

#include "common/Global.h"
#include "common/OpenDialog.h"
#include "common/datafile/DataFileHooks.h"
#include "common/files/TextFiles.h"
#include "common/system/SettingsFiles.h"
#include "exchange/import/ImportTestSupport.h"
#include "exchange/import/TestDocuments.h"
#include "exchange/import/dispatch/ImportDispatcher.h"
#include "exchange/import/ui/ConverterFrms.h"
#include "exchange/import/ui/EditDTXFrm.h"
#include "exchange/import/ui/ImportTXDataFrm.h"
#include "exchange/import/ui/SetToSeaOrAirFrm.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/text/render/QtText.h"
#include "shell/settings/DefaultFolders.h"
#include "support/DbTestSupport.h"
#include "support/ScopedHooks.h"

namespace vyr {
namespace {

using namespace literals;

// Sets up an open data file with an empty Item table of two fields in the work folder, and an
// empty Transfer catalogue to which AddTable adds a row. Saving is replaced by a hook that only
// notes its folder and path in saved.
class ImportFormTest : public test::MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    db->CreateTable(*TableCatalogue().Find("Transfer"));
    Global.CanAgent = true;
    Global.WorkDataPath = Folder() + "work/";
    std::filesystem::create_directories(ToFsPath(Global.WorkDataPath));
    test::CreateBodyTable(Global.WorkDataPath, "Item", "I", {{5}, {10}});
    Global.OpenDataFolder = Folder();
    Global.OpenDataName = "OPEN.DBD";
    // Returning true tells the window that the save succeeded, though no data file is written.
    hooks.Install(&DataFileHooks::WriteDBDFile, [this](const std::string& folder, const std::string& path,
                                                       bool, bool, bool, bool, bool, bool) {
      saved.push_back(folder + ">" + path);
      return true;
    });
  }
  // A catalogue row whose conversion table lies in a folder with a long name.
  std::string AddTable(const std::string& text) {
    // Seventy letters in one folder name make the path long enough to show whether the window cuts
    // it short.
    const std::string folder = Folder() + std::string(70, 'd') + "/";
    std::filesystem::create_directories(ToFsPath(folder));
    const std::string dtx = folder + "INVOICE.DTX";
    SaveStringsWithPrompt({text}, dtx);
    Table transfer("Transfer", "");
    transfer.Open();
    transfer.Append();
    transfer.FieldByName("OPName").SetAsString("ME");
    transfer.FieldByName("CName").SetAsString("INV");
    transfer.FieldByName("FilePath").SetAsString(dtx);
    transfer.FieldByName("ExtName").SetAsString("TXT");
    // The row's data folder is what the window offers as the source until a file is chosen.
    transfer.FieldByName("DataPath").SetAsString(Folder());
    transfer.Post();
    return dtx;
  }
  test::ScopedHooks hooks;
  std::vector<std::string> saved;
};

TEST_F(ImportFormTest, ImportsIntoTheOpenDataFileAndSavesIt) {
  // The single entry fills field 2 and leaves field 1 empty, so the line AB is read back as "|AB".
  const std::string dtx = AddTable("::TYPE::X\r\n::ITEM::\r\n2,1,5,A\r\n::END::\r\n");
  const std::string source = WriteFile("IN.TXT", "AB\r\nCD\r\n");
  TImportTXDataFrm form;
  auto* transfer = form.findChild<QComboBox*>("TransferCBox");
  auto* sources = form.findChild<QComboBox*>("TXDataCBox");
  ASSERT_NE(transfer, nullptr);
  ASSERT_NE(sources, nullptr);
  ASSERT_EQ(transfer->count(), 1);
  // With one row in the catalogue the window selects it by itself and shows its data folder.
  EXPECT_EQ(Big5FromQt(sources->currentText()), Folder());
  for (const char* name : {"ImportECBox", "ImportICBox", "ImportPCBox", "ImportXCBox", "ImportTCBox"})
    EXPECT_TRUE(form.findChild<QCheckBox*>(name)->isChecked()) << name;
  // Asks for the item table to be emptied first. It is empty already, so the report counts 0 lines
  // before and 2 after.
  form.findChild<QCheckBox*>("EmptyICBox")->setChecked(true);
  sources->setEditText(QtFromBig5(source));
  // The long path of the conversion table is taken whole.
  ASSERT_TRUE(form.OKBtnClick());
  EXPECT_EQ(test::AllColumns(Global.WorkDataPath, "Item"), (std::vector<std::string>{"|AB", "|CD"}));
  // The import ends with a word: what the body tables hold now.
  EXPECT_EQ(ui->Texts().back(), "資料匯入完成，資料檔已存檔。\r\n\r\n表身：匯入後共 2 行（匯入前 0 行）\r\n");
  // Exactly one save, from the work folder to the path of the open data file.
  EXPECT_EQ(saved, (std::vector<std::string>{Global.WorkDataPath + ">" + Folder() + "OPEN.DBD"}));
  // The table and the source folder are kept in Global, and the table's path must come back at
  // full length.
  EXPECT_EQ(Global.TXTransfer, dtx);
  EXPECT_EQ(Global.TXDataPath, Folder());
  // The options were put away for the progress bars during the run and must be back afterwards.
  EXPECT_FALSE(form.findChild<QCheckBox*>("EmptyICBox")->isHidden());
  // Without the FTP tools' tables their button is hidden; the tools are a
  // hook that is not built yet.
  EXPECT_TRUE(form.findChild<QToolButton*>("FTPSBtn")->isHidden());
  EXPECT_EQ(FetchImportFileByFtp("x"), "");
  EXPECT_EQ(ui->Texts().back(), "FTP 工具 (TFTPToolsFrm) 尚未建置。");
}

// The ::RELOADFM:: switch in the conversion table makes the import register the data file again
// after saving. The hook notes the path it is given, which must be that of the open data file,
// once.
TEST_F(ImportFormTest, ReloadSwitchRefreshesTheRegistryRow) {
  std::vector<std::string> registered;
  hooks.Install(&DataFileHooks::RegisterDBDFile, [&](const std::string& path) {
    registered.push_back(path);
    return true;
  });
  AddTable("::TYPE::X\r\n::RELOADFM::YES\r\n::ITEM::\r\n2,1,5,A\r\n::END::\r\n");
  TImportTXDataFrm form;
  form.findChild<QComboBox*>("TXDataCBox")->setEditText(QtFromBig5(WriteFile("IN.TXT", "AB\r\n")));
  ASSERT_TRUE(form.OKBtnClick());
  EXPECT_EQ(registered, (std::vector<std::string>{Folder() + "OPEN.DBD"}));
}

// Two different stops: a source file that does not exist, and a table of type L, which this window
// does not import. Each gives one message and returns false, and no save may have happened by
// then.
TEST_F(ImportFormTest, ChecksAndMultiFileTypesStopBeforeSaving) {
  AddTable("::TYPE::L\r\n");
  TImportTXDataFrm form;
  auto* sources = form.findChild<QComboBox*>("TXDataCBox");
  sources->setEditText(QtFromBig5(Folder() + "MISSING.TXT"));
  EXPECT_FALSE(form.OKBtnClick());
  sources->setEditText(QtFromBig5(WriteFile("IN.TXT", "AB\r\n")));
  EXPECT_FALSE(form.OKBtnClick());
  ASSERT_EQ(ui->Texts().size(), 2u);
  EXPECT_NE(ui->Texts()[0].find("MISSING.TXT] 不存在"), std::string::npos);
  EXPECT_NE(ui->Texts()[1].find("L 或 CL"), std::string::npos);
  EXPECT_TRUE(saved.empty());
}

// OK and its "&O" twin leave the window after a finished import, and keep it
// open after a failed one with the progress bars put away; Alt+X leaves.
TEST_F(ImportFormTest, AFinishedImportClosesTheWindow) {
  AddTable("::TYPE::X\r\n::ITEM::\r\n2,1,5,A\r\n::END::\r\n");
  const std::string source = WriteFile("IN.TXT", "AB\r\n");
  Global.CanUpdate = true;
  Global.WorkFileSlots[static_cast<std::size_t>(Global.CurrentSlot)].ReadOnlySetting = false;
  for (const char* button : {"OKBtn", "OBtn"}) {
    SCOPED_TRACE(button);
    // Cleared for each button, so that the count of one below belongs to this round alone.
    saved.clear();
    TImportTXDataFrm form;
    form.show();
    auto* sources = form.findChild<QComboBox*>("TXDataCBox");
    // The failing import comes first on the same window, which shows that a failure leaves it
    // ready for another try.
    sources->setEditText(QtFromBig5(Folder() + "MISSING.TXT"));
    form.findChild<QPushButton*>(button)->click();
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.findChild<QProgressBar*>("EPBar")->isHidden());
    EXPECT_FALSE(form.findChild<QCheckBox*>("EmptyECBox")->isHidden());
    sources->setEditText(QtFromBig5(source));
    form.findChild<QPushButton*>(button)->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(saved.size(), 1u);
    // The readers' progress moved the window's own bar of the items, not a
    // progress window of its own, and no finished bar stays over the report.
    auto* items = form.findChild<QProgressBar*>("IPBar");
    // A bar with a maximum of 0 would also have its value at the maximum, so the maximum is
    // checked first.
    EXPECT_GT(items->maximum(), 0);
    EXPECT_EQ(items->value(), items->maximum());
    EXPECT_EQ(ui->ProgressCalls, 0);
    EXPECT_FALSE(ui->ProgressOpen);
  }
  // Alt+X leaves, as the exit button's caption says.
  TImportTXDataFrm form;
  // A shortcut needs no visible window to be compared, so a form that was never shown will do.
  EXPECT_EQ(form.findChild<QPushButton*>("ExitBtn")->shortcut(), QKeySequence(Qt::ALT | Qt::Key_X));
}

TEST_F(ImportFormTest, SeaOrAirReturnsItsChoiceAndCancelNone) {
  TSetToSeaOrAirFrm form(nullptr, false);
  // The second argument says whether there are selected rows to work on; without them that choice
  // is greyed out and the defaults are sea and all rows.
  EXPECT_FALSE(form.findChild<QRadioButton*>("SelectRBtn")->isEnabled());
  EXPECT_EQ(form.Choice().Mode, 'S');
  EXPECT_TRUE(form.Choice().AllRows);
  std::optional<SeaAirChoice> chosen;
  // Queued before ChooseSeaOrAir, which does not return until the dialog closes.
  QTimer::singleShot(0, [] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    // The mode and the range are separate choices, so checking the second button must not undo the
    // first: the result is A with AllRows false.
    dialog->findChild<QRadioButton*>("AirRBtn")->setChecked(true);
    dialog->findChild<QRadioButton*>("SelectRBtn")->setChecked(true);
    dialog->findChild<QPushButton*>("OKBtn")->click();
  });
  chosen = ChooseSeaOrAir(nullptr, true);
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(chosen->Mode, 'A');
  EXPECT_FALSE(chosen->AllRows);
  QTimer::singleShot(
      0, [] { QApplication::activeModalWidget()->findChild<QPushButton*>("CancelBtn")->click(); });
  // Cancelling gives an empty optional, so a caller can tell it from the defaults S and all rows.
  EXPECT_FALSE(ChooseSeaOrAir(nullptr, true).has_value());
}

// Without the built-in extractor a PDF needs the outside converter: the
// window names the folder it looked in, unless the table asks for the
// built-in extractor itself.
TEST_F(ImportFormTest, APdfWithoutItsConverterIsRefusedNamingTheFolder) {
  // The folder exists but holds no program, so the refusal is about the missing pdf2html.EXE and
  // not about the folder.
  std::filesystem::create_directories(ToFsPath(Folder() + "converter"));
  // The window starts with the built-in box clear for 1 here and checked for 2 in the next test.
  TPDF2TextFrm pdfForm(nullptr, 1);
  EXPECT_FALSE(pdfForm.findChild<QCheckBox*>("BuildInCBox")->isChecked());
  pdfForm.findChild<QLineEdit*>("EXEFileEdit")->setText(QtFromBig5(Folder() + "converter/"));
  pdfForm.findChild<QLineEdit*>("PDFEdit")->setText(
      QtFromBig5(WriteFile("A.PDF", test::MakePdf({{720, "PDF LINE"}}))));
  pdfForm.findChild<QLineEdit*>("TXTEdit")->setText(QtFromBig5(Folder() + "A.TXT"));
  pdfForm.findChild<QLineEdit*>("LineDotEdit")->setText("20");
  EXPECT_FALSE(pdfForm.OKBtnClick());
  EXPECT_EQ(ui->Texts().back(), "在 " + Folder() + "converter/\r\n找不到 pdf2html.EXE !");
  // The cursor is put on the box that needs correcting. focusWidget remembers this even though the
  // window is not shown.
  EXPECT_EQ(pdfForm.focusWidget(), pdfForm.findChild<QLineEdit*>("EXEFileEdit"));
  // The table's ::ENGLISHONLY:: line turns the built-in extractor on, so the same window with the
  // same empty folder now succeeds although the test never touches the box.
  pdfForm.findChild<QLineEdit*>("DTXEdit")->setText(
      QtFromBig5(WriteFile("E.DTX", "::TYPE::PDF\r\n::PDF2TXT::\r\n::ENGLISHONLY::YES\r\n::END::\r\n")));
  ASSERT_TRUE(pdfForm.OKBtnClick());
  // The table's choice shows in the box.
  EXPECT_TRUE(pdfForm.findChild<QCheckBox*>("BuildInCBox")->isChecked());
  std::vector<std::string> lines;
  LoadTextLines(Folder() + "A.TXT", lines);
  EXPECT_EQ(lines, (std::vector<std::string>{std::string(11, ' ') + "PDF LINE"}));
}

TEST_F(ImportFormTest, ConverterWindowsWriteTheirTextFiles) {
  // With the built-in extractor chosen from the start, no converter folder has to be given, and
  // the text equals that of the run above.
  TPDF2TextFrm pdfForm(nullptr, 2);
  EXPECT_TRUE(pdfForm.findChild<QCheckBox*>("BuildInCBox")->isChecked());
  pdfForm.findChild<QLineEdit*>("PDFEdit")->setText(
      QtFromBig5(WriteFile("A.PDF", test::MakePdf({{720, "PDF LINE"}}))));
  pdfForm.findChild<QLineEdit*>("TXTEdit")->setText(QtFromBig5(Folder() + "A.TXT"));
  pdfForm.findChild<QLineEdit*>("LineDotEdit")->setText("20");
  ASSERT_TRUE(pdfForm.OKBtnClick());
  std::vector<std::string> lines;
  LoadTextLines(Folder() + "A.TXT", lines);
  EXPECT_EQ(lines, (std::vector<std::string>{std::string(11, ' ') + "PDF LINE"}));

  // 567 twips are 10 mm, as 1440 make an inch. At 2.5 mm a character that is four characters, and
  // FRAME starts in the fourth column, after three spaces.
  test::WriteDocx(
      Folder() + "W.docx",
      "<w:p><w:pPr><w:framePr w:x=\"567\" w:y=\"567\"/></w:pPr><w:r><w:t>FRAME</w:t></w:r></w:p>");
  TRTF2TextFrm wordForm;
  wordForm.findChild<QLineEdit*>("WordEdit")->setText(QtFromBig5(Folder() + "W.docx"));
  wordForm.findChild<QLineEdit*>("TXTEdit")->setText(QtFromBig5(Folder() + "W.TXT"));
  wordForm.findChild<QLineEdit*>("LineMMEdit")->setText("5");
  wordForm.findChild<QLineEdit*>("CharMMEdit")->setText("2.5");
  ASSERT_TRUE(wordForm.OKBtnClick());
  LoadTextLines(Folder() + "W.TXT", lines);
  EXPECT_EQ(lines, (std::vector<std::string>{"   FRAME"}));
  // The picker fills the source and names the text file after it.
  const std::string picked = Folder() + "in box/invoice 9.docx";
  InstallOpenDialog([&](const OpenDialogRequest&) { return OpenDialogAnswer{picked}; });
  wordForm.findChild<QToolButton*>("WordFileSBtn")->click();
  EXPECT_EQ(Big5FromQt(wordForm.findChild<QLineEdit*>("WordEdit")->text()), picked);
  EXPECT_EQ(Big5FromQt(wordForm.findChild<QLineEdit*>("TXTEdit")->text()), Folder() + "in box/invoice 9.TXT");
  InstallOpenDialog(nullptr);
  // The run panel counted the frames and is gone again.
  EXPECT_EQ(wordForm.findChild<QLabel*>("CountLabel")->text(), "1 / 1");
  EXPECT_TRUE(wordForm.findChild<QFrame*>("DoPanel")->isHidden());
}

TEST_F(ImportFormTest, TheChosenSourceFolderIsRememberedInTheSettingsFile) {
  Global.WindowsPath = Folder() + "cfg/";
  // The folders have to exist before the settings file and the two sources are written into them.
  std::filesystem::create_directories(ToFsPath(Global.WindowsPath));
  std::filesystem::create_directories(ToFsPath(Folder() + "in box"));
  WriteFile("cfg/VYR.INI", "[System]\r\n");
  Global.StartupComplete = Global.MainWindowReady = true;
  AddTable("::TYPE::T");
  const std::string source = WriteFile("in box/invoice 7.txt", "X");
  const std::string second = WriteFile("in box/invoice 8.txt", "Y");
  bool multiSelect = false;
  OpenDialogRequest asked;
  // Notes what the window asked for and answers with two files, the first of them also as the
  // chosen one.
  InstallOpenDialog([&](const OpenDialogRequest& request) {
    multiSelect = request.MultiSelect;
    asked = request;
    return OpenDialogAnswer{source, 1, {source, second}};
  });
  TImportTXDataFrm form;
  form.show();
  form.OpenDataSBtnClick();
  InstallOpenDialog(nullptr);
  EXPECT_TRUE(multiSelect);
  // The row's extension is proposed, and its files are listed before all files.
  EXPECT_EQ(asked.DefaultExtension, ".TXT");
  // The description starts with the short name of the selected row, INV, so the user sees whose
  // files are listed.
  EXPECT_EQ(asked.Filter, "INV的文字資料檔 [*.TXT]|*.TXT|所有檔案 [*.*]|*.*"_b5);
  auto* sources = form.findChild<QComboBox*>("TXDataCBox");
  ASSERT_NE(sources, nullptr);
  // Both picked files replace the folder in the list, and the first one is current.
  ASSERT_EQ(sources->count(), 2);
  EXPECT_EQ(sources->currentIndex(), 0);
  EXPECT_EQ(Big5FromQt(sources->itemText(1)), second);
  // The folder is kept without a file name, with its closing slash, and is checked both in memory
  // and in the settings file on disk.
  EXPECT_EQ(Global.Settings.Text("ImportPath"), Folder() + "in box/");
  EXPECT_EQ(ReadSystemINI("System", "ImportPath"), Folder() + "in box/");
  form.close();
}

// Drives the catalogue of conversion tables once it shows as a modal window.
void OnCatalogue(const std::function<void(TEditDTXFrm&)>& drive) {
  // Call this before the click that opens the catalogue, since that click blocks until the window
  // closes.
  QTimer::singleShot(0, [drive] {
    auto* catalogue = qobject_cast<TEditDTXFrm*>(QApplication::activeModalWidget());
    ASSERT_NE(catalogue, nullptr);
    drive(*catalogue);
    // Closes the window if drive left it open, for example after a failed check; otherwise the
    // modal loop would never end and the test would hang.
    if (catalogue->isVisible()) catalogue->reject();
  });
}

// Sets the whole text of a named box at once, replacing what was there, without going through
// single keys.
void Type(TEditDTXFrm& form, const char* name, const std::string& text) {
  form.findChild<QLineEdit*>(name)->setText(QtFromBig5(text));
}

// Goes the whole way of a new user: the empty window points to the choose button, the catalogue
// opened by it makes the first row, and that row comes back selected and imports a file.
TEST_F(ImportFormTest, WithoutAConversionTableChooseOpensTheCatalogueToMakeOne) {
  const std::string dtx = WriteFile("NEW.DTX", "::TYPE::X\r\n::ITEM::\r\n2,1,5,A\r\n::END::\r\n");
  TImportTXDataFrm form;
  auto* hint = form.findChild<QLabel*>("NoTransferLabel");
  ASSERT_NE(hint, nullptr);
  EXPECT_FALSE(hint->isHidden());
  EXPECT_NE(Big5FromQt(hint->text()).find("[選擇]"_b5), std::string::npos);
  InstallOpenDialog([&](const OpenDialogRequest& request) {
    EXPECT_EQ(request.Filter, "轉換表 [*.DTX]|*.DTX|所有檔案 [*.*]|*.*"_b5);
    return OpenDialogAnswer{dtx};
  });
  // Answers the question that the insert button asks inside the catalogue, so it is set before the
  // click that leads there. Yes stores the row under 全部 instead of the user's own name.
  ui->Answer(mrYes);  // for all clerks
  OnCatalogue([&](TEditDTXFrm& catalogue) {
    EXPECT_FALSE(catalogue.findChild<QLabel*>("HintLabel")->isHidden());
    QTest::mouseClick(catalogue.findChild<QPushButton*>("InsertBtn"), Qt::LeftButton);
    // The short name and extension are typed, while the table's path comes from the file button
    // through the installed dialog.
    Type(catalogue, "CNameEdit", "發票");
    QTest::mouseClick(catalogue.findChild<QToolButton*>("FilePathSBtn"), Qt::LeftButton);
    Type(catalogue, "ExtNameEdit", "txt");
    Type(catalogue, "DataPathEdit", Folder());
    // OK writes the row being typed and hands it back.
    QTest::mouseClick(catalogue.findChild<QPushButton*>("OKBtn"), Qt::LeftButton);
  });
  QTest::mouseClick(form.findChild<QToolButton*>("OpenSysSBtn"), Qt::LeftButton);
  InstallOpenDialog(nullptr);
  // Once a table exists the hint goes away, and the data folder typed in the catalogue is offered
  // as the source.
  EXPECT_TRUE(hint->isHidden());
  auto* transfer = form.findChild<QComboBox*>("TransferCBox");
  ASSERT_EQ(transfer->count(), 1);
  EXPECT_EQ(Big5FromQt(form.findChild<QComboBox*>("TXDataCBox")->currentText()), Folder());
  Table rows("Transfer", "");
  rows.Open();
  EXPECT_EQ(rows.FieldByName("OPName").AsString(), "全部"_b5);
  EXPECT_EQ(rows.FieldByName("FilePath").AsString(), dtx);
  // An extension typed as txt is stored as a file pattern.
  EXPECT_EQ(rows.FieldByName("ExtName").AsString(), "*.txt");
  rows.Close();
  // The table made there imports.
  form.findChild<QComboBox*>("TXDataCBox")->setEditText(QtFromBig5(WriteFile("IN.TXT", "AB\r\n")));
  ASSERT_TRUE(form.OKBtnClick());
  EXPECT_EQ(test::AllColumns(Global.WorkDataPath, "Item"), (std::vector<std::string>{"|AB"}));
}

TEST_F(ImportFormTest, TheCatalogueRefusesADuplicateShortNameAndAsksBeforeDeleting) {
  AddTable("::TYPE::X\r\n");
  // The existing row belongs to ME, so the new row made by the same user clashes with its short
  // name.
  Global.OPName = "ME";
  TEditDTXFrm catalogue;
  auto* grid = catalogue.findChild<QTableWidget*>("TransferDBGrid");
  ASSERT_EQ(grid->rowCount(), 1);
  EXPECT_TRUE(catalogue.findChild<QLabel*>("HintLabel")->isHidden());
  ui->Answer(mrNo);  // the user's own row
  catalogue.InsertBtnClick();
  EXPECT_EQ(Big5FromQt(catalogue.findChild<QComboBox*>("OPNameCBox")->currentText()), "ME");
  Type(catalogue, "CNameEdit", "INV");
  // A refused row stays open for typing, so changing the short name and posting again is all that
  // is needed.
  EXPECT_FALSE(catalogue.PostBtnClick());
  EXPECT_EQ(ui->Texts().back(), "簡稱 [INV] 重複 !");
  Type(catalogue, "CNameEdit", "PACK");
  ASSERT_TRUE(catalogue.PostBtnClick());
  ASSERT_EQ(grid->rowCount(), 2);
  // After posting, the grid stands on the new row. Column 1 holds the short name.
  EXPECT_EQ(Big5FromQt(grid->item(grid->currentRow(), 1)->text()), "PACK");
  // The delete button asks each time: No keeps both rows and Yes removes the current one.
  ui->Answer(mrNo);
  catalogue.DeleteBtnClick();
  EXPECT_EQ(grid->rowCount(), 2);
  ui->Answer(mrYes);
  catalogue.DeleteBtnClick();
  EXPECT_EQ(grid->rowCount(), 1);
}

// Works on two rows, INV and PACK, and tells apart the two ways of leaving a change: Cancel throws
// it away, moving to another row writes it.
TEST_F(ImportFormTest, TheCatalogueNavigatorMovesWritesWhatWasTypedAndCancelsIt) {
  AddTable("::TYPE::X\r\n");
  Global.OPName = "ME";
  TEditDTXFrm catalogue;
  ui->Answer(mrNo);
  catalogue.InsertBtnClick();
  Type(catalogue, "CNameEdit", "PACK");
  ASSERT_TRUE(catalogue.PostBtnClick());
  auto* grid = catalogue.findChild<QTableWidget*>("TransferDBGrid");
  // Looks the button up by its object name and clicks it with the mouse, stopping only this helper
  // if the button is missing.
  auto press = [&](const char* name) {
    auto* button = catalogue.findChild<QPushButton*>(name);
    ASSERT_NE(button, nullptr) << name;
    QTest::mouseClick(button, Qt::LeftButton);
  };
  auto shortName = [&] { return Big5FromQt(catalogue.findChild<QLineEdit*>("CNameEdit")->text()); };
  press("NavFirst");
  EXPECT_EQ(grid->currentRow(), 0);
  // Kept to recognise the row after moving away and back.
  const std::string first = shortName();
  // Cancel shows the row as stored again.
  Type(catalogue, "ExtNameEdit", "csv");
  press("NavCancel");
  EXPECT_EQ(Big5FromQt(catalogue.findChild<QLineEdit*>("ExtNameEdit")->text()), "TXT");
  // Moving on writes what was typed, as leaving a row of the grid does.
  Type(catalogue, "ExtNameEdit", "csv");
  // No post is pressed in between, so finding *.csv on coming back proves that the move itself
  // wrote the row. The star is added to the typed csv on writing.
  press("NavNext");
  EXPECT_EQ(grid->currentRow(), 1);
  press("NavPrior");
  EXPECT_EQ(shortName(), first);
  EXPECT_EQ(Big5FromQt(catalogue.findChild<QLineEdit*>("ExtNameEdit")->text()), "*.csv");
  press("NavLast");
  EXPECT_EQ(grid->currentRow(), 1);
  // A new row not yet written is dropped by Cancel.
  ui->Answer(mrNo);
  press("InsertBtn");
  Type(catalogue, "CNameEdit", "NEW");
  press("NavCancel");
  // The count is back to the two written rows, and the grid goes to the first row although the
  // insert was started from the last.
  EXPECT_EQ(grid->rowCount(), 2);
  EXPECT_EQ(grid->currentRow(), 0);
}

TEST_F(ImportFormTest, TheDefaultSettingsOpenTheCatalogueOnceItIsInstalled) {
  // With no catalogue installed the call returns false and opens nothing. This has to be checked
  // before the installation below, and it relies on no earlier test leaving an editor installed.
  EXPECT_FALSE(EditConversionTables());
  InstallConversionTableCatalogue();
  // Closes the catalogue with its OK button, which makes the call below return true.
  OnCatalogue([](TEditDTXFrm& catalogue) { catalogue.findChild<QPushButton*>("OKBtn")->click(); });
  EXPECT_TRUE(EditConversionTables());
  // The installed editor outlives the test, so it is taken out again for the tests that follow.
  InstallConversionTableEditor(nullptr);
}

}  // namespace
}  // namespace vyr
