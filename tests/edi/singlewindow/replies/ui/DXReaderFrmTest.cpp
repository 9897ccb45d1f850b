#include "edi/singlewindow/replies/ui/DXReaderFrm.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include "edi/etrade/browser/SendLogQuery.h"
#include "edi/singlewindow/replies/SingleWindowReplyPass.h"
#include "edi/singlewindow/replies/TradeReplyFixture.h"
#include "platform/db/Table.h"

namespace vyr::test {
namespace {

class DXReaderFrmTest : public TradeReplyTest {
 protected:
  void SetUp() override {
    TradeReplyTest::SetUp();
    if (IsSkipped()) return;
    Global.PlugInRecvTargetPath = Folder() + "recv/";
    Global.XMLEDIInputPath = Folder() + "in/";
    std::filesystem::create_directories(FolderPath() / "recv");
    std::filesystem::create_directories(FolderPath() / "in");
    std::filesystem::create_directories(FolderPath() / "data");
    WriteFile("data/DECL.DBD", "x");
    Settings("DoSeaCargo=NO\r\n");
    CurrentReplyListSettings() = {};
    CurrentReplyListSettings().ShowMode = 0;
    Table log("X000Base");
    log.Open();
    log.Append();
    log.FieldByName("MsgID").SetAsString("M1");
    log.FieldByName("XMode").SetAsString("X101");
    log.FieldByName("IsXMLEDI").SetAsString("Y");
    log.FieldByName("DBDFilePath").SetAsString(Folder() + "data");
    log.FieldByName("DBDFileName").SetAsString("DECL");
    log.Post();
  }
};

// On its first showing the window reads the reply waiting in the receive
// folder without a word, lists it under its message with its panel, and
// OK on the message's data file gives that file to the caller.
TEST_P(DXReaderFrmTest, FirstShowingReadsAndOkOpensTheDataFile) {
  CertificateRows();
  WriteFile("recv/r.xml", "<?xml version=\"1.0\"?>\n" + Certificate("M1", "Y", "", "C-1"));
  TDXReaderFrm form(nullptr);
  EXPECT_EQ(form.windowTitle(), QString::fromUtf8("關港貿單一窗口簽審回覆訊息"));
  auto* read = form.findChild<QPushButton*>("ReadASKBtn");
  ASSERT_NE(read, nullptr);
  EXPECT_FALSE(read->isEnabled());  // no account and no partner format
  form.show();
  QApplication::processEvents();
  EXPECT_EQ(form.LastFetch.Read, 1);
  EXPECT_TRUE(ui->Messages().empty());
  ASSERT_EQ(form.Listing().Rows.size(), 1u);
  auto* history = form.findChild<QTableWidget*>("X001BaseDBGrid");
  ASSERT_EQ(history->rowCount(), 1);
  EXPECT_EQ(history->item(0, 0)->text(), "X102");
  EXPECT_NE(form.findChild<QWidget*>("X102Panel"), nullptr);
  // Shown again, it does not read again.
  form.hide();
  WriteFile("recv/s.xml", "<?xml version=\"1.0\"?>\n" + Certificate("M1", "N", "", "C-2"));
  form.show();
  QApplication::processEvents();
  EXPECT_EQ(form.LastFetch.Read, 1);

  ui->Answer(mrYes);
  form.OpenCurrentDataFile();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(form.ReturnedFile, Folder() + "data/DECL.DBD");
}

// A delete by day takes only the messages a reply channel marked; the
// trade-facilitation window's own delete takes every one.
TEST_P(DXReaderFrmTest, DeleteByDayKeepsUnmarkedMessages) {
  for (const auto& [msgId, mark] : {std::pair{"OLD1", ""}, std::pair{"OLD2", "X"}}) {
    Table log("X000Base");
    log.Open();
    log.Append();
    log.FieldByName("MsgID").SetAsString(msgId);
    log.FieldByName("IsXMLEDI").SetAsString(mark);
    log.FieldByName("SendDate").SetAsDateTime(EncodeDate(2026, 1, 5));
    log.Post();
  }
  TDXReaderFrm form(nullptr);
  ASSERT_EQ(form.Listing().Rows.size(), 3u);
  form.DeleteByChoice(ReplyDeleteChoice::UpToDate, EncodeDate(2026, 1, 31));
  std::vector<std::string> left;
  for (const SendLogRow& row : form.Listing().Rows) left.push_back(row.MsgID);
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"M1", "OLD1"}));
}

// Installed, the window answers every caller of the single-window replies.
TEST_P(DXReaderFrmTest, InstalledWindowAnswersTheCallers) {
  InstallSingleWindowReplyWindow();
  bool shown = false;
  QTimer::singleShot(0, [&shown] {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* form = qobject_cast<TDXReaderFrm*>(widget); form && form->isVisible()) {
        shown = true;
        form->reject();
      }
  });
  EXPECT_EQ(OpenSingleWindowReplies(), "");
  EXPECT_TRUE(shown);
  InstallHook(&SingleWindowReplyHooks::OpenReplyWindow, {});
}

INSTANTIATE_TEST_SUITE_P(Engines, DXReaderFrmTest, ::testing::Values("SQLite"), EngineName);

}  // namespace
}  // namespace vyr::test
