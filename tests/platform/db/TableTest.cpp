// The cursor suite, run on both engines.
#include "platform/db/Table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/DbError.h"
#include "platform/db/Dialect.h"
#include "platform/db/Query.h"
#include "platform/db/RowList.h"
#include "platform/system/DateTime.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

using namespace vyr::literals;

class TableTest : public DbEngineTest {
 protected:
  // A table without a key (rows in entry order), like the body tables.
  void CreateBody() {
    TableDef def;
    def.Name = "Item.DB";
    def.Field("F1", FieldKind::String, 5).Field("F2", FieldKind::String, 10).Field("FA", FieldKind::Boolean);
    db->CreateTable(def);
  }
  // A keyed table with a case-insensitive secondary index.
  void CreateCodes() {
    TableDef def;
    def.Name = "Codes";
    def.Field("Code", FieldKind::String, 8, true)
        .Field("Name", FieldKind::String, 20)
        .Field("Qty", FieldKind::Integer)
        .Field("Price", FieldKind::Float)
        .Field("Day", FieldKind::Date)
        .Field("Stamp", FieldKind::DateTime)
        .Field("Flag", FieldKind::Boolean)
        .PrimaryKey("Code")
        .Index("NameKey", "Name", true);
    db->CreateTable(def);
  }
  void AddCode(Table& table, const std::string& code, const std::string& name, int qty = 0) {
    table.Append();
    table.FieldByName("Code").SetAsString(code);
    table.FieldByName("Name").SetAsString(name);
    table.FieldByName("Qty").SetAsInteger(qty);
    table.Post();
  }
  std::string Column(DataSet& set, const std::string& field) {
    std::string text;
    for (set.First(); !set.Eof(); set.Next()) text += set.FieldByName(field).AsString() + ",";
    return text;
  }
};

TEST_P(TableTest, ReorderRowsSwapsStoredPlacesOfARange) {
  CreateBody();
  Table table("Item.DB");
  table.Open();
  for (const char* value : {"a", "b", "c", "d", "e"}) {
    table.Append();
    table.FieldByName("F1").SetAsString(value);
    table.Post();
  }
  // Rows 2 to 4 become d, b, c; rows outside the range stay.
  ASSERT_TRUE(table.ReorderRows(2, {4, 2, 3}));
  EXPECT_EQ(table.RecNo(), 2);
  EXPECT_EQ(Column(table, "F1"), "a,d,b,c,e,");
  // Inserting between moved rows still finds a place, and the order is stored.
  table.SetRecNo(3);
  table.Insert();
  table.FieldByName("F1").SetAsString("x");
  table.Post();
  Table again("Item.DB");
  again.Open();
  EXPECT_EQ(Column(again, "F1"), "a,d,x,b,c,e,");
  // No permutation of the range, a range past the end, a keyed order: refused.
  EXPECT_FALSE(again.ReorderRows(2, {2, 2}));
  EXPECT_FALSE(again.ReorderRows(5, {6, 5, 7}));
  EXPECT_EQ(Column(again, "F1"), "a,d,x,b,c,e,");
  CreateCodes();
  Table codes("Codes");
  codes.Open();
  AddCode(codes, "A", "x");
  AddCode(codes, "B", "y");
  EXPECT_FALSE(codes.ReorderRows(1, {2, 1}));
}

TEST_P(TableTest, StoredOrderKeepsRecordNumbersAndInsertBefore) {
  CreateBody();
  Table table("Item.DB");
  table.Open();
  EXPECT_TRUE(table.Eof() && table.Bof());
  for (const char* value : {"1", "2", "3"}) {
    table.Append();
    table.FieldByName("F1").SetAsString(value);
    table.Post();
  }
  table.SetRecNo(2);
  table.Insert();
  table.FieldByName("F1").SetAsString("X");
  table.Post();
  EXPECT_EQ(table.RecNo(), 2);
  // Inserting again and again before the same row uses up the gaps and
  // renumbers the table.
  for (int i = 0; i < 15; ++i) {
    table.Insert();
    table.FieldByName("F1").SetAsString("Y" + std::to_string(i));
    table.Post();
  }
  EXPECT_EQ(table.RecNo(), 2);
  table.Close();
  table.Open();
  EXPECT_EQ(table.RecordCount(), 19);
  std::string expected = "1,";
  for (int i = 14; i >= 0; --i) expected += "Y" + std::to_string(i) + ",";
  expected += "X,2,3,";
  EXPECT_EQ(Column(table, "F1"), expected);
  table.Last();
  EXPECT_TRUE(table.Eof());
  EXPECT_EQ(table.RecNo(), 19);
  table.Next();
  EXPECT_EQ(table.FieldByName("F1").AsString(), "3");
  EXPECT_EQ(table.MoveBy(-100), -18);
  EXPECT_TRUE(table.Bof());
  table.Delete();
  EXPECT_EQ(table.FieldByName("F1").AsString(), "Y14");
}

TEST_P(TableTest, LocateOnBig5TextWithLetterTrailBytes) {
  CreateCodes();
  Table table("Codes");
  table.Open();
  // "\xA4\x6A" has the trail byte "j", "\xA4\x4A" the trail byte "J": folding
  // the Big5 bytes would make them equal.
  AddCode(table, "1",
          "\xA4\x6A"
          "abc");
  AddCode(table, "2",
          "\xA4\x4A"
          "ABC");
  AddCode(table, "3",
          "\xA4\x48"
          "x",
          7);
  EXPECT_TRUE(table.Locate("Name",
                           {"\xA4\x4A"
                            "abc"},
                           {.CaseInsensitive = true}));
  EXPECT_EQ(table.FieldByName("Code").AsString(), "2");
  EXPECT_TRUE(table.Locate("Name",
                           {"\xA4\x6A"
                            "ABC"},
                           {.CaseInsensitive = true}));
  EXPECT_EQ(table.FieldByName("Code").AsString(), "1");
  EXPECT_FALSE(table.Locate("Name", {"\xA4\x6A"
                                     "ABC"}));
  EXPECT_TRUE(table.Locate("Name;Qty", {"\xA4\x48", 7}, {.PartialKey = true}));
  EXPECT_EQ(table.FieldByName("Code").AsString(), "3");
  EXPECT_FALSE(table.Locate("Name;Qty", {"\xA4\x48", 8}, {.PartialKey = true}));
  EXPECT_EQ(table.FieldByName("Code").AsString(), "3");
  // The case-insensitive index sorts by the folded text.
  table.SetIndexName("NameKey");
  EXPECT_EQ(Column(table, "Code"), "3,2,1,");
  EXPECT_TRUE(
      table.FindKey({"\xA4\x4A"
                     "ABC"}));
  EXPECT_EQ(table.FieldByName("Code").AsString(), "2");
}

TEST_P(TableTest, FilterForms) {
  CreateCodes();
  Table table("Codes");
  table.Open();
  AddCode(table, "A1", "apple", 1);
  AddCode(table, "A2", "Apricot", 2);
  AddCode(table, "B1", "", 3);
  AddCode(table, "B2", "O'Brien", 4);
  table.Edit();
  table.FieldByName("Flag").SetAsBoolean(true);
  table.Post();
  struct Case {
    const char* filter;
    const char* codes;
  };
  const Case cases[] = {
      {"[Flag] <> 'T'", "A1,A2,B1,"},
      {"Flag = True", "B2,"},
      {"[Name] = Null", "B1,"},
      {"Name <> Null", "A1,A2,B2,"},
      {"Name = 'Ap*'", "A2,"},
      {"(Qty > 1) and (Qty <= 3)", "A2,B1,"},
      {"(Code = 'A1') or not (Qty < 4)", "A1,B2,"},
      {"[Name] = 'O''Brien'", "B2,"},
      {"Name = ''", "B1,"},
      {"(Name = 'apple') or (Qty = 4)", "A1,B2,"},
  };
  table.SetFiltered(true);
  for (const Case& c : cases) {
    table.SetFilter(c.filter);
    EXPECT_EQ(Column(table, "Code"), c.codes) << c.filter;
  }
  table.SetFilter("Name = :name", {{"name", "o'brien"}});
  EXPECT_EQ(Column(table, "Code"), "");
  table.SetFilterOptions({.CaseInsensitive = true});
  EXPECT_EQ(Column(table, "Code"), "B2,");
  table.SetFilter("Name = 'ap*'");
  EXPECT_EQ(Column(table, "Code"), "A1,A2,");
  table.SetFilter("");
  table.SetOnFilterRecord([](DataSet& set) { return set.FieldByName("Qty").AsInteger() % 2 == 0; });
  EXPECT_EQ(Column(table, "Code"), "A2,B2,");
  table.SetFiltered(false);
  EXPECT_EQ(table.RecordCount(), 4);
  EXPECT_THROW(table.SetFilter("Nope = 1"), DbError);
}

TEST_P(TableTest, BookmarksPostAndCancel) {
  CreateCodes();
  Table table("Codes");
  table.Open();
  AddCode(table, "A", "one");
  AddCode(table, "B", "two");
  AddCode(table, "C", "three");
  table.Locate("Code", {"B"});
  const Bookmark mark = table.GetBookmark();
  table.First();
  table.GotoBookmark(mark);
  EXPECT_EQ(table.FieldByName("Name").AsString(), "two");
  table.Edit();
  table.FieldByName("Name").SetAsString("changed");
  table.Cancel();
  EXPECT_EQ(table.FieldByName("Name").AsString(), "two");
  table.Edit();
  table.FieldByName("Name").SetAsString("2");
  table.Next();  // moving posts the pending edit
  table.Close();
  table.Open();
  table.GotoBookmark(mark);
  EXPECT_EQ(table.FieldByName("Name").AsString(), "2");
  // Moving off a new row nobody typed into drops it; a typed one is posted.
  table.Append();
  table.First();
  EXPECT_EQ(table.RecordCount(), 3);
  table.Append();
  table.FieldByName("Code").SetAsString("D");
  table.First();
  EXPECT_EQ(table.RecordCount(), 4);
  table.Locate("Code", {"D"});
  table.Delete();
  table.GotoBookmark(mark);
  table.Delete();
  EXPECT_FALSE(table.BookmarkValid(mark));
  EXPECT_THROW(table.GotoBookmark(mark), DbError);
  EXPECT_THROW(table.FieldByName("Name").SetAsString("x"), DbError);
}

// Going back to a bookmark tries the place it was noted at first: every
// change that moves rows must still land on the bookmarked row, and a row
// that is gone or filtered out must not be found at its old place.
TEST_P(TableTest, BookmarksFollowTheirRowsWhenRowsMove) {
  CreateCodes();
  struct Case {
    const char* Name;
    std::function<void(Table&)> Change;
    std::string Gone;
  };
  const Case cases[] = {
      {"a row inserted above", [this](Table& t) { AddCode(t, "F", "0"); }, ""},
      {"a row deleted above",
       [](Table& t) {
         t.Locate("Code", {"A"});
         t.Delete();
       },
       "A"},
      {"an edit moves the row to the end",
       [](Table& t) {
         t.Locate("Code", {"B"});
         t.Edit();
         t.FieldByName("Name").SetAsString("z");
         t.Post();
       },
       ""},
      {"an edit keeps the row in place",
       [](Table& t) {
         t.Locate("Code", {"C"});
         t.Edit();
         t.FieldByName("Qty").SetAsInteger(9);
         t.Post();
       },
       ""},
      {"a filter hides a row above",
       [](Table& t) {
         t.SetOnFilterRecord([](DataSet& set) { return set.FieldByName("Code").AsString() != "B"; });
         t.SetFiltered(true);
       },
       "B"},
      {"another cursor inserts and the rows are read again",
       [this](Table& t) {
         Table other("Codes");
         other.Open();
         AddCode(other, "F", "0");
         t.Refresh();
       },
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Table table("Codes");
    table.Open();
    table.EmptyTable();
    for (const char* code : {"A", "B", "C", "D", "E"}) AddCode(table, code, std::string(1, code[0] + 32));
    table.SetIndexName("NameKey");
    // More bookmarks than the places the cursor keeps.
    std::vector<std::pair<std::string, Bookmark>> marks;
    for (table.First(); !table.Eof(); table.Next())
      marks.emplace_back(table.FieldByName("Code").AsString(), table.GetBookmark());
    ASSERT_EQ(marks.size(), 5U);
    c.Change(table);
    for (const auto& [code, mark] : marks) {
      const bool gone = c.Gone.find(code) != std::string::npos;
      EXPECT_EQ(table.BookmarkValid(mark), !gone) << code;
      if (gone) {
        EXPECT_THROW(table.GotoBookmark(mark), DbError) << code;
      } else {
        table.GotoBookmark(mark);
        EXPECT_EQ(table.FieldByName("Code").AsString(), code);
      }
    }
  }
}

// A key part left blank (not required) posts on both engines, reads back
// blank, and a second row with the same blank key collides.
TEST_P(TableTest, BlankKeyPartsPostReadBackAndCollide) {
  TableDef def;
  def.Name = "Formats";
  def.Field("Code", FieldKind::String, 6, true)
      .Field("Label", FieldKind::String, 2)
      .Field("Width", FieldKind::Integer);
  def.PrimaryKey("Code;Label");
  db->CreateTable(def);
  Table table("Formats");
  table.Open();
  auto add = [&](const std::string& code, const std::string& label, int width) {
    table.Append();
    table.FieldByName("Code").SetAsString(code);
    table.FieldByName("Label").SetAsString(label);
    table.FieldByName("Width").SetAsInteger(width);
    table.Post();
  };
  add("NEW", "", 5);
  add("NEW", "H", 6);
  EXPECT_THROW(add("NEW", "", 7), DbError);
  table.Cancel();

  Table read("Formats");
  read.Open();
  ASSERT_TRUE(read.Locate("Code;Label", {Variant("NEW"), Variant("")}));
  EXPECT_TRUE(read.FieldByName("Label").IsNull());
  EXPECT_EQ(read.FieldByName("Width").AsInteger(), 5);
  read.Edit();
  read.FieldByName("Width").SetAsInteger(8);
  read.Post();
  read.Refresh();
  ASSERT_TRUE(read.Locate("Code;Label", {Variant("NEW"), Variant("")}));
  EXPECT_EQ(read.FieldByName("Width").AsInteger(), 8);
  EXPECT_EQ(read.RecordCount(), 2);
}

TEST_P(TableTest, TypedErrorsWithEngineCodes) {
  CreateCodes();
  Table table("Codes");
  table.Open();
  AddCode(table, "A", "one");
  table.Append();
  table.FieldByName("Code").SetAsString("A");
  try {
    table.Post();
    FAIL() << "duplicate key posted";
  } catch (const DbError& error) {
    EXPECT_EQ(error.Kind(), DbErrorKind::KeyViolation);
    EXPECT_EQ(error.Code(), Shared() ? 13059 : 9729);
  }
  EXPECT_EQ(table.State(), DataSetState::Insert);
  table.FieldByName("Code").Clear();
  try {
    table.Post();
    FAIL();
  } catch (const DbError& error) {
    EXPECT_EQ(error.Code(), DbErrorCode::RequiredMissing);
  }
  table.Cancel();

  // Another cursor (and another workstation) cannot edit a row being edited.
  Table other("Codes");
  other.Open();
  table.Edit();
  try {
    other.Edit();
    FAIL();
  } catch (const DbError& error) {
    EXPECT_EQ(error.Code(), DbErrorCode::RecordLocked);
  }
  auto second = SecondConnection();
  Table remote("[VYR2]Codes");
  if (Shared()) {
    RegisterDatabase("VYR2", params);
    remote.Open();
    EXPECT_THROW(remote.Edit(), DbError);
  }
  // A change made behind the cursor's back while it edits is refused.
  Query update;
  update.SetSQL("UPDATE `Codes` SET `Name` = :n WHERE `Code` = :c");
  update.ParamByName("n").SetAsString("sneaky");
  update.ParamByName("c").SetAsString("A");
  update.ExecSQL();
  table.FieldByName("Qty").SetAsInteger(5);
  try {
    table.Post();
    FAIL();
  } catch (const DbError& error) {
    EXPECT_EQ(error.Code(), DbErrorCode::RecordChanged);
  }
  table.Cancel();
  other.Edit();
  other.Cancel();
  if (Shared()) {
    remote.Edit();
    remote.Cancel();
    remote.Close();
    UnregisterDatabase("VYR2");
  }
  // Exclusive opening.
  Table exclusive("Codes");
  exclusive.SetOpenMode(OpenMode::Exclusive);
  EXPECT_THROW(exclusive.Open(), DbError);
  table.Close();
  other.Close();
  exclusive.Open();
  EXPECT_THROW(table.Open(), DbError);
  Table readOnly("Codes");
  exclusive.Close();
  readOnly.SetOpenMode(OpenMode::ReadOnly);
  readOnly.Open();
  EXPECT_THROW(readOnly.Edit(), DbError);
}

TEST_P(TableTest, EmptyTextIsNullAndLongTextIsCutOnCharacterBoundary) {
  CreateBody();
  Table table("Item");
  table.Open();
  table.Append();
  table.FieldByName("F1").SetAsString("");
  table.FieldByName("F2").SetAsString("AB" + "中文字測試"_b5);  // 2 + 10 bytes into 10
  table.Post();
  table.Append();
  table.FieldByName("F1").SetAsString(
      "A"
      "\xA4\x6A"
      "\xA4\x4A");  // 5 bytes into 5
  table.FieldByName("F2").SetAsString(
      "ABCD"
      "\xA4\x6A"
      "\xA4\x4A"
      "\xA4\x48");  // 10 bytes
  table.Post();
  table.Append();
  table.FieldByName("F1").SetAsString(
      "ABCD"
      "\xA4\x6A");  // a character across the width
  table.Post();
  table.Close();
  table.Open();
  EXPECT_TRUE(table.FieldByName("F1").IsNull());
  EXPECT_EQ(table.FieldByName("F1").AsString(), "");
  EXPECT_EQ(table.FieldByName("F2").AsString(), "AB" + "中文字測"_b5);
  table.Next();
  EXPECT_EQ(table.FieldByName("F1").AsString(), "A\xA4\x6A\xA4\x4A");
  table.Next();
  EXPECT_EQ(table.FieldByName("F1").AsString(), "ABCD");
  Query query;
  query.SetSQL("SELECT Count(*) AS CNT FROM `Item` WHERE `F1` IS NULL");
  query.Open();
  EXPECT_EQ(query.FieldByName("CNT").AsInteger(), 1);
}

TEST_P(TableTest, ValuesOfEachKindRoundTrip) {
  CreateCodes();
  Table table("Codes");
  table.Open();
  table.Append();
  table.FieldByName("Code").SetAsString("K");
  table.FieldByName("Price").SetAsFloat(12.25);
  table.FieldByName("Day").SetAsDateTime(EncodeDate(2026, 12, 13));
  table.FieldByName("Stamp").SetAsDateTime(EncodeDate(2026, 12, 13) + EncodeTime(8, 30, 15, 0));
  table.FieldByName("Flag").SetAsBoolean(false);
  table.Post();
  table.Close();
  table.Open();
  EXPECT_EQ(table.FieldByName("Price").AsFloat(), 12.25);
  EXPECT_EQ(table.FieldByName("Day").AsDateTime(), EncodeDate(2026, 12, 13));
  EXPECT_NEAR(table.FieldByName("Stamp").AsDateTime(), EncodeDate(2026, 12, 13) + EncodeTime(8, 30, 15, 0),
              1e-8);
  EXPECT_FALSE(table.FieldByName("Flag").AsBoolean());
  EXPECT_FALSE(table.FieldByName("Flag").IsNull());
  EXPECT_TRUE(table.FieldByName("Qty").IsNull());
  EXPECT_EQ(table.FieldByName("Flag").DataType(), FieldKind::Boolean);
  EXPECT_EQ(table.FieldByName("Name").Size(), 20);
  EXPECT_EQ(table.Fields(1).FieldName(), "Name");
  EXPECT_EQ(table.FieldCount(), 7);
}

// Case-insensitive orders come from the engine, folded the way the local
// engine's index is built: ASCII letters to lower case ("[" and "_" before
// the letters), full-width letters untouched, ties in entry order. Range,
// key search, Locate and the filter all follow that order.
TEST_P(TableTest, CaseInsensitiveOrderRangeAndSearch) {
  TableDef def;
  def.Name = "Names";
  def.Field("Code", FieldKind::String, 4, true)
      .Field("Name", FieldKind::String, 10)
      .Field("Qty", FieldKind::Integer)
      .PrimaryKey("Code")
      .Index("NameKey", "Name", true)
      .Index("NameDown", "Name;Qty", true, true);
  db->CreateTable(def);
  Table table("Names");
  table.Open();
  const char* const rows[][2] = {
      {"1", "apple"},
      {"2", "Zed"},
      {"3", "_x"},
      {"4", "b"},
      {"5", "B"},
      {"6", "[q"},
      {"7", "Apple2"},
      {"8", ""},
      // Full-width Z and a: a full-width fold would swap them.
      {"9", "\xA2\xE8"},
      {"10", "\xA2\xE9"},
  };
  int qty = 0;
  for (const auto& row : rows) {
    table.Append();
    table.FieldByName("Code").SetAsString(row[0]);
    table.FieldByName("Name").SetAsString(row[1]);
    table.FieldByName("Qty").SetAsInteger(++qty);
    table.Post();
  }
  table.SetIndexName("NameKey");
  EXPECT_EQ(Column(table, "Code"), "8,6,3,1,7,4,5,2,9,10,");
  table.SetIndexName("NameDown");
  EXPECT_EQ(Column(table, "Code"), "10,9,2,5,4,7,1,3,6,8,");

  table.SetIndexName("NameKey");
  table.SetRange({"APPLE"}, {"b"});
  EXPECT_EQ(Column(table, "Code"), "1,7,4,5,");
  EXPECT_TRUE(table.FindKey({"B"}));
  EXPECT_EQ(table.FieldByName("Code").AsString(), "4");
  EXPECT_FALSE(table.FindKey({"Zed"}));
  table.SetRange({"_"}, {Variant()});
  EXPECT_TRUE(table.IsEmpty());
  table.SetRange({Variant()}, {"["});
  EXPECT_EQ(Column(table, "Code"), "8,");
  table.CancelRange();

  table.First();
  EXPECT_TRUE(table.Locate("Name", {"APPLE2"}, {.CaseInsensitive = true}));
  EXPECT_EQ(table.FieldByName("Code").AsString(), "7");
  table.First();
  EXPECT_TRUE(table.Locate("Name", {"\xA2\xE9"}));
  EXPECT_EQ(table.FieldByName("Code").AsString(), "10");
  EXPECT_FALSE(table.Locate("Name", {"APPLE2"}));

  table.SetFilterOptions({.CaseInsensitive = true});
  table.SetFilter("Name = 'a*'");
  table.SetFiltered(true);
  EXPECT_EQ(Column(table, "Code"), "1,7,");
  EXPECT_EQ(table.RecordCount(), 2);
  // An edit that moves a row keeps the cursor on it in its new place.
  table.First();
  table.Edit();
  table.FieldByName("Name").SetAsString("Azure");
  table.Post();
  EXPECT_EQ(table.FieldByName("Code").AsString(), "1");
  EXPECT_EQ(Column(table, "Code"), "7,1,");
  table.SetFiltered(false);

  // The cursor's own condition, with bound values, whatever Filtered says.
  table.SetSqlFilter("`Qty` > :low and `Name` <> :name", {{"low", Variant(5)}, {"name", Variant("b")}});
  EXPECT_EQ(Column(table, "Code"), "6,7,9,10,");
  table.SetSqlFilter("");
  EXPECT_EQ(table.RecordCount(), 10);
}

TEST_P(TableTest, KeysDifferingInEscapedBytesOrLetterCaseStayDistinct) {
  CreateCodes();
  Table table("Codes");
  table.Open();
  // Bytes code page 950 cannot map travel as distinct supplementary characters.
  for (const char* code : {"abc", "ABC", "\x80", "\xFF", "\xA4\x6A", "\xA4\x4A"}) AddCode(table, code, code);
  EXPECT_EQ(table.RecordCount(), 6);
  table.Close();
  table.Open();
  EXPECT_EQ(table.RecordCount(), 6);
  for (const char* code : {"abc", "ABC", "\x80", "\xFF", "\xA4\x6A", "\xA4\x4A"}) {
    EXPECT_TRUE(table.FindKey({code})) << code;
    EXPECT_EQ(table.FieldByName("Code").AsString(), code);
  }
}

// A row another workstation deletes after the cursor passed it (kept as its
// identity only) must not send a key search the wrong way.
TEST_P(TableTest, FindKeyOnASecondaryIndexFindsEveryRowLeftAfterAnotherConnectionDeletesOne) {
  CreateCodes();
  Table table("Codes");
  table.Open();
  constexpr int kRows = 20;
  auto name = [](int n) { return std::string(n < 10 ? "N0" : "N") + std::to_string(n); };
  for (int n = 1; n <= kRows; ++n) AddCode(table, "C" + std::to_string(n), name(n));
  table.Close();
  auto second = SecondConnection();
  const Dialect& dialect = second->GetDialect();
  // The first row each search looks at, then rows on either side of it.
  for (const int deleted : {11, 5, 16}) {
    Table lookup("Codes");
    lookup.SetIndexName("NameKey");
    lookup.Open();
    second->Conn().Execute("DELETE FROM " + dialect.Quote("Codes") + " WHERE " + dialect.Quote("Name") +
                           " = '" + name(deleted) + "'");
    for (int n = 1; n <= kRows; ++n) {
      const bool gone = n == 11 || n == deleted || (deleted == 16 && n == 5);
      EXPECT_EQ(lookup.FindKey({Variant(name(n))}), !gone) << name(n) << " after " << name(deleted);
      if (!gone) {
        EXPECT_EQ(lookup.FieldByName("Code").AsString(), "C" + std::to_string(n));
      }
    }
  }
}

TEST_P(TableTest, RangesAndMasterDetail) {
  CreateCodes();
  CreateBody();
  Table codes("Codes");
  codes.Open();
  for (const char* code : {"A", "B", "C", "D"}) AddCode(codes, code, code);
  codes.SetRange({"B"}, {"C"});
  EXPECT_EQ(Column(codes, "Code"), "B,C,");
  codes.CancelRange();
  EXPECT_EQ(codes.RecordCount(), 4);

  Table items("Item");
  items.SetMaster(&codes, "F1", "Code");
  items.Open();
  codes.First();
  items.Append();
  items.FieldByName("F2").SetAsString("for A");
  items.Post();
  codes.Next();
  EXPECT_TRUE(items.IsEmpty());
  items.Append();
  items.FieldByName("F2").SetAsString("for B");
  items.Post();
  codes.First();
  EXPECT_EQ(Column(items, "F2"), "for A,");
  EXPECT_EQ(items.FieldByName("F1").AsString(), "A");
  codes.SetRange({"X"}, {"Z"});
  EXPECT_TRUE(codes.IsEmpty());
  try {
    items.Append();
    FAIL();
  } catch (const DbError& error) {
    EXPECT_EQ(error.Code(), DbErrorCode::MasterMissing);
  }
}

TEST_P(TableTest, EventsCanBeDetachedAndRestored) {
  CreateCodes();
  Table table("Codes");
  int posts = 0, scrolls = 0;
  table.Events.AfterPost = [&](DataSet&) { ++posts; };
  table.Events.AfterScroll = [&](DataSet&) { ++scrolls; };
  table.Events.BeforePost = [](DataSet& set) {
    if (set.FieldByName("Code").AsString() == "BAD") throw std::runtime_error("refused");
  };
  table.Open();
  AddCode(table, "A", "a");
  EXPECT_EQ(posts, 1);
  DataSetEvents saved = table.DetachEvents();
  AddCode(table, "BAD", "b");
  table.First();
  EXPECT_EQ(posts, 1);
  const int scrollsBefore = scrolls;
  table.RestoreEvents(std::move(saved));
  table.Last();
  EXPECT_EQ(scrolls, scrollsBefore + 1);
  table.Append();
  table.FieldByName("Code").SetAsString("BAD");
  EXPECT_THROW(table.Post(), std::runtime_error);
  EXPECT_EQ(table.State(), DataSetState::Insert);
}

TEST_P(TableTest, TableOperations) {
  CreateCodes();
  Table table("Codes");
  table.Open();
  AddCode(table, "A", "中文"_b5);
  AddCode(table, "B", "b");
  table.Close();
  Table copy("Copy.DB");
  db->CopyTable("Codes", *db, "Copy");
  EXPECT_TRUE(copy.Exists());
  copy.Open();
  EXPECT_EQ(Column(copy, "Name"), "中文,b,"_b5);
  // A table another cursor holds open cannot be deleted.
  Table holder("Copy");
  holder.Open();
  EXPECT_THROW(copy.DeleteTable(), DbError);
  holder.Close();
  copy.RenameTable("Moved");
  EXPECT_FALSE(Table("Copy").Exists());
  copy.Open();
  copy.EmptyTable();
  EXPECT_TRUE(copy.IsEmpty());
  copy.DeleteTable();
  EXPECT_FALSE(copy.Exists());
  EXPECT_EQ(db->TableNames("co*"), std::vector<std::string>{"Codes"});
}

TEST_P(TableTest, WalkSeesEachRowOnceWhileAnotherCursorChangesTheTable) {
  CreateCodes();
  Table writer("Codes");
  writer.Open();
  for (const char* code : {"A", "B", "C", "D", "E"}) AddCode(writer, code, code);
  Table walker("Codes");
  walker.Open();
  std::string seen;
  for (; !walker.Eof(); walker.Next()) {
    seen += walker.FieldByName("Code").AsString() + walker.FieldByName("Name").AsString() + ",";
    if (walker.FieldByName("Code").AsString() == "B") {
      // Moving C behind E and renaming D must not make the walk see C twice.
      writer.Locate("Code", {"C"});
      writer.Edit();
      writer.FieldByName("Code").SetAsString("F");
      writer.Post();
      writer.Locate("Code", {"D"});
      writer.Edit();
      writer.FieldByName("Name").SetAsString("d");
      writer.Post();
    }
  }
  EXPECT_EQ(seen, "AA,BB,FC,Dd,EE,");
  walker.Prior();
  EXPECT_EQ(walker.FieldByName("Name").AsString(), "d");
  EXPECT_EQ(walker.RecordCount(), 5);
}

// In a transaction that holds the write lock, a cursor neither reads a row
// again before writing it nor asks for the largest order value while nothing
// else changed; a change on its own connection, or a transaction ended,
// still counts. A reversed cursor walks the rows from the last.
TEST_P(TableTest, WritesInATransactionSeeEveryChangeMadeSinceTheirRead) {
  CreateBody();
  auto append = [](Table& table, const std::string& f1) {
    table.Append();
    table.FieldByName("F1").SetAsString(f1);
    table.Post();
  };
  db->StartTransaction();
  Table table("Item.DB");
  table.Open();
  append(table, "1");
  append(table, "2");
  table.First();
  table.Edit();
  Query update;
  update.SetSQL("UPDATE `Item` SET `F2` = 'theirs' WHERE `F1` = '1'");
  update.ExecSQL();
  table.FieldByName("F2").SetAsString("mine");
  try {
    table.Post();
    FAIL() << "a row changed behind the cursor was written";
  } catch (const DbError& error) {
    EXPECT_EQ(error.Code(), DbErrorCode::RecordChanged);
  }
  table.Cancel();
  table.Edit();
  table.FieldByName("F2").SetAsString("mine");
  table.Post();
  Table other("Item.DB");
  other.Open();
  append(other, "3");
  append(other, "4");
  append(table, "5");
  db->Commit();
  // Another workstation appends; a write that changes no row then takes the
  // lock again without changing the count of changed rows.
  auto second = SecondConnection();
  const Dialect& dialect = second->GetDialect();
  second->Conn().Execute("INSERT INTO " + dialect.Quote("Item") + " (" + dialect.Quote(kOrderColumn) + ", " +
                         dialect.Quote("F1") + ") VALUES (1000000, '6')");
  db->StartTransaction();
  Query nothing;
  nothing.SetSQL("UPDATE `Item` SET `F2` = 'none' WHERE `F1` = 'none'");
  nothing.ExecSQL();
  append(table, "7");
  db->Commit();
  Table check("Item.DB");
  check.Open();
  EXPECT_EQ(Column(check, "F1"), "1,2,3,4,5,6,7,");
  EXPECT_EQ(Column(check, "F2"), "mine,,,,,,,");
  Table back("Item.DB");
  back.SetReverseOrder(true);
  back.Open();
  EXPECT_EQ(Column(back, "F1"), "7,6,5,4,3,2,1,");
}

// Rows appended out of key order take their places among more rows than the
// cursor keeps in one block; bookmarks, deletes and a walk back still find
// them. A row just written is edited without reading it again only while
// nothing else changed on the connection.
TEST_P(TableTest, RowsPutAmongOthersAndEditedAfterTheirWriteKeepOrderAndValues) {
  CreateCodes();
  db->StartTransaction();
  Table table("Codes");
  table.Open();
  constexpr int kRows = 1100;
  for (int n = kRows; n >= 1; --n) AddCode(table, "C" + std::to_string(n * 7919 % kRows + 10000), "N", n);
  ASSERT_EQ(table.RecordCount(), kRows);
  ASSERT_TRUE(table.FindKey({Variant("C10600")}));
  const Bookmark mark = table.GetBookmark();
  table.Last();
  table.GotoBookmark(mark);
  EXPECT_EQ(table.FieldByName("Code").AsString(), "C10600");
  table.Delete();
  EXPECT_EQ(table.FieldByName("Code").AsString(), "C10601");
  std::string previous;
  int walked = 0;
  for (table.Last(); !table.Bof(); table.Prior()) {
    const std::string code = table.FieldByName("Code").AsString();
    ASSERT_TRUE(previous.empty() || code < previous) << code << " before " << previous;
    previous = code;
    ++walked;
  }
  EXPECT_EQ(walked, kRows - 1);

  AddCode(table, "A1", "mine", 1);
  table.Edit();
  table.FieldByName("Name").SetAsString("edited");
  table.Post();
  AddCode(table, "A2", "mine", 2);
  Query update;
  update.SetSQL("UPDATE `Codes` SET `Name` = 'theirs', `Qty` = 7 WHERE `Code` = 'A2'");
  update.ExecSQL();
  table.Edit();
  EXPECT_EQ(table.FieldByName("Name").AsString(), "theirs");
  table.FieldByName("Price").SetAsFloat(2.5);
  table.Post();
  db->Commit();
  Table check("Codes");
  check.Open();
  ASSERT_TRUE(check.FindKey({Variant("A1")}));
  EXPECT_EQ(check.FieldByName("Name").AsString(), "edited");
  ASSERT_TRUE(check.FindKey({Variant("A2")}));
  EXPECT_EQ(check.FieldByName("Name").AsString(), "theirs");
  EXPECT_EQ(check.FieldByName("Qty").AsInteger(), 7);
  EXPECT_EQ(check.FieldByName("Price").AsFloat(), 2.5);
  EXPECT_EQ(check.RecordCount(), kRows + 1);

  // A fresh cursor streams the rows; those it passed, kept packed, are found
  // again going back, by bookmark and by record number.
  Table walk("Codes");
  walk.Open();
  Bookmark at700;
  std::vector<std::string> codes;
  for (; !walk.Eof(); walk.Next()) {
    codes.push_back(walk.FieldByName("Code").AsString());
    if (codes.size() == 700) at700 = walk.GetBookmark();
  }
  ASSERT_EQ(codes.size(), static_cast<std::size_t>(kRows + 1));
  for (std::size_t i = codes.size(); i-- > 0; walk.Prior())
    ASSERT_EQ(walk.FieldByName("Code").AsString(), codes[i]) << "row " << i;
  walk.GotoBookmark(at700);
  EXPECT_EQ(walk.RecNo(), 700);
  EXPECT_EQ(walk.FieldByName("Code").AsString(), codes[699]);
  walk.SetRecNo(1030);
  EXPECT_EQ(walk.FieldByName("Code").AsString(), codes[1029]);
}

// The cursor's block list of rows against a plain vector doing the same
// inserts and removals, across block splits and emptied blocks.
RowData Numbered(std::int64_t n) { return RowData({DbValue::Integer(n)}); }

void ExpectSame(const RowList& list, const std::vector<std::int64_t>& model) {
  ASSERT_EQ(list.Size(), model.size());
  EXPECT_EQ(list.Empty(), model.empty());
  // Front to back (a walk) and back to front (Prior), so both lookups are checked.
  for (std::size_t i = 0; i < model.size(); ++i) ASSERT_EQ(list[i].Get(0).Int, model[i]) << "row " << i;
  for (std::size_t i = model.size(); i-- > 0;) ASSERT_EQ(list[i].Get(0).Int, model[i]) << "row " << i;
}

TEST(RowListTest, InsertsAndRemovalsAnywhereKeepTheOrderOfAVector) {
  RowList list;
  std::vector<std::int64_t> model;
  std::mt19937 random(90);
  std::int64_t next = 0;
  // Appends, then puts in the middle until blocks split, then removals until
  // blocks empty, then both mixed.
  for (int i = 0; i < 1500; ++i) {
    list.Append(Numbered(next));
    model.push_back(next++);
  }
  for (int i = 0; i < 3000; ++i) {
    const std::size_t at = random() % (model.size() + 1);
    list.InsertAt(at, Numbered(next));
    model.insert(model.begin() + static_cast<std::ptrdiff_t>(at), next++);
  }
  ExpectSame(list, model);
  for (int i = 0; i < 4000; ++i) {
    const std::size_t at = i % 3 == 0 ? 0 : random() % model.size();
    list.EraseAt(at);
    model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
  }
  ExpectSame(list, model);
  for (int i = 0; i < 5000; ++i) {
    if (random() % 3 == 0 && !model.empty()) {
      const std::size_t at = random() % model.size();
      list.EraseAt(at);
      model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
    } else {
      const std::size_t at = random() % (model.size() + 1);
      list.InsertAt(at, Numbered(next));
      model.insert(model.begin() + static_cast<std::ptrdiff_t>(at), next++);
    }
    if (i % 997 == 0) ExpectSame(list, model);
  }
  ExpectSame(list, model);

  std::vector<RowData> all = list.TakeAll();
  EXPECT_TRUE(list.Empty());
  ASSERT_EQ(all.size(), model.size());
  std::erase_if(all, [](const RowData& row) { return row.Get(0).Int % 2 == 0; });
  std::erase_if(model, [](std::int64_t n) { return n % 2 == 0; });
  list.Assign(std::move(all));
  ExpectSame(list, model);
  while (!model.empty()) {
    list.EraseAt(model.size() - 1);
    model.pop_back();
  }
  ExpectSame(list, model);
  list.InsertAt(0, Numbered(7));
  EXPECT_EQ(list[0].Get(0).Int, 7);
}

// Rows a stream passed, kept packed as their row numbers, read as the rows
// they stand for, also among full rows and after inserts and removals in
// their block.
TEST(RowListTest, PackedIdentitiesReadAsTheirRows) {
  RowList list;
  std::vector<std::int64_t> model;
  for (std::int64_t n = 0; n < 1300; ++n) {
    if (n >= 600 && n < 650)
      list.Append(Numbered(n));
    else
      list.AppendIdentity(n);
    model.push_back(n);
  }
  ExpectSame(list, model);
  ASSERT_EQ(list[1299].Size(), 1U);
  EXPECT_EQ(list[1299].Get(0).Type, DbType::Integer);
  RowList packed;
  for (std::int64_t n = 0; n < 1600; ++n) packed.AppendIdentity(n * 3);
  packed.InsertAt(100, Numbered(-1));
  packed.EraseAt(650);
  packed.Append(Numbered(-2));
  std::vector<std::int64_t> expected;
  for (std::int64_t n = 0; n < 1600; ++n) expected.push_back(n * 3);
  expected.insert(expected.begin() + 100, -1);
  expected.erase(expected.begin() + 650);
  expected.push_back(-2);
  std::vector<RowData> all = packed.TakeAll();
  ASSERT_EQ(all.size(), expected.size());
  for (std::size_t i = 0; i < all.size(); ++i) ASSERT_EQ(all[i].Get(0).Int, expected[i]) << "row " << i;
}

// A row reads back every value it was built from, whichever width its
// offsets take (rows of up to 255 bytes, up to 65,535 and beyond), built at
// once, column by column or in storage of the caller's, where it reads the
// bytes in place; a copy holds its own.
TEST(RowListTest, RowsReadBackTheirValuesAtEveryOffsetWidth) {
  for (std::size_t text : {std::size_t{10}, std::size_t{300}, std::size_t{70000}}) {
    const std::vector<DbValue> values = {
        DbValue::Integer(-7), DbValue::Null(),   DbValue::Text(std::string(text, 'x')),
        DbValue::Float(2.5),  DbValue::Text(""), DbValue::Blob(std::string("\0b", 2)),
        DbValue::Null()};
    RowData::Builder builder(values.size());
    for (const DbValue& value : values) builder.Add(ViewOf(value));
    std::vector<DbValueView> views;
    for (const DbValue& value : values) views.push_back(ViewOf(value));
    std::string storage(RowData::EncodedSize(views.data(), views.size()), '\0');
    RowData placed = RowData::Place(storage.data(), storage.size(), views.data(), views.size());
    EXPECT_EQ(placed.Get(2).Bytes.data(), storage.data() + storage.size() - text - 10);
    const RowData copy = placed;
    storage.assign(storage.size(), '?');
    const RowData rows[] = {RowData(values), builder.Finish(), copy};
    for (const RowData& row : rows) {
      ASSERT_EQ(row.Size(), values.size());
      for (std::size_t c = 0; c < values.size(); ++c) {
        EXPECT_EQ(row.Get(c).Type, values[c].Type) << text << " column " << c;
        EXPECT_TRUE(row.Get(c).ToValue() == values[c]) << text << " column " << c;
      }
      EXPECT_EQ(row.Unpack(), values);
      // All at once as one by one, Null past the row's columns.
      std::vector<DbValueView> all(values.size() + 2);
      row.GetAll(all.data(), all.size());
      for (std::size_t c = 0; c < values.size(); ++c) {
        EXPECT_EQ(all[c].Type, values[c].Type) << text << " column " << c;
        EXPECT_TRUE(all[c].ToValue() == values[c]) << text << " column " << c;
        EXPECT_EQ(all[c].Bytes.data(), row.Get(c).Bytes.data()) << text << " column " << c;
      }
      EXPECT_TRUE(all[values.size()].IsNull() && all[values.size() + 1].IsNull());
    }
  }
  DbValueView none[2] = {ViewOf(DbValue::Integer(1)), ViewOf(DbValue::Integer(2))};
  RowData().GetAll(none, 2);
  EXPECT_TRUE(none[0].IsNull() && none[1].IsNull());
}

INSTANTIATE_TEST_SUITE_P(Engines, TableTest, ::testing::Values("SQLite", "MariaDB"), EngineName);

}  // namespace
}  // namespace vyr::test
