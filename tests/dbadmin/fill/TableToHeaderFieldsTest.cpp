// A dBase table's rows written into header fields of data files with the
// program's own reader and writer: header-only, bodies kept byte for byte.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/Global.h"
#include "common/datafile/DataFileHooks.h"
#include "common/datafile/DataFilePaths.h"
#include "common/datafile/HeaderFields.h"
#include "common/datafile/WorkFolders.h"
#include "dbadmin/fill/TableToHeaderFields.h"
#include "filemgr/DataFileBytes.h"
#include "filemgr/HeaderWorkFolder.h"
#include "platform/db/Catalogue.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"
#include "support/DbaseFixture.h"
#include "support/ScopedHooks.h"

namespace vyr {
namespace {

using namespace literals;

// The entry the source rows write to. Entry 10010 is the counterpart that must keep its text.
constexpr int kFilledEntry = 10050;

// Four data files with the same content and a source table of six rows are the common ground. The
// files differ only in how they are registered or in what a test does to them, so a changed entry
// can be traced to its row by the values V1 to V6. Results are checked twice, in the returned
// lists and in the files read back.
class TableToHeaderFieldsTest : public test::MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    db->CreateTable(*TableCatalogue().Find("FileMgr"));
    db->CreateTable(*TableCatalogue().Find("DBaseDBD"));
    test::MakeDataFileWorkFolders(Folder());
    files = Folder() + "files/";
    std::filesystem::create_directories(ToFsPath(files));
    for (const char* name : {"A1", "A2", "A3", "A4"}) {
      test::DataFileBytes file("I");
      // The body holds a Big5 value as well as plain digits, so a body that was converted on the
      // way would no longer match its bytes.
      file.Entries({{kFilledEntry, "OLD"}, {10010, "KEEP"}}).Table("Item.DB", {"F1"}, {{"1"}, {"二"_b5}});
      WriteFile("files/" + std::string(name) + ".DBD", file.bytes);
    }
    // A3 exists on disk but is left out of the registry, which makes it the one file that needs a
    // confirmation.
    for (const char* name : {"A1", "A2", "A4"}) Register(files + name + ".DBD", name);
    const std::vector<test::DbfColumn> columns{{"DIR", 'C', 200}, {"NAME", 'C', 10}, {"VAL", 'C', 10}};
    auto row = [](const std::string& dir, const std::string& name, const std::string& value) {
      // The text must not be longer than its column: the difference is unsigned and would wrap to
      // a huge count. This also limits the test folder's path to 200 characters.
      auto pad = [](std::string text, std::size_t width) { return text.append(width - text.size(), ' '); };
      return " " + pad(dir, 200) + pad(name, 10) + pad(value, 10);
    };
    // The rows cover a name without extension, one with it, an unregistered file, a plain one, a
    // file that does not exist, and a name with "../" that leads to no file written here.
    source = WriteFile("src.dbf", test::DbfBytes(0x03, columns,
                                                 {row(files, "A1", "V1"), row(files, "A2.DBD", "V2"),
                                                  row(files, "A3", "V3"), row(files, "A4", "V4"),
                                                  row(files, "NONE", "V5"), row(files, "../A1", "V6")}));
    settings.ByFields = true;
    settings.SourceTable = source;
    settings.FolderText = "DIR";
    settings.NameText = "NAME";
    // The second pair names a column the source table lacks. It must be passed over without
    // emptying entry 10010.
    pairs = {{1, "VAL", kFilledEntry}, {2, "MISSING", 10010}};
  }
  void TearDown() override {
    test::ResetDataFileServices();
    MainDatabaseTest::TearDown();
  }

  // The registry keeps folder and name in separate columns, so the path is split the way the
  // program does it before it is stored.
  void Register(const std::string& path, const std::string& appNo) {
    const DataFilePathParts parts = SplitRegistryPath(path);
    Query insert;
    insert.SetSQL(
        "Insert Into `FileMgr` (`FilePath`, `FileName`, `OPName`, `AppNo`) Values (:p, :n, 'ANN', :a)");
    insert.ParamByName("p").SetAsString(parts.Folder);
    insert.ParamByName("n").SetAsString(parts.Name);
    insert.ParamByName("a").SetAsString(appNo);
    insert.ExecSQL();
  }

  std::string Bytes(const std::string& name) const {
    std::string bytes;
    ReadWholeFile(files + name + ".DBD", bytes);
    return bytes;
  }
  // Everything from the table's name onward, leaving out the header, whose length may change. If
  // the name is missing, substr throws, so a lost body cannot pass as an equal one.
  static std::string Body(const std::string& bytes) { return bytes.substr(bytes.find("Item.DB")); }

  // Reads one entry back through the program's own reader. The work folder is prepared and its
  // tables are made before each read, so that no entry of the file read before is left. The checks
  // are EXPECT because ASSERT cannot be used in a function that returns a value.
  std::string Entry(const std::string& name, int entryNo) {
    const std::string back = Folder() + "back/";
    PrepareWorkFolder(back);
    EXPECT_TRUE(MakeWorkTables(back, true, false));
    EXPECT_TRUE(ReadDBDToFolder(files + name + ".DBD", back, true, false));
    return ReadEntryFieldIn(back, entryNo);
  }

  std::string files, source;
  HeaderFillSettings settings;
  std::vector<HeaderFillPair> pairs;
};

TEST_F(TableToHeaderFieldsTest, RowsFillHeaderFieldsOfRegisteredFilesAndKeepTheirBodies) {
  const std::string bodyBefore = Body(Bytes("A1"));
  const std::string a2Before = Bytes("A2");
  // A2 is open in a secondary slot: it is left alone.
  Global.WorkFileSlots[1].Folder = files;
  // The slot holds the name without extension, while the row says "A2.DBD"; both must be
  // recognised as the same file.
  Global.WorkFileSlots[1].Name = "A2";
  std::vector<std::string> asked;
  const HeaderFillResult result =
      FillHeaderFieldsFromTable(settings, pairs, Global.WorkSourcePath, [&](const std::string& path) {
        // Records every path the run asks about and refuses it. A3 is the only one expected, so
        // registered and nonexistent files must not lead to a question.
        asked.push_back(path);
        return false;
      });
  EXPECT_TRUE(result.SourceRead);
  EXPECT_EQ(result.Total, 6);
  // All six rows count in the total, but only A1 and A4 are saved: A2 is open, A3 is refused and
  // the last two rows lead to no file.
  EXPECT_EQ(result.Saved, 2);
  EXPECT_EQ(result.SkippedOpen, std::vector<std::string>{files + "A2.DBD"});
  EXPECT_EQ(asked, std::vector<std::string>{files + "A3.DBD"});
  EXPECT_EQ(result.Refused, std::vector<std::string>{files + "A3.DBD"});
  EXPECT_EQ(Entry("A1", kFilledEntry), "V1");
  EXPECT_EQ(Entry("A1", 10010), "KEEP");
  EXPECT_EQ(Entry("A4", kFilledEntry), "V4");
  EXPECT_EQ(Entry("A3", kFilledEntry), "OLD");
  // "OLD" and "V1" differ in length, so the body may move within the file, but its bytes must stay
  // the same.
  EXPECT_EQ(Body(Bytes("A1")), bodyBefore);
  EXPECT_EQ(Bytes("A2"), a2Before);
  const std::string message = HeaderFillMessage(settings, result);
  EXPECT_NE(message.find("總筆數：6"_b5), std::string::npos);
  EXPECT_NE(message.find("成功數：2"_b5), std::string::npos);
}

TEST_F(TableToHeaderFieldsTest, TheRegistryKeyIsBoundAndAFailedSaveIsNotCounted) {
  // Files are now found by comparing the NAME column with AppNo. A1 and A4 match; "A2.DBD" does
  // not, because the registered key is "A2".
  settings.ByFields = false;
  settings.KeyText = "NAME";
  settings.FileMgrColumn = "AppNo";
  // The save of A4 fails: only A1 counts.
  InstallHook(&DataFileHooks::SaveFolderToDBD, [this](const std::string& folder, const std::string& path,
                                                      bool, bool, bool, bool, bool, bool) {
    // For A4 the left side is false, so the writer is not called and the file stays as it was.
    // Other paths go through the real writer.
    return path != files + "A4.DBD" && WriteDBDFile(folder, path, false, false, false, true, true, false);
  });
  const HeaderFillResult result = FillHeaderFieldsFromTable(settings, pairs, Global.WorkSourcePath, {});
  EXPECT_EQ(result.Saved, 1);
  EXPECT_EQ(result.Failed, std::vector<std::string>{files + "A4.DBD"});
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_EQ(ui->Texts().back(), "這個檔案 [" + files + "A4.DBD] 沒有存檔成功 !\r\n(From DBF2DBD)");
  EXPECT_EQ(Entry("A1", kFilledEntry), "V1");
  // A key holding a quote is a value like any other; a column not in the
  // registry is refused before it reaches SQL.
  settings.KeyText = "A1\" or \"1\" = \"1";
  // Joined into the SQL text, these quotes would make the condition true for every registered
  // file. As a bound value the text equals no AppNo, so nothing is saved.
  EXPECT_EQ(FillHeaderFieldsFromTable(settings, pairs, Global.WorkSourcePath, {}).Saved, 0);
  settings.FileMgrColumn = "AppNo` = `AppNo";
  // A column name cannot be bound, so it has to be checked by itself. The refusal comes as an
  // exception and not as an entry in the result.
  EXPECT_THROW(FillHeaderFieldsFromTable(settings, pairs, Global.WorkSourcePath, {}), DbError);
}

TEST_F(TableToHeaderFieldsTest, SettingsAndPairsAreKeptInTheirTableAndCheckedBeforeStoring) {
  WriteHeaderFillSettings(settings);
  const HeaderFillSettings read = ReadHeaderFillSettings();
  EXPECT_TRUE(read.ByFields);
  EXPECT_EQ(read.FolderText, "DIR");
  // An empty answer means stored. The pairs are given out of order, and the third has neither
  // field nor entry number.
  EXPECT_EQ(SaveHeaderFillPairs({{2, "B", 7}, {1, "A", 5}, {3, "", 0}}), "");
  const std::vector<HeaderFillPair> stored = ReadHeaderFillPairs();
  // The blank third pair was dropped, and the rest come back sorted by their number, so A with
  // number 1 is first.
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0].FieldName, "A");
  // Zero counts as not entered, both for the number here and for the entry below.
  EXPECT_EQ(SaveHeaderFillPairs({{0, "A", 5}}), "序號必須輸入 !"_b5);
  EXPECT_EQ(SaveHeaderFillPairs({{1, "A", 0}}), "項次號碼必須輸入 !"_b5);
  EXPECT_EQ(SaveHeaderFillPairs({{1, "A", 5}, {1, "B", 6}}), "這筆資料已經存在 !"_b5);
  // The three refused lists left the stored pairs untouched, so the check comes before anything is
  // replaced.
  EXPECT_EQ(ReadHeaderFillPairs().size(), 2u);
  settings.SourceTable = Folder() + "none.dbf";
  EXPECT_EQ(HeaderFillMessage(settings, {}), "找不到來源資料庫 !"_b5);
}

}  // namespace
}  // namespace vyr
