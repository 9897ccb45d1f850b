#include "edi/etrade/transport/CustomerFtpUploadLink.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/system/AtomicFile.h"
#include "platform/text/TextCodec.h"
#include "support/FtpTestServer.h"
#include "support/TestServices.h"

namespace vyr::test {
namespace {

namespace fs = std::filesystem;

TEST(CustomerFtpHostTest, HostAndFolder) {
  struct Case {
    const char* text;
    const char* host;
    const char* folder;
  } const cases[] = {
      {"ftp.example", "ftp.example", "/"},
      {"ftp.example\\in\\2026\\", "ftp.example", "/in/2026"},
      {" ftp.example/in/ ", "ftp.example", "/in"},
  };
  for (const Case& c : cases) {
    std::string host, folder;
    SplitFtpHostFolder(c.text, host, folder);
    EXPECT_EQ(host, c.host) << c.text;
    EXPECT_EQ(folder, c.folder) << c.text;
  }
}

class CustomerFtpUploadTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    fs::create_directories(FolderPath() / "ftp/in");
    server = std::make_unique<FtpTestServer>((FolderPath() / "ftp").string());
    if (!server->Available()) GTEST_SKIP() << "python3-pyftpdlib is not installed";
    upload.File = WriteFile("A1150001.DBD", "data");
    upload.Host = "127.0.0.1\\in\\";
    upload.Port = std::to_string(server->Port());
    upload.User = FtpTestServer::kUser;
    upload.Password = FtpTestServer::kPassword;
  }
  std::unique_ptr<FtpTestServer> server;
  CustomerFtpUpload upload;
};

// The file replaces an older one of its name in the folder, in either mode.
TEST_F(CustomerFtpUploadTest, UploadsIntoTheFolder) {
  WriteFile("ftp/in/A1150001.DBD", "older and longer");
  for (const bool passive : {true, false}) {
    const FtpUploadOutcome outcome = UploadFileToFtp(upload, passive);
    EXPECT_EQ(outcome.Code, 0) << outcome.Message;
    std::string sent;
    EXPECT_TRUE(ReadWholeFile(Folder() + "ftp/in/A1150001.DBD", sent));
    EXPECT_EQ(sent, "data");
  }
}

// A data file saved to the host leaves its work root as a temporary file and
// arrives under the name it was saved as.
TEST_F(CustomerFtpUploadTest, TheFileArrivesUnderTheNameGivenForTheHost) {
  CustomerFtpUpload saved = upload;
  saved.File = WriteFile("tmp_A1150009.DBD", "saved");
  saved.RemoteName = "A1150009.DBD";
  EXPECT_EQ(SendFilesToFtp(saved, {saved.File}), 0);
  std::string sent;
  EXPECT_TRUE(ReadWholeFile(Folder() + "ftp/in/A1150009.DBD", sent));
  EXPECT_EQ(sent, "saved");
  EXPECT_FALSE(fs::exists(FolderPath() / "ftp/in/tmp_A1150009.DBD"));
}

TEST_F(CustomerFtpUploadTest, Failures) {
  CustomerFtpUpload noFolder = upload;
  noFolder.Host = "127.0.0.1/out";
  EXPECT_EQ(UploadFileToFtp(noFolder, true).Code, 4);
  CustomerFtpUpload refused = upload;
  refused.Password = "wrong";
  const FtpUploadOutcome login = UploadFileToFtp(refused, true);
  EXPECT_EQ(login.Code, 4);
  EXPECT_EQ(login.Message.rfind(Utf8ToBig5("登入 FTP 時發生錯誤 !"), 0), 0u);
  CustomerFtpUpload missing = upload;
  missing.File = Folder() + "none.DBD";
  EXPECT_EQ(UploadFileToFtp(missing, true).Code, 6);
  EXPECT_FALSE(fs::exists(FolderPath() / "ftp/in/A1150001.DBD"));
  EXPECT_FALSE(fs::exists(FolderPath() / "ftp/out"));
}

// The folder is named from the server's root and entered whatever folder
// the login starts in; the server's current folder must then be the one
// asked for, letter case aside; with no folder the login must start at the
// root.
TEST_F(CustomerFtpUploadTest, TheFolderIsEnteredFromTheRootAndCheckedAsTheServerNamesIt) {
  fs::create_directories(FolderPath() / "ftp/OUT");
  fs::create_directories(FolderPath() / "ftp/home/me");
  const struct {
    const char* Login;
    bool IgnoreCase;
    const char* Host;
    int Code;
    const char* Arrives;
  } cases[] = {
      {"/home/me", false, "127.0.0.1/in", 0, "ftp/in/A1150001.DBD"},
      {"/", true, "127.0.0.1/Out/", 0, "ftp/OUT/A1150001.DBD"},
      {"/home/me", false, "127.0.0.1", 4, nullptr},
      {"/", false, "127.0.0.1/Out", 4, nullptr},
      {"/", false, "127.0.0.1", 0, "ftp/A1150001.DBD"},
  };
  for (const auto& c : cases) {
    for (const char* arrived : {"ftp/in/A1150001.DBD", "ftp/OUT/A1150001.DBD", "ftp/A1150001.DBD"})
      fs::remove(FolderPath() / arrived);
    FtpTestServer odd((FolderPath() / "ftp").string(), c.Login, c.IgnoreCase);
    ASSERT_TRUE(odd.Available());
    CustomerFtpUpload to = upload;
    to.Host = c.Host;
    to.Port = std::to_string(odd.Port());
    const FtpUploadOutcome outcome = UploadFileToFtp(to, true);
    EXPECT_EQ(outcome.Code, c.Code) << c.Login << " " << c.Host << " " << outcome.Message;
    if (c.Arrives) {
      EXPECT_TRUE(fs::exists(FolderPath() / c.Arrives)) << c.Host;
    }
    if (c.Code == 4 && std::string(c.Host) == "127.0.0.1") {
      EXPECT_EQ(outcome.Message, Utf8ToBig5("連不上 FTP 的 / 資料夾 !"));
    }
  }
}

// The upload window's entry takes a list of files to one folder: each goes
// in turn, and the first failure ends the list with its warning, naming
// through sent what went.
TEST_F(CustomerFtpUploadTest, FileListGoesUntilAFailure) {
  const std::string second = WriteFile("A1150002.DBD", "more");
  std::vector<std::string> sent;
  EXPECT_EQ(SendFilesToFtp(upload, {upload.File, second}, &sent), 0);
  EXPECT_EQ(sent, (std::vector<std::string>{upload.File, second}));
  EXPECT_TRUE(fs::exists(FolderPath() / "ftp/in/A1150002.DBD"));
  sent.clear();
  EXPECT_EQ(SendFilesToFtp(upload, {upload.File, Folder() + "none.DBD", second}, &sent), 6);
  EXPECT_EQ(sent, std::vector<std::string>{upload.File});
  EXPECT_EQ(ui->Texts().back(), "找不到要上載的檔案 !");
}

}  // namespace
}  // namespace vyr::test
