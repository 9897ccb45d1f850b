#include "support/TestServices.h"

#include <unistd.h>

#include <fstream>

#include "common/CommonServices.h"
#include "common/Global.h"
#include "platform/db/Database.h"
#include "platform/interaction/SystemClipboard.h"
#include "platform/interaction/UiPort.h"
#include "platform/system/FileSystem.h"
#include "platform/system/ProcessLauncher.h"

namespace vyr::test {

void ProgramTest::SetUp() {
  ResetGlobalState();
  InstallCommonServices();
  InstallUiPort(ui);
  InstallClipboard(nullptr);
  InstallClock(clock);
  InstallRandom(std::make_shared<SequenceRandom>());
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  for (char& c : name) {
    if (c == '/' || c == '<' || c == '>' || c == ' ') c = '_';
  }
  path_ = std::filesystem::temp_directory_path() / ("vyr-tests-" + std::to_string(getpid())) / name;
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
  folder_ = FromFsPath(path_) + kPathDelim;
  // Logs and files the program keeps beside itself, the settings files of
  // the user's folder and the folders made under the user's data folder go to
  // the test's folder, never to the home of whoever runs the tests.
  Global.ProgramPath = folder_;
  Global.WindowsPath = folder_;
  Global.DefaultDataPath = folder_;
}

void ProgramTest::TearDown() {
  // Every test starts without open databases or aliases of an earlier one.
  CloseAllDatabases();
  UnregisterDatabase("VYR");
  UnregisterDatabase("VYR2");
  SetDefaultDatabaseAlias("VYR");
  InstallUiPort(nullptr);
  InstallClock(nullptr);
  InstallRandom(nullptr);
  InstallProcessLauncher(nullptr);
  std::error_code error;
  std::filesystem::remove_all(path_, error);
  ResetGlobalState();
}

std::string ProgramTest::WriteFile(const std::string& name, const std::string& bytes) const {
  const std::string path = folder_ + name;
  std::ofstream(ToFsPath(path), std::ios::binary) << bytes;
  return path;
}

}  // namespace vyr::test
