/*
 * Exercises the logical-check window at two depths. The first fixture replaces the check with a
 * hook that hands back prepared messages and two fixed records, so its tests see only what the
 * window does with them: memo text, save dialog, button and printout. The second runs the real
 * check over a layout imported from text and a declaration in a data folder, and follows the
 * result to the saved bytes and the Times count in FileMgr. The globals choose the message and the
 * file names, so they are set before a form is built.
 */
#include "edi/flat/ui/LogicalCheckFrm.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <fstream>
#include <sstream>

#include "common/Global.h"
#include "common/SaveDialog.h"
#include "edi/flat/FlatEDIFixture.h"
#include "edi/flat/LayoutText.h"
#include "platform/db/Query.h"
#include "platform/text/TextCodec.h"
#include "support/ScopedHooks.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

class LogicalCheckFrmTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    Global.AirMode = true;
    Global.DataIEType = Global.IEType = "E";
    Global.OpenDataFolder = Folder();
    Global.OpenDataName = "DECL1.DBD";
    Global.EDIPaths = {Folder() + "edi/"};
    // The hook reads the messages member when the check runs, not when it is installed, so a test
    // may fill it after SetUp. Left empty, it stands for a check without failures.
    hooks.Install(&FlatConversionHooks::CheckAndConvertMessage, [this](const std::string&) {
      FlatCheckRun run;
      run.Messages = messages;
      run.Records = {"REC1", "REC2"};
      return run;
    });
  }
  void TearDown() override {
    // A test's dialog handler may capture that test's local variables by reference; those are gone
    // by now, so the handler must not stay installed.
    InstallSaveDialog(nullptr);
    ProgramTest::TearDown();
  }
  test::ScopedHooks hooks;
  std::vector<std::string> messages;
};

TEST_F(LogicalCheckFrmTest, ShowsTheFailuresAndSavesTheRecordsUnderTheFileName) {
  messages = {"5203A058：[AB] 資料錯誤 !"_b5, "          報單號碼內的序號不正確。"_b5};
  TLogicalCheckFrm form;
  form.show();
  auto* save = form.findChild<QPushButton*>("SaveBtn");
  ASSERT_NE(save, nullptr);
  EXPECT_TRUE(save->isVisible());
  form.FirstActivation();
  EXPECT_FALSE(form.findChild<QLabel*>("WaitPanel")->isVisible());
  EXPECT_EQ(form.findChild<QPlainTextEdit*>("ErrMemo")->toPlainText(),
            QString::fromUtf8("5203A058：[AB] 資料錯誤 !\n          報單號碼內的序號不正確。"));

  SaveDialogRequest asked;
  InstallSaveDialog([&](const SaveDialogRequest& request) {
    asked = request;
    return Folder() + "out";
  });
  form.SaveBtnClick();
  EXPECT_EQ(asked.FileName, "DECL1.203");
  EXPECT_EQ(asked.InitialFolder, Folder() + "edi/");
  EXPECT_EQ(asked.Filter, "出口 EDI 資料 (*.203)|*.203"_b5);
  // The handler answered with "out" alone: the form appends the extension of the message itself.
  EXPECT_TRUE(std::filesystem::exists(FolderPath() / "out.203"));
  // The user is told where the file went.
  ASSERT_FALSE(ui->Texts().empty());
  EXPECT_EQ(ui->Texts().back(), "已存至 ...\r\n" + Folder() + "out.203");
  // Without an EDI folder the dialog starts beside the data file.
  Global.EDIPaths.clear();
  // This folder differs from OpenDataFolder, so the expectation below shows that the fallback is
  // taken from OpenDataPath.
  Global.OpenDataPath = Folder() + "data/DECL1.DBD";
  form.SaveBtnClick();
  EXPECT_EQ(asked.InitialFolder, Folder() + "data/");
}

TEST_F(LogicalCheckFrmTest, OneLineWhenNothingFailedAndNoSaveOnTheSeaSide) {
  Global.AirMode = false;
  TLogicalCheckFrm form;
  form.FirstActivation();
  EXPECT_EQ(form.findChild<QPlainTextEdit*>("ErrMemo")->toPlainText(),
            QString::fromUtf8("邏輯檢查沒有錯誤。"));
  // A child of a window not shown is never visible, so without this call the next expectation
  // would hold for any button.
  form.show();
  EXPECT_FALSE(form.findChild<QPushButton*>("SaveBtn")->isVisible());
}

TEST_F(LogicalCheckFrmTest, APrintoutLongerThanAPageKeepsEveryLine) {
  // Each round adds a headline and a detail line, 120 lines in all. The run of 30 E's occurs in
  // the detail lines only, so counting it gives one hit per round, 60 when no line is lost at a
  // page break.
  for (int i = 0; i < 60; ++i) {
    messages.push_back("5203A0" + std::to_string(10 + i) + "：[X] 資料錯誤 !"_b5);
    messages.push_back(std::string(10, ' ') + std::string(30, 'E') + std::to_string(i));
  }
  TLogicalCheckFrm form;
  form.FirstActivation();
  const ReportDocument document = form.PrintDocument();
  EXPECT_GT(document.Pages.size(), 1u);
  int found = 0;
  for (const ReportPage& page : document.Pages)
    for (const PageItem& item : page.Items)
      if (item.Text.find(std::string(30, 'E')) != std::string::npos) ++found;
  EXPECT_EQ(found, 60);
}

// The window over the real check: the layout comes from a layout text
// imported as a broker would import it, the declaration from a data folder.
class LogicalCheckOfLayoutTest : public test::FlatEDITest {
 protected:
  void SetUp() override {
    FlatEDITest::SetUp();
    for (const char* table : {"EDIApp", "EDIMsg", "FileMgr"}) CreateMainTable(table);
    Global.AirMode = true;
    Global.DataIEType = Global.IEType = "I";
    Global.WorkDataPath = data;
    Global.OpenDataFolder = Folder() + "files/";
    Global.OpenDataName = "A1150001.DBD";
    Global.OpenDataPath = Global.OpenDataFolder + Global.OpenDataName;
    PutCode("FileMgr", {{"FilePath", Global.OpenDataFolder}, {"FileName", "A1150001"}, {"OPName", "OP"}});
    PutEntry(5, "AA  11500001");
    InstallSaveDialog([this](const SaveDialogRequest& request) {
      // Counts how often the dialog is asked for and accepts the offered name, so the file lands
      // in the test folder as A1150001.105.
      ++saveDialogs;
      return Folder() + request.FileName;
    });
  }
  void TearDown() override {
    InstallSaveDialog(nullptr);
    FlatEDITest::TearDown();
  }
  int Times() {
    Query query;
    query.SetSQL("SELECT `Times` FROM `FileMgr` WHERE `FileName` = 'A1150001'");
    query.Open();
    // FileMgr's row is put without a Times value, which reads as 0 here until a save counts.
    return static_cast<int>(query.Fields(0).AsInteger());
  }
  // Runs the check as F5 does and presses the save button.
  QString CheckAndSave() {
    TLogicalCheckFrm form;
    form.show();
    form.FirstActivation();
    auto* save = form.findChild<QPushButton*>("SaveBtn");
    EXPECT_TRUE(save->isVisible());
    // Noted before the click. A real mouse click is used because a disabled button ignores it,
    // whereas calling the handler directly would bypass the button's state.
    saveEnabled = save->isEnabled();
    QTest::mouseClick(save, Qt::LeftButton);
    return form.findChild<QPlainTextEdit*>("ErrMemo")->toPlainText();
  }
  int saveDialogs = 0;
  bool saveEnabled = false;
};

TEST_F(LogicalCheckOfLayoutTest, WithoutTheLayoutNothingIsCheckedWrittenOrCounted) {
  const QString memo = CheckAndSave();
  EXPECT_TRUE(memo.contains(QString::fromUtf8("沒有 [5105] 訊息的 EDI 轉換格式"))) << memo.toStdString();
  EXPECT_TRUE(memo.contains(QString::fromUtf8("[匯入格式]")));
  EXPECT_FALSE(memo.contains(QString::fromUtf8("邏輯檢查沒有錯誤")));
  EXPECT_FALSE(saveEnabled);
  EXPECT_EQ(saveDialogs, 0);
  EXPECT_FALSE(std::filesystem::exists(FolderPath() / "A1150001.105"));
  EXPECT_EQ(Times(), 0);
  // Saving records that were never written counts nothing either.
  EXPECT_FALSE(SaveLogicalCheckRecords({}, Folder() + "A1150001.105"));
  EXPECT_EQ(Times(), 0);
}

TEST_F(LogicalCheckOfLayoutTest, AnImportedLayoutIsCheckedAndSavedAsItsRecordLines) {
  const LayoutImport imported = ImportLayoutText(
      {"::TYPE::EDI", "::Name::5105", "::Title::AIR IMPORT", "::Remark::EDIApp", "::Body::", "*a note line",
       "5105  ,01,    10,\"Start\",\"\",     2,X,HD    , ,      ,      ,      ,     2, ,",
       "5105  ,01,    20,\"DeclNo\",\"\",    14,A,      ,E,     5,      ,      ,      , ,",
       "5105  ,01,    30,\"Note\",\"\",     6,A,      ,E,     6,      ,      ,      , ,",
       "5105  ,01,    40,\"End\",\"\",     0,E,      , ,      ,      ,      ,      , ,", "::End::"},
      false);
  // The four lines starting with 5105 count as rows; the header lines and the note line starting
  // with an asterisk do not.
  ASSERT_EQ(imported.Rows, 4);
  PutEntry(6, "NOTE");
  EXPECT_EQ(CheckAndSave(), QString::fromUtf8("邏輯檢查沒有錯誤。"));
  EXPECT_TRUE(saveEnabled);
  EXPECT_EQ(saveDialogs, 1);
  std::ifstream in(FolderPath() / "A1150001.105", std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  // The record is the fields end to end, padded with blanks to their widths: HD (2), entry 5 "AA
  // 11500001" from 12 to 14 characters, entry 6 "NOTE" from 4 to 6, and End with width 0.
  EXPECT_EQ(bytes.str(), "HDAA  11500001  NOTE  \r\n");
  EXPECT_EQ(Times(), 1);
}

}  // namespace
}  // namespace vyr
