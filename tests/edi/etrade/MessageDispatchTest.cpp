/*
 * Runs messages through the whole send path and checks what comes out: the file written from a
 * template, the last memo line, the message count and the rows of the send log. The transports,
 * the partner programs and the checks are replaced by hooks, so nothing leaves the test folder and
 * a test decides what the other side answers. The tests share one SendRun, whose settings choose
 * between only producing a file, sending it and copying it to a partner. Separate suites cover the
 * file names, the choice of template and the comparison of an X101 message with its backup.
 */
#include "edi/etrade/MessageDispatch.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/datafile/HeaderFields.h"
#include "common/files/FileHelpers.h"
#include "common/printing/PageCounts.h"
#include "common/system/SettingsFiles.h"
#include "edi/etrade/AccountPasswords.h"
#include "edi/etrade/SendLogFixture.h"
#include "edi/etrade/SovettAttachments.h"
#include "editors/entry/InsuranceValues.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/AtomicFile.h"
#include "platform/text/TextCodec.h"

namespace vyr::test {
namespace {

using namespace literals;
namespace fs = std::filesystem;

TEST(MessageNamesTest, FileNamesTemplatesAndGtmNames) {
  // The time is 14:05:09, built from minutes and seconds as fractions of a day. Most names carry
  // it as 1405, while the XSEA name uses it in full, as 20261213140509.
  const TDateTime now = EncodeDate(2026, 12, 13) + (14 * 60 + 5) / 1440.0 + 9 / 86400.0;
  const std::string number = "1234567800261213A017";
  // The usual name ends in the short date, the time and the last four characters of the number:
  // 261213, 1405 and A017. For X201 the document class changes the front part: 03 gives X201_02,
  // A7 gives X201_07 and 14 adds nothing.
  const struct {
    const char* Message;
    const char* Kind;
    const char* Mode;
    const char* DocClass;
    int HVMRMode;
    const char* Name;
  } names[] = {
      {"X101", "A401", "09", "", 0, "X101-X.A401_09_2612131405A017.xml"},
      {"X201", "A101", "03", "03", 0, "X201_02-X.A101_03_2612131405A017.xml"},
      {"X201", "A101", "A7", "A7", 0, "X201_07-X.A101_A7_2612131405A017.xml"},
      {"X201", "A101", "14", "14", 0, "X201-X.A101_14_2612131405A017.xml"},
      {"XSEA", "Cargo", "00", "", 0, "1234567800261213A017_20261213140509.xml"},
      {"HVMR", "HVMR", "00", "", 1, "SD1234567800261213A017.xml"},
      {"XSVT", "SVT", "00", "", 0, "SVT_1234567800261213A017.xml"},
  };
  for (const auto& n : names)
    EXPECT_EQ(MakeMessageFileName(number, n.Kind, n.Mode, n.Message, now, n.HVMRMode, n.DocClass), n.Name);
  // The receiver 1 is filled with zeros to eight places. Then come the last twelve characters of
  // the message number, 00261213A017, without the sender's id, which already opens the name.
  EXPECT_EQ(GTMFileName("12345678", "1", number, "DBD"), "123456780000000100261213A017.DBD");

  // The day picks the folder of an X101 template: FR16 from 29 February 2012 and X101ECFA on the
  // day before. On 1 January 2009 the Ecfa flag decides between X101ECFA and FR05, and for 30
  // April 2008 there is no template at all.
  const struct {
    const char* Message;
    TDateTime Day;
    bool Ecfa;
    const char* ChangeKind;
    const char* Path;
  } templates[] = {
      {"X101", EncodeDate(2012, 2, 29), false, "9", "/dtx/X101FR16/X101-09.DTX"},
      {"X101", EncodeDate(2012, 2, 28), false, "9", "/dtx/X101ECFA/X101-09.DTX"},
      {"X101", EncodeDate(2009, 1, 1), true, "9", "/dtx/X101ECFA/X101-09.DTX"},
      {"X101", EncodeDate(2009, 1, 1), false, "9", "/dtx/X101FR05/X101-09.DTX"},
      {"X101", EncodeDate(2008, 4, 30), false, "9", ""},
      {"X201", EncodeDate(2026, 1, 1), false, "0", "/dtx/X201FR16/X201-010.DTX"},
      {"X201", EncodeDate(2026, 1, 1), false, "9", "/dtx/X201FR16/X201-01.DTX"},
      {"X301", EncodeDate(2026, 1, 1), false, "9", "/dtx/X301-09.DTX"},
      {"XSEA", EncodeDate(2026, 1, 1), false, "9", "/dtx/SeaCargo.DTX"},
      {"KOVA", EncodeDate(2026, 1, 1), false, "9", ""},
  };
  // The two codes passed for every row go to different messages: 09 ends up in the X101 and X301
  // names, 01 in that of X201. There a change kind of 0 adds a digit, which gives X201-010.
  for (const auto& t : templates)
    EXPECT_EQ(MessageTemplatePath("/dtx", t.Message, "09", "01", t.ChangeKind, t.Ecfa, t.Day), t.Path)
        << t.Message << " " << t.Day;
}

// The template mode of each message: what its check chose, the certificate
// type where that type has a template of its own.
TEST(MessageNamesTest, TemplateModesByKind) {
  // Each message gets a value of its own, so a mode taken from the wrong member shows at once.
  KindParameters kind;
  kind.DocClass = "A7";
  kind.X301Mode = "01";
  kind.X401Mode = "02";
  kind.X501Mode = "03";
  kind.X601Mode = "04";
  // The two days lie on either side of the change to new X101 templates. Type 16 falls back to 00
  // before it and has its own template after it, while 09 and 15 have theirs already before.
  const TDateTime after = EncodeDate(2012, 2, 29), before = EncodeDate(2012, 2, 28);
  const struct {
    const char* Message;
    const char* CertType;
    TDateTime Day;
    const char* Mode;
  } cases[] = {
      {"X201", "", after, "A7"},    {"X301", "", after, "01"},    {"X401", "", after, "02"},
      {"X501", "", after, "03"},    {"X601", "", after, "04"},    {"X303", "", after, "00"},
      {"XSEA", "", after, "00"},    {"X101", "09", before, "09"}, {"X101", "15", before, "15"},
      {"X101", "16", before, "00"}, {"X101", "16", after, "16"},  {"X101", "17", after, "17"},
      {"X101", "01", after, "00"},  {"X101", "", after, "00"},
  };
  for (const auto& c : cases) {
    kind.X101CertType = c.CertType;
    EXPECT_EQ(TemplateModeOf(c.Message, kind, c.Day), c.Mode) << c.Message << " " << c.CertType;
  }
}

// Fixture of the send tests. It prepares a run that writes its files but does not send them; a
// test that wants a transport turns TVSendMode on itself.
class MessageDispatchTest : public SendFixture {
 protected:
  void SetUp() override {
    SendFixture::SetUp();
    if (IsSkipped()) return;
    // Header reads that go by the program's current data file must find the same folder as those
    // given the send context.
    Global.WorkDataPath = context.WorkFolder;
    run.Context = context;
    run.BodyTypeLetter = "";
    run.Settings.VANID = "1";
    run.Settings.TVByVYR = true;
    run.Settings.DataPath = Folder() + "out/";
    run.Settings.DTXPath = Folder() + "dtx/";
    fs::create_directories(ToFsPath(run.Settings.DataPath));
    fs::create_directories(ToFsPath(run.Settings.DTXPath));
    // These are the only templates there are. The test of missing templates relies on X303 having
    // none, so adding one here would break it.
    for (const char* name : {"X301-00.DTX", "X501-00.DTX", "SeaCargo.DTX"})
      WriteFile(std::string("dtx/") + name, "<Message>\r\n<No>E1,A</No>\r\n</Message>\r\n");
    SetHeader(kNumberField, "1234567800261213A500");
    SetHeader(kKindField, "9");
    // Stands in for the carrier. It returns code and counts its calls in handed, both read at the
    // time of the call, so a test can change the answer between two sends. It expects an X301
    // message; another kind sent through it fails the test.
    hooks.Install(&ETradeTransportHooks::SendByTradeVan,
                  [this](const std::string& kind, const std::string& message, const std::string& file,
                         const VanAccountLine&) {
                    EXPECT_EQ(kind, "A201");
                    EXPECT_EQ(message, "X301");
                    // The file has to be there at the moment of the hand-over; what becomes of it
                    // later is up to the sender.
                    EXPECT_TRUE(LocalFileExists(file));
                    ++handed;
                    return code;
                  });
  }

  // Counts all rows of the send log, whatever their message or result.
  int LogRows() {
    Query count;
    count.SetSQL("Select Count(*) From `X000Base`");
    count.Open();
    return static_cast<int>(count.Fields(0).AsInteger());
  }
  // The memo holds Big5, so the line is converted for comparison with the UTF-8 literals. An empty
  // memo gives an empty string, not a read past its end.
  std::string LastLine() { return run.Memo.Lines().empty() ? "" : Big5ToUtf8(run.Memo.Lines().back()); }

  SendRun run;
  int code = kDelivered;
  int handed = 0;
};

TEST_P(MessageDispatchTest, WithSendModeOffTheFileIsOnlyProduced) {
  // TVSendMode is still unset, so the message counts as produced, but the transport is not called
  // and the log stays empty.
  XSendMessage(run, "A201", "X301", "00");
  EXPECT_EQ(run.MessageCount, 1);
  EXPECT_EQ(handed, 0);
  EXPECT_EQ(LastLine(), "產生 A201 (X301) 訊息 成功。");
  EXPECT_EQ(LogRows(), 0);
  std::string xml;
  ASSERT_TRUE(ReadWholeFile(run.LastFile, xml));
  // The E1,A of the template has been replaced by the number from the header.
  EXPECT_NE(xml.find("<No>1234567800261213A500</No>"), std::string::npos);
  // The test clock stands at noon, hence 1200 between the date and A500.
  EXPECT_EQ(fs::path(ToFsPath(run.LastFile)).filename().string(), "X301-X.A201_00_2612131200A500.xml");
  // Closing the run adds the total and, after it, a rule of dashes, so the total is the last line
  // but one.
  CloseSendRun(run);
  EXPECT_EQ(LastLine(), std::string(52, '-'));
  EXPECT_EQ(Big5ToUtf8(run.Memo.Lines()[run.Memo.Lines().size() - 2]), "    共產生了 1 個訊息。");
}

TEST_P(MessageDispatchTest, TransportCodes) {
  // Each code a transport can return has its own line for the user. Only a delivered message may
  // count and enter the log.
  run.Settings.TVSendMode = true;
  const std::pair<int, const char*> cases[] = {
      {kDelivered, "傳送 A201 (X301) 訊息 成功。"},
      {2, "    執行 TymComm 失敗 !"},
      {3, "    TymComm 傳送失敗 !"},
      {4, "    登入 [關貿] 失敗 !"},
      {5, "    連線 [關貿] 逾時 !"},
      {6, "    找不到要傳送的檔案 !"},
      {7, "    沒有資料檔可以接收 !"},
      {8, "    由使用者中止 !"},
      {9, "    TymComm 發生不明的錯誤 !"},
      {10, "    eTrade 資料傳送失敗 !"},
  };
  for (const auto& [result, line] : cases) {
    SCOPED_TRACE(result);
    // The log and the count run on from send to send. Without a reset, the row of the delivered
    // first case would still be there when the failures are checked.
    db->EmptyTable("X000Base");
    run.MessageCount = 0;
    code = result;
    XSendMessage(run, "A201", "X301", "00");
    EXPECT_EQ(LastLine(), line);
    EXPECT_EQ(run.MessageCount, result == kDelivered ? 1 : 0);
    EXPECT_EQ(LogRows(), result == kDelivered ? 1 : 0);
  }
  // Each of the ten cases reached the transport, so the failure lines come from its answer and not
  // from an earlier stop.
  EXPECT_EQ(handed, 10);
}

// Without the plug-in exchange no transport delivers.
TEST_P(MessageDispatchTest, WithoutInstalledTransportsNothingIsDelivered) {
  hooks.Reset();
  run.Settings.TVSendMode = true;
  XSendMessage(run, "A201", "X301", "00");
  EXPECT_EQ(LastLine(), "    執行 TymComm 失敗 !");
  EXPECT_EQ(run.MessageCount, 0);
  EXPECT_EQ(LogRows(), 0);
}

// Send mode is on, yet the file is only written: no transport call, no log row and not even a line
// in the memo. The message still counts.
TEST_P(MessageDispatchTest, X501IsWrittenNeverSent) {
  run.Settings.TVSendMode = true;
  // The mode gets map rows of its own for keys 5 and 215, which lead to the header entries the
  // fixture has filled with the number and the kind.
  MapKey("X501", 5, kNumberField);
  MapKey("X501", 215, kKindField);
  XSendMessage(run, "A501-ID", "X501", "00");
  EXPECT_EQ(run.MessageCount, 1);
  EXPECT_EQ(handed, 0);
  EXPECT_TRUE(run.Memo.Lines().empty());
  EXPECT_EQ(LogRows(), 0);
  EXPECT_TRUE(LocalFileExists(run.LastFile));
}

// A partner's file reads "sent" even when the program only wrote it: the
// partner's own program takes it from the export folder.
TEST_P(MessageDispatchTest, APartnerFileReadsSentWhenOnlyWritten) {
  run.Settings.TVSendMode = false;
  XSendMessage(run, "Cargo", "XSEA", "00");
  EXPECT_EQ(LastLine(), "傳送Dorvel電子要保書 成功。");
  EXPECT_EQ(run.MessageCount, 1);
  EXPECT_EQ(LogRows(), 0);
}

// A partner file that cannot reach the hand-over folder stays in the export
// folder, is reported and is not logged.
TEST_P(MessageDispatchTest, AFailedHandOverCopyIsReported) {
  run.Settings.TVSendMode = true;
  // With this off, the file is handed over by copying it to the partner's folder instead of being
  // uploaded.
  run.Settings.SeaCargoByVYR = false;
  // Linux lets nobody create a folder under /proc, not even root, so the copy fails whoever runs
  // the test.
  run.Settings.XSEADataPath = "/proc/no-such-folder/";
  XSendMessage(run, "Cargo", "XSEA", "00");
  EXPECT_NE(LastLine().find("無法拷貝至電子要保書匯出資料夾"), std::string::npos);
  EXPECT_TRUE(LocalFileExists(run.LastFile));
  EXPECT_EQ(run.MessageCount, 0);
  EXPECT_EQ(LogRows(), 0);
  run.Settings.XSEADataPath = Folder() + "partner/";
  // The first file is still in the export folder. A new number, which is part of the file name,
  // keeps the two apart.
  SetHeader(kNumberField, "1234567800261213A501");
  XSendMessage(run, "Cargo", "XSEA", "00");
  EXPECT_EQ(LastLine(), "傳送Dorvel電子要保書 成功。");
  // A successful hand-over moves the file: it is gone from the export folder and lies under the
  // same name in the partner's. LastFile goes on naming the old place.
  EXPECT_FALSE(LocalFileExists(run.LastFile));
  EXPECT_TRUE(fs::exists(ToFsPath(run.Settings.XSEADataPath) / ToFsPath(run.LastFile).filename()));
  EXPECT_EQ(run.MessageCount, 1);
  EXPECT_EQ(LogRows(), 1);
}

// Both stops are told in a message box rather than in the memo. The folder is set again for the
// second send, which then fails for its template, as there is none for X303.
TEST_P(MessageDispatchTest, MissingFoldersAndTemplatesStopTheMessage) {
  run.Settings.DTXPath.clear();
  XSendMessage(run, "A201", "X301", "00");
  run.Settings.DTXPath = Folder() + "dtx/";
  XSendMessage(run, "A203", "X303", "00");
  ASSERT_EQ(ui->Texts().size(), 2u);
  EXPECT_EQ(ui->Texts()[0], "尚未設定 DTX 資料夾 !");
  EXPECT_NE(ui->Texts()[1].find("X303-00.DTX] 檔案 !"), std::string::npos);
  EXPECT_EQ(run.MessageCount, 0);
}

// A loading order goes with its printed PDF; without one nothing is sent.
TEST_P(MessageDispatchTest, ALoadingOrderWithoutItsPdfIsNotSent) {
  run.Settings.TVSendMode = true;
  run.Settings.SeaCargoByVYR = true;
  // The loading order takes its number from this entry, not from the one the fixture fills for the
  // other messages.
  SetHeader(15701, "1234567800261213A600");
  // The XML is written without trouble, so the PDF is the one thing that can fail: this test
  // installs no page composer.
  hooks.Install(&ETradePartnerHooks::WritePartnerXML,
                [](const std::string& partner, const std::string& file) {
                  EXPECT_EQ(partner, "XSVT");
                  return WriteFileAtomically(file, "<SO/>").Ok;
                });
  int uploads = 0;
  hooks.Install(&ETradeTransportHooks::UploadPartnerFile,
                [&](const std::string&, const std::string&, const std::string&, const VanAccountLine&) {
                  ++uploads;
                  return static_cast<int>(kDelivered);
                });
  XSendMessage(run, "SVT", "XSVT", "00");
  EXPECT_NE(LastLine().find("無法產生 PDF 檔，訊息沒有傳送 !"), std::string::npos) << LastLine();
  // The XML alone must not go out, although it was ready before the PDF failed.
  EXPECT_EQ(uploads, 0);
  EXPECT_EQ(run.MessageCount, 0);
  EXPECT_EQ(LogRows(), 0);
}

// A composer that writes a one-line PDF, so that a loading order can be sent.
class PdfWritingComposer : public PageComposer {
 public:
  bool ComposePages() override { return true; }
  int PageCount() const override { return 1; }
  // The file holds no more than the opening mark of a PDF. That is enough here, since the test
  // looks at names and order and not at the content.
  bool ExportPagesToFile(const std::string& fileName, int) override {
    return WriteFileAtomically(fileName, "%PDF-1.4").Ok;
  }
};

// The factory is shared by the whole program. The destructor takes it out again even when a failed
// ASSERT leaves the test early; otherwise later tests would find a composer they do not expect.
struct ComposerGuard {
  ComposerGuard() {
    InstallPageComposerFactory(
        [](const PageComposerRequest&) { return std::make_unique<PdfWritingComposer>(); });
  }
  ~ComposerGuard() { InstallPageComposerFactory(nullptr); }
};

// The loading order's extra files are copied beside the XML under numbered
// names, uploaded after the XML and its PDF, and remembered for the next
// send; a cancelled choice sends nothing.
TEST_P(MessageDispatchTest, ALoadingOrderCarriesItsExtraFiles) {
  ComposerGuard composer;
  run.Settings.TVSendMode = true;
  run.Settings.SeaCargoByVYR = true;
  SetHeader(15701, "1234567800261213A600");
  hooks.Install(&ETradePartnerHooks::WritePartnerXML, [](const std::string&, const std::string& file) {
    return WriteFileAtomically(file, "<SO/>").Ok;
  });
  std::vector<std::string> uploaded;
  hooks.Install(&ETradeTransportHooks::UploadPartnerFile,
                [&](const std::string&, const std::string&, const std::string& file, const VanAccountLine&) {
                  uploaded.push_back(fs::path(ToFsPath(file)).filename().string());
                  return static_cast<int>(kDelivered);
                });
  const std::string extra = WriteFile("Packing List.xlsx", "sheet");
  bool cancel = true;
  // Stands in for the dialog that chooses the files. The list already holds two entries when it
  // opens, the XML and the PDF, and the choice is added behind them. Returning false is the user's
  // cancel, which ends the send before any upload.
  hooks.Install(&ETradePartnerHooks::ChooseSovettFiles,
                [&](const std::string& workFolder, std::vector<std::string>& files) {
                  EXPECT_EQ(files.size(), 2u);
                  if (cancel) return false;
                  files.push_back(extra);
                  std::string failed;
                  return CopyAttachedFiles(workFolder, files, failed);
                });
  XSendMessage(run, "SVT", "XSVT", "00");
  EXPECT_NE(LastLine().find("由使用者中止 !"), std::string::npos) << LastLine();
  EXPECT_TRUE(uploaded.empty());
  // The hook refers to this variable, so the second send gets past the dialog without a new hook.
  cancel = false;
  XSendMessage(run, "SVT", "XSVT", "00");
  // The order of the uploads matters: the XML comes first, and the names of the others are its
  // stem with .PDF and _01.xlsx.
  ASSERT_EQ(uploaded.size(), 3u);
  const std::string stem = fs::path(uploaded[0]).stem().string();
  EXPECT_EQ(uploaded[1], stem + ".PDF");
  EXPECT_EQ(uploaded[2], stem + "_01.xlsx");
  // What is remembered is the path of the user's own file, not the numbered copy. A file already
  // in the list passed in is not offered again, and one deleted since is dropped.
  EXPECT_EQ(LoadAttachedFiles(context.WorkFolder, {}), std::vector<std::string>{extra});
  EXPECT_TRUE(LoadAttachedFiles(context.WorkFolder, {extra}).empty());
  fs::remove(ToFsPath(extra));
  EXPECT_TRUE(LoadAttachedFiles(context.WorkFolder, {}).empty());
}

// Entry 10903 counts how often a proposal was sent, and the kind of change in 15681 and the log
// decide how it goes on. The test follows it through 3, 0, 5 and 6.
TEST_P(MessageDispatchTest, InsuranceProposalHeaderIsCompletedAndSaved) {
  SetHeader(15681, "5");
  SetHeader(15680, "P1");
  SetHeader(21186, "3");
  SetHeader(15763, "4");
  LogMessage("P1");
  // The log holds only the row of P1 just written, so the statement needs no condition.
  db->Conn().Execute("UPDATE `X000Base` SET `Times` = 3");
  // The header editor's own proposal text, as the program installs it.
  hooks.Install(&ETradePartnerHooks::BuildEPolicyText, BuildEPolicyText);
  ASSERT_TRUE(PrepareXSEAData(run));
  // P1 is logged with a count of 3, and that count is taken over. It also appears in the proposal
  // text below as P1-3.
  EXPECT_EQ(Header(10903), "3");
  // Without the code tables the shipped names serve.
  EXPECT_EQ(Big5ToUtf8(Header(21187)), "法人");
  EXPECT_EQ(Big5ToUtf8(Header(21198)), "冷凍櫃");
  std::vector<std::string> policy;
  ReadEntryLinesIn(context.WorkFolder, 21210, policy, true);
  ASSERT_GE(policy.size(), 3u);
  EXPECT_EQ(Big5ToUtf8(policy[0]), "異動別:5-替換");
  EXPECT_EQ(Big5ToUtf8(policy[1]), "訊息編號:P1-3");
  EXPECT_EQ(Big5ToUtf8(policy[2]), "進出口別:");
  EXPECT_EQ(saves, 1);
  // Kind 9 starts the count again at 0, although P1 still has its count of 3 in the log.
  SetHeader(15681, "9");
  ASSERT_TRUE(PrepareXSEAData(run));
  EXPECT_EQ(Header(10903), "0");
  // P2 is not in the log, so the count goes on from the entry itself: 4 becomes 5.
  SetHeader(15681, "1");
  SetHeader(15680, "P2");
  SetHeader(10903, "4");
  ASSERT_TRUE(PrepareXSEAData(run));
  EXPECT_EQ(Header(10903), "5");
  // A logged number without a count counts on from the entry as well.
  SetHeader(15680, "P1");
  // A count of 0 in the log counts as none. The entry still holds the 5 of the step before, so it
  // becomes 6.
  db->Conn().Execute("UPDATE `X000Base` SET `Times` = 0");
  ASSERT_TRUE(PrepareXSEAData(run));
  EXPECT_EQ(Header(10903), "6");
}

// A GTM account that may send into the test's "gtm" folder.
std::string AddGtmAccount(const std::string& name, const std::string& fileMode, const std::string& folder,
                          const std::string& tx = "T") {
  // The program is up, so that the accounts used are remembered.
  Global.StartupComplete = true;
  Global.MainWindowReady = true;
  // The account table belongs to the main database, opened with an empty folder name, and is made
  // only when it is not there yet.
  if (!FindDatabase("")->TableExists("GTMIDPSW"))
    FindDatabase("")->CreateTable(*TableCatalogue().Find("GTMIDPSW"));
  const std::string sendFolder = folder + "gtm/";
  fs::create_directories(ToFsPath(sendFolder));
  Table accounts("GTMIDPSW");
  accounts.Open();
  accounts.Append();
  accounts.FieldByName("CName").SetAsString(name);
  accounts.FieldByName("LoginID").SetAsString("user");
  accounts.FieldByName("SendPath").SetAsString(sendFolder);
  accounts.FieldByName("SendBANCode").SetAsString("12345678");
  accounts.FieldByName("RecvBANCode").SetAsString("87654321");
  accounts.FieldByName("FileMode").SetAsString(fileMode);
  accounts.FieldByName("TX").SetAsString(tx);
  // The password is written into the row while it is still being appended, so it has to come
  // before Post.
  EXPECT_TRUE(WriteAccountPassword(accounts, "secret"));
  accounts.Post();
  return sendFolder;
}

TEST_P(MessageDispatchTest, GtmHandOverDrawsANumberForEveryFile) {
  Global.WindowsPath = Folder();
  // The account starts without leave to send. This allows the refusal to be checked first; the
  // UPDATE below then grants it.
  const std::string sendFolder = AddGtmAccount("Main", "DBD", Folder(), "F");
  GtmAccount account;
  std::string error;
  EXPECT_FALSE(LoadGtmAccount("Other", account, error));
  EXPECT_EQ(Big5ToUtf8(error), "Other\r\n找不到此帳號 !");
  EXPECT_FALSE(LoadGtmAccount("Main", account, error));
  EXPECT_EQ(Big5ToUtf8(error), "Main\r\n此帳號沒有勾選可傳送的選項 !");
  db->Conn().Execute("UPDATE `GTMIDPSW` SET `TX` = 'T'");
  ASSERT_TRUE(LoadGtmAccount("Main", account, error)) << Big5ToUtf8(error);
  EXPECT_EQ(account.Password, "secret");
  fs::create_directories(FolderPath() / "files");
  WriteFile("files/D001.DBD", "data file");
  // Nothing is changed between the two sends, so the second number, A002, has to come from the
  // sending itself. Neither uses the A500 in the header.
  SendGTMFile(run, account);
  SendGTMFile(run, account);
  EXPECT_EQ(run.MessageCount, 2);
  EXPECT_EQ(LastLine(), "傳送 GTM 資料檔 成功。");
  EXPECT_EQ(LogRows(), 2);
  // Each number has its own file in the send folder and its own log row, so neither hand-over
  // replaced the other.
  for (const char* number : {"1234567800261213A001", "1234567800261213A002"}) {
    EXPECT_TRUE(LocalFileExists(sendFolder + GTMFileName("12345678", "87654321", number, "DBD"))) << number;
    EXPECT_EQ(LogColumn(number, "XMode"), "XGTM");
    EXPECT_EQ(LogColumn(number, "RXMode"), "XG02");
  }
}

// In the XML form the open data file travels in the exchange form as UTF-8,
// under a number of its own.
TEST_P(MessageDispatchTest, GtmXmlHandOverIsTheExchangeFormInUtf8) {
  Global.WindowsPath = Folder();
  const std::string sendFolder = AddGtmAccount("Xml", "XML", Folder());
  GtmAccount account;
  std::string error;
  ASSERT_TRUE(LoadGtmAccount("Xml", account, error)) << Big5ToUtf8(error);
  // The header holds the name in Big5. The search further down uses the UTF-8 literal, which would
  // not match if the bytes were copied as they are.
  SetHeader(kCustomerField, "台北貿易"_b5);
  SendGTMFile(run, account);
  SendGTMFile(run, account);
  EXPECT_EQ(run.MessageCount, 2);
  for (const char* number : {"1234567800261213A001", "1234567800261213A002"}) {
    std::string xml;
    ASSERT_TRUE(ReadWholeFile(sendFolder + GTMFileName("12345678", "87654321", number, "XML"), xml))
        << number;
    EXPECT_NE(xml.find("<VYRDBDFiles>"), std::string::npos);
    EXPECT_NE(xml.find("</VYRDBDFiles>"), std::string::npos);
    EXPECT_NE(xml.find("台北貿易"), std::string::npos) << "the file is UTF-8";
    EXPECT_EQ(LogColumn(number, "XMode"), "XGTM");
  }
  // The name of the account used is kept for the next time. The insurance test expects its account
  // under another key, so the two choices do not disturb each other.
  EXPECT_EQ(ReadSystemINI("System", "GTMDefaultID"), "Xml");
}

// An insurance proposal goes to GTM written from its template under a GTM
// name, logged as a policy, and remembers its account; a refused warning
// sends nothing.
TEST_P(MessageDispatchTest, GtmInsuranceProposalIsWrittenFromItsTemplate) {
  Global.WindowsPath = Folder();
  const std::string sendFolder = AddGtmAccount("Ins", "INS", Folder());
  GtmAccount account;
  std::string error;
  // With the last argument set, the insurance account is asked for, and an empty name is answered
  // with a text of its own.
  EXPECT_FALSE(LoadGtmAccount("", account, error, true));
  EXPECT_EQ(Big5ToUtf8(error), "沒有設定 GTM 傳送保單的帳號 !");
  ASSERT_TRUE(LoadGtmAccount("Ins", account, error, true)) << Big5ToUtf8(error);
  bool warn = true;
  // Stands in for the check of the proposal. It lets the check pass but raises a warning as long
  // as warn is set, and this leads to the question whether to go on.
  hooks.Install(&ETradeCheckHooks::CheckKind, [&](const std::string& kind, CheckMemo& memo, KindParameters&) {
    EXPECT_EQ(kind, "Cargo");
    if (warn) memo.WarningFound = true;
    return true;
  });
  // The answer No is laid ready before the send that asks. The second send raises no warning, so
  // it needs no answer.
  ui->Answer(mrNo);
  SendGTMFile(run, account);
  EXPECT_EQ(run.MessageCount, 0);
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_EQ(ui->Texts()[0], "檢查 電子要保書 時，發現有 [警告性] 的錯誤 !\r\n\r\n是否要繼續傳送 ?");
  warn = false;
  SendGTMFile(run, account);
  EXPECT_EQ(run.MessageCount, 1);
  // Unlike the data files, a proposal goes out under the number already in the header.
  const std::string number = "1234567800261213A500";
  const std::string file = sendFolder + GTMFileName("12345678", "87654321", number, "XML");
  EXPECT_EQ(run.LastFile, file);
  std::string xml;
  ASSERT_TRUE(ReadWholeFile(file, xml));
  EXPECT_NE(xml.find("<No>" + number + "</No>"), std::string::npos) << xml;
  EXPECT_EQ(LogColumn(number, "XMode"), "保單");
  EXPECT_EQ(LogColumn(number, "RXMode"), "XS02");
  EXPECT_EQ(LastLine(), "傳送Dorvel電子要保書 成功。");
  EXPECT_EQ(ReadSystemINI("System", "GTMDefaultINS"), "Ins");
  // Without a DTX folder the program's own one serves when it holds the
  // template; without either the send stops.
  run.Settings.DTXPath.clear();
  // This folder holds no template, so the fallback fails as well and the count stays at the one
  // proposal sent before.
  Global.ProgramPath = Folder() + "program/";
  SendGTMFile(run, account);
  EXPECT_EQ(ui->Texts().back(), "尚未設定 DTX 資料夾 !");
  EXPECT_EQ(run.MessageCount, 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, MessageDispatchTest, ::testing::Values("SQLite", "MariaDB"), EngineName);

// Needs only the test folder for its files and no message run, so it is kept apart from the send
// fixture.
class CompareX101Test : public ProgramTest {};

// True means that there is nothing to show the user. Indentation, the print remark and the content
// of InformationType do not count as differences, and a missing backup gives nothing to compare
// with. Only the changed exporter name in the third file makes the answer false.
TEST_F(CompareX101Test, DifferingBlocksAreListedWithMarks) {
  const std::string earlier = WriteFile(
      "a.xml",
      "<X101>\r\n<Exporter>\r\n<Name>ACME</Name>\r\n</Exporter>\r\n<fc:PrintRemark>x</fc:PrintRemark>\r\n"
      "<Remarks>\r\n<InformationType>1</InformationType>\r\n</Remarks>\r\n</X101>\r\n");
  const std::string same = WriteFile(
      "b.xml",
      "<X101>\r\n<Exporter>\r\n  <Name>ACME</Name>\r\n</Exporter>\r\n<fc:PrintRemark>y</fc:PrintRemark>\r\n"
      "<Remarks>\r\n<InformationType>2</InformationType>\r\n</Remarks>\r\n</X101>\r\n");
  const std::string other = WriteFile(
      "c.xml",
      "<X101>\r\n<Exporter>\r\n<Name>OTHER</Name>\r\n</Exporter>\r\n<Remarks>\r\n</Remarks>\r\n</X101>\r\n");
  std::vector<std::string> a, b;
  EXPECT_TRUE(CompareX101WithBackup(earlier, same, a, b));
  EXPECT_TRUE(a.empty());
  EXPECT_TRUE(CompareX101WithBackup(earlier, Folder() + "missing.xml", a, b));
  EXPECT_FALSE(CompareX101WithBackup(earlier, other, a, b));
  // The heading is filled up to the same 100 characters as the closing rule: five for the number
  // part and 95 dashes.
  const std::string head = "-- 1 " + std::string(95, '-');
  // The whole block around the difference is listed. The mark is three characters wide, like the
  // blanks before the other lines, so the texts stay in line. The remark and the information type,
  // absent from the third file, are not listed.
  const std::vector<std::string> expectedA = {head, "   <Exporter>", "[*]<Name>ACME</Name>", "   </Exporter>",
                                              std::string(100, '-')};
  const std::vector<std::string> expectedB = {head, "   <Exporter>", "[*]<Name>OTHER</Name>",
                                              "   </Exporter>", std::string(100, '-')};
  EXPECT_EQ(a, expectedA);
  EXPECT_EQ(b, expectedB);
}

}  // namespace
}  // namespace vyr::test
