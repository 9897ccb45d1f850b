// The repair, the copy back from the weekday copies and the rebuild from the
// model tables, on a local database whose file is damaged on purpose.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "common/Global.h"
#include "common/files/FileHelpers.h"
#include "dbadmin/DatabaseRebuild.h"
#include "dbadmin/DatabaseRepair.h"
#include "platform/db/Database.h"
#include "platform/db/SqliteEngine.h"
#include "platform/db/SqliteFileCopy.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

namespace fs = std::filesystem;

// Works on the live database file itself: tables are made through the open database, copied into
// weekday folders with a chosen age, then damaged on disk. Take the day copies before calling
// Damage, or they would carry the damage too.
class DatabaseRepairTest : public test::MainDatabaseTest {
 protected:
  // Calling this again for the same name replaces the table: "Broken" made with 5 and then 12 rows
  // holds 12, not 17. Codes run from C0 to C6 and then repeat, so more than 7 rows give
  // duplicates. Extra is created but never filled.
  void MakeTable(Database& target, const std::string& name, int rows, bool extra = false) {
    TableDef def;
    def.Name = name;
    def.Field("Code", FieldKind::String, 10).Field("Name", FieldKind::String, 40);
    if (extra) def.Field("Extra", FieldKind::String, 10);
    target.CreateTable(def);
    auto insert = target.Conn().Prepare("INSERT INTO `" + name + "` (`Code`, `Name`) VALUES (?, ?)");
    for (int i = 0; i < rows; ++i) {
      // A statement that has been stepped must be reset before new values can be bound to it.
      insert->Reset();
      insert->Bind(0, DbValue::Text("C" + std::to_string(i % 7)));
      insert->Bind(1, DbValue::Text(std::string(50, 'n')));
      insert->Step();
    }
    target.ForgetSchema();
  }

  // Looks the database up anew instead of using db, because a repair or rebuild may have replaced
  // what db was opened on.
  long long Rows(const std::string& table) {
    auto count = FindDatabase("")->Conn().Prepare("SELECT COUNT(*) FROM `" + table + "`");
    count->Step();
    return count->Column(0).AsInt64();
  }

  std::string LiveFile() const { return Global.DatabasePath + kFolderDatabaseFile; }

  // A copy of the live file in a weekday folder with the given age in hours.
  void DayCopy(const char* utf8Folder, int hoursOld) {
    // Paths are held in Big5, while the folder names in this source are UTF-8.
    const std::string folder = Global.DatabasePath + Utf8ToBig5(utf8Folder) + "/";
    fs::create_directories(ToFsPath(folder));
    std::string error;
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(CopySqliteDatabaseFile(LiveFile(), folder + kFolderDatabaseFile, error)) << error;
    // The age is set after copying, since the copy itself would carry the present time. It decides
    // which copy is the newest.
    fs::last_write_time(ToFsPath(folder + kFolderDatabaseFile),
                        fs::file_time_type::clock::now() - std::chrono::hours(hoursOld));
  }

  // Overwrites the cell pointers of the table's root page, or with
  // rowsDamaged the end of the page where a small table keeps its rows.
  void Damage(const std::string& table, bool rowsDamaged = false) {
    // SQLite numbers pages from 1, so root page 3 with pages of 4096 bytes starts at byte 8192. A
    // leaf page has an 8-byte header, followed by two bytes for each cell pointer. Writing from
    // offset 8 leaves the header believable but turns the pointers into 65535, beyond the page.
    long long root = 0, pageSize = 0;
    {
      // The inner block ends both statements before the database is closed below, so that neither
      // keeps the connection busy.
      auto query = db->Conn().Prepare("SELECT rootpage FROM sqlite_master WHERE name = ?");
      query->Bind(0, DbValue::Text(table));
      ASSERT_TRUE(query->Step());
      root = query->Column(0).AsInt64();
      auto size = db->Conn().Prepare("PRAGMA page_size");
      size->Step();
      pageSize = size->Column(0).AsInt64();
    }
    // The file must be closed before its bytes are changed, or pages cached by an open connection
    // could hide the damage or write over it.
    db.reset();
    CloseAllDatabases();
    std::fstream file(ToFsPath(LiveFile()), std::ios::in | std::ios::out | std::ios::binary);
    // Cells fill a page from its end. A row here takes under 60 bytes, so six rows fit inside the
    // last 600.
    const long long at = rowsDamaged ? pageSize - 600 : 8;
    file.seekp((root - 1) * pageSize + at);
    file.write(std::string(rowsDamaged ? 600 : 200, '\xff').data(), rowsDamaged ? 600 : 200);
    file.close();
    // Opens the damaged file again, so the test can go on using db.
    db = FindDatabase("");
  }

  RepairPlace Place() {
    // Chinese weekday names must be looked for, as those are what DayCopy creates.
    RepairPlace place = MainRepairPlace();
    place.EnglishWeekNames = false;
    return place;
  }
};

// The two copies hold 5 and 12 rows, so the row count afterwards tells which one was used.
TEST_F(DatabaseRepairTest, DamagedTableIsFoundAndTakenFromTheNewestWeekdayCopy) {
  MakeTable(*db, "Sound", 20);
  MakeTable(*db, "Broken", 5);
  DayCopy("週三", 30);  // the older copy holds 5 rows
  MakeTable(*db, "Broken", 12);
  DayCopy("週一", 2);  // the newest copy, though Monday comes first
  Damage("Broken");

  std::string message;
  EXPECT_TRUE(PackTable(*db, "Sound", message));
  EXPECT_FALSE(PackTable(*db, "Broken", message));
  // The answer is queued before the call, because the question comes up inside it.
  ui->Answer(mrYes);
  CopyBackFromDayCopies(Place());

  const auto texts = ui->Texts();
  // One question naming the table and the copy, then one summary. The sound table raises no
  // question.
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_NE(texts[0].find("Broken 無法修復"), std::string::npos);
  EXPECT_NE(texts[0].find("週一"), std::string::npos) << texts[0];
  EXPECT_EQ(texts[1], "拷回 1 個備份的資料庫。");
  EXPECT_EQ(Rows("Broken"), 12);
  EXPECT_EQ(Rows("Sound"), 20);
  EXPECT_TRUE(PackTable(*FindDatabase(""), "Broken", message));
}

// A newer copy without the table is passed over for an older one that holds it.
TEST_F(DatabaseRepairTest, TheNewestCopyThatHoldsTheTableIsOffered) {
  MakeTable(*db, "Sound", 3);
  MakeTable(*db, "Broken", 5);
  DayCopy("週三", 30);
  // The copy taken next is the newest but has no such table; the table is then made again so that
  // there is something to damage.
  db->DeleteTable("Broken");
  DayCopy("週一", 2);
  MakeTable(*db, "Broken", 12);
  Damage("Broken");

  ui->Answer(mrYes);
  CopyBackFromDayCopies(Place());
  const auto texts = ui->Texts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_NE(texts[0].find("週三"), std::string::npos) << texts[0];
  EXPECT_EQ(texts[1], "拷回 1 個備份的資料庫。");
  // The 5 rows of the Wednesday copy come back, not the 12 of the damaged table.
  EXPECT_EQ(Rows("Broken"), 5);
}

// A table whose rows are damaged cannot even be dropped: the copy back puts
// the day copy's table in its place all the same, and the file is sound after.
TEST_F(DatabaseRepairTest, TableWithDamagedRowsIsReplacedByItsDayCopy) {
  MakeTable(*db, "Sound", 20);
  MakeTable(*db, "Broken", 6);
  DayCopy("週二", 5);
  Damage("Broken", true);
  std::string message;
  // Makes sure the damage took effect; without it the copy back would have nothing to mend.
  ASSERT_FALSE(PackTable(*db, "Broken", message));

  ui->Answer(mrYes);
  CopyBackFromDayCopies(Place());
  EXPECT_EQ(ui->Texts().back(), "拷回 1 個備份的資料庫。");
  EXPECT_EQ(Rows("Broken"), 6);
  EXPECT_EQ(Rows("Sound"), 20);
  // SQLite answers with the single row "ok" when it finds no fault, so this covers the whole file
  // and not just the replaced table.
  auto check = FindDatabase("")->Conn().Prepare("PRAGMA integrity_check");
  ASSERT_TRUE(check->Step());
  EXPECT_EQ(std::string(check->Column(0).Bytes), "ok");
}

TEST_F(DatabaseRepairTest, CopyBackSummaryCountsWhatWasMissingTriedAndCopied) {
  struct Case {
    // The tables in need are without plus attempts: 1 without a copy and 2 tried give the 3 in the
    // fourth text, of which 1 was copied. The last case differs from the second in that a copy was
    // found and tried, yet none was copied.
    int without, attempts, copied;
    const char* text;
  };
  for (const Case& c : {Case{0, 0, 0, "沒有發現需要拷回備份的資料庫。"},
                        Case{2, 0, 0, "有 2 個資料庫需要拷回備份，\r\n但找不到可以拷回的備份資料庫 !"},
                        Case{0, 2, 2, "拷回 2 個備份的資料庫。"},
                        Case{1, 2, 1, "有 3 個資料庫需要拷回備份，\r\n只拷回 1 個備份的資料庫。"},
                        Case{0, 1, 0, "有 1 個資料庫需要拷回備份，\r\n沒有拷回備份的資料庫。"}})
    EXPECT_EQ(Big5ToUtf8(CopyBackSummary(c.without, c.attempts, c.copied)), c.text);
}

TEST_F(DatabaseRepairTest, TablesInUseStopTheDailyRebuildBeforeAnythingIsDone) {
  MakeTable(*db, "Alpha", 3);
  MakeTable(*db, "Beta", 3);
  // Only the address matters: it stands for the one holding the tables open, and the same address
  // must be given to release them.
  const int other = 0;
  db->RegisterOpen("Alpha", true, &other);
  db->RegisterOpen("Beta", false, &other);
  DailyRebuild(Place());
  const auto texts = ui->Texts();
  // Both tables are named, whichever flag they were registered with, and no closing message
  // follows. The rebuild from models instead stops at the first one.
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_NE(texts[0].find("[Alpha] 目前尚有人正在使用"), std::string::npos);
  EXPECT_NE(texts[1].find("[Beta]"), std::string::npos);
  db->UnregisterOpen("Alpha", &other);
  db->UnregisterOpen("Beta", &other);
  // With both released, the same call runs to its end.
  DailyRebuild(Place());
  EXPECT_EQ(ui->Texts().back(), "資料庫重整結束。");
}

class DatabaseRebuildTest : public DatabaseRepairTest {
 protected:
  // Opens a second database in the Repair folder under the live one, where the rebuild finds its
  // model tables. The folder has to exist before the database is opened in it.
  std::shared_ptr<Database> Models() {
    const std::string folder = Global.DatabasePath + "Repair/";
    fs::create_directories(ToFsPath(folder));
    return FindDatabase(folder);
  }
};

// The live table has the field Extra and the model does not, so rebuilding would lose its
// contents.
TEST_F(DatabaseRebuildTest, FieldMissingFromTheModelStopsBeforeAnyTableIsTouched) {
  MakeTable(*db, "Client", 4, true);
  TableDef model;
  model.Name = "Client";
  model.Field("Code", FieldKind::String, 10).Field("Name", FieldKind::String, 40);
  Models()->CreateTable(model);

  const RebuildResult result = RebuildFromModels(Place(), test::kTestNow);
  EXPECT_EQ(result.End, RebuildEnd::Mismatch);
  const auto texts = ui->Texts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_NE(texts[0].find("的欄位名稱[Extra]"), std::string::npos) << texts[0];
  EXPECT_NE(texts[1].find("中止資料庫進階重整"), std::string::npos);
  EXPECT_GE(FindDatabase("")->Describe("Client").FieldIndex("Extra"), 0);
  EXPECT_EQ(Rows("Client"), 4);
  // The backup is made before the fields are compared, so it exists even though nothing was
  // rebuilt.
  EXPECT_TRUE(LocalFileExists(result.BackupFolder + kFolderDatabaseFile));
}

TEST_F(DatabaseRebuildTest, TablesAreMadeFromTheirModelsAndRefilledOncePerDayFolder) {
  MakeTable(*db, "Client", 9);  // codes C0..C6: two codes met twice
  TableDef model;
  model.Name = "Client";
  model.Field("Code", FieldKind::String, 10).Field("Name", FieldKind::String, 40);
  // The new key on Code is what makes repeated codes collide: of 9 rows, C0 and C1 come twice, so
  // 7 are kept and 2 dropped.
  model.Field("Added", FieldKind::String, 8).PrimaryKey("Code");
  Models()->CreateTable(model);

  RebuildResult result = RebuildFromModels(Place(), test::kTestNow);
  ASSERT_EQ(result.End, RebuildEnd::Done);
  // The name holds the date with the year less 1911, then a two-digit number starting at 00. The
  // second run at the same time finds 00 taken and uses 01.
  EXPECT_EQ(Big5ToUtf8(result.BackupFolder), Big5ToUtf8(Global.DatabasePath) + "重整備份(1151213" + "00)/");
  EXPECT_EQ(result.DroppedRows, 2);
  EXPECT_EQ(Rows("Client"), 7);
  EXPECT_GE(FindDatabase("")->Describe("Client").FieldIndex("Added"), 0);
  EXPECT_NE(ui->Texts().back().find("有 2 筆資料"), std::string::npos);

  result = RebuildFromModels(Place(), test::kTestNow);
  EXPECT_EQ(Big5ToUtf8(result.BackupFolder), Big5ToUtf8(Global.DatabasePath) + "重整備份(1151213" + "01)/");
}

// The first table in use ends the rebuild with its one message, before any
// copy is made.
TEST_F(DatabaseRebuildTest, TheFirstTableInUseEndsTheRebuildAtOnce) {
  MakeTable(*db, "Alpha", 3);
  MakeTable(*db, "Beta", 3);
  // Both models match their tables, so a difference in fields cannot be what ends the run.
  for (const char* name : {"Alpha", "Beta"}) {
    TableDef model;
    model.Name = name;
    model.Field("Code", FieldKind::String, 10).Field("Name", FieldKind::String, 40);
    Models()->CreateTable(model);
  }
  const int other = 0;
  db->RegisterOpen("Alpha", true, &other);
  db->RegisterOpen("Beta", true, &other);
  const RebuildResult result = RebuildFromModels(Place(), test::kTestNow);
  // Released before the checks, since a failing ASSERT would leave the test with the address of a
  // dead local still registered.
  db->UnregisterOpen("Alpha", &other);
  db->UnregisterOpen("Beta", &other);
  EXPECT_EQ(result.End, RebuildEnd::InUse);
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_NE(ui->Texts()[0].find("[Alpha] 目前尚有人正在使用"), std::string::npos);
  // Empty because the check for tables in use comes before the backup, unlike the check of the
  // fields.
  EXPECT_TRUE(result.BackupFolder.empty());
}

// On the server the rescue repairs every table, and checks those whose
// engine cannot be repaired; the status names each table in upper case.
class ServerRepairTest : public test::DbEngineTest {};

TEST_P(ServerRepairTest, EveryTableIsRepairedOrCheckedWithItsStatus) {
  // The suite also runs with SQLite, where these statements do not apply.
  if (!Shared()) GTEST_SKIP() << "the statements are the server's";
  TableDef def;
  def.Name = "Alpha";
  def.Field("Code", FieldKind::String, 10);
  db->CreateTable(def);
  // Plain SQL is used to choose the engine. As it goes round db, the remembered schema has to be
  // dropped afterwards.
  db->Conn().Execute("CREATE TABLE `Beta` (`Code` varchar(10)) ENGINE=Aria");
  db->ForgetSchema();
  RepairPlace place;
  place.Db = db;
  // The optimising pass runs first and the repair second, on the same two tables.
  for (const bool repair : {false, true}) {
    std::vector<std::string> statuses;
    const auto status = [&](const std::string& text) { statuses.push_back(Big5ToUtf8(text)); };
    if (repair)
      RepairServerTables(place, status);
    else
      OptimizeServerTables(place, status);
    const std::string word = repair ? "救護" : "重整";
    // The closing empty text clears the status once the last table is done.
    EXPECT_EQ(statuses,
              (std::vector<std::string>{"( " + word + " ALPHA 中 )", "( " + word + " BETA 中 )", ""}));
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(ui->Texts().empty()) << ui->Texts().front();
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, ServerRepairTest, ::testing::Values("SQLite", "MariaDB"), test::EngineName);

}  // namespace
}  // namespace vyr
