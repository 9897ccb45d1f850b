// Rows appended through one prepared insert read back as the rows a cursor
// posts, on either engine.
#include "platform/db/RowAppender.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

// Writes the same rows into two tables of one shape, once through a Table cursor and once through
// a RowAppender, and compares what reads back. Rows gives the shape and Read turns a table into
// strings, so that an expected row can be written as one literal. The appender holds its table
// exclusively, so it lives in a block of its own that must end before Read opens the table. The
// second test follows the values the appender keeps or drops after a successful and a refused
// Post.
class RowAppenderTest : public DbEngineTest {
 protected:
  static TableDef Rows(const std::string& name) {
    TableDef def;
    def.Name = name;
    // Page alone is marked required. Kind and Seq belong to the key but may stay unset, which the
    // second test relies on for Kind.
    def.Field("Page", FieldKind::SmallInt, 0, true)
        .Field("Kind", FieldKind::String, 1)
        .Field("Seq", FieldKind::SmallInt)
        .Field("Data", FieldKind::String, 6)
        .Field("Size", FieldKind::Integer)
        .Field("Note", FieldKind::Memo)
        .PrimaryKey("Page;Kind;Seq");
    return def;
  }
  // Every row of a table in key order, each value as the cursor reads it
  // ("~" for a value that reads as Null).
  static std::vector<std::string> Read(const std::string& name) {
    std::vector<std::string> rows;
    Table table(name);
    table.Open();
    for (table.First(); !table.Eof(); table.Next()) {
      std::string row;
      for (int i = 0; i < table.FieldCount(); ++i) {
        const Field& field = table.Fields(i);
        // The bar closes each value, so an empty text shows as two bars in a row and stays
        // distinct from a Null, which shows as "~".
        row += (field.Stored().IsNull() ? "~" : field.AsString()) + "|";
      }
      rows.push_back(row);
    }
    return rows;
  }
};

TEST_P(RowAppenderTest, RowsReadBackAsACursorPostsThem) {
  db->CreateTable(Rows("ByCursor"));
  db->CreateTable(Rows("Appended"));
  // Page, Kind, Seq, Data, Size: a blank key text, a text cut inside a
  // Chinese character, an empty text, a number given as text.
  struct Values {
    int Page;
    std::string Kind;
    int Seq;
    std::string Data, Size;
  };
  const std::vector<Values> rows = {
      {1, "", 1, "ABCDEFGH", "12"}, {1, "A", 1, "ABC\xA4\xA4\xA4\xE5", ""}, {2, "A", 1, "", "x"}};
  {
    Table cursor("ByCursor");
    cursor.Open();
    for (const Values& row : rows) {
      cursor.Append();
      cursor.FieldByName("Page").SetAsInteger(row.Page);
      cursor.FieldByName("Kind").SetAsString(row.Kind);
      cursor.FieldByName("Seq").SetAsInteger(row.Seq);
      cursor.FieldByName("Data").SetAsString(row.Data);
      cursor.FieldByName("Size").SetAsString(row.Size);
      cursor.Post();
    }
  }
  {
    RowAppender appender(db, "Appended", {"Page", "Kind", "Seq", "Data", "Size"}, false);
    for (const Values& row : rows) {
      appender.SetInteger(0, row.Page);
      appender.SetText(1, row.Kind);
      appender.SetInteger(2, row.Seq);
      appender.SetText(3, row.Data);
      appender.SetText(4, row.Size);
      appender.Post();
    }
  }
  const std::vector<std::string> posted = Read("ByCursor");
  EXPECT_EQ(Read("Appended"), posted);
  ASSERT_EQ(posted.size(), 3u);
  // Data holds 6 bytes and this text has 7. A plain cut after 6 would keep half of the second
  // character, so the value ends after 5. The empty text given for Size reads as Null.
  EXPECT_EQ(posted[1], "1|A|1|ABC\xA4\xA4|~|~|");
}

TEST_P(RowAppenderTest, ATakenKeyKeepsTheRowForTheNextTryAndOtherFaultsAreRaised) {
  db->CreateTable(Rows("Appended"));
  {
    RowAppender appender(db, "Appended", {"Page", "Kind", "Seq", "Data", "Lost"}, true);
    EXPECT_FALSE(appender.HasColumn(4));
    appender.SetInteger(0, 1);
    appender.SetInteger(2, 1);
    appender.SetText(3, "FIRST");
    appender.Post();
    appender.SetInteger(0, 1);
    appender.SetInteger(2, 1);
    appender.SetText(3, "SECOND");
    try {
      appender.Post();
      FAIL() << "no key violation";
    } catch (const DbError& error) {
      EXPECT_EQ(error.Kind(), DbErrorKind::KeyViolation);
    }
    // Only Seq changes here. Page 1 and the text SECOND are still held from the refused Post, so
    // this one writes the key 1, blank, 2.
    appender.SetInteger(2, 2);
    appender.Post();

    // The successful Post before this dropped the held values. Page is therefore blank again, and
    // a text alone does not make a row.
    appender.SetText(3, "NOPAGE");
    try {
      appender.Post();
      FAIL() << "a required field left blank";
    } catch (const DbError& error) {
      EXPECT_EQ(error.Kind(), DbErrorKind::RequiredMissing);
    }
    EXPECT_THROW(appender.SetText(4, "X"), DbError) << "a column the table lacks";
    Table other("Appended");
    EXPECT_THROW(other.Open(), DbError) << "the appender holds the table exclusively";
  }
  EXPECT_EQ(Read("Appended"), (std::vector<std::string>{"1||1|FIRST|~|~|", "1||2|SECOND|~|~|"}));

  TableDef stored;
  stored.Name = "Stored";
  stored.Field("Data", FieldKind::String, 4);
  db->CreateTable(stored);
  // Stored is defined without a primary key, and the constructor itself refuses such a table.
  EXPECT_THROW(RowAppender(db, "Stored", {"Data"}, false), DbError) << "a table in stored order";
}

INSTANTIATE_TEST_SUITE_P(Engines, RowAppenderTest, ::testing::Values("SQLite", "MariaDB"), EngineName);

}  // namespace
}  // namespace vyr::test
