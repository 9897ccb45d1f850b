#include "editors/entry/EntryEditor.h"

#include <gtest/gtest.h>

#include "common/DataFileHooks.h"
#include "common/FileHelpers.h"
#include "common/TariffNotes.h"
#include "editors/entry/FormulaFixture.h"
#include "platform/db/Catalogue.h"
#include "platform/system/DateTime.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "shell/declparams/DeclParamHooks.h"
#include "support/ScopedHooks.h"
#include "support/ScriptedUiPort.h"

namespace vyr {
namespace {

using namespace literals;
using Lines = std::vector<std::string>;

// A declaration form 1 with entries 10001 to 10003 and an invoice form 2 in
// another class, over the fixture's master form and data folder.
class EntryEditorTest : public test::FormulaFixture {
 protected:
  void SetUp() override {
    FormulaFixture::SetUp();
    FindDatabase(Global.WorkMainPath)->CreateTable(MasterFormTableDef("CB20"));
    Form(1, "DECL", "A");
    Form(2, "INV", "B");
    Item(1, 1, 10001, "貨主"_b5);
    Item(1, 2, 10002, "幣別 100%"_b5);
    Item(1, 3, 10003, "日期"_b5);
    Item(2, 1, 10009, "發票"_b5);
    Global.CurrentSlot = 0;
    Global.WorkFileSlots[0].Name = "A001";
    Global.WorkFileSlots[0].Folder = Folder();
  }
  static void Form(int formNo, const std::string& name, const std::string& kind) {
    Table forms("CB20", Global.WorkMainPath);
    forms.Open();
    test::AppendRow(forms, {{"FormNo", formNo}, {"FormName", name}, {"Class", kind}, {"MasterForm", true}});
  }
  static void Item(int formNo, int seq, int entryNo, const std::string& name, int ref = 0) {
    Table items("CB23", Global.WorkMainPath);
    items.Open();
    test::AppendRow(items, {{"FormNo", formNo},
                            {"SEQ", seq},
                            {"EntryNo", entryNo},
                            {"EntryName", name},
                            {"Type", "E"},
                            {"RefEntryNo", ref}});
  }
  static void Limits(int entryNo, const std::string& mode, const std::string& formula, int width, int height,
                     const std::string& note = {}) {
    Table dictionary("CB21", Global.WorkMainPath);
    dictionary.Open();
    test::AppendRow(dictionary, {{"EntryNo", entryNo},
                                 {"EntryName", "X" + std::to_string(entryNo)},
                                 {"FormularMode", mode},
                                 {"Formular", formula},
                                 {"InputWidth", width},
                                 {"InputHeight", height},
                                 {"Note", note}});
  }
  void Type(EntryEditor& editor, Lines lines) {
    editor.Memo.Lines = std::move(lines);
    editor.Memo.Changed = true;
  }
};

TEST_F(EntryEditorTest, ReferenceChainsAndLoops) {
  // 10003 refers to 10010, which refers to 10011: the editor edits 10011.
  Item(3, 1, 10010, "B", 10011);
  Item(1, 4, 10020, "A", 10010);
  Put(10011, "C value");
  EntryEditor editor;
  ASSERT_TRUE(editor.LoadEditorData());
  EXPECT_EQ(editor.Forms.size(), 2u);
  ASSERT_TRUE(editor.SelectForm(1));
  EXPECT_EQ(editor.Entries.size(), 4u);
  ASSERT_TRUE(editor.ShowEntryAt(3));
  EXPECT_EQ(editor.CurrentEntryNo, 10011);
  EXPECT_EQ(editor.Memo.Lines, Lines{"C value"});

  // A chain that comes back stops with a message, on the last entry passed.
  Item(3, 2, 10011, "C", 10010);
  ASSERT_TRUE(editor.ShowEntryAt(0));
  ASSERT_TRUE(editor.ShowEntryAt(3));
  EXPECT_EQ(editor.CurrentEntryNo, 10011);
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_NE(ui->Messages()[0].Text.find("循環"), std::string::npos);

  // A form without entries turns the memo off; the next form turns it on.
  Form(4, "EMPTY", "A");
  editor.ListForms();
  EXPECT_FALSE(editor.SelectForm(4));
  EXPECT_FALSE(editor.MemoEnabled);
  EXPECT_EQ(editor.InfoText, "此表單沒有表頭尾。"_b5);
  EXPECT_TRUE(editor.SelectForm(1));
  EXPECT_TRUE(editor.MemoEnabled);
}

TEST_F(EntryEditorTest, LeavingTidiesStoresAndWarnsOnce) {
  Limits(10001, "", "", 10, 2);
  Global.Roles.EZ[62] = 10002;
  EntryEditor editor;
  ASSERT_TRUE(editor.LoadEditorData());
  editor.SelectForm(1);
  Type(editor, {"a\tb", "12345678901", "c", "  "});
  editor.GoToNextEntry();
  EXPECT_EQ(Data(10001), "a       b\r\n12345678901\r\nc\r\n");
  EXPECT_EQ(ui->Messages().size(), 1u);
  EXPECT_TRUE(Global.WorkFileSlots[0].Modified);

  // The gross weight gets its unit; blank lines only store an empty value.
  Type(editor, {"1234.500"});
  editor.GoToNextEntry();
  EXPECT_EQ(Data(10002), "1234.5KGM\r\n");
  Type(editor, {" ", ""});
  editor.GoToPriorEntry();
  EXPECT_EQ(Data(10003), "");
}

TEST_F(EntryEditorTest, TheFourPartsOfTheDeclarationNumberGoIntoItsEntry) {
  Global.Roles.EZ[48] = 10001;
  Global.Roles.EZ[49] = 10002;
  Global.Roles.EZ[50] = 10003;
  Global.Roles.EY[39] = 10005;
  Put(10005, "^_  ^_^_  ^_\r\nOLD");
  Put(10002, "E");
  Put(10003, "1234567890");
  EntryEditor editor;
  ASSERT_TRUE(editor.LoadEditorData());
  editor.SelectForm(1);
  Type(editor, {"AA"});
  editor.GoToNextEntry();
  EXPECT_EQ(Data(10005), "^_  ^_^_  ^_\r\nAA  E 12  34567890\r\n");
}

TEST_F(EntryEditorTest, EachStatementOfTheDefaultFormulaRunsOnce) {
  Limits(10001, "S", "//M(1+1);X", 0, 0);
  EntryEditor editor;
  ASSERT_TRUE(editor.LoadEditorData());
  editor.SelectForm(1);
  ASSERT_EQ(editor.Memo.Lines.size(), 1u);
  EXPECT_EQ(editor.Memo.Lines[0], "X2");
  // A value already there keeps mode S from running again.
  editor.GoToNextEntry();
  editor.GoToPriorEntry();
  EXPECT_EQ(editor.Memo.Lines, Lines{"X2"});
}

TEST_F(EntryEditorTest, JumpsByNumberAndNameAndTheDataSearch) {
  Limits(10077, "", "", 0, 0);
  EntryEditor editor;
  ASSERT_TRUE(editor.LoadEditorData());
  editor.SelectForm(1);
  EXPECT_TRUE(editor.JumpToEntry("期"_b5, false, true));
  EXPECT_EQ(editor.CurrentEntryNo, 10003);
  // "%" is a character of the name, not a wildcard; quotes are plain text.
  EXPECT_TRUE(editor.JumpToEntry("100%", false, true));
  EXPECT_EQ(editor.CurrentEntryNo, 10002);
  EXPECT_TRUE(ui->Messages().empty());
  EXPECT_FALSE(editor.JumpToEntry("0%'", false, true));
  // A name only the dictionary holds is not reached.
  EXPECT_FALSE(editor.JumpToEntry("X10077", true, true));
  ASSERT_EQ(ui->Messages().size(), 2u);
  EXPECT_NE(ui->Messages()[1].Text.find("參考到資料庫。"), std::string::npos);
  // Into a form of another class when no class is chosen; a name is looked
  // for in the form shown only.
  EXPECT_TRUE(editor.JumpToEntryNo(10009, false, true));
  EXPECT_EQ(editor.CurrentFormNo, 2);
  EXPECT_FALSE(editor.JumpToEntry("期"_b5, false, false));

  // A hidden class is chosen when the entry lies in one of its forms.
  editor.ClassFilter = "A";
  editor.ListForms();
  editor.SelectForm(1);
  EXPECT_TRUE(editor.JumpToEntryNo(10009, false, true));
  EXPECT_EQ(editor.ClassFilter, "B");

  Put(10001, "Alpha\r\nkey");
  Put(10003, "a KEY b");
  EXPECT_TRUE(editor.SearchEntryData("key", true));
  EXPECT_EQ(editor.CurrentEntryNo, 10001);
  EXPECT_TRUE(editor.SearchEntryData("key", false));
  EXPECT_EQ(editor.CurrentEntryNo, 10003);
  // The search wraps once to the first hit, then gives up.
  EXPECT_TRUE(editor.SearchEntryData("key", false));
  EXPECT_EQ(editor.CurrentEntryNo, 10001);
  EXPECT_FALSE(editor.SearchEntryData("none", false));
  EXPECT_EQ(editor.LastFoundEntryNo, -1);
}

TEST_F(EntryEditorTest, EscCommands) {
  Item(1, 5, 12, "twelve");
  EntryEditor editor;
  ASSERT_TRUE(editor.LoadEditorData());
  editor.SelectForm(1);
  for (char key : {'1', '2'}) EXPECT_EQ(editor.EscCommandKey(key), EntryEditor::EscAction::Stay);
  editor.EscCommandKey('N');
  EXPECT_EQ(editor.CurrentEntryNo, 12);
  editor.EscCount = 3;
  editor.EscCommandKey('+');
  EXPECT_EQ(editor.Memo.Lines.size(), 4u);
  editor.EscCount = 0;
  editor.EscCommandKey('-');
  EXPECT_EQ(editor.Memo.Lines.size(), 3u);
  EXPECT_EQ(editor.EscCommandKey('e'), EntryEditor::EscAction::Close);
}

TEST_F(EntryEditorTest, AFailedSaveKeepsTheChanges) {
  test::ScopedHooks hooks;
  int written = 0;
  bool fails = true;
  hooks.Install(&DataFileHooks::WriteDBDFile,
                [&](const std::string&, const std::string&, bool, bool, bool, bool, bool, bool) {
                  ++written;
                  return !fails;
                });
  TariffNotes().OnSaveQuery = false;
  EntryEditor editor;
  ASSERT_TRUE(editor.LoadEditorData());
  editor.SelectForm(1);
  Type(editor, {"changed"});
  EXPECT_EQ(editor.AskAndSave(), mrCancel);
  EXPECT_TRUE(Global.WorkFileSlots[0].Modified);
  EXPECT_FALSE(Global.WorkFileSaved);
  EXPECT_EQ(written, 1);
  ASSERT_EQ(ui->Messages().size(), 1u);
  // Saved without a question once the write succeeds.
  fails = false;
  EXPECT_EQ(editor.AskAndSave(), mrYes);
  EXPECT_FALSE(Global.WorkFileSlots[0].Modified);
  EXPECT_TRUE(Global.WorkFileSaved);
  EXPECT_EQ(written, 2);
  EXPECT_EQ(ui->Messages().size(), 1u);
  TariffNotes().OnSaveQuery = true;
}

TEST_F(EntryEditorTest, AbandonAsksOnlyWhenMoreThanOneFileChanged) {
  test::ScopedHooks hooks;
  std::vector<std::string> read;
  hooks.Install(&DataFileHooks::MakeWorkTables, [](const std::string& folder, bool, bool) {
    std::filesystem::create_directories(ToFsPath(folder));
    if (!FindDatabase(folder)->TableExists("Entry")) test::CreateEntry(folder);
    return true;
  });
  hooks.Install(&DataFileHooks::ReadDBDToFolder,
                [&](const std::string& path, const std::string&, bool, bool) {
                  read.push_back(path);
                  return true;
                });
  EntryEditor editor;
  ASSERT_TRUE(editor.LoadEditorData());
  editor.SelectForm(1);
  Global.WorkFileSlots[0].Modified = true;
  EXPECT_TRUE(editor.AbandonChanges(false));
  EXPECT_TRUE(ui->Messages().empty());
  EXPECT_EQ(read, Lines{Folder() + "A001.DBD"});
  EXPECT_FALSE(Global.WorkFileSlots[0].Modified);

  Global.WorkFileSlots[0].Modified = true;
  Global.WorkFileSlots[3].Modified = true;
  Global.WorkFileSlots[3].Name = "B002";
  ui->Answer(mrNo);
  ui->Answer(mrYes);
  EXPECT_FALSE(editor.AbandonChanges(false));
  EXPECT_EQ(ui->Messages().size(), 2u);
  EXPECT_TRUE(Global.WorkFileSlots[0].Modified);
  EXPECT_FALSE(Global.WorkFileSlots[3].Modified);
}

TEST_F(EntryEditorTest, CommandsAfterTheEntryWasStored) {
  // An airline prefix the code table knows.
  TableDef airlines;
  airlines.Name = "VYR28";
  airlines.Field("Code", FieldKind::String, 3).Field("CName", FieldKind::String, 40).PrimaryKey("Code");
  FindDatabase("")->CreateTable(airlines);
  {
    Table codes("VYR28");
    codes.Open();
    test::AppendRow(codes, {{"Code", "297"}});
  }
  Limits(10001, "X", "//G<空運提單檢查碼>"_b5, 0, 0);
  Limits(10002, "X", "//TO<10005.U>//TO<10006.u>", 0, 0);
  Limits(10003, "X", "//G<報驗申請書檢查碼>"_b5, 0, 0);
  Item(1, 4, 10004, "amount");
  Limits(10004, "X", "//F(?Z::-::%8.2f)", 0, 0);
  Put(10006, "KEEP");
  EntryEditor editor;
  ASSERT_TRUE(editor.LoadEditorData());
  editor.SelectForm(1);
  struct Case {
    int Row;
    std::string Typed;
    int Entry;
    std::string Stored;
    std::size_t Warnings;
  };
  const Case cases[] = {
      // Seven digits: the check digit is added.
      {0, "297-1234567", 10001, "297-12345675", 0},
      // A wrong check digit or an unknown airline warns and keeps the value.
      {0, "297-12345670", 10001, "297-12345670\r\n", 1},
      {0, "999-12345675", 10001, "999-12345675\r\n", 2},
      // Only the unit; the lower-case option keeps a target that has a value.
      {1, "12.5 KGS", 10005, "KGS\r\n", 2},
      {1, "12.5 KGS", 10006, "KEEP", 2},
      {2, "A1234567890", 10003, "A1234567890001", 2},
      // Every line through the print pattern.
      {3, " 12", 10004, "   12.00\r\n", 2},
  };
  for (const Case& c : cases) {
    editor.ShowEntryAt(c.Row);
    Type(editor, {c.Typed});
    editor.ShowEntryAt(c.Row == 0 ? 1 : 0);
    EXPECT_EQ(Data(c.Entry), c.Stored) << c.Typed;
    EXPECT_EQ(ui->Messages().size(), c.Warnings) << c.Typed;
  }
}

TEST_F(EntryEditorTest, AnImportCurrencyChangeTakesTheRateOfTheDeclarationDate) {
  auto main = FindDatabase("");
  if (!main->TableExists("CurrPool")) main->CreateTable(*TableCatalogue().Find("CurrPool"));
  {
    Table pool("CurrPool");
    pool.Open();
    test::AppendRow(pool, {{"Currency", "USD"},
                           {"SDate", Variant::Date(EncodeDate(2026, 12, 1))},
                           {"EDate", Variant::Date(EncodeDate(2026, 12, 31))},
                           {"SellingRate", 31.125},
                           {"BuyingRate", 30.875}});
  }
  Global.IEType = "I";
  Global.Roles.EY[0] = 10001;
  Global.Roles.EY[2] = 10002;
  Global.Roles.EY[23] = 10003;
  Global.Roles.EY[1] = 10004;
  Put(10003, "115/12/13");
  EntryEditor editor;
  ASSERT_TRUE(editor.LoadEditorData());
  editor.SelectForm(1);
  Type(editor, {"USD"});
  editor.GoToNextEntry();
  EXPECT_EQ(Trim(ReadWorkEntryField(10004)), "31.125");
  // The freight alone recomputes with the rate as it stands.
  Put(10004, "32");
  Type(editor, {"USD 100"});
  editor.GoToNextEntry();
  EXPECT_EQ(Trim(ReadWorkEntryField(10004)), "32");
  EXPECT_NE(ReadWorkEntryField(10002).find("100"), std::string::npos);
}

TEST_F(EntryEditorTest, TypingBeyondALimitAsksAndCancelSwitchesItOffForTheFile) {
  FindDatabase(Global.WorkDataPath)
      ->AddColumns("Entry", {FieldDef{"InputWidth", FieldKind::SmallInt, 0, false},
                             FieldDef{"InputHeight", FieldKind::SmallInt, 0, false}});
  Limits(10001, "", "", 5, 2);
  Put(10001, "a");
  EntryEditor editor;
  ASSERT_TRUE(editor.LoadEditorData());
  editor.SelectForm(1);
  editor.Memo.Lines = {"a", "b", "c"};
  editor.Memo.Caret = {2, 1};
  ui->Answer(mrOk);
  editor.CheckTypingLimits();
  EXPECT_EQ(editor.EntryInputHeight, 2);
  ui->Answer(mrCancel);
  editor.Memo.Caret = {2, 1};
  editor.CheckTypingLimits();
  EXPECT_EQ(editor.EntryInputHeight, 0);
  EXPECT_EQ(ui->Messages().size(), 2u);
  // Shown again, the entry keeps the height limit off.
  editor.ShowEntryAt(1);
  editor.ShowEntryAt(0);
  EXPECT_EQ(editor.EntryInputHeight, 0);
  EXPECT_EQ(editor.EntryInputWidth, 5);
}

TEST_F(EntryEditorTest, TheSumBeforeSavingFollowsItsSwitch) {
  FindDatabase(Global.WorkMainPath)->CreateTable(MasterFormTableDef("CB2F0"));
  Formula(10007, "V", "V-RUN");
  test::ScopedHooks hooks;
  int sums = 0;
  hooks.Install(&DeclParamHooks::SumTotalItemBody, [&sums](const std::string&, bool, bool) { ++sums; });
  EntryEditor editor;
  ASSERT_TRUE(editor.LoadEditorData());
  struct Case {
    int Parameter;
    int Answer;  // to "是否要加總 ?", 0 when not asked
    int Sums;
  };
  for (const Case& c : {Case{61, mrYes, 1}, Case{61, mrNo, 0}, Case{60, 0, 1}, Case{2, 0, 0}}) {
    {
      Table codes("CB2F0", Global.WorkMainPath);
      codes.Open();
      if (codes.Locate("Code", {"FI43"})) codes.Delete();
      test::AppendRow(codes, {{"Code", "FI43"}, {"FieldNo", c.Parameter}, {"DoIt", true}});
    }
    Put(10007, "");
    sums = 0;
    if (c.Answer != 0) ui->Answer(c.Answer);
    editor.RunSumBeforeSave(true);
    EXPECT_EQ(sums, c.Sums) << c.Parameter;
    // The "V" formulas run whatever the switch says.
    EXPECT_EQ(Data(10007), "V-RUN\r\n") << c.Parameter;
  }
}

TEST_F(EntryEditorTest, LoadingAnotherFileClosesTheEditorsEntry) {
  EntryEditor editor;
  ASSERT_TRUE(editor.LoadEditorData());
  ASSERT_NE(editor.EntryTable(), nullptr);
  CloseSharedTables();
  EXPECT_EQ(editor.EntryTable(), nullptr);
}

}  // namespace
}  // namespace vyr
