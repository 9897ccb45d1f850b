// The operator change over its ranges: the old operator and the user's
// rights decide which rows change, and a row that keeps its operator keeps
// its data file untouched.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/Global.h"
#include "common/datafile/DataFileHooks.h"
#include "common/tables/RegistryTables.h"
#include "filemgr/tools/OperatorChange.h"
#include "filemgr/tools/RowMaintenance.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "support/DbTestSupport.h"
#include "support/ScopedHooks.h"

namespace vyr {
namespace {

// Runs operator changes and the purge of rows without a data file against a database seeded with
// four registry rows. A test sets the user's rights in Global, calls Change, whose new operator is
// DAN throughout, and compares the whole table as one string from Operators. The hook installed in
// SetUp counts the data files a change goes on to rewrite, so rows and files are checked
// separately.
class OperatorChangeTest : public test::MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    db->CreateCataloguedTables();
    // FileBak gets FileMgr's own definition under another name, so AddRow and Operators work on
    // either table.
    TableDef archive = db->Definition("FileMgr");
    archive.Name = "FileBak";
    db->CreateTable(archive);
    DetectRegistryColumns();
    Global.OPName = "ANN";
    // ANN owns one export and one import, so a choice by type and a choice by operator pick
    // different rows: Export takes E1 and E2, ANN takes E1 and I1.
    const struct {
      const char* name;
      const char* op;
      const char* type;
    } rows[] = {{"E1", "ANN", "E"}, {"I1", "ANN", "I"}, {"E2", "BOB", "E"}, {"I2", "CAT", "I"}};
    for (const auto& row : rows) AddRow("FileMgr", row.name, row.op, row.type);
    // The data files are counted as they would be read.
    hooks.Install(&DataFileHooks::MakeWorkTables, [this](const std::string&, bool, bool) {
      ++filesRewritten;
      return false;
    });
  }
  void AddRow(const std::string& table, const std::string& name, const std::string& op,
              const std::string& type = "I") {
    Table rows(table);
    rows.Open();
    rows.Append();
    rows.FieldByName("FilePath").SetAsString(Folder());
    rows.FieldByName("FileName").SetAsString(name);
    rows.FieldByName("OPName").SetAsString(op);
    rows.FieldByName("IEType").SetAsString(type);
    rows.Post();
    WriteFile(name + ".DBD");
  }
  std::string Operators(const std::string& table = "FileMgr") {
    Query q("");
    q.SetSQL("Select `FileName`, `OPName` From `" + table + "` Order By `FileName`, `OPName`");
    q.Open();
    std::string out;
    for (q.First(); !q.Eof(); q.Next())
      out += (out.empty() ? "" : " ") + q.Fields(0).AsString() + "=" + q.Fields(1).AsString();
    return out;
  }
  OperatorChangeResult Change(OperatorScope scope, const std::string& old, Query* listing = nullptr,
                              std::vector<std::string> chosen = {}) {
    // Scopes that range over the whole registry are called without a listing, and this unopened
    // query fills the parameter.
    Query none("");
    OperatorChangeRequest request;
    request.Scope = scope;
    request.OldOperator = old;
    request.NewOperator = "DAN";
    request.ChangeDataFiles = true;
    return ChangeOperators(listing ? *listing : none, chosen, request, {});
  }

  test::ScopedHooks hooks;
  int filesRewritten = 0;
};

TEST_F(OperatorChangeTest, RangesOverTheRegistryAndTheOldOperator) {
  Global.CanAgent = true;
  const struct {
    OperatorScope scope;
    const char* old;
    const char* after;
  } cases[] = {
      {OperatorScope::Export, "", "E1=DAN E2=DAN I1=ANN I2=CAT"},
      {OperatorScope::Import, "CAT", "E1=DAN E2=DAN I1=ANN I2=DAN"},
      {OperatorScope::All, "ANN", "E1=DAN E2=DAN I1=DAN I2=DAN"},
  };
  // The cases build on each other: Export changes E1 and E2, Import with CAT changes I2, and All
  // with ANN finds just I1 left, so 2 + 1 + 1 gives the four files counted.
  for (const auto& c : cases) {
    Change(c.scope, c.old);
    EXPECT_EQ(Operators(), c.after);
  }
  EXPECT_EQ(filesRewritten, 4);
}

TEST_F(OperatorChangeTest, AUserWithoutCanAgentChangesOnlyOwnRows) {
  Global.CanAgent = false;
  EXPECT_EQ(Change(OperatorScope::All, "").Changed, 2);
  EXPECT_EQ(Operators(), "E1=DAN E2=BOB I1=DAN I2=CAT");
  // With the team set, CAT's row comes within reach while BOB's stays out; E1 and I1 already
  // belong to DAN, so one row changes.
  Global.TeamOperatorNames = {"ANN", "CAT"};
  EXPECT_EQ(Change(OperatorScope::All, "").Changed, 1);
  EXPECT_EQ(Operators(), "E1=DAN E2=BOB I1=DAN I2=DAN");
}

TEST_F(OperatorChangeTest, ARowThatKeepsItsOperatorKeepsItsFile) {
  Global.CanAgent = true;
  AddRow("FileMgr", "E1", "DAN", "E");  // the new key is taken
  Query listing("");
  listing.SetRequestLive(true);
  listing.SetSQL("Select * From `FileMgr` Where `OPName` = 'ANN' Order By `FileName`");
  listing.Open();
  // The listing holds ANN's E1 and I1. E1 cannot become DAN because that row exists, so it counts
  // as failed and its file is not rewritten; I1 still changes after it.
  const OperatorChangeResult result = Change(OperatorScope::Listed, "", &listing);
  EXPECT_EQ(result.Changed, 1);
  EXPECT_EQ(result.Failed, 1);
  EXPECT_EQ(Operators(), "E1=ANN E1=DAN E2=BOB I1=DAN I2=CAT");
  EXPECT_EQ(filesRewritten, 1);
}

TEST_F(OperatorChangeTest, ChosenRowsChangeTheirFileMgrRowsFromTheQueryFile) {
  Global.CanAgent = true;
  AddRow("FileBak", "I2", "ZED");
  Global.QueryFileInUse = true;
  Query listing("");
  listing.SetSQL("Select * From `FileBak`");
  listing.Open();
  // The bookmark points to FileBak's I2 of ZED, yet the row changed is FileMgr's I2 of CAT: the
  // operators need not agree, and FileBak keeps its own.
  EXPECT_EQ(Change(OperatorScope::Chosen, "", &listing, {listing.GetBookmark()}).Changed, 1);
  EXPECT_EQ(Operators(), "E1=ANN E2=BOB I1=ANN I2=DAN");
  EXPECT_EQ(Operators("FileBak"), "I2=ZED");
}

TEST_F(OperatorChangeTest, ThePurgeKeepsRowsWhoseFileCannotBeLookedAt) {
  Global.CustomerFTP = "FTP://";
  AddRow("FileMgr", "GONE", "ANN");
  std::filesystem::remove(FolderPath() / "GONE.DBD");
  Table far("FileMgr");
  far.Open();
  far.Append();
  far.FieldByName("FilePath").SetAsString("ftp://host/");
  far.FieldByName("FileName").SetAsString("FAR");
  far.FieldByName("OPName").SetAsString("ANN");
  far.Post();
  far.Close();
  Query listing("");
  listing.SetRequestLive(true);
  listing.SetSQL("Select * From `FileMgr` Order By `FileName`");
  listing.Open();
  // GONE is the one row reported; FAR has no local file either, but its ftp path keeps it out.
  ASSERT_EQ(RowsWithoutDataFile(listing).size(), 1u);
  EXPECT_EQ(PurgeRowsWithoutDataFile(listing), 1);
  EXPECT_EQ(Operators(), "E1=ANN E2=BOB FAR=ANN I1=ANN I2=CAT");
  EXPECT_EQ(listing.RecNo(), 1);
  EXPECT_EQ(PurgeRowsWithoutDataFile(listing), 0);
}

}  // namespace
}  // namespace vyr
