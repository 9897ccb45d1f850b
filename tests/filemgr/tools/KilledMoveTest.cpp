// A move of a registered data file killed between its steps (a workstation
// process stopped as a kill would stop it), and the start after it: the
// move is finished or undone as the registry tells, and the file the user
// agreed to replace is never lost nor taken for a killed save's litter.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/tables/RegistryTables.h"
#include "filemgr/RegistryDbTest.h"
#include "filemgr/tools/MoveFiles.h"
#include "filemgr/tools/MoveJournal.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/DateTime.h"
#include "platform/system/FileSystem.h"
#include "platform/system/StaleTemporaries.h"
#include "support/ScopedUserDataHome.h"
#include "support/WorkstationProcesses.h"

namespace vyr {
namespace {

using test::EngineName;

constexpr const char* kDbFolderVariable = "VYR_MOVE_DB_FOLDER";
constexpr const char* kDbNameVariable = "VYR_MOVE_DB_NAME";
constexpr const char* kKindVariable = "VYR_MOVE_KIND";
constexpr const char* kStepVariable = "VYR_MOVE_STEP";
constexpr const char* kFromVariable = "VYR_MOVE_FROM";
constexpr const char* kToVariable = "VYR_MOVE_TO";

std::string FileBytes(const std::string& path) {
  std::string bytes;
  return ReadWholeFile(path, bytes) ? bytes : "<none>";
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(ToFsPath(path).parent_path());
  ASSERT_TRUE(WriteFileAtomically(path, bytes).Ok);
}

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

class KilledMoveTest : public test::RegistryDbTest {
 protected:
  void SetUp() override {
    RegistryDbTest::SetUp();
    if (IsSkipped()) return;
    // The journal lives in the user's data folder, the test's own here and
    // in the workstation it starts.
    dataHome_.emplace(Folder() + "home");
  }
  void TearDown() override {
    dataHome_.reset();
    RegistryDbTest::TearDown();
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
  void AddRow(const std::string& folder, const std::string& name, TDateTime appDate) {
    Table table("FileMgr");
    table.Open();
    table.Append();
    table.FieldByName("FilePath").SetAsString(folder);
    table.FieldByName("FileName").SetAsString(name);
    table.FieldByName("OPName").SetAsString("ANN");
    if (appDate > 0) table.FieldByName("AppDate").SetAsDateTime(appDate);
    table.Post();
    WriteBytes(folder + name + ".DBD", "data " + name);
  }

 private:
  std::optional<test::ScopedUserDataHome> dataHome_;
};

TEST_P(KilledMoveTest, AKilledMoveIsFinishedOrUndoneAtTheNextStartAsTheRegistryTells) {
  const struct {
    const char* Kind;  // "month": into a year folder, "folder": into a folder registry
    const char* Step;  // where the kill comes: "moved" (before the row) or "written" (after it)
    bool Stands;       // what the next start makes of it
  } cases[] = {{"month", "moved", false},
               {"month", "written", true},
               {"folder", "moved", false},
               {"folder", "written", true}};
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

    // As the kill left it: the file moved, the replaced one hidden beside
    // it; the clean-up of killed saves beside it leaves that one alone.
    EXPECT_EQ(FileBytes(to + name + ".DBD"), "data " + name);
    ASSERT_EQ(HiddenNames(to).size(), 1u);
    RemoveStaleTemporariesBeside(to + name + ".DBD");
    ASSERT_EQ(HiddenNames(to).size(), 1u);
    const std::string kept = to + HiddenNames(to)[0];
    EXPECT_EQ(FileBytes(kept), "older " + name);

    // The next start.
    EXPECT_EQ(FinishInterruptedMoves(), 1);
    EXPECT_TRUE(HiddenNames(to).empty());
    if (c.Stands) {
      EXPECT_EQ(FileBytes(to + name + ".DBD"), "data " + name);
      EXPECT_EQ(FileBytes(from + name + ".DBD"), "<none>");
      EXPECT_EQ(FoldersOf("", name), month ? to : "");
      if (!month) {
        EXPECT_EQ(FoldersOf(to, name), to);
      }
    } else {
      EXPECT_EQ(FileBytes(from + name + ".DBD"), "data " + name);
      EXPECT_EQ(FileBytes(to + name + ".DBD"), "older " + name);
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

INSTANTIATE_TEST_SUITE_P(Engines, KilledMoveTest, ::testing::Values("SQLite", "MariaDB"), EngineName);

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
