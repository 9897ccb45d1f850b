/*
 * Turns declaration data files into EDI text files through FlatConversionRun and compares the
 * lines written, the memo and the Times counter in FileMgr. A request names the message, the EDI
 * folder and the rows. For each row the run unpacks the data file into the Source folder, builds a
 * record from the layout rows, applies the logic rules if asked to, and puts the record into the
 * message's file. The fixture swaps the unpacking for a small text reader, and one test goes back
 * to the real one. The last tests cover folder choice, starting the sender and the check over a
 * whole declaration.
 */
#include "edi/flat/EDIConversion.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/datafile/DataFileHooks.h"
#include "common/datafile/HeaderFields.h"
#include "common/files/TextFiles.h"
#include "common/system/ExternalPrograms.h"
#include "edi/flat/FlatEDIFixture.h"
#include "formats/datasave/DataFileSave.h"
#include "formats/datasave/DataSaveServices.h"
#include "formats/masterform/MasterFormTables.h"
#include "platform/db/Query.h"
#include "platform/text/TextCodec.h"
#include "support/ScopedHooks.h"

namespace vyr {
namespace {

using namespace literals;

// Registry rows whose data files are small texts ("entry=value" lines) that
// a stand-in reader unpacks into the Source folder; "BAD" cannot be unpacked.
class EDIConversionTest : public test::FlatEDITest {
 protected:
  void SetUp() override {
    FlatEDITest::SetUp();
    // Paths are joined by plain concatenation, so each folder name has to end with a slash.
    files = Folder() + "files/";
    edi = Folder() + "edi/";
    Global.ProgramPath = Folder() + "program/";
    Global.WorkSourcePath = Folder() + "Source/";
    for (const std::string& f : {files, edi, Global.ProgramPath, Global.WorkSourcePath})
      std::filesystem::create_directories(ToFsPath(f));
    // Entry 5 is the declaration number: AddFile writes it there and the second layout row reads
    // it from there.
    Global.Roles.EY[39] = 5;
    CreateMainTable("FileMgr");
    // T1 and blanks to character 13, the number at 14, the mark and the marked field.
    AddLayoutRow("5105S", 10, "X", 13, "T1");
    AddLayoutRow("5105S", 30, "A", 14, "", 5);
    AddLayoutRow("5105S", 40, "A", 1, "", 7, "5105S110");
    // This row has to come after the mark's row, because whether field 8 may be blank depends on
    // the mark in field 7 that was checked just before.
    AddLayoutRow("5105S", 50, "A", 3, "", 8, "5105S026");
    // The closing row adds no characters, so a whole record is 13 + 14 + 1 + 3 = 31 long.
    AddLayoutRow("5105S", 60, "E", 0, "");
    // The conversion needs work tables to unpack into; an entry table and a body with six items
    // are enough for these layouts.
    hooks.Install(&DataFileHooks::MakeWorkTables, [](const std::string& folder, bool, bool) {
      test::CreateEntry(folder);
      test::CreateBody(folder, "Item", 6);
      return true;
    });
    hooks.Install(&DataFileHooks::ReadDBDToFolder,
                  [](const std::string& path, const std::string& folder, bool, bool) {
                    std::vector<std::string> lines;
                    // Returning false is how the run learns that a file could not be unpacked.
                    if (!LoadTextLines(path, lines) || lines == std::vector<std::string>{"BAD"}) return false;
                    Table entry("Entry", folder);
                    entry.Open();
                    for (const std::string& line : lines) {
                      // The split is at the first equals sign, so a value may contain more of
                      // them. The part before it must be a number, since stoi throws on anything
                      // else.
                      const std::size_t eq = line.find('=');
                      WriteEntryField(entry, std::stoi(line.substr(0, eq)), line.substr(eq + 1));
                    }
                    return true;
                  });
  }
  // A data file and its registry row.
  void AddFile(const std::string& name, const std::string& declNo, const std::string& mark = "",
               const std::string& marked = "") {
    std::string error;
    // A failed ASSERT leaves AddFile, not the test that called it, and can be used here because
    // the function returns void.
    ASSERT_TRUE(SaveTextLines({"5=" + declNo, "7=" + mark, "8=" + marked}, files + name + ".DBD", error));
    PutCode("FileMgr", {{"FilePath", files}, {"FileName", name}, {"OPName", "OP"}});
  }
  ConversionRequest Request(std::vector<std::string> names, const std::string& entry = "5105S Sea import") {
    ConversionRequest request;
    request.MessageEntry = entry;
    request.Check = true;
    request.EDIFolderChoice = edi;
    // Names are taken as they come, without a look at the disk or the registry, so a test can also
    // ask for a file that does not exist.
    for (const std::string& name : names) request.Rows.push_back({files, name, "OP"});
    return request;
  }
  int Times(const std::string& name) {
    Query query;
    query.SetSQL("SELECT `Times` FROM `FileMgr` WHERE `FileName` = :Name");
    query.ParamByName("Name").SetAsString(name);
    query.Open();
    // A row that was never converted has no Times yet and reads as 0.
    return static_cast<int>(query.Fields(0).AsInteger());
  }
  std::vector<std::string> Lines(const std::string& file) {
    std::vector<std::string> lines;
    // The result of the load is dropped, so a file that cannot be read shows up as a mismatch in
    // the comparison that follows.
    LoadTextLines(file, lines);
    return lines;
  }
  static std::string Record(const std::string& declNo, const std::string& mark, const std::string& marked) {
    std::string m = marked;
    // Brings the field to the 3 characters of its layout row: a shorter value is padded with
    // blanks, a longer one would be cut.
    m.resize(3, ' ');
    return "T1           " + declNo + (mark.empty() ? " " : mark) + m;
  }

  // The memo's line that names the EDI file written.
  static std::string Written(const std::string& file, int lines) {
    return "EDI 檔已寫入 ["_b5 + file + "] (" + std::to_string(lines) + " 行)。"_b5;
  }

  test::ScopedHooks hooks;
  std::string files, edi;
  // One object serves all the conversions of a test, so a test that compares the memo of a second
  // conversion clears it first.
  FlatConversionRun run;
};

TEST_F(EDIConversionTest, EachFileStartsWithFreshRuleMemory) {
  // The first file's "Y" mark must not make the second file's marked field required.
  AddFile("DECL1", "AABB1512300001", "Y", "ABC");
  AddFile("DECL2", "AABB1512300002");
  AddFile("DECL3", "AABB1512300003", "Y");
  // True says that the conversion ran, not that the checks passed. DECL3 fails its check and is
  // still written, hence 3 lines in the file.
  ASSERT_TRUE(run.ConvertSelectedFiles(Request({"DECL1", "DECL2", "DECL3"})));
  EXPECT_EQ(run.Memo, (std::vector<std::string>{
                          "  OK : DECL1 (" + files + ")", "  OK : DECL2 (" + files + ")",
                          "錯誤 : DECL3 ("_b5 + files + ")", "       5105S026：<8> [空白] 資料錯誤 !"_b5,
                          "       5105S 資料邏輯檢查失敗。"_b5, Written(edi + "5105S.TXT", 3)}));
  EXPECT_EQ(Lines(edi + "5105S.TXT"),
            (std::vector<std::string>{Record("AABB1512300001", "Y", "ABC"), Record("AABB1512300002", "", ""),
                                      Record("AABB1512300003", "Y", "")}));
  EXPECT_TRUE(ui->Messages().empty());
  // The counter goes up once for the file, although the conversion both checked and wrote it.
  EXPECT_EQ(Times("DECL1"), 1);
}

TEST_F(EDIConversionTest, ConvertsADataFileOfALongFolderThroughTheRealReader) {
  hooks.Reset();
  const std::string master = Folder() + "main/", work = Folder() + "work/";
  // The folder names are Big5 bytes, which is why the directories are made through ToFsPath.
  const std::string folder = files + "客戶資料/二零二六年十二月份的進口報單/第一批/"_b5;
  for (const std::string& f : {master, work, folder}) std::filesystem::create_directories(ToFsPath(f));
  Global.WorkRootPath = Folder();
  Global.WorkMainPath = master;
  InstallDataFileServices();
  ASSERT_TRUE(CreateDBTTables(master));
  // The data file is built in a folder of its own, not in Source. The fields in the record can
  // then have come only through the packed file.
  ASSERT_TRUE(MakeWorkTables(work, false, false));
  {
    Table entry("Entry", work);
    entry.Open();
    ASSERT_TRUE(WriteEntryField(entry, 5, "AABB1512300009"));
    // Field 7 is left blank, so there is no mark and the record has a blank in its place.
    ASSERT_TRUE(WriteEntryField(entry, 8, "X1"));
  }
  ASSERT_TRUE(datasave::WriteDBDFile(work, folder + "decl9.DBD", false, false, false, false, false, false));
  PutCode("FileMgr", {{"FilePath", folder}, {"FileName", "decl9"}, {"OPName", "OP"}});
  // Request would put the rows into the short files folder, so the row with the long folder is
  // added by hand.
  ConversionRequest request = Request({});
  request.Rows.push_back({folder, "decl9", "OP"});
  ASSERT_TRUE(run.ConvertSelectedFiles(request));
  test::ResetDataFileServices();
  EXPECT_EQ(run.Memo,
            (std::vector<std::string>{"  OK : decl9 (" + folder + ")", Written(edi + "5105S.TXT", 1)}));
  EXPECT_EQ(Lines(edi + "5105S.TXT"), (std::vector<std::string>{Record("AABB1512300009", "", "X1")}));
  EXPECT_EQ(Times("decl9"), 1);
}

TEST_F(EDIConversionTest, AppendOverwriteAndCancel) {
  AddFile("DECL1", "AABB1512300001");
  AddFile("DECL2", "AABB1512300002");
  const std::string file = edi + "5105S.TXT";
  std::string error;
  // The file starts with an old copy of DECL1, a line too short to be a record, and DECL2.
  ASSERT_TRUE(
      SaveTextLines({Record("AABB1512300001", "", ""), "x", Record("AABB1512300002", "", "")}, file, error));
  // Yes appends: short lines go, and the declaration converted again keeps
  // only its newest copy, at the end.
  ui->Answer(mrYes);
  ASSERT_TRUE(run.ConvertSelectedFiles(Request({"DECL1"})));
  EXPECT_EQ(Lines(file),
            (std::vector<std::string>{Record("AABB1512300002", "", ""), Record("AABB1512300001", "", "")}));
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(ui->Messages()[0].Buttons, mbYes | mbNo | mbCancel);
  // Message box texts are compared as UTF-8, so this literal has no _b5, unlike the memo lines.
  EXPECT_NE(ui->Messages()[0].Text.find("EDI 檔已經存在"), std::string::npos);

  // Two rows of one declaration in one press leave one copy.
  ui->Answer(mrNo);
  // No starts the file anew, so the DECL1 line left by the first conversion must be gone
  // afterwards.
  run.Memo.clear();
  ASSERT_TRUE(run.ConvertSelectedFiles(Request({"DECL2", "DECL2"})));
  EXPECT_EQ(Lines(file), (std::vector<std::string>{Record("AABB1512300002", "", "")}));
  // The counter follows the rows converted, not the records kept: two rows give 2, although the
  // file holds one line.
  EXPECT_EQ(Times("DECL2"), 2);

  // Cancel converts nothing, writes nothing and counts nothing.
  ui->Answer(mrCancel);
  run.Memo.clear();
  EXPECT_FALSE(run.ConvertSelectedFiles(Request({"DECL1"})));
  EXPECT_EQ(run.Memo, (std::vector<std::string>{"使用者強制中斷 !"_b5}));
  EXPECT_EQ(Lines(file), (std::vector<std::string>{Record("AABB1512300002", "", "")}));
  // Still the 1 from the first conversion, so the cancelled one added nothing.
  EXPECT_EQ(Times("DECL1"), 1);
}

// A missing data file is not counted; one that cannot be unpacked has gone
// through the conversion and is.
TEST_F(EDIConversionTest, MissingFilesAreNotCountedUnreadableOnesAre) {
  AddFile("DECL1", "AABB1512300001");
  std::string error;
  ASSERT_TRUE(SaveTextLines({"BAD"}, files + "BROKEN.DBD", error));
  PutCode("FileMgr", {{"FilePath", files}, {"FileName", "BROKEN"}, {"OPName", "OP"}});
  ConversionRequest request = Request({"GONE", "BROKEN", "DECL1"});
  // Without the check the memo says that a file is finished instead of OK.
  request.Check = false;
  // One good file out of three is enough for true. The bad ones are named in the memo and do not
  // stop the rows after them.
  ASSERT_TRUE(run.ConvertSelectedFiles(request));
  EXPECT_EQ(run.Memo, (std::vector<std::string>{
                          "資料檔 ["_b5 + files + "GONE.DBD] 不存在 !"_b5, "處理 BROKEN ("_b5 + files + ")",
                          "完成 : DECL1 ("_b5 + files + ")", Written(edi + "5105S.TXT", 1)}));
  EXPECT_EQ(Times("BROKEN"), 1);
  EXPECT_EQ(Times("DECL1"), 1);

  run.Memo.clear();
  // With no rows selected nothing starts: the result is false and the user gets a message instead
  // of a memo line.
  EXPECT_FALSE(run.ConvertSelectedFiles(Request({})));
  EXPECT_EQ(ui->Texts().back(), "必須先選擇要轉換及檢查的檔案 !");
}

TEST_F(EDIConversionTest, AMessageWithoutItsLayoutWritesAndCountsNothing) {
  AddFile("DECL1", "AABB1512300001");
  for (const char* entry : {"5203S Sea export", "5205  Express export"}) {
    run.Memo.clear();
    EXPECT_FALSE(run.ConvertSelectedFiles(Request({"DECL1"}, entry)));
    ASSERT_FALSE(run.Memo.empty());
    // The express export has no layout under its own code 5205. It is looked up as 5205H first, so
    // that is the code the memo names.
    const std::string code = std::string(entry) == "5203S Sea export" ? "5203S" : "5205H";
    EXPECT_EQ(run.Memo.front(),
              "沒有 ["_b5 + code + "] 訊息的 EDI 轉換格式，沒有檢查也沒有轉換任何資料。"_b5);
  }
  // Not even an empty file may be left behind, so the layout has to be looked up before the output
  // is opened.
  EXPECT_TRUE(std::filesystem::is_empty(ToFsPath(edi)));
  EXPECT_EQ(Times("DECL1"), 0);
  // The layout of the sea import exists: the same file converts and counts.
  ASSERT_TRUE(run.ConvertSelectedFiles(Request({"DECL1"})));
  EXPECT_EQ(Lines(edi + "5105S.TXT"), (std::vector<std::string>{Record("AABB1512300001", "", "")}));
  EXPECT_EQ(Times("DECL1"), 1);
}

TEST_F(EDIConversionTest, ExpressExportWritesHeaderAndDetailFilesAskingOnce) {
  for (const char* code : {"5205H", "5205D"}) {
    // The two layouts differ in their leading text alone, which shows which of them produced a
    // line.
    AddLayoutRow(code, 10, "X", 13, std::string(code) == "5205H" ? "T1HHH" : "T1DDD");
    AddLayoutRow(code, 20, "A", 14, "", 5);
    AddLayoutRow(code, 30, "E", 0, "");
  }
  AddFile("DECL1", "AABB1512300001");
  std::string error;
  ASSERT_TRUE(SaveTextLines({"OLD"}, edi + "5205H.TXT", error));
  ASSERT_TRUE(SaveTextLines({"OLD"}, edi + "5205D.TXT", error));
  // One answer is queued although both output files exist. It has to hold for the header and the
  // detail file, and OLD disappears from both.
  ui->Answer(mrNo);
  ConversionRequest request = Request({"DECL1"}, "5205  Express export");
  request.Check = false;
  ASSERT_TRUE(run.ConvertSelectedFiles(request));
  EXPECT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(Lines(edi + "5205H.TXT"), (std::vector<std::string>{"T1HHH        AABB1512300001"}));
  EXPECT_EQ(Lines(edi + "5205D.TXT"), (std::vector<std::string>{"T1DDD        AABB1512300001"}));
  // Each file written is named, so the broker knows what to hand on.
  EXPECT_EQ(run.Memo, (std::vector<std::string>{
                          "5205H 完成 : DECL1 ("_b5 + files + ")", Written(edi + "5205H.TXT", 1),
                          "5205D 完成 : DECL1 ("_b5 + files + ")", Written(edi + "5205D.TXT", 1)}));
}

TEST_F(EDIConversionTest, FoldersAndFileNamesOfAConversion) {
  std::string entry = "5105S Sea import";
  // Pads the entry to 50 characters, the column after which the output file name starts.
  entry.resize(50, ' ');
  // With true the layout code gets a D at its end, while the rules keep the plain message code.
  const MessageEntryParts parts = SplitMessageEntry(entry + "SEAIMP.TXT", true);
  EXPECT_EQ(parts.LayoutCode, "5105SD");
  EXPECT_EQ(parts.RuleCode, "5105S");
  EXPECT_EQ(parts.OutputName, "SEAIMP.TXT");
  EXPECT_EQ(SplitMessageEntry("5203A", false).OutputName, "");
  // A bare name goes into the EDI folder and a name with its own folder is used as it is. A blank
  // name falls back to the message code, trimmed, with .TXT.
  EXPECT_EQ(EDIFileOfConversion("/e/", "SEAIMP.TXT", "5105S"), "/e/SEAIMP.TXT");
  EXPECT_EQ(EDIFileOfConversion("/e/", "/o/SEAIMP.TXT", "5105S"), "/o/SEAIMP.TXT");
  EXPECT_EQ(EDIFileOfConversion("/e/", "", "5203A "), "/e/5203A.TXT");
  // A blank folder choice writes into the user's folder, never the
  // program's.
  Global.DefaultDataPath = Folder();
  EXPECT_EQ(ResolveEDIFolder(""), Global.DefaultDataPath);
  EXPECT_EQ(ResolveEDIFolder("/e"), "/e/");
  Global.EDIUseCompanyEDI = true;
  // The folder, the program, the box and the company name. The user picks from box and name, and
  // the box leads back to the folder.
  Global.CompanyEdiPaths[0] = {"/box/123/", "EDI.EXE", "123", "Own company"};
  Global.CompanyEdiCount = 1;
  EXPECT_EQ(EDIFolderChoices(), (std::vector<std::string>{"123  Own company"}));
  EXPECT_EQ(ResolveEDIFolder("123  Own company"), "/box/123/");
  // A box that no company row has falls back to the user's folder instead of failing.
  EXPECT_EQ(ResolveEDIFolder("999  Other"), Global.DefaultDataPath);

  AddFile("DECL1", "AABB1512300001");
  // Back to the plain mode, so that the blank choice below resolves to DefaultDataPath.
  Global.EDIUseCompanyEDI = false;
  ConversionRequest request = Request({"DECL1"}, entry + "SEAIMP.TXT");
  request.EDIFolderChoice.clear();
  ASSERT_TRUE(run.ConvertSelectedFiles(request));
  EXPECT_EQ(Lines(Global.DefaultDataPath + "SEAIMP.TXT").size(), 1u);
}

TEST_F(EDIConversionTest, TheSenderStartsInItsFolderWithoutBeingWaitedFor) {
  // The stand-in notes its folder and argument count, then holds until the
  // test releases it: a start that waited would never return.
  const std::string mark = Folder() + "mark", release = Folder() + "release", ended = Folder() + "ended";
  const std::string program = edi + "EDISYS.EXE";
  {
    std::ofstream script(ToFsPath(program));
    // The notes are written under a temporary name and then renamed, so the mark file never
    // appears half written. The last touch tells the test that the script is at its end.
    script << "#!/bin/sh\n{ pwd; echo $#; } > '" << mark << ".tmp' && mv '" << mark << ".tmp' '" << mark
           << "'\nwhile [ ! -f '" << release << "' ]; do sleep 0.01; done\ntouch '" << ended << "'\n";
  }
  // Without the execute permission the script could not be started as a program.
  std::filesystem::permissions(ToFsPath(program), std::filesystem::perms::owner_all);
  // The chosen folder is the second in the list, so a start that simply took the first one would
  // fail.
  Global.EDIPaths = {Folder() + "elsewhere/", edi};
  ASSERT_TRUE(StartEDISender(edi));
  WriteFile("release");
  // Waits in a shell until the script has ended. The mark file is complete by then, and no process
  // is left running in the test's folder.
  const ProcessResult waited =
      RunProgram("/bin/sh", {"-c", "while [ ! -f '" + ended + "' ]; do sleep 0.01; done"}, true);
  ASSERT_TRUE(waited.Finished);
  std::ifstream in(ToFsPath(mark));
  std::string folder, count;
  std::getline(in, folder);
  std::getline(in, count);
  // Both sides are made canonical, since pwd prints no trailing slash and may show a linked folder
  // under another name.
  EXPECT_EQ(std::filesystem::canonical(folder), std::filesystem::canonical(ToFsPath(edi)));
  EXPECT_EQ(count, "0");
  EXPECT_TRUE(ui->Messages().empty());

  // Without a sender: the path tried last, then where the EDI file waits
  // and the setting that points at the sender.
  const std::string elsewhere = Folder() + "elsewhere/";
  std::filesystem::create_directories(ToFsPath(elsewhere));
  const std::string advice =
      "轉換好的 EDI 檔留在 EDI 資料夾，要由 EDI 服務商的傳送程式送出；\r\n"
      "EDI 傳送程式的資料夾及程式名稱在 [設定] 選單的 [系統環境參數] (Ctrl+V) 的 [EDI] 頁設定 (EDI "
      "資料夾、EDI 程式)。";
  // Pairs of the folder choice and the path the message has to show: a folder without a sender, a
  // folder that does not exist, and a blank choice that resolves to the default.
  const std::pair<std::string, std::string> missing[] = {
      {elsewhere, Big5ToUtf8(elsewhere) + "VYREDI.EXE\r\n"},
      {Folder() + "gone/", Big5ToUtf8(Folder()) + "gone/VYREDI.EXE\r\n"},
      {"", Big5ToUtf8(ResolveEDIFolder("")) + "VYREDI.EXE\r\n"}};
  for (const auto& [choice, tried] : missing) {
    EXPECT_FALSE(StartEDISender(choice));
    EXPECT_EQ(ui->Texts().back(), "找不到 EDI 資料夾及程式 !\r\n" + tried + advice);
  }
  // With no program names set there is no path to try, so the message goes straight from its first
  // line to the advice.
  Global.EDIPrograms = {};
  EXPECT_FALSE(StartEDISender(elsewhere));
  EXPECT_EQ(ui->Texts().back(), "找不到 EDI 資料夾及程式 !\r\n" + advice);
  // EDI box mode: no box chosen, a box without its company row, a company
  // whose sender is not there.
  Global.EDIUseCompanyEDI = true;
  // The general program names are still empty, so the EDISYS.EXE expected in the last message can
  // only come from this company row.
  Global.CompanyEdiPaths[0] = {elsewhere, "EDISYS.EXE", "123", "Own company"};
  Global.CompanyEdiCount = 1;
  EXPECT_FALSE(StartEDISender(""));
  EXPECT_EQ(ui->Texts().back(), "沒有選擇 EDI 箱號 !\r\n");
  EXPECT_FALSE(StartEDISender("999  Other"));
  EXPECT_TRUE(ui->Texts().back().starts_with("找不到 EDI 資料夾及程式 !\r\n轉換好的 EDI 檔"))
      << ui->Texts().back();
  EXPECT_FALSE(StartEDISender("123  Own company"));
  EXPECT_TRUE(ui->Texts().back().starts_with("找不到 EDI 資料夾及程式 !\r\n" + Big5ToUtf8(elsewhere) +
                                             "EDISYS.EXE\r\n轉換好的 EDI 檔"))
      << ui->Texts().back();
}

TEST_F(EDIConversionTest, WholeDeclarationChecks) {
  Global.WorkMainPath = Folder() + "main/";
  std::filesystem::create_directories(ToFsPath(Global.WorkMainPath));
  // The switch for the FOB check is the DoIt value of row FM01 in this table, so the table must
  // exist in the main folder before any check.
  FindDatabase(Global.WorkMainPath)->CreateTable(MasterFormTableDef("CB2F0"));
  Table codes("CB2F0", Global.WorkMainPath);
  codes.Open();
  codes.Append();
  codes.FieldByName("Code").SetAsString("FM01");
  codes.FieldByName("DoIt").SetAsBoolean(true);
  codes.Post();
  Global.IEType = "E";
  struct Case {
    const char* label;
    // The two FOB values are compared with a margin of 100: 1100 - 1000 = 100 passes and 100.01
    // fails, but only while FM01 is on.
    double header, items;
    const char* declType;
    // Under D4 the check fails when all four are "space". A single "error" or "data" in the cases
    // below is enough to pass.
    std::vector<std::string> states;  // factory ID, out code, out ID, factory supervision
    bool fm01;
    std::string prefix;
    std::size_t lines;
  } const cases[] = {
      {"FOB sum at exactly 100", 1000, 1100, "G1", {"none", "none", "none", "none"}, true, "  OK : ", 0},
      {"FOB sum just over 100", 1000, 1100.01, "G1", {"none", "none", "none", "none"}, true, "錯誤 : "_b5, 2},
      {"FOB sum without FM01", 1000, 1100.01, "G1", {"none", "none", "none", "none"}, false, "  OK : ", 0},
      {"D4 without a bonded party", 0, 0, "D4", {"space", "space", "space", "space"}, true, "錯誤 : "_b5, 2},
      {"D4 with an error", 0, 0, "D4", {"space", "error", "space", "space"}, true, "  OK : ", 0},
      {"D5 with one party", 0, 0, "D5", {"data", "space", "space", "space"}, true, "  OK : ", 0},
  };
  for (const Case& c : cases) {
    // The table has one row, which is rewritten for each case instead of adding another.
    codes.First();
    codes.Edit();
    codes.FieldByName("DoIt").SetAsBoolean(c.fm01);
    codes.Post();
    // Has to come before the values are set: each case starts with a fresh state, so the messages
    // of a failed case are not counted again in the next.
    run.BeginCheckRun();
    EDICheckContext& s = run.RuleCheckState;
    s.HeaderFOBValue = c.header;
    s.ItemFOBTotal = c.items;
    s.CurDeclType = c.declType;
    s.FactoryIDState = c.states[0];
    s.OutWarehouseCodeState = c.states[1];
    s.OutWarehouseIDState = c.states[2];
    s.FactorySupervisionState = c.states[3];
    // The result is the prefix for the memo line, and the details stay in CheckMessages.
    EXPECT_EQ(run.CheckWholeDeclaration("5203S", true), c.prefix) << c.label;
    EXPECT_EQ(s.CheckMessages.size(), c.lines) << c.label;
  }
  run.BeginCheckRun();
  // False stands for a conversion that failed. The state is fresh and breaks no rule, yet the
  // result is an error with a single line.
  EXPECT_EQ(run.CheckWholeDeclaration("5203S", false), "錯誤 : "_b5);
  EXPECT_EQ(run.RuleCheckState.CheckMessages, (std::vector<std::string>{"5203S 資料轉換失敗。"_b5}));
}

}  // namespace
}  // namespace vyr
