/*
 * Runs the rules that rename, renumber, retype, delete, copy, check and date sub-form rows against
 * real tables on disk. The fixture keeps two folders side by side: Work() holds the master form in
 * CB20 to CB24, and library_ holds the sub-forms in the tables ending in L. A test changes library
 * rows through one rule and reads them back with a fresh query, so it sees what was stored.
 * Messages to the user are collected in ui, and Global.LibraryFormatDate carries the date that a
 * copy may raise.
 */
#include "design/SubFormRules.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/Global.h"
#include "design/MasterFormFixture.h"
#include "formats/sublibrary/SubLibraryTables.h"

namespace vyr {
namespace {

using Numbers = std::vector<std::int64_t>;

// A library beside the master form: sub-forms INV of forms 101 and 102 (as
// an import may bring them), each with an item and a field.
class SubFormRulesTest : public test::MasterFormFixture {
 protected:
  void SetUp() override {
    MasterFormFixture::SetUp();
    library_ = Folder() + "lib/";
    std::filesystem::create_directories(ToFsPath(library_));
    CreateDBLTables(library_);
    AddRow("CB20", {{"FormNo", 101}, {"FormName", "INVOICE"}, {"FormType", "I"}});
    AddRow("CB23", {{"FormNo", 101}, {"SEQ", 1}, {"EntryNo", 5}, {"Type", "E"}});
    // Entry 11001 is the item of the form, and the CB24 row below ties field 6 to it by the same
    // FormNo and EntryNo.
    AddRow("CB23", {{"FormNo", 101}, {"SEQ", 2}, {"EntryNo", 11001}, {"Type", "I"}});
    AddRow("CB24", {{"FormNo", 101}, {"EntryNo", 11001}, {"SEQ", 1}, {"Type", "I"}, {"FieldNo", 6}});
    AddRow("CB22", {{"Type", "I"}, {"FieldNo", 6}, {"FieldName", "QTY"}});
    AddRow("CB22", {{"Type", "P"}, {"FieldNo", 7}, {"FieldName", "CTN"}});
    // Both forms get a sub-form with the same name, so a rule that filters by name alone would
    // change two rows and be noticed.
    for (int formNo : {101, 102}) {
      AddLib("CB20L", {{"FormNo", formNo}, {"FormName", "INV"}, {"FormType", "I"}});
      AddLib("CB23L",
             {{"FormNo", formNo}, {"FormName", "INV"}, {"SEQ", 1}, {"EntryNo", 11001}, {"Type", "I"}});
      AddLib("CB24L", {{"FormNo", formNo},
                       {"FormName", "INV"},
                       {"EntryNo", 11001},
                       {"SEQ", 1},
                       {"Type", "I"},
                       {"FieldNo", 6}});
    }
  }
  // Appends and posts one library row through its own table object; the tables must already exist.
  // Columns that are not listed are left as Append makes them.
  void AddLib(const std::string& table, const test::Columns& columns) {
    Table open(table, library_);
    open.Open();
    open.Append();
    for (const auto& [name, value] : columns) open.FieldByName(name).SetValue(value);
    open.Post();
  }
  // Returns the first column of each row in query order, so a caller that compares several numbers
  // needs an Order By in its SQL.
  Numbers LibInts(const std::string& sql) {
    Query query(library_);
    query.SetSQL(sql);
    query.Open();
    Numbers numbers;
    for (query.First(); !query.Eof(); query.Next()) numbers.push_back(query.Fields(0).AsInteger());
    return numbers;
  }
  std::string library_;
};

TEST_F(SubFormRulesTest, CascadesTouchOnlyTheSubFormOfThatNameAndNumber) {
  // The quote in the new name only gets through if the rule escapes it; the query below doubles it
  // for the same reason.
  RenameSubFormRows(library_, "INV", "IN'V", 101);
  EXPECT_EQ(LibInts("Select `FormNo` From `CB23L` Where `FormName` = 'IN''V'"), Numbers{101});
  // The field rows followed the rename too: of the two INV rows in CB24L only that of form 102 is
  // left.
  EXPECT_EQ(LibInts("Select `FormNo` From `CB24L` Where `FormName` = 'INV'"), Numbers{102});
  RetypeSubFormRows(library_, "INV", 102, "I", "P");
  EXPECT_EQ(LibInts("Select `FormNo` From `CB24L` Where `Type` = 'P'"), Numbers{102});
  DeleteSubFormRows(library_, "IN'V", 101);
  EXPECT_EQ(LibInts("Select `FormNo` From `CB23L` Order By `FormNo`"), Numbers{102});
  EXPECT_EQ(LibInts("Select `FormNo` From `CB24L` Order By `FormNo`"), Numbers{102});
  // An import that would bring a third INV is refused on this answer.
  EXPECT_TRUE(SubFormNameTaken(library_, "INV", 103));
  // Number 103 has no rows of its own here, so the answer above comes from an INV under another
  // number; a name that no sub-form has is free.
  EXPECT_FALSE(SubFormNameTaken(library_, "OTHER", 103));
}

TEST_F(SubFormRulesTest, AFirstStoreCopiesTheMasterFormsItemsAndFieldsThroughTheirRules) {
  // Gives entry 5 its dictionary row. None is added here for item 11001, which is expected in the
  // copy all the same.
  AddRow("CB21", {{"EntryNo", 5}, {"EntryName", "DATE"}});
  // Entry 9 is in no dictionary, field 8 has no definition: both stay behind.
  AddRow("CB23", {{"FormNo", 101}, {"SEQ", 3}, {"EntryNo", 9}, {"Type", "E"}});
  AddRow(
      "CB24",
      {{"FormNo", 101}, {"EntryNo", 11001}, {"SEQ", 2}, {"Type", "I"}, {"FieldNo", 8}, {"FieldName", "GW"}});
  {
    // The inner scope ends this table object before the copy reads CB24. SEQ 1 is the row of field
    // 6, SEQ 2 that of field 8.
    Table fields("CB24", Work());
    fields.Open();
    ASSERT_TRUE(fields.Locate("SEQ", {Variant(std::int64_t{1})}));
    fields.Edit();
    fields.FieldByName("FieldName").SetAsString("QTY");
    fields.FieldByName("Underline").SetAsBoolean(false);
    fields.Post();
  }
  // Starts below 0980728, so that the raise checked at the end can be seen.
  Global.LibraryFormatDate = "0950101";
  // The three rows are entries 5 and 11001 and field 6; entry 9 and field 8 are not counted.
  EXPECT_EQ(CopyMasterFormIntoSubForm(library_, Work(), "NEW", 101), 3);
  EXPECT_EQ(LibInts("Select `EntryNo` From `CB23L` Where `FormName` = 'NEW' Order By `SEQ`"),
            (Numbers{5, 11001}));
  EXPECT_EQ(LibInts("Select `FieldNo` From `CB24L` Where `FormName` = 'NEW'"), Numbers{6});
  // One message for each row left behind, the entry before the field.
  const std::vector<std::string> shown = ui->Texts();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], "[9] 項次號碼在主表單檔的項次總表中找不到 !");
  EXPECT_EQ(shown[1], "(8) 沒有這個欄位號碼 !");
  // The copied field prints without underline: the library is saved in a format that keeps it.
  EXPECT_EQ(Global.LibraryFormatDate, "0980728");
}

TEST_F(SubFormRulesTest, ANewNumberTakesTheSubFormsItemsAndFieldsAlong) {
  // Form 101 becomes 103 in both tables, while the INV of form 102 keeps its number although the
  // name is the same.
  RenumberSubFormRows(library_, "INV", 101, 103);
  EXPECT_EQ(LibInts("Select `FormNo` From `CB23L` Order By `FormNo`"), (Numbers{102, 103}));
  EXPECT_EQ(LibInts("Select `FormNo` From `CB24L` Order By `FormNo`"), (Numbers{102, 103}));
}

TEST_F(SubFormRulesTest, AStoredSubFormNeedsANameItsFormAndDefinitionsOfANewBodyType) {
  Table forms("CB20L", library_);
  forms.Open();
  ASSERT_TRUE(forms.Locate("FormNo", {Variant(std::int64_t{101})}));
  // The row stays in edit state for the whole test and is never posted. The check reads the
  // changed values from it, and Cancel drops them at the end.
  forms.Edit();
  EXPECT_TRUE(CheckSubFormBeforeStore(library_, Work(), forms, "I"));
  // The last argument stays I, the type before the edit. Type P defines only field 7, so field 6
  // of this sub-form has no definition there and the store is refused.
  forms.FieldByName("FormType").SetAsString("P");
  EXPECT_FALSE(CheckSubFormBeforeStore(library_, Work(), forms, "I"));
  // The type goes back to I, so this refusal can only come from the number: the master folder is
  // given no form 102.
  forms.FieldByName("FormNo").SetAsInteger(102);
  forms.FieldByName("FormType").SetAsString("I");
  EXPECT_FALSE(CheckSubFormBeforeStore(library_, Work(), forms, "I"));
  // The number is still 102 here, yet only three messages are expected in all: the missing name is
  // reported first and ends the check.
  forms.FieldByName("FormName").SetAsString("");
  EXPECT_FALSE(CheckSubFormBeforeStore(library_, Work(), forms, "I"));
  forms.Cancel();
  const std::vector<std::string> shown = ui->Texts();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0], "表身類別更改後, 欄位號碼[6]\r\n在主表單檔的欄位總表中找不到 !");
  EXPECT_NE(shown[1].find("表單號碼 (102)"), std::string::npos);
  EXPECT_EQ(shown[2], "表單名稱必須先輸入 !");
}

TEST_F(SubFormRulesTest, StoredRowsRaiseTheLibraryFormatDate) {
  // Each case names the one column that is changed and the date which that change alone asks for.
  const struct {
    const char* Table;
    const char* Column;
    Variant Value;
    const char* Date;
  } cases[] = {
      {"CB20L", "ExcelDBName", Variant("X"), "0901008"},
      {"CB20L", "VLinePos", Variant(true), "0950203"},
      {"CB20L", "CombineD", Variant(false), "0970715"},
      {"CB20L", "AddOrgName", Variant(true), "1060302"},
      {"CB23L", "HOffset", Variant(2.0), "0921126"},
      {"CB23L", "Underline", Variant(false), "0980728"},
      {"CB24L", "Mask", Variant(std::string(41, '9')), "0970724"},
      {"CB24L", "PrintNo", Variant(1), "1041023"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Column);
    Table rows(c.Table, library_);
    rows.Open();
    // The appended row is only a buffer for the rule to read. It is cancelled after the checks, so
    // no case leaves a row for the next.
    rows.Append();
    rows.FieldByName("FormName").SetAsString("X");
    // Sets the flags whose false value needs a newer format to true first; otherwise the plain row
    // would already raise the date.
    if (std::string(c.Table) == "CB20L") {
      rows.FieldByName("PrintV").SetAsBoolean(true);
      rows.FieldByName("CombineD").SetAsBoolean(true);
    } else {
      rows.FieldByName("Underline").SetAsBoolean(true);
    }
    if (std::string(c.Table) == "CB24L") rows.FieldByName("FieldNo").SetAsInteger(4);
    if (std::string(c.Table) == "CB24L") rows.FieldByName("PrintLines").SetAsBoolean(true);
    // The plain row must leave the given date alone, which proves that the next raise comes from
    // the single column set after it.
    EXPECT_EQ(LibraryRowFormatDate(c.Table, rows, "0900709"), "0900709");
    rows.FieldByName(c.Column).SetValue(c.Value);
    EXPECT_EQ(LibraryRowFormatDate(c.Table, rows, "0900709"), c.Date);
    // A date that is already later is kept: with 1060615 given, even the case of 1060302 does not
    // lower it.
    EXPECT_EQ(LibraryRowFormatDate(c.Table, rows, "1060615"), "1060615");
    rows.Cancel();
  }
}

}  // namespace
}  // namespace vyr
