// The index entries of the maintenance hub: what they name and who may open
// them.
#include "dbadmin/HubEntries.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/Global.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

using namespace vyr::literals;

// Checks the texts by which index entries name a table, and what is decided from them.
// ParseHubEntry splits an entry into its kind, table and database name, and the checks for rights
// and existence work on that parsed result. The later tests pass plain lists or single names and
// need no index table. The fixture adds nothing to its base, which supplies db and Folder().
class HubEntriesTest : public MainDatabaseTest {};

TEST_F(HubEntriesTest, EntriesAreTakenApartInEachForm) {
  const HubEntry alias = ParseHubEntry("[VYR]Goods.DB");
  EXPECT_EQ(alias.What, HubEntry::Kind::Alias);
  EXPECT_EQ(alias.Alias, "VYR");
  EXPECT_EQ(alias.Table, "Goods");
  EXPECT_EQ(alias.DatabaseName, "VYR");
  // The folder keeps its closing slash and also serves as the database name. The ending is cut
  // whether it is .DB or .dbf.
  const HubEntry path = ParseHubEntry("/data/old/Goods.dbf");
  EXPECT_EQ(path.What, HubEntry::Kind::Path);
  EXPECT_EQ(path.Folder, "/data/old/");
  EXPECT_EQ(path.Table, "Goods");
  EXPECT_EQ(path.DatabaseName, "/data/old/");
  const HubEntry bare = ParseHubEntry("Goods.DB");
  EXPECT_EQ(bare.What, HubEntry::Kind::Bare);
  EXPECT_EQ(bare.Table, "Goods");
  // An empty database name stands for the main database, where a bare entry is looked up.
  EXPECT_EQ(bare.DatabaseName, "");
}

// The company and user-table rules hold for every way of naming the table.
TEST_F(HubEntriesTest, RightsHoldWhateverFormTheEntryTakes) {
  // MAINCOPY is a second alias for the main folder and ELSEWHERE an alias for another one, so the
  // cases can tell a matching folder from a matching table name.
  DatabaseParams sameFolder;
  sameFolder.Folder = Global.DatabasePath;
  RegisterDatabase("MAINCOPY", sameFolder);
  DatabaseParams elsewhere;
  elsewhere.Folder = Folder() + "other/";
  RegisterDatabase("ELSEWHERE", elsewhere);
  const std::string db = Global.DatabasePath;
  const std::string company = "必須是最高管理員才有開啟的權限。"_b5;
  const std::string users = "VYRPSW 是系統資料庫，不可開啟。"_b5;
  // User is the refusal expected without supervisor rights and Supervisor the one with them. An
  // empty text means the table may be opened.
  struct Case {
    std::string FilePath;
    std::string User, Supervisor;
  };
  // Company is refused only where the entry leads to the main database: "sub/../company.db"
  // resolves to that folder, while [ELSEWHERE]Company does not and stays open to all. VYRPSW is
  // refused by its table name alone, in any folder and to supervisors too.
  const std::vector<Case> cases = {
      {"Goods.DB", "", ""},
      {"Company.DB", company, ""},
      {"COMPANY", company, ""},
      {db + "Company.DB", company, ""},
      {db + "sub/../company.db", company, ""},
      {db.substr(0, db.size() - 1) + "/./Company.DB", company, ""},
      {"[VYR]Company", company, ""},
      {"[vyr]Company.DB", company, ""},
      {"[MAINCOPY]Company", company, ""},
      {"[ELSEWHERE]Company", "", ""},
      {Folder() + "other/Company.DB", "", ""},
      {"VYRPSW.DB", users, users},
      {"vyrpsw", users, users},
      {db + "VYRPSW.DB", users, users},
      {"[VYR]VYRPSW", users, users},
      {"[ELSEWHERE]VyrPsw.DB", users, users},
      {"/tmp/copy/VYRPSW.DB", users, users},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HubEntryRefusal(ParseHubEntry(c.FilePath), false), c.User) << c.FilePath;
    EXPECT_EQ(HubEntryRefusal(ParseHubEntry(c.FilePath), true), c.Supervisor) << c.FilePath;
  }
  // The loop uses EXPECT, so a failed case still reaches these lines and the two aliases do not
  // stay registered.
  UnregisterDatabase("MAINCOPY");
  UnregisterDatabase("ELSEWHERE");
}

TEST_F(HubEntriesTest, LookingForATableCreatesNoDatabase) {
  TableDef goods;
  goods.Name = "Goods";
  goods.Field("Code", FieldKind::String, 5);
  db->CreateTable(goods);
  // Starting from true shows that the call itself sets the flag to false.
  bool missing = true;
  EXPECT_TRUE(HubEntryTableExists(ParseHubEntry("goods.db"), missing));
  EXPECT_FALSE(missing);
  EXPECT_TRUE(HubEntryTableExists(ParseHubEntry(Global.DatabasePath + "Goods.DB"), missing));
  EXPECT_TRUE(HubEntryTableExists(ParseHubEntry("[VYR]Goods"), missing));
  // Here the database is there and only the table is not, so missing stays false. It turns true
  // when the database itself cannot be found.
  EXPECT_FALSE(HubEntryTableExists(ParseHubEntry("Other.DB"), missing));
  EXPECT_FALSE(missing);
  const std::string elsewhere = Folder() + "elsewhere/";
  std::filesystem::create_directories(ToFsPath(elsewhere));
  // The folder exists but holds no database, and opening one just to look could create its file.
  EXPECT_FALSE(HubEntryTableExists(ParseHubEntry(elsewhere + "Goods.DB"), missing));
  EXPECT_TRUE(missing);
  EXPECT_TRUE(std::filesystem::is_empty(ToFsPath(elsewhere))) << "no database file was made there";
  EXPECT_FALSE(HubEntryTableExists(ParseHubEntry("[NOSUCH]Goods"), missing));
  EXPECT_TRUE(missing);
}

TEST_F(HubEntriesTest, SharedModeStripsDbEndingsUpToTheFirstBareNameWithout) {
  const std::vector<std::string> entries = {"[VYR]Goods.DB", "Company.DB", "/x/Old.DB",
                                            "TWCO.db",       "UNCO",       "Customer.DB"};
  // The result has one text per entry, empty where the entry keeps its name. The alias and the
  // path are passed over, Company.DB and TWCO.db lose their endings, and UNCO, bare and without
  // one, ends the pass before Customer.DB.
  EXPECT_EQ(StripIndexTableExtensions(entries),
            (std::vector<std::string>{"", "Company", "", "TWCO", "", ""}));
  EXPECT_EQ(StripIndexTableExtensions({"Company", "TWCO.DB"}), (std::vector<std::string>{"", ""}))
      << "an index converted once stays as it is";
}

TEST_F(HubEntriesTest, FindingMatchesTheTableNameInAnyFormFromAfterTheCurrentRow) {
  const std::vector<std::string> entries = {"Goods.DB", "[VYR]TWCO", "/x/goods.dbf", "UNCO"};
  // The search begins below the given row: from row 0 it passes row 1 and finds goods.dbf at row
  // 2, though row 0 matches as well.
  EXPECT_EQ(FindHubEntry(entries, 0, "/home/me/GOODS.DB"), 2);
  EXPECT_EQ(FindHubEntry(entries, 2, "goods"), 0) << "wraps round to the first row";
  EXPECT_EQ(FindHubEntry(entries, 0, "twco.db"), 1);
  EXPECT_EQ(FindHubEntry(entries, 0, "Missing"), -1);
  // A blank search text finds nothing instead of matching some row.
  EXPECT_EQ(FindHubEntry(entries, 0, "  "), -1);
}

TEST_F(HubEntriesTest, CreatedTablesAreRegisteredBareInsideTheDatabaseFolder) {
  // Only a path inside the database folder is cut to the bare name; one from another folder must
  // keep its path to be found again.
  EXPECT_EQ(RegisteredFilePath(Global.DatabasePath + "Goods.DB", false, false), "Goods.DB");
  EXPECT_EQ(RegisteredFilePath("Goods.DB", false, false), "Goods.DB");
  EXPECT_EQ(RegisteredFilePath("/x/Goods.DB", false, false), "/x/Goods.DB");
  // With the second argument true, the third decides whether the name is put in capitals.
  EXPECT_EQ(RegisteredFilePath("Goods", true, true), "GOODS");
  EXPECT_EQ(RegisteredFilePath("Goods", true, false), "Goods");
}

}  // namespace
}  // namespace vyr::test
