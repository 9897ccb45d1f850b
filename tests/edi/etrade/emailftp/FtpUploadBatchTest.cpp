#include "edi/etrade/emailftp/FtpUploadBatch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/Global.h"
#include "common/system/FtpSitePasswords.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"
#include "support/FtpTestServer.h"

namespace vyr::test {
using namespace literals;

namespace {

class FtpUploadBatchTest : public MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    Global.WindowsPath = Folder() + "cfg/";
    for (const char* folder : {"cfg", "local", "site/in"})
      std::filesystem::create_directories(FolderPath() / folder);
    for (const char* table : {"EMailFTP", "EmailLog"}) db->CreateTable(*TableCatalogue().Find(table));
    server_ = std::make_unique<FtpTestServer>((FolderPath() / "site").string());
    if (!server_->Available()) GTEST_SKIP() << "python3-pyftpdlib is not installed";
    ASSERT_TRUE(WriteFtpSitePassword("SITE", FtpTestServer::kPassword));
    files_ = {WriteFile("local/A01.DBD", "first file"), WriteFile("local/A02.PDF", "the second file")};
  }

  FtpBookEntry Site(const std::string& address, const std::string& user = FtpTestServer::kUser) const {
    return {"SITE", address, user, "Port: " + std::to_string(server_->Port())};
  }

  std::string ServerFile(const std::string& path) const {
    std::ifstream in(FolderPath() / "site" / path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  std::vector<std::string> LogAddresses() {
    Query rows;
    rows.SetSQL("Select `Address` From `EmailLog` Order By `FileName`");
    rows.Open();
    std::vector<std::string> addresses;
    for (; !rows.Eof(); rows.Next()) addresses.push_back(rows.FieldByName("Address").AsString());
    return addresses;
  }

  std::unique_ptr<FtpTestServer> server_;
  std::vector<std::string> files_;
};

// A host with a backslash and a folder uploads into that folder; each file is
// checked by listing and logged with its place.
TEST_F(FtpUploadBatchTest, UploadsEveryFileIntoTheSiteFolderAndLogsIt) {
  FtpUploadBatch batch(Site("127.0.0.1\\in"), true, 5000);
  std::vector<std::string> statuses;
  batch.Status = [&](const std::string& text) { statuses.push_back(text); };
  const FtpUploadReport report = batch.Run(files_, false);
  EXPECT_EQ(report.SentFiles, files_);
  EXPECT_EQ(FtpUploadSummary(report), "成功傳送了 2 個檔案。"_b5);
  EXPECT_EQ(ServerFile("in/A01.DBD"), "first file");
  EXPECT_EQ(ServerFile("in/A02.PDF"), "the second file");
  EXPECT_EQ(LogAddresses(), (std::vector<std::string>(2, "上載至 127.0.0.1/in"_b5)));
  EXPECT_EQ(statuses.front(), "已連結主機。"_b5);
  EXPECT_EQ(statuses.back(), "已和主機斷線。"_b5);
}

// The speed line: KB per second with two decimals and the time left at that
// speed, none while the clock has not moved.
TEST(FtpSpeedTextTest, SpeedAndTimeLeft) {
  const struct {
    std::int64_t Done, Total;
    double Seconds;
    const char* Text;
  } cases[] = {
      {2048, 4096, 1, "速度 2.00 KB/s; 時間 0:0:1"},
      {1024, 1024 * 7262, 1, "速度 1.00 KB/s; 時間 2:1:1"},
      {512, 4096, 0, "速度 0.00 KB/s; 時間 "},
      {3000, 3000, 2, "速度 1.46 KB/s; 時間 0:0:0"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FtpSpeedText(c.Done, c.Total, c.Seconds), Utf8ToBig5(c.Text)) << c.Text;
}

// A refused login and a missing folder end the run before any file, with the
// summary that nothing went; a failing upload whose name the server lists as
// something else (a folder, an older file) does not count even when upload
// errors are ignored.
TEST_F(FtpUploadBatchTest, FailuresAreCollectedAndNothingFalseCounts) {
  struct Case {
    FtpBookEntry site;
    std::string firstLine;
  } cases[] = {
      {Site("127.0.0.1/in", "intruder"), "連接至主機失敗 !"_b5},
      {Site("127.0.0.1/none"), "切換資料夾 [none] 失敗 !"_b5},
  };
  for (const Case& c : cases) {
    FtpUploadBatch batch(c.site, true, 5000);
    const FtpUploadReport report = batch.Run(files_, false);
    const std::string summary = FtpUploadSummary(report);
    EXPECT_EQ(summary.substr(0, c.firstLine.size()), c.firstLine);
    EXPECT_NE(summary.find("共有 2 個檔案需傳輸，"_b5), std::string::npos);
    EXPECT_NE(summary.find("全部檔案傳送失敗 !"_b5), std::string::npos);
  }
  EXPECT_TRUE(LogAddresses().empty());

  std::filesystem::create_directories(FolderPath() / "site/in/A01.DBD");
  FtpUploadBatch batch(Site("127.0.0.1/in"), true, 5000);
  const FtpUploadReport report = batch.Run(files_, true);
  EXPECT_EQ(report.SentFiles, std::vector<std::string>{files_[1]});
  EXPECT_EQ(report.Message, "檔案 [A01.DBD] 查看檔案失敗 !"_b5 + "\r\n");
  EXPECT_NE(FtpUploadSummary(report).find("部份檔案傳送失敗 !"_b5), std::string::npos);
  EXPECT_EQ(LogAddresses(),
            (std::vector<std::string>{"檔案 [A01.DBD] 查看檔案失敗 !"_b5, "上載至 127.0.0.1/in"_b5}));
}

// The site's folder is named from the server's root, also when the login
// starts in a folder of its own; a site without a folder takes the root.
TEST_F(FtpUploadBatchTest, TheFolderIsNamedFromTheRootWhereverTheLoginStarts) {
  std::filesystem::create_directories(FolderPath() / "site/home/me");
  FtpTestServer below((FolderPath() / "site").string(), "/home/me", false);
  ASSERT_TRUE(below.Available());
  for (const char* address : {"127.0.0.1/in", "127.0.0.1"}) {
    FtpUploadBatch batch({"SITE", address, FtpTestServer::kUser, "Port: " + std::to_string(below.Port())},
                         true, 5000);
    const FtpUploadReport report = batch.Run(files_, false);
    EXPECT_EQ(report.SentFiles, files_) << address << " " << report.Message;
  }
  EXPECT_EQ(ServerFile("in/A01.DBD"), "first file");
  EXPECT_EQ(ServerFile("A02.PDF"), "the second file");
  EXPECT_FALSE(std::filesystem::exists(FolderPath() / "site/home/me/A01.DBD"));
}

// A stop during the run ends the list: the file that finished counts, the
// rest stays unsent, and the summary counts what went.
TEST_F(FtpUploadBatchTest, AStopEndsTheListAndTheSummaryCountsWhatWent) {
  FtpUploadBatch batch(Site("127.0.0.1/in"), false, 5000);
  batch.Status = [&](const std::string& text) {
    if (text == "傳輸結束..."_b5) batch.Stop();
  };
  const FtpUploadReport report = batch.Run(files_, false);
  EXPECT_TRUE(report.Stopped);
  EXPECT_EQ(report.SentFiles, std::vector<std::string>{files_[0]});
  EXPECT_FALSE(std::filesystem::exists(FolderPath() / "site/in/A02.PDF"));
  const std::string summary = FtpUploadSummary(report);
  EXPECT_NE(summary.find("被使用者中止。"_b5), std::string::npos);
  EXPECT_NE(summary.find("只有 1 個檔傳送成功。"_b5 + "\r\n\r\n" + "部份檔案傳送失敗 !"_b5),
            std::string::npos);
}

}  // namespace
}  // namespace vyr::test
