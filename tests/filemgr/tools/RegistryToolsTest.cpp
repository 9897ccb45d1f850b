// Registry rows of many files: closing dates set, cleared or rows deleted,
// and stored folders changed in the tables that keep them.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/db/TableRoutines.h"
#include "filemgr/RegistryFilesFixture.h"
#include "filemgr/tools/ChangeFilePath.h"
#include "filemgr/tools/OKDateTool.h"
#include "platform/db/Query.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"

namespace vyr {
namespace {

class RegistryToolsTest : public test::RegistryFilesTest {
 protected:
  // The table name is joined into the SQL text, while folder and name are bound as parameters.
  // OPName is fixed as 'ANN', so a key that is meant to hit a row made here has to name ANN too.
  void Row(const std::string& folder, const std::string& name, const std::string& table = "FileMgr") {
    Query insert(MainDatabaseName());
    insert.SetSQL("Insert Into `" + table + "` (`FilePath`, `FileName`, `OPName`) Values (:p, :n, 'ANN')");
    insert.ParamByName("p").SetAsString(folder);
    insert.ParamByName("n").SetAsString(name);
    insert.ExecSQL();
  }
  // Rows come back sorted by folder and then name, so expected lists follow that order and not the
  // order of insertion. A closing date is added as a whole number, as in "A@45000"; a null date,
  // or a table without the column, adds nothing.
  std::vector<std::string> Rows(const std::string& table = "FileMgr") {
    Query rows(MainDatabaseName());
    rows.SetSQL("Select * From `" + table + "` Order By `FilePath`, `FileName`");
    rows.Open();
    std::vector<std::string> texts;
    for (rows.First(); !rows.Eof(); rows.Next()) {
      Field* date = rows.FindField("OKDate");
      texts.push_back(
          rows.FieldByName("FilePath").AsString() + rows.FieldByName("FileName").AsString() +
          (date && !date->IsNull() ? "@" + std::to_string(static_cast<int>(date->AsDateTime())) : ""));
    }
    return texts;
  }
  // A query-file table of the registry's columns.
  void MakeQueryTable(const std::string& name) {
    // The copied definition differs from the registry's in its name alone, so Row and Rows work on
    // the new table as well.
    TableDef def = db->Definition("FileMgr");
    def.Name = name;
    db->CreateTable(def);
  }
  // The folder is given relative to the test folder and with its closing slash, since the returned
  // text is stored and compared as it stands.
  std::string Made(const std::string& folder) {
    std::filesystem::create_directories(ToFsPath(Folder() + folder));
    return Folder() + folder;
  }
};

TEST_F(RegistryToolsTest, ClosingDatesAndDeletesTouchOnlyTheKeyedRows) {
  Row(files, "A");
  Row(files, "B");
  // This row gets no data file, which is what DeleteMissing looks for further down.
  Row(files, "Gone");
  WriteFile("files/A.DBD");
  WriteFile("files/B.DBD");
  const std::vector<FileMgrRowKey> keys = {{files, "A", "ANN"}, {files, "Gone", "ANN"}};
  // The result is the number of rows changed. B is not among the keys and must stay without a
  // date.
  EXPECT_EQ(ApplyOKDateAction("FileMgr", keys, OKDateAction::Set, 45000), 2);
  EXPECT_EQ(Rows(), (std::vector<std::string>{files + "A@45000", files + "B", files + "Gone@45000"}));
  EXPECT_EQ(ApplyOKDateAction("FileMgr", {{files, "A", "ANN"}}, OKDateAction::Clear, 0), 1);
  // Only the rows whose data file is gone; the files themselves stay.
  EXPECT_EQ(ApplyOKDateAction("FileMgr", {{files, "A", "ANN"}, {files, "Gone", "ANN"}},
                              OKDateAction::DeleteMissing, 0),
            1);
  EXPECT_EQ(Rows(), (std::vector<std::string>{files + "A", files + "B"}));
  MakeQueryTable("FileBak");
  // The key matches a row in FileMgr but none in the empty FileBak, so 0 rows go, and the next
  // call still finds its row.
  EXPECT_EQ(ApplyOKDateAction("FileBak", {{files, "A", "ANN"}}, OKDateAction::Delete, 0), 0);
  EXPECT_EQ(ApplyOKDateAction("FileMgr", {{files, "A", "ANN"}}, OKDateAction::Delete, 0), 1);
  EXPECT_TRUE(std::filesystem::exists(ToFsPath(files + "A.DBD")));
}

TEST_F(RegistryToolsTest, AStoredFolderIsTheOldOneOrBelowItAsStoredOrWrittenInOtherCapitals) {
  // These are two folders only where the file system tells capitals apart; the case of the
  // existing lower-case folder depends on it.
  const std::string data = Made("srv/DATA/"), lower = Made("srv/data/");
  const struct {
    std::string stored;
    bool under;
  } cases[] = {
      {data, true},
      {data + "SUB/", true},
      {Folder() + "srv/DATAX/", false},
      // An existing folder of other capitals is another folder.
      {lower, false},
      // One that does not exist was written with other capitals.
      {Folder() + "srv/Data/", true},
      {Folder() + "srv/Data/SUB/", true},
      {Folder() + "srv/", false},
  };
  for (const auto& c : cases) EXPECT_EQ(StoredFolderUnder(c.stored, data), c.under) << c.stored;
}

TEST_F(RegistryToolsTest, FoldersChangeBelowTheOldOneOnlyAndMissingFilesAreCopied) {
  // In an SQL Like pattern an underscore matches any one character, so an unescaped MY_DATA/ would
  // also take MYXDATA/. Row C is there to show that its folder stays.
  const std::string oldFolder = Made("MY_DATA/"), target = Made("NEW/");
  Made("MY_DATA/SUB/");
  Made("MYXDATA/");
  Row(oldFolder, "A");
  // No data file is written for B: its row moves all the same, which is why 2 rows are changed but
  // only 1 file is copied.
  Row(oldFolder + "SUB/", "B");
  Row(Folder() + "MYXDATA/", "C");
  MakeQueryTable("FileBak");
  // The same row stands in FileBak. The call below names FileMgr alone, so this one has to keep
  // its old folder.
  Row(oldFolder, "A", "FileBak");
  WriteFile("MY_DATA/A.DBD", "a");
  FolderChangeOptions options;
  options.OldFolder = oldFolder;
  options.NewFolder = target;
  options.CopyMissing = true;
  const FolderChangeResult result = ChangeTableFolders({{}, "FileMgr", "FilePath", "FileName"}, options);
  EXPECT_FALSE(result.Failed) << result.Error;
  EXPECT_EQ(result.Rows, 2);
  EXPECT_EQ(result.Copied, 1);
  EXPECT_EQ(Rows(), (std::vector<std::string>{Folder() + "MYXDATA/C", target + "A", target + "SUB/B"}));
  EXPECT_TRUE(std::filesystem::exists(ToFsPath(target + "A.DBD")));
  EXPECT_EQ(Rows("FileBak"), (std::vector<std::string>{oldFolder + "A"}));
}

TEST_F(RegistryToolsTest, CaseChangesAndAFailingTableLeavesItAsItWas) {
  Row(Folder() + "Mixed/", "Name");
  Row(Folder() + "Other/", "File");
  FolderChangeOptions options;
  // With ChangePath off no folder is replaced, so OldFolder and NewFolder can stay empty and only
  // the capitals change.
  options.ChangePath = false;
  options.ChangeCase = options.PathCase = options.NameCase = true;
  options.PathUpper = false;
  options.NameUpper = true;
  const FolderChangeResult result = ChangeTableFolders({{}, "FileMgr", "FilePath", "FileName"}, options);
  EXPECT_EQ(result.Rows, 2);
  // The whole stored path is put in lower case, the test folder's own part included, so the
  // expected text has to convert Folder() as well.
  EXPECT_EQ(Rows(), (std::vector<std::string>{Big5LowerCase(Folder()) + "mixed/NAME",
                                              Big5LowerCase(Folder()) + "other/FILE"}));

  // A new folder longer than the column would be cut: the table stays whole.
  options = {};
  // The first change left the rows in lower case, so the old folder is named in that form. The
  // reset of the options also drops the case flags, leaving a plain change of folder.
  options.OldFolder = Big5LowerCase(Folder());
  options.NewFolder = "/" + std::string(300, 'x') + "/";
  const FolderChangeResult failed = ChangeTableFolders({{}, "FileMgr", "FilePath", "FileName"}, options);
  EXPECT_TRUE(failed.Failed);
  // Both rows lie below the old folder, yet none is counted: the count stands for changes that
  // were kept, not for rows tried.
  EXPECT_EQ(failed.Rows, 0);
  EXPECT_EQ(Rows().size(), 2u);
  EXPECT_EQ(Rows()[0], Big5LowerCase(Folder()) + "mixed/NAME");
}

TEST_F(RegistryToolsTest, TheNewFolderTakesTheChosenCaseAlsoWhenFoldersKeepTheirs) {
  const std::string lower = Big5LowerCase(Folder());
  Row(lower + "old/", "Name");
  Row(lower + "old/Sub/", "Deep");
  FolderChangeOptions options;
  options.OldFolder = lower + "old/";
  options.NewFolder = lower + "new/";
  // PathCase is not set here. NewFolder is therefore written in capitals as a whole, while "Sub/",
  // the part of the stored path below the old folder, and the file names keep their own letters.
  options.ChangeCase = true;
  options.PathUpper = true;
  ASSERT_FALSE(ChangeTableFolders({{}, "FileMgr", "FilePath", "FileName"}, options).Failed);
  EXPECT_EQ(Rows(), (std::vector<std::string>{Big5UpperCase(Folder()) + "NEW/Name",
                                              Big5UpperCase(Folder()) + "NEW/Sub/Deep"}));
}

TEST_F(RegistryToolsTest, PerYearQueryFilesAreEveryYearTableAlone) {
  for (const char* table : {"FileBak", "FileBak_2024", "FileBak_2025"}) MakeQueryTable(table);
  EXPECT_EQ(QueryFileTables(), (std::vector<std::string>{"FileBak"}));
  // The tables are the same for both calls; the switch alone decides whether FileBak or the tables
  // with a year are listed.
  Global.Settings.Switches["FileBakByYear"] = true;
  EXPECT_EQ(QueryFileTables(), (std::vector<std::string>{"FileBak_2024", "FileBak_2025"}));
}

}  // namespace
}  // namespace vyr
