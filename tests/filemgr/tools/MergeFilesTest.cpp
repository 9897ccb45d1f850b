// Merging data files into a new one in a work folder of its own, and the
// saved merge sets.
#include <gtest/gtest.h>

#include <cctype>

#include "filemgr/tools/FileToolsFixture.h"
#include "filemgr/tools/MergeFiles.h"
#include "platform/system/Clock.h"

namespace vyr {
namespace {

class MergeFilesTest : public test::FileToolsTest {};

TEST_F(MergeFilesTest, ItemsFollowInFileOrderWithoutTotalBlocksAndMarksAreNotDoubled) {
  // The x after T shows that the total block runs to the end of the table: of A's five item rows
  // only 1, 2 and 3 may reach the merged file.
  const std::string a =
      MakeFile("A", {{kMarkEntry, "MARK-A"}, {kPlainEntry, "from A"}}, {"1", "2", "3", "T", "x"}, {"1", "T"});
  const std::string b =
      MakeFile("B", {{kMarkEntry, "MARK-B"}, {kPlainEntry, "from B"}}, {"1", "2", "3", "T"});
  // B's row belongs to another operator than the login user ANN, so the ANN expected in the new
  // row cannot have been copied from it.
  Register("B", "BOB");
  // The unsaved work of the open file stays where it is.
  std::filesystem::create_directories(ToFsPath(work));
  ASSERT_TRUE(MakeWorkTables(work, false, false));
  // Neither 9 nor unsaved occurs in A or B, so a row lost from this folder or leaked into the
  // merged file is noticed below.
  Fill(work, {{kPlainEntry, "unsaved"}}, {"9"}, {});
  StandOnOpenFile();
  MergeRequest request;
  request.HeaderFile = a;
  // The header's own file, also from another folder, adds no marks.
  request.Files = {a, b, Folder() + "make/A.DBD"};
  // Runs parallel to Files: folder, name without .DBD and operator, left empty where the caller
  // has no row to give.
  request.FileRows = {{}, {files, "B", "BOB"}, {}};
  request.NewFile = files + "New.DBD";
  ASSERT_TRUE(MergeDataFiles(request));
  EXPECT_GT(ui->ProgressCalls, 0);
  EXPECT_FALSE(ui->ProgressOpen) << "the merge closes its progress window";
  ExpectOpenFileKept();

  const std::string merged = ReadBack(request.NewFile);
  // Item numbers are carried over as they are: B starts again at 1 instead of going on from A's 3.
  EXPECT_EQ(Column(merged, "Item"), (std::vector<std::string>{"1", "2", "3", "1", "2", "3"}));
  EXPECT_EQ(Column(merged, "Packing"), (std::vector<std::string>{"1"}));
  // A's mark comes once though A is both header and first file; the plain entry below is the
  // header file's alone.
  EXPECT_EQ(Entry(merged, kMarkEntry), "MARK-A\r\nMARK-B");
  EXPECT_EQ(Entry(merged, kPlainEntry), "from A");
  EXPECT_EQ(Column(work, "Item"), (std::vector<std::string>{"9"}));
  EXPECT_EQ(Entry(work, kPlainEntry), "unsaved");

  // No row for the header file: the first merged file's row is copied, as
  // a new file of the login user.
  Query row(MainDatabaseName());
  row.SetSQL("Select * From `FileMgr` Where `FileName` = 'New'");
  row.Open();
  ASSERT_EQ(row.RecordCount(), 1);
  EXPECT_EQ(row.FieldByName("OPName").AsString(), "ANN");
  EXPECT_EQ(row.FieldByName("Note").AsString(), "kept");
  EXPECT_EQ(row.FieldByName("Customer").AsString(), "C1");
  EXPECT_EQ(row.FieldByName("CreateDate").AsDateTime(), Today());
  // Register wrote an OKDate and Times 5, so null means the merge cleared them while Note and
  // Customer came across.
  EXPECT_TRUE(row.FieldByName("OKDate").IsNull());
  EXPECT_TRUE(row.FieldByName("Times").IsNull());
}

TEST_F(MergeFilesTest, ASavedSetRunsAsStoredAndMarksNeedTheHeader) {
  const std::string a = MakeFile("A", {{kMarkEntry, "MARK-A"}}, {"1"});
  const std::string b = MakeFile("B", {{kMarkEntry, "MARK-B"}}, {"1", "2"});
  MergeSet set;
  set.Code = "S1";
  set.Description = "two";
  set.EntryDBD = a;
  // B stands before A, so the items 1, 2, 1 expected below follow the stored order.
  set.ItemDBD = {b, a};
  set.Entry = false;
  set.Mark = true;
  ASSERT_TRUE(SaveMergeSet(set));
  set.Description = "replaced";
  ASSERT_TRUE(SaveMergeSet(set));
  const std::vector<MergeSet> sets = LoadMergeSets();
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ(sets[0].Description, "replaced");
  EXPECT_EQ(sets[0].ItemDBD, (std::vector<std::string>{b, a}));
  EXPECT_FALSE(sets[0].Entry);

  ASSERT_TRUE(MergeDataFiles(MergeRequestOfSet(sets[0], files + "Set.DBD")));
  const std::string merged = ReadBack(files + "Set.DBD");
  EXPECT_EQ(Column(merged, "Item"), (std::vector<std::string>{"1", "2", "1"}));
  // With Entry off, Mark has no effect: not even an empty mark row is written, for which Entry
  // would give an empty text.
  EXPECT_EQ(Entry(merged, kMarkEntry), "<none>");
  EXPECT_TRUE(DeleteMergeSet("S1"));
  EXPECT_TRUE(LoadMergeSets().empty());
}

TEST_F(MergeFilesTest, ASetCopiesTheCallersListRowAndFindsTheNewRowIgnoringCase) {
  const std::string a = MakeFile("A", {{kPlainEntry, "from A"}}, {"1"});
  const std::string b = MakeFile("B", {}, {"1"});
  Register("A", "BOB");
  Register("B", "BOB");
  Register("B", "CAT");
  // Only the operator differs in letter case from what the merge looks for (ann, login user ANN);
  // the file name is the same.
  Register("JOINED", "ann");
  for (const char* op : {"BOB", "CAT"}) {
    Query note(MainDatabaseName());
    // The note names the row it came from: CAT can only be B's second row, BOB would be A's or B's
    // first, and kept would mean that JOINED's own row was left unchanged.
    note.SetSQL("Update `FileMgr` Set `Note` = :o Where `OPName` = :o");
    note.ParamByName("o").SetAsString(op);
    note.ExecSQL();
  }
  MergeSet set;
  set.EntryDBD = a;
  set.ItemDBD = {b};
  // The header file is registered but not listed: the first merged file's
  // list row is copied, not its login-user or first registry row.
  const MergeRequest request = MergeRequestOfSet(set, files + "JOINED.DBD", {{files, "B", "CAT"}});
  EXPECT_TRUE(request.HeaderRow.Name.empty());
  ASSERT_EQ(request.FileRows.size(), 1u);
  EXPECT_EQ(request.FileRows[0].Operator, "CAT");
  ASSERT_TRUE(MergeDataFiles(request));
  Query rows(MainDatabaseName());
  rows.SetSQL("Select * From `FileMgr` Where Upper(`FileName`) = 'JOINED'");
  rows.Open();
  ASSERT_EQ(rows.RecordCount(), 1) << "the row in other letter case is edited, not doubled";
  EXPECT_EQ(rows.FieldByName("Note").AsString(), "CAT");
  EXPECT_EQ(rows.FieldByName("FileName").AsString(), "JOINED");

  // A listed header file gives its own row, located in another letter case.
  std::string upperFolder = files;
  // A path byte above 127 may be a negative char, which toupper must not be given.
  for (char& c : upperFolder) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const MergeRequest withHeader =
      MergeRequestOfSet(set, files + "X.DBD", {{files, "B", "CAT"}, {upperFolder, "a", "BOB"}});
  // The small a is the list row's own spelling; the header path has A.
  EXPECT_EQ(withHeader.HeaderRow.Name, "a");
}

TEST_F(MergeFilesTest, TheChecksStopBeforeAnythingIsWritten) {
  // Not const, because the check takes the name by reference and completes it.
  std::string name = files + "Old";
  EXPECT_FALSE(CheckMergeTarget(name, 0));
  EXPECT_EQ(ui->Messages().back().Text, "必須先選擇要合併的檔案 !");
  name = files;
  EXPECT_FALSE(CheckMergeTarget(name, 2));
  EXPECT_EQ(ui->Messages().back().Text, "需要先輸入新檔名稱 !");
  MakeFile("Old", {}, {"1"});
  name = files + "Old";
  ui->Answer(mrNo);
  EXPECT_FALSE(CheckMergeTarget(name, 2));
  // The extension stays added even though No refused the replacement.
  EXPECT_EQ(name, files + "Old.DBD");
  name = Folder() + "nowhere/New";
  EXPECT_FALSE(CheckMergeTarget(name, 2));
  EXPECT_EQ(ui->Messages().back().Text, "資料夾 [" + Folder() + "nowhere/] 不存在 !");
}

}  // namespace
}  // namespace vyr
