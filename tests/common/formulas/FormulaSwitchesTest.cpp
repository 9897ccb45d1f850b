/*
 * Tests how formulas and body steps are switched off, how one value is spread over the items, and
 * how required entries, form classes, text blocks and hints are looked up. The fixture keeps
 * definition tables and the tables of the open data file in separate folders and points Global at
 * both. Each test that works on tables creates and fills them first and then calls the function,
 * which gets no folder as an argument. A new test must therefore set the Global paths and roles
 * before its call.
 */
#include "common/formulas/FormulaSwitches.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/Global.h"
#include "common/WorkTables.h"
#include "common/datafile/HeaderFields.h"
#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

class FormulaSwitchesTest : public test::ProgramTest {
 protected:
  // The folders have to exist before a table is created in them, and the Entry table goes into the
  // data folder because the header fields belong to the open data file.
  void SetUp() override {
    ProgramTest::SetUp();
    for (const char* folder : {"Main", "Data", "Database"})
      std::filesystem::create_directories(FolderPath() / folder);
    Global.WorkMainPath = Folder() + "Main/";
    Global.WorkDataPath = Folder() + "Data/";
    test::CreateEntry(Global.WorkDataPath);
  }
  void CreateFieldDefinitions() {
    TableDef cb22;
    cb22.Name = "CB22";
    cb22.Field("Type", FieldKind::String, 1)
        .Field("FieldNo", FieldKind::Integer)
        .Field("Formular", FieldKind::Memo)
        .Field("FormularMode", FieldKind::String, 1)
        .PrimaryKey("Type;FieldNo");
    test::CreateWorkTable(Global.WorkMainPath, cb22);
    // This table shares the key Type;FieldNo with CB22 but lies in the data folder, so one data
    // file can suspend a formula that the shared definition in the main folder still holds.
    TableDef cb22d;
    cb22d.Name = "CB22D";
    cb22d.Field("Type", FieldKind::String, 1)
        .Field("FieldNo", FieldKind::Integer)
        .Field("SuspendFormular", FieldKind::Boolean)
        .PrimaryKey("Type;FieldNo");
    test::CreateWorkTable(Global.WorkDataPath, cb22d);
  }
};

TEST_F(FormulaSwitchesTest, SuspendedSwitchesAndSteps) {
  EXPECT_TRUE(IsFormulaActive(true, "FM02"));
  EXPECT_FALSE(IsFormulaActive(false, "FM02"));
  Global.SuspendFormular = "FI01,FM02";
  EXPECT_FALSE(IsFormulaActive(true, "FM02"));
  EXPECT_TRUE(IsFormulaActive(true, "FI02"));

  Global.SuspendBody = "#12";
  // The list is compared by whole items: "#12" contains the text "#1", yet step 1 must stay
  // active. Once "#1" is an item of its own, step 1 is suspended, wherever it stands in the list.
  EXPECT_FALSE(IsBodyStepSuspended(1));
  EXPECT_TRUE(IsBodyStepSuspended(12));
  Global.SuspendBody = "#12,#1,~@";
  EXPECT_TRUE(IsBodyStepSuspended(1));
  EXPECT_FALSE(IsBodyStepSuspended(2));
}

TEST_F(FormulaSwitchesTest, HeaderValuesCopiedIntoItemsForStep9) {
  CreateFieldDefinitions();
  test::CreateBody(Global.WorkDataPath, "Item", 13);
  // This role names the item column that decides whether a row takes part, here F1. Of the values
  // below, "1", "N" and "2" get the new text, while "B" and the empty one are passed over, which
  // gives "US,,US,,US,".
  Global.Roles.IV[0] = "F1";
  Table item("Item", Global.WorkDataPath);
  item.Open();
  for (const char* number : {"1", "B", "N", "", "2"}) test::AppendRow(item, {{"F1", number}});
  item.Close();
  Table cb22("CB22", Global.WorkMainPath);
  cb22.Open();
  // The formula text holds "#9", the step this copy belongs to.
  test::AppendRow(cb22, {{"Type", "I"}, {"FieldNo", 1}, {"Formular", "#1 #9"}, {"FormularMode", "Y"}});
  Table cb22d("CB22D", Global.WorkDataPath);
  cb22d.Open();
  test::AppendRow(cb22d, {{"Type", "I"}, {"FieldNo", 1}, {"SuspendFormular", false}});

  // Joins F12 of the rows in table order, with a comma after each, so an untouched row shows as an
  // empty place. The table is opened afresh for each reading and closed again, so the text
  // reflects what is stored at that moment.
  auto column = [&] {
    std::string text;
    item.Open();
    for (item.First(); !item.Eof(); item.Next()) text += item.FieldByName("F12").AsString() + ",";
    item.Close();
    return text;
  };
  SetItemFieldForFormulaMode("F12", "US");
  EXPECT_EQ(column(), "US,,US,,US,");

  // Suspended for this data file: nothing changes.
  cb22d.Edit();
  cb22d.FieldByName("SuspendFormular").SetAsBoolean(true);
  cb22d.Post();
  SetItemFieldForFormulaMode("F12", "JP");
  EXPECT_EQ(column(), "US,,US,,US,");
  // A missing field is skipped quietly.
  cb22d.Edit();
  cb22d.FieldByName("SuspendFormular").SetAsBoolean(false);
  cb22d.Post();
  SetItemFieldForFormulaMode("F99", "JP");
  EXPECT_EQ(column(), "US,,US,,US,");
}

TEST_F(FormulaSwitchesTest, RequiredEntriesAndTheirLookupValues) {
  TableDef cb23;
  cb23.Name = "CB23";
  cb23.Field("FormNo", FieldKind::Integer)
      .Field("EntryNo", FieldKind::Integer)
      .Field("EntryName", FieldKind::String, 30)
      .Field("IsM", FieldKind::Boolean);
  test::CreateWorkTable(Global.WorkMainPath, cb23);
  test::CreateCB21(Global.WorkMainPath);
  Table rows("CB23", Global.WorkMainPath);
  rows.Open();
  // Four rows for four cases: 1 and 2 are required on form 16000, 3 is on that form but not
  // required, and 4 is required on another form. A check of form 16000 may therefore report 1 and
  // 2 at most.
  test::AppendRow(rows, {{"FormNo", 16000}, {"EntryNo", 1}, {"EntryName", "幣別"_b5}, {"IsM", true}});
  test::AppendRow(rows, {{"FormNo", 16000}, {"EntryNo", 2}, {"EntryName", "匯率"_b5}, {"IsM", true}});
  test::AppendRow(rows, {{"FormNo", 16000}, {"EntryNo", 3}, {"EntryName", "備註"_b5}, {"IsM", false}});
  test::AppendRow(rows, {{"FormNo", 11200}, {"EntryNo", 4}, {"EntryName", "X"}, {"IsM", true}});
  Table cb21("CB21", Global.WorkMainPath);
  cb21.Open();
  // Entry 1 also has to exist as a Code in the currency table. Entry 2 has no such row, so its
  // value is not looked up.
  test::AppendRow(
      cb21, {{"EntryNo", 1}, {"LookupMode", "Y"}, {"LookupTable", "Currency.DB"}, {"LookupField", "Code"}});

  // The main database's currency table.
  DatabaseParams params;
  params.Folder = Folder() + "Database/";
  RegisterDatabase("VYR", params);
  TableDef currency;
  currency.Name = "Currency";
  currency.Field("Code", FieldKind::String, 3).PrimaryKey("Code");
  FindDatabase("")->CreateTable(currency);
  Table codes("Currency");
  codes.Open();
  test::AppendRow(codes, {{"Code", "USD"}});

  // Blanks count as no data. Entry 1 has not been written at all, and both cases lead to the same
  // kind of message.
  WriteWorkEntryField(2, "   ");
  std::vector<std::string> messages;
  EXPECT_FALSE(CheckRequiredEntryFields(messages, 0, 16000));
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0], "表頭尾 [<1> 幣別] 必須要有資料。"_b5);
  EXPECT_EQ(messages[1], "表頭尾 [<2> 匯率] 必須要有資料。"_b5);

  // The quotes and the Or would turn a condition built by pasting the value between quotes into
  // one that is true for every row. The value has to be compared as plain text, so it is reported
  // as not existing.
  WriteWorkEntryField(1, "XXX\" Or \"1\"=\"1");
  WriteWorkEntryField(2, "32.5");
  messages.clear();
  // With 0 as the second argument a filled field is enough; with 11 the value is also looked up.
  // The same data therefore passes here and fails in the next call.
  EXPECT_TRUE(CheckRequiredEntryFields(messages, 0, 16000));
  EXPECT_FALSE(CheckRequiredEntryFields(messages, 11, 16000));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "表頭尾 [幣別] 的資料 [XXX\" Or \"1\"=\"1] 不存在。"_b5);
  WriteWorkEntryField(1, "USD");
  messages.clear();
  EXPECT_TRUE(CheckRequiredEntryFields(messages, 11, 16000));
  EXPECT_TRUE(messages.empty());
  UnregisterDatabase("VYR");
}

TEST_F(FormulaSwitchesTest, FormClassesAndBlocks) {
  TableDef cb20;
  cb20.Name = "CB20";
  cb20.Field("FormNo", FieldKind::Integer).Field("Class", FieldKind::String, 20);
  test::CreateWorkTable(Global.WorkMainPath, cb20);
  Table forms("CB20", Global.WorkMainPath);
  forms.Open();
  for (const char* cls : {"報單", "發票", "報單"}) test::AppendRow(forms, {{"Class", Utf8ToBig5(cls)}});
  std::vector<std::string> lines{"old"};
  ListFormClasses(lines, true);
  // Three rows hold two different classes, and the line for all classes comes first: 1 + 2 = 3.
  // The count also shows that "old" was dropped.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "全部"_b5);

  TableDef cb25;
  cb25.Name = "CB25";
  cb25.Field("BlockName", FieldKind::String, 20).Field("Memo", FieldKind::Memo);
  test::CreateWorkTable(Global.WorkMainPath, cb25);
  Table blocks("CB25", Global.WorkMainPath);
  blocks.Open();
  // The memo is one string with a CR LF inside; reading it splits it there and replaces what the
  // list held before.
  test::AppendRow(blocks, {{"BlockName", "TOP"}, {"Memo", "A\r\nB"}});
  EXPECT_TRUE(ReadBlockMemo("TOP", lines));
  EXPECT_EQ(lines, (std::vector<std::string>{"A", "B"}));
  EXPECT_FALSE(ReadBlockMemo("NONE", lines));
}

TEST_F(FormulaSwitchesTest, HintsAndNumberedHeaderTexts) {
  // The second argument is the line break to put into the hint, so the caller decides how it is
  // broken.
  EXPECT_EQ(ETradeItemNoHint("X101", "\r\n"),
            "要利用 eTrade 傳送的資料，\r\n需在該項的 [產證項次] 及 [項次] 上輸入數字 !"_b5);
  EXPECT_EQ(ETradeItemNoHint("X302", "\r\n"), "");

  // The role holds the number of the entry field that keeps the header text, so the function finds
  // the text through it.
  Global.Roles.EZ[81] = 15000;
  WriteWorkEntryField(15000, "APPROVAL  NO  123");
  // Double blanks mark the places: the first pair is removed and the second becomes "-2 ", so
  // "APPROVAL  NO  123" turns into "APPROVALNO-2 123". A text with single blanks stays as it is.
  EXPECT_EQ(InsertNumberIntoHeaderText(2), "APPROVALNO-2 123");
  WriteWorkEntryField(15000, "ONE BLANK");
  EXPECT_EQ(InsertNumberIntoHeaderText(2), "ONE BLANK");
}

}  // namespace
}  // namespace vyr
