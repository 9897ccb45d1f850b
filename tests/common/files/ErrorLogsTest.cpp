/*
 * Checks the exact bytes of the error log and the access log, the texts made from socket error
 * messages, and what is kept of host addresses that arrive in a reply. The log tests set the
 * clock, write through the logging calls and read the whole file back, so line ends and separators
 * count as well. The fixture directs the program path to the test's own folder and clears the last
 * announcement before each test.
 */
#include "common/files/ErrorLogs.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/Global.h"
#include "common/files/FileHelpers.h"
#include "common/system/HostAddresses.h"
#include "common/system/SocketErrors.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/DateTime.h"
#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

class ErrorLogsTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    Global.ProgramPath = Folder();
    // The last announcement outlives the call that recorded it, so one left by an earlier test
    // would break the checks for empty addresses.
    ClearHostAnnouncement();
  }
  std::string Read(const std::string& path) {
    std::string bytes;
    ReadWholeFile(path, bytes);
    return bytes;
  }
};

TEST_F(ErrorLogsTest, ErrorLogEntries) {
  ASSERT_TRUE(WriteErrorLog("Tools.SaveWorkFile", "disk full", "D:\\A.DBD", ""));
  // Moving the clock by five seconds gives the second entry its own time. The blank line belongs
  // between entries: the file does not begin with one. An empty detail argument adds no line.
  clock->Set(test::kTestNow + EncodeTime(0, 0, 5, 0));
  ASSERT_TRUE(WriteErrorLog("Send", "refused"));
  EXPECT_EQ(Read(Folder() + kErrorLogName),
            "DateTime : 2026/12/13 12:00:00\r\nFrom : Tools.SaveWorkFile\r\nD:\\A.DBD\r\ndisk full\r\n"
            "\r\nDateTime : 2026/12/13 12:00:05\r\nFrom : Send\r\nrefused\r\n");
}

TEST_F(ErrorLogsTest, DeclarationNumbersOfTheAccessLog) {
  // Marker lines are skipped whether they stand before or after the number. A number of 12
  // characters gets two blanks after its first two, making 14; one that has 14 without its blanks
  // loses them; the short "AA BB 12345" stays as it is.
  const std::pair<std::string, std::string> cases[] = {
      {"^_^_  ^_\r\nAA BB CC 123 45678", "AABBCC12345678"},
      {"^_^_  ^_\r\nAB1234567890", "AB  1234567890"},
      {"AB1234567890\r\n^_^_", "AB  1234567890"},
      {"AA BB 12345", "AA BB 12345"},
      {"^_^_^_", ""},
      {"", ""},
  };
  for (const auto& [value, number] : cases) EXPECT_EQ(AccessLogDeclNo(value), number) << value;
}

TEST_F(ErrorLogsTest, AccessLogOnlyInAEOMode) {
  WriteDBDAccessLog(dbdRead, "/data/A.DBD", "AA BB");
  EXPECT_FALSE(LocalFileExists(DBDAccessLogPath()));

  Global.AEOMode = true;
  // Both names are longer than their log columns: the login is cut to 9 characters, the operator
  // to 9 Chinese characters, which are 18 bytes in Big5.
  Global.LoginID = "clerk0001x";
  Global.OPName = "王小明王小明王小明王"_b5;
  Global.VYRDBDLogPath = Folder() + "logs";
  std::filesystem::create_directories(FolderPath() / "logs");
  clock->Set(test::kTestNow + EncodeTime(0, 0, 1, 7));
  WriteDBDAccessLog(dbdSave, "/data/A.DBD", "^_\r\nAB1234567890");
  // An unknown action is logged as such, and a path that is only an extension leaves the name
  // empty, without parentheses for the empty number.
  WriteDBDAccessLog(9, ".DBD", "");
  EXPECT_EQ(DBDAccessLogPath(), Folder() + "logs/VYRDBDAccessLog20261213.log");
  EXPECT_EQ(Big5ToUtf8(Read(DBDAccessLogPath())),
            "2026/12/13 12:00:01.007 clerk0001 王小明王小明王小明 儲存 /data/A.DBD(AB  1234567890)\r\n"
            "2026/12/13 12:00:01.007 clerk0001 王小明王小明王小明 不明 \r\n");
}

TEST_F(ErrorLogsTest, SocketErrorTexts) {
  EXPECT_EQ(SocketErrorText("Socket Error # 10061\r\nConnection refused."), "(10061) Connection refused");
  // The message carries only the number here, so the text has to be looked up from 10054.
  EXPECT_EQ(SocketErrorText("Read failed (10054)"), "(10054) Connection reset by peer");
  EXPECT_EQ(SocketErrorText("Host lookup (11001) failed"), "(11001) Host not found");
  EXPECT_EQ(SocketErrorText("Socket Error # 10000"), "");
  EXPECT_EQ(SocketErrorText("no number"), "");
}

TEST_F(ErrorLogsTest, HostAnnouncementsAreRecordedNotStored) {
  Global.MorvekHostIP = "10.0.0.1";
  Global.MorvekFTPIP = "10.0.0.2";
  EXPECT_EQ(ApplyHostAddressesFromReply("OK"), "OK");
  // A single address is not enough to record an announcement.
  EXPECT_EQ(ApplyHostAddressesFromReply("OK;10.0.0.9"), "OK");
  EXPECT_TRUE(LastHostAnnouncement().HostIP.empty());
  // Addresses equal to the stored ones are no news, so nothing is recorded.
  EXPECT_EQ(ApplyHostAddressesFromReply("OK;10.0.0.1;10.0.0.2"), "OK");
  EXPECT_TRUE(LastHostAnnouncement().HostIP.empty());
  EXPECT_TRUE(LastHostAnnouncement().FTPIP.empty());

  EXPECT_EQ(ApplyHostAddressesFromReply("NEW;203.0.113.5;203.0.113.6"), "NEW");
  EXPECT_EQ(LastHostAnnouncement().HostIP, "203.0.113.5");
  EXPECT_EQ(LastHostAnnouncement().FTPIP, "203.0.113.6");
  // The stored addresses stay for the settings dialog to change.
  EXPECT_EQ(Global.MorvekHostIP, "10.0.0.1");
  EXPECT_EQ(Global.MorvekFTPIP, "10.0.0.2");
}

}  // namespace
}  // namespace vyr
