/*
 * Seeds small master-form tables in a work folder and checks what RunMultiSelect makes of a list
 * of forms. The result is stored in the same CB20, CB23 and CB24 tables under form number 88888,
 * so the tests fill source rows with Form, Entry and Field, run the combination and read it back
 * with Combined. The first test runs several combinations in a row, and each later step depends on
 * the rows the earlier one left. The limit on listed forms is checked on CombinedFormBuilder
 * alone, without tables.
 */
#include "editors/entry/dialogs/CombinedForm.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "common/Global.h"
#include "common/WorkTables.h"
#include "formats/masterform/MasterFormTables.h"
#include "platform/db/Query.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace vyr::literals;

using Rows = std::vector<std::pair<int, int>>;

// A master form's forms, entries and fields in a work folder of the test.
class CombinedFormTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // The path must be set before the tables are made, because the helpers below and the code
    // under test open them through it.
    Global.WorkMainPath = Folder() + "main/";
    std::filesystem::create_directories(ToFsPath(Global.WorkMainPath));
    for (const char* name : {"CB20", "CB23", "CB24"})
      test::CreateWorkTable(Global.WorkMainPath, MasterFormTableDef(name));
  }
  static void Form(int formNo, const std::string& formType) {
    Table forms("CB20", Global.WorkMainPath);
    forms.Open();
    test::AppendRow(forms, {{"FormNo", formNo},
                            {"FormName", "F" + std::to_string(formNo)},
                            {"FormType", formType},
                            {"MasterForm", true}});
  }
  // A ref of 0 means the entry refers to no other. Mask is derived from the entry number (10020
  // gives M10020), so a copied row can be traced to its source.
  static void Entry(int formNo, int seq, int entryNo, int ref = 0, const char* type = "E") {
    Table entries("CB23", Global.WorkMainPath);
    entries.Open();
    test::AppendRow(entries, {{"FormNo", formNo},
                              {"SEQ", seq},
                              {"EntryNo", entryNo},
                              {"Type", type},
                              {"RefEntryNo", ref},
                              {"Mask", "M" + std::to_string(entryNo)}});
  }
  static void Field(int formNo, int seq, int fieldNo) {
    Table fields("CB24", Global.WorkMainPath);
    fields.Open();
    test::AppendRow(
        fields, {{"FormNo", formNo}, {"EntryNo", formNo}, {"SEQ", seq}, {"Type", "I"}, {"FieldNo", fieldNo}});
  }
  // The combined form's rows in order: (number, sequence).
  static Rows Combined(const char* table, const char* number) {
    // The rows are read in SEQ order because both the order and the numbering of the combined rows
    // are part of what is checked.
    Query query(Global.WorkMainPath);
    query.SetSQL(std::string("Select * From `") + table + "` Where `FormNo` = 88888 Order by `SEQ`");
    query.Open();
    Rows rows;
    for (query.First(); !query.Eof(); query.Next())
      rows.emplace_back(query.FieldByName(number).AsInteger(), query.FieldByName("SEQ").AsInteger());
    return rows;
  }
};

TEST_F(CombinedFormTest, HeaderEntriesOnceAndTheFieldsOfTheFirstFormsType) {
  Form(1, "D");
  Form(2, "D");
  Form(3, "V");
  Entry(1, 1, 16068);
  Entry(1, 2, 10010);
  Entry(1, 3, 10900, 0, "B");  // a footer entry stays out
  Entry(2, 1, 10020);
  Entry(2, 2, 16068);         // shared: kept once, where the first form has it
  Entry(2, 3, 10030, 10010);  // refers to an entry already there
  Entry(3, 1, 10040, 10050);  // its chain ends at 10010, already there
  Entry(4, 1, 10050, 10010);  // a form not listed, only part of the chain
  Entry(3, 2, 10060);
  Field(1, 1, 5);
  Field(2, 1, 5);
  Field(2, 2, 6);
  Field(3, 1, 7);  // an invoice's field: another type
  EXPECT_EQ(RunMultiSelect({1, 2, 3}), 88888);
  // Form 1 gives 16068 and 10010, form 2 adds only 10020 and form 3 only 10060. The sequence is
  // numbered anew in steps of ten, whatever SEQ the sources had.
  EXPECT_EQ(Combined("CB23", "EntryNo"), (Rows{{16068, 10}, {10010, 20}, {10020, 30}, {10060, 40}}));
  // Field 5 occurs in both forms of type D and is kept once. Field 7 belongs to form 3 of type V
  // and is left out.
  EXPECT_EQ(Combined("CB24", "FieldNo"), (Rows{{5, 10}, {6, 20}}));
  // Every column of the source row comes along.
  Query row(Global.WorkMainPath);
  row.SetSQL("Select `Mask`, `Type` From `CB23` Where `FormNo` = 88888 And `EntryNo` = 10020");
  row.Open();
  EXPECT_EQ(row.FieldByName("Mask").AsString(), "M10020");
  Query form(Global.WorkMainPath);
  form.SetSQL("Select * From `CB20` Where `FormNo` = 88888");
  form.Open();
  EXPECT_EQ(form.FieldByName("FormName").AsString(), "併單"_b5);
  EXPECT_EQ(form.FieldByName("FormType").AsString(), "D");
  EXPECT_TRUE(form.FieldByName("MasterForm").AsBoolean());
  EXPECT_FALSE(form.FieldByName("PrintForm").AsBoolean());

  // A new combination replaces it; one with 88888 goes on after its rows.
  EXPECT_EQ(RunMultiSelect({2, 1}), 88888);
  // With form 2 first, 10030 is met before the 10010 it refers to, so this time it is kept. The
  // order of the list therefore decides which entries survive.
  EXPECT_EQ(Combined("CB23", "EntryNo"), (Rows{{10020, 10}, {16068, 20}, {10030, 30}, {10010, 40}}));
  EXPECT_EQ(RunMultiSelect({88888, 3}), 88888);
  // The four rows already under 88888 keep their numbers and form 3 adds 10060 at 50. Entry 10040
  // is dropped again, as its chain still ends at 10010.
  EXPECT_EQ(Combined("CB23", "EntryNo"),
            (Rows{{10020, 10}, {16068, 20}, {10030, 30}, {10010, 40}, {10060, 50}}));
  // One form alone combines nothing.
  EXPECT_EQ(RunMultiSelect({1}), 0);
  EXPECT_TRUE(ui->Messages().empty());
}

TEST_F(CombinedFormTest, AReferenceCycleStopsWithAMessage) {
  Form(1, "D");
  Form(2, "D");
  Entry(1, 1, 10001);
  // The chain runs 10002, 10003, 10004 and back to 10003, so following it without a check would
  // never end. The entry that led into the cycle is still kept, and one message is shown.
  Entry(2, 1, 10002, 10003);
  Entry(3, 1, 10003, 10004);
  Entry(3, 2, 10004, 10003);
  EXPECT_EQ(RunMultiSelect({1, 2}), 88888);
  EXPECT_EQ(Combined("CB23", "EntryNo"), (Rows{{10001, 10}, {10002, 20}}));
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_NE(ui->Messages()[0].Text.find("循環"), std::string::npos);
}

TEST_F(CombinedFormTest, NoMoreThanThirtyFormsAreListed) {
  CombinedFormBuilder builder;
  // Numbers 31 and 32 are dropped without displacing earlier ones, so the last number listed is
  // 30.
  for (int formNo = 1; formNo <= 32; ++formNo) builder.AddFormNo(formNo);
  ASSERT_EQ(builder.FormNos().size(), kCombinedFormLimit);
  EXPECT_EQ(builder.FormNos().back(), 30);
}

}  // namespace
}  // namespace vyr
