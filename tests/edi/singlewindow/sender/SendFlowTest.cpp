#include "edi/singlewindow/sender/SendFlow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>

#include "common/WorkTables.h"
#include "common/datafile/DataFilePaths.h"
#include "common/system/SettingsFiles.h"
#include "edi/etrade/SendLogFixture.h"
#include "edi/singlewindow/messages/PlugInVersion.h"
#include "edi/singlewindow/sender/MessageIDs.h"
#include "edi/singlewindow/sender/ScopedDataHome.h"
#include "edi/singlewindow/sender/TemplateKindChecks.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/DateTime.h"

namespace vyr::test {
namespace {

using namespace literals;

std::vector<std::string> Utf8(const std::vector<std::string>& lines) {
  std::vector<std::string> text;
  for (const std::string& line : lines) text.push_back(Big5ToUtf8(line));
  return text;
}

// The send of an NX301 message through the real ID renewal, message file,
// send record and registry counter; the check and writer of the kind, the
// account, the certificate tool and the plug-in are stand-ins.
class SendFlowTest : public SendFixture {
 protected:
  void SetUp() override {
    // Saved first: a skipped half puts back what it found too.
    for (const char* kind : {"NX101", "NX201_01", "NX301", "X101", "XSEA"})
      if (const DXMessageHandlers* real = FindDXMessageHandlers(kind)) realHandlers[kind] = *real;
    SendFixture::SetUp();
    if (IsSkipped()) return;
    Global.WorkDataPath = context.WorkFolder;
    for (const char* table : {"FileMgr", "DXMsgNo", "DXLog"}) db->CreateTable(*TableCatalogue().Find(table));
    for (const char* folder : {"out", "sender/Attach", "files"})
      std::filesystem::create_directories(FolderPath() / folder);
    Global.XMLEDIOutputPath = Folder() + "out/";
    Global.XMLEDISenderPath = Folder() + "sender/";
    Global.XMLEDIAttachPath = Folder() + "sender/Attach/";
    Global.Roles.EY[39] = 7;
    SetHeader(7, "AA  1512345678");
    hooks.Install(&PlugInVersionHooks::Version, [] { return std::string("01.24.01"); });
    for (const char* kind : {"NX101", "NX301"}) InstallStandIns(kind);
    hooks.Install(&DXSendHooks::ReadAccount,
                  [this](const std::string& code, DXAccount& account, std::string&) {
                    account.Code = code;
                    account.VAN = "TV";
                    account.WhatMode = udf ? "UDF" : "XML";
                    accountRead = true;
                    return accountAllowed;
                  });
    hooks.Install(&DXSendHooks::ReadCertificate, [this](const std::string&, const std::string&,
                                                        std::string& code, std::string& due, std::string&) {
      code = certificate ? "ABC" : "";
      due = "20271231";
      return true;
    });
    hooks.Install(&DXSendHooks::SendByPlugIn,
                  [this](const std::string&, const std::string&, const std::string& file, const std::string&,
                         const std::string&, std::vector<std::string>& lines) {
                    sentFile = file;
                    lines.push_back(confirmed ? "    sent" : "    not confirmed");
                    return confirmed;
                  });
    Table registry("FileMgr");
    registry.Open();
    registry.Append();
    registry.FieldByName("FilePath").SetAsString(Folder() + "files/");
    registry.FieldByName("FileName").SetAsString("D001");
    registry.FieldByName("OPName").SetAsString("ANN");
    registry.FieldByName("Times").SetAsInteger(3);
    registry.Post();
  }
  // A check that finds what the test sets and a writer of a small message
  // under the kind's ID entry.
  void InstallStandIns(const std::string& kind) {
    const int idEntry = MessageIDEntryOfKind(kind);
    InstallDXMessageHandlers(
        kind, {[this](const std::string&, std::vector<std::string>& lines) {
                 lines.push_back("    (findings)");
                 Global.LastDXCheckErrors = errors;
                 Global.LastDXCheckWarnings = warnings;
                 return errors == 0;
               },
               [idEntry](const std::string&, std::vector<std::string>& lines, WrittenMessage* written) {
                 lines = {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "<Declaration/>"};
                 written->MessageID = ReadEntryFieldIn(Global.WorkDataPath, idEntry);
                 written->FunctionCode = "9";
                 written->DocumentID = "AA  1512345678";
                 return true;
               },
               nullptr, nullptr});
  }
  void TearDown() override {
    // The real checks and writers serve the tests that follow.
    for (const char* kind : {"NX101", "NX201_01", "NX301", "X101", "XSEA"})
      InstallDXMessageHandlers(kind, realHandlers[kind]);
    SendFixture::TearDown();
  }
  DXSendRequest Request(const std::string& button) {
    lines.clear();
    saves = 0;
    sentFile.clear();
    accountRead = false;
    DXSendRequest request;
    request.Button = button;
    request.Context = context;
    request.AccountCode = "ACC";
    request.ForceSend = force;
    return request;
  }
  bool Send(const std::string& button = "NX301RBtn") { return SendDXMessage(Request(button), lines); }
  std::string Times() {
    Query row;
    row.SetSQL("Select `Times` From `FileMgr`");
    row.Open();
    return row.Fields(0).AsString();
  }
  int LogRows() {
    Query count;
    count.SetSQL("Select Count(*) From `X000Base`");
    count.Open();
    return static_cast<int>(count.Fields(0).AsInteger());
  }
  std::map<std::string, DXMessageHandlers> realHandlers;
  std::vector<std::string> lines;
  std::string sentFile;
  int errors = 0, warnings = 0;
  bool force = false, udf = false, accountAllowed = true, certificate = true, confirmed = true;
  bool accountRead = false;
};

// The result list of a check with two warnings, asked before sending: file
// heading, start line with its end time, summary with the plug-in version.
TEST_P(SendFlowTest, GoodSendLeavesRecordAndCounter) {
  warnings = 2;
  ui->Answer(mrYes);
  ASSERT_TRUE(Send()) << ::testing::PrintToString(ui->Texts());
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_EQ(ui->Texts()[0], "檢查 NX301 時，發現有 [警告性] 的錯誤 !\r\n\r\n是否要繼續傳送 ?");
  const std::string id = Header(15502);
  EXPECT_EQ(saves, 1) << "the renewed ID is saved once";
  const std::vector<std::string> text = Utf8(lines);
  const std::string separator = "    " + std::string(57, '-');
  ASSERT_GE(text.size(), 14u);
  EXPECT_EQ(text[0], "資料檔 D001 <" + Folder() + "files/>");
  EXPECT_EQ(text[1], "    報單號碼：AA  1512345678");
  EXPECT_EQ(text[2], "    訊息編號：(空白)");
  EXPECT_EQ(text[3], separator);
  EXPECT_EQ(text[4], "    資料邏輯檢查...12:00:00 結束時間...12:00:00");
  EXPECT_EQ(text[5], separator);
  EXPECT_EQ(text[6], "    (findings)");
  EXPECT_EQ(text[7], separator);
  EXPECT_EQ(text[8], "    發現 2 個警告 !");
  EXPECT_EQ(text[9], separator);
  EXPECT_EQ(text[10], "    PlugIn 的版本：01.24.01");
  EXPECT_EQ(text[11], separator);
  EXPECT_EQ(text[12], "    新產生的訊息編號：" + id);
  EXPECT_EQ(text[13], separator);
  EXPECT_EQ(text[14], "    轉成 XML 檔中..12:00:00 轉換完成...12:00:00");
  EXPECT_EQ(text.back(), "    sent");
  EXPECT_EQ(LogColumn(id, "XMode"), "N301");
  EXPECT_EQ(LogColumn(id, "RXMode"), "N302");
  EXPECT_EQ(LogColumn(id, "VANID"), "1");
  EXPECT_EQ(LogColumn(id, "XMLFileName"), NameOfPath(sentFile));
  EXPECT_TRUE(std::filesystem::exists(ToFsPath(sentFile)));
  EXPECT_EQ(Times(), "10003");
  EXPECT_EQ(Global.LastETradeCheckLines, lines);
  EXPECT_EQ(Global.LastETradeCheckLineNo, 1);
}

// A permit sent through the plug-in keeps its memo row: document type and
// authority from the header, written once per message ID.
TEST_P(SendFlowTest, APermitLeavesItsMemoRow) {
  InstallStandIns("NX201_01");
  SetHeader(21052, "A1");
  SetHeader(15106, "MOEA");
  ASSERT_TRUE(Send("NX201_1RBtn")) << ::testing::PrintToString(Utf8(lines));
  const std::string id = Header(15118);
  EXPECT_EQ(LogColumn(id, "XMode"), "N201");
  Query memo;
  memo.SetSQL("Select `MsgID`, `DOCType`, `Authority` From `X202Memo`");
  memo.Open();
  ASSERT_EQ(memo.RecordCount(), 1);
  EXPECT_EQ(memo.Fields(0).AsString(), id);
  EXPECT_EQ(memo.Fields(1).AsString(), "A1");
  EXPECT_EQ(memo.Fields(2).AsString(), "MOEA");
}

// A send record that cannot be written is warned about; the message went
// out all the same, so its memo row and the count follow and the send counts.
TEST_P(SendFlowTest, ASendRecordThatCannotBeWrittenStillCountsTheSend) {
  if (Shared()) GTEST_SKIP() << "the refusing trigger is written for the local engine";
  db->Conn().Execute(
      "CREATE TRIGGER `RefuseLog` BEFORE INSERT ON `X000Base` BEGIN SELECT RAISE(ABORT, 'disk full'); END");
  InstallStandIns("NX201_01");
  SetHeader(21052, "A1");
  SetHeader(15106, "MOEA");
  EXPECT_TRUE(Send("NX201_1RBtn")) << ::testing::PrintToString(Utf8(lines));
  EXPECT_EQ(LogRows(), 0);
  EXPECT_EQ(Times(), "10003");
  Query memo;
  memo.SetSQL("Select Count(*) From `X202Memo`");
  memo.Open();
  EXPECT_EQ(memo.Fields(0).AsInteger(), 1);
  const std::vector<std::string> shown = ui->Texts();
  EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const std::string& text) {
    return text.rfind("寫入 X000Base 時發生錯誤 !", 0) == 0;
  })) << ::testing::PrintToString(shown);
}

// A check that found nothing leaves no separator of its own under the start
// line: the summary's separator follows it at once.
TEST_P(SendFlowTest, ACheckWithoutFindingsKeepsOnlyTheSummarysSeparator) {
  DXMessageHandlers quiet = *FindDXMessageHandlers("NX301");
  quiet.Check = [](const std::string&, std::vector<std::string>&) { return true; };
  InstallDXMessageHandlers("NX301", quiet);
  ASSERT_TRUE(Send());
  const std::string separator = "    " + std::string(57, '-');
  const std::vector<std::string> text = Utf8(lines);
  ASSERT_GE(text.size(), 10u);
  const std::vector<std::string> head(text.begin() + 3, text.begin() + 10);
  EXPECT_EQ(head, (std::vector<std::string>{separator, "    資料邏輯檢查...12:00:00 結束時間...12:00:00",
                                            separator, "    沒有發現錯誤。", separator,
                                            "    PlugIn 的版本：01.24.01", separator}));
  EXPECT_EQ(Times(), "10003");
}

// A control byte the user let pass at the bad-character scan is refused by
// the real writer: the result list names its field, and nothing is sent,
// recorded or counted.
TEST_P(SendFlowTest, AValueXmlCannotCarryStopsTheSendNamingItsField) {
  DXMessageHandlers writer = *FindDXMessageHandlers("NX301");
  writer.WriteXml = realHandlers["NX301"].WriteXml;
  InstallDXMessageHandlers("NX301", writer);
  TableDef item;
  item.Name = "Item";
  for (int i = 1; i <= 4; ++i) item.Field("F" + std::to_string(i), FieldKind::String, 20);
  CreateWorkTable(context.WorkFolder, item);
  SetHeader(13096, "ACME\x1b SONS");
  ui->Answer(mrOk);
  EXPECT_FALSE(Send());
  const std::vector<std::string> text = Utf8(lines);
  ASSERT_GE(text.size(), 4u);
  EXPECT_EQ(text[text.size() - 4], "    轉成 XML 檔中..12:00:00 轉換失敗...12:00:00");
  EXPECT_EQ(text[text.size() - 2], "    欄位 13096 <Name> 的資料含有控制字元 (0x1B)，XML 訊息沒有產生 !");
  EXPECT_TRUE(sentFile.empty());
  EXPECT_EQ(LogRows(), 0);
  EXPECT_EQ(Times(), "3");
}

// A UDF account sends NX301 through the real UDF writer and the plug-in's
// converter; NX101 and the feed inspection have no UDF form, so their
// conversion fails and nothing is recorded.
TEST_P(SendFlowTest, AUdfAccountSendsItsRecordsThroughTheConverter) {
  udf = true;
  DXMessageHandlers inspection = *FindDXMessageHandlers("NX301");
  inspection.WriteUdf = realHandlers["NX301"].WriteUdf;
  InstallDXMessageHandlers("NX301", inspection);
  TableDef item;
  item.Name = "Item";
  for (int i = 1; i <= 4; ++i) item.Field("F" + std::to_string(i), FieldKind::String, 20);
  CreateWorkTable(context.WorkFolder, item);
  SetHeader(16004, "AA  1512345678");
  Global.PlugInPath = Folder() + "plug in/";
  std::filesystem::create_directories(FolderPath() / "plug in/Tool");
  const std::string converter = WriteFile("plug in/Tool/UDF2XML.bat",
                                          "#!/bin/sh\n"
                                          "[ \"$1\" = NX301 ] || exit 1\n"
                                          "{ echo '<xml>'; cat \"$2\"; } > \"$3\"\n"
                                          "echo '20261213120000^I^I0001^converted' > \"$4\"\n");
  std::filesystem::permissions(ToFsPath(converter), std::filesystem::perms::owner_all);
  ASSERT_TRUE(Send()) << ::testing::PrintToString(Utf8(lines));
  const std::vector<std::string> text = Utf8(lines);
  EXPECT_NE(std::find(text.begin(), text.end(), "    轉成 UDF 檔中..12:00:00 轉換完成...12:00:00"),
            text.end());
  std::string udfText;
  ASSERT_TRUE(ReadWholeFile(sentFile + ".TXT", udfText));
  ASSERT_EQ(udfText.rfind("T01", 0), 0u) << udfText;
  EXPECT_EQ(udfText.substr(5, 20), Header(15502));
  EXPECT_NE(udfText.find("AA  1512345678"), std::string::npos) << udfText;
  EXPECT_EQ(LogColumn(Header(15502), "XMode"), "N301");

  DXMessageHandlers certificate = realHandlers["NX101"];
  certificate.Check = inspection.Check;
  InstallDXMessageHandlers("NX101", certificate);
  const DXMessageHandlers* feed = FindDXMessageHandlers("NX301_AX");
  ASSERT_NE(feed, nullptr);
  EXPECT_FALSE(feed->WriteUdf);
  const int recorded = LogRows();
  ui->Answer(mrYes);
  EXPECT_FALSE(Send("NX101RBtn"));
  EXPECT_EQ(Utf8(lines)[lines.size() - 2], "    轉成 UDF 檔中..12:00:00 轉換失敗...12:00:00");
  EXPECT_EQ(LogRows(), recorded);
}

// Sends that must leave no record and no counter.
TEST_P(SendFlowTest, StoppedSendsLeaveNoRecord) {
  const struct {
    const char* Name;
    int Errors, Warnings;
    bool Force, Udf, Account, Certificate, Confirmed;
    int Answer;
    const char* Question;
    const char* LastLine;
  } cases[] = {
      {"errors", 1, 0, false, false, true, true, true, 0, "", "    PlugIn 的版本：01.24.01"},
      {"forced, refused", 1, 2, true, false, true, true, true, mrNo,
       "發現 1 個錯誤及 2 個警告，要強迫傳送嗎 ?", "    PlugIn 的版本：01.24.01"},
      {"warnings, refused", 0, 2, false, false, true, true, true, mrNo, "檢查 NX301 時",
       "    PlugIn 的版本：01.24.01"},
      {"account", 0, 0, false, false, false, true, true, 0, "",
       "    帳號內的 [可送訊息] 沒有打勾，此訊息沒有傳輸 !"},
      {"UDF", 0, 0, false, true, true, true, true, 0, "", "    轉成 UDF 檔中..12:00:00 轉換失敗...12:00:00"},
      {"certificate", 0, 0, false, false, true, false, true, 0, "", "    憑證錯誤，沒有傳送成功 !"},
      {"unconfirmed", 0, 0, false, false, true, true, false, 0, "", "    not confirmed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    errors = c.Errors;
    warnings = c.Warnings;
    force = c.Force;
    udf = c.Udf;
    accountAllowed = c.Account;
    certificate = c.Certificate;
    confirmed = c.Confirmed;
    const std::size_t asked = ui->Texts().size();
    if (c.Answer) ui->Answer(c.Answer);
    EXPECT_FALSE(Send());
    if (*c.Question) {
      ASSERT_EQ(ui->Texts().size(), asked + 1);
      EXPECT_EQ(ui->Texts().back().rfind(c.Question, 0), 0u) << ui->Texts().back();
    } else {
      EXPECT_EQ(ui->Texts().size(), asked);
    }
    const std::vector<std::string> text = Utf8(lines);
    const bool separatorLast = text.back() == "    " + std::string(57, '-');
    EXPECT_EQ(text[text.size() - (separatorLast ? 2 : 1)], c.LastLine);
    EXPECT_EQ(LogRows(), 0);
    EXPECT_EQ(Times(), "3");
  }
}

// A bad character stops the run where the user says Yes, before any line;
// OK ignores it. X101 and NX101 scan the certificate's body eTrade, the
// others the item body.
TEST_P(SendFlowTest, BadCharactersScanTheKindsBody) {
  for (const char* body : {"Item", "eTrade"}) {
    TableDef def;
    def.Name = body;
    def.Field("F1", FieldKind::String, 20);
    CreateWorkTable(context.WorkFolder, def);
    Table rows(body, context.WorkFolder);
    rows.Open();
    rows.Append();
    rows.FieldByName("F1").SetAsString(std::string("GOODS") +
                                       (body == std::string("Item") ? "\x01" : "\x02"));
    rows.Post();
  }
  const struct {
    const char* Button;
    int Answer;
    bool Sent;
    const char* Row;
  } cases[] = {
      {"NX301RBtn", mrYes, false, "GOODS\x01"},
      {"NX101RBtn", mrYes, false, "GOODS\x02"},
      {"NX301RBtn", mrOk, true, "GOODS\x01"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Button) + " answered " + std::to_string(c.Answer));
    const std::size_t asked = ui->Texts().size();
    ui->Answer(c.Answer);
    EXPECT_EQ(Send(c.Button), c.Sent);
    ASSERT_GE(ui->Texts().size(), asked + 1);
    const std::string question = ui->Texts()[asked];
    EXPECT_NE(question.find(std::string("資料內容：[ ") + c.Row + " ]"), std::string::npos) << question;
    EXPECT_EQ(lines.empty(), !c.Sent);
  }
  EXPECT_EQ(Times(), "10003");
}

// NX101 shows the certificate's values with their descriptions before the
// message is made; No stops before the account is read, Yes sends and the
// issuing unit becomes the record's application unit.
TEST_P(SendFlowTest, NX101AsksToConfirmTheCertificate) {
  TableDef codes;
  codes.Name = "X101_2";
  codes.Field("Code", FieldKind::String, 4);
  codes.Field("Description", FieldKind::String, 40);
  db->CreateTable(codes);
  Table rows("X101_2");
  rows.Open();
  rows.Append();
  rows.FieldByName("Code").SetAsString("08");
  rows.FieldByName("Description").SetAsString("ECFA 產證"_b5);
  rows.Post();
  SetHeader(15754, "1");
  SetHeader(15702, "08");
  SetHeader(15706, "K ");
  SetHeader(15730, "2");
  ui->Answer(mrNo);
  EXPECT_FALSE(Send("NX101RBtn"));
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_EQ(ui->Texts()[0],
            "申請類別：[1] \r\n傳輸平台：[關港貿單一窗口] \r\n產證類別：[08] ECFA 產證\r\n"
            "簽發單位：[K] \r\n列印選擇：[2] \r\n\r\n確認要傳送嗎 ?\r\n");
  EXPECT_FALSE(accountRead);
  EXPECT_EQ(LogRows(), 0);

  ui->Answer(mrYes);
  ASSERT_TRUE(Send("NX101RBtn"));
  const std::string id = Header(15700);
  EXPECT_EQ(LogColumn(id, "XMode"), "N101");
  EXPECT_EQ(LogColumn(id, "APUnit"), "K");
}

// With PlugInValidateXML the check writes the kind's XML in UTF-8 into the
// user's data folder (the program folder stays untouched) and the plug-in's
// verdict follows the summary.
TEST_P(SendFlowTest, CheckValidatesTheXMLWithThePlugIn) {
  ScopedDataHome dataHome(Folder() + "data");
  Global.ProgramPath = Folder() + "program/";
  Global.PlugInPath = Folder() + "plugin/";
  Global.PlugInLogFile = Folder() + "run.log";
  std::filesystem::create_directories(FolderPath() / "plugin/Tool");
  const std::string tool = WriteFile("plugin/Tool/ValidateXML.bat",
                                     "#!/bin/sh\n[ \"$1\" = NX301 ] && grep -q '<Declaration/>' \"$2\" && "
                                     "echo 'validate sucess' > \"$3\" || echo 'validate fail' > \"$3\"\n");
  std::filesystem::permissions(ToFsPath(tool), std::filesystem::perms::owner_all);
  warnings = 1;
  DXSendRequest request = Request("NX301RBtn");
  request.PlugInValidate = true;
  CheckDXMessage(request, lines);
  const std::vector<std::string> text = Utf8(lines);
  const std::string separator = "    " + std::string(57, '-');
  ASSERT_GE(text.size(), 4u);
  EXPECT_EQ(text[text.size() - 4], "    PlugIn 的版本：01.24.01");
  EXPECT_EQ(text[text.size() - 2], "    開始用 Plug-In 檢查(12:00:00) ... 通過檢查(12:00:00)。");
  EXPECT_EQ(text.back(), separator);
  std::string written;
  ASSERT_TRUE(ReadWholeFile(Folder() + "data/vyr/PlugInValidateXMLTempFile.XML", written));
  EXPECT_NE(written.find("<Declaration/>"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(FolderPath() / "program"));
  EXPECT_EQ(Global.LastETradeCheckLines, lines);
  EXPECT_EQ(LogRows(), 0);

  request.PlugInValidate = false;
  CheckDXMessage(request, lines);
  EXPECT_EQ(Utf8(lines)[lines.size() - 2], "    PlugIn 的版本：01.24.01");
}

// X101 and the partner kinds are built from templates: they go to their
// builder only after a passed check and the question, with their label,
// format and sub-code; the builder's lines go out through the same
// conversion, certificate and plug-in, with the ID as the builder left it.
TEST_P(SendFlowTest, TemplateKindsHandOverToTheirBuilder) {
  std::vector<DXTemplateSend> handed;
  const auto handOver = [&](const DXSendRequest& request, const DXTemplateSend& send,
                            std::vector<std::string>& out) {
    handed.push_back(send);
    WrittenMessage written;
    written.MessageID = "X101ID";
    written.FunctionCode = "9";
    const std::vector<std::string> built = {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "<Certificate/>"};
    return SendPreparedMessage(request, send.Format, &built, written, out);
  };
  const auto check = [this](const std::string&, std::vector<std::string>& out) {
    out.push_back("    (findings)");
    Global.LastDXCheckErrors = errors;
    Global.LastDXCheckWarnings = warnings;
    return errors == 0;
  };
  for (const char* kind : {"X101", "XSEA"})
    InstallDXMessageHandlers(kind, {check, nullptr, nullptr, handOver});
  Global.WindowsPath = Global.ProgramPath = Folder();
  Global.StartupComplete = Global.MainWindowReady = true;
  SetHeader(15702, "10");
  Global.Since20120229 = true;

  force = true;
  errors = 1;
  EXPECT_FALSE(Send("X101RBtn"));
  EXPECT_TRUE(handed.empty()) << "never forced";
  EXPECT_TRUE(ui->Texts().empty());

  errors = 0;
  warnings = 1;
  ui->Answer(mrYes);
  ASSERT_TRUE(Send("X101RBtn"));
  ASSERT_EQ(handed.size(), 1u);
  EXPECT_EQ(handed[0].Label, "A401");
  EXPECT_EQ(handed[0].Format, "X101");
  EXPECT_EQ(handed[0].SubCode, "00");
  EXPECT_EQ(ui->Texts().back(), "檢查 X101 時，發現有 [警告性] 的錯誤 !\r\n\r\n是否要繼續傳送 ?");
  EXPECT_EQ(saves, 0) << "the builder's ID is not renewed";
  EXPECT_EQ(LogColumn("X101ID", "XMode"), "X101");
  EXPECT_EQ(LogColumn("X101ID", "RXMode"), "X102");
  EXPECT_EQ(Times(), "10003");
  std::string sent;
  ASSERT_TRUE(ReadWholeFile(sentFile, sent));
  EXPECT_NE(sent.find("<Certificate/>"), std::string::npos);

  // The Dorvel proposal needs its export folder unless the program delivers
  // it itself; its summary has no plug-in line.
  ASSERT_TRUE(WriteSystemINI("System", "SeaCargoByVYR", "No"));
  for (const char* folder : {"", "missing/"}) {
    SCOPED_TRACE(folder);
    ASSERT_TRUE(WriteSystemINI("System", "XSEADataPath", *folder ? Folder() + folder : ""));
    warnings = 0;
    EXPECT_FALSE(Send("SeaCargoRBtn"));
    EXPECT_EQ(handed.size(), 1u);
    EXPECT_EQ(ui->Texts().back(), *folder ? "電子要保書匯出資料夾不存在 !\r\n" + Folder() + folder
                                          : std::string("沒有設定電子要保書匯出資料夾 !"));
    for (const std::string& line : Utf8(lines)) EXPECT_EQ(line.find("PlugIn 的版本"), std::string::npos);
  }
  ASSERT_TRUE(WriteSystemINI("System", "XSEADataPath", Folder() + "files/"));
  warnings = 2;
  ui->Answer(mrNo);
  EXPECT_FALSE(Send("SeaCargoRBtn"));
  EXPECT_EQ(ui->Texts().back().rfind("檢查 Dorvel電子要保書 時", 0), 0u);
  ui->Answer(mrYes);
  Send("SeaCargoRBtn");
  ASSERT_EQ(handed.size(), 2u);
  EXPECT_EQ(handed[1].Label, "Cargo");
  EXPECT_EQ(handed[1].Format, "XSEA");
  EXPECT_EQ(handed[1].SubCode, "00");
}

// The certificate of origin is checked by its field map; with nothing yet
// to build its message the send stops after the check and says so.
TEST_P(SendFlowTest, ACheckedKindWithoutABuilderIsNeverSent) {
  db->CreateTable(*TableCatalogue().Find("XNoMap2"));
  force = true;
  EXPECT_FALSE(Send("X101RBtn"));
  EXPECT_TRUE(ui->Texts().empty()) << "no question before a send that cannot happen";
  std::string all;
  for (const std::string& line : lines) all += Big5ToUtf8(line) + "\n";
  EXPECT_NE(all.find("找不到 eTrade.DB 資料庫 !"), std::string::npos) << all;
  EXPECT_NE(all.find("X101 訊息尚無法產生，此訊息沒有傳輸 !"), std::string::npos) << all;
  EXPECT_GT(Global.LastDXCheckErrors, 0);
  EXPECT_EQ(LogRows(), 0);
}

TEST(DXTemplateKindsTest, SubCodesAndCaptions) {
  const struct {
    const char* Kind;
    bool Since20120229;
    const char* SubCode;
  } cases[] = {{"08", false, "08"}, {"15", false, "15"}, {"10", true, "00"}, {"16", false, "00"},
               {"16", true, "16"},  {"17", true, "17"},  {"", true, "00"}};
  for (const auto& c : cases) EXPECT_EQ(X101SubCode(c.Kind, c.Since20120229), c.SubCode) << c.Kind;
  EXPECT_EQ(Big5ToUtf8(PartnerConfirmCaption("KOVAPolicyRBtn", 1, 0)), "Mirtan保單報關行資料");
  EXPECT_EQ(Big5ToUtf8(PartnerConfirmCaption("KOVAPolicyRBtn", 2, 0)), "Mirtan保單客戶資料");
  EXPECT_EQ(Big5ToUtf8(PartnerConfirmCaption("KOVAPolicyRBtn", 0, 0)), "Mirtan電子要保書");
  EXPECT_EQ(Big5ToUtf8(PartnerConfirmCaption("HVMRPolicyRBtn", 0, 0)), "電子要保書");
  EXPECT_EQ(Big5ToUtf8(PartnerConfirmCaption("HVMRPolicyRBtn", 0, 2)), "Halvar電子要保書");
  EXPECT_EQ(Big5ToUtf8(PartnerConfirmCaption("SVTPolicyRBtn", 0, 0)), "Sovett裝貨單");
}

// Kinds as a table: the file's side, FI69, FI70 and the plug-in version;
// every single-window kind has its messages, and a kind without them stays
// disabled.
TEST(DXSenderKindsTest, ButtonsByFileSwitchesAndVersion) {
  const auto enabled = [](const DXSenderSetup& setup) {
    std::string list;
    for (const DXKindState& state : DXSenderKindStates(setup)) {
      if (state.Enabled)
        list += state.Button + std::string(state.Checked ? "*" : "") + " ";
      else if (state.Shown)
        list += "(" + state.Button + ") ";
    }
    return list;
  };
  DXSenderSetup importFile{.ExportFile = false, .PlugInVersion = "01.18.01", .DefaultXMode = 3};
  EXPECT_EQ(enabled(importFile),
            "NX201_1RBtn NX201_7RBtn NX301RBtn* NX301DNRBtn NX401RBtn NX601RBtn NX603RBtn "
            "(X401RBtn) (X101RBtn) ");
  importFile.PlugInVersion = "01.18.02";
  EXPECT_NE(enabled(importFile).find(" NX301AXRBtn "), std::string::npos) << "shown above 01.18.01";
  DXSenderSetup exportFile{.ExportFile = true, .FI69 = true, .PlugInVersion = "01.24.01", .DefaultXMode = 3};
  EXPECT_EQ(enabled(exportFile),
            "NX101RBtn NX201_1RBtn NX201_7RBtn (NX301RBtn) (NX301AXRBtn) (NX301DNRBtn) "
            "(NX401RBtn) (NX601RBtn) (NX603RBtn) X401RBtn ")
      << "3 on an export file checks nothing";
  // Export quarantine reaches NX401 through its own button, above 01.00.24.
  exportFile.FI70 = true;
  EXPECT_NE(enabled(exportFile).find(" X401RBtn "), std::string::npos);
  // Up to 01.00.24 it stays the template kind X401, checked on its own.
  exportFile.PlugInVersion = "01.00.24";
  EXPECT_NE(enabled(exportFile).find(" X401RBtn "), std::string::npos);
  exportFile.FI70 = false;
  exportFile.PlugInVersion = "01.24.01";
  // A kind whose messages are taken away is shown but cannot be chosen.
  const DXMessageHandlers medical = *FindDXMessageHandlers("NX603");
  InstallDXMessageHandlers("NX603", {});
  EXPECT_NE(enabled(importFile).find("(NX603RBtn)"), std::string::npos);
  InstallDXMessageHandlers("NX603", medical);
  EXPECT_NE(enabled(importFile).find(" NX603RBtn "), std::string::npos);
  // Each kind checks and writes XML, and all but the feed inspection write
  // UDF too; without a UDF writer a UDF account fails the conversion.
  for (const char* kind : {"NX201_01", "NX201_07", "NX301_AX", "NX301_DN", "NX401", "NX601", "NX603"}) {
    const DXMessageHandlers* handlers = FindDXMessageHandlers(kind);
    ASSERT_NE(handlers, nullptr) << kind;
    EXPECT_TRUE(handlers->Check && handlers->WriteXml) << kind;
    EXPECT_EQ(static_cast<bool>(handlers->WriteUdf), std::string(kind) != "NX301_AX") << kind;
  }
  exportFile.DefaultXMode = 9;
  EXPECT_EQ(enabled(exportFile).rfind("NX101RBtn* ", 0), 0u);
  exportFile.FI69 = false;
  EXPECT_EQ(enabled(exportFile).find("NX101RBtn"), std::string::npos);
  // The certificate of origin can be checked, so it can be chosen.
  EXPECT_NE(enabled(exportFile).find("X101RBtn"), std::string::npos);
  EXPECT_EQ(enabled(exportFile).find("(X101RBtn)"), std::string::npos);
  exportFile.FI70 = true;
  EXPECT_FALSE(ExportQuarantineAsNX401({.FI70 = true, .PlugInVersion = "01.00.24"}));
  EXPECT_TRUE(ExportQuarantineAsNX401({.FI70 = true, .PlugInVersion = "01.00.25"}));
  const DXSenderSetup noData{
      .ExportFile = true, .DataPresent = false, .FI69 = true, .PlugInVersion = "01.24.01", .DefaultXMode = 9};
  EXPECT_EQ(enabled(noData).find("NX101RBtn "), std::string::npos);
  // The permits are checked again whatever the file; the partner formats
  // whenever their button is shown.
  const auto checked = [](const DXSenderSetup& setup) {
    std::string list;
    for (const DXKindState& state : DXSenderKindStates(setup))
      if (state.Checked) list += state.Button;
    return list;
  };
  DXSenderSetup setup;
  setup.ExportFile = true;
  setup.DataPresent = false;
  setup.DefaultXMode = 2;
  EXPECT_EQ(checked(setup), "NX201_7RBtn");
  setup.ExportFile = false;
  setup.DefaultXMode = 17;
  setup.DoSVTPolicy = true;
  EXPECT_EQ(checked(setup), "SVTPolicyRBtn");
  setup.DataPresent = true;
  setup.DoSVTPolicy = false;
  EXPECT_EQ(checked(setup), "");
}

INSTANTIATE_TEST_SUITE_P(Engines, SendFlowTest, ::testing::Values("SQLite", "MariaDB"), EngineName);

}  // namespace
}  // namespace vyr::test
