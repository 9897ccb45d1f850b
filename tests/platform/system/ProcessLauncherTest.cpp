#include "platform/system/ProcessLauncher.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "support/TestServices.h"

namespace vyr {
namespace {

namespace fs = std::filesystem;

class ProcessLauncherTest : public test::ProgramTest {
 protected:
  void TearDown() override {
    if (savedPath_) setenv("PATH", savedPath_->c_str(), 1);
    ProgramTest::TearDown();
  }
  // Puts folders before the test run's own PATH, until the test ends.
  void PrependPath(const std::string& folders) {
    const char* path = std::getenv("PATH");
    if (!savedPath_) savedPath_ = path ? path : "";
    setenv("PATH", (folders + ":" + *savedPath_).c_str(), 1);
  }
  // A small shell script under the test folder that ends with the exit code.
  std::string WriteScript(const std::string& name, int exitCode, bool executable = true) {
    fs::create_directories(FolderPath() / fs::path(name).parent_path());
    const std::string file = WriteFile(name, "#!/bin/sh\nexit " + std::to_string(exitCode) + "\n");
    if (executable) fs::permissions(file, fs::perms::owner_exec, fs::perm_options::add);
    return file;
  }

 private:
  std::optional<std::string> savedPath_;
};

TEST_F(ProcessLauncherTest, ABareNameIsFoundThroughPathAsAShellFindsIt) {
  // The first folder holds a file of that name that cannot be run; the
  // second folder's script is the one that starts.
  WriteScript("plain/vyr-path-probe", 3, false);
  const std::string script = WriteScript("bin/vyr-path-probe", 42);
  PrependPath(Folder() + "plain:" + Folder() + "bin/");
  EXPECT_EQ(FindProgramOnPath("vyr-path-probe"), script);
  SystemProcessLauncher launcher;
  ProcessResult result = launcher.Run({"vyr-path-probe", {}, Folder() + "plain/", true, {}});
  EXPECT_TRUE(result.Started) << result.Error;
  EXPECT_EQ(result.ExitCode, 42);

  // A program of the system, named as the program names xdg-open or lp.
  result = launcher.Run({"sh", {"-c", "exit 5"}, {}, true, {}});
  EXPECT_TRUE(result.Started) << result.Error;
  EXPECT_EQ(result.ExitCode, 5);
  // A name with a folder is not looked up.
  EXPECT_EQ(FindProgramOnPath("bin/vyr-path-probe"), "bin/vyr-path-probe");
}

TEST_F(ProcessLauncherTest, EmptyAndRelativeFoldersOfPathAreNotSearched) {
  WriteScript("bin/vyr-path-probe", 42);
  const fs::path relative = fs::relative(FolderPath() / "bin", fs::current_path());
  ASSERT_FALSE(relative.empty());
  ASSERT_NE(relative.string().front(), '/');
  PrependPath(relative.string() + "::.");
  for (const std::string& folder : {std::string(), Folder() + "bin/"}) {
    EXPECT_EQ(FindProgramOnPath("vyr-path-probe"), "");
    SystemProcessLauncher launcher;
    const ProcessResult result = launcher.Run({"vyr-path-probe", {}, folder, true, {}});
    EXPECT_FALSE(result.Started) << folder;
    EXPECT_NE(result.Error.find("vyr-path-probe"), std::string::npos) << result.Error;
  }
}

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

// A program the caller leaves running at the time-out (the desktop's opener
// running the program it chose) goes on: it echoes what the test gives it
// after the run returned, until its input ends.
TEST_F(ProcessLauncherTest, AProgramLeftRunningAtItsTimeOutGoesOn) {
  int in[2], out[2];
  ASSERT_EQ(::pipe2(in, O_CLOEXEC), 0);
  ASSERT_EQ(::pipe2(out, O_CLOEXEC), 0);
  // Only the program's own ends reach it.
  ::fcntl(in[0], F_SETFD, 0);
  ::fcntl(out[1], F_SETFD, 0);
  SystemProcessLauncher launcher;
  ProcessRequest request;
  request.Program = "/bin/sh";
  request.Arguments = {"-c", "cat <&" + std::to_string(in[0]) + " >&" + std::to_string(out[1])};
  request.Timeout = std::chrono::milliseconds(20);
  request.LeaveRunning = true;
  const ProcessResult result = launcher.Run(request);
  ::close(in[0]);
  ::close(out[1]);
  EXPECT_TRUE(result.Started);
  EXPECT_FALSE(result.Finished);
  EXPECT_FALSE(result.TimedOut);
  ASSERT_EQ(::write(in[1], "on", 2), 2);
  ::close(in[1]);
  std::string echoed;
  char c = 0;
  while (::read(out[0], &c, 1) == 1) echoed += c;
  ::close(out[0]);
  EXPECT_EQ(echoed, "on");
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
