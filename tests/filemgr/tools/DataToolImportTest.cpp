// The data-file maintenance: header entries and body rows of other files
// brought into the loaded one, which is saved and its registry row read
// again.
#include <gtest/gtest.h>

#include <cctype>

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "common/Global.h"
#include "common/OpenDialog.h"
#include "common/datafile/DataFilePaths.h"
#include "filemgr/tools/DataToolImport.h"
#include "filemgr/tools/FileToolsFixture.h"
#include "filemgr/tools/ui/DataToolFrm.h"
#include "support/ScopedHooks.h"

namespace vyr {
namespace {

// Checks that importing from a second data file changes the loaded file only where it should. The
// setup packs a loaded file, gives it registry rows for two operators and unpacks it into the work
// folder, then makes a source file whose entries and rows each probe one import rule. The tests
// then run the whole import, single steps of it, or the window. Results are read back from the
// saved file, from the work tables when nothing has been saved, or from the registry table.
class DataToolImportTest : public test::FileToolsTest {
 protected:
  void SetUp() override {
    FileToolsTest::SetUp();
    loaded = MakeFile("Loaded", {{kOperatorEntry, "ANN"}, {kPlainEntry, "mine"}}, {"1", "T"});
    Register("Loaded", "BOB");
    Register("Loaded", "ANN");
    StandOnOpenFile();
    Global.OpenDataName = "Loaded.DBD";
    Global.WorkFileSlots[0].Name = "Loaded";
    Global.WorkFileSlots[0].ReadOnlySetting = false;
    Global.CanUpdate = true;
    Global.DataFileReadOnly = false;
    std::filesystem::create_directories(ToFsPath(work));
    ASSERT_TRUE(MakeWorkTables(work, false, false));
    ASSERT_TRUE(ReadDBDToFolder(loaded, work, false, false));
    // Item row 3 and packing row 9 stand behind a T row, so neither may turn up after an import.
    // The filled operator and file name entries probe the protected roles, and the empty plain
    // entry probes how blanks are treated.
    source = MakeFile("Source",
                      {{kOperatorEntry, "EVE"}, {kFileNameEntry, "Source"}, {kPlainEntry, ""}, {10200, "S"}},
                      {"1", "2", "T", "3"}, {"T", "9"});
  }
  // Inserts mapping rows straight into the table, for header entries only (Type E). IEType is a
  // separate column, so passing "E" for it gives header rows of the other IE type.
  void MapEntries(const std::vector<std::pair<int, int>>& pairs, const std::string& ieType = "I") {
    for (const auto& [from, to] : pairs) {
      Query insert(MainDatabaseName());
      insert.SetSQL("Insert Into `DataTool` (`IEType`, `Type`, `SrcNo`, `ObjNo`) Values (:i, 'E', :s, :o)");
      insert.ParamByName("i").SetAsString(ieType);
      insert.ParamByName("s").SetAsInteger(from);
      insert.ParamByName("o").SetAsInteger(to);
      insert.ExecSQL();
    }
  }
  std::string loaded, source;
};

TEST_F(DataToolImportTest, PlainImportTakesFilledEntriesAndBodiesUpToTheTotalBlock) {
  DataToolRun run;
  run.EntryFile = source;
  // The blank name and the bare folder are passed over without failing the run. Naming the source
  // twice shows that repeated files are not merged.
  run.BodyFiles = {source, "", Folder(), source};
  ASSERT_EQ(RunDataTool(run), DataToolOutcome::Done);
  const std::string saved = ReadBack(loaded);
  // Protected roles stay the loaded file's; an empty source entry is skipped.
  EXPECT_EQ(Entry(saved, kOperatorEntry), "ANN");
  // The source holds "Source" here and the loaded file has no such entry, so a protected role is
  // not even filled in where it is missing.
  EXPECT_EQ(Entry(saved, kFileNameEntry), "<none>");
  EXPECT_EQ(Entry(saved, kPlainEntry), "mine");
  EXPECT_EQ(Entry(saved, 10200), "S");
  // After the loaded file's own total block; the same file twice, twice; a
  // packing list that starts with its total block adds nothing.
  EXPECT_EQ(Column(saved, "Item"), (std::vector<std::string>{"1", "T", "1", "2", "1", "2"}));
  EXPECT_EQ(Column(saved, "Packing"), (std::vector<std::string>{}));
  EXPECT_EQ(Global.Settings.Text("DataToolSourcePath"), files);
  // The login user's row of the file was read again, keeping its operator.
  Query rows(MainDatabaseName());
  rows.SetSQL("Select `OPName`, `Note` From `FileMgr` Where `FileName` = 'Loaded' Order By `OPName`");
  rows.Open();
  // Still two rows: the refresh neither adds a row nor folds the two operators' rows into one. ANN
  // sorts first, so the next check reads her row.
  ASSERT_EQ(rows.RecordCount(), 2);
  EXPECT_EQ(rows.FieldByName("OPName").AsString(), "ANN");
}

TEST_F(DataToolImportTest, TheLoadedFilesRowIsFoundByItsNameWhateverFolderItStores) {
  std::string upperFolder = files;
  for (char& c : upperFolder) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // With BOB's row gone a single row carries the name, so the result below depends only on how
  // that row is matched, not on which operator's row is picked.
  Query single(MainDatabaseName());
  single.SetSQL("Delete From `FileMgr` Where `OPName` = 'BOB'");
  single.ExecSQL();
  const std::pair<const char*, std::string> cases[] = {
      {"the folder in other letter case", upperFolder},
      {"another folder", Folder() + "elsewhere/"},
  };
  for (const auto& [what, stored] : cases) {
    Query change(MainDatabaseName());
    change.SetSQL("Update `FileMgr` Set `FilePath` = :p Where `FileName` = 'Loaded'");
    change.ParamByName("p").SetAsString(stored);
    change.ExecSQL();
    EXPECT_TRUE(RefreshRegistryRow(files, "Loaded.DBD")) << what;
  }
  Query remove(MainDatabaseName());
  remove.SetSQL("Delete From `FileMgr` Where `FileName` = 'Loaded'");
  remove.ExecSQL();
  EXPECT_FALSE(RefreshRegistryRow(files, "Loaded.DBD")) << "a missing row is not added";
  Query count(MainDatabaseName());
  count.SetSQL("Select Count(*) As `CNT` From `FileMgr` Where `FileName` = 'Loaded'");
  count.Open();
  EXPECT_EQ(count.FieldByName("CNT").AsInteger(), 0);
}

TEST_F(DataToolImportTest, DefinedEntriesOfTheUsersTypeOnlyAndAnEmptySourceEmptiesItsTarget) {
  // Entry 10200 goes to 10300 for the user's type and to 10400 for the other type, so a value in
  // 10400 would mean the wrong rows were used. The operator entry is mapped to itself to show that
  // a mapping does not lift its protection.
  MapEntries({{kPlainEntry, kPlainEntry}, {10200, 10300}, {kOperatorEntry, kOperatorEntry}});
  MapEntries({{10200, 10400}}, "E");
  DataToolImport import(work);
  import.DefineOnly = true;
  import.SetOKDate = true;
  ASSERT_TRUE(import.ImportHeader(source, true));
  // The loaded value "mine" is overwritten by the source's empty one, the opposite of the plain
  // import, which skips empty entries.
  EXPECT_EQ(Entry(work, kPlainEntry), "");
  EXPECT_EQ(Entry(work, 10300), "S");
  EXPECT_EQ(Entry(work, 10400), "<none>");
  EXPECT_EQ(Entry(work, kOperatorEntry), "ANN");
  // The header source's registry row is closed today, not the loaded one's.
  Register("Source");
  ASSERT_TRUE(import.ImportHeader(source, true));
  Query rows(MainDatabaseName());
  rows.SetSQL("Select `FileName`, `OKDate` From `FileMgr` Where `OPName` = 'ANN' Order By `FileName`");
  rows.Open();
  // Ordered by file name, Loaded comes before Source, so this first row is the loaded file's and
  // must keep its date.
  EXPECT_EQ(rows.FieldByName("OKDate").AsDateTime(), 40000);
  rows.Next();
  EXPECT_EQ(rows.FieldByName("OKDate").AsDateTime(), Today());
  rows.Close();

  // Without the mapping table nothing is taken and the source stays open.
  Query change(MainDatabaseName());
  // The date set by the previous call is cleared first, so a date found afterwards could only come
  // from the call without the mapping table.
  change.SetSQL("Update `FileMgr` Set `OKDate` = Null Where `FileName` = 'Source'");
  change.ExecSQL();
  change.SetSQL("Drop Table `DataTool`");
  change.ExecSQL();
  ASSERT_TRUE(import.ImportHeader(source, true));
  EXPECT_EQ(ui->Messages().back().Text, "找不到資料庫 DataTool !");
  rows.SetSQL("Select `OKDate` From `FileMgr` Where `FileName` = 'Source'");
  rows.Open();
  EXPECT_TRUE(rows.FieldByName("OKDate").IsNull());
}

TEST_F(DataToolImportTest, AddingBodyFilesStartsWhereTheFilesNamedLastAre) {
  TDataToolFrm window;
  std::vector<std::string> starts;
  // The stub notes the folder each dialog would start in and returns a default answer. The
  // expected order is the folder of the file in the memo, then that of the header source, then
  // that of the open data file.
  InstallOpenDialog([&starts](const OpenDialogRequest& request) {
    starts.push_back(request.InitialFolder);
    return OpenDialogAnswer();
  });
  const std::string other = Folder() + "other/X.DBD";
  window.EntryEdit->setText(QString::fromStdString(source));
  window.OthersMemo->setPlainText(QString::fromStdString(other + "\n"));
  window.AddOneSBtnClick();
  window.OthersMemo->clear();
  window.AddOneSBtnClick();
  window.EntryEdit->clear();
  window.AddOneSBtnClick();
  // The stub holds a reference to the local list, so it has to be removed before the test ends.
  InstallOpenDialog(nullptr);
  EXPECT_EQ(starts,
            (std::vector<std::string>{FolderOfPath(other), FolderOfPath(source), Global.OpenDataFolder}));
}

TEST_F(DataToolImportTest, AnUnreadableSourceStopsBeforeClearingAndNothingIsSaved) {
  const std::string broken = WriteFile("files/Broken.DBD", "not a data file");
  int saves = 0;
  test::ScopedHooks hooks;
  // Both writing hooks are replaced by one counter, so a save by either route is noticed and no
  // file is written.
  for (auto member : {&DataFileHooks::WriteDBDFile, &DataFileHooks::SaveFolderToDBD})
    hooks.Install(member, [&](const std::string&, const std::string&, bool, bool, bool, bool, bool, bool) {
      ++saves;
      return false;
    });
  DataToolRun run;
  run.EntryFile = source;
  // Both clearing options are on, so the unchanged work tables checked below prove that the body
  // files are read before anything is emptied.
  run.ClearEntry = run.ClearBody = true;
  run.BodyFiles = {broken};
  EXPECT_EQ(RunDataTool(run), DataToolOutcome::Missing);
  EXPECT_EQ(ui->Messages().back().Text, "讀取資料檔 [" + broken + "] 失敗 !");
  EXPECT_EQ(saves, 0);
  EXPECT_EQ(Entry(work, kPlainEntry), "mine");
  EXPECT_EQ(Column(work, "Item"), (std::vector<std::string>{"1", "T"}));

  run.BodyFiles = {files + "Gone.DBD"};
  EXPECT_EQ(RunDataTool(run), DataToolOutcome::Missing);
  EXPECT_EQ(ui->Messages().back().Text, files + "Gone.DBD\r\n資料檔不存在 !");
  // Starting from a fresh run drops the body files and clearing options. A folder as the only
  // header source then counts as no file at all.
  run = {};
  run.EntryFile = files;
  EXPECT_EQ(RunDataTool(run), DataToolOutcome::NoFiles);
  EXPECT_EQ(ui->Messages().back().Text, "要先輸入檔名才可執行 !");
  EXPECT_EQ(saves, 0);
}

TEST_F(DataToolImportTest, EnterInAnyControlOfTheWindowRunsTheImport) {
  TDataToolFrm window;
  window.show();
  ASSERT_TRUE(window.OKBBtn->isEnabled());
  window.OthersPanel->show();
  // With no file named, the import stops at its first message, which serves as the sign that Enter
  // reached it.
  window.EntryEdit->clear();
  for (const char* name :
       {"EntryEdit", "EntryCBox", "DefineCBox", "ItemCBox", "EntrySBtn", "ResetBBtn", "OthersMemo"}) {
    SCOPED_TRACE(name);
    auto* control = window.findChild<QWidget*>(name);
    ASSERT_NE(control, nullptr);
    // The text is the same for every control, so the message count is compared as well; otherwise
    // an earlier control's message could pass for this one's.
    const std::size_t shown = ui->Messages().size();
    QTest::keyClick(control, Qt::Key_Return);
    ASSERT_EQ(ui->Messages().size(), shown + 1);
    EXPECT_EQ(ui->Messages().back().Text, "要先輸入檔名才可執行 !");
  }
}

}  // namespace
}  // namespace vyr
