// The SQL Server target through the ODBC engine. No SQL Server is reachable
// here: the statements go through unixODBC to the SQLite ODBC driver as the
// system's driver list (odbcinst -q -d) names it, so that the driver
// manager, the bound values and the catalogue calls are the real ones.
#include <gtest/gtest.h>

#include "exchange/dbexport/ExportTarget.h"
#include "exchange/dbexport/ExportTargetFactory.h"
#include "platform/db/DbError.h"
#include "platform/db/OdbcEngine.h"
#include "platform/db/Query.h"
#include "platform/text/TextCodec.h"
#include "support/OdbcTestDriver.h"
#include "support/TestServices.h"

namespace vyr::test {
namespace {

using namespace literals;

// Exercises the MSSQL export target over a SQLite file reached through ODBC. The fixture registers
// the alias and creates T1 first, then asks the factory for targets and keeps its error text for
// the tests. Posted rows are read back by a Query on the same alias, and other tests check the
// catalogue and the error text of that connection. The last test needs no database and checks only
// how a connection string is put together.
constexpr const char* kSqlServerAlias = "MSSQLOUT";

class SqlServerExportTargetTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // The skip returns from SetUp at once, so without the driver no statement is tried.
    if (!RegisterSqliteOdbcDatabase(kSqlServerAlias, FolderPath() / "OUT.db"))
      GTEST_SKIP() << kNoSqliteOdbcDriver;
    Query create(kSqlServerAlias);
    // T1 exists before any target opens, so these tests cover exporting into a ready table, not
    // making one. The catalogue test depends on the sizes and the primary key declared here.
    create.SetSQL(
        "CREATE TABLE [T1] ([NO] CHAR(10) NOT NULL, [SEQ] INT NOT NULL, [CUST] VARCHAR(11), [AMT] FLOAT, "
        "PRIMARY KEY ([NO], [SEQ]))");
    create.ExecSQL();
  }
  void TearDown() override {
    UnregisterDatabase(kSqlServerAlias);
    ProgramTest::TearDown();
  }

  const std::vector<ExportFormatField> fields{{"NO", "A", 10, true, true, ""},
                                              {"SEQ", "I", 0, true, false, ""},
                                              {"CUST", "A", 11, false, false, ""},
                                              {"AMT", "N", 0, false, false, "[P2]"}};

  static ExportRecord Record(const std::string& no, int seq, const std::string& customer, double amount) {
    ExportRecord record;
    record.Put("NO", ExportValueKind::Text, ExportValue::OfText(no));
    record.Put("SEQ", ExportValueKind::Integer, ExportValue::OfNumber(seq));
    // An empty customer goes in as a null value, which clears the stored text on an update.
    record.Put("CUST", ExportValueKind::Text,
               customer.empty() ? ExportValue{} : ExportValue::OfText(customer));
    record.Put("AMT", ExportValueKind::Float, ExportValue::OfNumber(amount));
    return record;
  }

  // The target comes from the factory and not from a maker for one kind, because it is the factory
  // that refuses when SqlServerOn is false. The message is copied to lastError since the local
  // string ends with this call.
  std::unique_ptr<ExportTarget> Target(bool sqlServerOn) {
    ExportTargetRequest request;
    request.Kind = ExportTargetKind::MSSQL;
    request.Alias = kSqlServerAlias;
    request.Target = "T1";
    request.Fields = fields;
    request.SqlServerOn = sqlServerOn;
    std::string error;
    std::unique_ptr<ExportTarget> target = MakeExportTarget(request, error);
    lastError = error;
    return target;
  }

  std::vector<std::string> Rows() {
    Query query(kSqlServerAlias);
    // The fixed order lets the tests compare the whole list, whatever order the driver returns
    // rows in.
    query.SetSQL("SELECT * FROM `T1` ORDER BY `NO`, `SEQ`");
    query.Open();
    std::vector<std::string> rows;
    for (; !query.Eof(); query.Next())
      rows.push_back(query.FieldByName("NO").AsString() + "|" + query.FieldByName("SEQ").AsString() + "|" +
                     query.FieldByName("CUST").AsString() + "|" + query.FieldByName("AMT").AsString());
    return rows;
  }

  std::string lastError;
};

TEST_F(SqlServerExportTargetTest, PostsUpdatesAndDeletesThroughTheDriverWithBoundValues) {
  {
    std::unique_ptr<ExportTarget> target = Target(true);
    ASSERT_NE(target, nullptr) << Big5ToUtf8(lastError);
    ASSERT_TRUE(target->Open(false)) << Big5ToUtf8(target->LastError());
    // Pasted into a statement, this text could end a quoted string or a bracketed name and start a
    // comment. As a bound value it must come back character for character.
    ASSERT_TRUE(target->Post(Record("A1", 1, "O'Neil];--", 1.5), 2)) << Big5ToUtf8(target->LastError());
    ASSERT_TRUE(target->Post(Record("A1", 2, "報關公司"_b5, 2), 2));
    ASSERT_TRUE(target->Post(Record("B2", 1, "x", 3), 2));
    ASSERT_TRUE(target->Close());
  }
  EXPECT_EQ(Rows(), (std::vector<std::string>{"A1|1|O'Neil];--|1.5", "A1|2|報關公司"_b5 + "|2", "B2|1|x|3"}));

  std::unique_ptr<ExportTarget> again = Target(true);
  ASSERT_TRUE(again->Open(false));
  ASSERT_TRUE(again->Post(Record("A1", 1, "", 9), 2));  // found by key: updated, the null clears CUST
  // Only NO is compared because the key count is 1; the SEQ of 0 does not keep the stored B2 row
  // from being deleted.
  ASSERT_TRUE(again->DeleteByKey(Record("B2", 0, "", 0), 1));
  EXPECT_EQ(Rows(), (std::vector<std::string>{"A1|1||9", "A1|2|報關公司"_b5 + "|2"}));
}

TEST_F(SqlServerExportTargetTest, TheSwitchOffTouchesNothing) {
  // With the switch off no target object is made at all. The message names the setting, and the
  // empty T1 shows that nothing was written.
  EXPECT_EQ(Target(false), nullptr);
  EXPECT_NE(lastError.find("ToMSSQLOn"), std::string::npos);
  EXPECT_TRUE(Rows().empty());
}

TEST_F(SqlServerExportTargetTest, TheCatalogueComesThroughTheDriver) {
  // The Query is a temporary that ends with this line; the shared pointer keeps the database
  // object alive for the calls below.
  std::shared_ptr<Database> db = Query(kSqlServerAlias).Db();
  EXPECT_TRUE(db->TableExists("T1"));
  EXPECT_FALSE(db->TableExists("T_"));  // the catalogue's "_" pattern matches no other table
  const TableInfo& info = db->Describe("T1");
  ASSERT_EQ(info.Fields.size(), 4u);
  EXPECT_EQ(info.Fields[0].Kind, FieldKind::String);
  EXPECT_EQ(info.Fields[0].Size, 10);
  EXPECT_EQ(info.Fields[1].Kind, FieldKind::Integer);
  // Both columns of the primary key must be reported, in key order.
  EXPECT_EQ(info.KeyFields, (std::vector<std::string>{"NO", "SEQ"}));
}

TEST_F(SqlServerExportTargetTest, AFailedStatementSaysWhatTheDriverSaid) {
  Query query(kSqlServerAlias);
  query.SetSQL("INSERT INTO `NOPE` (`A`) VALUES (1)");
  // The driver's failure has to arrive as a DbError whose text still names the missing table. If
  // the insert passes, FAIL ends the test.
  try {
    query.ExecSQL();
    FAIL() << "the insert into a missing table passed";
  } catch (const DbError& error) {
    EXPECT_NE(std::string(error.what()).find("NOPE"), std::string::npos) << error.what();
  }
}

TEST(OdbcConnectionStringTest, ValuesAreBracedSoThatNoneAddsAKey) {
  DatabaseParams params;
  params.OdbcDriver = "FreeTDS";
  params.Host = "db.example";
  params.Port = 1433;
  params.DatabaseName = "VYR";
  params.User = "sa";
  // The semicolon would end the value and let "DSN=x" be read as a key of its own. The value is
  // therefore put in braces and its closing brace doubled, which gives three braces at the end.
  params.Password = "p;DSN=x}";
  EXPECT_EQ(OdbcConnectionString(params),
            "DRIVER=FreeTDS;SERVER=db.example;PORT=1433;DATABASE=VYR;UID=sa;PWD={p;DSN=x}}};"
            "ClientCharset=UTF-8;");
  // A DSN replaces driver, server and port, while the database name stays. The emptied password
  // drops PWD altogether, and the leading blank puts the user in braces, where plain "sa" needed
  // none.
  params.OdbcDsn = "Customs";
  params.Password.clear();
  params.User = " sa";
  EXPECT_EQ(OdbcConnectionString(params), "DSN=Customs;DATABASE=VYR;UID={ sa};ClientCharset=UTF-8;");
}

}  // namespace
}  // namespace vyr::test
