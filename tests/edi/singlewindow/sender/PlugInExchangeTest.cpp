/*
 * Tests the exchange of messages with an external plug-in, from the text of its configuration to
 * the reports a user reads. The first tests feed lines and logs straight to the functions that
 * build configurations and judge logs. The fixture's tests instead run a small shell script in the
 * plug-in's place, which copies a prepared scenario.log to where the configuration asks for the
 * run log. A test therefore writes its scenario and queues the user's answers before it calls the
 * send or receipt. It then checks the result lines, the database rows and the files left in the
 * test folder.
 */
#include "edi/singlewindow/sender/PlugInExchange.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "common/Global.h"
#include "common/system/ExternalPrograms.h"
#include "common/system/SettingsFiles.h"
#include "edi/etrade/transport/XmlView.h"
#include "edi/singlewindow/messages/PlugInVersion.h"
#include "edi/singlewindow/sender/ScopedDataHome.h"
#include "edi/singlewindow/sender/SingleWindowAccounts.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "platform/system/ProcessLauncher.h"
#include "platform/text/TextCodec.h"
#include "session/StartupSwitches.h"
#include "support/DbTestSupport.h"
#include "support/ScopedHooks.h"

namespace vyr::test {
namespace {

using namespace literals;
namespace fs = std::filesystem;

// The plug-in folder alone has backslashes, so the golden texts show their doubling in
// uv_JUvc_Base_Path while the other folders pass through unchanged. The paths are only printed, so
// none of them has to exist.
PlugInPaths Paths() {
  PlugInPaths paths;
  paths.PlugIn = "C:\\PlugIn\\";
  paths.SendSrc = "/p/Sender/";
  paths.SendTarget = "/p/Data/SendTarget/";
  paths.SendBak = "/p/Data/SendBak/";
  paths.SendErr = "/p/Data/SendErr/";
  paths.RecvSrc = "/p/Data/RecvSrc/";
  paths.RecvTarget = "/p/Data/RecvTarget/";
  paths.RecvBak = "/p/Data/RecvBak/";
  paths.RecvErr = "/p/Data/RecvErr/";
  paths.CharacterMap = "/u/TurnBig.txt";
  paths.RunLog = "/u/VYRPlugIn.log";
  paths.TradeVanLog = "/u/tvLogFile.log";
  return paths;
}

// Two of the three server addresses are filled, so the golden text also shows that an unset one
// keeps its line, as in tv_sFtpServer3= with nothing behind it. The partner note is split by the
// real parser: [PRID]P77[HUB]H2 gives P77 as the partner and H2 as the hub type.
DXAccount Account(const std::string& van) {
  DXAccount account;
  account.VAN = van;
  account.ServerIP1 = "10.0.0.1";
  account.ServerIP2 = "10.0.0.2";
  account.Port = "21";
  account.UserID = "user";
  account.UserPWD = "pw";
  account.TVTXID = "TX01";
  account.TVRXID = "RX01";
  account.PfxPWD = "certpw";
  account.PfxFileName = "C:\\cert\\a.pfx";
  account.WhatMode = "XML";
  SplitPartnerNote("[PRID]P77[HUB]H2", account.PartnerReceiverID, account.HubType);
  return account;
}

// The configuration in its order, with the conditional lines and every
// backslash doubled; the evidence copy has no secret.
TEST(PlugInConfigTest, GoldenFilesForBothVansAndTheDownload) {
  // The whole text is compared, so the order of the lines and the CRLF after each one, the last
  // included, are part of what is pinned down.
  const std::string tradeVan = PlugInConfigText(PlugInConfigLines(Account("TV"), "S", Paths()));
  EXPECT_EQ(
      tradeVan,
      "InteractiveType=C\r\nTransType=S\r\nTransportClient=TYMCOMM+J\r\ntv_sFtpServer1=10.0.0.1\r\n"
      "tv_sFtpServer2=10.0.0.2\r\ntv_sFtpServer3=\r\ntv_sFtpPort=21\r\ntv_UserID=user\r\ntv_UserPWD=pw\r\n"
      "tv_LogFile=/u/tvLogFile.log\r\ntv_SenderId=TX01\r\ntv_ReceiverId=RX01\r\n"
      "tv_Partner_ReceiverId=P77\r\ntv_HubType=H2\r\nSignType=PFX\r\nSignPwd=certpw\r\n"
      "PfxFilePath=C:\\\\cert\\\\a.pfx\r\nMappingTablePath=/u/TurnBig.txt\r\nTransXMLCharset=Y\r\n"
      "SendSrcFormat=XML\r\nSendTargetEncoding=UTF-8\r\nSendSrcDir=/p/Sender/\r\n"
      "SendTargetDir=/p/Data/SendTarget/\r\nSendBakDir=/p/Data/SendBak/\r\nSendErrDir=/p/Data/SendErr/\r\n"
      "OverwriteBakFile=Y\r\nLogPath=/u/VYRPlugIn.log\r\n");
  DXAccount uvc = Account("UV");
  uvc.PartnerReceiverID.clear();
  const std::string receive = PlugInConfigText(PlugInConfigLines(uvc, "R", Paths()));
  EXPECT_EQ(
      receive,
      "InteractiveType=C\r\nTransType=R\r\nTransportClient=JUVC\r\nuv_Login_ID=user\r\n"
      "uv_Login_Password=pw\r\nuv_Send_ID=TX01\r\nuv_Send_Qual=VL\r\nuv_Recv_ID=RX01\r\nuv_Recv_Qual=VL\r\n"
      "uv_CPAID=cpaid\r\nuv_Server_IP=10.0.0.1\r\nuv_Server_Port=21\r\nuv_JUvc_Base_Path=C:\\\\PlugIn\\\\\r\n"
      "uv_Timeout=300\r\nuv_DeleteAfterSend=true\r\nSignType=PFX\r\nSignPwd=certpw\r\n"
      "PfxFilePath=C:\\\\cert\\\\a.pfx\r\nMappingTablePath=/u/TurnBig.txt\r\nTransXMLCharset=Y\r\n"
      "RecvTargetFormat=XML\r\nRecvSrcDir=/p/Data/RecvSrc/\r\nRecvTargetDir=/p/Data/RecvTarget/\r\n"
      "RecvBakDir=/p/Data/RecvBak/\r\nRecvErrDir=/p/Data/RecvErr/\r\nOverwriteBakFile=N\r\n"
      "AddTimeStampToFileName=Y\r\nLogPath=/u/VYRPlugIn.log\r\n");
  EXPECT_EQ(PlugInConfigLines(Account("TV"), "R", Paths())[10], "tv_SenderId=RX01");
  const auto download = PlugInReceiveConfigLines(Paths());
  ASSERT_EQ(download.size(), 12u);
  EXPECT_EQ(download[1], "InteractiveType=D");
  const std::string blanked = BlankConfigSecrets(tradeVan);
  // The equals sign ties the first search to a value, and certpw covers the certificate's
  // password. The check after the loop makes sure that the key itself stays, with an empty value.
  for (const char* secret : {"=pw", "certpw"}) EXPECT_EQ(blanked.find(secret), std::string::npos) << secret;
  EXPECT_NE(blanked.find("tv_UserPWD=\r\n"), std::string::npos);
  EXPECT_EQ(PlugInVanNumber(uvc), "2");
}

// Schema errors lose their cvc code up to the colon, and with the flag set they are also put into
// Chinese. Those results are Big5 while the literals here are UTF-8, hence the conversion before
// each comparison.
TEST(PlugInLogWordingTest, TranslationCodesMarkersAndOneOf) {
  EXPECT_EQ(TranslateSchemaError("cvc-type.3.1.3: Value 'x' is not valid.", false),
            "Value 'x' is not valid.");
  EXPECT_EQ(Big5ToUtf8(TranslateSchemaError("cvc-type.3.1.3: Value 'x' is not valid.", true)),
            "內容 'x' 不正確。");
  EXPECT_EQ(TranslateSchemaError("   ", true), "");
  // One log line is cut in front of each marker such as (1. or (2. and the blank before the cut is
  // dropped, so this input gives three lines.
  const auto worded = WordPlugInLog({"^E0001 (1.first part (2.second part"}, false);
  EXPECT_EQ(worded, (std::vector<std::string>{"^E0001", "(1.first part", "(2.second part"}));
  // The list of expected elements becomes a line of its own, and each name loses its quoted
  // namespace: "urn:a":B turns into B.
  const auto oneOf = WordPlugInLog({"(1.bad element One of '{\"urn:a\":B, \"urn:a\":C}' is expected."}, true);
  ASSERT_EQ(oneOf.size(), 2u);
  EXPECT_EQ(Big5ToUtf8(oneOf[1]), "預期的下一個正確元素應該是 '{B, C}'");
}

// Checks the judgement of a send from its log alone. I0014 followed by I0010 is a success; the
// same two codes in reverse order, or with I0022 between them, are a failure. I0014 without I0010
// still counts as sent, but with the advice to send again if nothing arrived.
TEST(PlugInVerdictTest, LogsAsACaseTable) {
  const struct {
    std::vector<std::string> Log;
    bool Sent;
    const char* Line;
  } cases[] = {
      {{"x^I0014 done", "x^I0010 end"}, true, "    成功地傳送一筆資料...NX101"},
      {{"x^I0010 end", "x^I0014 done"}, false, "    資料傳送失敗...沒有傳出 NX101"},
      {{"x^I0014", "x^I0022 kept", "x^I0010"}, false, "    資料傳送失敗...沒有傳出 NX101"},
      {{"x^E0005 io", "more"}, false, "    資料傳送失敗...沒有傳出 NX101"},
      {{"x^I0014 started"}, true, "    如果確定沒有收到，請再傳一次。"},
      {{"x^E0001 refused"}, false, "    資料傳送失敗...沒有傳出 NX101"},
      {{"no code at all"}, false, "    資料傳送失敗...沒有傳出 NX101"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> lines;
    const SendVerdict verdict = ReadSendVerdict(c.Log, "TV");
    EXPECT_EQ(SendResultLines(verdict, "NX101", true, c.Log, lines), c.Sent) << c.Line;
    // Guards the index below: the size is unsigned, so with fewer than two lines the subtraction
    // would wrap round.
    ASSERT_GE(lines.size(), 2u);
    // The wording sought is the last line but one, because one more line closes the block.
    EXPECT_EQ(Big5ToUtf8(lines[lines.size() - 2]), c.Line);
  }
  SendVerdict ssl = ReadSendVerdict({"x^I0014 started"}, "TV");
  // A log that started but has no end mark is turned into a failure when the batch file's text
  // holds -DSSL=Y, and the reason is added as the last error line.
  CheckTradeVanSsl(ssl, "TV", "@echo off\r\njava -DSSL=Y -jar plugin.jar %1\r\n");
  EXPECT_TRUE(ssl.Failed);
  EXPECT_EQ(Big5ToUtf8(ssl.ErrorLines.back()), "    傳輸至關貿時 PlugInHandler.bat 內的 -DSSL 為 Y !");
  SendVerdict ended = ReadSendVerdict({"x^I0014", "x^I0010"}, "TV");
  CheckTradeVanSsl(ended, "TV", "java -DSSL=Y\r\n");
  EXPECT_FALSE(ended.Failed) << "the end mark says it went";
  const SendVerdict e18 =
      ReadSendVerdict({"a.packed x/y.packed", "x^E0018 map", "x^I0010", "see JUVC's log"}, "UV");
  EXPECT_TRUE(e18.E0018);
  EXPECT_TRUE(e18.JuvcLog);
  // The first log line holds two names ending in .packed, and the second of them is the one taken.
  EXPECT_EQ(e18.PackedFile, "x/y.packed");
  EXPECT_EQ(e18.ErrorLines.size(), 3u) << "the information line stays out";
  // The same E0001 line is judged by what the client's own log says: with No Data in it there was
  // simply nothing to fetch, while with an empty client log, as in the next case, the receipt has
  // failed.
  EXPECT_TRUE(ReadReceiveVerdict({"x^E0001 recv file by tymcomm+J fail!"}, "recv() : No Data").Good);
  const ReceiveVerdict failed =
      ReadReceiveVerdict({"x^E0001 recv file by tymcomm+J fail!", "see tymcomm's log", "x^I0010"}, "");
  EXPECT_FALSE(failed.Good);
  // Three log lines go in and two come out as errors, as the I0010 line is left out.
  EXPECT_EQ(failed.ErrorLines.size(), 2u);
  EXPECT_TRUE(failed.TymcommLog);
  EXPECT_FALSE(failed.JuvcLog);
}

// Gives each test a database with one TradeVan account, a plug-in folder and a script that plays
// the plug-in. The script works with relative names such as scenario.log, client.log and
// seen.picfg, and the tests use these under the plug-in folder, so the handler has to be started
// with that folder as its working directory.
class PlugInRunTest : public MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    Global.WindowsPath = Folder();
    dataHome_ = std::make_unique<ScopedDataHome>(Folder() + "data");
    for (const char* table : {"DXFTPID", "DXLog"}) db->CreateTable(*TableCatalogue().Find(table));
    // The blank in the folder name is deliberate test data: each run of the handler has to cope
    // with a path that would fall apart if it were passed unquoted.
    plugIn = Folder() + "plug in/";
    fs::create_directories(ToFsPath(plugIn + "Data/SendTarget"));
    Global.PlugInPath = plugIn;
    Global.PlugInSendTargetPath = plugIn + "Data/SendTarget/";
    // Only the folder for outgoing packets is created above. The error folder is left to the code
    // under test, which has to make it when it first stores evidence.
    Global.PlugInSendErrPath = plugIn + "Data/SendErr/";
    Global.PlugInLogFile = Folder() + "data/VYRPlugIn.log";
    // The stand-in handler: reads the run log's path from its
    // configuration, writes the scenario there, adds the TradeVan client's
    // lines to its log as the client does, keeps what it was given and
    // leaves a packet when told to.
    const std::string handler = WriteFile("plug in/PlugInHandler.bat",
                                          "#!/bin/sh\n"
                                          "log=$(sed -n 's/^LogPath=//p' \"$1\" | tr -d '\\r')\n"
                                          "cp scenario.log \"$log\"\n"
                                          "tv=$(sed -n 's/^tv_LogFile=//p' \"$1\" | tr -d '\\r')\n"
                                          "[ -n \"$tv\" ] && [ -f client.log ] && cat client.log >> \"$tv\"\n"
                                          "cp \"$1\" seen.picfg\n"
                                          "map=$(sed -n 's/^MappingTablePath=//p' \"$1\" | tr -d '\\r')\n"
                                          "[ -f \"$map\" ] && cp \"$map\" seen.map\n"
                                          "stat -c %a \"$1\" > seen.mode\n"
                                          "[ -f leave ] && : > Data/SendTarget/NX101.packet\n"
                                          "exit 0\n");
    // The script is started as a program, so it needs the execute permission that a plainly
    // written file lacks.
    fs::permissions(ToFsPath(handler), fs::perms::owner_all);
    Table accounts("DXFTPID");
    accounts.Open();
    accounts.Append();
    accounts.FieldByName("Code").SetAsString("ACC");
    accounts.FieldByName("VAN").SetAsString("TV");
    accounts.FieldByName("UserID").SetAsString("user");
    accounts.FieldByName("SendMode").SetAsString("T");
    accounts.Post();
    // The passwords are stored through the account functions and not written into the row above.
    // The certificate's password contains the user's password as its ending, so one search for
    // s3cret finds either of them.
    WriteAccountSecret("ACC", "UserPWD", "s3cret");
    WriteAccountSecret("ACC", "PfxPWD", "pfxs3cret");
  }
  // The data home is given up before the base class tears down, the reverse of the order in SetUp,
  // since it lies inside the base class's test folder.
  void TearDown() override {
    dataHome_.reset();
    MainDatabaseTest::TearDown();
  }
  // Ends with a slash, so tests append file names to it directly.
  std::string plugIn;

 private:
  std::unique_ptr<ScopedDataHome> dataHome_;
};

// A run goes through the real handler script: the configuration it gets is
// its owner's and gone after the run; the log decides; a failure leaves its
// evidence without secrets, and an unsent packet is moved aside.
TEST_F(PlugInRunTest, SendsThroughTheHandler) {
  WriteFile("plug in/scenario.log", "20240105093015^S^I0014^done\n20240105093015^S^I0010^end\n");
  std::vector<std::string> lines;
  // Answers are queued ahead of the call. This one is for the question whether to send now; a run
  // that asks more needs one answer for each question.
  ui->Answer(mrYes);
  EXPECT_TRUE(SendXMLByPlugIn("ACC", "NX101", Folder() + "msg.xml", "ABC", "20271231", lines,
                              DXLogKeys{"1234", "B01", "AA  11512345678"}));
  EXPECT_EQ(Big5ToUtf8(lines[lines.size() - 2]), "    成功地傳送一筆資料...NX101");
  std::string seen, mode;
  ASSERT_TRUE(ReadWholeFile(plugIn + "seen.picfg", seen));
  EXPECT_NE(seen.find("tv_UserPWD=s3cret"), std::string::npos);
  ASSERT_TRUE(ReadWholeFile(plugIn + "seen.mode", mode));
  // The script takes the mode of its configuration while it runs, so this proves that the file was
  // closed to other users at the time it held the password.
  EXPECT_EQ(mode, "600\n");
  EXPECT_FALSE(fs::exists(FolderPath() / "data/vyr/plugin-run/usercfg.picfg"));
  Query rows;
  rows.SetSQL("Select Count(*) From `DXLog`");
  rows.Open();
  // One row for each of the two lines in the scenario.
  EXPECT_EQ(rows.Fields(0).AsInteger(), 2);
  // The rows name the data file the message came from.
  Query keys;
  keys.SetSQL("Select Distinct `BoxNo`, `Broker`, `DeclNo` From `DXLog`");
  keys.Open();
  // Two rows that reduce to one distinct combination show that both of them carry the keys handed
  // to the send.
  EXPECT_EQ(keys.RecordCount(), 1);
  EXPECT_EQ(keys.FieldByName("BoxNo").AsString(), "1234");
  EXPECT_EQ(keys.FieldByName("Broker").AsString(), "B01");
  EXPECT_EQ(keys.FieldByName("DeclNo").AsString(), "AA  11512345678");

  WriteFile("plug in/scenario.log", "20240105093016^S^E0001^refused\n");
  // The mere presence of this file makes the script drop an empty NX101.packet into the send
  // folder, as a plug-in would that stopped before sending.
  WriteFile("plug in/leave", "");
  WriteFile("msg.xml", "<x/>");
  lines.clear();
  ui->Answer(mrYes);
  EXPECT_FALSE(SendXMLByPlugIn("ACC", "NX101", Folder() + "msg.xml", "ABC", "20271231", lines));
  // Only the day part of the build time, its first ten characters, is compared. The plug-in's
  // version follows on the same line, so the search below asks for a line that begins with this
  // text.
  const std::string versionLine =
      "    VYREDI2 的程式版本：" + std::string(kProgramBuildDateTime).substr(0, 10) + "  PlugIn 版本：";
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
    return Big5ToUtf8(line).rfind(versionLine, 0) == 0;
  }));
  EXPECT_TRUE(fs::is_empty(ToFsPath(plugIn + "Data/SendTarget")));
  bool packetKept = false;
  for (const auto& entry : fs::recursive_directory_iterator(ToFsPath(plugIn + "Data/SendErr"))) {
    if (!entry.is_regular_file()) continue;
    if (entry.path().filename() == "NX101.packet") packetKept = true;
    std::string text;
    ReadWholeFile(FromFsPath(entry.path()), text);
    // Holds for every file of the evidence, not just the configuration, and covers both passwords
    // because pfxs3cret contains s3cret.
    EXPECT_EQ(text.find("s3cret"), std::string::npos) << entry.path();
  }
  EXPECT_TRUE(packetKept);
  // Without the handler the run fails with the send's message.
  fs::remove(ToFsPath(plugIn + "PlugInHandler.bat"));
  lines.clear();
  ui->Answer(mrYes);
  EXPECT_FALSE(SendXMLByPlugIn("ACC", "NX101", Folder() + "msg.xml", "ABC", "20271231", lines));
  // Index 3 is the first line after the certificate's three lines; a certificate due soon would
  // push it further down.
  EXPECT_NE(Big5ToUtf8(lines[3]).find("傳送時呼叫 Plug-IN 沒有成功 !"), std::string::npos);
}

// A run log without end mark: the user is asked whether to wait three more
// minutes, the log read again every three seconds; when he stops waiting the
// message counts as sent, the log shown and a look-up at the single window
// asked for.
TEST_F(PlugInRunTest, ARunWithoutEndMarkMayBeWaitedFor) {
  WriteFile("plug in/scenario.log", "20240105093015^S^I0014^started\n");
  std::vector<std::string> lines;
  // The three answers are for sending now, for waiting three minutes and for waiting once more.
  ui->Answer(mrYes);
  ui->Answer(mrYes);
  ui->Answer(mrNo);
  EXPECT_TRUE(SendXMLByPlugIn("ACC", "NX301", Folder() + "msg.xml", "ABC", "20271231", lines));
  ASSERT_EQ(ui->Messages().size(), 3u);
  EXPECT_EQ(
      ui->Messages()[1].Text,
      "傳送 NX301 可能失敗(沒有結束符號)\r\n也有可能是資料太大或網路緩慢，\r\n"
      "如果您的檔案較大，建議您再等三分鐘。\r\n\r\n按 [是] 鈕，再等三分鐘。\r\n按 [否] 鈕，結束偵測動作。");
  // One round of 180 seconds read every 3 seconds gives 60 waits; the final No adds none.
  EXPECT_EQ(clock->Waits, 60) << "every three seconds for three minutes";
  std::vector<std::string> text;
  for (const std::string& line : lines) text.push_back(Big5ToUtf8(line));
  const std::string separator = "    " + std::string(57, '-');
  ASSERT_GE(text.size(), 7u);
  const std::vector<std::string> tail(text.end() - 7, text.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"    資料傳送失敗", "    20240105093015^S^I0014^started",
                                            separator, "    傳送 NX301 可能失敗(偵測不到結束符號)",
                                            "    請至單一窗口網站查詢是否收到此筆資料，",
                                            "    如果確定沒有收到，請再傳一次。", separator}));
  // A run that processed nothing fails, naming the plug-in's version.
  WriteFile("plug in/scenario.log", "20240105093015^S^I0010^end\n");
  lines.clear();
  ui->Answer(mrYes);
  EXPECT_FALSE(SendXMLByPlugIn("ACC", "NX301", Folder() + "msg.xml", "ABC", "20271231", lines));
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
    return Big5ToUtf8(line) ==
           "    PlugIn 沒有處理任何訊息，目前 PlugIn 版本為 " + Big5ToUtf8(PlugInVersion());
  }));
}

// With EDIPreviewXML on the message file is shown before the send; it goes
// only when the user confirms it there.
TEST_F(PlugInRunTest, APreviewedMessageGoesOnlyWhenConfirmed) {
  WriteFile("plug in/scenario.log", "20240105093015^S^I0014^done\n20240105093015^S^I0010^end\n");
  Global.StartupComplete = Global.MainWindowReady = true;
  ASSERT_TRUE(WriteSystemINI("System", "EDIPreviewXML", "Yes"));
  ScopedHooks hooks;
  std::vector<std::string> shown;
  bool confirm = false;
  // The hook captures confirm by reference, so changing the variable later changes the answer
  // without installing the hook again.
  hooks.Install(&XmlViewHooks::ShowXML, [&](const XmlViewRequest& request) {
    shown.push_back(request.File);
    return confirm;
  });
  std::vector<std::string> lines;
  // Yes to the question is not enough by itself: the refusal in the preview still stops the send.
  ui->Answer(mrYes);
  EXPECT_FALSE(SendXMLByPlugIn("ACC", "NX101", Folder() + "msg.xml", "ABC", "20271231", lines));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], Folder() + "msg.xml");
  EXPECT_EQ(Big5ToUtf8(lines[lines.size() - 2]), "    只產生 NX101 XML 檔(沒有傳送)。");
  // The script copies its configuration to seen.picfg on every run, so the missing file proves
  // that it was not started.
  EXPECT_FALSE(fs::exists(ToFsPath(plugIn + "seen.picfg")));
  confirm = true;
  ui->Answer(mrYes);
  EXPECT_TRUE(SendXMLByPlugIn("ACC", "NX101", Folder() + "msg.xml", "ABC", "20271231", lines));
  EXPECT_EQ(shown.size(), 2u);
}

// The certificate's lines come first; an expired one stops the send, and
// the user is asked before every send.
TEST_F(PlugInRunTest, CertificateLinesAndTheQuestionComeBeforeTheSend) {
  WriteFile("plug in/scenario.log", "20240105093015^S^I0014^done\n20240105093015^S^I0010^end\n");
  // The table sits on the limits. With 30 days left, 2027-01-12, no warning appears; with 29 days
  // left it does. On the due day itself the send still goes on, and one day later it stops. An
  // empty date neither warns nor stops.
  struct Case {
    const char* due;
    const char* dateLine;
    std::size_t boxLines;
    bool goesOn;
  };
  // Today is 2026-12-13.
  for (const Case& c :
       {Case{"", "    有效日期：(空白)", 0, true}, Case{"20270112", "    有效日期：2027/01/12", 0, true},
        Case{"20270111", "    有效日期：2027/01/11", 6, true},
        Case{"20261213", "    有效日期：2026/12/13", 6, true},
        Case{"20261212", "    有效日期：2026/12/12", 6, false}}) {
    std::vector<std::string> lines;
    EXPECT_EQ(CertificateLines("", c.due, lines), c.goesOn) << c.due;
    ASSERT_EQ(lines.size(), 3 + c.boxLines) << c.due;
    EXPECT_EQ(Big5ToUtf8(lines[0]), "    憑證代碼：(空白)");
    EXPECT_EQ(Big5ToUtf8(lines[1]), c.dateLine);
    if (c.boxLines > 0) {
      const std::string word = c.goesOn ? "憑證將到期" : "憑證已到期";
      // The warning box starts at index 3, after the certificate's lines, so index 4 is its second
      // line, which shows the wording twice with twenty blanks between.
      EXPECT_EQ(Big5ToUtf8(lines[4]), "    " + word + std::string(20, ' ') + word);
    }
  }
  // An expired certificate asks nothing; No to the question sends nothing.
  std::vector<std::string> lines;
  // No answer is queued here, since the send has to stop before it asks; the empty message list
  // confirms that.
  EXPECT_FALSE(SendXMLByPlugIn("ACC", "NX101", "", "ABC", "20261212", lines));
  EXPECT_TRUE(ui->Messages().empty());
  lines.clear();
  ui->Answer(mrNo);
  EXPECT_FALSE(SendXMLByPlugIn("ACC", "NX101", "", "ABC", "20271231", lines));
  ASSERT_EQ(ui->Messages().size(), 1u);
  // Searching backwards from position 0 is a test for the beginning of the text; what follows the
  // question is left open.
  EXPECT_EQ(ui->Messages()[0].Text.rfind("已產生 XML 檔，要立即傳送嗎 ?", 0), 0u);
  EXPECT_EQ(Big5ToUtf8(lines[3]), "    只產生 NX101 XML 檔(沒有傳送)。");
  EXPECT_FALSE(fs::exists(ToFsPath(plugIn + "seen.picfg"))) << "the handler did not run";
}

// A handler that cannot be started leaves a script for a run by hand that
// quotes each argument, so a folder with blanks and quotes stays one word;
// the configuration it names has lost its passwords.
TEST_F(PlugInRunTest, AFailedStartLeavesAQuotedManualRunScript) {
  const std::string odd = Folder() + "it's plug in/";
  fs::create_directories(ToFsPath(odd));
  // The new folder has no handler in it, which is what makes the start fail.
  Global.PlugInPath = odd;
  PlugInPaths paths = CurrentPlugInPaths();
  paths.PlugIn = odd;
  std::string error;
  EXPECT_FALSE(RunPlugIn({"TransType=S", "SignPwd=pfxs3cret"}, paths, "S", error));
  const fs::path config = FolderPath() / "data/vyr/plugin-run/usercfg.picfg";
  // After a failed start the configuration stays on disk for the manual run, unlike after a
  // successful one, and it is still readable and writable by its owner only.
  EXPECT_EQ(fs::status(config).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  std::string script;
  ASSERT_TRUE(ReadWholeFile(Folder() + "data/vyr/PlugInCMD.Bat", script));
  // Inside single quotes the shell has no escape, so an apostrophe is written by closing the
  // quote, adding \' and opening it again: it's becomes it'\''s. The quote opened here is closed
  // in the searches below.
  const std::string quoted = "'" + Folder() + "it'\\''s plug in/";
  // The exit after a failed cd keeps the script from going on in whatever folder it was called
  // from.
  EXPECT_NE(script.find("cd " + quoted + "' || exit 1\n"), std::string::npos) << script;
  EXPECT_NE(script.find("exec " + quoted + "PlugInHandler.bat' '"), std::string::npos) << script;
  // The script runs the handler once it is there, through a real shell.
  const std::string handler = WriteFile("it's plug in/PlugInHandler.bat", "#!/bin/sh\ncp \"$1\" ran.picfg\n");
  fs::permissions(ToFsPath(handler), fs::perms::owner_all);
  const ProcessResult run = RunProgram("sh", {Folder() + "data/vyr/PlugInCMD.Bat"}, true);
  EXPECT_TRUE(RanSuccessfully(run));
  std::string kept;
  ASSERT_TRUE(ReadWholeFile(odd + "ran.picfg", kept));
  // The key keeps its line with an empty value, and the line without a secret is untouched.
  EXPECT_EQ(kept, "TransType=S\r\nSignPwd=\r\n");
}

// A handler that starts but leaves no log has failed too: the configuration
// it was given keeps no password afterwards.
TEST_F(PlugInRunTest, AStartWithoutLogLeavesNoPassword) {
  PlugInPaths paths = CurrentPlugInPaths();
  std::string error;
  // No scenario.log was written and the configuration names no LogPath, so the script's copy
  // fails, yet it still ends with exit code 0. The run must therefore be judged by the missing log
  // and not by the exit code.
  EXPECT_FALSE(RunPlugIn({"TransType=S", "tv_UserPWD=s3cret"}, paths, "S", error));
  std::string seen, kept;
  // This copy was taken by the script during the run, whereas the file read further down is the
  // configuration as it stands afterwards.
  ASSERT_TRUE(ReadWholeFile(plugIn + "seen.picfg", seen));
  EXPECT_NE(seen.find("tv_UserPWD=s3cret"), std::string::npos) << "the handler had the password";
  ASSERT_TRUE(ReadWholeFile(Folder() + "data/vyr/plugin-run/usercfg.picfg", kept));
  EXPECT_EQ(kept.find("s3cret"), std::string::npos) << kept;
}

// A failure from an input/output error may be counted as sent by the user.
TEST_F(PlugInRunTest, AnInputOutputErrorAsksWhetherItWasSent) {
  WriteFile("plug in/scenario.log", "20240105093015^S^E0005^io\n");
  std::vector<std::string> lines;
  // The first answer starts the send and the second says whether to count it as sent. No makes it
  // a failure, and the next pair of answers makes the same log a success.
  ui->Answer(mrYes);
  ui->Answer(mrNo);
  EXPECT_FALSE(SendXMLByPlugIn("ACC", "NX101", "", "ABC", "20271231", lines));
  ui->Answer(mrYes);
  ui->Answer(mrYes);
  EXPECT_TRUE(SendXMLByPlugIn("ACC", "NX101", "", "ABC", "20271231", lines));
  EXPECT_EQ(Big5ToUtf8(lines[lines.size() - 2]), "    NX101 沒有傳送成功，但使用者選擇視為成功。");
}

// A receipt that found nothing to fetch is good; another error is reported
// with its evidence and kept in the report folder.
TEST_F(PlugInRunTest, ReceiptsAndTheirReports) {
  db->Conn().Execute("UPDATE `DXFTPID` SET `ReadMode` = 'T', `Interactive` = 'C'");
  WriteFile("plug in/scenario.log", "20240105093015^R^E0001^recv file by tymcomm+J fail!\n");
  // The script appends this to the TradeVan client's log, where the receipt finds the words that
  // turn the E0001 line into a good result.
  WriteFile("plug in/client.log", "recv() : No Data\n");
  std::string report;
  EXPECT_TRUE(ReceiveXMLByPlugIn("ACC", report)) << Big5ToUtf8(report);
  std::string seen;
  ASSERT_TRUE(ReadWholeFile(plugIn + "seen.picfg", seen));
  EXPECT_NE(seen.find("TransType=R"), std::string::npos);
  // Without the client's No Data the same scenario is a real error, so the receipts that follow
  // must fail.
  fs::remove(FolderPath() / "plug in/client.log");
  fs::create_directories(FolderPath() / "reports");
  WriteFile("VYR.INI", "[System]\r\nRecvErrorLogPath=" + Folder() + "reports/\r\n");
  std::vector<std::string> reports;
  std::vector<std::string> connecting;
  // Both accounts fail, ACC by its log and NONE because the fixture has no such account. The
  // second is still tried after the first failure, and each one gets its progress text and its own
  // report.
  EXPECT_EQ(
      ReceiveRepliesByAccounts({"ACC", "NONE"}, reports,
                               [&](const std::string& text) { connecting.push_back(Big5ToUtf8(text)); }),
      0);
  EXPECT_EQ(connecting,
            (std::vector<std::string>{"連至單一窗口接收回訊 (ACC)", "連至單一窗口接收回訊 (NONE)"}));
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_NE(Big5ToUtf8(reports[0]).find("接收回訊時發生錯誤 !"), std::string::npos);
  EXPECT_EQ(reports[0].find("s3cret"), std::string::npos);
  EXPECT_FALSE(fs::is_empty(FolderPath() / "reports"));
  // Without a receive error folder the evidence stays in the user's data
  // folder, not in the working folder.
  EXPECT_TRUE(fs::is_directory(FolderPath() / "data/vyr/RecvErr/VYR20261213/120000"));
  // A download account gets the download configuration.
  db->Conn().Execute("UPDATE `DXFTPID` SET `Interactive` = 'D'");
  // The scenario is still the failing one and the result is ignored, because only the
  // configuration handed over matters here.
  ReceiveXMLByPlugIn("ACC", report);
  ASSERT_TRUE(ReadWholeFile(plugIn + "seen.picfg", seen));
  EXPECT_EQ(seen.rfind("TransType=R\r\nInteractiveType=D", 0), 0u);
}

// Every run hands the plug-in the rare-character map written afresh from
// DXBigMap in the account's format: the UTF-16 codes for XML messages, the
// Big5 codes for UDF ones, for a send and for a receipt alike.
TEST_F(PlugInRunTest, EveryRunWritesTheRareCharacterMapOfTheAccount) {
  // The fixture does not create this table, so the other tests run without a map source.
  db->Conn().Execute(
      "CREATE TABLE `DXBigMap` (`Big5` VARCHAR(4), `Big5Code` VARCHAR(10), `CNS` VARCHAR(10), `WUTF16` "
      "VARCHAR(10))");
  // The three bytes are the UTF-8 form of U+E000, the same character that the last column gives as
  // E000.
  db->Conn().Execute("INSERT INTO `DXBigMap` VALUES ('\xEE\x80\x80', 'FA40', '1-2121', 'E000')");
  WriteFile("plug in/scenario.log", "20240105093015^S^I0014^done\n20240105093015^S^I0010^end\n");
  // XML takes its code from the WUTF16 column and UDF from Big5Code. Both columns are padded to
  // ten characters, so E000 is followed by six blanks and 1-2121 by four.
  const struct {
    const char* whatMode;
    const char* map;
  } cases[] = {{"XML", "Code      CNS\r\nE000      1-2121    \r\n"},
               {"UDF", "Code      CNS\r\nFA40      1-2121    \r\n"}};
  for (const auto& c : cases) {
    db->Conn().Execute("UPDATE `DXFTPID` SET `WhatMode` = '" + std::string(c.whatMode) + "'");
    // The script copies the map only if there is one, so a copy left by the run before could
    // otherwise pass for this run's.
    fs::remove(FolderPath() / "plug in/seen.map");
    std::vector<std::string> lines;
    ui->Answer(mrYes);
    EXPECT_TRUE(SendXMLByPlugIn("ACC", "NX101", Folder() + "msg.xml", "ABC", "20271231", lines));
    std::string map;
    ASSERT_TRUE(ReadWholeFile(plugIn + "seen.map", map)) << c.whatMode;
    EXPECT_EQ(map, c.map) << c.whatMode;
  }
  db->Conn().Execute("UPDATE `DXFTPID` SET `ReadMode` = 'T', `Interactive` = 'D', `WhatMode` = 'XML'");
  // An end mark alone is enough for a good receipt, while the same log makes a send fail for
  // having processed nothing.
  WriteFile("plug in/scenario.log", "20240105093015^R^I0010^end\n");
  fs::remove(FolderPath() / "plug in/seen.map");
  std::string report, map;
  EXPECT_TRUE(ReceiveXMLByPlugIn("ACC", report)) << Big5ToUtf8(report);
  ASSERT_TRUE(ReadWholeFile(plugIn + "seen.map", map));
  EXPECT_EQ(map, cases[0].map);
}

// A TradeVan run's client log is kept in the plug-in's daily log, one run
// after the other; a failure report points to the client's and the
// plug-in's own logs.
TEST_F(PlugInRunTest, TheTradeVanClientLogIsKeptDailyAndReported) {
  WriteFile("plug in/scenario.log", "20240105093016^S^E0001^refused, see tymcomm's log\n");
  WriteFile("plug in/client.log", "connect 10.0.0.1\n");
  fs::create_directories(ToFsPath(plugIn + "log"));
  WriteFile("plug in/log/PlugIn.log", "plug-in trace\n");
  std::vector<std::string> lines;
  // The script appends to the client's log, so a log not started afresh would bring the first
  // run's line into the second run's share of the daily log.
  for (int run = 0; run < 2; ++run) {
    lines.clear();
    ui->Answer(mrYes);
    EXPECT_FALSE(SendXMLByPlugIn("ACC", "NX101", "", "ABC", "20271231", lines));
  }
  std::string daily;
  ASSERT_TRUE(ReadWholeFile(plugIn + "log/tvLogFile-20261213.log", daily));
  // The rule of 100 hyphens stands between the runs only, not before the first or after the last,
  // and the client's plain line feed has become CRLF.
  EXPECT_EQ(daily, "connect 10.0.0.1\r\n" + std::string(100, '-') + "\r\nconnect 10.0.0.1\r\n")
      << "each run's client log is new";
  std::vector<std::string> utf8;
  for (const std::string& line : lines) utf8.push_back(Big5ToUtf8(line));
  // Compares whole lines, so the indent of four blanks is checked as well.
  auto has = [&utf8](const std::string& line) {
    return std::find(utf8.begin(), utf8.end(), line) != utf8.end();
  };
  EXPECT_TRUE(has("    tymcomm 的 log 檔為 " + Folder() + "data/vyr/tvLogFile.log"));
  EXPECT_TRUE(has("    錯誤原因也可參考 " + plugIn + "log/PlugIn.log"));
  EXPECT_TRUE(has("    錯誤原因也可參考 " + Folder() + "data/VYRPlugIn.log"));
  bool clientLogKept = false;
  for (const auto& entry : fs::recursive_directory_iterator(ToFsPath(plugIn + "Data/SendErr")))
    clientLogKept = clientLogKept || entry.path().filename() == "tvLogFile.log";
  EXPECT_TRUE(clientLogKept);
}

// A UVC send names its packed copy and the JUVC client's log of the day;
// a UVC receipt's report names the client's and the plug-in's logs.
TEST_F(PlugInRunTest, UvcFailuresNameTheirPackedCopyAndTheClientLog) {
  db->Conn().Execute("UPDATE `DXFTPID` SET `VAN` = 'UV', `ReadMode` = 'T', `Interactive` = 'C'");
  // The log names the packet as out/NX101^.packed, whereas the user is told NX101.packed, without
  // the folder and the caret.
  WriteFile(
      "plug in/scenario.log",
      "20240105093016^S^I0001^packed out/NX101^.packed\n20240105093016^S^E0001^refused, see JUVC's log\n");
  fs::create_directories(ToFsPath(plugIn + "backup/orgOut"));
  fs::create_directories(ToFsPath(plugIn + "log"));
  WriteFile("plug in/backup/orgOut/NX101.packed", "packet");
  // The client's log is found by its name, which is the day of the run, so it has to match the
  // test's date of 2026-12-13.
  WriteFile("plug in/log/20261213.log", "juvc trace\n");
  WriteFile("plug in/log/PlugIn.log", "plug-in trace\n");
  std::vector<std::string> lines;
  ui->Answer(mrYes);
  EXPECT_FALSE(SendXMLByPlugIn("ACC", "NX101", "", "ABC", "20271231", lines));
  std::vector<std::string> utf8;
  for (const std::string& line : lines) utf8.push_back(Big5ToUtf8(line));
  auto has = [&utf8](const std::string& line) {
    return std::find(utf8.begin(), utf8.end(), line) != utf8.end();
  };
  EXPECT_TRUE(has("    JUVC 的 log 檔為 " + plugIn + "log/20261213.log"));
  EXPECT_TRUE(has("    未傳送成功的封包為 NX101.packed"));
  EXPECT_FALSE(fs::exists(ToFsPath(plugIn + "log/tvLogFile-20261213.log"))) << "no TradeVan run";

  WriteFile("plug in/scenario.log", "20240105093017^R^E0001^recv failed, see JUVC's log\n");
  std::string report;
  EXPECT_FALSE(ReceiveXMLByPlugIn("ACC", report));
  const std::string text = Big5ToUtf8(report);
  // A receipt's report is one text joined by CRLF, and its lines lack the four blanks that indent
  // the lines of a send.
  EXPECT_NE(text.find("\r\nJUVC 的 log 檔為 " + plugIn + "log/20261213.log"), std::string::npos) << text;
  EXPECT_NE(text.find("\r\n錯誤原因也可參考 " + plugIn + "log/PlugIn.log"), std::string::npos) << text;
}

TEST_F(PlugInRunTest, LogRowsNumberTheLinesOfOneSecond) {
  // All lines share one second, so only the sequence number can tell their rows apart. Of the 502
  // lines passed in, the last of which has no date, 500 are reported as written.
  std::vector<std::string> lines(501, "20240105093015^S^I0010^done");
  lines.push_back("no date^x");
  EXPECT_EQ(WriteDXLogLines(lines, "12", "B1", "D1", "NX101"), 500);
  Query row;
  // The first row shows how a line is split at its carets: after the time come the type S, the
  // code I0010 and the note done. The message type comes from the call, not from the log.
  row.SetSQL("Select * From `DXLog` Where `SEQ` = 1");
  row.Open();
  EXPECT_EQ(row.FieldByName("Type").AsString(), "S");
  EXPECT_EQ(row.FieldByName("Code").AsString(), "I0010");
  EXPECT_EQ(row.FieldByName("Note").AsString(), "done");
  EXPECT_EQ(row.FieldByName("XMLType").AsString(), "NX101");
}

}  // namespace
}  // namespace vyr::test
