#include "edi/flat/ui/EDIMsgFrm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include "common/TextFiles.h"
#include "edi/flat/FlatEDIFixture.h"
#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

using namespace literals;

class EDIMsgFrmTest : public test::FlatEDITest {
 protected:
  void SetUp() override {
    FlatEDITest::SetUp();
    edi = Folder() + "edi/";
    std::filesystem::create_directories(ToFsPath(edi));
    Global.EDIPaths = {edi};
    Global.IEType = Global.DataIEType = "I";
    Global.Settings.Switches["AirEDIAMode"] = true;
    PutCode("EDIMsg", {{"EDINo", "5105A"}, {"CName", "空運進口報單"_b5}, {"Mode", "R"}, {"Reference", "S"}});
    PutCode("EDIMsg", {{"EDINo", "5301"}, {"CName", "轉運"_b5}, {"Mode", "R"}, {"Reference", "S"}});
    CreateMainTable("FileMgr");
    const std::string today = "2026/12/13";
    for (const char* name : {"DECL1", "DECL2"})
      PutCode("FileMgr", {{"FilePath", Folder() + "files/"},
                          {"FileName", name},
                          {"IEType", "I"},
                          {"AppDate", today},
                          {"OPName", "OP"},
                          {"Times", "0"}});
    PutCode("FileMgr", {{"FilePath", Folder() + "files/"},
                        {"FileName", "EXPORT"},
                        {"IEType", "E"},
                        {"AppDate", today},
                        {"OPName", "OP"}});
  }
  // Closes the modal window that opens and tells its name.
  void ExpectModal() {
    opened.clear();
    QTimer::singleShot(0, [this] {
      if (QWidget* dialog = QApplication::activeModalWidget()) {
        opened = dialog->objectName();
        dialog->close();
      }
    });
  }
  std::string edi;
  QString opened;
};

TEST_F(EDIMsgFrmTest, ListsTheOpenDeclarationsOfTheMessageAndConvertsTheChosenRows) {
  Global.EDIPrograms = {"EDI.EXE", "VYREDI.EXE", "OTHER.EXE"};
  TEDIMsgFrm form;
  auto* messages = form.findChild<QComboBox*>("MessageNoCBox");
  ASSERT_EQ(messages->count(), 2);
  EXPECT_EQ(messages->currentText(), QString::fromUtf8("5105A 空運進口報單"));
  auto* grid = form.findChild<QTableWidget*>("FileManagerDBGrid");
  EXPECT_EQ(grid->rowCount(), 2);
  EXPECT_EQ(form.ListedRows().size(), 2u);
  // Without EDISYS.EXE among the senders the check is not offered.
  EXPECT_TRUE(form.findChild<QCheckBox*>("EDICheckedCBox")->isHidden());
  EXPECT_FALSE(form.findChild<QToolButton*>("MsgEditSBtn")->isEnabled());

  form.findChild<QPushButton*>("ItemBtn")->click();
  EXPECT_EQ(ui->Texts(), (std::vector<std::string>{"必須先選擇要轉換及檢查的檔案 !"}));
  form.findChild<QPushButton*>("SelectAllBtn")->click();
  form.findChild<QPushButton*>("ItemBtn")->click();
  auto* memo = form.findChild<QPlainTextEdit*>("ResultMemo");
  EXPECT_TRUE(memo->toPlainText().contains(QString::fromUtf8("DECL2.DBD] 不存在 !")));
  EXPECT_FALSE(form.findChild<QWidget*>("ResultPanel")->isHidden());
  EXPECT_FALSE(form.findChild<QWidget*>("MainPanel")->isEnabled());
  form.findChild<QPushButton*>("ResultExitSBtn")->click();
  EXPECT_TRUE(form.findChild<QWidget*>("MainPanel")->isEnabled());
  EXPECT_TRUE(memo->toPlainText().isEmpty());

  // The transit message lists no import declaration; the choice is remembered.
  messages->setCurrentIndex(1);
  EXPECT_EQ(grid->rowCount(), 0);
  EXPECT_EQ(Global.EDIMsgIndex, 1);
}

TEST_F(EDIMsgFrmTest, ViewAndSend) {
  Global.EDIPrograms = {"EDI.EXE", "EDISYS.EXE", "VYREDI.EXE"};
  Global.Supervisor = true;
  TEDIMsgFrm form;
  EXPECT_FALSE(form.findChild<QCheckBox*>("EDICheckedCBox")->isHidden());
  EXPECT_TRUE(form.findChild<QToolButton*>("MsgEditSBtn")->isEnabled());
  form.findChild<QPushButton*>("ViewBtn")->click();
  EXPECT_EQ(ui->Texts().back(), "5105A EDI 資料檔不存在 !");
  std::string error;
  ASSERT_TRUE(SaveTextLines({"T1 RECORD"}, edi + "5105A.TXT", error));
  ExpectModal();
  form.findChild<QPushButton*>("ViewBtn")->click();
  EXPECT_EQ(opened, "TShowMemoFrm");
  form.findChild<QPushButton*>("SendBtn")->click();
  EXPECT_EQ(ui->Texts().back(), "找不到 EDI 資料夾及程式 !\r\n" + Big5ToUtf8(edi) + "VYREDI.EXE");
}

}  // namespace
}  // namespace vyr
