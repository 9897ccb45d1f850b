// Moving registered data files into a folder with its own registry and into
// year and month folders, on both engines; a move killed on the way and the
// start after it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "common/Global.h"
#include "common/tables/RegistryTables.h"
#include "edi/etrade/transport/ScopedDataHome.h"
#include "filemgr/RegistryDbTest.h"
#include "filemgr/tools/MoveFiles.h"
#include "filemgr/tools/MoveJournal.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/DateTime.h"
#include "platform/system/FileSystem.h"
#include "platform/system/StaleTemporaries.h"
#include "platform/text/TextCodec.h"
#include "support/WorkstationProcesses.h"

namespace vyr {
namespace {

using namespace literals;
using test::EngineName;

constexpr const char* kDbFolderVariable = "VYR_MOVE_DB_FOLDER";
constexpr const char* kDbNameVariable = "VYR_MOVE_DB_NAME";
constexpr const char* kKindVariable = "VYR_MOVE_KIND";
constexpr const char* kStepVariable = "VYR_MOVE_STEP";
constexpr const char* kFromVariable = "VYR_MOVE_FROM";
constexpr const char* kToVariable = "VYR_MOVE_TO";

// The hidden names in folder.
std::vector<std::string> HiddenNames(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(ToFsPath(folder)))
    if (entry.path().filename().string().front() == '.') names.push_back(entry.path().filename().string());
  return names;
}

// The folders of the rows of FileMgr in database that name the file.
std::string FoldersOf(const std::string& database, const std::string& name) {
  Query rows(database);
  rows.SetSQL("Select `FilePath` From `FileMgr` Where `FileName` = :n Order By `FilePath`");
  rows.ParamByName("n").SetAsString(name);
  rows.Open();
  std::string out;
  for (rows.First(); !rows.Eof(); rows.Next()) out += (out.empty() ? "" : " ") + rows.Fields(0).AsString();
  return out;
}

class MoveFilesTest : public test::RegistryDbTest {
 protected:
  void SetUp() override {
    RegistryDbTest::SetUp();
    if (IsSkipped()) return;
    dataHome_.emplace(Folder() + "home");
    data = Folder() + "data/";
    std::filesystem::create_directories(ToFsPath(data));
  }
  // A registry row in folder; a file is written for it unless told.
  void AddRow(const std::string& folder, const std::string& name, TDateTime appDate, bool withFile = true) {
    Table table("FileMgr");
    table.Open();
    table.Append();
    table.FieldByName("FilePath").SetAsString(folder);
    table.FieldByName("FileName").SetAsString(name);
    table.FieldByName("OPName").SetAsString("ANN");
    table.FieldByName("Customer").SetAsString("C" + name);
    if (appDate > 0) table.FieldByName("AppDate").SetAsDateTime(appDate);
    table.Post();
    if (withFile) {
      std::filesystem::create_directories(ToFsPath(folder));
      WriteBytes(folder + name + ".DBD", "data " + name);
    }
  }
  static void WriteBytes(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(ToFsPath(path).parent_path());
    FILE* file = std::fopen(ToFsPath(path).c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  }
  static bool Exists(const std::string& path) { return std::filesystem::exists(ToFsPath(path)); }
  static std::string Bytes(const std::string& path) {
    std::string bytes;
    return ReadWholeFile(path, bytes) ? bytes : "<none>";
  }
  // The names in folder, hidden ones too.
  static std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(ToFsPath(folder)))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // "name=folder" of every row of FileMgr in database, by name.
  static std::string Rows(const std::string& database) {
    Query q(database);
    q.SetSQL("Select `FileName`, `FilePath` From `FileMgr` Order By `FileName`, `FilePath`");
    q.Open();
    std::string out;
    for (q.First(); !q.Eof(); q.Next())
      out += (out.empty() ? "" : " ") + q.Fields(0).AsString() + "=" + q.Fields(1).AsString();
    return out;
  }
  void OpenListing(Query& rows) {
    rows.SetRequestLive(true);
    rows.SetSQL("Select * From `FileMgr` Order By `FileName`");
    rows.Open();
  }
  std::vector<std::string> Marks(Query& rows) {
    std::vector<std::string> marks;
    for (rows.First(); !rows.Eof(); rows.Next()) marks.push_back(rows.GetBookmark());
    return marks;
  }

  // Runs the move of the one row of from in a workstation that is killed at
  // step; true when it was.
  bool KillMoveAt(const char* kind, const char* step, const std::string& from, const std::string& to) {
    std::vector<std::pair<std::string, std::string>> environment = {
        {kKindVariable, kind}, {kStepVariable, step}, {kFromVariable, from}, {kToVariable, to}};
    if (Shared())
      environment.push_back({kDbNameVariable, params.DatabaseName});
    else
      environment.push_back({kDbFolderVariable, params.Folder});
    const auto runs = test::RunWorkstations("KilledMoveWorkstation.DISABLED_MoveAndDie", 1, environment);
    EXPECT_EQ(runs.size(), 1u);
    EXPECT_NE(runs[0].ExitCode, 0) << runs[0].Output;
    return !runs.empty() && runs[0].ExitCode != 0;
  }

  std::string data;

 private:
  // Moves keep their journal in the user's data folder.
  std::optional<test::ScopedDataHome> dataHome_;
};

TEST_P(MoveFilesTest, FilesMoveWithTheirRowsIntoTheFolderRegistry) {
  const std::string target = Folder() + "store/";
  AddRow(data, "A1", 0);
  AddRow(data, "A2", 0);
  AddRow(data, "A3", 0);
  std::filesystem::create_directories(ToFsPath(target));
  WriteBytes(target + "A2.DBD", "another A2");
  Query rows("");
  OpenListing(rows);
  std::vector<std::string> chosen = Marks(rows);
  chosen.pop_back();  // A3 stays unchosen
  // A2 is there already: No keeps both the file and its row.
  ui->Answer(mrNo);
  const FolderMoveResult result = MoveFilesToFolderRegistry(rows, chosen, Folder() + "store");
  EXPECT_EQ(result.Moved, 1);
  EXPECT_EQ(result.Kept, 1);
  EXPECT_EQ(Rows(""), "A2=" + data + " A3=" + data);
  EXPECT_EQ(Rows(target), "A1=" + target);
  EXPECT_TRUE(Exists(target + "A1.DBD"));
  EXPECT_FALSE(Exists(data + "A1.DBD"));
  EXPECT_TRUE(Exists(data + "A2.DBD"));
  // The folder registry keeps the row's other columns.
  Table moved("FileMgr", target);
  moved.Open();
  EXPECT_EQ(moved.FieldByName("Customer").AsString(), "CA1");
}

TEST_P(MoveFilesTest, ARowTheFolderRegistryRefusesStaysWithItsFile) {
  const std::string target = Folder() + "strict/";
  std::filesystem::create_directories(ToFsPath(target));
  // A folder registry that wants a value the main registry does not have.
  TableDef strict = *TableCatalogue().Find("FileMgr");
  strict.Field("Archive", FieldKind::String, 4, true);
  FindDatabase(target)->CreateTable(strict);
  AddRow(data, "B1", 0);
  Query rows("");
  OpenListing(rows);
  const FolderMoveResult result = MoveFilesToFolderRegistry(rows, Marks(rows), target);
  EXPECT_EQ(result.Moved, 0);
  EXPECT_EQ(Rows(""), "B1=" + data);
  EXPECT_EQ(Rows(target), "");
  EXPECT_TRUE(Exists(data + "B1.DBD"));
  EXPECT_FALSE(Exists(target + "B1.DBD"));
}

// A main-registry row that cannot be removed after its file went is said,
// not counted silently as a clean move.
TEST_P(MoveFilesTest, AMainRowThatCannotGoIsReportedWithTheMovedFile) {
  const std::string target = Folder() + "store/";
  std::filesystem::create_directories(ToFsPath(target));
  AddRow(data, "D1", 0);
  db->Conn().Execute(Shared() ? "CREATE TRIGGER `KeepRows` BEFORE DELETE ON `FileMgr` FOR EACH ROW "
                                "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'kept'"
                              : "CREATE TRIGGER `KeepRows` BEFORE DELETE ON `FileMgr` "
                                "BEGIN SELECT RAISE(ABORT, 'kept'); END");
  Query rows("");
  OpenListing(rows);
  const FolderMoveResult result = MoveFilesToFolderRegistry(rows, Marks(rows), target);
  db->Conn().Execute("DROP TRIGGER `KeepRows`");
  EXPECT_EQ(result.Moved, 1);
  EXPECT_EQ(result.RowsLeft, std::vector<std::string>{"D1"});
  EXPECT_TRUE(Exists(target + "D1.DBD"));
  EXPECT_EQ(Rows(target), "D1=" + target);
  EXPECT_EQ(Rows(""), "D1=" + data);
  const std::string report = FolderMoveReport(result);
  EXPECT_NE(report.find("無法清除"_b5), std::string::npos) << Big5ToUtf8(report);
  EXPECT_NE(report.find("D1"), std::string::npos);
  FolderMoveResult clean;
  clean.Moved = 2;
  EXPECT_EQ(FolderMoveReport(clean), "");
}

TEST_P(MoveFilesTest, TheFolderCheckAndTheRegistrationOfAFoldersFiles) {
  EXPECT_EQ(CheckMoveTargetFolder(data, false), "");
  EXPECT_EQ(CheckMoveTargetFolder("  ", true), "");
  ui->Answer(mrNo);
  EXPECT_EQ(CheckMoveTargetFolder(Folder() + "new", true), "");
  EXPECT_FALSE(Exists(Folder() + "new"));
  ui->Answer(mrYes);
  EXPECT_EQ(CheckMoveTargetFolder(Folder() + "new", true), Folder() + "new/");
  EXPECT_TRUE(Exists(Folder() + "new"));
  EXPECT_EQ(Global.Settings.Text("MoveFileDir"), Folder() + "new/");
  EXPECT_EQ(ui->Texts()[0], "必須先選擇要移存的檔案 !");
  EXPECT_EQ(ui->Texts()[1], "必須先設定目的資料夾 !");

  // Browsing a folder without its own registry says so; 補登 registers its
  // data files (not its other files, nor a second time).
  Global.OPName = "BOB";
  EXPECT_FALSE(CheckBrowsedFolder(data));
  WriteBytes(data + "C1.DBD", "c1");
  WriteBytes(data + "c2.dbd", "c2");
  WriteBytes(data + "notes.txt", "n");
  std::filesystem::create_directories(ToFsPath(data + "D.DBD"));
  ASSERT_TRUE(EnsureFolderRegistry(data));
  EXPECT_TRUE(CheckBrowsedFolder(data));
  EXPECT_EQ(RegisterFolderFiles(data, data), 2);
  EXPECT_EQ(RegisterFolderFiles(data, data), 0);
  EXPECT_EQ(Rows(data), "C1=" + data + " c2=" + data);
}

TEST_P(MoveFilesTest, SortingIntoYearAndMonthFolders) {
  const TDateTime march = EncodeDate(2024, 3, 5);
  AddRow(data, "Y1", march);
  AddRow(data, "Y2", 0);                       // no date: stays, listed
  AddRow(Folder() + "other/", "Y3", march);    // another folder: untouched
  AddRow(data, "Y4", EncodeDate(2025, 1, 2));  // a file there already
  AddRow(data + "2024/", "Y5", march, false);  // holds Y5's new key
  AddRow(data, "Y5", march);                   // its new row would clash
  WriteBytes(data + "2025/Y4.DBD", "older Y4");
  Table edi("EDIBase");
  edi.Open();
  edi.Append();
  edi.FieldByName("DeclNo").SetAsString("AA  0000000001");
  edi.FieldByName("DBDFileName").SetAsString("Y1");
  edi.FieldByName("DBDFilePath").SetAsString(data);
  edi.Post();
  edi.Close();
  Query rows("");
  OpenListing(rows);
  ui->Answer(mrNo);
  int calls = 0;
  // The folder typed in another case still matches.
  std::string typed = data;
  for (char& c : typed) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const YearMonthMoveResult result = MoveToYearMonthFolders(rows, typed, true, false, [&calls](int) {
    ++calls;
    return false;
  });
  EXPECT_EQ(calls, 6);
  EXPECT_EQ(result.Moved, 1);
  EXPECT_EQ(result.Undated, std::vector<std::string>{"Y2"});
  EXPECT_EQ(result.Failed, 2);
  EXPECT_EQ(Rows(""), "Y1=" + data + "2024/ Y2=" + data + " Y3=" + Folder() + "other/ Y4=" + data +
                          " Y5=" + data + " Y5=" + data + "2024/");
  EXPECT_TRUE(Exists(data + "2024/Y1.DBD"));
  EXPECT_TRUE(Exists(data + "Y4.DBD"));
  // The clashing row keeps its folder, and so does its file.
  EXPECT_TRUE(Exists(data + "Y5.DBD"));
  EXPECT_FALSE(Exists(data + "2024/Y5.DBD"));
  edi.Open();
  EXPECT_EQ(edi.FieldByName("DBDFilePath").AsString(), data + "2024/");
  EXPECT_NE(YearMonthMoveReport(result).find("Y2"), std::string::npos);

  // By month, and the parent proposed once the first row lies in a month
  // folder.
  rows.Close();
  OpenListing(rows);
  EXPECT_EQ(MoveToYearMonthFolders(rows, data + "2024/", true, true, {}).Moved, 1);
  EXPECT_TRUE(Exists(data + "2024/202403/Y1.DBD"));
  rows.Close();
  OpenListing(rows);
  EXPECT_EQ(ProposeYearMonthFolder(rows), data + "2024/");
}

// A file the user agreed to replace stays until the moved file's row is
// written: a row that cannot be written takes both files back to where they
// were, a row written takes the replaced file away without a trace.
TEST_P(MoveFilesTest, AReplacedFileComesBackWhenTheMoveCannotBeRecorded) {
  const TDateTime march = EncodeDate(2024, 3, 5);
  AddRow(data + "2024/", "R1", march, false);  // holds R1's new key
  WriteBytes(data + "2024/R1.DBD", "older R1");
  AddRow(data, "R1", march);
  AddRow(data, "R2", march);
  WriteBytes(data + "2024/R2.DBD", "older R2");
  Query rows("");
  OpenListing(rows);
  ui->Answer(mrYes);  // replace R1
  ui->Answer(mrYes);  // replace R2
  const YearMonthMoveResult sorted = MoveToYearMonthFolders(rows, data, true, false, {});
  EXPECT_EQ(sorted.Moved, 1);
  EXPECT_EQ(sorted.Failed, 1);
  EXPECT_EQ(Bytes(data + "R1.DBD"), "data R1");
  EXPECT_EQ(Bytes(data + "2024/R1.DBD"), "older R1");
  EXPECT_EQ(Bytes(data + "2024/R2.DBD"), "data R2");
  EXPECT_EQ(Names(data + "2024/"), (std::vector<std::string>{"R1.DBD", "R2.DBD"}));

  // The same for a folder registry that refuses the row.
  const std::string target = Folder() + "strict/";
  std::filesystem::create_directories(ToFsPath(target));
  TableDef strict = *TableCatalogue().Find("FileMgr");
  strict.Field("Archive", FieldKind::String, 4, true);
  FindDatabase(target)->CreateTable(strict);
  WriteBytes(target + "R1.DBD", "stored R1");
  rows.Close();
  OpenListing(rows);
  ASSERT_TRUE(rows.Locate("FileName;FilePath", {Variant("R1"), Variant(data)}));
  ui->Answer(mrYes);
  const FolderMoveResult stored = MoveFilesToFolderRegistry(rows, {rows.GetBookmark()}, target);
  EXPECT_EQ(stored.Kept, 1);
  EXPECT_EQ(Bytes(data + "R1.DBD"), "data R1");
  EXPECT_EQ(Bytes(target + "R1.DBD"), "stored R1");
  EXPECT_EQ(Rows(target), "");
}

// The open data file stays where it is: its next save writes there, so a
// moved copy would be left behind by the user's later work.
TEST_P(MoveFilesTest, TheOpenDataFileIsNotMoved) {
  const TDateTime march = EncodeDate(2024, 3, 5);
  AddRow(data, "O1", march);
  AddRow(data, "O2", march);
  Global.OpenDataFolder = data;
  Global.OpenDataName = "o1.dbd";
  Query rows("");
  OpenListing(rows);
  const YearMonthMoveResult sorted = MoveToYearMonthFolders(rows, data, true, false, {});
  EXPECT_EQ(sorted.Moved, 1);
  EXPECT_EQ(sorted.InUse, std::vector<std::string>{"O1"});
  EXPECT_NE(YearMonthMoveReport(sorted).find("O1"), std::string::npos);
  EXPECT_TRUE(Exists(data + "O1.DBD"));
  EXPECT_TRUE(Exists(data + "2024/O2.DBD"));
  rows.Close();
  OpenListing(rows);
  const std::string target = Folder() + "store/";
  std::filesystem::create_directories(ToFsPath(target));
  const FolderMoveResult stored = MoveFilesToFolderRegistry(rows, Marks(rows), target);
  EXPECT_EQ(stored.Moved, 1);
  EXPECT_EQ(stored.Kept, 1);
  EXPECT_TRUE(Exists(data + "O1.DBD"));
  EXPECT_EQ(Rows(target), "O2=" + target);
  Global.OpenDataFolder.clear();
  Global.OpenDataName.clear();
}

TEST_P(MoveFilesTest, TheProposedFolder) {
  const struct {
    const char* folder;
    const char* proposed;
  } cases[] = {{"data/", "data/"},
               {"data/2024/", "data/"},
               {"data/202403/", "data/"},
               {"data/1975/", "data/1975/"},
               {"data/12345/", "data/12345/"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    Query clear("");
    clear.SetSQL("Delete From `FileMgr`");
    clear.ExecSQL();
    AddRow(Folder() + c.folder, "P1", 0, false);
    Query rows("");
    OpenListing(rows);
    EXPECT_EQ(ProposeYearMonthFolder(rows), Folder() + c.proposed);
  }
}

// A move killed between its steps (a workstation process stopped as a kill
// would stop it), and the start after it: the move is finished or undone as
// the registry tells, and the file the user agreed to replace is never lost
// nor taken for a killed save's litter.
TEST_P(MoveFilesTest, AKilledMoveIsFinishedOrUndoneAtTheNextStartAsTheRegistryTells) {
  const struct {
    const char* Kind;  // "month": into a year folder, "folder": into a folder registry
    // where the kill comes: "moved" (before the row), "written" (after it),
    // "rewrite" (in the rewrite of the note that says the move stands)
    const char* Step;
    bool Stands;  // what the next start makes of it
  } cases[] = {{"month", "moved", false},
               {"month", "written", true},
               {"folder", "moved", false},
               {"folder", "written", true},
               {"folder", "rewrite", true}};
  int n = 0;
  for (const auto& c : cases) {
    const std::string name = "K" + std::to_string(++n);
    SCOPED_TRACE(name + " " + c.Kind + " " + c.Step);
    const std::string from = Folder() + "data" + std::to_string(n) + "/";
    const bool month = std::string(c.Kind) == "month";
    const std::string to = month ? from + "2024/" : Folder() + "store" + std::to_string(n) + "/";
    AddRow(from, name, EncodeDate(2024, 3, 5));
    // The file the user agrees to replace.
    WriteBytes(to + name + ".DBD", "older " + name);
    if (!month) {
      ASSERT_TRUE(EnsureFolderRegistry(to));
    }
    ASSERT_TRUE(KillMoveAt(c.Kind, c.Step, from, to));
    if (std::string(c.Step) == "rewrite") {
      // Killed inside the rewrite: its temporary lies beside the note.
      EXPECT_EQ(HiddenNames(MoveJournalFolder()).size(), 1u);
    }

    // As the kill left it: the file moved, the replaced one hidden beside
    // it; the clean-up of killed saves beside it leaves that one alone.
    EXPECT_EQ(Bytes(to + name + ".DBD"), "data " + name);
    ASSERT_EQ(HiddenNames(to).size(), 1u);
    RemoveStaleTemporariesBeside(to + name + ".DBD");
    ASSERT_EQ(HiddenNames(to).size(), 1u);
    const std::string kept = to + HiddenNames(to)[0];
    EXPECT_EQ(Bytes(kept), "older " + name);

    // The next start.
    EXPECT_EQ(FinishInterruptedMoves(), 1);
    EXPECT_TRUE(HiddenNames(to).empty());
    if (c.Stands) {
      EXPECT_EQ(Bytes(to + name + ".DBD"), "data " + name);
      EXPECT_EQ(Bytes(from + name + ".DBD"), "<none>");
      EXPECT_EQ(FoldersOf("", name), month ? to : "");
      if (!month) {
        EXPECT_EQ(FoldersOf(to, name), to);
      }
    } else {
      EXPECT_EQ(Bytes(from + name + ".DBD"), "data " + name);
      EXPECT_EQ(Bytes(to + name + ".DBD"), "older " + name);
      EXPECT_EQ(FoldersOf("", name), from);
      if (!month) {
        EXPECT_EQ(FoldersOf(to, name), "");
      }
    }
    // Nothing is left for a later start.
    EXPECT_EQ(FinishInterruptedMoves(), 0);
  }
  EXPECT_TRUE(std::filesystem::is_empty(ToFsPath(MoveJournalFolder())));
}

INSTANTIATE_TEST_SUITE_P(Engines, MoveFilesTest, ::testing::Values("SQLite", "MariaDB"), EngineName);

// What a start makes of the journal's other files: the note of a move still
// running stays, also once rewritten; a note that is not whole (none of the
// program's own, whose notes take their name whole) tells nothing and stays;
// the temporary of a note cut by a kill goes, one being written stays.
class MoveJournalTest : public test::ProgramTest {};

TEST_F(MoveJournalTest, AStartSettlesOnlyWholeNotesNoMoveHolds) {
  test::ScopedDataHome home(Folder() + "home");
  MoveNote note;
  note.Source = Folder() + "a/F.DBD";
  note.Target = Folder() + "b/F.DBD";
  note.Table = "FileMgr";
  MoveJournal running(note);
  ASSERT_TRUE(running.Write(""));
  ASSERT_TRUE(running.Stand());
  const std::string journal = "home/vyr/MoveJournal/";
  ASSERT_EQ(ToFsPath(Folder() + journal), ToFsPath(MoveJournalFolder()));
  WriteFile(journal + "1-1.move", "");
  WriteFile(journal + "1-2.move", "Source=/a/F.DBD\nTarget=/b/F");
  WriteFile(journal + ".1-3.move.Ab12Cd", "Source=/a/F.DBD\n");
  const std::string writing = WriteFile(journal + ".1-4.move.Ef34Gh", "Source=");
  const int held = ::open(ToFsPath(writing).c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);

  EXPECT_EQ(FinishInterruptedMoves(), 0);
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(ToFsPath(MoveJournalFolder())))
    left.push_back(entry.path().filename().string());
  std::sort(left.begin(), left.end());
  const std::string own = std::to_string(::getpid()) + "-";
  ASSERT_EQ(left.size(), 4u);
  EXPECT_EQ(left[0], ".1-4.move.Ef34Gh");
  EXPECT_EQ(left[1], "1-1.move");
  EXPECT_EQ(left[2], "1-2.move");
  EXPECT_TRUE(left[3].starts_with(own)) << left[3];
  ::close(held);
}

// The workstation: moves the one row of the folder it is given and is
// killed at the step it is given.
class KilledMoveWorkstation : public test::ProgramTest {};

TEST_F(KilledMoveWorkstation, DISABLED_MoveAndDie) {
  const char* kind = std::getenv(kKindVariable);
  if (kind == nullptr) GTEST_SKIP() << "started by the parent only";
  DatabaseParams params;
  if (const char* name = std::getenv(kDbNameVariable)) {
    ASSERT_TRUE(test::MariaDbTestParams(params));
    params.DatabaseName = name;
  } else {
    params.Folder = std::getenv(kDbFolderVariable);
  }
  RegisterDatabase("VYR", params);
  DetectRegistryColumns();
  const std::string step = std::getenv(kStepVariable);
  const std::string from = std::getenv(kFromVariable), to = std::getenv(kToVariable);
  SetMoveStepProbe([step](MoveStep reached) {
    if (step == "rewrite") {
      // The next file write is the note's rewrite: past the file size
      // limit its first byte raises SIGXFSZ, which kills the workstation
      // there.
      if (reached != MoveStep::RowWritten) return;
      std::signal(SIGXFSZ, [](int) { std::raise(SIGKILL); });
      rlimit size{};
      ::getrlimit(RLIMIT_FSIZE, &size);
      size.rlim_cur = 0;
      ::setrlimit(RLIMIT_FSIZE, &size);
      return;
    }
    if ((reached == MoveStep::FileMoved) == (step == "moved")) std::raise(SIGKILL);
  });
  Query rows("");
  rows.SetRequestLive(true);
  rows.SetSQL("Select * From `FileMgr` Where `FilePath` = :p");
  rows.ParamByName("p").SetAsString(from);
  rows.Open();
  ASSERT_EQ(rows.RecordCount(), 1);
  ui->Answer(mrYes);  // replace the file there
  if (std::string(kind) == "month") {
    MoveToYearMonthFolders(rows, from, true, false, {});
  } else {
    MoveFilesToFolderRegistry(rows, {rows.GetBookmark()}, to);
  }
  ADD_FAILURE() << "the move was not stopped";
}

}  // namespace
}  // namespace vyr
