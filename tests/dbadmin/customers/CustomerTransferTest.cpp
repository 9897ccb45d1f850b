// The four directions of the customer transfer on a main database of either
// engine and a JRW database of the sibling product in a folder of its own.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/Global.h"
#include "common/tables/FirmTables.h"
#include "dbadmin/customers/CustomerTransfer.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Query.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

using namespace literals;
using D = CustomerTransferDirection;

// Each test fills the tables by plain SQL, calls RunCustomerTransfer for one direction and reads
// single fields or row counts back. Run, Value and Count take the database first, so the same
// helpers serve the main database and the JRW one. Both have a table called Customer with
// different columns, so the database argument decides which is meant.
class CustomerTransferTest : public test::DbEngineTest {
 protected:
  void SetUp() override {
    DbEngineTest::SetUp();
    // A skip in the base SetUp only returns from that function. Without this check the lines below
    // would go on to use a database that was not set up.
    if (IsSkipped()) return;
    db->CreateTable(DomesticFirmTableDef());
    db->CreateTable(*TableCatalogue().Find("Customer"));
    DatabaseParams jrw;
    jrw.Folder = Folder() + "jrw/";
    std::filesystem::create_directories(ToFsPath(jrw.Folder));
    // The alias must be registered before FindDatabase can return the JRW database for its tables
    // to be created in.
    RegisterDatabase(kJRWAlias, jrw);
    for (const TableDef& def : JRWCustomerTableDefs()) FindDatabase(kJRWAlias)->CreateTable(def);
  }

  // Values are bound and never joined into the SQL text. This matters for the Big5 names, since
  // the second byte of a Big5 character can be a backslash.
  static void Run(const std::string& database, const std::string& sql,
                  const std::vector<std::pair<std::string, std::string>>& params) {
    Query query(database);
    query.SetSQL(sql);
    for (const auto& [name, value] : params) query.ParamByName(name).SetAsString(value);
    query.ExecSQL();
  }

  static std::string Value(const std::string& database, const std::string& sql, const std::string& code) {
    Query query(database);
    query.SetSQL(sql);
    query.ParamByName("Code").SetAsString(code);
    query.Open();
    return query.Eof() ? "<none>" : query.Fields(0).AsString();
  }

  static int Count(const std::string& database, const std::string& table) {
    Query query(database);
    // A table name cannot be bound as a parameter, so it is joined into the text between
    // backticks.
    query.SetSQL("Select Count(*) From `" + table + "`");
    query.Open();
    return static_cast<int>(query.Fields(0).AsInteger());
  }

  // Adds a firm with at most one further column. With extra "TalkerMan" the statement names Code,
  // CName and TalkerMan and binds :Code, :Name and :Extra; without it the column is left out of
  // both lists.
  void AddFirm(const std::string& code, const std::string& name, const std::string& extra = {},
               const std::string& value = {}) {
    std::string sql = "Insert into `TWCO` (`Code`, `CName`" + (extra.empty() ? "" : ", `" + extra + "`") +
                      ") Values (:Code, :Name" + (extra.empty() ? "" : ", :Extra") + ")";
    std::vector<std::pair<std::string, std::string>> params{{"Code", code}, {"Name", name}};
    // Bound only when the statement has the :Extra placeholder, so parameters and text always
    // agree.
    if (!extra.empty()) params.emplace_back("Extra", value);
    Run("", sql, params);
  }
};

TEST_P(CustomerTransferTest, FirmsGoToTheCustomerListOnceAndFillOnlyEmptyNames) {
  AddFirm("A01", "甲公司"_b5);
  AddFirm("B02", "乙公司"_b5);
  // B02 is already in the list with another name and a user of its own; A01 is not in it. The two
  // firms thus cover the filled row and the new row.
  Run("", "Insert into `Customer` (`Code`, `CName`, `User`) Values ('B02', :Name, 'ANN')",
      {{"Name", "舊名"_b5}});
  // The second run meets its own result and must neither double a row nor change one.
  for (int run = 0; run < 2; ++run) {
    const CustomerTransferResult result = RunCustomerTransfer(D::FirmsToCustomerList);
    ASSERT_TRUE(result.Done) << result.Message;
    EXPECT_EQ(result.Message, "-- 轉檔完成 --"_b5);
  }
  EXPECT_EQ(Count("", "Customer"), 2);
  EXPECT_EQ(Value("", "Select `CName` From `Customer` Where `Code` = :Code", "A01"), "甲公司"_b5);
  // A row the transfer adds gets this user text, while the row that already had a user keeps ANN.
  EXPECT_EQ(Value("", "Select `User` From `Customer` Where `Code` = :Code", "A01"), "全部"_b5);
  EXPECT_EQ(Value("", "Select `CName` From `Customer` Where `Code` = :Code", "B02"), "舊名"_b5);
  EXPECT_EQ(Value("", "Select `User` From `Customer` Where `Code` = :Code", "B02"), "ANN");

  // C03 is known only to the customer list, so the way back has one firm to add to the two already
  // there.
  Run("", "Insert into `Customer` (`Code`, `CName`) Values ('C03', :Name)", {{"Name", "丙公司"_b5}});
  ASSERT_TRUE(RunCustomerTransfer(D::CustomerListToFirms).Done);
  EXPECT_EQ(Count("", "TWCO"), 3);
  EXPECT_EQ(Value("", "Select `CName` From `TWCO` Where `Code` = :Code", "C03"), "丙公司"_b5);
  // The list holds another name for B02, but the firm's own name is not empty and therefore stays.
  EXPECT_EQ(Value("", "Select `CName` From `TWCO` Where `Code` = :Code", "B02"), "乙公司"_b5);
}

TEST_P(CustomerTransferTest, JRWCustomersFillFirmsButInvoiceNumberAndContactOverwrite) {
  // A01 starts with its name, business number and contact filled and the rest empty. One firm thus
  // shows all three outcomes: kept, overwritten and filled in.
  AddFirm("A01", "甲公司"_b5, "BusinessCode", "11111111");
  Run("", "Update `TWCO` Set `TalkerMan` = 'OLD' Where `Code` = 'A01'", {});
  Run(kJRWAlias,
      "Insert into `Customer` (`Customer`, `Company`, `ECompanyName`, `TelNo`, `EAddress1`, `EAddress2`) "
      "Values ('A01', :Other, 'ALPHA CO', '02-1234', 'NO 1 ROAD', 'TAIPEI')",
      {{"Other", "別的名稱"_b5}});
  // N09 has no firm yet and only its second address line, which tests adding a firm and joining an
  // address with a gap.
  Run(kJRWAlias, "Insert into `Customer` (`Customer`, `Company`, `EAddress2`) Values ('N09', 'NEW', 'ONLY')",
      {});
  Run(kJRWAlias, "Insert into `IVCoName` (`Customer`, `IVNo`) Values ('A01', '22222222')", {});
  Run(kJRWAlias, "Insert into `Contact` (`Customer`, `Contact`) Values ('A01', 'MAY')", {});

  const CustomerTransferResult result = RunCustomerTransfer(D::JRWCustomersToFirms);
  ASSERT_TRUE(result.Done) << result.Message;
  // Only N09 counts as added; A01 was there before and is merely updated.
  EXPECT_EQ(result.Added, 1);
  auto field = [&](const char* name, const char* code) {
    return Value("", "Select `" + std::string(name) + "` From `TWCO` Where `Code` = :Code", code);
  };
  EXPECT_EQ(field("CName", "A01"), "甲公司"_b5);
  EXPECT_EQ(field("EName", "A01"), "ALPHA CO");
  EXPECT_EQ(field("TelNo", "A01"), "02-1234");
  // Each address line that holds text is followed by a line break, the last one too. An empty line
  // adds nothing, so N09 below gets "ONLY\r\n" without a blank line in front.
  EXPECT_EQ(field("EAddress", "A01"), "NO 1 ROAD\r\nTAIPEI\r\n");
  // The number from IVCoName replaces 11111111, although the firm's field was not empty. The
  // contact below replaces OLD in the same way.
  EXPECT_EQ(field("BusinessCode", "A01"), "22222222");
  EXPECT_EQ(field("TalkerMan", "A01"), "MAY");
  EXPECT_EQ(field("CName", "N09"), "NEW");
  EXPECT_EQ(field("EAddress", "N09"), "ONLY\r\n");
}

TEST_P(CustomerTransferTest, FirmsGoToJRWWithTwoAddressLinesAndTheirInvoiceAndContactRows) {
  // Three address lines meet the two address columns of JRW; L1 and L2 must land in them in order.
  AddFirm("A01", "甲公司"_b5, "EAddress", "L1\r\nL2\r\nL3");
  AddFirm("B02", "乙公司"_b5, "TalkerMan", "TOM");
  Run("", "Update `TWCO` Set `TelNo` = '02-9' Where `Code` = 'B02'", {});
  Run(kJRWAlias, "Insert into `Customer` (`Customer`, `Company`) Values ('B02', 'KEEP')", {});
  // Run twice so that a repeated insert would show up in the row counts below.
  for (int run = 0; run < 2; ++run) ASSERT_TRUE(RunCustomerTransfer(D::FirmsToJRWCustomers).Done);
  const std::string jrw = kJRWAlias;
  EXPECT_EQ(Value(jrw, "Select `EAddress1` From `Customer` Where `Customer` = :Code", "A01"), "L1");
  EXPECT_EQ(Value(jrw, "Select `EAddress2` From `Customer` Where `Customer` = :Code", "A01"), "L2");
  // JRW already has a company name for B02, and the firm's name does not replace it.
  EXPECT_EQ(Value(jrw, "Select `Company` From `Customer` Where `Customer` = :Code", "B02"), "KEEP");
  // A firm without an invoice number still has its invoice row, once.
  EXPECT_EQ(Count(jrw, "IVCoName"), 2);
  EXPECT_EQ(Value(jrw, "Select `IVNo` From `IVCoName` Where `Customer` = :Code", "A01"), "");
  EXPECT_EQ(Value(jrw, "Select `IVCompany` From `IVCoName` Where `Customer` = :Code", "A01"), "甲公司"_b5);
  // A01 has no contact person and still gets a row, so there is one per firm.
  EXPECT_EQ(Count(jrw, "Contact"), 2);
  EXPECT_EQ(Value(jrw, "Select `TelNo` From `Contact` Where `Customer` = :Code", "B02"), "02-9");
}

TEST_P(CustomerTransferTest, AMissingJRWDatabaseChangesNothingAndAFailedPostKeepsTheRowsBefore) {
  AddFirm("A01", "甲公司"_b5);
  // Takes away only the alias; the folder and its tables stay on disk. The transfer must report
  // the missing database by the alias alone.
  UnregisterDatabase(kJRWAlias);
  // Only the two directions that need JRW are tried. NoJRW lets a caller tell this case from other
  // failures.
  for (D direction : {D::JRWCustomersToFirms, D::FirmsToJRWCustomers}) {
    const CustomerTransferResult result = RunCustomerTransfer(direction);
    EXPECT_FALSE(result.Done);
    EXPECT_TRUE(result.NoJRW);
    EXPECT_EQ(result.Message, "找不到 JRW 系統 !"_b5);
  }
  // A customer code wider than the list's key column collides after it is
  // cut: the run ends with the engine's message, the rows before it stay.
  AddFirm("LONGCODE1", "一"_b5);
  // The two codes differ only in their ninth character, so they become equal once the key is cut
  // shorter than that.
  AddFirm("LONGCODE2", "二"_b5);
  const CustomerTransferResult result = RunCustomerTransfer(D::FirmsToCustomerList);
  EXPECT_FALSE(result.Done);
  EXPECT_FALSE(result.NoJRW);
  EXPECT_FALSE(result.Message.empty());
  // A01 and the first long code remain and the second is refused. The run is not rolled back as a
  // whole.
  EXPECT_EQ(Count("", "Customer"), 2);
}

// A workstation of one VAN account takes only its account's JRW customers;
// the firm of the code is found by its code alone, and takes the account's
// VAN id only when the customer list keeps rows per account too.
TEST_P(CustomerTransferTest, JRWCustomersOfTheOwnVanAccountGoToTheFirmOfTheirCode) {
  // The firm table made in SetUp needs this column before the transfer can write an account to it.
  db->AddColumns("TWCO", {FieldDef{"VANID", FieldKind::String, 10}});
  Run(kJRWAlias, "Insert into `Customer` (`Customer`, `Company`, `VANID`) Values ('A01', 'OWN', 'V1')", {});
  Run(kJRWAlias, "Insert into `Customer` (`Customer`, `Company`, `VANID`) Values ('B02', 'OTHER', 'V2')", {});
  Global.VANID = "V1";
  Global.TWCOHasVanId = true;
  for (const bool listPerVan : {false, true}) {
    SCOPED_TRACE(listPerVan);
    // Each pass starts again from one firm, A01 with an empty name, so the first pass cannot
    // affect the second.
    Run("", "Delete From `TWCO`", {});
    AddFirm("A01", "");
    Global.CustomerHasVanId = listPerVan;
    const CustomerTransferResult result = RunCustomerTransfer(D::JRWCustomersToFirms);
    ASSERT_TRUE(result.Done) << result.Message;
    // One row proves two things: B02 of account V2 was not taken, and A01 was found by its code
    // and not added again.
    EXPECT_EQ(Count("", "TWCO"), 1);
    EXPECT_EQ(Value("", "Select `CName` From `TWCO` Where `Code` = :Code", "A01"), "OWN");
    // Only the customer list's flag differs between the passes, so it alone decides whether V1 is
    // written.
    EXPECT_EQ(Value("", "Select `VANID` From `TWCO` Where `Code` = :Code", "A01"), listPerVan ? "V1" : "");
  }
}

// Runs every test above once per engine; EngineName supplies the suffix that tells the two runs
// apart in the test names.
INSTANTIATE_TEST_SUITE_P(Engines, CustomerTransferTest, ::testing::Values("SQLite", "MariaDB"),
                         test::EngineName);

}  // namespace
}  // namespace vyr
