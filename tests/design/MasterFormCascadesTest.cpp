/*
 * Checks that a change to a form or dictionary number reaches the rows that depend on it and
 * leaves the others alone. CB20 holds the forms, CB23 their entries and CB24 their placed fields,
 * while CB21 and CB22 define entries and fields by number. Two nearly equal forms give the tests
 * rows that must change beside rows that must not. Results are read back from the tables with SQL.
 */
#include <gtest/gtest.h>

#include "design/MasterFormCascades.h"
#include "design/MasterFormFixture.h"
#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

using namespace literals;
using Numbers = std::vector<std::int64_t>;

// Two Item forms sharing dictionary entry 21700 and item fields 12 and 5.
class MasterFormCascadesTest : public test::MasterFormFixture {
 protected:
  void SetUp() override {
    MasterFormFixture::SetUp();
    AddRow("CB21", {{"EntryNo", 21700}, {"EntryName", "收貨人"_b5}});
    // Field 12 is defined for both types, so the number alone does not identify a field; the type
    // belongs to the key.
    for (const char* type : {"I", "P"})
      AddRow("CB22", {{"Type", type}, {"FieldNo", 12}, {"FieldName", "品名"_b5}, {"FieldLength", 40}});
    AddRow("CB22", {{"Type", "I"}, {"FieldNo", 5}, {"FieldName", "數量"_b5}, {"FieldLength", 12}});
    for (int form : {100, 200}) {
      AddRow("CB20", {{"FormNo", form}, {"FormName", "F" + std::to_string(form)}, {"FormType", "I"}});
      AddRow("CB23", {{"FormNo", form}, {"SEQ", 10}, {"EntryNo", 21700}, {"EntryName", "A"}, {"Type", "E"}});
      AddRow("CB23",
             {{"FormNo", form}, {"SEQ", 20}, {"EntryNo", 11001}, {"EntryName", "<Item>"}, {"Type", "I"}});
      AddRow("CB24", {{"FormNo", form},
                      {"EntryNo", 11001},
                      {"SEQ", 10},
                      {"Type", "I"},
                      {"FieldNo", 12},
                      {"FieldName", "X"}});
    }
    // Only form 200 gets a second field, so a field count of 1 or 2 tells the two forms apart.
    AddRow("CB24", {{"FormNo", 200},
                    {"EntryNo", 11001},
                    {"SEQ", 20},
                    {"Type", "I"},
                    {"FieldNo", 5},
                    {"FieldName", "Y"}});
  }
};

TEST_F(MasterFormCascadesTest, RenumberingAFormMovesItsEntriesAndFieldsOnly) {
  RenumberFormRows(Work(), 100, 150);
  EXPECT_EQ(IntColumn("Select Count(*) From `CB23` Where `FormNo` = 150"), Numbers{2});
  EXPECT_EQ(IntColumn("Select Count(*) From `CB24` Where `FormNo` = 150"), Numbers{1});
  EXPECT_EQ(IntColumn("Select Count(*) From `CB24` Where `FormNo` = 200"), Numbers{2});
  // Zero is not taken as a new number: the rows stay with form 150 and are not gathered under form
  // 0.
  RenumberFormRows(Work(), 150, 0);
  EXPECT_EQ(IntColumn("Select Count(*) From `CB23` Where `FormNo` = 150"), Numbers{2});
}

// An entry that refers to another is tied to the dictionary by its reference and not by its own
// number. In row 30 the reference 21700 therefore becomes 21710. Row 40 has 21700 as its own
// number but refers to 30000, so it keeps 21700.
TEST_F(MasterFormCascadesTest, RenumberingADictionaryEntryKeepsRowsWithTheirOwnReference) {
  AddRow("CB23", {{"FormNo", 100},
                  {"SEQ", 30},
                  {"EntryNo", 30000},
                  {"EntryName", "B"},
                  {"Type", "E"},
                  {"RefEntryNo", 21700}});
  AddRow("CB23", {{"FormNo", 100},
                  {"SEQ", 40},
                  {"EntryNo", 21700},
                  {"EntryName", "C"},
                  {"Type", "E"},
                  {"RefEntryNo", 30000}});
  RenumberDictionaryEntry(Work(), 21700, 21710);
  // The dictionary is shared by all forms, so the entry is renumbered in form 100 and in form 200.
  EXPECT_EQ(IntColumn("Select `EntryNo` From `CB23` Where `EntryName` = 'A' Order by `FormNo`"),
            (Numbers{21710, 21710}));
  EXPECT_EQ(IntColumn("Select `RefEntryNo` From `CB23` Where `SEQ` = 30"), Numbers{21710});
  EXPECT_EQ(IntColumn("Select `EntryNo` From `CB23` Where `SEQ` = 40"), Numbers{21700});
}

TEST_F(MasterFormCascadesTest, RenumberingAFieldMovesThatTypeOnly) {
  AddRow("CB20", {{"FormNo", 300}, {"FormName", "PKG"}, {"FormType", "P"}});
  AddRow(
      "CB24",
      {{"FormNo", 300}, {"EntryNo", 11002}, {"SEQ", 10}, {"Type", "P"}, {"FieldNo", 12}, {"FieldName", "X"}});
  RenumberDictionaryField(Work(), "I", 12, 14);
  EXPECT_EQ(IntColumn("Select `FieldNo` From `CB24` Where `SEQ` = 10 Order by `FormNo`"),
            (Numbers{14, 14, 12}));
}

TEST_F(MasterFormCascadesTest, ABodyTypeChangeMovesTheBodyEntryAndFields) {
  // The body entry gets both the new type and the matching name, and the form's placed fields
  // change type with it. Form 200 has the same body type and must keep its two fields.
  ChangeFormBodyType(Work(), 100, "I", "P");
  Query entry(Work());
  entry.SetSQL("Select `Type`, `EntryName` From `CB23` Where `FormNo` = 100 and `SEQ` = 20");
  entry.Open();
  EXPECT_EQ(entry.FieldByName("Type").AsString(), "P");
  EXPECT_EQ(entry.FieldByName("EntryName").AsString(), "<Pakg>");
  EXPECT_EQ(IntColumn("Select Count(*) From `CB24` Where `FormNo` = 100 and `Type` = 'P'"), Numbers{1});
  EXPECT_EQ(IntColumn("Select Count(*) From `CB24` Where `FormNo` = 200 and `Type` = 'I'"), Numbers{2});
}

TEST_F(MasterFormCascadesTest, UseCountsAndFormDeletion) {
  AddRow("CB23", {{"FormNo", 200},
                  {"SEQ", 30},
                  {"EntryNo", 30000},
                  {"EntryName", "B"},
                  {"Type", "E"},
                  {"RefEntryNo", 21700}});
  // Both ways of using an entry count: two rows have 21700 as their own number and the added row
  // refers to it, which makes 3.
  EXPECT_EQ(CountDictionaryEntryUses(Work(), 21700), 3);
  EXPECT_EQ(CountBodyFieldUses(Work(), "I", 12), 2);
  // Field 12 of type P is defined in CB22 but placed on no form; a definition is not a use.
  EXPECT_EQ(CountBodyFieldUses(Work(), "P", 12), 0);
  DeleteFormRows(Work(), 200);
  EXPECT_EQ(IntColumn("Select Count(*) From `CB23` Where `FormNo` = 200"), Numbers{0});
  EXPECT_EQ(IntColumn("Select Count(*) From `CB24` Where `FormNo` = 200"), Numbers{0});
  EXPECT_EQ(IntColumn("Select Count(*) From `CB24` Where `FormNo` = 100"), Numbers{1});
}

TEST_F(MasterFormCascadesTest, DictionaryNamesFollowReferencesAndACycleEnds) {
  // 30000 refers to 31000, which refers back to 30000: the walk stops there.
  AddRow("CB23", {{"FormNo", 100},
                  {"SEQ", 30},
                  {"EntryNo", 30000},
                  {"EntryName", "B"},
                  {"Type", "E"},
                  {"RefEntryNo", 31000}});
  AddRow("CB23", {{"FormNo", 200},
                  {"SEQ", 30},
                  {"EntryNo", 31000},
                  {"EntryName", "C"},
                  {"Type", "E"},
                  {"RefEntryNo", 30000}});
  AddRow("CB23", {{"FormNo", 100},
                  {"SEQ", 40},
                  {"EntryNo", 32000},
                  {"EntryName", "D"},
                  {"Type", "E"},
                  {"RefEntryNo", 21700}});
  // From 31000 the walk goes to 30000 and back to 31000, where it ends. A number without a
  // reference, such as 21700, is its own end.
  EXPECT_EQ(ReferenceChainEnd(Work(), 31000), 31000);
  EXPECT_EQ(ReferenceChainEnd(Work(), 21700), 21700);
  UseDictionaryNames(Work(), 100);
  Query names(Work());
  names.SetSQL("Select `EntryName` From `CB23` Where `FormNo` = 100 Order by `SEQ`");
  names.Open();
  std::vector<std::string> seen;
  for (names.First(); !names.Eof(); names.Next()) seen.push_back(names.FieldByName("EntryName").AsString());
  // Row 40 gets the name of entry 21700 through its reference. Entry 11001 and the cycle of row 30
  // lead to no dictionary row, so "<Item>" and "B" are kept rather than emptied.
  EXPECT_EQ(seen, (std::vector<std::string>{"收貨人"_b5, "<Item>", "B", "收貨人"_b5}));
  EXPECT_EQ(IntColumn("Select Count(*) From `CB24` Where `FormNo` = 100 and `FieldName` = 'X'"), Numbers{0});
}

}  // namespace
}  // namespace vyr
