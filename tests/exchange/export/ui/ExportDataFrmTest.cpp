// The data export form offscreen: its kinds and panels, an export through
// the Export button into a real file, the catalogue's ellipsis buttons, the
// form grids' keys, and a send with extra files to a loopback FTP site.
#include "exchange/export/ui/ExportDataFrm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>

#include "common/Global.h"
#include "common/OpenDialog.h"
#include "common/SaveDialog.h"
#include "common/WorkTables.h"
#include "common/datafile/DataFileHooks.h"
#include "common/datafile/HeaderFields.h"
#include "common/files/PathOptions.h"
#include "common/system/FtpSitePasswords.h"
#include "edi/etrade/emailftp/FtpUploadBatch.h"
#include "exchange/export/ExportFormatText.h"
#include "formats/datafile/WorkTables.h"
#include "formats/datasave/DataSaveServices.h"
#include "formats/datasave/SecondaryFolders.h"
#include "formats/masterform/MasterFormTables.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "platform/text/render/QtText.h"
#include "support/DbTestSupport.h"
#include "support/FtpTestServer.h"
#include "support/ScopedHooks.h"

namespace vyr::test {
using namespace literals;

namespace {

// Opens the export form over a catalogue of two formats and works its buttons, judging a run by
// the bytes written, the stored tables and the texts shown. SetUp fills ExpMsg with the formats,
// ExpApp with the three fields of TXT1, and entry 12 of the open work tables with ACME CO. What a
// test changes in tables or settings has to be there before Open, or be read again by hand,
// because the form loads its catalogue as it opens. Mailing and the picking of files go through
// hooks, so the tests need no person at the screen.
class ExportDataFrmTest : public MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    // The format text button stays off for other users, as a later test checks.
    Global.Supervisor = true;
    Global.WorkDataPath = Folder() + "work/";
    Global.WorkMainPath = Folder() + "main/";
    // Files sent get their names from this bare name, such as A123.TXT and A123.DBD.
    Global.OpenDataBareName = "A123";
    Global.Settings.Texts["ExportPath"] = Folder();
    std::filesystem::create_directories(ToFsPath(Global.WorkDataPath));
    CreateEntry(Global.WorkDataPath);
    Table entry("Entry", Global.WorkDataPath);
    entry.Open();
    // TXT1 prints this entry, so ACME CO is what the tests look for in the output.
    AppendRow(entry, {{"EntryNo", Variant(12)}, {"Data", Variant("ACME CO")}});
    db->CreateTable(*TableCatalogue().Find("ExpMsg"));
    db->CreateTable(*TableCatalogue().Find("ExpApp"));
    Table formats("ExpMsg");
    formats.Open();
    AppendRow(formats, {{"Code", Variant("TXT1")}, {"CName", Variant("header line")}});
    // DTXName serves two ends: option words such as FlatFile or TABText, or the path of a
    // conversion table. FlatFile puts this format into the second kind's list, so TXT1 stays alone
    // in the first.
    AppendRow(formats,
              {{"Code", Variant("FLAT1")}, {"CName", Variant("flat")}, {"DTXName", Variant("FlatFile")}});
    Table fields("ExpApp");
    fields.Open();
    // The three fields make one line: HDR as fixed text, entry 12 padded with blanks to 10
    // characters, and the field that ends it. ACME CO has 7 characters, so three blanks follow it
    // before the line break.
    AppendRow(fields, {{"Code", Variant("TXT1")},
                       {"SEQ", Variant(10)},
                       {"CName", Variant("HEAD")},
                       {"Length", Variant(3)},
                       {"Attribute", Variant("X")},
                       {"FixString", Variant("HDR")},
                       {"Width", Variant(3)}});
    AppendRow(fields, {{"Code", Variant("TXT1")},
                       {"SEQ", Variant(20)},
                       {"CName", Variant("NAME")},
                       {"Length", Variant(10)},
                       {"Attribute", Variant("A")},
                       {"Type", Variant("E")},
                       {"FieldNo", Variant(12)}});
    AppendRow(fields, {{"Code", Variant("TXT1")},
                       {"SEQ", Variant(30)},
                       {"CName", Variant("END")},
                       {"Attribute", Variant("E")}});
  }
  template <class T>
  T* Find(const char* name) {
    T* widget = form->findChild<T*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  void Open() {
    // The assignment builds the new form before it destroys an old one, so tests that open twice
    // call form.reset first.
    form = std::make_unique<TExportDataFrm>();
    // Children report isVisible only inside a shown window, so the panel checks depend on this
    // call.
    form->show();
  }
  static void SetFormatOptions(const std::string& code, const std::string& options) {
    Table formats("ExpMsg");
    formats.Open();
    // Adds the format under its code when it is missing, else edits the options of the stored row.
    if (!formats.Locate("Code", {Variant(code)})) {
      AppendRow(formats, {{"Code", Variant(code)}, {"CName", Variant(code)}, {"DTXName", Variant(options)}});
      return;
    }
    formats.Edit();
    formats.FieldByName("DTXName").SetAsString(options);
    formats.Post();
  }
  // Reads the table and not the form, so it shows what was really posted. A missing code gives
  // (none), which differs from an empty field.
  static std::string StoredField(const std::string& code, const char* field) {
    Table formats("ExpMsg");
    formats.Open();
    return formats.Locate("Code", {Variant(code)}) ? formats.FieldByName(field).AsString() : "(none)";
  }
  // Runs look on the next modal window (the one the click opens), then closes it.
  static void OnNextModal(std::function<void(QWidget*)> look) {
    // A timer of 0 fires when events are next handled, which is in the loop of the modal window
    // that the coming click opens. So this has to be called before the click, and the click
    // returns once the window has closed.
    QTimer::singleShot(0, [look = std::move(look)] {
      QWidget* modal = QApplication::activeModalWidget();
      // With no window open, look is not run and the test finds its variables at their starting
      // values.
      if (modal == nullptr) return;
      look(modal);
      // look may have closed the window itself. A window left open would keep the click from
      // returning.
      if (modal->isVisible()) modal->close();
    });
  }
  std::unique_ptr<TExportDataFrm> form;
};

TEST_F(ExportDataFrmTest, TheKindsChooseTheirCatalogueAndPanels) {
  Open();
  EXPECT_TRUE(Find<QRadioButton>("FileRBtn")->isChecked());
  // The export to a database has no window yet: its kind stays off.
  EXPECT_FALSE(Find<QRadioButton>("DBaseRBtn")->isEnabled());
  auto* formats = Find<QComboBox>("ExportMsgCBox");
  ASSERT_EQ(formats->count(), 1);
  // The code fills six places and a blank follows: TXT1 gets three blanks, FLAT1 two.
  EXPECT_EQ(formats->itemText(0), "TXT1   header line");
  Find<QRadioButton>("FlatRBtn")->click();
  ASSERT_EQ(formats->count(), 1);
  EXPECT_EQ(formats->itemText(0), "FLAT1  flat");
  Find<QRadioButton>("TableRBtn")->click();
  EXPECT_FALSE(Find<QWidget>("FilePanel")->isVisible());
  EXPECT_TRUE(Find<QWidget>("TablePanel")->isVisible());
  // The form-output kind leaves the catalogue as it was.
  EXPECT_EQ(form->Service().CatalogueKind(), 1);
}

// A new installation has no export formats yet; the form output kind needs
// none and still runs from the export button.
TEST_F(ExportDataFrmTest, FormOutputRunsWithAnEmptyCatalogue) {
  // Done before Open, so that the form finds no format to choose.
  db->EmptyTable("ExpMsg");
  Open();
  int runs = 0;
  // Replaces the form output with a counter that returns true.
  form->Service().FormOutput = [&runs] { return ++runs > 0; };
  Find<QRadioButton>("TableRBtn")->click();
  QTest::mouseClick(Find<QPushButton>("ExportBtn"), Qt::LeftButton);
  EXPECT_EQ(runs, 1);
  // The text kind has nothing to run without a format, and says so.
  Find<QRadioButton>("FileRBtn")->click();
  QTest::mouseClick(Find<QPushButton>("ExportBtn"), Qt::LeftButton);
  EXPECT_EQ(runs, 1);
  // One text was there already; the refusal is the second.
  ASSERT_EQ(ui->Texts().size(), 2u);
  EXPECT_EQ(ui->Texts()[1], "請先在 [匯出格式] 選擇一個格式 !");
  // Defining, editing or printing a format says the same instead of nothing.
  for (const char* button : {"MsgEditSBtn", "EditBitBtn", "PrtBitBtn"}) {
    // Each button adds one text, which brings the count from 2 to 5.
    Find<QPushButton>(button)->click();
    EXPECT_EQ(ui->Texts().back(), "請先在 [匯出格式] 選擇一個格式 !") << button;
  }
  EXPECT_EQ(ui->Texts().size(), 5u);
}

TEST_F(ExportDataFrmTest, TheExportButtonWritesTheFileAndSaysSo) {
  Open();
  const std::string target = Folder() + "exports of today/a123.txt";
  // The target folder is made first; the blanks in its name check that the path is taken whole.
  std::filesystem::create_directories(ToFsPath(Folder() + "exports of today/"));
  // Paths are Big5 bytes in the program and Unicode in Qt widgets, so they are converted on the
  // way in.
  Find<QLineEdit>("FileNameEdit")->setText(QtFromBig5(target));
  QTest::mouseClick(Find<QPushButton>("ExportBtn"), Qt::LeftButton);
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(target, bytes));
  EXPECT_EQ(bytes, "HDRACME CO   \r\n");
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_EQ(ui->Texts()[0], "執行完畢 !");
  // A finished export stores its folder and format code. The code is also what a new form starts
  // on, as the conversion table test uses.
  EXPECT_EQ(Global.Settings.Text("ExportPath"), Folder() + "exports of today/");
  EXPECT_EQ(Global.Settings.Text("ExpAppStr"), "TXT1");
}

TEST_F(ExportDataFrmTest, LeavingAnEditedCatalogueRowPostsIt) {
  Open();
  // Opens the panel with the editable catalogue.
  Find<QPushButton>("AddSBtn")->click();
  auto* grid = Find<QTableWidget>("ExportMsgDBGrid");
  form->InsertFormatRow();
  grid->item(1, 0)->setText("NEW1");
  grid->item(1, 1)->setText("new format");
  // No button is pressed: moving to another row has to post the new one by itself.
  grid->setCurrentCell(0, 0);
  ASSERT_EQ(form->Service().Items().size(), 2u);
  EXPECT_EQ(form->Service().Items()[0], "NEW1   new format");
  // The row the user moved to stays the chosen one.
  EXPECT_EQ(form->Service().Current()->Code, "TXT1");
  EXPECT_TRUE(ui->Texts().empty());
}

TEST_F(ExportDataFrmTest, TheDefineButtonShowsTheRowsAndStoresTheBoxesUnderTheFormatItEndsOn) {
  SetFormatOptions("TXT1", "TABText");
  const std::string file = Folder() + "OTHER.TXT";
  ASSERT_TRUE(
      WriteFileAtomically(file,
                          "::Type::Text\r\n::Name::OTHER\r\n::CSVText::Yes\r\n::Remark::Other one\r\n"
                          "::Body::\r\nOTHER ,  ,    10,Only                            ,     2,A,        ,"
                          " ,      ,      , ,      ,      ,      \r\n::End::\r\n")
          .Ok);
  ScopedHooks hooks;
  hooks.Install(&ExportFormatTextHooks::ChooseOpenFile, [&](const OpenDialogRequest&) {
    return OpenDialogAnswer{file, 1};
  });
  Open();
  // These starting values differ from what the checks expect, so a window that never opened makes
  // them fail.
  int rows = -1;
  bool tab = false;
  QString code;
  // Runs inside the modal editor. TXT1 is read first, because the import replaces it in the same
  // window.
  OnNextModal([&](QWidget* editor) {
    rows = editor->findChild<QTableWidget*>("DBGrid1")->rowCount();
    tab = editor->findChild<QCheckBox*>("TABCheck")->isChecked();
    code = editor->findChild<QLineEdit*>("CodeEdit")->text();
    // The editor moves to the format it imports; its Trim box is ticked there.
    editor->findChild<QPushButton*>("ImportBtn")->click();
    // Ticking Trim clears the CSV box that the import had set, so OTHER ends with TrimText alone.
    editor->findChild<QCheckBox*>("TrimCheck")->click();
    editor->findChild<QPushButton*>("CloseBtn")->click();
  });
  Find<QPushButton>("MsgEditSBtn")->click();
  EXPECT_EQ(rows, 3);
  EXPECT_TRUE(tab);
  EXPECT_EQ(code, "TXT1");
  // The form writes the boxes back under the code the editor ended on. TXT1 keeps TABText,
  // although the editor was opened for it.
  EXPECT_EQ(StoredField("TXT1", "DTXName"), "TABText");
  EXPECT_EQ(StoredField("OTHER", "DTXName"), "TrimText");
}

TEST_F(ExportDataFrmTest, ThePrintButtonPreviewsTheListingOfATextFormat) {
  Open();
  Find<QPushButton>("AddSBtn")->click();
  QString shown;
  // Queued before the click, since the preview is modal and the click does not return while it is
  // open.
  OnNextModal([&](QWidget* modal) { shown = modal->objectName(); });
  Find<QPushButton>("PrtBitBtn")->click();
  EXPECT_EQ(shown, "ReportPreviewFrm");
  // A template that is not there is named in a warning instead.
  SetFormatOptions("TXT1", Folder() + "gone.dtx");
  // The table was changed behind the open form, so the catalogue is read again and its first
  // format chosen before printing.
  form->Service().OpenExpMsg(0);
  form->Service().ChooseFormat(0);
  Find<QPushButton>("PrtBitBtn")->click();
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(ui->Messages()[0].Text, " 找不到檔案 [" + Folder() + "gone.dtx] !");
}

TEST_F(ExportDataFrmTest, ExitPostsTheChangedCatalogueRowAndCancelDropsIt) {
  Open();
  Find<QPushButton>("AddSBtn")->click();
  auto* grid = Find<QTableWidget>("ExportMsgDBGrid");
  grid->item(0, 1)->setText("typo");
  // Cancel puts back the stored value of a changed row, but takes an inserted row out of the grid,
  // as the next steps show.
  Find<QPushButton>("CancelRowBtn")->click();
  EXPECT_EQ(grid->item(0, 1)->text(), "header line");
  Find<QPushButton>("InsertRowBtn")->click();
  EXPECT_EQ(grid->rowCount(), 2);
  Find<QPushButton>("CancelRowBtn")->click();
  EXPECT_EQ(grid->rowCount(), 1);
  Find<QPushButton>("ExitBtn")->click();
  // Destroys the form before the table is read and before Open makes another.
  form.reset();
  EXPECT_EQ(StoredField("TXT1", "CName"), "header line");

  Open();
  Find<QPushButton>("AddSBtn")->click();
  Find<QTableWidget>("ExportMsgDBGrid")->item(0, 1)->setText("changed name");
  // The edit was not cancelled this time, so leaving by the exit button has to carry it into the
  // table.
  Find<QPushButton>("ExitBtn")->click();
  form.reset();
  EXPECT_EQ(StoredField("TXT1", "CName"), "changed name");
}

TEST_F(ExportDataFrmTest, TheFormatTextButtonFollowsTheFormatOfTheRow) {
  // T4 names a conversion table and is the case where the button is off. Option words (T2, T3, T5)
  // and an empty option (TXT1) leave it on.
  SetFormatOptions("T2", "CSVText,UTF-8");
  SetFormatOptions("T3", "Separator(;)");
  SetFormatOptions("T4", "ORDER.DTX");
  SetFormatOptions("T5", "TrimText");
  Open();
  Find<QPushButton>("AddSBtn")->click();
  auto* grid = Find<QTableWidget>("ExportMsgDBGrid");
  auto* button = Find<QPushButton>("ExportBitBtn");
  const std::map<std::string, bool> expected = {
      {"T2", true}, {"T3", true}, {"T4", false}, {"T5", true}, {"TXT1", true}};
  ASSERT_EQ(grid->rowCount(), 5);
  // Moving the current cell is what updates the button. The lookup with at throws on a code that
  // is not in the map, so an unexpected row cannot pass.
  for (int row = 0; row < grid->rowCount(); ++row) {
    grid->setCurrentCell(row, 0);
    const std::string code = grid->item(row, 0)->text().toStdString();
    EXPECT_EQ(button->isEnabled(), expected.at(code)) << code;
  }
  Find<QRadioButton>("FlatRBtn")->click();
  EXPECT_TRUE(button->isEnabled());  // FLAT1, an interface format
  // Kind 1 by itself is not enough: with TABText in place of FlatFile the answer is no.
  EXPECT_FALSE(FormatTextButtonEnabled(1, "TABText"));
  form.reset();
  // The right of the user comes on top of the format: the button is off although the catalogue
  // holds formats that allow it.
  Global.Supervisor = false;
  Open();
  EXPECT_FALSE(Find<QPushButton>("ExportBitBtn")->isEnabled());
}

TEST_F(ExportDataFrmTest, ThePanelsExcludeEachOtherAndAnEmptyRenameListRefusesTheSend) {
  Open();
  Find<QPushButton>("Many2OneSBtn")->click();
  EXPECT_TRUE(Find<QWidget>("Many2OnePanel")->isVisible());
  // While the many-files panel is open, the button that sends the data file is off.
  EXPECT_FALSE(Find<QPushButton>("MailDBDBtn")->isEnabled());
  Find<QPushButton>("CloseBtn")->click();
  Find<QPushButton>("AddOneSBtn")->click();
  EXPECT_TRUE(Find<QWidget>("ExtraFilePanel")->isVisible());
  EXPECT_FALSE(Find<QWidget>("Many2OnePanel")->isVisible());
  // Renaming is on, the panel is open and the list is empty, so the send stops with a single text.
  Find<QCheckBox>("RenameExtraFileCBox")->setChecked(true);
  form->MailFileBtnClick();
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_EQ(ui->Texts()[0], "勾選 [外傳時將附加的檔案更改成匯出的檔名] 時，\r\n必須附加一個檔案以上 !");
}

TEST_F(ExportDataFrmTest, TheEllipsisButtonsFillTheTemplateAndTheFolderOfTheRow) {
  std::vector<OpenDialogRequest> opens;
  std::vector<SaveDialogRequest> saves;
  InstallOpenDialog([&](const OpenDialogRequest& request) {
    opens.push_back(request);
    return OpenDialogAnswer(Folder() + "dtx/ORDER.DTX");
  });
  // A save dialog is used here to choose a folder. The file name pick is dropped and out box/ is
  // kept, so there is no file to ask about overwriting.
  InstallSaveDialog([&](const SaveDialogRequest& request) {
    saves.push_back(request);
    return Folder() + "out box/pick";
  });
  Open();
  Find<QPushButton>("AddSBtn")->click();
  Find<QToolButton>("DTXNameEllipsis")->click();
  Find<QToolButton>("FilePathEllipsis")->click();
  // The second pick starts where the first one left the value.
  Find<QToolButton>("DTXNameEllipsis")->click();
  // Both hooks capture locals of this test, so they are removed before an ASSERT can return early.
  InstallOpenDialog(nullptr);
  InstallSaveDialog(nullptr);
  ASSERT_EQ(opens.size(), 2u);
  // An empty value starts the dialog in the user files folder; a path already there starts it in
  // its own folder with its name filled in.
  EXPECT_EQ(opens[0].InitialFolder, UserFilesFolder());
  EXPECT_EQ(opens[0].Title, "選擇 DTX 格式檔名稱"_b5);
  EXPECT_EQ(opens[1].InitialFolder, Folder() + "dtx/");
  EXPECT_EQ(opens[1].FileName, "ORDER.DTX");
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_FALSE(saves[0].PromptOverwrite);
  // The values picked belong to the row being edited; they are checked in the catalogue's current
  // format once the row is posted.
  ASSERT_TRUE(form->PostFormatRow());
  EXPECT_EQ(form->Service().Current()->DTXName, Folder() + "dtx/ORDER.DTX");
  EXPECT_EQ(form->Service().Current()->FilePath, Folder() + "out box/");
}

TEST_F(ExportDataFrmTest, TypedLettersFindAFormAndAltArrowsMoveBetweenTheGrids) {
  std::filesystem::create_directories(ToFsPath(Global.WorkMainPath));
  // The grid lists the forms of CB20, which has to be filled before the form opens.
  FindDatabase(Global.WorkMainPath)->CreateTable(MasterFormTableDef("CB20"));
  {
    Table forms("CB20", Global.WorkMainPath);
    forms.Open();
    int number = 1;
    for (const char* name : {"ALPHA", "BETA", "BOX"})
      AppendRow(forms,
                {{"FormNo", Variant(number++)}, {"FormName", Variant(name)}, {"PrintForm", Variant(true)}});
  }
  Open();
  Find<QRadioButton>("TableRBtn")->click();
  auto* grid = Find<QTableWidget>("FormDBGrid");
  ASSERT_EQ(grid->rowCount(), 3);
  // b alone would stop at BETA; bo goes on to BOX. Upper and lower case count as the same.
  QTest::keyClicks(grid, "bo");
  EXPECT_EQ(grid->currentRow(), 2);
  // A letter that matches nothing starts the search again from itself.
  QTest::keyClicks(grid, "x");
  // The search text is now box, which still fits BOX, so the row stays.
  EXPECT_EQ(grid->currentRow(), 2);
  // boxa fits no name, so the search starts over with a and finds ALPHA.
  QTest::keyClicks(grid, "a");
  EXPECT_EQ(grid->currentRow(), 0);
  // A click clears the search text.
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(2, 0)).center());
  QTest::keyClicks(grid, "b");
  // BETA and BOX both begin with b; the first from the top wins, although the click had made BOX
  // the current row.
  EXPECT_EQ(grid->currentRow(), 1);

  form->activateWindow();
  // A widget has the focus only in the active window, so the focus checks have to wait for it.
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  // The focus starts outside the grid, so that Alt+Up has to move it.
  Find<QPushButton>("ExitBtn")->setFocus();
  QTest::keyClick(form.get(), Qt::Key_Up, Qt::AltModifier);
  EXPECT_TRUE(grid->hasFocus());
  // Without sub-forms the focus stays where it is.
  QTest::keyClick(grid, Qt::Key_Right, Qt::AltModifier);
  EXPECT_TRUE(grid->hasFocus());
}

// The exchange form sent is written from the open working tables (no saved
// data file is needed) into the folder the settings name for it.
TEST_F(ExportDataFrmTest, TheTextFormSentIsTheOpenFileInTheSettingsFolder) {
  std::filesystem::create_directories(FolderPath() / "data");
  std::filesystem::create_directories(FolderPath() / "sent");
  // The data folder and the folder for sent text differ, so the path checked below shows which of
  // the two was used.
  Global.OpenDataFolder = Folder() + "data/";
  Global.Settings.Texts["VYRTextFilePath"] = Folder() + "sent/";
  ScopedHooks hooks;
  std::vector<std::string> sent;
  // Takes the list of files in place of the mailing, so the test can look at what would be sent.
  hooks.Install(&ExportFormHooks::MailFiles, [&](const std::vector<std::string>& files) { sent = files; });
  Open();
  form->MailTextBtnClick();
  // On failure the first text shown to the user is printed with it, if there is one.
  ASSERT_EQ(sent, std::vector<std::string>{Folder() + "sent/A123.TXT"})
      << (ui->Texts().empty() ? "" : ui->Texts()[0]);
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(sent[0], bytes));
  EXPECT_NE(bytes.find("ACME CO"), std::string::npos);
}

// The data file and two extra files, renamed after it, reach a real FTP site
// on the loopback address through the upload the send hands them to.
TEST_F(ExportDataFrmTest, TheDataFileGoesWithTwoRenamedExtraFilesToAnFtpSite) {
  for (const char* folder : {"cfg", "data", "extras", "site/in"})
    std::filesystem::create_directories(FolderPath() / folder);
  FtpTestServer server((FolderPath() / "site").string());
  // The server needs a Python package from outside the program; without it the test is skipped,
  // not failed.
  if (!server.Available()) GTEST_SKIP() << "python3-pyftpdlib is not installed";
  Global.WindowsPath = Folder() + "cfg/";
  for (const char* table : {"EMailFTP", "EmailLog"}) db->CreateTable(*TableCatalogue().Find(table));
  ASSERT_TRUE(WriteFtpSitePassword("SITE", FtpTestServer::kPassword));
  Global.OpenDataFolder = Folder() + "data/";
  // The three contents differ, so a file on the server can be told by its bytes whatever its name.
  WriteFile("data/A123.DBD", "data file");
  WriteFile("extras/scan 1.pdf", "scanned invoice");
  WriteFile("extras/packing.xls", "packing list");
  ScopedHooks hooks;
  FtpUploadReport report;
  hooks.Install(&ExportFormHooks::MailFiles, [&](const std::vector<std::string>& files) {
    // The part after the address, in, is a folder under the server's root, so the files land in
    // site/in. The port is the one the server reports.
    FtpUploadBatch batch(
        {"SITE", "127.0.0.1/in", FtpTestServer::kUser, "Port: " + std::to_string(server.Port())}, true, 5000);
    report = batch.Run(files, false);
  });
  Open();
  Find<QPushButton>("AddOneSBtn")->click();
  // The order decides the names: the PDF takes A123 bare and the XLS is the first to be numbered,
  // 01.
  form->SetExtraFiles({Folder() + "extras/scan 1.pdf", Folder() + "extras/packing.xls"});
  Find<QCheckBox>("RenameExtraFileCBox")->setChecked(true);
  // No copies are kept: the files are renamed where they lie.
  Find<QCheckBox>("KeepOriginalFileCBox")->setChecked(false);
  form->MailDBDBtnClick();
  EXPECT_EQ(report.SentFiles.size(), 3u);
  // Looks in the server's folder and not in the report. A file that is missing reads as empty and
  // fails the comparison.
  const auto serverFile = [&](const char* name) {
    std::ifstream in(FolderPath() / "site/in" / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  EXPECT_EQ(serverFile("A123.DBD"), "data file");
  EXPECT_EQ(serverFile("A123.pdf"), "scanned invoice");
  EXPECT_EQ(serverFile("A123_01.xls"), "packing list");
  EXPECT_TRUE(ui->Texts().empty());
}

// Several data files, saved by the program's own writer, go into one output
// through the many-files panel; a declined overwrite of that output is a
// stop, and the send ("轉檔外傳") mails nothing rather than the old file.
TEST_F(ExportDataFrmTest, ManyDataFilesGoIntoOneOutputAndADeclinedOverwriteSendsNothing) {
  InstallDataFileServices();
  // A destructor resets the installed services, also when an ASSERT leaves the test early.
  struct Restore {
    ~Restore() { ResetDataFileServices(); }
  } restore;
  Global.WorkRootPath = Folder() + "root/";
  std::filesystem::create_directories(ToFsPath(Global.WorkRootPath + "Source/"));
  // The master form's field list the data files are read by.
  std::filesystem::create_directories(ToFsPath(Global.WorkMainPath));
  FindDatabase(Global.WorkMainPath)->CreateTable(MasterFormTableDef("CB22"));
  std::vector<std::string> picked;
  for (const char* name : {"FIRST CO", "SECOND CO"}) {
    // Each company is made in work tables of its own, gets its name in entry 12 and is then saved
    // as one .DBD file.
    const std::string folder = Folder() + "make " + name + "/";
    std::filesystem::create_directories(ToFsPath(folder));
    ASSERT_TRUE(datafile::MakeWorkTables(folder, false, false));
    ASSERT_TRUE(WriteEntryFieldIn(folder, 12, name));
    picked.push_back(Folder() + "data/" + std::string(name) + ".DBD");
    std::filesystem::create_directories(ToFsPath(Folder() + "data/"));
    ASSERT_TRUE(datasave::SaveFolderToDBD(folder, picked.back(), false, false, false, true, false, false));
  }
  // An entry marked "*" is passed over.
  picked.insert(picked.begin() + 1, "*" + picked[0]);
  ScopedHooks hooks;
  hooks.Install(&ExportFormHooks::PickDataFiles, [&] { return picked; });
  std::vector<std::vector<std::string>> sent;
  hooks.Install(&ExportFormHooks::MailFiles,
                [&](const std::vector<std::string>& files) { sent.push_back(files); });
  Open();
  const std::string target = Folder() + "all files.txt";
  // A finished run closes the panel, so the picking is done again before each later run.
  const auto pickAll = [&] {
    Find<QPushButton>("Many2OneSBtn")->click();
    Find<QPushButton>("AddBtn")->click();
    Find<QLineEdit>("FileNameEdit")->setText(QtFromBig5(target));
  };
  pickAll();
  // Three entries were picked and one is marked with *, so two are listed.
  ASSERT_EQ(Find<QListWidget>("FileNameLBox")->count(), 2);
  QTest::mouseClick(Find<QPushButton>("ExportBtn"), Qt::LeftButton);
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(target, bytes));
  // One line for each data file, in the order picked. Names are padded to 10: FIRST CO has 8
  // characters and gets two blanks, SECOND CO has 9 and gets one.
  EXPECT_EQ(bytes, "HDRFIRST CO  \r\nHDRSECOND CO \r\n");
  EXPECT_FALSE(Find<QWidget>("Many2OnePanel")->isVisible());
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_EQ(ui->Texts()[0], "執行完畢 !");

  pickAll();
  // The target exists from the first run, so this send asks about it and is told no. Both the mail
  // list and the file have to stay as they were.
  ui->Answer(mrNo);
  form->MailFileBtnClick();
  EXPECT_TRUE(sent.empty());
  std::string after;
  ASSERT_TRUE(ReadWholeFile(target, after));
  EXPECT_EQ(after, bytes);
  // With yes, the output is written again and goes out as the one file of the send.
  ui->Answer(mrYes);
  pickAll();
  form->MailFileBtnClick();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], std::vector<std::string>{target});
}

// A format whose option names an XML-writing conversion table writes XML
// from the Export button, after the overwrite question.
TEST_F(ExportDataFrmTest, AConversionTableFormatWritesXmlFromTheExportButton) {
  // The catalogue keeps 64 characters of a table's path: the table lies in
  // a short folder of its own.
  char shortFolder[] = "/tmp/vyrdtx-XXXXXX";
  // mkdtemp writes the letters it chose over the X characters in place, so the name has to be a
  // writable array.
  ASSERT_NE(mkdtemp(shortFolder), nullptr);
  // Deletes the folder however the test ends, a failed ASSERT included. It keeps the path in a
  // string of its own.
  struct Remove {
    std::string Folder;
    ~Remove() { std::filesystem::remove_all(Folder); }
  } remove{shortFolder};
  // The folder has 18 characters and the name 10, so the path of 28 fits within the 64 that are
  // kept.
  const std::string table = std::string(shortFolder) + "/ORDER.DTX";
  // E12,A refers to entry 12, so Buyer comes out as ACME CO.
  std::ofstream(table, std::ios::binary)
      << "<!--\r\n::TYPE::VE\r\n-->\r\n<Order>\r\n<Buyer>E12,A</Buyer>\r\n</Order>\r\n";
  // The writer reads the field list of the open data file's work tables.
  std::filesystem::create_directories(ToFsPath(Global.WorkMainPath));
  FindDatabase(Global.WorkMainPath)->CreateTable(MasterFormTableDef("CB22"));
  ASSERT_TRUE(datafile::MakeWorkTables(Global.WorkDataPath, false, false));
  ASSERT_TRUE(WriteEntryFieldIn(Global.WorkDataPath, 12, "ACME CO"));
  {
    Table formats("ExpMsg");
    formats.Open();
    AppendRow(formats, {{"Code", Variant("XML1")}, {"CName", Variant("order")}, {"DTXName", Variant(table)}});
  }
  // Makes the form open with XML1 chosen; no step below picks a format.
  Global.Settings.Texts["ExpAppStr"] = "XML1";
  Open();
  // An older file at the target brings up the overwrite question, answered no in the first run and
  // yes in the second.
  const std::string target = WriteFile("order.xml", "old order");
  Find<QLineEdit>("FileNameEdit")->setText(QtFromBig5(target));
  ui->Answer(mrNo);
  QTest::mouseClick(Find<QPushButton>("ExportBtn"), Qt::LeftButton);
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(target, bytes));
  EXPECT_EQ(bytes, "old order");
  ui->Answer(mrYes);
  QTest::mouseClick(Find<QPushButton>("ExportBtn"), Qt::LeftButton);
  // Read again into the same string, which still held the old order from the declined run.
  ASSERT_TRUE(ReadWholeFile(target, bytes));
  EXPECT_NE(bytes.find("<Buyer>ACME CO</Buyer>"), std::string::npos) << bytes;
  EXPECT_EQ(Global.Settings.Text("ExpAppStr"), "XML1");
}

}  // namespace
}  // namespace vyr::test
