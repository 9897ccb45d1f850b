#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "common/Global.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "print/composer/ComposerFixture.h"
#include "print/composer/FormComposition.h"
#include "print/composer/FormTemplates.h"
#include "print/composer/PrintRow.h"
#include "print/composer/PrintRows.h"
#include "print/composer/RowFilterPasses.h"
#include "print/composer/WrapPasses.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

using namespace literals;
using test::ColumnValues;

// Print data in memory: F1 the marker, F2 the goods name, then the columns
// named; each row lists its values in that order.
PrintRows RowsOf(const std::vector<std::vector<std::string>>& values,
                 const std::vector<std::string>& extra = {}) {
  PrintRows rows;
  rows.MarkColumn = "F1";
  rows.Columns = {"F1", "F2"};
  rows.Columns.insert(rows.Columns.end(), extra.begin(), extra.end());
  rows.Sizes.assign(rows.Columns.size(), 40);
  for (const auto& line : values) {
    PrintRows::Row row(rows.Columns.size());
    for (std::size_t i = 0; i < line.size(); ++i) row[i] = Variant(line[i]);
    rows.Rows.push_back(row);
  }
  return rows;
}

// Each row's cells joined by "|", null cells read as empty.
std::vector<std::string> Cells(const PrintRows& rows) {
  std::vector<std::string> out;
  for (const auto& row : rows.Rows) {
    std::string line;
    for (std::size_t i = 0; i < row.size(); ++i) line += (i ? "|" : "") + row[i].AsString();
    out.push_back(line);
  }
  return out;
}

BodyFieldParam Field(int fieldNo, int vLine = 1) {
  BodyFieldParam field;
  field.FieldNo = fieldNo;
  field.VLine = vLine;
  return field;
}

class DataPassesTest : public test::ComposerTest {};

TEST_F(DataPassesTest, LongValuesFlowDownTheirItemAndOverflowIntoNewRows) {
  struct Case {
    const char* Name;
    std::vector<std::vector<std::string>> Rows;
    std::vector<std::string> Expected;
  };
  const std::vector<Case> cases = {
      {"three words on a one-row item",
       {{"1", "ALPHABET BRAVOBET CHARLIES", "9"}, {"2", "X", "8"}},
       {"1|ALPHABET|9", "|BRAVOBET|", "|CHARLIES|", "2|X|8"}},
      {"a short second row moves below the pending lines",
       {{"1", "ALPHABET BRAVOBET", "9"}, {"", "SHORT", "7"}},
       {"1|ALPHABET|9", "|BRAVOBET|7", "|SHORT|"}},
      {"a heading of several rows is one group",
       {{"B", "HEADING LONGWORD"}, {"B", "NEXT"}, {"1", "ITEM"}},
       {"B|HEADING|", "B|LONGWORD|", "|NEXT|", "1|ITEM|"}},
  };
  for (const Case& c : cases) {
    PrintRows rows = RowsOf(c.Rows, {"F12"});
    EXPECT_TRUE(WrapPrintRows(rows, {{"F2", 10, {}}})) << c.Name;
    EXPECT_EQ(Cells(rows), c.Expected) << c.Name;
  }
  // Nothing longer than its width: the rows are left as they are.
  PrintRows rows = RowsOf({{"1", "SHORT NAME"}, {"", "NEXT"}});
  EXPECT_FALSE(WrapPrintRows(rows, {{"F2", 10, {}}}));
  EXPECT_EQ(Cells(rows), (std::vector<std::string>{"1|SHORT NAME", "|NEXT"}));
}

TEST_F(DataPassesTest, HeadingGoodsNamesAreEnclosedInUnderscores) {
  struct Case {
    const char* Value;
    const char* Expected;
  };
  for (const Case& c : {Case{"A_B", "_A B_"}, Case{"_ABC_", "_ABC_"}, Case{"__", "__"}, Case{"", ""}}) {
    PrintRows rows = RowsOf({{"B", c.Value}});
    UnderlineBigGoodsNames(rows, {"F2"});
    EXPECT_EQ(rows.Text(0, "F2"), c.Expected) << c.Value;
  }
  // Rows before the first item become headings; a heading's continuation
  // rows are underlined, an item ends the heading.
  PrintRows rows = RowsOf(
      {{"", "TOP"}, {"1", "ITEM"}, {"", "MORE"}, {"B", "HEAD"}, {"", "CONT"}, {"2", "TWO"}, {"", "NEXT"}});
  EXPECT_TRUE(UnderlineBigGoodsNames(rows, UnderlineColumnsOf(rows, "I")));
  EXPECT_EQ(Cells(rows), (std::vector<std::string>{"B|_TOP_", "1|ITEM", "|MORE", "B|_HEAD_", "|_CONT_",
                                                   "2|TWO", "|NEXT"}));
  // Forms of other types have no underline column and underline nothing,
  // their vehicle descriptions included.
  EXPECT_TRUE(UnderlineColumnsOf(rows, "X").empty());
  PrintRows cars = RowsOf({{"B", "HEAD", "CARS"}}, {"CarDesc"});
  EXPECT_FALSE(UnderlineBigGoodsNames(cars, UnderlineColumnsOf(cars, "X")));
  EXPECT_EQ(Cells(cars), std::vector<std::string>{"B|HEAD|CARS"});
}

TEST_F(DataPassesTest, AFailedRewriteKeepsTheOriginalRowsAndSaysSo) {
  Table table("Data", work);
  table.Definition.Fields = {{"F1", FieldKind::String, 10, false}, {"F2", FieldKind::String, 40, true}};
  table.CreateTable();
  table.Open();
  for (const char* name : {"FIRST", "SECOND"}) {
    table.Append();
    table.FieldByName("F1").SetAsString("1");
    table.FieldByName("F2").SetAsString(name);
    table.Post();
  }
  table.Close();
  PrintRows rows;
  ASSERT_TRUE(LoadPrintRows(work, "Data", "F1", rows));
  // A new row without the required name cannot be posted.
  rows.Rows.insert(rows.Rows.begin() + 1, rows.BlankRow());
  rows.Set(0, "F2", "CHANGED");
  EXPECT_FALSE(StorePrintRows(work, "Data", rows));
  ASSERT_EQ(ui->Messages().size(), 1u);
  PrintRows kept;
  ASSERT_TRUE(LoadPrintRows(work, "Data", "F1", kept));
  EXPECT_EQ(Cells(kept), (std::vector<std::string>{"1|FIRST", "1|SECOND"}));
  // A pass that works replaces the rows and adds the columns it made.
  kept.AddColumn("LongDesc", 80);
  kept.Set(1, "LongDesc", "JOINED");
  EXPECT_TRUE(StorePrintRows(work, "Data", kept));
  PrintRows stored;
  ASSERT_TRUE(LoadPrintRows(work, "Data", "F1", stored));
  EXPECT_EQ(Cells(stored), (std::vector<std::string>{"1|FIRST|", "1|SECOND|JOINED"}));
  // Loading into rows held before (three rows of two columns) reuses their
  // storage and keeps none of their cells.
  ASSERT_TRUE(LoadPrintRows(work, "Data", "F1", rows));
  EXPECT_EQ(Cells(rows), Cells(stored));
}

// A row keeps every kind of value as it was given, while cells before and
// after it grow, shrink and turn null, and cells are added at its end.
TEST(PrintRowTest, CellsKeepTheirValuesAsOthersChange) {
  const std::vector<Variant> values = {Variant(),
                                       Variant(std::int64_t{-42}),
                                       Variant(2.5),
                                       Variant(true),
                                       Variant(std::string("\xa4\xa4\xa4\xe5 TEXT")),
                                       Variant::Date(45000),
                                       Variant::Time(0.25),
                                       Variant::DateTime(45000.5),
                                       Variant::Bytes(std::string("\0\1", 2)),
                                       Variant(std::string())};
  PrintRow row;
  row.Assign(values);
  auto expectCells = [&row](const std::vector<Variant>& expected) {
    ASSERT_EQ(row.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(row.Get(i), expected[i]) << i;
      EXPECT_EQ(row.Text(i), expected[i].AsString()) << i;
      EXPECT_EQ(row[i].IsNull(), expected[i].IsNull()) << i;
    }
  };
  expectCells(values);
  std::vector<Variant> now = values;
  for (const auto& [cell, value] : std::vector<std::pair<std::size_t, Variant>>{
           {4, Variant(std::string("A MUCH LONGER TEXT THAN BEFORE"))},
           {0, Variant(std::string("NOW SET"))},
           {4, Variant()},
           {2, Variant(std::string("X"))},
           {9, Variant(std::int64_t{7})}}) {
    row[cell] = value;
    now[cell] = value;
    expectCells(now);
  }
  row.push_back(Variant(std::string("ADDED")));
  row.emplace_back();
  now.push_back(Variant(std::string("ADDED")));
  now.emplace_back();
  expectCells(now);
  PrintRow copy = row;
  copy[1] = Variant(std::string("COPY"));
  expectCells(now);
  EXPECT_EQ(PrintRow(3).Text(2), "");
}

TEST_F(DataPassesTest, EmptyFieldsOfAWholeItemTakeTheirFallbackField) {
  BodyFieldParam target = Field(12);
  target.PrintNo = 13;
  PrintRows rows = RowsOf({{"1", "A", "", "a1"},
                           {"", "", "", "a2"},
                           {"B", "HEAD", "", "h"},
                           {"2", "B", "own", "b1"},
                           {"", "", "", "b2"},
                           {"3", "C", "", "c1"}},
                          {"F12", "F13"});
  EXPECT_TRUE(ApplyPrintNoFallbacks(rows, {Field(2), target}));
  EXPECT_EQ(Cells(rows), (std::vector<std::string>{"1|A|a1|a1", "||a2|a2", "B|HEAD||h", "2|B|own|b1", "|||b2",
                                                   "3|C|c1|c1"}));
}

TEST_F(DataPassesTest, ItemsKeepTheirFirstPrintLinesRows) {
  PrintRows rows = RowsOf({{"B", "H1"},
                           {"", "H2"},
                           {"", "H3"},
                           {"1", "A"},
                           {"", "A2"},
                           {"", "A3"},
                           {"", "A4"},
                           {"", "A5"},
                           {"T", "TOTAL"},
                           {"", "T2"}});
  EXPECT_TRUE(LimitItemLines(rows, 2));
  EXPECT_EQ(Cells(rows), (std::vector<std::string>{"B|H1", "|H2", "|H3", "1|A", "|A2", "T|TOTAL", "|T2"}));
  // Markers that carry down make every continuation row an item row of its own.
  Global.UseOneBigBMark = true;
  PrintRows inherited = RowsOf({{"1", "A"}, {"", "A2"}, {"", "A3"}});
  EXPECT_FALSE(LimitItemLines(inherited, 2));
  Global.UseOneBigBMark = false;
}

TEST_F(DataPassesTest, FreeOfChargeRowsShowTheMarkRightAligned) {
  Global.Roles.IV[26] = "F26";
  Global.Roles.IV[28] = "F28";
  struct Case {
    int Size;
    const char* Expected;
  };
  for (const Case& c : {Case{10, "       FOC"}, Case{20, "      Free of charge"}, Case{2, "FOC"}}) {
    PrintRows rows =
        RowsOf({{"1", "A", " 04 ", "100"}, {"2", "B", "4", "200"}, {"3", "C", "", "300"}}, {"F26", "F28"});
    rows.Sizes[3] = c.Size;
    EXPECT_TRUE(MarkFreeOfCharge(rows));
    EXPECT_EQ(rows.Text(0, "F28"), c.Expected);
    EXPECT_EQ(rows.Text(1, "F28"), "200");
    EXPECT_EQ(rows.Text(2, "F28"), "300");
  }
}

TEST_F(DataPassesTest, DeclarationHeadingsGetABlankRowAfterAnItem) {
  struct Case {
    const char* Mode;
    int GoodsLines;
    bool BlankRow;
  };
  // The goods name starts on the field's second line: three lines fill a
  // block of four, two do not; mode "D" always separates.
  for (const Case& c : {Case{"9", 3, true}, Case{"9", 2, false}, Case{"D", 2, true}}) {
    std::vector<std::vector<std::string>> values{{"1", "L1"}};
    for (int i = 1; i < c.GoodsLines; ++i) values.push_back({"", "L" + std::to_string(i + 1)});
    values.push_back({"", ""});
    values.push_back({"B", "HEAD"});
    PrintRows rows = RowsOf(values);
    EXPECT_EQ(SeparateDeclarationHeadings(rows, {Field(2, 2)}, "I", c.Mode), c.BlankRow) << c.Mode;
    const std::size_t heading = rows.Rows.size() - 1;
    EXPECT_EQ(rows.Text(heading, "F2"), "HEAD");
    EXPECT_EQ(rows.Marker(heading - 1) == "B" && rows.Text(heading - 1, "F2").empty(), c.BlankRow) << c.Mode;
  }
}

TEST_F(DataPassesTest, RowsWithNothingPrintedAreRemoved) {
  PrintRows rows =
      RowsOf({{"1", "A", ""}, {"2", "", ""}, {"", "", "5"}, {"T", "", ""}, {"", "   ", ""}}, {"F12"});
  EXPECT_TRUE(RemoveBlankRows(rows, {Field(2), Field(12)}, "I"));
  EXPECT_EQ(Cells(rows), (std::vector<std::string>{"1|A|", "||5"}));
  // The goods name prints its joined description when there is one.
  PrintRows joined = RowsOf({{"1", "A", "A"}, {"", "", "JOINED"}, {"", "ONLY NAME", ""}}, {"LongDesc"});
  EXPECT_TRUE(RemoveBlankRows(joined, {Field(2)}, "I"));
  EXPECT_EQ(Cells(joined), (std::vector<std::string>{"1|A|A", "||JOINED"}));
}

TEST_F(DataPassesTest, ARowIsBlankWhenNothingItPrintsHasAValue) {
  // Fields 12 and 13 hold what prints: the addition code after the tax
  // field, a carton number of only "#", a goods name of a trade-facilitation
  // table printed from its added-print column.
  Global.Settings.Switches["PrintAdditionCode"] = true;
  Global.Roles.IV[14] = "F12";
  Global.Roles.IV[90] = "F13";
  Global.Roles.PK[1] = "F12";
  BodyFieldParam addedPrint = Field(12);
  addedPrint.AddedPrintColumn = "F13";
  struct Case {
    const char* Name;
    std::string FormType;
    BodyFieldParam Printed;
    std::vector<std::string> Row;  // F1, F2, F12, F13
    bool Kept;
  };
  const std::vector<Case> cases = {
      {"addition code alone", "I", Field(12), {"", "", "", "ADD"}, true},
      {"no addition code", "I", Field(12), {"", "", "", ""}, false},
      {"carton number of only #", "P", Field(12), {"", "", "#", ""}, false},
      {"carton number", "P", Field(12), {"", "", "#1", ""}, true},
      {"added-print column of the goods name", "X", addedPrint, {"", "", "", "MORE"}, true},
      {"goods name without its added-print column", "X", addedPrint, {"", "", "NAME", ""}, false},
  };
  for (const Case& c : cases) {
    BodyFieldParam printed = c.Printed;
    if (c.FormType == "X") printed.FieldNo = 170;
    PrintRows rows = RowsOf({c.Row}, {c.FormType == "X" ? "F170" : "F12", "F13"});
    RemoveBlankRows(rows, {printed}, c.FormType);
    EXPECT_EQ(rows.Rows.size(), c.Kept ? 1u : 0u) << c.Name;
  }
}

// Through the composer: an item form with its body at 100 mm.
class DataPassesComposerTest : public test::ComposerTest {
 protected:
  void ItemForm(const ColumnValues& columns, const ColumnValues& goods = {}) {
    ColumnValues values{{"LineHeight", Variant(5.0)}, {"BodyHeight", Variant(60.0)}};
    for (const auto& [key, value] : columns) values[key] = value;
    AddForm(1, "INV", values);
    AddEntry(1, 1,
             {{"Attribute", Variant(std::string("B"))},
              {"Type", Variant(std::string("I"))},
              {"VPos", Variant(100.0)}});
    ColumnValues name{{"HPos", Variant(30.0)}};
    for (const auto& [key, value] : goods) name[key] = value;
    AddField(1, 2, name);
  }
  void TearDown() override {
    InstallHook(&ComposerChoiceHooks::RecomputePrintTotals, nullptr);
    test::ComposerTest::TearDown();
  }
};

TEST_F(DataPassesComposerTest, WrappedGoodsNamesPrintALineARow) {
  ItemForm({}, {{"WordWrap", Variant(true)}, {"PrintWidth", Variant(10.0)}});
  AddItem(work, {"1", "ALPHABET BRAVOBET CHARLIES"});
  auto composer = NewComposer({"INV"});
  ASSERT_TRUE(composer->ComposePages());
  EXPECT_EQ(PageTexts(*composer, 1), (std::vector<std::string>{"ALPHABET", "BRAVOBET", "CHARLIES"}));
  // The data file's own rows stay as they were.
  Table item("Item", work);
  item.Open();
  EXPECT_EQ(item.RecordCount(), 1);
}

TEST_F(DataPassesComposerTest, BigHeadingsPrintUnderlinedInAWidenedColumn) {
  ItemForm({});
  Global.BigBPrintUnderline = true;
  // A heading as wide as the goods-name column still fits with its underscores.
  Table item("Item", work);
  item.Open();
  const std::string full(static_cast<std::size_t>(item.FieldByName("F2").Size()), 'H');
  item.Close();
  AddItem(work, {"B", full});
  AddItem(work, {"1", "ITEM"});
  auto composer = NewComposer({"INV"});
  ASSERT_TRUE(composer->ComposePages());
  Global.BigBPrintUnderline = false;
  // The underscores mark the text the item writers underline.
  EXPECT_EQ(PageTexts(*composer, 1), (std::vector<std::string>{"_" + full + "_", "ITEM"}));
}

TEST_F(DataPassesComposerTest, ExcludedItemsAreLeftOutAndTheTotalsSummedAgain) {
  ItemForm({{"NullCondition", Variant(static_cast<std::int64_t>(12))}, {"PrintTotal", Variant(true)}});
  std::vector<std::string> recomputed;
  InstallHook(&ComposerChoiceHooks::RecomputePrintTotals,
              [&](const std::string& bodyType, const std::string& folder, const std::string& table) {
                recomputed = {bodyType, folder == work ? "work" : folder, table};
              });
  AddItem(work, {"1", "KEPT", "5"});
  AddItem(work, {"2", "LEFT OUT", ""});
  AddItem(work, {"", "ITS SECOND ROW", ""});
  AddItem(work, {"T", "TOTAL", "5"});
  auto composer = NewComposer({"INV"});
  ASSERT_TRUE(composer->ComposePages());
  EXPECT_EQ(PageTexts(*composer, 1), (std::vector<std::string>{"KEPT", "TOTAL"}));
  EXPECT_EQ(recomputed, (std::vector<std::string>{"I", "work", "PrevFrmTempDB.DB"}));
}

// Rows a pass changed, kept in memory as storing and loading them would give
// them, read the same as rows stored and loaded: texts cut to their width
// (a Big5 character is not split), empty texts null, a number given as text
// a number, rows marked "-" gone, and the columns added or widened at the end.
class HeldPrintRowsTest : public test::DbEngineTest {};

TEST_P(HeldPrintRowsTest, ReadAsStoredAndLoadedAgain) {
  Table table("Data", "VYR");
  table.Definition.Fields = {{"F1", FieldKind::String, 10, false},
                             {"F2", FieldKind::String, 8, false},
                             {"F3", FieldKind::String, 6, false},
                             {"N", FieldKind::Integer, 0, false}};
  table.CreateTable();
  table.Open();
  for (const char* mark : {"1", "", "2", ""}) {
    table.Append();
    table.FieldByName("F1").SetAsString(mark);
    table.FieldByName("F2").SetAsString("NAME");
    table.FieldByName("F3").SetAsString("X");
    table.FieldByName("N").SetAsInteger(5);
    table.Post();
  }
  table.Close();
  PrintRows rows;
  std::vector<FieldDef> defs;
  ASSERT_TRUE(LoadPrintRows("VYR", "Data", "F1", rows, &defs));
  rows.Set(0, "F2", "A TEXT LONGER THAN ITS FIELD");
  rows.Set(1, "F2", "ABCDEFG" + "中"_b5);
  rows.Set(0, "F3", "");
  rows.Rows[1].Set(static_cast<std::size_t>(rows.ColumnIndex("N")), Variant(std::string("12")));
  rows.Set(2, "F1", "-");
  rows.Rows.insert(rows.Rows.begin() + 3, rows.BlankRow());
  rows.AddColumn("LongDesc", 80);
  rows.Set(3, "LongDesc", "JOINED");
  rows.Sizes[static_cast<std::size_t>(rows.ColumnIndex("F3"))] = 10;
  rows.Set(1, "F3", "TEN CHARS!");

  PrintRows held = rows;
  ASSERT_TRUE(KeepPrintRowsAsStored(held, defs));
  ASSERT_TRUE(StorePrintRows("VYR", "Data", rows));
  PrintRows loaded;
  std::vector<FieldDef> stored;
  ASSERT_TRUE(LoadPrintRows("VYR", "Data", "F1", loaded, &stored));
  EXPECT_EQ(held.Columns, (std::vector<std::string>{"F1", "F2", "N", "F3", "LongDesc"}));
  EXPECT_EQ(held.Columns, loaded.Columns);
  EXPECT_EQ(held.Sizes, loaded.Sizes);
  ASSERT_EQ(defs.size(), stored.size());
  for (std::size_t i = 0; i < defs.size(); ++i) EXPECT_EQ(defs[i].Kind, stored[i].Kind) << i;
  ASSERT_EQ(held.Rows.size(), loaded.Rows.size());
  for (std::size_t r = 0; r < held.Rows.size(); ++r) {
    for (std::size_t c = 0; c < held.Columns.size(); ++c)
      EXPECT_EQ(held.Rows[r].Get(c), loaded.Rows[r].Get(c)) << r << " " << held.Columns[c];
  }
  EXPECT_EQ(Cells(held), (std::vector<std::string>{"1|A TEXT L|5||", "|ABCDEFG|12|TEN CHARS!|", "||||JOINED",
                                                   "|NAME|5|X|"}));
}

INSTANTIATE_TEST_SUITE_P(Engines, HeldPrintRowsTest, ::testing::Values("Local", "MariaDB"), test::EngineName);

}  // namespace
}  // namespace vyr
