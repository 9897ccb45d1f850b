#include "platform/system/ProcessLauncher.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/TestServices.h"

namespace vyr {
namespace {

class ProcessLauncherTest : public test::ProgramTest {};

TEST_F(ProcessLauncherTest, RunsAProgramWithArgumentsAndReturnsItsExitCode) {
  SystemProcessLauncher launcher;
  ProcessRequest request;
  request.Program = "/bin/sh";
  // The argument is passed as it stands: no shell reads the program's own text.
  request.Arguments = {"-c", "exit $0", "7"};
  const ProcessResult result = launcher.Run(request);
  EXPECT_TRUE(result.Started);
  EXPECT_TRUE(result.Finished);
  EXPECT_EQ(result.ExitCode, 7);
}

TEST_F(ProcessLauncherTest, WorkingFolderAndArgumentsWithBlanks) {
  SystemProcessLauncher launcher;
  ProcessRequest request;
  request.Program = "/bin/touch";
  request.Arguments = {"a file; rm -rf x"};
  request.WorkingFolder = Folder();
  EXPECT_EQ(launcher.Run(request).ExitCode, 0);
  EXPECT_TRUE(std::filesystem::exists(FolderPath() / "a file; rm -rf x"));
}

TEST_F(ProcessLauncherTest, MissingProgramIsNotStarted) {
  SystemProcessLauncher launcher;
  ProcessRequest request;
  request.Program = Folder() + "no-such-program";
  const ProcessResult result = launcher.Run(request);
  EXPECT_FALSE(result.Started);
  EXPECT_FALSE(result.Error.empty());
}

TEST_F(ProcessLauncherTest, AProgramPastItsTimeOutIsStopped) {
  SystemProcessLauncher launcher;
  ProcessRequest request;
  request.Program = "/bin/sleep";
  request.Arguments = {"30"};
  request.Timeout = std::chrono::milliseconds(20);
  const ProcessResult result = launcher.Run(request);
  EXPECT_TRUE(result.Started);
  EXPECT_FALSE(result.Finished);
  EXPECT_TRUE(result.TimedOut);
}

TEST_F(ProcessLauncherTest, TheInstalledLauncherCanBeReplaced) {
  struct Recorder : ProcessLauncher {
    ProcessResult Run(const ProcessRequest& request) override {
      Programs.push_back(request.Program);
      return {true, true, false, 0, {}};
    }
    std::vector<std::string> Programs;
  };
  auto recorder = std::make_shared<Recorder>();
  InstallProcessLauncher(recorder);
  CurrentProcessLauncher().Run({"EDISYS", {}, {}, true, {}});
  EXPECT_EQ(recorder->Programs, std::vector<std::string>{"EDISYS"});
}

}  // namespace
}  // namespace vyr
