// The export-to-database window and its dialogs offscreen: a run over chosen
// registry rows by default formats or ticked ones, the files handed on for
// sending, the choice and login dialogs, the item editor's rows and key
// rules, and the listing's pages.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <filesystem>

#include "common/Global.h"
#include "common/WorkTables.h"
#include "common/db/ExportDBaseFormats.h"
#include "common/forms/ui/MKGrid.h"
#include "filemgr/FileMgrWindowTest.h"
#include "filemgr/dbexport/ui/DBaseLoginFrm.h"
#include "filemgr/dbexport/ui/ExportFormatEditors.h"
#include "filemgr/dbexport/ui/ExportFormatPrintFrm.h"
#include "filemgr/dbexport/ui/JRWDataFrm.h"
#include "filemgr/dbexport/ui/JRWSelectionFrm.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"

namespace vyr {
namespace {

using namespace literals;

class DbExportFormsTest : public test::FileMgrWindowTest {
 protected:
  void SetUp() override {
    FileMgrWindowTest::SetUp();
    Global.DatabasePath = Folder();
    std::filesystem::create_directories(ToFsPath(Folder() + "out"));
    AddHeaderFormat("H1", "NAME");
    AddHeaderFormat("H2", "CUST");
  }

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
    format.DBName = Folder() + "out/" + code;
    format.LoginUser = format.ExportIE = "全部"_b5;
    Global.ExportDBaseEntries.push_back(format);
    Global.ExportDBaseEntryCount = static_cast<int>(Global.ExportDBaseEntries.size());
  }

  // Each data file's header entry 12 holds its own name.
  static bool Load(const std::string& path, const std::string& folder) {
    test::CreateEntry(folder);
    Table entry("Entry", folder);
    entry.Open();
    const std::size_t slash = path.find_last_of('/');
    test::AppendRow(entry, {{"EntryNo", Variant(12)}, {"Data", Variant(path.substr(slash + 1, 2))}});
    return true;
  }

  int TimesOf(const std::string& name) {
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
  form.ChooseFormats = [](bool header, bool, std::vector<std::string>& headerCodes,
                          std::vector<std::string>&) {
    EXPECT_TRUE(header) << "no header default: the dialog asks";
    headerCodes = {"H1", "H2"};
    return true;
  };
  form.show();
  EXPECT_FALSE(form.RunExport()) << "nothing chosen";
  EXPECT_EQ(ui->Texts().back(), "必須先選擇要匯出的資料檔 !");

  Global.Settings.Texts["JRBDefault"] = "NIL";
  form.Grid()->SelectAllRows();
  form.ExportBtnClick();
  ASSERT_EQ(form.Results.size(), 2u);
  EXPECT_EQ(form.Results[0].Report.Written, 3);
  EXPECT_EQ(form.Results[1].Report.Written, 3);
  EXPECT_TRUE(form.JRWPathEdit->text().isEmpty()) << "two ticked codes leave no single name";
  std::string csv;
  ASSERT_TRUE(ReadWholeFile(Folder() + "out/H1.CSV", csv));
  EXPECT_EQ(csv, "\"NAME\"\r\n\"A1\"\r\n\"B2\"\r\n\"C3\"\r\n");
  EXPECT_EQ(sent, (std::vector<std::string>{Folder() + "out/H1.CSV", Folder() + "out/H2.CSV"}));
  EXPECT_EQ(TimesOf("B2"), 201) << "each format counts its export";
}

TEST_F(DbExportFormsTest, DefaultFormatsRunWithoutTheDialogOnTheNamesShown) {
  Global.Settings.Texts["JRWDefault"] = "H2";
  Global.Settings.Texts["JRBDefault"] = "NIL";
  TJRWDataFrm form;
  form.LoadDataFile = Load;
  form.ChooseFormats = [](bool, bool, std::vector<std::string>&, std::vector<std::string>&) {
    ADD_FAILURE() << "the defaults need no dialog";
    return false;
  };
  form.show();
  EXPECT_EQ(Big5FromQt(form.JRWPathEdit->text()), Folder() + "out/H2.CSV");
  form.JRWPathEdit->setText(QtFromBig5(Folder() + "out/MINE"));
  form.Rows().First();
  form.Grid()->SelectCurrentRow();
  ASSERT_TRUE(form.RunExport());
  ASSERT_EQ(form.Results.size(), 1u);
  EXPECT_EQ(form.Results[0].Target, Folder() + "out/MINE.CSV") << "the name in the edit is used as it stands";
  EXPECT_EQ(form.Results[0].Report.Written, 1);
}

TEST_F(DbExportFormsTest, TheChoiceDialogOffersTheUsersFormatsInOneList) {
  Global.ExportDBaseEntries[1].LoginUser = "BOB";
  TJRWSelectionFrm form;
  form.ShowLists(false, true);
  EXPECT_TRUE(form.EDBCListBox->isHidden());
  EXPECT_FALSE(form.IDBCListBox->isHidden());
  form.ShowLists(true, false);
  ASSERT_EQ(form.EDBCListBox->count(), 1) << "a format of another user is not offered";
  form.EDBCListBox->item(0)->setCheckState(Qt::Checked);
  EXPECT_EQ(form.TickedCodes(false), std::vector<std::string>{"H1"});
  EXPECT_TRUE(form.TickedCodes(true).empty());
}

TEST_F(DbExportFormsTest, TheLoginDialogHidesThePasswordAndOffersToRememberIt) {
  TDBaseLoginFrm form;
  form.Show({" (匯出表頭尾資料)"_b5, "SALES", "sa", "", true});
  EXPECT_EQ(form.windowTitle(), QString::fromUtf8("登入至資料庫 (匯出表頭尾資料)"));
  EXPECT_EQ(form.DBaseNameLabel->text(), "SALES");
  EXPECT_EQ(form.PasswordEdit->echoMode(), QLineEdit::Password);
  EXPECT_TRUE(form.SaveIDPSWCBox->isChecked());
  form.PasswordEdit->setText("pw");
  form.SaveIDPSWCBox->setChecked(false);
  DbExportLoginAnswer answer;
  form.Read(answer);
  EXPECT_EQ(answer.User, "sa");
  EXPECT_EQ(answer.Password, "pw");
  EXPECT_FALSE(answer.Remember);
}

TEST_F(DbExportFormsTest, TheItemEditorKeepsRowsAndItsKeyRules) {
  Global.Supervisor = true;
  {
    TSetExportBodyFrm editor;
    editor.show();
    editor.CodeCBox->setEditText("B1");
    editor.CodeCBoxExit();
    ASSERT_NE(editor.CurrentFormat(), nullptr);
    EXPECT_EQ(editor.CurrentFormat()->Code, "B1");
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
    EXPECT_EQ(rows[0].SEQ, 10);
    EXPECT_EQ(rows[1].SEQ, 20);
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
    editor.FieldLengthEdit->setText("30");
    ASSERT_TRUE(editor.PostRow());
    editor.ExitBtnClick();
    EXPECT_FALSE(editor.isVisible());
  }
  // The settings outlast the editor; the listing prints the rows.
  LoadExportDBaseBodies();
  ASSERT_GE(FindExportDBaseBody("B1"), 0);
  DbExportListingHeading heading;
  heading.Code = "B1";
  heading.Format.DBData = 1;
  TExportBodyPrintFrm listing(heading);
  ASSERT_TRUE(listing.LoadFormatRows());
  const ReportDocument document = listing.PrepareDocument();
  ASSERT_FALSE(document.Pages.empty());
  std::vector<std::string> texts;
  for (const PageItem& item : document.Pages[0].Items) texts.push_back(item.Text);
  for (const std::string& expected : {"資料庫格式(表身)代碼：B1"_b5, std::string("NO"), std::string("DESC"),
                                      "列印的條件：不轉大品名、使用ITEM、一項轉成一列"_b5})
    EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end()) << Big5ToUtf8(expected);
}

}  // namespace
}  // namespace vyr
