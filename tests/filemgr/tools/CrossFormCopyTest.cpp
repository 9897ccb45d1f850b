// Data files of an older master form copied into new data files of the
// loaded one through the field mapping, and the mapping's upkeep per IE type.
#include <gtest/gtest.h>

#include "filemgr/tools/CrossFormFixture.h"
#include "platform/db/Catalogue.h"
#include "support/ScopedHooks.h"

namespace vyr {
namespace {

class CrossFormCopyTest : public test::CrossFormTest {};

TEST_F(CrossFormCopyTest, FillingTheMappingReplacesOnlyTheUsersIETypeAndKeepsTheLoadedFormsState) {
  Map("E", "E", 1, 2);
  Map("I", "I", 7, 7);
  Global.MasterFormFormatDate = "20240101";
  ASSERT_TRUE(ReadSourceMasterForm(oldForm));
  EXPECT_EQ(Global.MasterFormFormatDate, "20240101");
  EXPECT_EQ(FillMappingFromSource("I", false), 6);
  EXPECT_EQ(Mapping("I"),
            (std::vector<std::string>{"E10100>10100", "E10200>10200", "I1>1", "I2>2", "I3>3", "P1>1"}));
  EXPECT_EQ(Mapping("E"), (std::vector<std::string>{"E1>2"}));
  EXPECT_EQ(MappedSourceName("I", 3), "QTY");
  EXPECT_EQ(MappedSourceName("E", 10200), "PORT");
  EXPECT_EQ(MappedSourceName("I", 9), "");

  // The header entries alone read again: the body rows as corrected stay.
  ASSERT_TRUE(PostMappingRow("I", MappingEntry{"I", 3, 3}, {"I", 3, 2}));
  DeleteMappingRow("I", {"E", 10200, 10200});
  EXPECT_EQ(FillMappingFromSource("I", true), 2);
  EXPECT_EQ(Mapping("I"),
            (std::vector<std::string>{"E10100>10100", "E10200>10200", "I1>1", "I2>2", "I3>2", "P1>1"}));
  // The same four values twice are refused with the duplicate message.
  EXPECT_FALSE(PostMappingRow("I", MappingEntry{"I", 2, 2}, {"I", 1, 1}));
  EXPECT_EQ(ui->Messages().back().Text, "主鍵值重複 !\r\n\r\n資料庫已經有這筆資料了。");
  EXPECT_EQ(Mapping("I").size(), 6u);

  EXPECT_FALSE(ReadSourceMasterForm(files + "Gone.DBT"));
  EXPECT_EQ(ui->Messages().back().Text, "來源主表單檔不存在 !");
  WriteFile("files/Bad.DBT", "not a master form");
  EXPECT_FALSE(ReadSourceMasterForm(files + "Bad.DBT"));
  EXPECT_EQ(ui->Messages().back().Text, "讀取來源主表單檔失敗 !");
}

TEST_F(CrossFormCopyTest, ACopyFollowsTheUsersMappingOnly) {
  ASSERT_TRUE(ReadSourceMasterForm(oldForm));
  // Entries: the first of two rows into one target wins; body: the later
  // pair into one column overwrites the earlier.
  Map("I", "E", kPlainEntry, 10500);
  Map("I", "E", 10200, 10500);
  Map("I", "E", 10200, 10600);
  Map("I", "I", 1, 1);
  Map("I", "I", 2, 2);
  Map("I", "I", 3, 2);
  // The other IE type's rows play no part, neither in values nor in the
  // field definitions.
  Map("E", "E", kPlainEntry, 10700);
  Map("E", "P", 1, 2);
  const std::string made = target + "OldFile.DBD";
  ASSERT_EQ(CopyDataFileAcrossForms(oldFile, made, "I"), CrossCopyResult::Copied);
  const std::string check = ReadBack(made);
  EXPECT_EQ(Entry(check, 10500), "bolts");
  EXPECT_EQ(Entry(check, 10600), "TPE");
  EXPECT_EQ(Entry(check, 10700), "<none>");
  // Every source row gives one row, the total block too.
  EXPECT_EQ(Items(check), (std::vector<std::string>{"1|10", "2|20", "T|30"}));
  EXPECT_EQ(UnitLength(check, "I", 2), 7);
  EXPECT_EQ(UnitLength(check, "P", 2), 0);
  // The scratch folders are emptied, the source is untouched.
  EXPECT_TRUE(std::filesystem::is_empty(ToFsPath(Global.WorkLibraryPath)));
  EXPECT_EQ(CopyDataFileAcrossForms(files + "Gone.DBD", made, "I"), CrossCopyResult::SourceMissing);
  WriteFile("files/Broken.DBD", "not a data file");
  EXPECT_EQ(CopyDataFileAcrossForms(files + "Broken.DBD", made, "I"), CrossCopyResult::ReadFailed);
}

TEST_F(CrossFormCopyTest, TheRunAsksBeforeReplacingAndAStopFinishesTheFileInHand) {
  CrossFormCopyRun run;
  RunCrossFormCopy(run);
  EXPECT_EQ(ui->Messages().back().Text, "來源主表單檔尚未開啟成功 !");
  run.SourceLoaded = ReadSourceMasterForm(oldForm);
  RunCrossFormCopy(run);
  EXPECT_EQ(ui->Messages().back().Text, "要先選取來源資料檔名 !");
  run.Files = {oldFile};
  run.TargetFolder = Folder() + "nowhere";
  EXPECT_FALSE(RunCrossFormCopy(run).Started);
  EXPECT_EQ(ui->Messages().back().Text, "目的資料資料夾不存在 !");

  Map("I", "I", 1, 1);
  Map("I", "I", 3, 2);
  std::filesystem::copy_file(ToFsPath(oldFile), ToFsPath(files + "Second.DBD"));
  std::filesystem::copy_file(ToFsPath(oldFile), ToFsPath(files + "Third.DBD"));
  WriteFile("target/OldFile.DBD", "old");
  WriteFile("target/Second.DBD", "old");
  run.TargetFolder = target;
  run.Files = {oldFile, files + "Second.DBD", files + "Gone.DBD"};
  ui->Answer(mrNo);
  ui->Answer(mrYesToAll);
  CrossFormCopySummary summary = RunCrossFormCopy(run);
  EXPECT_EQ(summary.Skipped, 1);
  EXPECT_EQ(summary.Copied, 1);
  EXPECT_EQ(summary.Failed, 1);
  EXPECT_EQ(ui->Messages().back().Text, "資料檔 [" + files + "Gone.DBD] 不存在 !");
  EXPECT_EQ(std::filesystem::file_size(ToFsPath(target + "OldFile.DBD")), 3u);
  EXPECT_EQ(Items(ReadBack(target + "Second.DBD")), (std::vector<std::string>{"1|10", "2|20", "T|30"}));

  // Stop pressed while the first file is written: it is saved, no more.
  test::ScopedHooks hooks;
  hooks.Install(&DataFileHooks::WriteDBDFile, [this](const std::string& folder, const std::string& path,
                                                     bool a, bool b, bool c, bool d, bool e, bool f) {
    ui->CancelProgress = true;
    return datasave::WriteDBDFile(folder, path, a, b, c, d, e, f);
  });
  run.Files = {files + "Third.DBD", oldFile};
  std::filesystem::remove(ToFsPath(target + "OldFile.DBD"));
  summary = RunCrossFormCopy(run);
  EXPECT_TRUE(summary.Stopped);
  EXPECT_EQ(summary.Copied, 1);
  EXPECT_TRUE(LocalFileExists(target + "Third.DBD"));
  EXPECT_FALSE(LocalFileExists(target + "OldFile.DBD"));
}

TEST_F(CrossFormCopyTest, AMissingMappingTableIsMadeWithTheOlderMappingForBothTypes) {
  db->DeleteTable("DataTool");
  TableDef old;
  old.Name = "MoveData";
  old.Field("Type", FieldKind::String, 1)
      .Field("SrcNo", FieldKind::Integer)
      .Field("ObjNo", FieldKind::Integer);
  db->CreateTable(old);
  Query insert(MainDatabaseName());
  insert.SetSQL("Insert Into `MoveData` (`Type`, `SrcNo`, `ObjNo`) Values ('E', 5, 6)");
  insert.ExecSQL();
  EXPECT_TRUE(EnsureDataToolTable());
  EXPECT_EQ(Mapping("I"), (std::vector<std::string>{"E5>6"}));
  EXPECT_EQ(Mapping("E"), (std::vector<std::string>{"E5>6"}));
  EXPECT_TRUE(EnsureDataToolTable());
  EXPECT_EQ(Mapping("I").size(), 1u);
}

}  // namespace
}  // namespace vyr
