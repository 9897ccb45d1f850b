/*
 * Tests the scan of item and header texts for broken characters and the connecting of network
 * drives listed in a table. The scan asks the user about each finding, and the prepared answers
 * steer whether it goes on, stops or fails. The drive tests run MapVirtualDrives once against a
 * recording launcher and once against a small script placed on PATH. The process launcher, the
 * registered database and PATH are shared by the whole process, so a test that changes them puts
 * them back.
 */
#include "common/messages/BadCharScan.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "common/Global.h"
#include "common/WorkTables.h"
#include "common/files/ErrorLogs.h"
#include "common/system/NetworkDrives.h"
#include "platform/db/Table.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "platform/system/ProcessLauncher.h"
#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

class BadCharScanTest : public test::ProgramTest {
 protected:
  // The program's own database in the test folder, where the drive table lives.
  void RegisterProgramDatabase() {
    // The drive table is looked for in the default database, so this has to be registered before
    // MapVirtualDrives is called.
    Global.ProgramPath = Folder();
    DatabaseParams params;
    params.Folder = Folder();
    RegisterDatabase("VYR", params);
  }
  // Kept out of SetUp because one test first calls MapVirtualDrives while the table does not
  // exist.
  void CreateDriveTable() {
    TableDef def;
    def.Name = "VRDisk";
    def.Field("Disk", FieldKind::String, 1)
        .Field("Path", FieldKind::String, 80)
        .Field("UserName", FieldKind::String, 20)
        .Field("Password", FieldKind::String, 20);
    test::CreateWorkTable(Folder(), def);
  }
  void SetUp() override {
    ProgramTest::SetUp();
    Global.WorkMainPath = Folder();
    test::CreateBody(Folder(), "Item", 3);
    test::CreateEntry(Folder());
    TableDef cb22;
    cb22.Name = "CB22";
    cb22.Field("Type", FieldKind::String, 1)
        .Field("FieldNo", FieldKind::Integer)
        .Field("FieldName", FieldKind::String, 20);
    test::CreateWorkTable(Folder(), cb22);
    Table defs("CB22", Folder());
    defs.Open();
    // Names F2 for the messages, which then read "F2.品名". The next row has the number of F3 but
    // another type, so it must not lend its name to F3, and that field is reported by its bare
    // name.
    test::AppendRow(defs, {{"Type", "I"}, {"FieldNo", 2}, {"FieldName", "品名"_b5}});
    test::AppendRow(defs, {{"Type", "S"}, {"FieldNo", 3}, {"FieldName", "other"}});
  }
  void AddItem(const std::string& f1, const std::string& f2, const std::string& f3) {
    Table item("Item", Folder());
    item.Open();
    test::AppendRow(item, {{"F1", f1}, {"F2", f2}, {"F3", f3}});
  }
  void AddEntry(int no, const std::string& data) {
    Table entry("Entry", Folder());
    entry.Open();
    test::AppendRow(entry, {{"EntryNo", no}, {"Data", data}});
  }
};

TEST_F(BadCharScanTest, CleanTablesPassWithoutAQuestion) {
  AddItem("1", "螺絲"_b5, "PCS");
  // Line breaks, blanks and carets in a header text are not findings.
  AddEntry(16004, "^_^_\r\nAA BB");
  EXPECT_TRUE(ScanTableForBadChars(Folder(), bcItem));
  EXPECT_TRUE(ui->Messages().empty());
}

TEST_F(BadCharScanTest, EachFindingAsksAndTheAnswerDecides) {
  AddItem("1", "螺"_b5 + std::string("\xB5"), "PCS");  // a lone lead byte at the end
  // Each tab is a finding of its own, so this one field asks twice. With the lone lead byte and
  // the control character in the header that makes 1 + 2 + 1 = 4 questions.
  AddItem("2", "OK", "A\tB\tC");
  // The escape ends before "l", which is not a hex digit, so a single byte 0x01 stands between the
  // words.
  AddEntry(16004, "fine\r\nbad\x01line");

  ui->Answer(mrCancel);  // go on: the two tabs, then the header line
  ui->Answer(mrCancel);
  ui->Answer(mrCancel);
  ui->Answer(mrCancel);
  // Cancel moves on to the next finding, and a scan that reaches its end this way still returns
  // true.
  EXPECT_TRUE(ScanTableForBadChars(Folder(), bcItem));
  const std::vector<std::string> texts = ui->Texts();
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[0].substr(0, texts[0].find("\r\n")), "表身資料第 1 行的 [F2.品名]");
  EXPECT_EQ(texts[1].substr(0, texts[1].find("\r\n")), "表身資料第 2 行的 F3");
  EXPECT_EQ(texts[3].substr(0, texts[3].find("\r\n")), "表頭尾資料的 <16004>");
  // Only the line with the finding is quoted, with a blank at both ends; the good line before it
  // is left out.
  EXPECT_NE(texts[3].find("資料內容：[ bad\x01line ]\r\n發現上述字串有不合格式的字碼。"), std::string::npos);
  EXPECT_EQ(ui->Messages()[0].Buttons, mbYes | mbOK | mbCancel);

  // Yes stops at the first finding with false, and OK stops there with true. Each of these two
  // scans therefore asks once, which brings the total to 4 + 1 + 1 = 6.
  ui->Answer(mrYes);
  EXPECT_FALSE(ScanTableForBadChars(Folder(), bcItem));
  ui->Answer(mrOk);
  EXPECT_TRUE(ScanTableForBadChars(Folder(), bcItem));
  EXPECT_EQ(ui->Messages().size(), 6u);
}

// Each share that cannot be reached is listed (never its password) and
// handed to the desktop's mounter, its credentials on the mounter's input;
// a share already there and a row without a share are left alone.
TEST_F(BadCharScanTest, MissingNetworkDrivesAreListedAndConnected) {
  // The mounter's calls as "gio" with its arguments; a mount through the
  // shell names its answers file, read while the call runs.
  struct Mounter : ProcessLauncher {
    // Stands in for the system: a "gio" call is a look at a share, with exit code 0 for the one
    // that is there and 2 for others. Any other call has to be the shell, with the share in
    // argument 2 and the answers file in argument 3. The file is read here because it is gone once
    // MapVirtualDrives returns.
    ProcessResult Run(const ProcessRequest& request) override {
      ProcessResult result;
      result.Started = result.Finished = true;
      if (request.Program == "gio") {
        Calls.push_back(request.Arguments);
        result.ExitCode = request.Arguments.at(1) == "smb://server/here" ? 0 : 2;
        return result;
      }
      EXPECT_EQ(request.Program, "/bin/sh");
      Calls.push_back({"mount", request.Arguments.at(2)});
      std::string answers;
      EXPECT_TRUE(ReadWholeFile(request.Arguments.at(3), answers));
      Answers.push_back(answers);
      AnswerFiles.push_back(request.Arguments.at(3));
      result.ExitCode = 0;
      return result;
    }
    std::vector<std::vector<std::string>> Calls;
    std::vector<std::string> Answers;
    std::vector<std::string> AnswerFiles;
  };
  // The test keeps its own pointer so that it can read the recorded calls after handing the
  // launcher over.
  auto mounter = std::make_shared<Mounter>();
  InstallProcessLauncher(mounter);
  RegisterProgramDatabase();
  // Without the table there is nothing to connect, which is an answer of false and not a failure.
  EXPECT_FALSE(MapVirtualDrives());
  CreateDriveTable();
  Table drives("VRDisk", Folder());
  drives.Open();
  test::AppendRow(drives, {{"Disk", "H"}, {"Path", "\\\\server\\here"}});
  // The share answers the look, so one call is made, nothing is mounted and no log is written.
  // True is returned only when something had to be connected.
  EXPECT_FALSE(MapVirtualDrives());
  EXPECT_EQ(mounter->Calls.size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(Folder() + kErrorLogName));

  test::AppendRow(
      drives, {{"Disk", "K"}, {"Path", "\\\\server\\data"}, {"UserName", "clerk"}, {"Password", "s3cret"}});
  test::AppendRow(drives, {{"Disk", "L"}, {"Path", "//files/public/docs"}});
  mounter->Calls.clear();
  EXPECT_TRUE(MapVirtualDrives());
  // The shares are looked at first and mounted afterwards, in table order. "\\server\data" and
  // "//files/public/docs" both become smb addresses with forward slashes.
  EXPECT_EQ(mounter->Calls, (std::vector<std::vector<std::string>>{{"info", "smb://server/here"},
                                                                   {"info", "smb://server/data"},
                                                                   {"info", "smb://files/public/docs"},
                                                                   {"mount", "smb://server/data"},
                                                                   {"mount", "smb://files/public/docs"}}));
  // The answers take three lines: user name, an empty line and password. A share without
  // credentials still gets its three line ends, so the mounter does not wait for input.
  EXPECT_EQ(mounter->Answers, (std::vector<std::string>{"clerk\n\ns3cret\n", "\n\n\n"}));
  for (const std::string& file : mounter->AnswerFiles) EXPECT_FALSE(std::filesystem::exists(file)) << file;
  std::string log;
  ASSERT_TRUE(ReadWholeFile(Folder() + kErrorLogName, log));
  EXPECT_NE(log.find("K: \\\\server\\data /user:\"clerk\""), std::string::npos) << log;
  EXPECT_NE(log.find("L: //files/public/docs"), std::string::npos) << log;
  EXPECT_EQ(log.find("H:"), std::string::npos) << log;
  EXPECT_EQ(log.find("s3cret"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(FolderPath() / "VYRSetV.bat"));
  UnregisterDatabase("VYR");
  // Takes the recording launcher out again, since the next test needs the system's own.
  InstallProcessLauncher(nullptr);
}

// The same through the system's launcher and a mounter found on PATH: the
// share is looked at, then mounted with the credentials on the mounter's
// input.
TEST_F(BadCharScanTest, AMissingDriveIsMountedByTheMounterOnThePath) {
  const std::string bin = Folder() + "bin/";
  std::filesystem::create_directories(ToFsPath(bin));
  // The script notes its arguments beside itself and leaves with 2 when asked for info, so the
  // share counts as missing. When asked to mount, it copies its input to a file for the test to
  // compare.
  WriteFile("bin/gio",
            "#!/bin/sh\n"
            "here=$(dirname \"$0\")\n"
            "echo \"$*\" >> \"$here/calls.txt\"\n"
            "[ \"$1\" = info ] && exit 2\n"
            "cat >> \"$here/input.txt\"\n");
  // A file without the execute right would be passed over in the search along PATH.
  std::filesystem::permissions(ToFsPath(bin + "gio"), std::filesystem::perms::owner_all);
  // Copied into a string because the pointer from getenv may become invalid once setenv changes
  // the variable, and the old value is needed again below.
  const std::string path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
  ::setenv("PATH", (bin + ":" + path).c_str(), 1);
  RegisterProgramDatabase();
  CreateDriveTable();
  Table drives("VRDisk", Folder());
  drives.Open();
  test::AppendRow(
      drives, {{"Disk", "K"}, {"Path", "\\\\server\\data"}, {"UserName", "clerk"}, {"Password", "s3cret"}});
  // The result is kept and checked later, so PATH and the database are restored before a failed
  // assertion can leave the test.
  const bool connecting = MapVirtualDrives();
  ::setenv("PATH", path.c_str(), 1);
  UnregisterDatabase("VYR");
  EXPECT_TRUE(connecting);
  std::string calls, input;
  ASSERT_TRUE(ReadWholeFile(bin + "calls.txt", calls));
  EXPECT_EQ(calls, "info smb://server/data\nmount smb://server/data\n");
  ASSERT_TRUE(ReadWholeFile(bin + "input.txt", input));
  EXPECT_EQ(input, "clerk\n\ns3cret\n");
}

}  // namespace
}  // namespace vyr
