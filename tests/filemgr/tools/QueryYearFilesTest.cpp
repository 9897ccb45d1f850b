// The yearly query tables: the names offered and the split of FileBak into
// one table per year, on both engines.
#include <gtest/gtest.h>

#include "common/Global.h"
#include "filemgr/RegistryDbTest.h"
#include "filemgr/tools/QueryYearFiles.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/DateTime.h"
#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

using namespace literals;
using test::EngineName;

// Splits a FileBak table into one table per creation year and checks the row counts, the message
// shown and the table names offered afterwards. A test calls MakeFileBak first, since AddArchived
// opens that table, then runs the split and reads the tables through Count. Each test runs once
// per engine.
class QueryYearFilesTest : public test::RegistryDbTest {
 protected:
  void MakeFileBak(int note1Width = 8) {
    TableDef archive = db->Definition("FileMgr");
    archive.Name = "FileBak";
    // Width 8 passes the split's comparison with FileMgr; a test passes 4 to make the two Note1
    // fields differ.
    for (FieldDef& field : archive.Fields)
      if (field.Name == "Note1") field.Size = note1Width;
    db->CreateTable(archive);
  }
  void AddArchived(const std::string& name, TDateTime created) {
    Table table("FileBak");
    table.Open();
    table.Append();
    table.FieldByName("FilePath").SetAsString("/data/");
    table.FieldByName("FileName").SetAsString(name);
    table.FieldByName("OPName").SetAsString("ANN");
    // A zero date leaves CreateDate unset, giving a row that belongs to no year.
    if (created > 0) table.FieldByName("CreateDate").SetAsDateTime(created);
    table.Post();
  }
  int Count(const std::string& table) {
    Query q("");
    q.SetSQL("Select Count(*) From `" + table + "`");
    q.Open();
    return static_cast<int>(q.Fields(0).AsInteger());
  }
};

TEST_P(QueryYearFilesTest, SplittingTwiceCopiesEachYearOnce) {
  MakeFileBak();
  AddArchived("A19", EncodeDate(2019, 1, 1));
  AddArchived("B19", EncodeDate(2019, 12, 31));
  AddArchived("A20", EncodeDate(2020, 6, 15));
  AddArchived("A21", EncodeDate(2021, 2, 3));
  AddArchived("OLD", EncodeDate(1998, 5, 5));  // before 2000: no table of its own
  AddArchived("NONE", 0);
  // The second run finds the four rows dated from 2019 on already copied, so it reports the same
  // years with 0 copied and the yearly tables do not double.
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    const FileBakSplitResult result = SplitFileBakIntoYears();
    EXPECT_TRUE(result.Ran);
    EXPECT_EQ(result.FirstYear, 2019);
    EXPECT_EQ(result.LastYear, 2021);
    EXPECT_EQ(result.Copied, run == 0 ? 4 : 0);
    EXPECT_EQ(ui->Texts().back(), "處理了 2019 年至 2021 年的資料。");
  }
  EXPECT_EQ(Count("FileBak_2019"), 2);
  EXPECT_EQ(Count("FileBak_2020"), 1);
  EXPECT_EQ(Count("FileBak_2021"), 1);
  // The split copies rather than moves: all six rows remain, the 1998 and undated ones included.
  EXPECT_EQ(Count("FileBak"), 6);
  // The chooser offers the yearly tables; a move also this year's.
  EXPECT_EQ(QueryYearTableNames(false),
            (std::vector<std::string>{"FileBak_2019", "FileBak_2020", "FileBak_2021"}));
  EXPECT_EQ(QueryYearTableNames(true).back(), "FileBak_2026");
  EXPECT_EQ(ChooserProposal(QueryYearTableNames(false), "FileBak_2020"), "FileBak_2020");
  // FileBak is not among the names offered, so the last one is proposed; a name that is in the
  // list, as above, is kept.
  EXPECT_EQ(ChooserProposal(QueryYearTableNames(false), "FileBak"), "FileBak_2021");
}

TEST_P(QueryYearFilesTest, AStructureDifferenceStopsTheSplit) {
  MakeFileBak(4);
  AddArchived("A20", EncodeDate(2020, 6, 15));
  EXPECT_FALSE(SplitFileBakIntoYears().Ran);
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_EQ(ui->Texts()[0], "FileMgr 和 FileBak 內的 Note1 資料長度不同");
  EXPECT_FALSE(db->TableExists("FileBak_2020"));
}

TEST_P(QueryYearFilesTest, AnEmptyQueryFileSaysNothingAndOffersFileBak) {
  MakeFileBak();
  EXPECT_FALSE(SplitFileBakIntoYears().Ran);
  EXPECT_TRUE(ui->Texts().empty());
  // With no yearly table to offer, the list falls back to FileBak itself.
  EXPECT_EQ(QueryYearTableNames(false), std::vector<std::string>{"FileBak"});
}

INSTANTIATE_TEST_SUITE_P(Engines, QueryYearFilesTest, ::testing::Values("SQLite", "MariaDB"), EngineName);

}  // namespace
}  // namespace vyr
