// The SQL cursor, DDL, introspection, transactions and counters, on both engines.
#include "platform/db/Query.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <thread>

#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/db/ValueText.h"
#include "platform/system/DateTime.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

// Every test starts from the same three rows, and many expected numbers rest on them: A1 of amy
// with Times 0, B2 of bob with 1, C3 of amy with 2. A1 and B2 lie in /d/, C3 in /e/. AppDate is
// never filled, so it is Null in all three.
class QueryTest : public DbEngineTest {
 protected:
  void SetUp() override {
    DbEngineTest::SetUp();
    // A skip in the base SetUp returns from that function only; without this check the rest would
    // go on to use db in a skipped test.
    if (IsSkipped()) return;
    TableDef def;
    def.Name = "FileList";
    def.Field("FilePath", FieldKind::String, 64, true)
        .Field("FileName", FieldKind::String, 30, true)
        .Field("OPName", FieldKind::String, 8)
        .Field("Times", FieldKind::Integer)
        .Field("AppDate", FieldKind::Date)
        .PrimaryKey("FilePath;FileName");
    db->CreateTable(def);
    Query insert;
    insert.SetSQL(
        "INSERT INTO `FileList` (`FilePath`, `FileName`, `OPName`, `Times`) VALUES (:p, :n, :o, :t)");
    const char* rows[][3] = {{"/d/", "A1", "amy"}, {"/d/", "B2", "bob"}, {"/e/", "C3", "amy"}};
    int times = 0;
    for (const auto& row : rows) {
      insert.ParamByName("p").SetAsString(row[0]);
      insert.ParamByName("n").SetAsString(row[1]);
      insert.ParamByName("o").SetAsString(row[2]);
      insert.ParamByName("t").SetAsInteger(times++);
      insert.ExecSQL();
      EXPECT_EQ(insert.RowsAffected(), 1);
    }
  }
};

TEST_P(QueryTest, ParametersBindValuesThatLookLikeSql) {
  Query query;
  query.SetSQL("SELECT * FROM `FileList` WHERE `OPName` = :op ORDER BY `FileName`");
  // Taken as a plain value this matches no OPName. Put into the text of the statement, it would
  // match all three rows.
  query.ParamByName("op").SetAsString("amy' OR '1'='1");
  query.Open();
  EXPECT_TRUE(query.IsEmpty());
  query.Close();
  query.ParamByName("op").SetAsString("amy");
  query.Open();
  EXPECT_EQ(query.RecordCount(), 2);
  EXPECT_EQ(query.FieldByName("FileName").AsString(), "A1");
  // The size is the declared 30 of the column, not the length of the value "A1".
  EXPECT_EQ(query.FieldByName("FileName").Size(), 30);
  // SetRequestLive was not called, so the result can only be read and Edit throws.
  EXPECT_FALSE(query.CanModify());
  EXPECT_THROW(query.Edit(), DbError);
  EXPECT_THROW(query.ParamByName("nope"), DbError);
  Query count;
  count.SetSQL("Select Count(*) as CNT from `FileList` Where `FileName` Like :pattern");
  // Wildcards keep their meaning in a LIKE parameter: "_2" fits B2 alone.
  count.ParamByName("pattern").SetAsString("_2");
  count.Open();
  EXPECT_EQ(count.FieldByName("CNT").AsInteger(), 1);
  // A function pattern and a parameter after the LIKE.
  Query both;
  both.SetSQL(
      "Select Count(*) as CNT from `FileList` Where `OPName` Like Lower(:who) And `FilePath` = :path");
  // Lower turns "A%" into "a%", which fits A1 and C3, and the path then leaves A1. An escape
  // clause added for SQLite has to go between Lower(:who) and And, or the statement would not
  // parse.
  both.ParamByName("who").SetAsString("A%");
  both.ParamByName("path").SetAsString("/d/");
  both.Open();
  EXPECT_EQ(both.FieldByName("CNT").AsInteger(), 1);
}

TEST_P(QueryTest, LiveResultIsWrittenBackByKey) {
  Query query;
  query.SetSQL("Select * From FileList Where (OPName = :op)");
  query.ParamByName("op").SetAsString("amy");
  query.SetRequestLive(true);
  query.Open();
  ASSERT_TRUE(query.CanModify());
  ASSERT_TRUE(query.Locate("FileName", {"C3"}));
  query.Edit();
  query.FieldByName("Times").SetAsInteger(42);
  // FileName is part of the primary key, so the write has to look for the row by its old key, C3,
  // while storing C4.
  query.FieldByName("FileName").SetAsString("C4");
  query.Post();
  query.Append();
  query.FieldByName("FilePath").SetAsString("/f/");
  query.FieldByName("FileName").SetAsString("D5");
  query.FieldByName("OPName").SetAsString("amy");
  query.Post();
  EXPECT_EQ(query.RecordCount(), 3);
  // A second cursor reads the table itself, so the changes are seen to be stored and not just held
  // in the query. C3 must be gone, or the row was copied instead of renamed.
  Table table("FileList");
  table.Open();
  ASSERT_TRUE(table.FindKey({"/e/", "C4"}));
  EXPECT_EQ(table.FieldByName("Times").AsInteger(), 42);
  EXPECT_TRUE(table.FindKey({"/f/", "D5"}));
  EXPECT_FALSE(table.FindKey({"/e/", "C3"}));
}

TEST_P(QueryTest, AlterTableWithSeveralActionsAndIntrospection) {
  Query alter;
  alter.SetSQL("Alter Table FileList Add F250    Char(5), Add Note varChar(40), Add Done Boolean");
  alter.ExecSQL();
  alter.SetSQL("Alter Table FileList Modify Column `OPName` varchar(20)");
  alter.ExecSQL();
  alter.SetSQL("Alter Table FileList Drop F250");
  alter.ExecSQL();
  const TableInfo& info = db->Describe("FileList.DB");
  // Five fields at first, three added and one dropped leave seven. With F250 gone, Note and Done
  // move up to places 5 and 6, and OPName keeps place 2 though it was modified.
  ASSERT_EQ(info.Fields.size(), 7u);
  EXPECT_EQ(info.Fields[2].Name, "OPName");
  EXPECT_EQ(info.Fields[2].Size, 20);
  EXPECT_EQ(info.Fields[5].Name, "Note");
  EXPECT_EQ(info.Fields[5].Size, 40);
  EXPECT_EQ(info.Fields[6].Kind, FieldKind::Boolean);
  EXPECT_EQ(info.KeyFields, (std::vector<std::string>{"FilePath", "FileName"}));
  Table table("FileList");
  table.Open();
  EXPECT_EQ(table.RecordCount(), 3);  // the rows survive the rebuild
  table.Edit();
  // The text is exactly 20 characters long, the new size of the column; the old one held 8.
  table.FieldByName("OPName").SetAsString("a long operator name");
  table.Post();
  EXPECT_EQ(table.FieldByName("OPName").AsString(), "a long operator name");

  Query fields;
  fields.SetSQL("Show Fields from `FileList`");
  fields.Open();
  EXPECT_EQ(fields.FieldByName("Field").AsString(), "FilePath");
  EXPECT_EQ(fields.FieldByName("Key").AsString(), "PRI");
  EXPECT_EQ(fields.RecordCount(), 7);
  Query tables;
  tables.SetSQL("Show Tables");
  tables.Open();
  // Read by position, as MariaDB names this column after the database.
  EXPECT_EQ(tables.Fields(0).AsString(), "FileList");
}

// A widened column stays required and keeps the default the server gave it.
TEST_P(QueryTest, WidenedRequiredColumnKeepsNotNullAndDefault) {
  db->Conn().Execute("ALTER TABLE `FileList` ADD COLUMN `Kind` VARCHAR(2) NOT NULL DEFAULT 'T'");
  // The column was added past the layer, so what it remembers of the table has to be dropped
  // before ModifyColumn reads the fields.
  db->ForgetSchema();
  // The definition passed in says the column is not required, yet it has to stay so: widening
  // takes over the size and keeps the stored NOT NULL.
  db->ModifyColumn("FileList", {"Kind", FieldKind::String, 40, false});
  const TableDef widened = db->Definition("FileList");
  const FieldDef* kind = widened.FindField("Kind");
  ASSERT_TRUE(kind);
  EXPECT_EQ(kind->Size, 40);
  EXPECT_TRUE(kind->Required);
  Query insert;
  insert.SetSQL("INSERT INTO `FileList` (`FilePath`, `FileName`, `Kind`) VALUES (:p, :n, :k)");
  insert.ParamByName("p").SetAsString("/f/");
  insert.ParamByName("n").SetAsString("D4");
  // A Null given outright is refused; the default steps in only where the column is left out, as
  // in the insert further down. This failed insert also leaves the key /f/, D4 free for that one.
  insert.ParamByName("k").Clear();
  EXPECT_THROW(insert.ExecSQL(), DbError);
  if (!Shared()) return;  // the local engine's tables carry no defaults
  insert.SetSQL("INSERT INTO `FileList` (`FilePath`, `FileName`) VALUES (:p, :n)");
  insert.ParamByName("p").SetAsString("/f/");
  insert.ParamByName("n").SetAsString("D4");
  insert.ExecSQL();
  Query read;
  read.SetSQL("SELECT `Kind` FROM `FileList` WHERE `FileName` = :n");
  read.ParamByName("n").SetAsString("D4");
  read.Open();
  EXPECT_EQ(read.Fields(0).AsString(), "T");
}

TEST_P(QueryTest, TransactionsRollBack) {
  db->StartTransaction();
  Query remove;
  remove.SetSQL("DELETE FROM `FileList`");
  remove.ExecSQL();
  EXPECT_EQ(remove.RowsAffected(), 3);
  db->Rollback();
  Query count;
  count.SetSQL("SELECT Count(*) AS CNT FROM `FileList`");
  count.Open();
  EXPECT_EQ(count.FieldByName("CNT").AsInteger(), 3);
  // The exception has to undo the delete and still reach the caller as the same type.
  EXPECT_THROW(db->RunInTransaction([&] {
    remove.ExecSQL();
    throw std::runtime_error("stop");
  }),
               std::runtime_error);
  // Runs the count again. Without it the query would still show the 3 it read before the second
  // delete, and the check would prove nothing.
  count.Refresh();
  EXPECT_EQ(count.FieldByName("CNT").AsInteger(), 3);
}

TEST_P(QueryTest, CountersIssueEveryNumberOnceAcrossConnections) {
  // Each thread draws through a connection of its own, as two workstations would.
  auto first = SecondConnection();
  auto second = SecondConnection();
  first->CreateCataloguedTables();
  std::vector<std::int64_t> a, b;
  auto draw = [](Database& database, std::vector<std::int64_t>& out) {
    for (int i = 0; i < 500; ++i) out.push_back(database.NextCounterValue("Messages"));
  };
  std::thread one(draw, std::ref(*first), std::ref(a));
  std::thread two(draw, std::ref(*second), std::ref(b));
  // Both threads have to end before their lists are read, and a thread destroyed without a join
  // would end the program.
  one.join();
  two.join();
  std::set<std::int64_t> all(a.begin(), a.end());
  all.insert(b.begin(), b.end());
  // A number issued twice would make the set smaller than 1000. Counting from 1, a highest number
  // of 1000 also means that none was left out.
  EXPECT_EQ(all.size(), 1000u);
  EXPECT_EQ(*all.rbegin(), 1000);
}

TEST_P(QueryTest, NamesFromDataAreCheckedBeforeUse) {
  Table table("File`Mgr");
  EXPECT_THROW(table.Open(), DbError);
  Query alter;
  alter.SetSQL("Alter Table FileList Add `a``b` Char(5)");
  EXPECT_THROW(alter.ExecSQL(), DbError);
  EXPECT_THROW(db->Describe("NoSuchTable"), DbError);
  // The check above makes sure that something is thrown; this second call looks at the kind, and
  // would pass silently if nothing were.
  try {
    db->Describe("NoSuchTable");
  } catch (const DbError& error) {
    EXPECT_EQ(error.Kind(), DbErrorKind::TableMissing);
  }
}

// A result read at once keeps its rows in storage shared per list; rows
// edited, put in or removed keep their own. Across the edges of the list's
// blocks (512 rows) and with values of every kind, rows too large for short
// offsets among them, the cursor reads what a fresh read of the table reads,
// going forward, back, by bookmark and by record number, and after a filter
// has sorted them out.
TEST_P(QueryTest, RowsReadAtOnceStayAsStoredAcrossBlocksThroughChanges) {
  TableDef def;
  def.Name = "Lines";
  def.Field("Code", FieldKind::String, 8, true)
      .Field("Note", FieldKind::Memo)
      .Field("Qty", FieldKind::Integer)
      .Field("Price", FieldKind::Float)
      .Field("Day", FieldKind::Date)
      .PrimaryKey("Code");
  db->CreateTable(def);
  // Three blocks: two full ones of 512 rows and one of 276. It has to stay a multiple of 100, as
  // the filling below binds a full hundred each time.
  constexpr int kRows = 1300;
  // The order of the tests matters: 291 divides by both 97 and 3 and gets the long text, not the
  // empty one. Row 700 alone passes 65535 bytes.
  auto note = [](int i) -> std::string {
    if (i == 700) return std::string(70000, 'w');  // past two-byte offsets
    if (i % 97 == 0) return std::string(300, static_cast<char>('a' + i % 26));
    return i % 3 == 0 ? "" : "n" + std::to_string(i);
  };
  // Filled a hundred rows a statement, with values as the layer stores them.
  {
    std::string sql = "INSERT INTO `Lines` (`Code`, `Note`, `Qty`, `Price`, `Day`) VALUES ";
    for (int k = 0; k < 100; ++k) sql += k ? ", (?, ?, ?, ?, ?)" : "(?, ?, ?, ?, ?)";
    auto insert = db->Conn().Prepare(sql);
    for (int start = 0; start < kRows; start += 100) {
      // The statement has to be reset before new values are bound for the next hundred rows.
      insert->Reset();
      for (int k = 0, p = 0; k < 100; ++k) {
        const int i = start + k;
        const std::string text = note(i);
        // Adding 10000 gives every code five digits, so the order of the texts is the order of the
        // numbers.
        insert->Bind(p++, DbValue::Text("C" + std::to_string(10000 + i)));
        insert->Bind(p++, text.empty() ? DbValue::Null() : DbValue::Text(text));
        insert->Bind(p++, i % 5 != 0 ? DbValue::Integer(i) : DbValue::Null());
        // Quarters are exact in binary, so no rounding can make two readings of a price differ.
        insert->Bind(p++, DbValue::Float(i * 0.25));
        // The day stays within 1 to 28 and is valid in every month: row 13 gets 2026-02-14.
        insert->Bind(p++, i % 4 != 0 ? DbValue::Text(IsoDateText(EncodeDate(2026, 1 + i % 12, 1 + i % 28)))
                                     : DbValue::Null());
      }
      while (insert->Step()) {
      }
    }
  }
  // Each row as its fields' texts.
  auto text = [](DataSet& set) {
    std::string row;
    for (int f = 0; f < set.FieldCount(); ++f) row += set.Fields(f).AsString() + "|";
    return row;
  };
  auto readAll = [&](DataSet& set) {
    std::vector<std::string> rows;
    for (set.First(); !set.Eof(); set.Next()) rows.push_back(text(set));
    return rows;
  };
  Table stored("Lines");
  stored.Open();
  std::vector<std::string> model = readAll(stored);
  stored.Close();
  ASSERT_EQ(model.size(), static_cast<std::size_t>(kRows));

  Query query;
  query.SetSQL("SELECT * FROM `Lines` ORDER BY `Code`");
  query.SetRequestLive(true);
  query.Open();
  ASSERT_TRUE(query.CanModify());
  EXPECT_EQ(readAll(query), model);
  Bookmark marks[3];
  // Places counted from 0: the last row of the first block, the first and the last of the second.
  // Record numbers count from 1, hence the + 1 below.
  const int marked[3] = {511, 512, 1023};
  for (int k = 0; k < 3; ++k) {
    query.SetRecNo(marked[k] + 1);
    marks[k] = query.GetBookmark();
  }
  query.Last();
  for (int i = kRows - 1; i >= 0; --i, query.Prior()) ASSERT_EQ(text(query), model[i]) << "row " << i;
  for (int k = 0; k < 3; ++k) {
    query.GotoBookmark(marks[k]);
    EXPECT_EQ(text(query), model[marked[k]]);
  }
  for (int recNo : {512, 513, 1024, 1025, 700 + 1}) {
    query.SetRecNo(recNo);
    EXPECT_EQ(text(query), model[recNo - 1]) << "record " << recNo;
  }

  // Edits at the block edges, a row appended, one removed.
  for (int row : {0, 511, 512, 1023, 1024, kRows - 1}) {
    query.SetRecNo(row + 1);
    query.Edit();
    // Longer than most of the stored notes, so the edited row cannot simply take the room of the
    // old one.
    query.FieldByName("Note").SetAsString(std::string(400, 'e') + std::to_string(row));
    query.FieldByName("Qty").SetAsInteger(-row);
    query.Post();
    model[row] = text(query);
  }
  query.Append();
  query.FieldByName("Code").SetAsString("C20000");
  query.FieldByName("Note").SetAsString(note(97));
  query.Post();
  model.push_back(text(query));
  // Record 101 is place 100 in the model. Every later row moves up by one, and the bookmark of row
  // 1023 still has to find it, known by its Qty of -1023.
  query.SetRecNo(101);
  query.Delete();
  model.erase(model.begin() + 100);
  EXPECT_EQ(query.RecordCount(), static_cast<int>(model.size()));
  EXPECT_EQ(readAll(query), model);
  query.GotoBookmark(marks[2]);
  EXPECT_EQ(query.FieldByName("Qty").AsInteger(), -1023);
  stored.Open();
  EXPECT_EQ(readAll(stored), model);

  // The table cursor in key order: a row put between two at a block edge and
  // a row whose new key moves it to the front land among the rows it passed.
  stored.SetRecNo(512);
  stored.Insert();
  stored.FieldByName("Code").SetAsString("C10511A");
  stored.FieldByName("Qty").SetAsInteger(5);
  stored.Post();
  // The bar at the end of the codes searched for ends the first field, so "C10512|" cannot match a
  // longer code that begins the same.
  auto place = [&](const std::string& code) {
    return std::find_if(model.begin(), model.end(),
                        [&](const std::string& row) { return row.starts_with(code); });
  };
  EXPECT_EQ(stored.RecNo(), 512);
  model.insert(place("C10512|"), text(stored));
  ASSERT_TRUE(stored.Locate("Code", {"C11023"}));
  stored.Edit();
  // C10000A sorts between C10000 and C10001, so the row goes from the third block to record 2.
  stored.FieldByName("Code").SetAsString("C10000A");
  stored.Post();
  EXPECT_EQ(stored.RecNo(), 2);
  model.erase(place("C11023|"));
  model.insert(place("C10001|"), text(stored));
  stored.Last();
  for (int i = static_cast<int>(model.size()) - 1; i >= 0; --i, stored.Prior())
    ASSERT_EQ(text(stored), model[i]) << "row " << i;
  EXPECT_EQ(readAll(stored), model);
  Table fresh("Lines");
  fresh.Open();
  EXPECT_EQ(readAll(fresh), model);

  // Filtering sorts the rows out of the list and back into it.
  query.SetOnFilterRecord([](DataSet& set) { return set.FieldByName("Qty").AsInteger() % 2 != 0; });
  query.SetFiltered(true);
  std::vector<std::string> odd;
  for (stored.First(); !stored.Eof(); stored.Next())
    if (stored.FieldByName("Qty").AsInteger() % 2 != 0) odd.push_back(text(stored));
  EXPECT_EQ(readAll(query), odd);
}

// The fields read the current row as it is after each change under the
// cursor, also when read before it: a row posted in place, a row read again
// after another statement changed it, a removal that brings the next row to
// the same place. A Null and an empty text among the values read blank, and
// a value read twice reads the same.
TEST_P(QueryTest, FieldsReadTheRowAsItIsAfterEachChange) {
  Query query;
  query.SetSQL("SELECT * FROM FileList ORDER BY FileName");
  query.SetRequestLive(true);
  query.Open();
  ASSERT_TRUE(query.CanModify());
  // These references are taken once and used to the end: a field belongs to its column and reads
  // whichever row is current.
  Field& name = query.FieldByName("FileName");
  Field& op = query.FieldByName("OPName");
  Field& times = query.FieldByName("Times");
  Field& day = query.FieldByName("AppDate");
  EXPECT_EQ(name.AsString(), "A1");
  EXPECT_TRUE(day.IsNull());
  EXPECT_EQ(day.AsString(), "");
  EXPECT_EQ(op.AsString(), "amy");
  EXPECT_EQ(op.AsString(), "amy");

  query.Edit();
  // An empty text is stored as Null, which the check after the Post relies on.
  op.SetAsString("");
  day.SetAsDateTime(EncodeDate(2026, 2, 28));
  query.Post();
  EXPECT_EQ(name.AsString(), "A1");
  EXPECT_TRUE(op.IsNull());
  EXPECT_EQ(op.AsString(), "");
  EXPECT_EQ(day.AsDateTime(), EncodeDate(2026, 2, 28));
  EXPECT_EQ(times.AsInteger(), 0);

  // The engine's values of a row stay as read while the row is read again.
  auto statement = db->Conn().Prepare("SELECT `AppDate`, `FileName` FROM `FileList` ORDER BY `FileName`");
  ASSERT_TRUE(statement->Step());
  // The view is kept while ReadColumns reads the same row again, and its bytes have to stay valid.
  // It is not used after the next Step.
  const DbValueView first = statement->Column(0);
  DbValueView both[2];
  statement->ReadColumns(both, 2);
  EXPECT_EQ(first.Bytes, "2026-02-28");
  EXPECT_EQ(both[0].Bytes, "2026-02-28");
  EXPECT_EQ(both[1].Bytes, "A1");
  ASSERT_TRUE(statement->Step());
  EXPECT_TRUE(statement->Column(0).IsNull());
  EXPECT_EQ(statement->Column(1).Bytes, "B2");
  // C3 is still unread, so the statement is ended here to keep an open read out of the way of the
  // update.
  statement.reset();

  Query update;
  update.SetSQL("UPDATE FileList SET Times = 7, OPName = 'cyd' WHERE FileName = 'A1'");
  update.ExecSQL();
  // The update went past this cursor, which shows the new values only once it reads again; it has
  // to stay on A1.
  query.Refresh();
  EXPECT_EQ(name.AsString(), "A1");
  EXPECT_EQ(times.AsInteger(), 7);
  EXPECT_EQ(op.AsString(), "cyd");

  query.Delete();
  EXPECT_EQ(name.AsString(), "B2");
  EXPECT_EQ(op.AsString(), "bob");
  EXPECT_TRUE(day.IsNull());
  query.Next();
  EXPECT_EQ(name.AsString(), "C3");
  query.Prior();
  EXPECT_EQ(name.AsString(), "B2");
  EXPECT_EQ(times.AsInteger(), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, QueryTest, ::testing::Values("SQLite", "MariaDB"), EngineName);

}  // namespace
}  // namespace vyr::test
