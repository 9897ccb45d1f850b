#include "edi/singlewindow/sender/TemplateMessageSend.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/dates/DateFormats.h"
#include "common/files/FileHelpers.h"
#include "common/printing/PageCounts.h"
#include "common/system/SecretSettings.h"
#include "common/system/SettingsFiles.h"
#include "edi/etrade/ETradeSettings.h"
#include "edi/etrade/MessageDispatch.h"
#include "edi/etrade/MessageNumbers.h"
#include "edi/etrade/SendLogFixture.h"
#include "edi/etrade/transport/PartnerFtpExchange.h"
#include "edi/etrade/transport/VanTransfer.h"
#include "edi/singlewindow/replies/TradeReplyFetch.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/Clock.h"
#include "support/FtpTestServer.h"

namespace vyr::test {
namespace {

using namespace literals;
namespace fs = std::filesystem;

constexpr int kSovettNo = 15701, kPartnerNo = 15680;

// A composer that writes a small PDF, so that the partner's print exists.
class PdfComposer : public PageComposer {
 public:
  bool ComposePages() override { return true; }
  int PageCount() const override { return 1; }
  bool ExportPagesToFile(const std::string& fileName, int) override {
    return WriteFileAtomically(fileName, "%PDF-1.4").Ok;
  }
};

// The single-window sender's template and partner sends over a work folder
// of the send fixture: the partner writers and the partner upload are
// stand-ins, the ID check, file, delivery steps, record and counter are real.
class TemplateMessageSendTest : public SendFixture {
 protected:
  void SetUp() override {
    SendFixture::SetUp();
    if (IsSkipped()) return;
    Global.WindowsPath = Global.ProgramPath = Folder();
    Global.StartupComplete = Global.MainWindowReady = true;
    Global.WorkDataPath = context.WorkFolder;
    Global.KOVADataMode = 0;
    LoadedGtmAccount() = {};
    context.LogDatabase = "";
    db->CreateTable(*TableCatalogue().Find("FileMgr"));
    for (const char* folder : {"out", "files", "dtx"}) fs::create_directories(FolderPath() / folder);
    Table registry("FileMgr");
    registry.Open();
    registry.Append();
    registry.FieldByName("FilePath").SetAsString(Folder() + "files/");
    registry.FieldByName("FileName").SetAsString("D001");
    registry.FieldByName("OPName").SetAsString("ANN");
    registry.FieldByName("Times").SetAsInteger(3);
    registry.Post();
    settings.VANID = "1";
    settings.DataPath = Folder() + "out/";
    settings.DTXPath = Folder() + "dtx/";
    settings.TVSendMode = true;
    settings.SeaCargoByVYR = true;
    Save();
    hooks.Install(&ETradePartnerHooks::WritePartnerXML, [](const std::string&, const std::string& file) {
      return WriteFileAtomically(file, "<Order/>").Ok;
    });
    hooks.Install(&ETradeTransportHooks::UploadPartnerFile,
                  [this](const std::string& partner, const std::string&, const std::string& file,
                         const VanAccountLine&) {
                    EXPECT_TRUE(LocalFileExists(file)) << file;
                    uploads.push_back(partner + " " + fs::path(ToFsPath(file)).extension().string());
                    return uploadCode;
                  });
    InstallPageComposerFactory([](const PageComposerRequest&) { return std::make_unique<PdfComposer>(); });
  }
  void TearDown() override {
    InstallPageComposerFactory(nullptr);
    SendFixture::TearDown();
  }
  void Save() { ASSERT_TRUE(SaveETradeSettings(settings)); }

  bool Send(const char* kind, const char* label) {
    lines.clear();
    uploads.clear();
    DXSendRequest request;
    request.Context = context;
    return SendTemplateMessage(request, {label, kind, "00"}, lines);
  }
  std::string Lines() {
    std::string all;
    for (const std::string& line : lines) all += Big5ToUtf8(line) + "\n";
    return all;
  }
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
  std::vector<std::string> OutFiles(const std::string& folder = "out") {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(FolderPath() / folder))
      if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string TodayId(const char* counter) {
    return "1234567800" + FormatDateTimeGeneral("yymmdd", Today()) + counter;
  }

  ETradeSettings settings;
  std::vector<std::string> lines, uploads;
  int uploadCode = kDelivered;
};

// The ID check asks where it must and renews where it may: a stale ID is
// renewed silently and saved, a sent new order asks to renew (No stops),
// an amendment of a sent proposal asks to confirm its change type.
TEST_P(TemplateMessageSendTest, MessageIdQuestionsAndRenewals) {
  SendKeys keys;
  keys.Message = "XSEA";
  keys.MsgID = "1234567800261212A001";  // made yesterday
  keys.ChangeKind = "9";
  SetHeader(kInsuranceSenderField, "12345678");
  EXPECT_TRUE(ConfirmTemplateMessageID(context, keys, "00", "", 0));
  EXPECT_TRUE(ui->Texts().empty());
  EXPECT_EQ(saves, 1);
  EXPECT_NE(keys.MsgID, "1234567800261212A001");
  EXPECT_EQ(Header(kNumberField), keys.MsgID);

  SendKeys order;
  order.Message = "XSVT";
  order.MsgID = TodayId("Z002");
  order.ChangeKind = "9";
  LogMessage(order.MsgID);
  ui->Answer(mrNo);
  EXPECT_FALSE(ConfirmTemplateMessageID(context, order, "00", "", 0));
  EXPECT_NE(ui->Texts().back().find("此訊息編號已傳輸過 !"), std::string::npos);
  EXPECT_EQ(saves, 1);
  ui->Answer(mrYes);
  EXPECT_TRUE(ConfirmTemplateMessageID(context, order, "00", "", 0));
  EXPECT_EQ(saves, 2);
  EXPECT_EQ(Header(kSovettNo), order.MsgID);

  SendKeys amendment;
  amendment.Message = "XSEA";
  amendment.MsgID = TodayId("Z003");
  amendment.ChangeKind = "5";
  LogMessage(amendment.MsgID);
  ui->Answer(mrYes);
  EXPECT_TRUE(ConfirmTemplateMessageID(context, amendment, "00", "", 0));
  EXPECT_EQ(ui->Texts().back(), "訊息編號：" + amendment.MsgID + "\r\n確定此次傳輸的異動別為 5. 修改 嗎 ?");
  EXPECT_EQ(amendment.MsgID, TodayId("Z003"));
}

// A partner order the program does not transfer itself is only produced:
// the line says so, nothing is uploaded or recorded, the file waits.
TEST_P(TemplateMessageSendTest, WithoutTransferAPartnerOrderIsOnlyProduced) {
  settings.TVSendMode = false;
  Save();
  SetHeader(kSovettNo, TodayId("Z010"));
  EXPECT_TRUE(Send("XSVT", "XSVT"));
  EXPECT_EQ(Lines(), "    產生 Sovett裝貨單 成功。\n");
  EXPECT_TRUE(uploads.empty());
  EXPECT_EQ(LogRows(), 0);
  EXPECT_EQ(OutFiles(), std::vector<std::string>{"SVT_" + TodayId("Z010") + ".xml"});
}

// Deliveries by FTP: the order goes with its PDF and is recorded and
// counted after the upload; a refused login keeps the files and writes no
// record and no counter.
TEST_P(TemplateMessageSendTest, PartnerUploadsRecordOnlyWhatWent) {
  SetHeader(kSovettNo, TodayId("Z020"));
  const struct {
    int Code;
    const char* Text;
  } failures[] = {{kLoginFailed, "    登入 [主機] 失敗 !"},
                  {kTransferFailed, "    檔案傳送失敗 !"},
                  {kStoppedByUser, "    由使用者中止 !"},
                  {99, "    FTP 發生不明的錯誤 !"}};
  for (const auto& failure : failures) {
    SCOPED_TRACE(failure.Code);
    uploadCode = failure.Code;
    EXPECT_FALSE(Send("XSVT", "XSVT"));
    EXPECT_EQ(uploads, std::vector<std::string>{"XSVT .xml"});
    EXPECT_NE(Lines().find(std::string(failure.Text) + "\n"), std::string::npos) << Lines();
    EXPECT_EQ(LogRows(), 0);
    EXPECT_EQ(Times(), "3");
    EXPECT_EQ(OutFiles().size(), 2u) << "the XML and its PDF stay";
  }

  uploadCode = kDelivered;
  EXPECT_TRUE(Send("XSVT", "XSVT"));
  EXPECT_EQ(uploads, (std::vector<std::string>{"XSVT .xml", "XSVT .PDF"}));
  EXPECT_EQ(lines.back(), "    傳送 Sovett裝貨單 成功。"_b5);
  EXPECT_EQ(LogColumn(TodayId("Z020"), "XMode"), "Sovett");
  EXPECT_EQ(LogColumn(TodayId("Z020"), "RXMode"), "XS02");
  // A partner's row is marked as sent by this route and names its file.
  EXPECT_EQ(LogColumn(TodayId("Z020"), "IsXMLEDI"), "X");
  EXPECT_EQ(LogColumn(TodayId("Z020"), "XMLFileName"), "SVT_" + TodayId("Z020") + ".xml");
  EXPECT_EQ(Times(), "10003");

  // A Mirtan exchange of broker data goes without a PDF.
  Global.KOVADataMode = 1;
  SetHeader(kPartnerNo, TodayId("Z021"));
  EXPECT_TRUE(Send("KOVA", "KOVA"));
  EXPECT_EQ(uploads, std::vector<std::string>{"KOVA .xml"});
  EXPECT_EQ(lines.back(), "    傳送 Mirtan保單報關行資料 成功。"_b5);
  EXPECT_EQ(LogColumn(TodayId("Z021"), "IsXMLEDI"), "X");
}

// Without FTP the partner file goes into the export folder, a copy kept in
// Backup/; an export folder that cannot take it keeps the file, says so and
// records nothing.
TEST_P(TemplateMessageSendTest, ExportFolderDeliveryKeepsAFileItCouldNotCopy) {
  settings.SeaCargoByVYR = false;
  settings.XSEADataPath = "/proc/no-such-folder/";
  Save();
  SetHeader(kPartnerNo, TodayId("Z030"));
  EXPECT_FALSE(Send("KOVA", "KOVA"));
  EXPECT_NE(Lines().find("無法拷貝至電子要保書匯出資料夾"), std::string::npos) << Lines();
  EXPECT_EQ(OutFiles().size(), 1u);
  EXPECT_EQ(LogRows(), 0);
  EXPECT_EQ(Times(), "3");

  settings.XSEADataPath = Folder() + "partner/";
  Save();
  fs::create_directories(FolderPath() / "partner");
  EXPECT_TRUE(Send("KOVA", "KOVA"));
  EXPECT_TRUE(OutFiles().empty());
  EXPECT_EQ(OutFiles("partner").size(), 1u);
  EXPECT_EQ(OutFiles("out/Backup").size(), 1u);
  EXPECT_EQ(LogColumn(TodayId("Z030"), "XMode"), "Mirtan");
  EXPECT_TRUE(uploads.empty());
}

// A missing export folder, DTX folder or template stops the send with its
// warning before anything is written.
TEST_P(TemplateMessageSendTest, MissingFoldersAndTemplatesWarn) {
  SetHeader(kNumberField, TodayId("Z040"));
  EXPECT_FALSE(Send("XSEA", "Cargo"));
  EXPECT_EQ(ui->Texts().back(), "找不到 [" + Folder() + "dtx/SeaCargo.DTX] 檔案 !");
  settings.DTXPath.clear();
  Save();
  EXPECT_FALSE(Send("XSEA", "Cargo"));
  EXPECT_EQ(ui->Texts().back(), "尚未設定 DTX 資料夾 !");
  settings.DataPath = Folder() + "gone/";
  Save();
  EXPECT_FALSE(Send("XSEA", "Cargo"));
  EXPECT_EQ(ui->Texts().back(), Folder() + "gone/\r\n\r\n此匯出資料夾不存在 !");
  EXPECT_TRUE(OutFiles().empty());
  EXPECT_EQ(LogRows(), 0);
}

// A re-issue that differs from the earlier application shows both
// listings and removes the new file; equal data (print remarks aside) pass.
TEST_P(TemplateMessageSendTest, ReissuedCertificateIsComparedWithItsApplication) {
  const std::string earlier = WriteFile("earlier.xml",
                                        "<Exporter>\r\n<Name>ACME</Name>\r\n</Exporter>\r\n"
                                        "<fc:PrintRemark>one</fc:PrintRemark>\r\n");
  const std::string same = WriteFile("same.xml",
                                     "<Exporter>\r\n<Name>ACME</Name>\r\n</Exporter>\r\n"
                                     "<fc:PrintRemark>two</fc:PrintRemark>\r\n");
  EXPECT_TRUE(CompareX101WithEarlierFile(earlier, same));
  EXPECT_TRUE(CompareX101WithEarlierFile(earlier, Folder() + "missing.xml"));
  std::vector<std::string> shown;
  hooks.Install(&TemplateSendHooks::ShowX101Differences,
                [&](const std::string&, const std::vector<std::string>& earlierLines, const std::string&,
                    const std::vector<std::string>& newLines) {
                  shown = earlierLines;
                  shown.insert(shown.end(), newLines.begin(), newLines.end());
                });
  const std::string changed = WriteFile("changed.xml", "<Exporter>\r\n<Name>OTHER</Name>\r\n</Exporter>\r\n");
  EXPECT_FALSE(CompareX101WithEarlierFile(earlier, changed));
  EXPECT_FALSE(LocalFileExists(changed));
  ASSERT_EQ(shown.size(), 10u);
  EXPECT_EQ(shown[2], "[*]<Name>ACME</Name>");
  EXPECT_EQ(shown[7], "[*]<Name>OTHER</Name>");
}

// The order, its PDF and an extra file reach the partners' host (a real FTP
// server on the loopback address) under their own names, through the
// program's own transports; the send is recorded once all went.
TEST_P(TemplateMessageSendTest, AnOrderReachesThePartnerHostWithItsFiles) {
  fs::create_directories(FolderPath() / "ftp");
  FtpTestServer server((FolderPath() / "ftp").string());
  if (!server.Available()) GTEST_SKIP() << "python3-pyftpdlib is not installed";
  ASSERT_TRUE(WriteSystemINI("System", "MorvekFTPIP", "127.0.0.1:" + std::to_string(server.Port())));
  ASSERT_TRUE(WriteSystemINI("System", "SVTFTPUser", FtpTestServer::kUser));
  WriteSecretSetting("SVTFTPPassword", FtpTestServer::kPassword);
  InstallVanTransfers();
  InstallPartnerFtpLink();
  const ETradeTransportHooks transports = HooksOf<ETradeTransportHooks>().Installed();
  hooks.Install(&ETradeTransportHooks::ReadVANAccounts, transports.ReadVANAccounts);
  hooks.Install(&ETradeTransportHooks::SendByTradeVan, transports.SendByTradeVan);
  hooks.Install(&ETradeTransportHooks::SendByUVC, transports.SendByUVC);
  hooks.Install(&ETradeTransportHooks::UploadPartnerFile, transports.UploadPartnerFile);
  hooks.Install(&VanLinkHooks::PartnerFtp, HooksOf<VanLinkHooks>().Installed().PartnerFtp);
  hooks.Install(&ReplyReceiveHooks::Receive, HooksOf<ReplyReceiveHooks>().Installed().Receive);
  const std::string extra = WriteFile("out/Packing List.xlsx", "sheet");
  hooks.Install(&ETradePartnerHooks::ChooseSovettFiles,
                [&](const std::string&, std::vector<std::string>& files) {
                  EXPECT_EQ(files.size(), 2u);
                  files.push_back(extra);
                  return true;
                });
  SetHeader(kSovettNo, TodayId("Z050"));
  EXPECT_TRUE(Send("XSVT", "XSVT")) << Lines();
  const std::string base = "SVT_" + TodayId("Z050");
  EXPECT_EQ(OutFiles("ftp"), (std::vector<std::string>{"Packing List.xlsx", base + ".PDF", base + ".xml"}));
  std::string sent;
  ASSERT_TRUE(ReadWholeFile(Folder() + "ftp/" + base + ".xml", sent));
  EXPECT_EQ(sent, "<Order/>");
  EXPECT_EQ(LogColumn(TodayId("Z050"), "XMode"), "Sovett");
  EXPECT_EQ(Times(), "10003");
}

INSTANTIATE_TEST_SUITE_P(Engines, TemplateMessageSendTest, ::testing::Values("SQLite", "MariaDB"),
                         EngineName);

}  // namespace
}  // namespace vyr::test
