#include "edi/flat/ui/LogicalCheckFrm.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "common/Global.h"
#include "common/SaveDialog.h"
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
    hooks.Install(&FlatConversionHooks::CheckAndConvertMessage, [this](const std::string&) {
      FlatCheckRun run;
      run.Messages = messages;
      run.Records = {"REC1", "REC2"};
      return run;
    });
  }
  void TearDown() override {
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
  EXPECT_TRUE(std::filesystem::exists(FolderPath() / "out.203"));
}

TEST_F(LogicalCheckFrmTest, OneLineWhenNothingFailedAndNoSaveOnTheSeaSide) {
  Global.AirMode = false;
  TLogicalCheckFrm form;
  form.FirstActivation();
  EXPECT_EQ(form.findChild<QPlainTextEdit*>("ErrMemo")->toPlainText(),
            QString::fromUtf8("邏輯檢查沒有錯誤。"));
  form.show();
  EXPECT_FALSE(form.findChild<QPushButton*>("SaveBtn")->isVisible());
}

TEST_F(LogicalCheckFrmTest, APrintoutLongerThanAPageKeepsEveryLine) {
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

}  // namespace
}  // namespace vyr
