/*
 * Checks the rules for customer rows: merging and removing clerk names, limiting and cutting short
 * names, and posting, deleting and starting a row. The first two groups work on plain strings,
 * while the table tests run on both SQLite and MariaDB. Those start from two customers and three
 * firms that refer to them by code. A rename has to carry the firms along, and a FileMgr row that
 * names a customer blocks both renaming and deleting it.
 */
#include "refdata/CustomerRules.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "refdata/RefdataTestSupport.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

using namespace literals;

// Names already in the list keep their order and the chosen ones not yet there follow. The entry
// 全部 and blank lines are dropped, so "Lee, blank, 全部, Kao" with Kao and Wu chosen gives Lee, Kao,
// Wu.
TEST(CustomerClerks, MergeDropsAllAndKeepsEachClerkOnce) {
  const struct {
    std::string Users;
    std::vector<std::string> Chosen;
    std::string Result;
  } cases[] = {
      {"全部"_b5, {"王小明"_b5, "Lee"}, "王小明\r\nLee"_b5},
      {"Lee\r\n\r\n全部\r\nKao"_b5, {"Kao", "Wu"}, "Lee\r\nKao\r\nWu"},
      {"", {"Lee"}, "Lee"},
      {"lee", {"Lee"}, "lee\r\nLee"},  // names compare exactly
  };
  for (const auto& c : cases) EXPECT_EQ(MergeClerks(c.Users, c.Chosen), c.Result) << Big5ToUtf8(c.Users);

  std::string users = "Lee\r\nKao\r\nLee";
  // The result tells whether a line was removed. Wu is not in the list, but finding Lee is enough
  // for true.
  EXPECT_TRUE(RemoveClerks(users, {"Lee", "Wu"}));
  EXPECT_EQ(users, "Kao\r\nLee");  // only the first line of each clerk goes
  EXPECT_FALSE(RemoveClerks(users, {"Wu"}));
  users = "Kao";
  EXPECT_TRUE(RemoveClerks(users, {"Kao"}));
  EXPECT_EQ(users, "");
}

TEST(CustomerShortNames, ByteCountsAndCuts) {
  // The upper limit of 10 is inclusive and blanks around the number are ignored. There is no lower
  // limit: 0 and -3 pass.
  const struct {
    std::string Text;
    bool Ok;
    int Length;
  } cases[] = {{" 10 ", true, 10}, {"11", false, 0}, {"0", true, 0},
               {"-3", true, -3},   {"a", false, 0},  {"", false, 0}};
  for (const auto& c : cases) {
    int length = 99;
    const std::string message = CheckShortNameLength(c.Text, length);
    EXPECT_EQ(message.empty(), c.Ok) << c.Text;
    if (c.Ok) {
      EXPECT_EQ(length, c.Length) << c.Text;
    }
  }
  // Lengths count Big5 bytes, two for each Chinese character. A limit of 5 therefore keeps two
  // characters, 4 bytes, because the fifth byte would split the third.
  int length = 0;
  EXPECT_EQ(CheckShortNameLength("11", length), "[字數] 框內的數值不可大於 10。"_b5);
  EXPECT_EQ(CheckShortNameLength("x", length), "[字數] 框內不是一個正確的數值。"_b5);
  // A Chinese character that does not fit whole is left out.
  EXPECT_EQ(CustomerShortNameOf("台灣報關"_b5, 5), "台灣"_b5);
  EXPECT_EQ(CustomerShortNameOf("A001", 10), "A001");
  EXPECT_EQ(CustomerShortNameOf("A001", 0), "");
}

class CustomerTableTest : public DbEngineTest {
 protected:
  void SetUp() override {
    DbEngineTest::SetUp();
    // A skip in the base SetUp returns only from that function, so without this check the set-up
    // would go on for an engine that is not being tested.
    if (IsSkipped()) return;
    CreateCatalogued(*db, {"Customer", "FileMgr", "TWCO"});
    Query add;
    add.SetSQL("Insert Into `Customer` (`Code`, `CName`, `User`) Values (:Code, :Name, :User)");
    for (const char* code : {"ACME", "BETA"}) {
      add.ParamByName("Code").SetAsString(code);
      add.ParamByName("Name").SetAsString(std::string(code) + " Ltd");
      // Both customers start out open to all clerks, and their work plan is left empty, which
      // NewRowsAndEmptyWorkPlans relies on.
      add.ParamByName("User").SetAsString(CustomerAllClerks());
      add.ExecSQL();
    }
    // F1 and F2 belong to ACME and F3 to BETA, so a rename of ACME must change exactly the first
    // two.
    Exec("Insert Into `TWCO` (`Code`, `Customer`, `CName`) Values ('F1', 'ACME', 'x')");
    Exec("Insert Into `TWCO` (`Code`, `Customer`, `CName`) Values ('F2', 'ACME', 'y')");
    Exec("Insert Into `TWCO` (`Code`, `Customer`, `CName`) Values ('F3', 'BETA', 'z')");
  }
  void Exec(const std::string& sql) {
    Query q;
    q.SetSQL(sql);
    q.ExecSQL();
  }
  // One row here is enough to make the customer's code count as used.
  void RegisterFile(const std::string& customer) {
    Table files("FileMgr");
    files.Open();
    files.Append();
    files.FieldByName("FilePath").SetAsString("/data/");
    files.FieldByName("FileName").SetAsString("IMP0001.DBD");
    files.FieldByName("OPName").SetAsString("Lee");
    files.FieldByName("Customer").SetAsString(customer);
    files.Post();
  }
  std::vector<std::string> FirmCustomers() {
    Query q;
    // The order by firm code makes the values line up as F1, F2, F3, so tests can compare the
    // whole list.
    q.SetSQL("Select `Customer` From `TWCO` Order By `Code`");
    q.Open();
    std::vector<std::string> values;
    for (; !q.Eof(); q.Next()) values.push_back(q.FieldByName("Customer").AsString());
    return values;
  }
  // The customers table positioned on code, in edit state with a new code.
  void Rename(Table& customers, const std::string& code, const std::string& newCode) {
    customers.Open();
    // A failed ASSERT leaves only this helper; the calling test would carry on with the row it
    // happens to have.
    ASSERT_TRUE(customers.Locate("Code", {Variant(code)}));
    // The edit is left open on purpose: PostCustomerRow does the posting and gets the old code as
    // an argument, since the row already shows the new one.
    customers.Edit();
    customers.FieldByName("Code").SetAsString(newCode);
  }
};

TEST_P(CustomerTableTest, RenameTakesTheFirmsAlongInOneTransaction) {
  Table customers("Customer");
  Rename(customers, "ACME", "ACME2");
  EXPECT_EQ(PostCustomerRow(customers, "ACME"), CustomerPostResult::Posted);
  EXPECT_EQ(FirmCustomers(), (std::vector<std::string>{"ACME2", "ACME2", "BETA"}));
  // Posting must close the transaction it ran in, or later work on this connection would join it.
  EXPECT_FALSE(db->InTransaction());

  // Renaming onto a code that exists fails on the key: the firms keep theirs
  // and the row stays in edit state.
  Rename(customers, "ACME2", "BETA");
  EXPECT_THROW(PostCustomerRow(customers, "ACME2"), DbError);
  EXPECT_EQ(customers.State(), DataSetState::Edit);
  EXPECT_EQ(FirmCustomers(), (std::vector<std::string>{"ACME2", "ACME2", "BETA"}));
  customers.Cancel();
  // The key violation reaches the caller as an exception only; no message is shown for it.
  EXPECT_TRUE(ui->Texts().empty());
}

TEST_P(CustomerTableTest, CodeUsedByARegisteredFileIsNeitherRenamedNorDeleted) {
  RegisterFile("ACME");
  Table customers("Customer");
  Rename(customers, "ACME", "NEW");
  EXPECT_EQ(PostCustomerRow(customers, "ACME"), CustomerPostResult::Refused);
  EXPECT_EQ(customers.State(), DataSetState::Edit);
  EXPECT_EQ(FirmCustomers(), (std::vector<std::string>{"ACME", "ACME", "BETA"}));
  customers.Cancel();
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_EQ(ui->Texts()[0],
            "在檔案管理員中還有資料用到 [ACME] !\r\n現在不能更改這筆資料的客戶簡稱。\r\n\r\n"
            "您可以在檔案管理員的客戶名稱中\r\n選擇 [全部] 或 [ACME] "
            "來查看，\r\n也有可能資料檔是屬於其他經辦人的。");

  // After Cancel the row carries ACME again, so it can be found under its old code for the delete
  // attempt.
  ASSERT_TRUE(customers.Locate("Code", {Variant("ACME")}));
  EXPECT_FALSE(DeleteCustomerRow(customers));
  EXPECT_NE(ui->Texts().back().find("現在不能刪除這筆資料。"), std::string::npos);
  // ACME was refused because of the file, so both customers are still there.
  EXPECT_EQ(customers.RecordCount(), 2);

  // A customer no file uses goes after the user confirms, and only then.
  ASSERT_TRUE(customers.Locate("Code", {Variant("BETA")}));
  // The answer has to be set before the call, because the question is asked inside
  // DeleteCustomerRow.
  ui->Answer(mrNo);
  EXPECT_FALSE(DeleteCustomerRow(customers));
  ui->Answer(mrYes);
  EXPECT_TRUE(DeleteCustomerRow(customers));
  EXPECT_EQ(customers.RecordCount(), 1);
}

TEST_P(CustomerTableTest, NewRowsAndEmptyWorkPlans) {
  Table customers("Customer");
  customers.Open();
  // A row without a work plan gets the default one as soon as it is current.
  FillEmptyWorkPlan(customers, false);
  // With false the empty plan stays empty; with true the same row gets the four headings of the
  // default plan.
  EXPECT_EQ(customers.FieldByName("ToDoList").AsString(), "");
  FillEmptyWorkPlan(customers, true);
  EXPECT_EQ(customers.FieldByName("ToDoList").AsString(),
            "[列印表單]\r\n\r\n[進口表單]\r\n\r\n[出口表單]\r\n\r\n[工作附記]"_b5);
  customers.Append();
  customers.FieldByName("Code").SetAsString("");
  // The new row is given to all clerks and, as the first setting is true, takes V1 as its VANID.
  StartNewCustomerRow(customers, {true, "V1"});
  EXPECT_EQ(customers.FieldByName("User").AsString(), "全部"_b5);
  EXPECT_EQ(customers.FieldByName("VANID").AsString(), "V1");
  // An empty code is refused without a word.
  EXPECT_EQ(PostCustomerRow(customers, ""), CustomerPostResult::Refused);
  EXPECT_TRUE(ui->Texts().empty());
  customers.Cancel();
}

INSTANTIATE_TEST_SUITE_P(Engines, CustomerTableTest, ::testing::Values("SQLite", "MariaDB"), EngineName);

}  // namespace
}  // namespace vyr::test
