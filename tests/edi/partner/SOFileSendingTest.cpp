/*
 * Drives the sending and producing of SO files through real folders, real tables and an FTP server
 * on the loopback address, then checks what lies on disk, on the server and in the recorded
 * messages. The fixture supplies forwarder folders and an empty account table, so a test adds an
 * account only when it wants the login to be tried. A test that uploads starts the server first,
 * because its port number goes into the account or the session. Sending is checked both as a whole
 * and through the single-file upload step; producing runs with and without a page composer.
 */
#include "edi/partner/SOFileSending.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/Global.h"
#include "common/WorkTables.h"
#include "common/printing/PageCounts.h"
#include "common/system/VanAccounts.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Table.h"
#include "platform/net/FtpSession.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"
#include "support/FtpTestServer.h"

namespace vyr {
namespace {

using namespace literals;

namespace fs = std::filesystem;

// Binary mode keeps line ends as they are. A file that can't be opened gives an empty string, so a
// match with non-empty text also proves that the file exists.
std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The forwarders' folders in the program folder, their accounts in XFTPID
// and a real FTP server on the loopback address.
class SOFileSendingTest : public test::MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    // The table starts empty, which is what the test without an account relies on.
    db->CreateTable(*TableCatalogue().Find("XFTPID"));
    // "site" becomes the server's root and the other two are local source folders. No Backup
    // folder is made here, so finding one later shows that the sending made it.
    fs::create_directories(FolderPath() / "site");
    fs::create_directories(FolderPath() / "Quenmar");
    fs::create_directories(FolderPath() / "Velkor");
  }
  // False means the server can't run here and the caller skips its test. Call this before
  // AddAccount with port 0, which reads the port from server_.
  bool StartServer() {
    server_ = std::make_unique<test::FtpTestServer>((FolderPath() / "site").string());
    return server_->Available();
  }
  // port 0: the loopback server's.
  void AddAccount(const std::string& name, int port = 0) {
    Table accounts("XFTPID");
    accounts.Open();
    accounts.Append();
    accounts.FieldByName("VAN").SetAsString("4");
    accounts.FieldByName("XMode").SetAsString("All");
    accounts.FieldByName("CName").SetAsString(name);
    accounts.FieldByName("LoginID").SetAsString(test::FtpTestServer::kUser);
    // A port other than 0 leaves server_ untouched, so a test can add an account without a running
    // server.
    accounts.FieldByName("Port").SetAsInteger(port ? port : server_->Port());
    accounts.FieldByName("TX").SetAsString("T");
    accounts.Post();
    // The password is stored apart from the row, under the same VAN and login as the row holds. A
    // failing ASSERT here leaves only this helper, not the test that called it.
    ASSERT_TRUE(WriteVanPassword("4", test::FtpTestServer::kUser, test::FtpTestServer::kPassword));
  }
  const SOForwarder& Quenmar() { return *FindSOForwarder("Quenmar"); }
  const SOForwarder& Velkor() { return *FindSOForwarder("Velkor"); }
  std::unique_ptr<test::FtpTestServer> server_;
};

TEST_F(SOFileSendingTest, ThePairGoesUpXmlFirstAndOnlyFilesThatWentUpMoveToBackup) {
  if (!StartServer()) GTEST_SKIP() << "python3-pyftpdlib is not installed";
  // AddAccount writes no host into the row; the address to connect to is set here.
  Global.MorvekFTPIP = "127.0.0.1";
  AddAccount("Quenmar");
  WriteFile("Quenmar/SO_001.xml", "<SO>1</SO>");
  WriteFile("Quenmar/SO_001.pdf", "%PDF-1");
  WriteFile("Quenmar/SO_002.xml", "<SO>2</SO>");  // no PDF
  WriteFile("Quenmar/notes.txt", "left");
  // The listing also holds files that can't be sent. Upper case sorts before lower case, which
  // puts notes.txt last.
  const std::vector<std::string> files = ListSOFiles(Quenmar());
  EXPECT_EQ(files, (std::vector<std::string>{"SO_001.pdf", "SO_001.xml", "SO_002.xml", "notes.txt"}));
  std::vector<std::size_t> shown;
  // The result is false although the pair goes up, because two of the four listed files stay
  // behind.
  EXPECT_FALSE(SendSOFiles(Quenmar(), files, [&](std::size_t index) { shown.push_back(index); }));
  // The callback runs for unsent files too: four calls for four files, of which two are sent.
  EXPECT_EQ(shown.size(), 4u);
  EXPECT_EQ(Contents(FolderPath() / "site/SO_001.xml"), "<SO>1</SO>");
  EXPECT_EQ(Contents(FolderPath() / "site/SO_001.pdf"), "%PDF-1");
  EXPECT_EQ(Contents(FolderPath() / "Quenmar/Backup/SO_001.xml"), "<SO>1</SO>");
  EXPECT_TRUE(fs::exists(FolderPath() / "Quenmar/Backup/SO_001.pdf"));
  // No temporary name is left on the server, nothing unsent went anywhere.
  for (const auto& entry : fs::directory_iterator(FolderPath() / "site"))
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
  EXPECT_FALSE(fs::exists(FolderPath() / "site/SO_002.xml"));
  EXPECT_TRUE(fs::exists(FolderPath() / "Quenmar/SO_002.xml"));
  EXPECT_TRUE(fs::exists(FolderPath() / "Quenmar/notes.txt"));
  // Files left behind show only in the return value; no message is raised for them.
  EXPECT_TRUE(ui->Messages().empty());

  // With the two leftovers gone, the next run can send its whole list and return true.
  fs::remove(FolderPath() / "Quenmar/SO_002.xml");
  fs::remove(FolderPath() / "Quenmar/notes.txt");
  // Upper-case extensions count as a pair as well, and for Quenmar the name reaches the server
  // unchanged.
  WriteFile("Quenmar/SO_003.XML", "<SO>3</SO>");
  WriteFile("Quenmar/SO_003.PDF", "%PDF-3");
  EXPECT_TRUE(SendSOFiles(Quenmar(), ListSOFiles(Quenmar())));
  EXPECT_TRUE(fs::exists(FolderPath() / "site/SO_003.PDF"));
}

// Works on a session of its own instead of SendSOFiles, so the commands sent can be traced and no
// account row is needed.
TEST_F(SOFileSendingTest, TheUploadRunsUnderATemporaryNameAndARefusedRenameKeepsTheFile) {
  if (!StartServer()) GTEST_SKIP() << "python3-pyftpdlib is not installed";
  WriteFile("Velkor/V_SO_1.pdf", "%PDF-V");
  FtpSite site;
  site.Host = "127.0.0.1";
  site.Port = server_->Port();
  site.User = test::FtpTestServer::kUser;
  site.Password = test::FtpTestServer::kPassword;
  site.TryTls = true;  // the loopback server offers no TLS: plain FTP goes on
  FtpSession session(site);
  std::vector<std::string> trace;
  session.Trace = [&](const std::string& line) { trace.push_back(line); };
  ASSERT_TRUE(session.Connect()) << session.Error();
  const std::string folder = Folder() + "Velkor/";
  // The temporary name replaces the extension with ".tmp" and the time down to milliseconds, so
  // V_SO_1.pdf goes up as V_SO_1.tmp120000000 and gets its real name only after the transfer.
  ASSERT_TRUE(UploadAndBackup(session, folder, "V_SO_1.pdf"));
  // The clock stands at 12:00:00.000.
  EXPECT_NE(std::find(trace.begin(), trace.end(), "RNFR /V_SO_1.tmp120000000"), trace.end());
  EXPECT_NE(std::find(trace.begin(), trace.end(), "RNTO /V_SO_1.pdf"), trace.end());
  EXPECT_TRUE(fs::exists(FolderPath() / "Velkor/Backup/V_SO_1.pdf"));

  // A folder of the final name on the server refuses the rename.
  fs::create_directories(FolderPath() / "site/V_SO_2.pdf");
  WriteFile("Velkor/V_SO_2.pdf", "%PDF-2");
  // The same session is used again. The transfer itself can succeed here; it is the rename that
  // fails and makes the result false.
  EXPECT_FALSE(UploadAndBackup(session, folder, "V_SO_2.pdf"));
  ASSERT_EQ(ui->Messages().size(), 1u);
  // rfind with position 0 tests for a prefix. The text after the blank line is left unchecked.
  EXPECT_EQ(ui->Messages()[0].Text.rfind("上載檔案時發生錯誤(Rename) !\r\n\r\n", 0), 0u)
      << ui->Messages()[0].Text;
  // The file must stay in its source folder, since the move to Backup depends on the rename and a
  // later run can then send it again.
  EXPECT_TRUE(fs::exists(FolderPath() / "Velkor/V_SO_2.pdf"));
  EXPECT_FALSE(fs::exists(FolderPath() / "Velkor/Backup/V_SO_2.pdf"));
}

TEST_F(SOFileSendingTest, NoAccountOrAFailedLoginSendsNothing) {
  WriteFile("Velkor/V_SO_1.PDF", "%PDF-V");
  WriteFile("Velkor/V_SO_1.XML", "<SO/>");
  WriteFile("Velkor/keep.Xml", "<SO/>");
  // Velkor's upper-case extensions become lower case on disk; others stay.
  EXPECT_EQ(ListSOFiles(Velkor()), (std::vector<std::string>{"V_SO_1.pdf", "V_SO_1.xml", "keep.Xml"}));
  // The account table is still empty, so sending stops with the account message before any
  // connection.
  EXPECT_FALSE(SendSOFiles(Velkor(), ListSOFiles(Velkor())));
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(ui->Messages()[0].Text, "找不到 FTP 帳號！");

  // Port 1 of the loopback address refuses the connection, in either mode.
  Global.MorvekFTPIP = "127.0.0.1";
  AddAccount("VELKOR", 1);
  EXPECT_FALSE(SendSOFiles(Velkor(), ListSOFiles(Velkor())));
  // The second message is about the login, so this time the account was found and the connection
  // failed.
  ASSERT_EQ(ui->Messages().size(), 2u);
  EXPECT_EQ(ui->Messages()[1].Text.rfind("登入 FTP 時發生錯誤 !\r\n\r\n", 0), 0u);
  // All three files are still listed, and no Backup folder is made when the login fails.
  EXPECT_EQ(ListSOFiles(Velkor()).size(), 3u);
  EXPECT_FALSE(fs::exists(FolderPath() / "Velkor/Backup"));
}

// Writes a PDF for the forms it knows, nothing for any other.
class FormsComposer : public PageComposer {
 public:
  explicit FormsComposer(const PageComposerRequest& request) : request_(request) {}
  // Accepts a request for exactly one known form. False stands for a PDF that can't be made, as
  // with "PL9" below.
  bool ComposePages() override {
    return request_.FormNames.size() == 1 &&
           (request_.FormNames[0] == "SOVELK" || request_.FormNames[0] == "INV2");
  }
  int PageCount() const override { return 1; }
  // The form name goes into the file, so the test can tell which form produced it.
  bool ExportPagesToFile(const std::string& fileName, int) override {
    std::ofstream(ToFsPath(fileName), std::ios::binary) << "%PDF " << request_.FormNames[0];
    return true;
  }

 private:
  PageComposerRequest request_;
};

// The SO XML comes from the export format of its code over the open data
// file; its PDF, and Velkor's invoice and packing PDFs, from their forms.
TEST_F(SOFileSendingTest, TheSOFilesComeFromTheFormatAndTheFormsAndAFailedPdfTakesTheXmlAway) {
  // The folder has to exist before CreateEntry puts the data file there.
  Global.WorkDataPath = Folder() + "work/";
  fs::create_directories(ToFsPath(Global.WorkDataPath));
  test::CreateEntry(Global.WorkDataPath);
  db->CreateTable(*TableCatalogue().Find("ExpMsg"));
  db->CreateTable(*TableCatalogue().Find("ExpApp"));
  // Each format needs a row in ExpMsg and its fields in ExpApp, tied together by Code. One field
  // with the fixed text "<SO>" is enough to produce a data file.
  for (const char* code : {"QUENSO", "VELKSO"}) {
    Table formats("ExpMsg");
    formats.Open();
    test::AppendRow(formats, {{"Code", Variant(code)}, {"CName", Variant("SO")}});
    Table fields("ExpApp");
    fields.Open();
    test::AppendRow(fields, {{"Code", Variant(code)},
                             {"SEQ", Variant(10)},
                             {"CName", Variant("F1")},
                             {"Length", Variant(4)},
                             {"Attribute", Variant(std::string("X"))},
                             {"FixString", Variant(std::string("<SO>"))},
                             {"Type", Variant(std::string(" "))},
                             {"Width", Variant(4)}});
  }
  // The bare name of the open data file becomes the name of the output: Q_SO_1 gives Q_SO_1.pdf in
  // the export folder.
  Global.OpenDataBareName = "Q_SO_1";
  Global.Settings.Texts["ExportPath"] = Folder() + "Quenmar/";
  // Without a composer no PDF comes: the XML goes again.
  EXPECT_FALSE(ProduceSOFiles(Quenmar(), {}));
  ASSERT_EQ(ui->Texts().size(), 1u);
  // Folder() is Big5 while the recorded text is UTF-8, hence the conversion before comparing.
  EXPECT_EQ(ui->Texts()[0], Big5ToUtf8(Folder()) + "Quenmar/Q_SO_1.pdf\r\n資料檔匯出失敗 !");
  EXPECT_TRUE(ListSOFiles(Quenmar()).empty());

  InstallPageComposerFactory(
      [](const PageComposerRequest& request) { return std::make_unique<FormsComposer>(request); });
  Global.OpenDataBareName = "V_SO_1";
  Global.Settings.Texts["ExportPath"] = Folder() + "Velkor/";
  SOExtraForms extras;
  extras.Invoice = extras.Package = true;
  // The spaces must be trimmed on the way, because the composer knows only the exact name "INV2".
  extras.InvoiceForm = " INV2 ";
  extras.PackageForm = "PL9";
  // True although the packing PDF fails: a failed extra form is reported but doesn't undo the SO
  // files.
  EXPECT_TRUE(ProduceSOFiles(Velkor(), extras));
  // Removed before the ASSERT further down, which could end the test early and leave the factory
  // installed for later tests.
  InstallPageComposerFactory(nullptr);
  // V_IV_1.pdf takes its name from V_SO_1 with "_SO_" replaced by "_IV_". V_PL_1.pdf is missing
  // because its form is unknown.
  EXPECT_EQ(ListSOFiles(Velkor()), (std::vector<std::string>{"V_IV_1.pdf", "V_SO_1.TXT", "V_SO_1.pdf"}));
  EXPECT_EQ(Contents(FolderPath() / "Velkor/V_IV_1.pdf"), "%PDF INV2");
  EXPECT_EQ(Global.Settings.Text("QJVInvoiceForm"), "INV2");
  // A form name is remembered when its PDF was made; the failed "PL9" is not kept.
  EXPECT_EQ(Global.Settings.Text("QJVPackageForm"), "");
  ASSERT_EQ(ui->Texts().size(), 2u);
  EXPECT_EQ(ui->Texts()[1], Big5ToUtf8(Folder()) + "Velkor/V_PL_1.pdf\r\n資料檔匯出失敗 !");
}

TEST_F(SOFileSendingTest, TheTransferModeFollowsTheSettingsAndAsksWhenBothAreOn) {
  const struct {
    // With both XSea switches off the Morvek switch decides. A single XSea switch overrides it,
    // and with both on the user is asked: mrYes expects active mode, mrNo passive.
    bool MorvekPassive, XPassive, XActive;
    // 0 marks a case in which no question is expected, so no answer is prepared.
    int Answer;
    bool Passive;
  } cases[] = {{true, false, false, 0, true},     {false, false, false, 0, false},
               {true, false, true, 0, false},     {false, true, false, 0, true},
               {false, true, true, mrYes, false}, {true, true, true, mrNo, true}};
  for (const auto& c : cases) {
    // All three switches are set in each round, so nothing carries over from the case before.
    Global.Settings.Switches["MorvekFTPPassive"] = c.MorvekPassive;
    Global.Settings.Switches["XSeaFTPPassiveMode"] = c.XPassive;
    Global.Settings.Switches["XSeaFTPActiveMode"] = c.XActive;
    if (c.Answer) ui->Answer(c.Answer);
    EXPECT_EQ(ChooseSOPassiveMode(), c.Passive) << c.MorvekPassive << c.XPassive << c.XActive;
  }
  EXPECT_EQ(SOCompanionPdf("/p/Velkor/A_SO_1.pdf", "_IV_"), "/p/Velkor/A_IV_1.pdf");
  // The replacement covers each "_SO_" in the file name but leaves the folder alone, even when the
  // folder's name contains it.
  EXPECT_EQ(SOCompanionPdf("/p/Velkor_SO_/A_SO_1_SO_.pdf", "_PL_"), "/p/Velkor_SO_/A_PL_1_PL_.pdf");
  // Without "_SO_" the SO PDF itself would be written over.
  EXPECT_EQ(SOCompanionPdf("/p/Velkor/A1.pdf", "_IV_"), "");
}

}  // namespace
}  // namespace vyr
