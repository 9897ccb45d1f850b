// The trade-facilitation sender over the real kind checks: a certificate
// of origin with an error is listed by the check and never sent.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include <filesystem>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "common/system/SettingsFiles.h"
#include "edi/etrade/CheckMemo.h"
#include "edi/etrade/FieldMap.h"
#include "edi/etrade/FieldMapRows.h"
#include "edi/etrade/checks/TradeKindChecks.h"
#include "edi/etrade/ui/XSenderFrm.h"
#include "formats/datafile/WorkTables.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"
#include "support/ScopedHooks.h"

namespace vyr::test {
namespace {

using namespace literals;

class XSenderKindChecksTest : public MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    Global.WindowsPath = Folder();
    Global.StartupComplete = Global.MainWindowReady = true;
    Global.IEType = "E";
    db->CreateTable(*TableCatalogue().Find("XNoMap2"));
    db->CreateTable(*TableCatalogue().Find("X000Base"));
    Global.WorkDataPath = Folder() + "work/";
    Global.WorkLibraryPath = Folder() + "lib/";
    for (const char* folder : {"work", "lib", "dtx", "out"})
      std::filesystem::create_directories(FolderPath() / folder);
    FindDatabase(Global.WorkDataPath)->CreateTable(datafile::EntryDefinition());
    TableDef body;
    body.Name = "eTrade";
    for (int i = 1; i <= 2; ++i) body.Field("F" + std::to_string(i), FieldKind::String, 60);
    FindDatabase(Global.WorkDataPath)->CreateTable(body);
    WriteFile("VYR.INI", "[System]\r\neTradeVANID=1\r\neTradeDTXPath=" + Folder() +
                             "dtx/\r\neTradeDataPath=" + Folder() + "out/\r\n");
    for (const auto& [key, ref] : {std::pair{15, "E15"}, {275, "X1"}}) {
      FieldMapRow row;
      row.Mode = "X101";
      row.VYRNo = key;
      row.CName = "產證類別"_b5;
      row.FNo = ref;
      row.DType = "A";
      std::string error;
      ASSERT_TRUE(SaveFieldMapRow(row, 0, error)) << error;
    }
    ASSERT_TRUE(WriteEntryFieldIn(Global.WorkDataPath, 15, "04"));
    Table items("eTrade", Global.WorkDataPath);
    items.Open();
    items.Append();
    items.FieldByName("F1").SetAsString("1");
    items.Post();
    hooks.Install(&ETradeCheckHooks::CheckKind, CheckTradeKind);
  }
  ScopedHooks hooks;
};

TEST_F(XSenderKindChecksTest, ACertificateWithAnErrorIsListedAndNotSent) {
  std::filesystem::create_directories(FolderPath() / "dtx/X101FR16");
  WriteFile("dtx/X101FR16/X101-00.DTX", "Version:FR16\r\n<X101Application>\r\n");
  TXSenderFrm form(nullptr, 3, true);
  auto* certificate = form.findChild<QCheckBox*>("A401CBox");
  ASSERT_TRUE(certificate->isEnabled());
  certificate->setChecked(true);
  form.findChild<QPushButton*>("LogicalCheckBtn")->click();
  const std::string memo = form.findChild<QPlainTextEdit*>("ErrorMemo")->toPlainText().toStdString();
  EXPECT_NE(
      memo.find("[錯誤] (X101;E15;015) 產證類別\n       資料：(空白)\n       [產證類別] 04 已停止使用 !"),
      std::string::npos)
      << memo;
  EXPECT_EQ(memo.find("沒有檢查"), std::string::npos) << memo;

  form.findChild<QPushButton*>("SenderBtn")->click();
  EXPECT_TRUE(ui->Texts().empty()) << ui->Texts().front();
  EXPECT_TRUE(std::filesystem::is_empty(FolderPath() / "out"));
}

// The cancellation or extension of a permit has a box of its own and is
// checked by its own rules, not by those of the permit application.
TEST_F(XSenderKindChecksTest, APermitCancellationIsCheckedByItsOwnRules) {
  FieldMapRow row;
  row.Mode = "X201";
  row.VYRNo = 70;
  row.CName = "文件類別"_b5;
  row.FNo = "E70";
  row.DType = "A";
  std::string error;
  ASSERT_TRUE(SaveFieldMapRow(row, 0, error)) << error;
  ASSERT_TRUE(WriteEntryFieldIn(Global.WorkDataPath, 70, "3"));
  TXSenderFrm form(nullptr, 3, true);
  auto* cancellation = form.findChild<QCheckBox*>("X2A7CBox");
  ASSERT_NE(cancellation, nullptr);
  ASSERT_TRUE(cancellation->isEnabled());
  cancellation->setChecked(true);
  form.findChild<QPushButton*>("LogicalCheckBtn")->click();
  const std::string memo = form.findChild<QPlainTextEdit*>("ErrorMemo")->toPlainText().toStdString();
  EXPECT_NE(memo.find("[錯誤] (X201;E70;070) 文件類別\n       資料：03\n       文件類別只能為 1 或 2 !"),
            std::string::npos)
      << memo;
  EXPECT_EQ(memo.find("文件類別為 3..8"), std::string::npos) << memo;
  EXPECT_EQ(memo.find("沒有檢查"), std::string::npos) << memo;
}

// The message number of a proposal is checked against the sender id of the
// proposal's own key, not against the agent's.
TEST_F(XSenderKindChecksTest, AProposalNumberIsCheckedAgainstItsSenderKey) {
  for (const auto& [key, type] : {std::pair{10, "5"}, {15, "A"}})
    SaveMapRow(MapRowOf("XSEA", key, "E" + std::to_string(key), type));
  ASSERT_TRUE(WriteEntryFieldIn(Global.WorkDataPath, 15, "04595257"));
  const struct {
    const char* Number;
    bool Refused;
  } cases[] = {{"0459525700261217A001", false}, {"1111111100261217A001", true}};
  for (const auto& c : cases) {
    ASSERT_TRUE(WriteEntryFieldIn(Global.WorkDataPath, 10, c.Number));
    TXSenderFrm form(nullptr, 3, true);
    auto* proposal = form.findChild<QCheckBox*>("SeaCargoCBox");
    ASSERT_TRUE(proposal->isEnabled());
    proposal->setChecked(true);
    form.findChild<QPushButton*>("LogicalCheckBtn")->click();
    const std::string memo = form.findChild<QPlainTextEdit*>("ErrorMemo")->toPlainText().toStdString();
    EXPECT_EQ(memo.find("EZ74"), std::string::npos) << memo;
    EXPECT_EQ(memo.find("訊息編號上的傳送人辨識碼(統編)錯誤 !\n       與 <XSEA015.15> 項次上的資料不符 !") !=
                  std::string::npos,
              c.Refused)
        << c.Number << "\n"
        << memo;
  }
}

// The date in a message number is tested unless the last send was started
// by the program: a menu item that sends is no press of the send button.
TEST_F(XSenderKindChecksTest, AMessageNumberDateIsNotTestedAfterASendByTheProgram) {
  for (const auto& [key, type] : {std::pair{10, "5"}, {15, "A"}})
    SaveMapRow(MapRowOf("XSEA", key, "E" + std::to_string(key), type));
  ASSERT_TRUE(WriteEntryFieldIn(Global.WorkDataPath, 15, "04595257"));
  ASSERT_TRUE(WriteEntryFieldIn(Global.WorkDataPath, 10, "0459525700261399A001"));
  // Without an export folder the send stops before any message is written.
  WriteFile("VYR.INI", "[System]\r\neTradeVANID=1\r\n");
  TXSenderFrm form(nullptr, 3, true);
  form.findChild<QCheckBox*>("SeaCargoCBox")->setChecked(true);
  auto memoText = [&form] {
    form.findChild<QPushButton*>("LogicalCheckBtn")->click();
    return form.findChild<QPlainTextEdit*>("ErrorMemo")->toPlainText().toStdString();
  };
  const char* const wrongDate = "訊息編號上的日期錯誤 !";
  EXPECT_NE(memoText().find(wrongDate), std::string::npos);
  form.findChild<QAction*>("SendBrokerMenuItem")->trigger();
  EXPECT_EQ(memoText().find(wrongDate), std::string::npos);
  form.findChild<QPushButton*>("SenderBtn")->click();
  EXPECT_NE(memoText().find(wrongDate), std::string::npos);
}

// The re-issue of a lost certificate whose first application left exactly
// one message in the backup folder hands that file to the send, which
// compares the new message with it.
TEST_F(XSenderKindChecksTest, ALostCertificateHandsItsFirstMessageToTheSend) {
  for (const int key : {12, 14}) SaveMapRow(MapRowOf("X101", key, "E" + std::to_string(key), "A"));
  ASSERT_TRUE(WriteEntryFieldIn(Global.WorkDataPath, 12, "05"));
  ASSERT_TRUE(WriteEntryFieldIn(Global.WorkDataPath, 14, "TW123"));
  Query insert;
  insert.SetSQL("Insert Into X000Base (MsgID, Description) Values (:M, :D)");
  insert.ParamByName("M").SetAsString("04595257002612130001");
  insert.ParamByName("D").SetAsString("TW123");
  insert.ExecSQL();
  std::filesystem::create_directories(FolderPath() / "out/Backup");
  WriteFile("out/Backup/X101-X.A401_01_26121314300001.xml", "<X101/>");
  CheckMemo memo;
  KindParameters kind;
  CheckTradeKind("A401", memo, kind);
  EXPECT_EQ(kind.X101BackupFile, Folder() + "out/Backup/X101-X.A401_01_26121314300001.xml");
  // A second backup of the same message leaves nothing to compare with.
  WriteFile("out/Backup/X101-X.A401_01_26121314310001.xml", "<X101/>");
  CheckTradeKind("A401", memo, kind);
  EXPECT_EQ(kind.X101BackupFile, "");
}

}  // namespace
}  // namespace vyr::test
