// Two workstations on one shared database, each a process of its own
// started as a user starts the program: a database folder of an ordinary
// path named by DatabasePath in its VYR.INI, or by the alias VYR that
// "vyr --set-alias" wrote, or a database of the MariaDB test server. Round
// after round both save one data file at the same instant (a file both
// read, or a new file both started under one name), or one starts a new
// file under the name the other is saving: no save is lost in silence, the
// one refused is told.
#include <gtest/gtest.h>

#include <QProcess>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/Global.h"
#include "common/datafile/CurrentDataFile.h"
#include "common/datafile/HeaderFields.h"
#include "formats/datasave/DataFilePeek.h"
#include "mainwindow/ui/FirstStartFixture.h"
#include "platform/interaction/UiPort.h"
#include "platform/system/FileSystem.h"
#include "session/openfile/OpenFile.h"
#include "support/DbTestSupport.h"
#include "support/WorkstationProcesses.h"

namespace vyr {
namespace {

constexpr int kFolderRounds = 20;
constexpr int kRoundEntry = 16010;
constexpr const char* kFolderSharedVariable = "VYR_FOLDER_SHARED";
constexpr const char* kFolderSettingVariable = "VYR_FOLDER_SETTING";
constexpr const char* kFolderNewFilesVariable = "VYR_FOLDER_NEW_FILES";
// The second workstation starts its new file while the first saves it.
constexpr const char* kFolderStaggerVariable = "VYR_FOLDER_STAGGER";
// More rounds than the suite's, for a longer run by hand.
constexpr const char* kFolderRoundsVariable = "VYR_FOLDER_ROUNDS";

int FolderRounds() {
  const char* rounds = std::getenv(kFolderRoundsVariable);
  return rounds != nullptr && std::atoi(rounds) > 0 ? std::atoi(rounds) : kFolderRounds;
}

// The user of a workstation during the rounds: every question is answered
// as Enter answers a conflict (Cancel: save nothing now), and every message
// counts as told.
class CancellingUser : public UiPort {
 public:
  int ShowMessage(const MessageRequest& request) override {
    ++Messages;
    return EscapeAnswer(request.Buttons);
  }
  bool Progress(std::int64_t, std::int64_t, const std::string&) override { return true; }
  void ProgressDone() override {}
  int Messages = 0;
};

class SharedFolderSaveTest : public test::FirstStartTest {
 protected:
  // Figures over the rounds of both workstations.
  struct Outcome {
    int BothSaved = 0;      // one save overwrote the other in silence (neither had read the other's)
    int WinnerLost = 0;     // the file does not hold the save that went through
    int RefusedUntold = 0;  // a save refused without a word
    int NoneSaved = 0;
  };
  Outcome Race(const std::string& setting, bool newFiles, bool stagger = false) {
    // Each race in a folder of its own.
    const std::string shared = Folder() + "shared" + std::to_string(races_++) + "/";
    for (const char* part : {"db", "data"}) std::filesystem::create_directories(ToFsPath(shared + part));
    std::vector<std::pair<std::string, std::string>> environment = {{kFolderSharedVariable, shared},
                                                                    {kFolderSettingVariable, setting}};
    if (newFiles) environment.emplace_back(kFolderNewFilesVariable, "1");
    if (stagger) environment.emplace_back(kFolderStaggerVariable, "1");
    const int rounds = FolderRounds();
    const auto runs =
        test::RunWorkstations("SharedFolderSaveTest.DISABLED_Workstation", 2, environment, 3 * rounds + 1);
    std::vector<std::vector<std::string>> lines(2);
    for (std::size_t index = 0; index < 2; ++index) {
      EXPECT_EQ(runs[index].ExitCode, 0) << runs[index].Output;
      std::ifstream in(ToFsPath(shared + "rounds" + std::to_string(index)));
      for (std::string line; std::getline(in, line);) lines[index].push_back(line);
      EXPECT_EQ(lines[index].size(), static_cast<std::size_t>(rounds)) << runs[index].Output;
    }
    Outcome outcome;
    for (std::size_t round = 0; round < lines[0].size() && round < lines[1].size(); ++round) {
      // "saved told holds-its-values read-the-other's" of each workstation.
      const std::string& first = lines[0][round];
      const std::string& second = lines[1][round];
      const bool firstSaved = first[0] == '1';
      const bool secondSaved = second[0] == '1';
      if (firstSaved && secondSaved && first[6] != '1' && second[6] != '1') ++outcome.BothSaved;
      if (!firstSaved && !secondSaved) ++outcome.NoneSaved;
      if (firstSaved != secondSaved && (firstSaved ? first : second)[4] != '1') ++outcome.WinnerLost;
      for (const std::string* line : {&first, &second})
        if ((*line)[0] == '0' && (*line)[2] != '1') ++outcome.RefusedUntold;
    }
    return outcome;
  }

  // This workstation's settings as its user made them: DatabasePath in
  // VYR.INI, or the alias VYR made by the program's own command.
  void SetUpWorkstation(const std::string& shared, const std::string& setting) {
    const std::filesystem::path config = home_ / "config" / "vyr";
    std::filesystem::create_directories(config);
    if (setting.rfind("server:", 0) == 0) {
      DatabaseParams server;
      ASSERT_TRUE(test::MariaDbTestParams(server));
      PointAtServer(server, setting.substr(7));
      return;
    }
    if (setting == "ini") {
      std::ofstream(config / "VYR.INI") << "[System]\r\nDatabasePath=" << shared << "db/\r\n";
      return;
    }
    QProcess process;
    process.start(VYR_EXECUTABLE, {"--set-alias", "VYR", QString::fromStdString(shared + "db")});
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(60000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
  }

  // The text of a header row of the data file on disk.
  static std::string HeaderOnDisk(const std::string& file, std::int32_t entry) {
    std::string found;
    datasave::WalkDataFileHeader(file, [&](std::int32_t entryNo, const std::string& text) {
      if (entryNo == entry) found = text;
      return true;
    });
    return found;
  }

  int races_ = 0;
};

// One workstation: starts the program on its settings, logs in, takes the
// starter master form, and then each round opens the data file (the one
// file both share, or a new file of the round's name), puts its own value
// into the header and, at the meeting, saves at the same instant as the
// other one. Staggered, the second opens the new file at the instant the
// first saves it, and saves after. Its line of the round: saved, told, the
// file holds its value, it had read the other's value.
TEST_F(SharedFolderSaveTest, DISABLED_Workstation) {
  const char* sharedText = std::getenv(kFolderSharedVariable);
  const char* setting = std::getenv(kFolderSettingVariable);
  if (sharedText == nullptr || setting == nullptr) GTEST_SKIP() << "started by the parent only";
  const std::string shared = sharedText;
  const bool newFiles = std::getenv(kFolderNewFilesVariable) != nullptr;
  const bool stagger = std::getenv(kFolderStaggerVariable) != nullptr;
  SetUpWorkstation(shared, setting);
  if (HasFatalFailure()) return;
  TVYRFrm window;
  StartAndLogIn(window);
  if (HasFatalFailure()) return;
  ChooseInDialog(Global.ProgramPath + "MasterForms/VYRIStarter.DBT");
  QTest::keyClick(&window, Qt::Key_T);
  QTest::keyClick(&window, Qt::Key_Return);
  ASSERT_EQ(window.State().TableNameLabel, "VYRIStarter");
  const int index = test::WorkstationIndex();
  const std::string shareFile = shared + "data/A1150001.DBD";
  // The shared file is made by the first workstation before the rounds.
  if (!newFiles && index == 0) {
    ASSERT_TRUE(OpenDataFile(shareFile, dfkDataFile, true, {}, false, false));
    ASSERT_TRUE(SaveWorkFileToDBD());
  }
  test::WaitForTheOtherWorkstations();
  auto user = std::make_shared<CancellingUser>();
  InstallUiPort(user);
  std::ofstream lines(ToFsPath(shared + "rounds" + std::to_string(index)));
  const int rounds = FolderRounds();
  for (int round = 0; round < rounds; ++round) {
    const std::string file =
        newFiles ? shared + "data/N" + std::to_string(1150100 + round) + ".DBD" : shareFile;
    const std::string ours = "WS" + std::to_string(index) + "-" + std::to_string(round);
    const int before = user->Messages;
    bool saved = false;
    bool readTheOthers = false;
    const auto open = [&] {
      Global.WorkFileSaved = true;
      const bool opened = OpenDataFile(file, dfkDataFile, true, {}, false, false);
      readTheOthers = !ReadEntryFieldIn(Global.WorkDataPath, kRoundEntry).empty();
      WriteEntryFieldIn(Global.WorkDataPath, kRoundEntry, ours);
      return opened;
    };
    if (stagger) {
      if (index == 0) {
        ASSERT_TRUE(open()) << round;
      }
      test::WaitForTheOtherWorkstations();
      if (index == 0) saved = SaveWorkFileToDBD();
      if (index == 1) {
        ASSERT_TRUE(open()) << round;
      }
      test::WaitForTheOtherWorkstations();
      if (index == 1) saved = SaveWorkFileToDBD();
    } else {
      ASSERT_TRUE(open()) << round;
      test::WaitForTheOtherWorkstations();
      saved = SaveWorkFileToDBD();
      test::WaitForTheOtherWorkstations();
    }
    const bool told = user->Messages > before;
    test::WaitForTheOtherWorkstations();
    lines << saved << ' ' << told << ' ' << (HeaderOnDisk(file, kRoundEntry) == ours) << ' ' << readTheOthers
          << std::endl;
  }
  InstallUiPort(ui);
  window.close();
}

TEST_F(SharedFolderSaveTest, OnTheDatabaseFolderOfTheSettingsNoSaveIsLostInSilence) {
  const Outcome outcome = Race("ini", false);
  EXPECT_EQ(outcome.BothSaved, 0) << "of " << kFolderRounds << " rounds";
  EXPECT_EQ(outcome.WinnerLost, 0) << "of " << kFolderRounds << " rounds";
  EXPECT_EQ(outcome.RefusedUntold, 0) << "of " << kFolderRounds << " rounds";
  EXPECT_EQ(outcome.NoneSaved, 0) << "of " << kFolderRounds << " rounds";
}

TEST_F(SharedFolderSaveTest, OnTheFolderOfTheAliasNoSaveIsLostInSilence) {
  const Outcome outcome = Race("alias", false);
  EXPECT_EQ(outcome.BothSaved, 0) << "of " << kFolderRounds << " rounds";
  EXPECT_EQ(outcome.WinnerLost, 0) << "of " << kFolderRounds << " rounds";
  EXPECT_EQ(outcome.RefusedUntold, 0) << "of " << kFolderRounds << " rounds";
  EXPECT_EQ(outcome.NoneSaved, 0) << "of " << kFolderRounds << " rounds";
}

// No stamp exists of a file that is not there yet: the second of two new
// files of one name is told all the same.
TEST_F(SharedFolderSaveTest, OfTwoNewDataFilesOfOneNameTheSecondIsTold) {
  const Outcome outcome = Race("ini", true);
  EXPECT_EQ(outcome.BothSaved, 0) << "of " << kFolderRounds << " rounds";
  EXPECT_EQ(outcome.WinnerLost, 0) << "of " << kFolderRounds << " rounds";
  EXPECT_EQ(outcome.RefusedUntold, 0) << "of " << kFolderRounds << " rounds";
  EXPECT_EQ(outcome.NoneSaved, 0) << "of " << kFolderRounds << " rounds";
}

// A new file started while the other workstation saves one of that name:
// either it reads the other's file, or its save is told and writes nothing.
TEST_F(SharedFolderSaveTest, ANewFileStartedWhileTheOtherSavesItIsNeverSavedOverIt) {
  const Outcome outcome = Race("ini", true, true);
  EXPECT_EQ(outcome.BothSaved, 0) << "of " << kFolderRounds << " rounds";
  EXPECT_EQ(outcome.RefusedUntold, 0) << "of " << kFolderRounds << " rounds";
  EXPECT_EQ(outcome.NoneSaved, 0) << "of " << kFolderRounds << " rounds";
}

// The same on a server: its named lock and the folder's lock file together.
TEST_F(SharedFolderSaveTest, OnTheServerANewFileStartedWhileTheOtherSavesItIsNeverSavedOverIt) {
  DatabaseParams server;
  if (!test::MariaDbTestParams(server)) GTEST_SKIP() << "needs the MariaDB test server";
  test::ServerDatabase own(server, "newfiles");
  const Outcome outcome = Race("server:" + own.Params().DatabaseName, true, true);
  EXPECT_EQ(outcome.BothSaved, 0) << "of " << kFolderRounds << " rounds";
  EXPECT_EQ(outcome.RefusedUntold, 0) << "of " << kFolderRounds << " rounds";
  EXPECT_EQ(outcome.NoneSaved, 0) << "of " << kFolderRounds << " rounds";
}

}  // namespace
}  // namespace vyr
