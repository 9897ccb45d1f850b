#include "common/system/ExternalPrograms.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/files/TextFiles.h"
#include "platform/system/FileSystem.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class ExternalProgramsTest : public test::ProgramTest {};

TEST_F(ExternalProgramsTest, AStandInProgramGetsItsArgumentsUnchangedAndGivesItsExitCode) {
  // The stand-in writes each argument on a line of its own and ends with 3.
  const std::string script =
      WriteFile("stand in.sh",
                "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$PWD/args.txt\"\nexit 3\n");
  std::filesystem::permissions(ToFsPath(script), std::filesystem::perms::owner_all);
  const std::vector<std::string> arguments = {"two words", "say \"hi\"", "it's; rm -rf x", "$HOME"};
  const ProcessResult result = RunProgram(script, arguments, true, false, Folder());
  EXPECT_TRUE(result.Started);
  EXPECT_TRUE(result.Finished);
  EXPECT_FALSE(RanSuccessfully(result));
  EXPECT_EQ(result.ExitCode, 3);
  std::vector<std::string> lines;
  ASSERT_TRUE(LoadTextLines(Folder() + "args.txt", lines));
  EXPECT_EQ(lines, arguments);

  EXPECT_FALSE(RunProgram(Folder() + "missing", {}, true).Started);
}

TEST_F(ExternalProgramsTest, TheWaitIsBoundedAndATimeOutIsReported) {
  struct StillRunning : ProcessLauncher {
    ProcessResult Run(const ProcessRequest& request) override {
      Seen = request;
      ProcessResult result;
      result.Started = true;
      result.TimedOut = request.Wait;
      return result;
    }
    ProcessRequest Seen;
  };
  auto launcher = std::make_shared<StillRunning>();
  InstallProcessLauncher(launcher);
  const ProcessResult result = RunProgram("/opt/van/send", {"a"}, true);
  EXPECT_EQ(launcher->Seen.Timeout, std::chrono::milliseconds(180000));
  EXPECT_TRUE(result.TimedOut);
  EXPECT_FALSE(result.Finished);
  EXPECT_FALSE(RanSuccessfully(result));
  RunProgram("/opt/van/send", {}, false);
  EXPECT_FALSE(launcher->Seen.Wait);
}

}  // namespace
}  // namespace vyr
