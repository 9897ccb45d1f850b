/*
 * Checks the numbers drawn from the DXMsgNo table and the names built from them. A number is ten
 * characters of sender id, the date as yymmdd, one digit of area and a three-digit counter that
 * starts again each day. FileNumbersTest runs its cases on SQLite and on MariaDB; send file names
 * and attachment batch codes draw from the same counter as NewDXMsgNo, so an earlier draw shows in
 * a later name. A further test starts several processes that draw from one server database at
 * once. The last tests cover attachment names and written files, which need no counter.
 */
#include "edi/singlewindow/messages/FileNumbers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

#include "common/Global.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/DateTime.h"
#include "support/DbTestSupport.h"
#include "support/WorkstationProcesses.h"

namespace vyr::test {
namespace {

class FileNumbersTest : public DbEngineTest {
 protected:
  void SetUp() override {
    DbEngineTest::SetUp();
    // The base SetUp may skip the test, and a return from it does not end this method; db must not
    // be touched then.
    if (IsSkipped()) return;
    Global.DatabaseMode = Shared() ? 1 : 2;
    db->CreateTable(*TableCatalogue().Find(kDXMsgNoTable));
  }
  // Writes a counter row directly, without drawing, to give a test its starting point.
  void PutDay(TDateTime day, int area, int number) {
    Table table(kDXMsgNoTable);
    table.Open();
    table.Append();
    table.FieldByName("CDate").SetAsDateTime(day);
    table.FieldByName("Area").SetAsInteger(area);
    table.FieldByName("No").SetAsInteger(number);
    table.Post();
  }
};

TEST_P(FileNumbersTest, NumbersByAreaAndDay) {
  // The new day takes area 3 from this older row but not its number 57: the counter starts at 001.
  PutDay(EncodeDate(2026, 12, 10), 3, 57);
  // The point is dropped and the seven digits are filled with zeros to ten places. A longer id, as
  // in the next draw, is cut after ten.
  EXPECT_EQ(NewDXMsgNo("1234.567"), "12345670002612133001");
  EXPECT_EQ(NewDXMsgNo("12345678901"), "12345678902612133002");
  clock->Set(EncodeDate(2026, 12, 14) + 0.25);
  EXPECT_EQ(NewDXMsgNo("AB"), "AB000000002612143001");
  EXPECT_TRUE(ui->Messages().empty());
}

TEST_P(FileNumbersTest, AnAreaAboveNineWarnsAndCountsItsLastDigit) {
  PutDay(EncodeDate(2026, 12, 10), 12, 5);
  // Area 12 counts as 2, and the number is made in spite of the warning.
  EXPECT_EQ(NewDXMsgNo("12345678"), "12345678002612132001");
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(ui->Messages()[0].Text, "檔案編號(DXMsgNo)的地區(Area)不可大於 9 !");
}

TEST_P(FileNumbersTest, AnEmptyTableStartsAreaZeroAndTheThousandthNumberIsRefused) {
  EXPECT_EQ(NewDXMsgNo("12345678"), "12345678002612130001");
  Query set;
  // The table has one row at this point, so the update needs no condition. From 998 the next draw
  // gives 999, the last that fits three digits.
  set.SetSQL("Update `DXMsgNo` Set `No` = 998");
  set.ExecSQL();
  EXPECT_EQ(NewDXMsgNo("12345678"), "12345678002612130999");
  EXPECT_EQ(NewDXMsgNo("12345678"), "");
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(ui->Messages()[0].Text.rfind("寫入新檔案編號(DXMsgNo)時發生錯誤 !\r\n\r\n", 0), 0u);
}

TEST_P(FileNumbersTest, WithoutTheTableThereIsNoNumberNorCounterPart) {
  db->DeleteTable(kDXMsgNoTable);
  // The path appears in the message about the missing table.
  Global.DatabasePath = "VYR";
  EXPECT_EQ(NewDXMsgNo("12345678"), "");
  EXPECT_EQ(ui->Messages()[0].Text, "Database : VYR\r\nTableName: DXMsgNo\r\n\r\n這個資料庫不存在 !");
  // Without a counter a name would repeat: neither is made.
  EXPECT_EQ(AttachmentBatchCode("12345678"), "");
  DXWorkSet run("");
  run.SenderBusinessID = "12345678";
  EXPECT_EQ(CheckBrokerBANLength(run, "NX301", nullptr, 0), "");
}

TEST_P(FileNumbersTest, AfterTheDaysLastNumberNoSendFileNameIsMade) {
  EXPECT_EQ(NewDXMsgNo("12345678"), "12345678002612130001");
  Query set;
  set.SetSQL("Update `DXMsgNo` Set `No` = 999");
  set.ExecSQL();
  DXWorkSet run("");
  run.SenderBusinessID = "12345678";
  // Two rounds of two calls give four messages: each refused draw reports again, and a repeat does
  // not get through.
  for (int draw = 0; draw < 2; ++draw) {
    EXPECT_EQ(CheckBrokerBANLength(run, "NX301", nullptr, 1), "");
    EXPECT_EQ(AttachmentBatchCode("12345678"), "");
  }
  ASSERT_EQ(ui->Messages().size(), 4u);
  EXPECT_NE(ui->Messages()[0].Text.find("今天的檔案編號已經用完"), std::string::npos);
}

TEST_P(FileNumbersTest, TwoConnectionsNeverDrawTheSameNumber) {
  // Each connection reads the counter afresh inside its transaction: fifty
  // draws each, taken in turns, show that no number comes twice.
  RegisterDatabase("VYR2", params);
  std::set<std::string> numbers;
  for (int i = 0; i < 100; ++i) {
    // Changes the connection at each draw, so either one must see the number the other has just
    // stored.
    SetDefaultDatabaseAlias(i % 2 ? "VYR2" : "VYR");
    const std::string number = NewDXMsgNo("12345678");
    EXPECT_TRUE(numbers.insert(number).second) << number;
  }
  // VYR has to be the default again before VYR2 is unregistered.
  SetDefaultDatabaseAlias("VYR");
  UnregisterDatabase("VYR2");
  EXPECT_EQ(numbers.size(), 100u);
  // The numbers have equal length, so the set's order is the counting order. A hundred different
  // ones from 0001 to 0100 also leave no gap.
  EXPECT_EQ(*numbers.begin(), "12345678002612130001");
  EXPECT_EQ(*numbers.rbegin(), "12345678002612130100");
}

TEST_P(FileNumbersTest, SendFileNamesAndBatchCodes) {
  // An id of seven digits is refused before any draw: the next code is still 0001.
  EXPECT_EQ(AttachmentBatchCode("1234567"), "");
  EXPECT_EQ(AttachmentBatchCode("12345678"), "12345678002612130001");
  DXWorkSet run("");
  std::vector<std::string> none;
  // An empty file list gives no name, no message and no draw, as the 0002 below shows.
  EXPECT_EQ(CheckBrokerBANLength(run, "NX301", &none, 0), "");
  Global.XMLEDIOutputPath = "/srv/out";
  run.SenderBusinessID = "87654321";
  // The date has its full year here, so the name holds eight digits of id, 20261213 and the four
  // digits of area and counter. With 1 as the last argument, the output path and the message name
  // come before it.
  EXPECT_EQ(CheckBrokerBANLength(run, "NX301", nullptr, 1), "/srv/out/NX301.87654321202612130002");
  EXPECT_TRUE(ui->Messages().empty());
}

TEST_P(FileNumbersTest, TheSenderIdFallsBackOnTheCompanyProfile) {
  db->CreateTable(*TableCatalogue().Find("Company"));
  Table company("Company");
  company.Open();
  // The first id has seven digits and is passed over for the one with eight.
  for (const char* id : {"1234567", "23456789"}) {
    company.Append();
    company.FieldByName("BusinessID").SetAsString(id);
    company.Post();
  }
  DXWorkSet run("");
  EXPECT_EQ(CheckBrokerBANLength(run, "NX301", nullptr, 0), "23456789202612130001");
  // The id found is kept in the run, which is why it is cleared below before the empty profile is
  // tried.
  EXPECT_EQ(run.SenderBusinessID, "23456789");
  company.Close();
  db->EmptyTable("Company");
  run.SenderBusinessID.clear();
  EXPECT_EQ(CheckBrokerBANLength(run, "NX301", nullptr, 0), "");
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(ui->Messages()[0].Text,
            "產生傳輸檔案時，發現報關行統一編號長度不對 !\r\n請修改公司基本資料內的營利事業統一編號。");
}

INSTANTIATE_TEST_SUITE_P(Engines, FileNumbersTest, ::testing::Values("SQLite", "MariaDB"), EngineName);

// Workstations drawing at once, each its own process on the test server,
// let go together at each day's first draw: they all race to start the
// day's row, where the server breaks deadlocks among them.
class SharedFileNumbersTest : public ProgramTest {};

// Has to be even: two draws make a day, and half of this is the number of times the workstations
// meet.
constexpr int kDrawsEach = 60;

// The prefix keeps this out of normal runs. The parent test starts it by name, once for each
// workstation.
TEST_F(SharedFileNumbersTest, DISABLED_DrawingWorkstation) {
  DatabaseParams server;
  const char* database = std::getenv("VYR_DRAW_DATABASE");
  if (database == nullptr || !MariaDbTestParams(server)) GTEST_SKIP() << "started by the parent only";
  server.DatabaseName = database;
  RegisterDatabase("VYR", server);
  Global.DatabaseMode = 1;
  // The parent passes both variables together. Each workstation writes a file of its own, named by
  // its index, so the processes share nothing but the database.
  std::ofstream numbers(std::string(std::getenv("VYR_DRAW_NUMBERS")) + std::to_string(WorkstationIndex()));
  // Connected before the draws, so that each day's first draws of all meet
  // at the server on that day's row, none yet there.
  ASSERT_TRUE(FindDatabase("")->TableExists(kDXMsgNoTable));
  // Two draws a day: each day's first draw starts the day's row, the race
  // of the workstations that meet there.
  for (int i = 0; i < kDrawsEach; ++i) {
    if (i % 2 == 0) WaitForTheOtherWorkstations();
    // Integer division gives draws 0 and 1 the first of January, and draws 58 and 59 the
    // thirtieth.
    clock->Set(EncodeDate(2026, 1, 1) + i / 2 + 0.5);
    numbers << NewDXMsgNo("12345678") << "\n";
  }
  // A message shown during the draws becomes a failure, which the parent sees in the exit code.
  for (const std::string& text : ui->Texts()) ADD_FAILURE() << text;
  CloseAllDatabases();
  UnregisterDatabase("VYR");
}

TEST_F(SharedFileNumbersTest, SixWorkstationsAtOnceDrawNoNumberTwiceAndNoneFails) {
  DatabaseParams server;
  if (!MariaDbTestParams(server)) GTEST_SKIP() << "needs the MariaDB test server";
  ServerDatabase own(server, "draws");
  // The table has to exist before the workstations start, as each of them checks for it first.
  Database::Open("DRAWS", own.Params())->CreateTable(*TableCatalogue().Find(kDXMsgNoTable));
  constexpr int kWorkstations = 6;
  const std::string prefix = Folder() + "numbers";
  // The last argument is the number of meetings, 30, and must equal the number of waits in the
  // workstation's loop.
  const auto runs = RunWorkstations(
      "SharedFileNumbersTest.DISABLED_DrawingWorkstation", kWorkstations,
      {{"VYR_DRAW_DATABASE", own.Params().DatabaseName}, {"VYR_DRAW_NUMBERS", prefix}}, kDrawsEach / 2);
  std::set<std::string> numbers;
  for (int index = 0; index < kWorkstations; ++index) {
    EXPECT_EQ(runs[static_cast<std::size_t>(index)].ExitCode, 0)
        << runs[static_cast<std::size_t>(index)].Output;
    std::ifstream in(prefix + std::to_string(index));
    int drawn = 0;
    for (std::string line; std::getline(in, line); ++drawn) {
      EXPECT_FALSE(line.empty()) << "workstation " << index << " failed a draw";
      // An empty line is a failed draw, already reported above, and is kept out of the set so that
      // it is not called a duplicate too.
      EXPECT_TRUE(line.empty() || numbers.insert(line).second) << line << " drawn twice";
    }
    EXPECT_EQ(drawn, kDrawsEach) << index;
  }
  // Six times 60 draws make 360 different numbers over all days.
  EXPECT_EQ(numbers.size(), static_cast<std::size_t>(kWorkstations * kDrawsEach));
}

class AttachmentNamesTest : public ProgramTest {};

TEST_F(AttachmentNamesTest, NamesFromTheFileTheRandomLettersAndTheTime) {
  clock->Set(EncodeDate(2026, 3, 4) + EncodeTime(5, 6, 7, 0));
  DXWorkSet run("");
  // Two Chinese characters, a blank and inv-2024: the letters and digits only.
  const std::string source = "/home/broker/單據/\xB3\xE6\xBE\xDA inv-2024.PDF";
  // Between the position 01 at both ends stand 21 characters: INV2024 from the file name, four
  // random letters, then 050607 for the time and 0304 for month and day. The extension is put in
  // lower case.
  auto [name, sendName] = MakeAttachmentName(run, "NX301", "BATCH", "01", source);
  EXPECT_EQ(name,
            "01INV2024ABCD0506070304"
            "01.pdf");
  EXPECT_EQ(name.size(), 25u + 4u);
  EXPECT_EQ(sendName, "NX301.BATCH." + name);
  AddAttachmentFile(run, "BATCH", sendName, source);
  // Without a batch code nothing is added, so the list keeps one entry.
  AddAttachmentFile(run, "", sendName, source);
  ASSERT_EQ(run.AttachmentFiles.size(), 1u);
  // The second file takes position 02; a long name fills the middle alone.
  name = MakeAttachmentName(run, "NX301", "BATCH", "02", "/tmp/abcdefghijklmnopqrstuvwxyz.jpg").first;
  // The file name gives at most 17 characters, which with the four random letters fill the 21
  // places and leave none for the time.
  EXPECT_EQ(name, "02ABCDEFGHIJKLMNOPQEFGH02.jpg");
  EXPECT_EQ(MakeAttachmentName(run, "NX301", "BATCH", "01", ""), (std::pair<std::string, std::string>{}));
}

TEST_F(AttachmentNamesTest, LinesAreWrittenTrimmedWithLineFeeds) {
  const std::string path = Folder() + "out.xml";
  ASSERT_TRUE(WriteLinesToFile({"  <a>", "b  "}, path));
  std::string bytes;
  // Read back as bytes, so that a carriage return or a missing last line feed would show.
  ASSERT_TRUE(ReadWholeFile(path, bytes));
  EXPECT_EQ(bytes, "<a>\nb\n");
  EXPECT_TRUE(CheckFileCreated(path));
  EXPECT_FALSE(CheckFileCreated(Folder() + "missing.xml"));
  EXPECT_EQ(ui->Messages().size(), 1u);
}

}  // namespace
}  // namespace vyr::test
