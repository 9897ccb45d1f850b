// Two workstations, each a process of its own, save one data file at the
// same instant, round after round: of the two saves exactly one goes
// through and the file holds its values; the other is refused as a save
// after another workstation's save is. On the shared database and on a
// database folder that several workstations reach.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "SaveFixture.h"
#include "common/datafile/DataFileStamps.h"
#include "formats/datasave/DataFileSave.h"
#include "support/DbTestSupport.h"
#include "support/WorkstationProcesses.h"

namespace vyr {
namespace {

constexpr int kRaceRounds = 40;
constexpr const char* kRaceFolderVariable = "VYR_RACE_FOLDER";
constexpr const char* kRaceDatabaseVariable = "VYR_RACE_DATABASE";

class SharedSaveRaceTest : public test::SaveFixture {
 protected:
  // Each workstation's lines, one a round: "1" when its save went through,
  // "0" when refused, and after a blank "1" when the file then held its own
  // values. Figures of rounds where not exactly one save went through, or
  // the file does not hold the one that did.
  struct Outcome {
    int NotExactlyOne = 0;
    int WinnerLost = 0;
  };
  Outcome Race(const std::string& databaseName) {
    const std::string shared = Folder() + "shared/";
    std::filesystem::create_directories(ToFsPath(shared + "db"));
    WriteFile("shared/A.DBD", "as both read it");
    const auto runs = test::RunWorkstations(
        "SharedSaveRaceTest.DISABLED_SavingWorkstation", 2,
        {{kRaceFolderVariable, shared}, {kRaceDatabaseVariable, databaseName}}, 2 * kRaceRounds);
    std::vector<std::vector<std::string>> lines(2);
    for (int index = 0; index < 2; ++index) {
      const auto& run = runs[static_cast<std::size_t>(index)];
      EXPECT_EQ(run.ExitCode, 0) << run.Output;
      std::ifstream in(ToFsPath(shared + "rounds" + std::to_string(index)));
      for (std::string line; std::getline(in, line);) lines[static_cast<std::size_t>(index)].push_back(line);
      EXPECT_EQ(lines[static_cast<std::size_t>(index)].size(), static_cast<std::size_t>(kRaceRounds))
          << run.Output;
    }
    Outcome outcome;
    for (std::size_t round = 0; round < lines[0].size() && round < lines[1].size(); ++round) {
      const std::string& first = lines[0][round];
      const std::string& second = lines[1][round];
      const bool firstSaved = first.rfind("1 ", 0) == 0;
      const bool secondSaved = second.rfind("1 ", 0) == 0;
      if (firstSaved == secondSaved) ++outcome.NotExactlyOne;
      const std::string& winner = firstSaved ? first : second;
      if (winner != "1 1") ++outcome.WinnerLost;
    }
    return outcome;
  }
};

// One workstation of a race: reads the file, puts its own values in and,
// at the meeting, saves at the same instant as the other one.
TEST_F(SharedSaveRaceTest, DISABLED_SavingWorkstation) {
  const char* folder = std::getenv(kRaceFolderVariable);
  const char* databaseName = std::getenv(kRaceDatabaseVariable);
  if (folder == nullptr || databaseName == nullptr) GTEST_SKIP() << "started by the race only";
  const std::string shared = folder;
  DatabaseParams params;
  params.Folder = shared + "db/";
  if (*databaseName != '\0') {
    ASSERT_TRUE(test::MariaDbTestParams(params));
    params.DatabaseName = databaseName;
    Global.DatabaseMode = 1;
  } else {
    // A database folder that other workstations reach as well.
    Global.DatabaseMode = 2;
    Global.DatabaseIsShared = true;
  }
  RegisterDatabase("VYR", params);
  Global.WorkDataPath = work;
  const int index = test::WorkstationIndex();
  const std::string target = shared + "A.DBD";
  std::ofstream rounds(ToFsPath(shared + "rounds" + std::to_string(index)));
  for (int round = 0; round < kRaceRounds; ++round) {
    RememberDataFileStamp(work, target);
    // A declaration number of the workstation and the round.
    const std::string ours = "AA  12345" + std::to_string(index) + std::to_string(1000 + round);
    WriteEntryFieldIn(work, test::kDeclNoEntry, ours);
    test::WaitForTheOtherWorkstations();
    const bool saved = datasave::WriteDBDFile(work, target, false, false, false, false, false, false);
    test::WaitForTheOtherWorkstations();
    rounds << (saved ? "1 " : "0 ") << (Contents(target) == Saved(ours) ? "1" : "0") << std::endl;
  }
}

TEST_F(SharedSaveRaceTest, OnTheServerOfTwoSavesAtOneInstantExactlyOneGoesThrough) {
  DatabaseParams server;
  if (!test::MariaDbTestParams(server)) GTEST_SKIP() << "needs the MariaDB test server";
  test::ServerDatabase own(server, "race");
  const Outcome outcome = Race(own.Params().DatabaseName);
  EXPECT_EQ(outcome.NotExactlyOne, 0) << "of " << kRaceRounds << " rounds";
  EXPECT_EQ(outcome.WinnerLost, 0) << "of " << kRaceRounds << " rounds";
}

TEST_F(SharedSaveRaceTest, OnASharedDatabaseFolderOfTwoSavesAtOneInstantExactlyOneGoesThrough) {
  const Outcome outcome = Race("");
  EXPECT_EQ(outcome.NotExactlyOne, 0) << "of " << kRaceRounds << " rounds";
  EXPECT_EQ(outcome.WinnerLost, 0) << "of " << kRaceRounds << " rounds";
}

}  // namespace
}  // namespace vyr
