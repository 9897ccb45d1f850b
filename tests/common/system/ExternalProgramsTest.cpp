#include "common/system/ExternalPrograms.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/files/TextFiles.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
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

// After three minutes the wait ends; the program is left to finish.
TEST_F(ExternalProgramsTest, TheWaitIsBoundedAndALongProgramIsLeftRunning) {
  struct StillRunning : ProcessLauncher {
    ProcessResult Run(const ProcessRequest& request) override {
      Seen = request;
      ProcessResult result;
      result.Started = true;
      result.TimedOut = request.Wait && !request.LeaveRunning;
      return result;
    }
    ProcessRequest Seen;
  };
  auto launcher = std::make_shared<StillRunning>();
  InstallProcessLauncher(launcher);
  const ProcessResult result = RunProgram("/opt/van/send", {"a"}, true);
  EXPECT_EQ(launcher->Seen.Timeout, std::chrono::milliseconds(180000));
  EXPECT_TRUE(launcher->Seen.LeaveRunning);
  EXPECT_FALSE(result.TimedOut);
  EXPECT_FALSE(result.Finished);
  EXPECT_FALSE(RanSuccessfully(result));
  RunProgram("/opt/van/send", {}, false);
  EXPECT_FALSE(launcher->Seen.Wait);
}

// The desktop's opener is waited for briefly: one that handed over or still
// runs the program it chose has opened the file; one that ended with a
// failure, or could not start, has not, and says why.
TEST_F(ExternalProgramsTest, TheDesktopOpenerOpensWhenItHandsOverOrStillRuns) {
  struct Opener : ProcessLauncher {
    ProcessResult Run(const ProcessRequest& request) override {
      Seen = request;
      return Gives;
    }
    ProcessRequest Seen;
    ProcessResult Gives;
  };
  const struct {
    ProcessResult Gives;
    bool Opened;
    std::string Why;
  } cases[] = {
      {{true, true, false, 0, {}}, true, ""},
      {{true, false, false, -1, {}}, true, ""},
      {{true, true, false, 4, {}}, false, "xdg-open 回報失敗 (結束碼 4)"},
      {{false, false, false, -1, "xdg-open: No such file or directory (PATH)"},
       false,
       "xdg-open: No such file or directory (PATH)"},
  };
  for (const auto& c : cases) {
    auto launcher = std::make_shared<Opener>();
    launcher->Gives = c.Gives;
    InstallProcessLauncher(launcher);
    std::string why;
    EXPECT_EQ(OpenWithDesktop("/tmp/a b.pdf", &why), c.Opened) << c.Why;
    EXPECT_EQ(Big5ToUtf8(why), c.Why);
    EXPECT_EQ(launcher->Seen.Program, "xdg-open");
    EXPECT_EQ(launcher->Seen.Arguments, std::vector<std::string>{"/tmp/a b.pdf"});
    EXPECT_TRUE(launcher->Seen.Wait);
    EXPECT_TRUE(launcher->Seen.LeaveRunning);
    EXPECT_EQ(launcher->Seen.Timeout, kDesktopOpenWait);
  }
}

}  // namespace
}  // namespace vyr
