// Two workstations, each a process of its own, save one data file at the
// same instant, round after round: of the two saves exactly one goes
// through and the file holds its values; the other is refused as a save
// after another workstation's save is. On the shared database, on the
// shared database while its server does not answer, on a database folder
// that several workstations reach, and there by two user accounts of one
// group under NFS's rule on locks, with a lock file of earlier versions
// that neither may write.
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "NfsLockRule.h"
#include "SaveFixture.h"
#include "common/datafile/DataFileStamps.h"
#include "formats/datasave/DataFileSave.h"
#include "formats/datasave/SharedSaveGuard.h"
#include "support/DbTestSupport.h"
#include "support/StoppableServerRelay.h"
#include "support/WorkstationProcesses.h"

namespace vyr {
namespace {

constexpr int kRaceRounds = 40;
// Each save of an outage waits seconds for the server that does not answer.
constexpr int kOutageRounds = 6;
constexpr const char* kRaceFolderVariable = "VYR_RACE_FOLDER";
constexpr const char* kRaceDatabaseVariable = "VYR_RACE_DATABASE";
constexpr const char* kRaceRoundsVariable = "VYR_RACE_ROUNDS";
constexpr const char* kRaceOutageVariable = "VYR_RACE_OUTAGE";
constexpr const char* kRaceAccountsVariable = "VYR_RACE_ACCOUNTS";
// The accounts of the workstations (one each, their own group and the
// sharing group besides), and a third that made the lock file of an earlier
// version, its own alone; no entry of the system names them.
constexpr uid_t kRaceAccounts[] = {64111, 64112};
constexpr uid_t kEarlierAccount = 64113;
constexpr gid_t kRaceGroup = 64110;

// A workstation process turns into its account: its own folders become the
// account's, and it runs with the account's groups and a umask of its own.
bool BecomeRaceAccount(const std::filesystem::path& own, int index) {
  const uid_t account = kRaceAccounts[index];
  std::error_code error;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(own, error))
    if (lchown(entry.path().c_str(), account, account) != 0) return false;
  const gid_t groups[] = {kRaceGroup};
  if (lchown(own.c_str(), account, account) != 0 || setgroups(1, groups) != 0 || setgid(account) != 0 ||
      setuid(account) != 0)
    return false;
  umask(index == 0 ? 022 : 002);
  return true;
}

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
  Outcome Race(const std::string& databaseName, int rounds = kRaceRounds, bool outage = false,
               bool accounts = false) {
    const std::string shared = Folder() + "shared/";
    std::filesystem::create_directories(ToFsPath(shared + "db"));
    WriteFile("shared/A.DBD", "as both read it");
    if (accounts) {
      // The folders given to the group as a firm sets them up; the lock
      // file an earlier version left, of an account that saves no more.
      for (const std::string& folder : {shared, shared + "db"}) {
        EXPECT_EQ(chown(folder.c_str(), 0, kRaceGroup), 0);
        EXPECT_EQ(chmod(folder.c_str(), 02775), 0);
      }
      EXPECT_EQ(chown((shared + "A.DBD").c_str(), kRaceAccounts[0], kRaceGroup), 0);
      EXPECT_EQ(chmod((shared + "A.DBD").c_str(), 0664), 0);
      const std::string earlier = WriteFile(std::string("shared/") + datasave::kSaveLockFileName, "");
      EXPECT_EQ(chown(earlier.c_str(), kEarlierAccount, kEarlierAccount), 0);
      EXPECT_EQ(chmod(earlier.c_str(), 0644), 0);
    }
    std::vector<std::pair<std::string, std::string>> environment = {
        {kRaceFolderVariable, shared},
        {kRaceDatabaseVariable, databaseName},
        {kRaceRoundsVariable, std::to_string(rounds)}};
    if (outage) environment.emplace_back(kRaceOutageVariable, "1");
    if (accounts) environment.emplace_back(kRaceAccountsVariable, "1");
    const auto runs = test::RunWorkstations("SharedSaveRaceTest.DISABLED_SavingWorkstation", 2, environment,
                                            2 * rounds + 1);
    std::vector<std::vector<std::string>> lines(2);
    for (int index = 0; index < 2; ++index) {
      const auto& run = runs[static_cast<std::size_t>(index)];
      EXPECT_EQ(run.ExitCode, 0) << run.Output;
      std::ifstream in(ToFsPath(shared + "rounds" + std::to_string(index)));
      for (std::string line; std::getline(in, line);) lines[static_cast<std::size_t>(index)].push_back(line);
      EXPECT_EQ(lines[static_cast<std::size_t>(index)].size(), static_cast<std::size_t>(rounds))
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
// at the meeting, saves at the same instant as the other one. In an outage
// it reaches the server through a relay of its own, which stops answering
// once both are connected: the server is gone for both.
TEST_F(SharedSaveRaceTest, DISABLED_SavingWorkstation) {
  const char* folder = std::getenv(kRaceFolderVariable);
  const char* databaseName = std::getenv(kRaceDatabaseVariable);
  const char* roundsText = std::getenv(kRaceRoundsVariable);
  if (folder == nullptr || databaseName == nullptr || roundsText == nullptr)
    GTEST_SKIP() << "started by the race only";
  const int rounds = std::atoi(roundsText);
  const std::string shared = folder;
  std::unique_ptr<test::NfsLockRule> nfs;
  if (std::getenv(kRaceAccountsVariable) != nullptr) {
    nfs = std::make_unique<test::NfsLockRule>();
    ASSERT_TRUE(BecomeRaceAccount(FolderPath(), test::WorkstationIndex()));
  }
  DatabaseParams params;
  params.Folder = shared + "db/";
  std::unique_ptr<test::StoppableServerRelay> relay;
  if (*databaseName != '\0') {
    ASSERT_TRUE(test::MariaDbTestParams(params));
    params.DatabaseName = databaseName;
    if (std::getenv(kRaceOutageVariable) != nullptr) {
      relay = std::make_unique<test::StoppableServerRelay>(params.Socket);
      params.Socket = relay->Socket();
    }
    Global.DatabaseMode = 1;
  } else {
    Global.DatabaseMode = 2;
  }
  RegisterDatabase("VYR", params);
  if (relay) {
    ASSERT_NO_THROW(FindDatabase("")->Conn().Execute("SELECT 1"));
  }
  test::WaitForTheOtherWorkstations();
  if (relay) relay->Stop();
  Global.WorkDataPath = work;
  const int index = test::WorkstationIndex();
  const std::string target = shared + "A.DBD";
  std::ofstream roundLines(ToFsPath(shared + "rounds" + std::to_string(index)));
  for (int round = 0; round < rounds; ++round) {
    RememberDataFileStamp(work, target);
    // A declaration number of the workstation and the round.
    const std::string ours = "AA  12345" + std::to_string(index) + std::to_string(1000 + round);
    WriteEntryFieldIn(work, test::kDeclNoEntry, ours);
    test::WaitForTheOtherWorkstations();
    const bool saved = datasave::WriteDBDFile(work, target, false, false, false, false, false, false);
    test::WaitForTheOtherWorkstations();
    roundLines << (saved ? "1 " : "0 ") << (Contents(target) == Saved(ours) ? "1" : "0") << std::endl;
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

// While the server does not answer, the saves go on without its lock and
// keep each other apart by the lock file of the data folder.
TEST_F(SharedSaveRaceTest, OnTheServerInAnOutageOfTwoSavesAtOneInstantExactlyOneGoesThrough) {
  DatabaseParams server;
  if (!test::MariaDbTestParams(server)) GTEST_SKIP() << "needs the MariaDB test server";
  test::ServerDatabase own(server, "outage");
  const Outcome outcome = Race(own.Params().DatabaseName, kOutageRounds, true);
  EXPECT_EQ(outcome.NotExactlyOne, 0) << "of " << kOutageRounds << " rounds";
  EXPECT_EQ(outcome.WinnerLost, 0) << "of " << kOutageRounds << " rounds";
}

TEST_F(SharedSaveRaceTest, OnASharedDatabaseFolderOfTwoSavesAtOneInstantExactlyOneGoesThrough) {
  const Outcome outcome = Race("");
  EXPECT_EQ(outcome.NotExactlyOne, 0) << "of " << kRaceRounds << " rounds";
  EXPECT_EQ(outcome.WinnerLost, 0) << "of " << kRaceRounds << " rounds";
}

// Neither account may write the lock file of earlier versions, and over NFS
// a lock is not granted on a descriptor open for reading: the saves keep
// apart by the turns file, and each account saves the file the other saved.
TEST_F(SharedSaveRaceTest, OnAGroupFolderOfTwoAccountsUnderNfsLockRulesExactlyOneGoesThrough) {
  if (geteuid() != 0) GTEST_SKIP() << "acting as two user accounts needs root";
  const Outcome outcome = Race("", kRaceRounds, false, true);
  EXPECT_EQ(outcome.NotExactlyOne, 0) << "of " << kRaceRounds << " rounds";
  EXPECT_EQ(outcome.WinnerLost, 0) << "of " << kRaceRounds << " rounds";
}

}  // namespace
}  // namespace vyr
