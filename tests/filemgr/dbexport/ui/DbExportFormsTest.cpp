// The export-to-database window and its dialogs offscreen: a run over chosen
// registry rows by default formats or ticked ones, the files handed on for
// sending, the choice and login dialogs, the item editor's rows and key
// rules, and the listing's pages.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <filesystem>
#include <memory>

#include "common/Global.h"
#include "common/WorkTables.h"
#include "common/db/ExportDBaseFormats.h"
#include "common/db/ExportDBaseSettingsWriter.h"
#include "common/files/PathOptions.h"
#include "common/forms/ui/MKGrid.h"
#include "exchange/dbexport/DbExportChoices.h"
#include "exchange/dbexport/ExportTarget.h"
#include "filemgr/FileMgrHooks.h"
#include "filemgr/FileMgrWindowTest.h"
#include "filemgr/HeaderWorkFolder.h"
#include "filemgr/dbexport/ui/DBaseLoginFrm.h"
#include "filemgr/dbexport/ui/ExportFormatEditors.h"
#include "filemgr/dbexport/ui/ExportFormatPrintFrm.h"
#include "filemgr/dbexport/ui/JRWDataFrm.h"
#include "filemgr/dbexport/ui/JRWEditFrm.h"
#include "filemgr/dbexport/ui/JRWSelectionFrm.h"
#include "filemgr/dbexport/ui/SelectCustomerFrm.h"
#include "filemgr/ui/FileMgrCellDelegate.h"
#include "formats/datafile/WorkTables.h"
#include "formats/datasave/DataFileSave.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/report/render/FontAliases.h"
#include "platform/report/render/ReportOutput.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"
#include "refdata/ui/EditMemoFrm.h"
#include "support/ScopedHooks.h"

namespace vyr {
namespace {

using namespace literals;

// The fixture adds two header formats, H1 and H2, to the registry rows of its base class. Both
// export header entry 12, so the values in a target can be predicted from the file names alone.
class DbExportFormsTest : public test::FileMgrWindowTest {
 protected:
  void SetUp() override {
    FileMgrWindowTest::SetUp();
    Global.DatabasePath = Folder();
    std::filesystem::create_directories(ToFsPath(Folder() + "out"));
    AddHeaderFormat("H1", "NAME");
    AddHeaderFormat("H2", "CUST");
  }

  // A format has two halves that must share a code: the field rows in the JRWForm table and the
  // settings entry in the globals. This adds one of each.
  void AddHeaderFormat(const std::string& code, const std::string& field) {
    Table rows("JRWForm");
    rows.Open();
    rows.Append();
    rows.FieldByName("Code").SetAsString(code);
    rows.FieldByName("SEQ").SetAsInteger(10);
    rows.FieldByName("DataType").SetAsString("E");
    rows.FieldByName("DataFrom").SetAsString("12");
    rows.FieldByName("FieldName").SetAsString(field);
    rows.FieldByName("FieldType").SetAsString("A");
    rows.FieldByName("FieldLength").SetAsInteger(10);
    rows.Post();
    TExportDBaseEntry format;
    format.Code = code;
    format.DBType = 3;
    format.DBMode = 1;
    // The target name has no extension. The runs below write out/H1.CSV, so the extension is added
    // from the database type.
    format.DBName = Folder() + "out/" + code;
    // The word means "all": the format is open to every user and to both directions. A test that
    // narrows the user overwrites this field afterwards.
    format.LoginUser = format.ExportIE = "全部"_b5;
    Global.ExportDBaseEntries.push_back(format);
    // The count is kept beside the vector and has to be set again after each addition.
    Global.ExportDBaseEntryCount = static_cast<int>(Global.ExportDBaseEntries.size());
  }

  // Each data file's header entry 12 holds its own name.
  static bool Load(const std::string& path, const std::string& folder) {
    // Stands in for reading a real data file. For "/x/B2.DBD" the two characters after the last
    // slash give "B2"; without a slash the search result plus one wraps to 0 and the name is still
    // taken from its start.
    test::CreateEntry(folder);
    Table entry("Entry", folder);
    entry.Open();
    const std::size_t slash = path.find_last_of('/');
    test::AppendRow(entry, {{"EntryNo", Variant(12)}, {"Data", Variant(path.substr(slash + 1, 2))}});
    return true;
  }

  // A moved-files folder with its own registry holding M1 (Times 10305)
  // under filePath, the folder itself when empty.
  std::string MovedFilesFolder(const std::string& filePath) {
    const std::string moved = Folder() + "moved/";
    std::filesystem::create_directories(ToFsPath(moved));
    // The folder becomes a database of its own with the catalogue's FileMgr layout, so its
    // registry is separate from the main one of the same table name.
    FindDatabase(moved)->CreateTable(*TableCatalogue().Find("FileMgr"));
    Table rows("FileMgr", moved);
    rows.Open();
    rows.Append();
    rows.FieldByName("FilePath").SetAsString(filePath.empty() ? moved : filePath);
    rows.FieldByName("FileName").SetAsString("M1");
    rows.FieldByName("OPName").SetAsString("ANN");
    // The exports are counted in the hundreds: 10305 stands for 3, and one more export makes it
    // 10405.
    rows.FieldByName("Times").SetAsInteger(10305);
    rows.Post();
    return moved;
  }

  int TimesOf(const std::string& name) {
    // Reads the main registry with a fresh table, so a count written by the window is seen. The
    // name has to be one of its rows.
    Table rows("FileMgr");
    rows.Open();
    rows.Locate("FileName", {Variant(name)});
    return static_cast<int>(rows.FieldByName("Times").AsInteger());
  }
};

TEST_F(DbExportFormsTest, TickedFormatsExportTheChosenFilesAndHandTheirFilesOn) {
  TJRWDataFrm form;
  form.LoadDataFile = Load;
  std::vector<std::string> sent;
  form.SendFiles = [&sent](const std::vector<std::string>& files) { sent = files; };
  // Takes the place of the choice dialog. It ticks both header formats and leaves the body codes
  // as they were passed in.
  form.ChooseFormats = [](bool header, bool, std::vector<std::string>& headerCodes,
                          std::vector<std::string>&) {
    EXPECT_TRUE(header) << "no header default: the dialog asks";
    headerCodes = {"H1", "H2"};
    return true;
  };
  form.show();
  // Without a selected row the run ends with a message, before any target is written.
  EXPECT_FALSE(form.RunExport()) << "nothing chosen";
  EXPECT_EQ(ui->Texts().back(), "必須先選擇要匯出的資料檔 !");

  // NIL settles the body side as "no format". The header side has no default yet, so the dialog is
  // still needed.
  Global.Settings.Texts["JRBDefault"] = "NIL";
  form.Grid()->SelectAllRows();
  form.ExportBtnClick();
  // There is one result for each format, not for each file; each format wrote the three selected
  // rows into a single target.
  ASSERT_EQ(form.Results.size(), 2u);
  EXPECT_EQ(form.Results[0].Report.Written, 3);
  EXPECT_EQ(form.Results[1].Report.Written, 3);
  EXPECT_TRUE(form.JRWPathEdit->text().isEmpty()) << "two ticked codes leave no single name";
  std::string csv;
  ASSERT_TRUE(ReadWholeFile(Folder() + "out/H1.CSV", csv));
  // One heading line and then one line per file in list order, with quoted values and CR LF ends.
  EXPECT_EQ(csv, "\"NAME\"\r\n\"A1\"\r\n\"B2\"\r\n\"C3\"\r\n");
  EXPECT_EQ(sent, (std::vector<std::string>{Folder() + "out/H1.CSV", Folder() + "out/H2.CSV"}));
  // Each of the two formats adds 100 to the row's count, so the hundreds read 2.
  EXPECT_EQ(TimesOf("B2"), 201) << "each format counts its export";
  // The done colour marks the rows exported.
  auto* cells = dynamic_cast<FileMgrCellDelegate*>(form.Grid()->itemDelegate());
  ASSERT_NE(cells, nullptr);
  EXPECT_TRUE(cells->CountsExports);
}

TEST_F(DbExportFormsTest, DefaultFormatsRunWithoutTheDialogOnTheNamesShown) {
  // With H2 for the header and NIL for the body both sides are settled, so a call of the dialog
  // would be a failure.
  Global.Settings.Texts["JRWDefault"] = "H2";
  Global.Settings.Texts["JRBDefault"] = "NIL";
  TJRWDataFrm form;
  form.LoadDataFile = Load;
  form.ChooseFormats = [](bool, bool, std::vector<std::string>&, std::vector<std::string>&) {
    ADD_FAILURE() << "the defaults need no dialog";
    return false;
  };
  form.show();
  // The edit shows the full target, extension included, as soon as the window is up.
  EXPECT_EQ(Big5FromQt(form.JRWPathEdit->text()), Folder() + "out/H2.CSV");
  form.JRWPathEdit->setText(QtFromBig5(Folder() + "out/MINE"));
  // Only the current row is selected, which is why one record is written below and not three.
  form.Rows().First();
  form.Grid()->SelectCurrentRow();
  ASSERT_TRUE(form.RunExport());
  ASSERT_EQ(form.Results.size(), 1u);
  // The name typed replaces the format's own. It had no extension, so .CSV is still added.
  EXPECT_EQ(form.Results[0].Target, Folder() + "out/MINE.CSV") << "the name in the edit is used as it stands";
  EXPECT_EQ(form.Results[0].Report.Written, 1);
}

TEST_F(DbExportFormsTest, LeavingTheDeclarationDateFilterNamesTheDatedTargetAgain) {
  // H1 is named by the declaration date of the list's filter, H2 by a fixed name.
  Global.ExportDBaseEntries[0].DBMode = 2;
  // The words after the D are a placeholder for the declaration date, filled in when the name is
  // shown.
  Global.ExportDBaseEntries[0].DBName = Folder() + "out/D" + "報關日期"_b5;
  const std::string fixedName = Folder() + "out/H2.CSV";
  // Each call builds a new window, so a date from an earlier call cannot linger in the filter. It
  // returns the name before and after the date was entered.
  const auto shownFor = [&](const char* code, const std::string& date) {
    Global.Settings.Texts["JRWDefault"] = code;
    Global.Settings.Texts["JRBDefault"] = "NIL";
    TJRWDataFrm form;
    form.show();
    const std::string before = Big5FromQt(form.JRWPathEdit->text());
    auto* dateEdit = form.findChild<QLineEdit*>("AppDateFromEdit");
    // Leaving the box is what sets the new name off. The focus events are sent directly, so the
    // test does not depend on which window the desktop has made active.
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(dateEdit, &in);
    dateEdit->setText(QtFromBig5(date));
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(dateEdit, &out);
    // Work queued by leaving the box has to run before the edit is read.
    QCoreApplication::processEvents();
    return std::pair{before, Big5FromQt(form.JRWPathEdit->text())};
  };
  const auto [undated, dated] = shownFor("H1", "2026/03/05");
  EXPECT_NE(undated, dated);
  EXPECT_NE(dated.find("0305"), std::string::npos) << dated;
  const auto [again, later] = shownFor("H1", "2026/11/20");
  EXPECT_NE(later.find("1120"), std::string::npos) << later;
  // H2 has no placeholder in its name, so the same date leaves its target as it was.
  const auto [fixed, stillFixed] = shownFor("H2", "2026/03/05");
  EXPECT_EQ(fixed, fixedName);
  EXPECT_EQ(stillFixed, fixedName);
}

TEST_F(DbExportFormsTest, ARunNamesItsTargetFromThePickedDataFile) {
  // H1 names its table by header entry 12 of the data file being exported,
  // not of the file that happens to be open.
  Global.ExportDBaseEntries[0].DBMode = 2;
  // The <12> is replaced by the value of header entry 12, which makes the target depend on the
  // file exported.
  Global.ExportDBaseEntries[0].DBName = Folder() + "out/T<12>";
  Global.Settings.Texts["JRBDefault"] = "NIL";
  test::MakeDataFileWorkFolders(Folder() + "wf/");
  // The destructor also runs when an ASSERT leaves the test early, so the data file services never
  // stay switched to this test's folders.
  struct Reset {
    ~Reset() { test::ResetDataFileServices(); }
  } reset;
  const std::string work = Global.WorkRootPath + "work/";
  ASSERT_TRUE(MakeWorkTables(work, false, false));
  {
    Table entry("Entry", work);
    entry.Open();
    test::AppendRow(entry, {{"EntryNo", Variant(12)}, {"Data", Variant("ZZ")}});
  }
  ASSERT_TRUE(datasave::WriteDBDFile(work, Folder() + "B2.DBD", false, false, false, false, false, false));
  {
    Table rows("FileMgr");
    rows.Open();
    ASSERT_TRUE(rows.Locate("FileName", {Variant("B2")}));
    rows.Edit();
    // The row is pointed at the folder where B2.DBD was just written, since the naming step reads
    // the file through the row's path.
    rows.FieldByName("FilePath").SetAsString(Folder());
    rows.Post();
  }
  TJRWDataFrm form;
  form.LoadDataFile = Load;
  form.ChooseFormats = [](bool, bool, std::vector<std::string>& headerCodes, std::vector<std::string>&) {
    headerCodes = {"H1"};
    return true;
  };
  form.show();
  form.OpenFileMgrQuery();
  ASSERT_TRUE(form.Rows().Locate("FileName", {Variant("B2")}));
  form.Grid()->SelectCurrentRow();
  ASSERT_TRUE(form.RunExport());
  ASSERT_EQ(form.Results.size(), 1u);
  // TZZ proves that the name came from the file's own header; a name taken from Load's table would
  // have been TB2.
  EXPECT_EQ(form.Results[0].Target, Folder() + "out/TZZ.CSV");
  EXPECT_TRUE(std::filesystem::is_empty(ToFsPath(Global.WorkSourcePath)))
      << "the header read is cleared away";
}

TEST_F(DbExportFormsTest, TheChoiceDialogOffersTheUsersFormatsInOneList) {
  // H2 now belongs to another user, which leaves H1 as the one format on offer.
  Global.ExportDBaseEntries[1].LoginUser = "BOB";
  TJRWSelectionFrm form;
  // The two flags choose the header list and the body list. The lists share the dialog, so the one
  // not asked for is hidden.
  form.ShowLists(false, true);
  EXPECT_TRUE(form.EDBCListBox->isHidden());
  EXPECT_FALSE(form.IDBCListBox->isHidden());
  form.ShowLists(true, false);
  ASSERT_EQ(form.EDBCListBox->count(), 1) << "a format of another user is not offered";
  form.EDBCListBox->item(0)->setCheckState(Qt::Checked);
  // False asks for the header codes and true for the body codes; a tick in one list does not show
  // up in the other.
  EXPECT_EQ(form.TickedCodes(false), std::vector<std::string>{"H1"});
  EXPECT_TRUE(form.TickedCodes(true).empty());
}

TEST_F(DbExportFormsTest, TheLoginDialogHidesThePasswordAndOffersToRememberIt) {
  TDBaseLoginFrm form;
  // The values are the caption's tail, the database name, the user, an empty password and the
  // "remember" tick.
  form.Show({" (匯出表頭尾資料)"_b5, "SALES", "sa", "", true});
  EXPECT_EQ(form.windowTitle(), QString::fromUtf8("登入至資料庫 (匯出表頭尾資料)"));
  EXPECT_EQ(form.DBaseNameLabel->text(), "SALES");
  EXPECT_EQ(form.PasswordEdit->echoMode(), QLineEdit::Password);
  EXPECT_TRUE(form.SaveIDPSWCBox->isChecked());
  form.PasswordEdit->setText("pw");
  form.SaveIDPSWCBox->setChecked(false);
  DbExportLoginAnswer answer;
  // Reads the boxes as they stand now: the user is the one passed in, the password and the tick
  // are those changed since.
  form.Read(answer);
  EXPECT_EQ(answer.User, "sa");
  EXPECT_EQ(answer.Password, "pw");
  EXPECT_FALSE(answer.Remember);
}

TEST_F(DbExportFormsTest, TheItemEditorKeepsRowsAndItsKeyRules) {
  // Set before the editor is built, as in the other tests that change formats.
  Global.Supervisor = true;
  {
    TSetExportBodyFrm editor;
    editor.show();
    // B1 is not among the formats yet. Typing the code and leaving the box creates it and makes it
    // the current one.
    editor.CodeCBox->setEditText("B1");
    editor.CodeCBoxExit();
    ASSERT_NE(editor.CurrentFormat(), nullptr);
    EXPECT_EQ(editor.CurrentFormat()->Code, "B1");
    // Fills in a new row and posts it. The last two arguments say whether the field is a key and
    // whether it belongs to the keys by which old records are cleared.
    const auto addRow = [&editor](const char* field, bool key, bool clears) {
      editor.InsertRow();
      editor.FieldNameEdit->setText(field);
      editor.FieldLengthEdit->setText("10");
      editor.KeyCBox->setChecked(key);
      editor.DelKeyCBox->setChecked(clears);
      return editor.PostRow();
    };
    ASSERT_TRUE(addRow("NO", true, true));
    ASSERT_TRUE(addRow("SEQ", true, true));
    const std::vector<DbExportFormatRow> rows = ReadDbExportFormatRows(true, "B1");
    ASSERT_EQ(rows.size(), 2u);
    // Rows are numbered in steps of 10, so the second one gets 20.
    EXPECT_EQ(rows[0].SEQ, 10);
    EXPECT_EQ(rows[1].SEQ, 20);
    // Both keys are marked as clearing keys, 2 of 2, which the exit check refuses. Taking the mark
    // off the second row leaves 1 of 2, and the later exit succeeds.
    editor.ExitBtnClick();
    EXPECT_TRUE(editor.isVisible()) << "as many clearing keys as keys keep the editor open";
    EXPECT_EQ(ui->Texts().back(), "[清空依據]的個數不可等於[鍵值]個數 !");
    editor.SelectRow(1);
    editor.DelKeyCBox->setChecked(false);
    ASSERT_TRUE(editor.PostRow());
    // A string field needs a length.
    editor.InsertRow();
    editor.FieldNameEdit->setText("DESC");
    editor.FieldLengthEdit->setText("0");
    EXPECT_FALSE(editor.PostRow());
    EXPECT_EQ(ui->Texts().back(), "字串資料的長度必須大於零 !");
    // The refused row is still being edited, so correcting the length is enough; the field name
    // need not be typed again.
    editor.FieldLengthEdit->setText("30");
    ASSERT_TRUE(editor.PostRow());
    editor.ExitBtnClick();
    EXPECT_FALSE(editor.isVisible());
  }
  // The settings outlast the editor; the listing prints the rows.
  LoadExportDBaseBodies();
  // The globals were loaded again from the stored settings just before, so this finds what the
  // editor saved and not what it held in memory.
  ASSERT_GE(FindExportDBaseBody("B1"), 0);
  DbExportListingHeading heading;
  heading.Code = "B1";
  heading.Format.DBData = 1;
  TExportBodyPrintFrm listing(heading);
  // The rows have to be loaded before the document is prepared, as they supply the lines of the
  // listing.
  ASSERT_TRUE(listing.LoadFormatRows());
  const ReportDocument document = listing.PrepareDocument();
  ASSERT_FALSE(document.Pages.empty());
  std::vector<std::string> texts;
  for (const PageItem& item : document.Pages[0].Items) texts.push_back(item.Text);
  // Looks for the texts anywhere on the first page and so leaves the layout free. The last one
  // describes the conditions printed for a format with DBData 1.
  for (const std::string& expected : {"資料庫格式(表身)代碼：B1"_b5, std::string("NO"), std::string("DESC"),
                                      "列印的條件：不轉大品名、使用ITEM、一項轉成一列"_b5})
    EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end()) << Big5ToUtf8(expected);
}

// Edits typed into a stored row are posted however the row is left: by
// choosing another grid row, by the exit button or by closing the window. A
// new row left for another grid row is stored too, and every grid row still
// shows its own detail afterwards.
TEST_F(DbExportFormsTest, TheEditorPostsTheRowBeingEditedWhenItIsLeft) {
  Global.Supervisor = true;
  {
    // Adds a second row to H1 with number 20, behind the fixture's row with number 10, so that
    // there is another row to move to.
    Table rows("JRWForm");
    rows.Open();
    rows.Append();
    rows.FieldByName("Code").SetAsString("H1");
    rows.FieldByName("SEQ").SetAsInteger(20);
    rows.FieldByName("DataType").SetAsString("E");
    rows.FieldByName("FieldName").SetAsString("LAST");
    rows.FieldByName("FieldType").SetAsString("A");
    rows.FieldByName("FieldLength").SetAsInteger(10);
    rows.Post();
  }
  // Sends a real click to the middle of the row's first cell, so the selection changes by the same
  // path as under the user's mouse.
  const auto clickRow = [](TSetExportFormatFrm& editor, int row) {
    QTableWidget* grid = editor.FormatDBGrid;
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualItemRect(grid->item(row, 0)).center());
  };
  // It is raised before each use, giving 12, 13 and 14 for the three ways of leaving. Each pass
  // therefore needs its own post; a value left by the pass before would not match.
  int length = 11;
  for (const std::string leave : {"another row", "exit button", "closing"}) {
    TSetExportFormatFrm editor;
    editor.show();
    ASSERT_EQ(editor.CurrentFormat()->Code, "H1");
    clickRow(editor, 0);
    editor.FieldLengthEdit->clear();
    // The digits go in as key presses, which raise textEdited; setText would not.
    QTest::keyClicks(editor.FieldLengthEdit, QString::number(++length));
    if (leave == "another row") {
      clickRow(editor, 1);
      EXPECT_EQ(editor.FieldNameEdit->text(), "LAST");
    } else if (leave == "exit button") {
      editor.findChild<QPushButton*>("ExitBtn")->click();
    } else {
      editor.close();
    }
    // Reads the stored rows after the row was left. The at() call throws if the row has
    // disappeared.
    EXPECT_EQ(ReadDbExportFormatRows(false, "H1").at(0).FieldLength, length) << leave;
  }

  TSetExportFormatFrm editor;
  editor.show();
  clickRow(editor, 0);
  // The new row is inserted at the first one and then left by a click, without an explicit post.
  editor.findChild<QPushButton*>("InsertRowBtn")->click();
  QTest::keyClicks(editor.FieldNameEdit, "ADDED");
  editor.FieldLengthEdit->clear();
  QTest::keyClicks(editor.FieldLengthEdit, "5");
  clickRow(editor, 1);
  const std::vector<DbExportFormatRow> stored = ReadDbExportFormatRows(false, "H1");
  std::vector<std::string> names;
  for (const DbExportFormatRow& row : stored) names.push_back(row.FieldName);
  EXPECT_EQ(names, (std::vector<std::string>{"ADDED", "NAME", "LAST"}))
      << "the new row is stored before the row it was inserted at, and no stored row is lost";
  ASSERT_EQ(editor.FormatDBGrid->rowCount(), 3);
  // After an insertion the grid's positions and the stored rows could drift apart, so each row is
  // clicked and its detail compared with the stored row of the same index.
  for (int row = 0; row < 3; ++row) {
    clickRow(editor, row);
    EXPECT_EQ(Big5FromQt(editor.FieldNameEdit->text()), stored[static_cast<std::size_t>(row)].FieldName);
  }
  // The navigator moves through the rows, a changed row posted first.
  editor.FieldLengthEdit->clear();
  QTest::keyClicks(editor.FieldLengthEdit, "7");
  // The rows are numbered 0 to 2. Stepping back from 0 or on from 2 stays put, which the second
  // and fifth moves check.
  const std::pair<const char*, int> moves[] = {{"FirstRowBtn", 0}, {"PriorRowBtn", 0}, {"NextRowBtn", 1},
                                               {"LastRowBtn", 2},  {"NextRowBtn", 2},  {"PriorRowBtn", 1}};
  for (const auto& [button, row] : moves) {
    editor.findChild<QPushButton*>(button)->click();
    EXPECT_EQ(editor.FormatDBGrid->currentRow(), row) << button;
    EXPECT_EQ(Big5FromQt(editor.FieldNameEdit->text()), stored[static_cast<std::size_t>(row)].FieldName)
        << button;
  }
  // The 7 was typed into the last row before the first move, so leaving that row by a navigator
  // button stored it.
  EXPECT_EQ(ReadDbExportFormatRows(false, "H1").at(2).FieldLength, 7);
  // A row the checks refuse keeps the editor on it.
  clickRow(editor, 1);
  editor.FieldLengthEdit->clear();
  QTest::keyClicks(editor.FieldLengthEdit, "0");
  // The click asks for row 2, but the post of row 1 fails on its length of 0. The grid's mark goes
  // back to row 1, so it keeps matching the detail shown.
  clickRow(editor, 2);
  EXPECT_EQ(ui->Texts().back(), "字串資料的長度必須大於零 !");
  EXPECT_EQ(editor.FieldNameEdit->text(), "NAME");
  EXPECT_EQ(editor.FormatDBGrid->currentRow(), 1);
}

// A format that goes on to a workbook sends the workbook in place of its
// target, so a refused workbook step sends neither.
TEST_F(DbExportFormsTest, AFormatGoingOnToAWorkbookNeverSendsItsTarget) {
  // Just H1 gets a workbook. Its target is a CSV file, from which the workbook step is refused, so
  // the run covers one format that fails there and one without that step.
  Global.ExportDBaseEntries[0].DBExcelOutFile = Folder() + "out/BOOK.XLSX";
  Global.ExportDBaseEntries[0].DBExcelUseTemp = false;
  Global.Settings.Texts["JRBDefault"] = "NIL";
  TJRWDataFrm form;
  form.LoadDataFile = Load;
  std::vector<std::string> sent;
  form.SendFiles = [&sent](const std::vector<std::string>& files) { sent = files; };
  form.ChooseFormats = [](bool, bool, std::vector<std::string>& headerCodes, std::vector<std::string>&) {
    headerCodes = {"H1", "H2"};
    return true;
  };
  form.show();
  form.Grid()->SelectAllRows();
  form.ExportBtnClick();
  // Both exports ran and have results. What differs is the sending: H2's file is handed on and
  // nothing of H1.
  ASSERT_EQ(form.Results.size(), 2u);
  const std::vector<std::string> texts = ui->Texts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "匯出資料至 CSV 檔時，不可再匯出至 Excel。"), texts.end());
  EXPECT_EQ(sent, (std::vector<std::string>{Folder() + "out/H2.CSV"}));
}

TEST_F(DbExportFormsTest, TheDialogsTakeTheUsersColours) {
  // The colour is set before the dialogs are built, and the expected value goes through the same
  // conversion to a QColor.
  Global.SysEditColor = 0xFFE0C0;
  std::vector<std::unique_ptr<QDialog>> forms;
  forms.push_back(std::make_unique<TJRWSelectionFrm>());
  forms.push_back(std::make_unique<TSelectCustomerFrm>());
  forms.push_back(std::make_unique<TDBaseLoginFrm>());
  forms.push_back(std::make_unique<TJRWEditFrm>());
  for (const auto& form : forms) {
    SCOPED_TRACE(form->objectName().toStdString());
    const QList<QWidget*> boxes = form->findChildren<QWidget*>();
    // Counts the boxes compared, so that a dialog in which none were found fails instead of
    // passing unnoticed.
    int coloured = 0;
    for (const QWidget* box : boxes) {
      // Just these three kinds of box are compared; labels, buttons and the rest are passed over.
      if (!qobject_cast<const QLineEdit*>(box) && !qobject_cast<const QListWidget*>(box) &&
          !qobject_cast<const QTableWidget*>(box))
        continue;
      EXPECT_EQ(box->palette().color(QPalette::Base), ReportQColor(Global.SysEditColor))
          << box->objectName().toStdString();
      ++coloured;
    }
    EXPECT_GT(coloured, 0);
  }
}

TEST_F(DbExportFormsTest, TheEditorListsShowDisplayTextsAndKeepACodeTheyDoNotKnow) {
  Global.Supervisor = true;
  {
    Table rows("JRWForm");
    rows.Open();
    rows.Append();
    rows.FieldByName("Code").SetAsString("H1");
    rows.FieldByName("SEQ").SetAsInteger(20);
    rows.FieldByName("DataType").SetAsString("Z");
    rows.FieldByName("Condition").SetAsString("X");
    rows.FieldByName("FieldName").SetAsString("ODD");
    rows.FieldByName("FieldType").SetAsString("I");
    rows.Post();
  }
  TSetExportFormatFrm editor;
  editor.show();
  ASSERT_NE(editor.CurrentFormat(), nullptr);
  ASSERT_EQ(editor.CurrentFormat()->Code, "H1");
  editor.SelectRow(0);
  EXPECT_EQ(editor.DataTypeCBox->currentText(), QString::fromUtf8("項次資料(Entry)"));
  EXPECT_EQ(editor.ConditionCBox->currentText(), QString::fromUtf8("全部進出口資料")) << "a blank code";
  EXPECT_EQ(editor.FieldTypeCBox->currentText(), QString::fromUtf8("字串"));
  editor.SelectRow(1);
  EXPECT_EQ(editor.DataTypeCBox->currentIndex(), -1) << "an unknown code shows blank";
  EXPECT_EQ(editor.ConditionCBox->currentIndex(), -1);
  EXPECT_EQ(editor.FieldTypeCBox->currentText(), QString::fromUtf8("整數"));
  editor.FieldLengthEdit->setText("12");
  // The lists stand at -1 here. The post must keep the stored codes and not write a blank over
  // them, although another field of the row has changed.
  ASSERT_TRUE(editor.PostRow());
  const std::vector<DbExportFormatRow> stored = ReadDbExportFormatRows(false, "H1");
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[1].DataType, "Z") << "kept until another entry is chosen";
  EXPECT_EQ(stored[1].Condition, "X");
  EXPECT_EQ(stored[1].FieldLength, 12);
  // Once an entry is chosen, its code replaces the unknown one: the first entry stores E.
  editor.DataTypeCBox->setCurrentIndex(0);
  ASSERT_TRUE(editor.PostRow());
  EXPECT_EQ(ReadDbExportFormatRows(false, "H1")[1].DataType, "E");
}

TEST_F(DbExportFormsTest, TheTargetEditorWritesEditsAndDeletionsBackIntoTheFile) {
  const std::vector<ExportFormatField> fields{{"NAME", "A", 10, true, false, ""},
                                              {"QTY", "I", 0, false, false, ""}};
  // Both file kinds go through the same steps, so the editor has to treat them alike although they
  // are written by different targets.
  for (const bool dbase : {true, false}) {
    SCOPED_TRACE(dbase ? "dBase" : "Paradox");
    const std::string name = dbase ? "TD" : "TP";
    {
      // The block ends the target's life before the editor opens the file. Open, Post and Close
      // are called in that order, with LastError giving the reason for a failure.
      std::unique_ptr<ExportTarget> target =
          dbase ? MakeDbaseExportTarget(Folder() + "out/" + name, fields, test::kTestNow)
                : MakeParadoxExportTarget(Folder() + "out/" + name, fields);
      ASSERT_TRUE(target->Open(false)) << target->LastError();
      for (const auto& [text, quantity] : {std::pair<const char*, int>{"A", 1}, {"B", 2}, {"C", 3}}) {
        ExportRecord record;
        record.Put("NAME", ExportValueKind::Text, ExportValue::OfText(text));
        record.Put("QTY", ExportValueKind::Integer, ExportValue::OfNumber(quantity));
        ASSERT_TRUE(target->Post(record, 0));
      }
      ASSERT_TRUE(target->Close()) << target->LastError();
    }
    const std::string file = name + (dbase ? ".DBF" : ".DB");
    // Reads the file from disk on each call and joins the two columns with a bar, so "B|12" is the
    // name B with quantity 12.
    const auto readBack = [&] {
      ExportTargetView view;
      std::string error;
      EXPECT_TRUE(ReadExportTargetView(Folder() + "out/" + file, "JRWForm", view, error)) << error;
      std::vector<std::string> rows;
      for (const auto& row : view.Rows) rows.push_back(row[0] + "|" + row[1]);
      return rows;
    };
    TJRWEditFrm form;
    ASSERT_TRUE(form.SetTarget(Folder() + "out/", file, "JRWForm"));
    ASSERT_EQ(form.DataDBGrid->rowCount(), 3);
    EXPECT_TRUE(form.DataDBGrid->item(0, 0)->flags() & Qt::ItemIsEditable);

    // "1x" does not fit an integer field. The whole post is refused and the file keeps all its
    // values; the message counts rows from 1, so grid row 1 is reported as row 2.
    form.DataDBGrid->item(1, 1)->setText("1x");
    EXPECT_FALSE(form.PostEdits());
    EXPECT_EQ(ui->Texts().back(), "第 2 筆的欄位 [QTY] 的資料無法放入資料表 !");
    EXPECT_EQ(readBack(), (std::vector<std::string>{"A|1", "B|2", "C|3"}))
        << "a refused edit leaves the file";

    form.DataDBGrid->item(1, 1)->setText("12");
    // The grid holds Unicode and the file holds Big5, so the value read back is compared in its
    // Big5 form.
    form.DataDBGrid->item(0, 0)->setText(QString::fromUtf8("新名"));
    ASSERT_TRUE(form.PostEdits());
    EXPECT_EQ(readBack(), (std::vector<std::string>{"新名"_b5 + "|1", "B|12", "C|3"}));

    // The third row is made current because the deletion works on the current row. No leaves it;
    // Yes removes it from the grid and from the file at once, without a call of PostEdits.
    form.DataDBGrid->setCurrentCell(2, 0);
    ui->Answer(mrNo);
    form.DeleteCurrentRow();
    EXPECT_EQ(form.DataDBGrid->rowCount(), 3) << "only Yes deletes";
    ui->Answer(mrYes);
    form.DeleteCurrentRow();
    EXPECT_EQ(ui->Texts().back(), "確定要刪除這筆資料嗎 ?");
    EXPECT_EQ(form.DataDBGrid->rowCount(), 2);
    EXPECT_EQ(readBack(), (std::vector<std::string>{"新名"_b5 + "|1", "B|12"}));
  }
}

TEST_F(DbExportFormsTest, TheTargetEditorWritesAParadoxMemoAndPostsOnEscape) {
  const std::vector<ExportFormatField> fields{{"NAME", "A", 10, true, false, ""},
                                              {"REMARK", "M", 0, false, false, ""}};
  std::string longMemo;
  // Each line has 9 bytes of text and blank, 1 to 3 digits and 2 bytes of line end. The 300 lines
  // come to 120 + 1170 + 2800 = 4090 bytes.
  for (int i = 0; i < 300; ++i) longMemo += "貨物說明 "_b5 + std::to_string(i) + "\r\n";
  {
    std::unique_ptr<ExportTarget> target = MakeParadoxExportTarget(Folder() + "out/TM", fields);
    ASSERT_TRUE(target->Open(false)) << target->LastError();
    // Both rows get the same long memo, so after one is changed the other shows whether its text
    // was damaged.
    for (const char* name : {"A", "B"}) {
      ExportRecord record;
      record.Put("NAME", ExportValueKind::Text, ExportValue::OfText(name));
      record.Put("REMARK", ExportValueKind::Memo, ExportValue::OfText(longMemo));
      ASSERT_TRUE(target->Post(record, 1));
    }
    ASSERT_TRUE(target->Close()) << target->LastError();
  }
  const auto readBack = [&] {
    ExportTargetView view;
    std::string error;
    EXPECT_TRUE(ReadExportTargetView(Folder() + "out/TM.DB", "JRWForm", view, error)) << error;
    return view.Rows;
  };
  TJRWEditFrm form;
  form.show();
  ASSERT_TRUE(form.SetTarget(Folder() + "out/", "TM.DB", "JRWForm"));
  EXPECT_TRUE(form.DataDBGrid->item(0, 0)->flags() & Qt::ItemIsEditable)
      << "a memo no longer locks the table";
  EXPECT_FALSE(form.DataDBGrid->item(0, 1)->flags() & Qt::ItemIsEditable)
      << "the memo is edited in its editor";

  // A memo cell's ellipsis button opens the memo editor, which writes the
  // text typed into the memo file at once; the other row's memo stays whole.
  EXPECT_EQ(form.DataDBGrid->cellWidget(0, 0), nullptr);
  ASSERT_NE(form.DataDBGrid->cellWidget(1, 1), nullptr);
  // Queued before the click, because the click opens a modal dialog and returns only when that is
  // closed. The timer fires inside the dialog's own event loop.
  QTimer::singleShot(0, [&] {
    if (auto* memo = qobject_cast<TEditMemoFrm*>(QApplication::activeModalWidget())) {
      // Eight bytes are four Big5 characters, the start of the old memo.
      EXPECT_EQ(Big5FromQt(memo->DataMemo->toPlainText()).substr(0, 8), "貨物說明"_b5);
      memo->DataMemo->setPlainText(QString::fromUtf8("改過的說明"));
      memo->OKBBtnClick();
    }
  });
  form.DataDBGrid->cellWidget(1, 1)->findChild<QToolButton*>("MemoBtn")->click();
  std::vector<std::vector<std::string>> rows = readBack();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0][1], longMemo);
  EXPECT_EQ(rows[1][1], "改過的說明"_b5);

  // Esc leaves as the exit button does: the edit typed goes into the file.
  form.DataDBGrid->item(0, 0)->setText("AA");
  QTest::keyClick(&form, Qt::Key_Escape);
  EXPECT_FALSE(form.isVisible());
  rows = readBack();
  // The cell's edit was never posted by hand, so Esc did it. The memo in the same row comes
  // through that second write unchanged.
  EXPECT_EQ(rows[0][0], "AA");
  EXPECT_EQ(rows[0][1], longMemo);
}

TEST_F(DbExportFormsTest, TheListSourceMenuListsTheQueryFileOrAMovedFilesFolder) {
  // The row names /old/ as its folder, not the one it is listed from. It must be listed all the
  // same.
  const std::string moved = MovedFilesFolder("/old/");
  Global.QueryFileInUse = true;
  {
    TJRWDataFrm form;
    form.show();
    EXPECT_FALSE(Global.QueryFileInUse) << "the window starts on the registry";
    EXPECT_EQ(form.RowCount(), 3);
    form.FileBakMenuItem->trigger();
    EXPECT_TRUE(Global.QueryFileInUse);
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("匯出資料至資料庫 (使用查詢檔)"));

    // The folder box answers from this list: first a folder that does not exist, then the right
    // one, then a cancel once the list is empty. The first trigger uses up two answers, as the box
    // is asked again after the message.
    std::vector<std::string> typed{Folder() + "none", moved};
    form.AskMoveFolder = [&typed](const std::string&, std::string& folder) {
      if (typed.empty()) return false;
      folder = typed.front();
      typed.erase(typed.begin());
      return true;
    };
    form.MoveFileMenuItem->trigger();
    EXPECT_EQ(ui->Texts().back(), "[" + Folder() + "none] 資料夾不存在 !");
    EXPECT_EQ(form.ListSource(), 2);
    // The folder accepted is remembered in the settings; the one that does not exist is not.
    EXPECT_EQ(Global.Settings.Text("MoveFileDir"), moved);
    EXPECT_EQ(form.RowCount(), 1) << "the folder's own rows are counted";
    ASSERT_TRUE(form.Rows().Locate("FileName", {Variant("M1")}));
    std::string shown;
    ASSERT_TRUE(form.Grid()->GridModel()->ShownText(0, "Times", shown));
    // The stored 10305 is shown as 3, the hundreds alone.
    EXPECT_EQ(shown, "3") << "the count column shows the exports to a database";

    form.MoveFileMenuItem->trigger();  // the box cancelled: the list stays
    EXPECT_EQ(form.ListSource(), 2);
    form.FileManagerMenuItem->trigger();
    EXPECT_EQ(form.RowCount(), 3);

    // The filter panel's customer button opens the customer maintenance.
    std::string edited = "-";
    InstallHook(&FileMgrHooks::EditCustomers, [&edited](const std::string& code) {
      edited = code;
      return false;
    });
    form.findChild<QPushButton*>("EditCustomerSBtn")->click();
    // The hook refers to a local of this block and is taken out before that goes away.
    InstallHook(&FileMgrHooks::EditCustomers, {});
    EXPECT_EQ(edited, "") << "no customer chosen";
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("匯出資料至資料庫"));
  }
  EXPECT_TRUE(Global.QueryFileInUse) << "the file manager's choice comes back";
  Global.QueryFileInUse = false;
  // The count is what stands in the hundreds: 1 gives 0, 201 gives 2 and 10305 gives 3. Empty text
  // and text that is no number give an empty result instead of 0.
  for (const auto& [times, text] :
       {std::pair<const char*, const char*>{"", ""}, {"1", "0"}, {"201", "2"}, {"10305", "3"}, {"x", ""}})
    EXPECT_EQ(DbExportCountText(times), text) << times;
}

TEST_F(DbExportFormsTest, AFileOfAMovedFilesFolderIsReadThereAndCountedInThatFoldersRegistry) {
  // With an empty path the row names the moved folder itself, so M1 is to be read from there.
  const std::string moved = MovedFilesFolder({});
  // Kept for the end, where it shows that the main registry was not counted up.
  const int mainTimes = TimesOf("B2");
  Global.Settings.Texts["JRWDefault"] = "H1";
  Global.Settings.Texts["JRBDefault"] = "NIL";
  TJRWDataFrm form;
  std::vector<std::string> loaded;
  form.LoadDataFile = [&loaded](const std::string& path, const std::string& folder) {
    loaded.push_back(path);
    return Load(path, folder);
  };
  form.AskMoveFolder = [&moved](const std::string&, std::string& folder) {
    folder = moved;
    return true;
  };
  form.show();
  form.MoveFileMenuItem->trigger();
  ASSERT_EQ(form.RowCount(), 1);
  form.Grid()->SelectAllRows();
  ASSERT_TRUE(form.RunExport());
  EXPECT_EQ(loaded, std::vector<std::string>{moved + "M1.DBD"});
  ASSERT_EQ(form.Results.size(), 1u);
  EXPECT_EQ(form.Results[0].Report.Written, 1);
  Table rows("FileMgr", moved);
  rows.Open();
  ASSERT_TRUE(rows.Locate("FileName", {Variant("M1")}));
  // One export adds 100 to the 10305 the row started with.
  EXPECT_EQ(rows.FieldByName("Times").AsInteger(), 10405) << "counted where the row is";
  EXPECT_EQ(TimesOf("B2"), mainTimes);
}

TEST_F(DbExportFormsTest, DeletingAFormatKeepsWhatWasEditedOfTheOthers) {
  Global.Supervisor = true;
  {
    TSetExportFormatFrm editor;
    // Answers every text question with H9. The declaration kinds and the code of the copy are both
    // asked through it, which is why the final check finds H9 in ByAppType.
    editor.AskText = [](const std::string&, const std::string&, std::string& value) {
      value = "H9";
      return true;
    };
    editor.show();
    ASSERT_NE(editor.CurrentFormat(), nullptr);
    ASSERT_EQ(editor.CurrentFormat()->Code, "H1");
    editor.DatabaseTypeCBox->setCurrentIndex(3);
    editor.DatabaseNameEdit->setText(QtFromBig5(Folder() + "out/EDITED.CSV"));
    editor.SetAppWatSBtnClick();
    // The copy becomes the current format. H1's changes have not been stored by an exit yet, so
    // they must survive both the copy and its deletion.
    editor.DupFormatBtnClick();
    ASSERT_EQ(editor.CurrentFormat()->Code, "H9");
    ui->Answer(mrYes);
    // With H9 gone the editor returns to H1, and the name typed earlier is still in the box.
    editor.DeleteBtnClick();
    ASSERT_NE(editor.CurrentFormat(), nullptr);
    EXPECT_EQ(editor.CurrentFormat()->Code, "H1");
    EXPECT_EQ(Big5FromQt(editor.DatabaseNameEdit->text()), Folder() + "out/EDITED.CSV");
    editor.ExitBtnClick();
  }
  LoadExportDBaseEntries();
  // A negative index means that no format has the code. The entries were loaded again, so the
  // deletion and the edits are checked in the stored settings.
  EXPECT_LT(FindExportDBaseEntry("H9"), 0);
  const int h1 = FindExportDBaseEntry("H1");
  ASSERT_GE(h1, 0);
  EXPECT_EQ(Global.ExportDBaseEntries[static_cast<std::size_t>(h1)].DBType, 3);
  EXPECT_EQ(Global.ExportDBaseEntries[static_cast<std::size_t>(h1)].DBName, Folder() + "out/EDITED.CSV");
  // The declaration kinds are a setting of the format.
  EXPECT_EQ(Global.ExportDBaseEntries[static_cast<std::size_t>(h1)].ByAppType, "H9");
}

// A target named without a folder is written in the user's data folder: the
// editor shows it there and, opened and left, keeps the bare name rather
// than moving the exports into the program folder.
TEST_F(DbExportFormsTest, ABareTargetShowsWhereItIsWrittenAndStaysBare) {
  Global.Supervisor = true;
  Global.ExportDBaseEntries[0].DBName = "BARE.CSV";
  std::string error;
  // The bare name is stored first, so that the reload at the end compares the settings before and
  // after the editor.
  ASSERT_TRUE(SaveExportDBaseSettings(false, "H1", error)) << error;
  {
    TSetExportFormatFrm editor;
    editor.show();
    ASSERT_EQ(editor.CurrentFormat()->Code, "H1");
    // The folder is added for display alone; the value stored must not pick it up, as the last
    // check shows.
    EXPECT_EQ(Big5FromQt(editor.DatabaseNameEdit->text()), UserFilesFolder() + "BARE.CSV");
    // Another box changed, so that the formats are stored on leaving.
    editor.JRWClearCBox->setChecked(true);
    editor.ExitBtnClick();
  }
  LoadExportDBaseEntries();
  const int h1 = FindExportDBaseEntry("H1");
  ASSERT_GE(h1, 0);
  EXPECT_EQ(Global.ExportDBaseEntries[static_cast<std::size_t>(h1)].DBName, "BARE.CSV");
}

TEST_F(DbExportFormsTest, TheHeaderListingPrintsItsCodeAndFieldsIntoAPdf) {
  DbExportListingHeading heading;
  heading.Code = "H1";
  TExportFormPrintFrm listing(heading);
  // Reads the fixture's single H1 row, which gives the listing its field NAME.
  ASSERT_TRUE(listing.LoadFormatRows());
  const std::string pdf = Folder() + "listing.pdf";
  ASSERT_TRUE(SaveReportPdf(listing.PrepareDocument(), pdf));
  QProcess process;
  // The pdftotext program has to be installed. The final dash sends its text to standard output,
  // and a program that cannot start makes the wait below fail.
  process.start("pdftotext", {"-enc", "UTF-8", QtFromBig5(pdf), "-"});
  ASSERT_TRUE(process.waitForFinished(60000));
  // A CJK font may give some ideographs back as their radical forms.
  const QString text =
      QString::fromUtf8(process.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
  for (const char* expected : {"資料庫格式(表頭尾)代碼", "H1", "NAME", "KEY"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
}

}  // namespace
}  // namespace vyr
