/*
 * Checks the log of read and write errors: the layout of its entries, the separator between them,
 * the lines left out and the message shown to the user. Each test calls LogReadWriteError and then
 * compares the whole log file, decoded from Big5, and the recorded messages. The prefix set by
 * SetReadWriteLogPrefix outlives a call, and the test clock supplies the time in each header.
 */
#include "common/files/ReadWriteLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "common/Global.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

class ReadWriteLogTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    Global.ProgramPath = Folder();
  }
  void TearDown() override {
    // The prefix would otherwise carry over into the next test's entries.
    SetReadWriteLogPrefix("");
    ProgramTest::TearDown();
  }

  // The log as UTF-8, so the expectations read as the program's texts.
  std::string Log() const {
    // Binary mode keeps the CR LF pairs, which the expectations spell out.
    std::ifstream file(FolderPath() / kReadWriteLogName, std::ios::binary);
    return Big5ToUtf8(std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()));
  }

  const std::string header = "2026/12/13 12:00:00.000 (版本日期：" + ProgramVersionDate() + ")\r\n";
};

TEST_F(ReadWriteLogTest, VersionDateIsADate) {
  EXPECT_TRUE(std::regex_match(ProgramVersionDate(), std::regex(R"(20\d\d/[01]\d/[0-3]\d)")))
      << ProgramVersionDate();
}

TEST_F(ReadWriteLogTest, FirstEntryOfANewLogHasNoSeparator) {
  // Times count in days, so 0.25 / 86400 is a quarter of a second and appears as .250.
  clock->Set(test::kTestNow + 0.25 / 86400);
  LogReadWriteError("讀字串的資料時發生錯誤!\r\nshort read"_b5, false);
  EXPECT_EQ(Log(), "2026/12/13 12:00:00.250 (版本日期：" + ProgramVersionDate() + ")\r\n" +
                       "讀字串的資料時發生錯誤!\r\nshort read\r\n");
  EXPECT_TRUE(ui->Messages().empty());
}

TEST_F(ReadWriteLogTest, EntryStartsWithThePrefixAndLeavesOutAdviceLines) {
  SetReadWriteLogPrefix("/data/A001.DBD");
  // The text mixes CR LF, a lone LF and a lone CR, and each ends a line. The blank line and the
  // three advice lines are dropped from the log, while the message shown keeps them all.
  const std::string message =
      "檔案 [A001.DBD] 沒有存檔成功 !\r\n\r\n請回主選單畫面，利用 [檔案] 的 [存檔] 再存一次。\r\n"
      "如果再沒有成功，請用 [另存新檔] 改個資料夾或檔名再存一次。\n請檢查使用者權限\rlast\r\n";
  LogReadWriteError(Utf8ToBig5(message), true);
  EXPECT_EQ(Log(), header + "/data/A001.DBD\r\n檔案 [A001.DBD] 沒有存檔成功 !\r\nlast\r\n");
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(ui->Messages()[0].DialogType, mtWarning);
  EXPECT_EQ(ui->Messages()[0].Buttons, mbOK);
  EXPECT_EQ(ui->Texts()[0], "/data/A001.DBD\r\n" + message);
}

TEST_F(ReadWriteLogTest, LaterEntriesFollowASeparator) {
  struct Case {
    const char* name;
    std::string before;
    std::string kept;
  };
  const std::string dashes(80, '-');
  // The separator depends on the file existing, not on its content: an empty file gets one too,
  // unlike a log that is not there yet.
  const Case cases[] = {
      {"ends with a line break", "old entry\r\n", "old entry\r\n"},
      {"no final line break", "old entry", "old entry\r\n"},
      {"empty file", "", ""},
  };
  for (const Case& c : cases) {
    WriteFile(kReadWriteLogName, c.before);
    LogReadWriteError("second", false);
    EXPECT_EQ(Log(), c.kept + dashes + "\r\n" + header + "second\r\n") << c.name;
  }
  LogReadWriteError("third", false);
  // The loop's last case began with an empty file, so the log opens with dashes and not with an
  // old entry.
  EXPECT_EQ(Log(), dashes + "\r\n" + header + "second\r\n" + dashes + "\r\n" + header + "third\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(FolderPath()), {}),
            1);  // no temporary file left
}

TEST_F(ReadWriteLogTest, FailureToWriteTheLogIsShownAndReturns) {
  // A folder that does not exist makes writing the log fail. The first message then carries the
  // error text with a reason after a blank line, and the second is the error text alone.
  Global.WindowsPath = Folder() + "missing/";
  LogReadWriteError("讀 DBT/DBD 資料檔時發生錯誤!"_b5, true);
  ASSERT_EQ(ui->Messages().size(), 2u);
  EXPECT_EQ(ui->Messages()[0].DialogType, mtWarning);
  EXPECT_EQ(ui->Texts()[0].rfind("讀 DBT/DBD 資料檔時發生錯誤!\r\n\r\n", 0), 0u);
  EXPECT_GT(ui->Texts()[0].size(), std::string("讀 DBT/DBD 資料檔時發生錯誤!\r\n\r\n").size());
  EXPECT_EQ(ui->Texts()[1], "讀 DBT/DBD 資料檔時發生錯誤!");
}

}  // namespace
}  // namespace vyr
