/*
 * Exercises how settings files are found, read, written and protected, using a program folder and
 * a settings folder made afresh in the test's own folder. Global carries the state: its paths and
 * arguments steer the search, and its start-up and read-only flags decide whether a write goes
 * through. The tests compare returned paths, parsed values, raw bytes and permission bits, so a
 * wrong result in the file shows up even when the call reports success.
 */
#include "common/system/SettingsFiles.h"

#include <sys/stat.h>

#include <filesystem>

#include "common/Global.h"
#include "common/files/LineFiles.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

namespace fs = std::filesystem;

class SettingsFilesTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // The base SetUp comes first because MakeFolder builds on the test's folder. The paths end in
    // a slash, so file names can be appended directly.
    Global.ProgramPath = MakeFolder("prog");
    Global.WindowsPath = MakeFolder("cfg");
  }
  std::string MakeFolder(const std::string& name) {
    fs::create_directories(FolderPath() / name);
    return Folder() + name + "/";
  }
  static std::string Contents(const std::string& path) {
    std::string bytes;
    ReadWholeFile(path, bytes);
    return bytes;
  }
  static unsigned Permissions(const std::string& path) {
    // Zeroed first, so a stat that fails gives permissions 0 and cannot pass for 0600.
    struct stat info {};
    stat(path.c_str(), &info);
    return info.st_mode & 0777;
  }
};

TEST_F(SettingsFilesTest, LocatesTheSettingsFileInEachCase) {
  const std::string named = MakeFolder("named");
  const std::string single = MakeFolder("single");
  WriteFile("cfg/VYR.INI", "");

  WriteFile("named/VYR.INI", "");
  Global.ProgramArguments = {"-VYRINI:" + named, single};
  EXPECT_EQ(LocateINIFile("VYR"), named + "VYR.INI");
  // The switch names a folder that has no such file, so the search falls back to the settings
  // folder.
  Global.ProgramArguments = {"-vyrini:" + Folder() + "none/"};
  EXPECT_EQ(LocateINIFile("VYR"), Global.WindowsPath + "VYR.INI");

  // Two arguments never name a folder by the first one.
  WriteFile("single/VYR.INI", "");
  Global.ProgramArguments = {single, "second"};
  EXPECT_EQ(LocateINIFile("VYR"), Global.WindowsPath + "VYR.INI");
  // Spaces around a lone folder argument are ignored: the path returned has none.
  Global.ProgramArguments = {" " + single + " "};
  EXPECT_EQ(LocateINIFile("VYR"), single + "VYR.INI");

  // Missing in the settings folder: the program folder's copy, else the
  // settings folder, where the file is to be made.
  Global.ProgramArguments.clear();
  // JRW.INI is in neither folder at this point, so the path returned is one where no file exists
  // yet.
  EXPECT_EQ(LocateINIFile("JRW"), Global.WindowsPath + "JRW.INI");
  WriteFile("prog/JRW.INI", "");
  EXPECT_EQ(LocateINIFile("JRW"), Global.ProgramPath + "JRW.INI");
  EXPECT_FALSE(Global.RemoteDesktopMode);
}

TEST_F(SettingsFilesTest, RemoteDesktopUsersGetTheirOwnFilesFromTheTemplate) {
  WriteFile("prog/VYR(RemoteDesktop).INI", "[System]\r\nA=1\r\n");
  WriteFile("cfg/VYR.INI", "");
  // JRW is asked for, yet the user's VYR file comes back: once the template is in the program
  // folder, the user's name decides the file and not the name passed in.
  const std::string path = LocateINIFile("JRW");
  EXPECT_TRUE(Global.RemoteDesktopMode);
  // An empty user name would make the expected path VYR().INI, which could match without proving
  // anything.
  ASSERT_FALSE(Global.WindowsUserName.empty());
  EXPECT_EQ(path, Global.WindowsPath + "VYR(" + Global.WindowsUserName + ").INI");
  EXPECT_EQ(ReadINIValue(path, "System", "A"), "1");
  EXPECT_EQ(Permissions(path), 0600u);
}

TEST_F(SettingsFilesTest, SystemSettingsFileIsMadeOwnerOnly) {
  // SetUp made this folder. With it gone, SystemINIPath has to create the folder as well as the
  // file.
  fs::remove_all(FolderPath() / "cfg");
  const std::string path = SystemINIPath();
  EXPECT_EQ(path, Global.WindowsPath + "VYR.INI");
  EXPECT_TRUE(fs::exists(ToFsPath(path)));
  EXPECT_EQ(Permissions(path), 0600u);
}

TEST_F(SettingsFilesTest, SavedSettingsTextIsOwnerOnlyWhateverTheFileItReplacesAllowed) {
  const std::string open = WriteFile("VYRSecrets.INI", "[Van]\r\n");
  // Starts readable by others, so a save that kept the old file's mode would fail here. The second
  // path lies in a folder that does not exist yet, which the save must create.
  fs::permissions(ToFsPath(open), fs::perms(0644));
  const std::string fresh = Folder() + "new/Secrets.INI";
  for (const std::string& path : {open, fresh}) {
    ASSERT_TRUE(SaveSettingsText(path, "[Van]\r\nPassword=x\r\n")) << path;
    EXPECT_EQ(Permissions(path), 0600u) << path;
  }
}

TEST_F(SettingsFilesTest, CommentsAreCutAndValuesKeepTheirEquals) {
  const struct {
    const char* Text;
    // Trailing and leading spaces go only when a comment is cut: "  abc  ; note" gives "abc",
    // while "  abc  " comes back unchanged. The first semicolon ends the text, so "a;b;c" gives
    // "a".
    const char* Stripped;
  } cases[] = {{"  abc  ; note", "abc"}, {"  abc  ", "  abc  "}, {";", ""}, {"a;b;c", "a"}};
  for (const auto& c : cases) EXPECT_EQ(StripINIComment(c.Text), c.Stripped) << c.Text;

  const std::string file =
      WriteFile("a.ini", "[System]\r\n; Key=commented\r\nkey = a=b=c ; the note\r\nEmpty=\r\n");
  // Section and key match in any letter case, and only the first equals sign splits the line: "key
  // = a=b=c ; the note" gives "a=b=c". The commented-out Key above it is passed over.
  EXPECT_EQ(ReadINIValue(file, "SYSTEM", "Key"), "a=b=c");
  EXPECT_EQ(ReadINIValue(file, "System", "Empty"), "");
  EXPECT_EQ(ReadINIValue(file, "Other", "Key"), "");
  EXPECT_EQ(ReadINIValue(Folder() + "missing.ini", "System", "Key"), "");
}

TEST_F(SettingsFilesTest, SystemSettingsReadGivesTheDefaultForAnEmptyValue) {
  // Blank holds nothing but a comment. It is empty once that is cut, so the caller's default
  // applies just as for a missing key.
  WriteFile("cfg/VYR.INI", "[System]\r\nSet=Yes\r\nBlank= ; only a note\r\n");
  EXPECT_EQ(ReadSystemINI("System", "Set", "No"), "Yes");
  EXPECT_EQ(ReadSystemINI("System", "Blank", "No"), "No");
  EXPECT_EQ(ReadSystemINI("System", "Missing", "D"), "D");
}

TEST_F(SettingsFilesTest, WritesAreGuarded) {
  const std::string system = WriteFile("cfg/VYR.INI", "[System]\r\n");
  const std::string other = Folder() + "VYRNet.INI";

  // Before start-up completes only forced writes reach the system file.
  EXPECT_FALSE(WriteSystemINI("System", "A", "1"));
  EXPECT_TRUE(WriteSystemINI("System", "B", "2", true));
  // Both flags are needed for an unforced write. They are raised one at a time to show that
  // start-up alone is not enough.
  Global.StartupComplete = true;
  EXPECT_FALSE(WriteSystemINIBool("System", "C", true)) << "the main window is not ready yet";
  Global.MainWindowReady = true;
  EXPECT_TRUE(WriteSystemINIBool("System", "C", true));
  EXPECT_TRUE(WriteSystemINIInt("System", "D", -5));
  // Comparing the whole file shows that the refused writes of A and the first C left no trace, and
  // that true is stored as Yes.
  EXPECT_EQ(Contents(system), "[System]\r\nB=2\r\nC=Yes\r\nD=-5\r\n");

  // Read-only settings: nothing written anywhere, forced or not.
  Global.SettingsReadOnly = true;
  EXPECT_FALSE(WriteSystemINI("System", "E", "5", true));
  EXPECT_FALSE(WriteINIString(other, "Net", "E", "5"));
  // A refused write must not even create an empty file.
  EXPECT_FALSE(fs::exists(ToFsPath(other)));
  Global.SettingsReadOnly = false;
  EXPECT_TRUE(WriteINIString(other, "Net", "E", "5"));
  EXPECT_EQ(ReadINIValue(other, "Net", "E"), "5");
  EXPECT_EQ(Permissions(other), 0600u);
}

TEST_F(SettingsFilesTest, DebugModeTracesTheLastTwentyLocations) {
  Global.VYRDebugMode = true;
  WriteFile("cfg/VYR.INI", "");
  // Three more calls than the trace keeps: 23 locations must leave 20 lines.
  for (int i = 0; i < 23; ++i) LocateINIFile("VYR");
  std::vector<std::string> lines;
  ASSERT_TRUE(ReadLineFile(Global.WindowsPath + "CurrentVYRINI.TXT", lines));
  ASSERT_EQ(lines.size(), 20u);
  // The newest entry is last. The time stamp is matched to the millisecond, so it relies on the
  // fixture's clock standing still.
  EXPECT_EQ(lines.back(), "2026/12/13 12:00:00.000 " + Global.WindowsPath + "VYR.INI");
}

}  // namespace
}  // namespace vyr
