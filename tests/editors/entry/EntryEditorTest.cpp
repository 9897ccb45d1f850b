/*
 * Drives the entry editor against small tables and checks what it stores, which entry it lands on
 * and which messages it shows. The fixture makes form and entry rows before each test; a test adds
 * limits, formulas or stored values, loads the editor, selects a form and types into the memo.
 * Typed text is stored as the editor leaves the entry, so most checks follow a move to another
 * row. Roles, settings and work file slots are shared through Global. Answers to questions are
 * queued on the scripted port before the call that asks.
 */
#include "editors/entry/EntryEditor.h"

#include <gtest/gtest.h>

#include "common/datafile/DataFileHooks.h"
#include "common/dates/DateFormats.h"
#include "common/declaration/Containers.h"
#include "common/declaration/DeclarationValueParams.h"
#include "common/declaration/TariffNotes.h"
#include "common/files/FileHelpers.h"
#include "editors/entry/EntryConsequences.h"
#include "editors/entry/FormulaFixture.h"
#include "editors/entry/OneLineEntries.h"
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
    // The base runs first, since the lines below use its databases and folder. CB20 is created
    // here, while CB23 and CB21 must already exist when Item and Limits append to them.
    FormulaFixture::SetUp();
    FindDatabase(Global.WorkMainPath)->CreateTable(MasterFormTableDef("CB20"));
    Form(1, "DECL", "A");
    Form(2, "INV", "B");
    Item(1, 1, 10001, "貨主"_b5);
    // The percent sign in this name lets the jump test look for "100%" as plain text.
    Item(1, 2, 10002, "幣別 100%"_b5);
    Item(1, 3, 10003, "日期"_b5);
    // Entry 10009 lies in form 2 alone, so reaching it from form 1 means a change of form and of
    // class.
    Item(2, 1, 10009, "發票"_b5);
    Global.CurrentSlot = 0;
    Global.WorkFileSlots[0].Name = "A001";
    Global.WorkFileSlots[0].Folder = Folder();
    // A file this user may change.
    Global.WorkFileSlots[0].ReadOnlySetting = false;
    Global.CanUpdate = true;
  }
  // The row is written straight to the table. An editor that is already loaded sees the new form
  // after another ListForms.
  static void Form(int formNo, const std::string& name, const std::string& kind) {
    Table forms("CB20", Global.WorkMainPath);
    forms.Open();
    test::AppendRow(forms, {{"FormNo", formNo}, {"FormName", name}, {"Class", kind}, {"MasterForm", true}});
  }
  // A ref other than 0 names the entry to be edited in place of this one. No dictionary row is
  // written, so an item has no limits or formula until Limits adds them.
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
  // A width or height of 0 means no limit. The dictionary name is "X" and the number, which
  // differs from the names in the forms, so a test can tell which of the two a lookup used.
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
  // Replaces the whole text and marks it as edited. Setting Memo.Lines alone leaves Changed as it
  // was, which is what tests do when they need only the text on show.
  void Type(EntryEditor& editor, Lines lines) {
    editor.Memo.Lines = std::move(lines);
    editor.Memo.Changed = true;
  }
};

TEST_F(EntryEditorTest, ReferenceChainsAndLoops) {
  // 10003 refers to 10010, which refers to 10011: the editor edits 10011.
  Item(3, 1, 10010, "B", 10011);
  // This is the fourth row of form 1, index 3 in Entries. Following it leads from 10020 to 10010
  // and on to 10011, which refers to nothing further, so the value of 10011 is shown.
  Item(1, 4, 10020, "A", 10010);
  Put(10011, "C value");
  EntryEditor editor;
  ASSERT_TRUE(editor.LoadEditorData());
  // Form 3 has items but no CB20 row, so only forms 1 and 2 are listed. Its items still serve to
  // resolve references.
  EXPECT_EQ(editor.Forms.size(), 2u);
  ASSERT_TRUE(editor.SelectForm(1));
  EXPECT_EQ(editor.Entries.size(), 4u);
  ASSERT_TRUE(editor.ShowEntryAt(3));
  EXPECT_EQ(editor.CurrentEntryNo, 10011);
  EXPECT_EQ(editor.Memo.Lines, Lines{"C value"});

  // A chain that comes back stops with a message, on the last entry passed.
  Item(3, 2, 10011, "C", 10010);
  // Row 0 is shown in between so that row 3 is entered afresh and follows the new row: 10010,
  // 10011, then 10010 again. The entry is still shown, and the loop costs one message.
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
  // The text typed below breaks both limits, with 11 characters against 10 and three lines against
  // 2. Leaving still gives a single message and stores the value uncut.
  Limits(10001, "", "", 10, 2);
  // A role ties a task to an entry number, so 10002 is treated as the gross weight whatever its
  // name says.
  Global.Roles.EZ[62] = 10002;
  EntryEditor editor;
  ASSERT_TRUE(editor.LoadEditorData());
  editor.SelectForm(1);
  Type(editor, {"a\tb", "12345678901", "c", "  "});
  editor.GoToNextEntry();
  // A tab fills up to the next multiple of eight columns, so "a" is followed by seven blanks. The
  // blank last line is dropped, and each kept line ends with CR LF.
  EXPECT_EQ(Data(10001), "a       b\r\n12345678901\r\nc\r\n");
  EXPECT_EQ(ui->Messages().size(), 1u);
  EXPECT_TRUE(Global.WorkFileSlots[0].Modified);

  // The gross weight gets its unit; blank lines only store an empty value.
  Type(editor, {"1234.500"});
  editor.GoToNextEntry();
  // Trailing zeros of the fraction are dropped and the unit is joined on without a blank: 1234.500
  // gives 1234.5KGM.
  EXPECT_EQ(Data(10002), "1234.5KGM\r\n");
  Type(editor, {" ", ""});
  editor.GoToPriorEntry();
  EXPECT_EQ(Data(10003), "");
}

TEST_F(EntryEditorTest, TheFourPartsOfTheDeclarationNumberGoIntoItsEntry) {
  // Three entries feed the number. Only 10001 is typed; the other two are read from storage when
  // it is left.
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
  // The mask line stays and the parts stand under its marks at columns 0, 4, 6 and 10, counted
  // from 0: AA, E filled up to two characters, then 12 and 34567890 split from the ten digits of
  // 10003. OLD is replaced.
  EXPECT_EQ(Data(10005), "^_  ^_^_  ^_\r\nAA  E 12  34567890\r\n");
}

TEST_F(EntryEditorTest, EachStatementOfTheDefaultFormulaRunsOnce) {
  // Two statements parted by a semicolon, a sum and a plain text. The single line X2 holds each
  // result once, so a repeated run would show as extra text.
  Limits(10001, "S", "//M(1+1);X", 0, 0);
  EntryEditor editor;
  ASSERT_TRUE(editor.LoadEditorData());
  // Selecting the form shows its first entry. Since 10001 is still empty, mode S fills it at this
  // point, before anything is typed.
  editor.SelectForm(1);
  ASSERT_EQ(editor.Memo.Lines.size(), 1u);
  EXPECT_EQ(editor.Memo.Lines[0], "X2");
  // A value already there keeps mode S from running again.
  editor.GoToNextEntry();
  editor.GoToPriorEntry();
  EXPECT_EQ(editor.Memo.Lines, Lines{"X2"});
}

TEST_F(EntryEditorTest, JumpsByNumberAndNameAndTheDataSearch) {
  // This puts 10077 into the dictionary under the name X10077 but into no form, for the refused
  // jump further down.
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
  // Each refused jump adds one message, and the successful ones before it added none.
  ASSERT_EQ(ui->Messages().size(), 2u);
  EXPECT_NE(ui->Messages()[1].Text.find("參考到資料庫。"), std::string::npos);
  // Into a form of another class when no class is chosen; a name is looked
  // for in the form shown only.
  EXPECT_TRUE(editor.JumpToEntryNo(10009, false, true));
  EXPECT_EQ(editor.CurrentFormNo, 2);
  EXPECT_FALSE(editor.JumpToEntry("期"_b5, false, false));

  // A hidden class is chosen when the entry lies in one of its forms.
  editor.ClassFilter = "A";
  // With the filter at "A" the list holds form 1 but not form 2, so the next jump has to change
  // the filter before it can show 10009.
  editor.ListForms();
  editor.SelectForm(1);
  EXPECT_TRUE(editor.JumpToEntryNo(10009, false, true));
  EXPECT_EQ(editor.ClassFilter, "B");

  // The search ignores case and looks beyond the first line: "key" is the second line of 10001 and
  // stands as "KEY" within 10003.
  Put(10001, "Alpha\r\nkey");
  Put(10003, "a KEY b");
  // True starts at the first entry; false goes on after the last hit.
  EXPECT_TRUE(editor.SearchEntryData("key", true));
  EXPECT_EQ(editor.CurrentEntryNo, 10001);
  EXPECT_TRUE(editor.SearchEntryData("key", false));
  EXPECT_EQ(editor.CurrentEntryNo, 10003);
  // The search wraps once to the first hit, then gives up.
  EXPECT_TRUE(editor.SearchEntryData("key", false));
  EXPECT_EQ(editor.CurrentEntryNo, 10001);
  EXPECT_FALSE(editor.SearchEntryData("none", false));
  // A failed search resets the last hit to -1, so a later search cannot go on from an old
  // position.
  EXPECT_EQ(editor.LastFoundEntryNo, -1);

  // "Search next" continues after the last hit for the same text only; a
  // newly typed text starts at the first entry.
  EXPECT_TRUE(editor.ApplyEntryChoice(-1, "key"));
  // Code -1 searches from the start and -2 searches on, the same codes that DecideEntryChoiceOk
  // sets.
  EXPECT_EQ(editor.CurrentEntryNo, 10001);
  EXPECT_TRUE(editor.ApplyEntryChoice(-2, "a"));
  // The last hit belonged to "key". With the new text "a" even -2 starts at the top and finds
  // "Alpha" in 10001.
  EXPECT_EQ(editor.CurrentEntryNo, 10001);
  EXPECT_TRUE(editor.ApplyEntryChoice(-2, "a"));
  EXPECT_EQ(editor.CurrentEntryNo, 10003);
}

TEST_F(EntryEditorTest, EscCommands) {
  Item(1, 5, 12, "twelve");
  EntryEditor editor;
  ASSERT_TRUE(editor.LoadEditorData());
  editor.SelectForm(1);
  // The digits are gathered into the number 12, and N then jumps to the entry of that number.
  for (char key : {'1', '2'}) EXPECT_EQ(editor.EscCommandKey(key), EntryEditor::EscAction::Stay);
  editor.EscCommandKey('N');
  EXPECT_EQ(editor.CurrentEntryNo, 12);
  editor.EscCount = 3;
  editor.EscCommandKey('+');
  EXPECT_EQ(editor.Memo.Lines.size(), 4u);
  // A count of 0 works as one, so four lines become three. The count of 3 is cleared first, or the
  // command would use it.
  editor.EscCount = 0;
  editor.EscCommandKey('-');
  EXPECT_EQ(editor.Memo.Lines.size(), 3u);
  // The command letter is accepted in lower case too. Closing is handed back as an action for the
  // caller to carry out.
  EXPECT_EQ(editor.EscCommandKey('e'), EntryEditor::EscAction::Close);
}

TEST_F(EntryEditorTest, AFailedSaveKeepsTheChanges) {
  test::ScopedHooks hooks;
  // Both variables are captured by reference: the test changes fails between saves to decide the
  // next write, and written counts the attempts, failed ones included.
  int written = 0;
  bool fails = true;
  hooks.Install(&DataFileHooks::WriteDBDFile,
                [&](const std::string&, const std::string&, bool, bool, bool, bool, bool, bool) {
                  ++written;
                  return !fails;
                });
  // The flag lives outside the fixture, so it is set back to true at the end. With it off, saving
  // asks nothing, and the message counts below cover failures and reports only.
  TariffNotes().OnSaveQuery = false;
  EntryEditor editor;
  ASSERT_TRUE(editor.LoadEditorData());
  editor.SelectForm(1);
  Type(editor, {"changed"});
  // A failed write gives mrCancel, which tells the caller not to go on. The slot stays modified,
  // so the next save tries again.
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
  // From the menu a done save says so; a failed one only reports the failure.
  Global.WorkFileSlots[0].Name = "A001.DBD";
  // The slot's name now carries its extension, and the report is expected to leave it out.
  EXPECT_EQ(editor.SaveDataCommand(true), mrYes);
  ASSERT_EQ(ui->Messages().size(), 2u);
  EXPECT_EQ(ui->Messages()[1].Text, "A001 已正確存檔。");
  fails = true;
  Type(editor, {"again"});
  EXPECT_EQ(editor.SaveDataCommand(true), mrCancel);
  ASSERT_EQ(ui->Messages().size(), 3u);
  EXPECT_EQ(ui->Messages()[2].DialogType, mtError);

  // Choosing another form saves ahead when switched on; a failed write keeps
  // the change for the next try.
  written = 0;
  // The failed save left the slot modified, but the switch is not set yet, so changing the form
  // writes nothing.
  editor.SelectForm(2);
  EXPECT_EQ(written, 0);
  Global.Settings.Switches["DBDAdvanceAutoSave"] = true;
  editor.SelectForm(1);
  // The write is tried once and fails with a fourth message, so the slot is still modified when
  // the next change of form tries again.
  EXPECT_EQ(written, 1);
  EXPECT_TRUE(Global.WorkFileSlots[0].Modified);
  EXPECT_EQ(ui->Messages().size(), 4u);
  fails = false;
  editor.SelectForm(2);
  EXPECT_EQ(written, 2);
  EXPECT_FALSE(Global.WorkFileSlots[0].Modified);
  // Only the main data file saves ahead: a second open file, current in
  // the editor, keeps its change for its own save.
  Global.WorkFileSlots[1].WorkFolder = Global.WorkDataPath;
  // Slot 0 was just saved, so only slot 1 has a change now. The count of writes staying at 2 shows
  // that being current does not make it save ahead.
  Global.CurrentSlot = 1;
  Global.WorkFileSlots[1].Modified = true;
  editor.SelectForm(1);
  EXPECT_EQ(written, 2);
  EXPECT_TRUE(Global.WorkFileSlots[1].Modified);
  Global.CurrentSlot = 0;
  Global.WorkFileSlots[1].Modified = false;
  TariffNotes().OnSaveQuery = true;
}

TEST_F(EntryEditorTest, AbandonAsksOnlyWhenMoreThanOneFileChanged) {
  test::ScopedHooks hooks;
  std::vector<std::string> read;
  // Stands in for building the work tables. Entry is created only where it is missing, so
  // abandoning twice on the same folder does not create it a second time.
  hooks.Install(&DataFileHooks::MakeWorkTables, [](const std::string& folder, bool, bool) {
    std::filesystem::create_directories(ToFsPath(folder));
    if (!FindDatabase(folder)->TableExists("Entry")) test::CreateEntry(folder);
    return true;
  });
  // Records the path and loads nothing. The test needs to know only which file would be read back.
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
  // The slot's name has no extension here, so the path is the slot's folder, the name and ".DBD".
  EXPECT_EQ(read, Lines{Folder() + "A001.DBD"});
  EXPECT_FALSE(Global.WorkFileSlots[0].Modified);

  Global.WorkFileSlots[0].Modified = true;
  Global.WorkFileSlots[3].Modified = true;
  Global.WorkFileSlots[3].Name = "B002";
  // Answers are taken in slot order: No keeps the change in slot 0, Yes drops the one in slot 3. A
  // single file kept is enough for the call to return false.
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
    // With 297 as the only row, 999 is an unknown airline. Its case has a correct check digit, so
    // the warning there can come from the prefix alone.
    test::AppendRow(codes, {{"Code", "297"}});
  }
  // The check digit is the remainder of the seven digits divided by 7: 1234567 is 7 times 176366
  // plus 5. So 5 is added to the short number, and a typed 0 gives a warning.
  Limits(10001, "X", "//G<空運提單檢查碼>"_b5, 0, 0);
  Limits(10002, "X", "//TO<10005.U>//TO<10006.u>//TO<10007.0.0.0[[?S::NIL::Q%V]]>//TO<10008.1.4.3>", 0, 0);
  Limits(10003, "X", "//G<報驗申請書檢查碼>"_b5, 0, 0);
  Item(1, 4, 10004, "amount");
  // The pattern sets a width of eight with two decimals, so 12 becomes 12.00 with three blanks in
  // front.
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
    // A running total for the whole test, as messages are not cleared between cases. The two
    // warnings of the first row therefore keep it at 2 to the end.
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
      // The cut and the "?S" format of the reference apply.
      {1, "12.5 KGS", 10007, "Q12.5\r\n", 2},
      {1, "12.5 KGS", 10008, "5 K\r\n", 2},
      {2, "A1234567890", 10003, "A1234567890001", 2},
      // Every line through the print pattern.
      {3, " 12", 10004, "   12.00\r\n", 2},
  };
  for (const Case& c : cases) {
    editor.ShowEntryAt(c.Row);
    Type(editor, {c.Typed});
    // Row 0 is left for row 1 and the others for row 0, so the move goes to a different entry in
    // each case, and the formula runs after the store.
    editor.ShowEntryAt(c.Row == 0 ? 1 : 0);
    EXPECT_EQ(Data(c.Entry), c.Stored) << c.Typed;
    EXPECT_EQ(ui->Messages().size(), c.Warnings) << c.Typed;
  }
}

TEST_F(EntryEditorTest, AnImportCurrencyChangeTakesTheRateOfTheDeclarationDate) {
  auto main = FindDatabase("");
  // The table may already be there from earlier set-up, so it is created only when missing.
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
  // An import takes the selling rate. The buying rate in the row differs, so a mix-up would show
  // as 30.875.
  Global.IEType = "I";
  // The currency is typed in 10001, the freight stands in 10002, the declaration date in 10003,
  // and the rate found is written to 10004.
  Global.Roles.EY[0] = 10001;
  Global.Roles.EY[2] = 10002;
  Global.Roles.EY[23] = 10003;
  Global.Roles.EY[1] = 10004;
  // The year counts from 1911, so 115 is 2026 and the date falls within the December period of the
  // rate row.
  Put(10003, "115/12/13");
  EntryEditor editor;
  ASSERT_TRUE(editor.LoadEditorData());
  editor.SelectForm(1);
  Type(editor, {"USD"});
  editor.GoToNextEntry();
  EXPECT_EQ(Trim(ReadWorkEntryField(10004)), "31.125");
  // The freight alone recomputes with the rate as it stands.
  Put(10004, "32");
  // The editor has moved on to 10002, so this types the freight itself. The rate was set to 32,
  // which differs from the table's 31.125, so a fresh lookup would be noticed.
  Type(editor, {"USD 100"});
  editor.GoToNextEntry();
  EXPECT_EQ(Trim(ReadWorkEntryField(10004)), "32");
  EXPECT_NE(ReadWorkEntryField(10002).find("100"), std::string::npos);
}

TEST_F(EntryEditorTest, TypingBeyondALimitAsksAndCancelSwitchesItOffForTheFile) {
  // The file's own Entry table gets limit columns, so that a limit switched off can be kept with
  // this file.
  FindDatabase(Global.WorkDataPath)
      ->AddColumns("Entry", {FieldDef{"InputWidth", FieldKind::SmallInt, 0, false},
                             FieldDef{"InputHeight", FieldKind::SmallInt, 0, false}});
  Limits(10001, "", "", 5, 2);
  Put(10001, "a");
  EntryEditor editor;
  ASSERT_TRUE(editor.LoadEditorData());
  editor.SelectForm(1);
  // Two lines are within the limit; a print mask above them is a third.
  editor.Memo.Lines = {"a", "b"};
  editor.Memo.Caret = {1, 1};
  editor.CheckTypingLimits();
  EXPECT_TRUE(ui->Messages().empty());
  editor.Memo.Lines = {"^_  ^_", "a", "b"};
  editor.Memo.Caret = {2, 1};
  ui->Answer(mrOk);
  editor.CheckTypingLimits();
  // OK leaves the limit in force, so the next check asks again while the text is still too high.
  // Cancel sets the height to 0, which switches the limit off.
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
  // The two limits are switched off separately: dropping the height leaves the width of 5 in
  // force.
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
  // Parameter 61 asks first and sums only on Yes, 60 sums without asking, and 2 does neither.
  for (const Case& c : {Case{61, mrYes, 1}, Case{61, mrNo, 0}, Case{60, 0, 1}, Case{2, 0, 0}}) {
    {
      Table codes("CB2F0", Global.WorkMainPath);
      codes.Open();
      // The loop reuses the table, so the row of the previous case goes before the new one is
      // added under the same code.
      if (codes.Locate("Code", {"FI43"})) codes.Delete();
      test::AppendRow(codes, {{"Code", "FI43"}, {"FieldNo", c.Parameter}, {"DoIt", true}});
    }
    // Emptied in each round, so that V-RUN afterwards proves the formula ran in this case and is
    // not left from the one before.
    Put(10007, "");
    sums = 0;
    // An answer is queued only where a question is expected; otherwise it would wait in the port
    // and answer a later case.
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
  // Once the shared tables are closed the editor gives null, so code that uses the entry table has
  // to ask for it again and check the result.
  EXPECT_EQ(editor.EntryTable(), nullptr);
}

TEST_F(EntryEditorTest, OneLineValuesGoThroughTheMaskAndDatesShowInDisplayForm) {
  Global.Roles.EY[23] = 10003;
  Put(10003, "^__  ^_  ^_\r\n");
  Put(10001, "old");
  EntryEditor editor;
  ASSERT_TRUE(editor.LoadEditorData());
  editor.SelectForm(1);
  OneLineEntries rows(editor);
  // Fill copies the stored values into the rows. A value written past the rows shows up only after
  // another Fill, as the end of this test does.
  rows.Fill();
  ASSERT_EQ(rows.Rows().size(), 3u);
  EXPECT_EQ(rows.Rows()[0].Data, "old");

  ASSERT_TRUE(rows.Post(2, "1150312"));
  // The row shows the date in display form, while storage keeps the mask and puts the digits under
  // it: 1150312 becomes 115, 03 and 12, with the year 115 standing for 2026.
  EXPECT_EQ(rows.Rows()[2].Data, DateToDisplayText(EncodeDate(2026, 3, 12)));
  EXPECT_EQ(TextToLines(Data(10003)), (Lines{"^__  ^_  ^_", "115  03  12"}));
  EXPECT_TRUE(Global.WorkFileSlots[0].Modified);

  // A plain entry takes the value as its line; an empty value counts no lines.
  ASSERT_TRUE(rows.Post(0, "new"));
  EXPECT_EQ(Data(10001), "new\r\n");
  ASSERT_TRUE(rows.Post(0, ""));
  EXPECT_EQ(rows.Rows()[0].Lines, 0);
  // Rows are only edited: none is added below the last.
  EXPECT_FALSE(rows.Post(3, "x"));
  EXPECT_EQ(rows.Rows().size(), 3u);

  // A value written elsewhere comes into its row on refresh.
  Put(10002, "USD");
  rows.Fill();
  EXPECT_EQ(rows.Rows()[1].Data, "USD");
  EXPECT_EQ(rows.Rows()[1].Lines, 1);
}

TEST_F(EntryEditorTest, AOneLineValueBeyondTheWidthAsksAndCancelStoresIt) {
  FindDatabase(Global.WorkDataPath)
      ->AddColumns("Entry", {FieldDef{"InputWidth", FieldKind::SmallInt, 0, false},
                             FieldDef{"InputHeight", FieldKind::SmallInt, 0, false}});
  Limits(10001, "", "", 40, 0);
  EntryEditor editor;
  ASSERT_TRUE(editor.LoadEditorData());
  editor.SelectForm(1);
  OneLineEntries rows(editor);
  rows.Fill();
  const std::string wide(45, 'x');
  ui->Answer(mrOk);
  EXPECT_FALSE(rows.Post(0, wide));
  EXPECT_EQ(Data(10001), "<none>");
  EXPECT_EQ(editor.EntryInputWidth, 40);
  // Exactly the width, with trailing blanks, passes without a question.
  EXPECT_TRUE(rows.Post(0, std::string(40, 'y') + "   "));
  ASSERT_EQ(ui->Messages().size(), 1u);

  // Cancel drops the limit for this entry and lets the value through. The 60 characters that
  // follow are therefore stored without another question.
  ui->Answer(mrCancel);
  EXPECT_TRUE(rows.Post(0, wide));
  EXPECT_EQ(Data(10001), wide + "\r\n");
  EXPECT_EQ(editor.EntryInputWidth, 0);
  EXPECT_TRUE(rows.Post(0, std::string(60, 'z')));
  EXPECT_EQ(ui->Messages().size(), 2u);
  // Shown again, the entry keeps the limit off for this file.
  editor.ShowEntryAt(1);
  editor.ShowEntryAt(0);
  EXPECT_EQ(editor.EntryInputWidth, 0);
}

TEST_F(EntryEditorTest, TheNetWeightLineAddsTheCompanionWeightToEachNetNetWeight) {
  Global.Roles.EY[45] = 10001;
  Global.Roles.EY[46] = 10002;
  // Each weight gets 100 added without its unit, so 10 and 2000 give 110 and 2100. A word such as
  // "abc" counts as nought and gives 100.
  Put(10002, "100KGM");
  EntryEditor editor;
  ASSERT_TRUE(editor.LoadEditorData());
  editor.SelectForm(1);
  struct Case {
    Lines Memo;
    Lines Expected;
  } cases[] = {
      // An earlier net line goes; a sum as wide as its field keeps a blank.
      {{"  n.n.w.: 10 2000", "N.W. old", "x"}, {"  n.n.w.: 10 2000", "N.W.  : 110 2100", "x"}},
      {{"N.W. old", "N.N.W.: 5 abc"}, {"N.N.W.: 5 abc", "N.W.  : 105 100"}},
      {{"TOTAL N.N.W. 1.5  2"}, {"TOTAL N.N.W. 1.5  2", "  N.W. 101.5 102"}},
  };
  for (const Case& c : cases) {
    editor.Memo.Lines = c.Memo;
    // Cleared first, to show that AddNetWeightLine sets the flag itself. The new line is then
    // treated as an edit, just like typed text.
    editor.Memo.Changed = false;
    EXPECT_TRUE(editor.AddNetWeightLine());
    EXPECT_EQ(editor.Memo.Lines, c.Expected) << c.Memo.front();
    EXPECT_TRUE(editor.Memo.Changed);
  }
  editor.Memo.Lines = {"N.W. 10"};
  // Without an N.N.W. line there is nothing to add to, so the call returns false and leaves an
  // existing N.W. line alone.
  EXPECT_FALSE(editor.AddNetWeightLine());
  EXPECT_EQ(editor.Memo.Lines, Lines{"N.W. 10"});
}

TEST_F(EntryEditorTest, TheDateConversionTakesTheLineUnderTheMask) {
  EntryEditor editor;
  ASSERT_TRUE(editor.LoadEditorData());
  editor.SelectForm(1);
  editor.Memo.Lines = {"^__ ^_", "1150312"};
  // Until a ToDate hook is installed there is no conversion, and the call returns false.
  EXPECT_FALSE(editor.ConvertValueLineDate());
  test::ScopedHooks hooks;
  // The brackets mark the line that was passed in, so the results show that the mask was skipped
  // and that a text without a mask is taken from its first line.
  hooks.Install(&EntryToolHooks::ToDate, [](std::string& line) {
    line = "<" + line + ">";
    return true;
  });
  EXPECT_TRUE(editor.ConvertValueLineDate());
  EXPECT_EQ(editor.Memo.Lines, (Lines{"^__ ^_", "<1150312>"}));
  editor.Memo.Lines = {"1150312"};
  EXPECT_TRUE(editor.ConvertValueLineDate());
  EXPECT_EQ(editor.Memo.Lines, Lines{"<1150312>"});
}

TEST_F(EntryEditorTest, LeavingSetsTheSayTotalSwitchTheNoughtInsuranceAndTheMandateRemarks) {
  FindDatabase(Global.WorkMainPath)->CreateTable(MasterFormTableDef("CB2F0"));
  Global.Roles.EZ[10] = 10001;
  Global.Roles.EY[3] = 10009;
  Global.Roles.EY[83] = 10003;
  Global.Roles.EY[93] = 10093;
  Global.Roles.EY[90] = 10090;
  Global.Roles.EZ[72] = 10072;
  Put(10001, "y");
  EntryEditor editor;
  ASSERT_TRUE(editor.LoadEditorData());
  // The switch is read from the stored value on loading, and a lower-case "y" counts as yes.
  EXPECT_TRUE(editor.SayTotalUnitSwitch);
  editor.SelectForm(1);
  Type(editor, {"N"});
  editor.GoToNextEntry();
  EXPECT_FALSE(editor.SayTotalUnitSwitch);

  struct Case {
    // Decides where an empty insurance gets its nought. For CFR, 2 fills it on exports but not on
    // imports; 6 also covers FOB and FAS, which 1 leaves empty for an import. A value already
    // present stays, and DoIt false turns the filling off.
    int Parameter;
    bool On;
    const char* IEType;
    const char* Term;
    const char* Before;
    const char* After;
  } cases[] = {
      {1, true, "I", "CFR", "", "0"}, {2, true, "I", "CFR", "", ""},  {2, true, "E", "cfr", "", "0"},
      {3, true, "E", "CFR", "", "0"}, {6, true, "I", "FOB", "", "0"}, {6, true, "E", "FAS", "", "0"},
      {1, true, "I", "FOB", "", ""},  {9, true, "I", "CIF", "", ""},  {9, true, "I", "CFR", "12", "12"},
      {9, false, "I", "CFR", "", ""},
  };
  for (const Case& c : cases) {
    {
      Table codes("CB2F0", Global.WorkMainPath);
      codes.Open();
      if (codes.Locate("Code", {"FI64"})) codes.Delete();
      test::AppendRow(codes, {{"Code", "FI64"}, {"FieldNo", c.Parameter}, {"DoIt", c.On}});
    }
    Global.IEType = c.IEType;
    Put(10009, c.Before);
    editor.ShowEntryAt(1);
    Type(editor, {c.Term});
    // Showing the same row again also counts as leaving it, so the typed term is stored and its
    // effects run.
    editor.ShowEntryAt(1);
    EXPECT_EQ(Trim(Data(10009)), c.After) << c.Parameter << c.IEType << c.Term;
  }

  // The broker box brings the firm's mandate into the remarks and picks the
  // exporter's case number for the box.
  Put(10093, "ACME");
  TableDef firms;
  firms.Name = "TWCO";
  firms.Field("Code", FieldKind::String, 10)
      .Field("AppointNo", FieldKind::String, 20)
      .Field("DOCID", FieldKind::String, 40);
  FindDatabase("")->CreateTable(firms);
  {
    Table rows("TWCO");
    rows.Open();
    // AppointNo is expected within the remarks. Of the DOCID text only C777, between the comma and
    // the dot, reaches 10072.
    test::AppendRow(rows, {{"Code", "ACME"}, {"AppointNo", "A1234567"}, {"DOCID", "B7,C777.D0"}});
  }
  editor.ShowEntryAt(2);
  Type(editor, {"B7"});
  editor.ShowEntryAt(0);
  EXPECT_NE(Data(10090).find("A1234567"), std::string::npos) << Data(10090);
  EXPECT_EQ(TextToLines(Data(10072)), Lines{"C777"});
}

TEST_F(EntryEditorTest, ListModesOrderTheEntriesAndKeepTheCurrentOne) {
  // The form holds its entries out of number and name order.
  Item(5, 1, 10032, "B 名稱"_b5);
  Item(5, 2, 10031, "C 名稱"_b5);
  Item(5, 3, 10033, "A 名稱"_b5);
  Form(5, "LIST", "A");
  EntryEditor editor;
  ASSERT_TRUE(editor.LoadEditorData());
  ASSERT_TRUE(editor.SelectForm(5));
  ASSERT_TRUE(editor.ShowEntryAt(1));
  // Mode 2 orders by number, 3 by name, and 1 goes back to the order of the form.
  const struct {
    int Mode;
    std::vector<int> Order;
  } cases[] = {{2, {10031, 10032, 10033}}, {3, {10033, 10032, 10031}}, {1, {10032, 10031, 10033}}};
  for (const auto& c : cases) {
    ASSERT_TRUE(editor.ApplyEntryChoice(c.Mode, ""));
    std::vector<int> order;
    for (const EntryListRow& row : editor.Entries) order.push_back(row.EntryNo);
    EXPECT_EQ(order, c.Order) << c.Mode;
    // The entry stays current while its row moves: 10031 is at index 0 in mode 2, at 2 in mode 3
    // and at 1 in mode 1.
    EXPECT_EQ(editor.CurrentEntryNo, 10031) << c.Mode;
    // Moving on moves down the list as it is shown.
    EXPECT_EQ(editor.Entries[static_cast<std::size_t>(editor.CurrentRow)].EntryNo, 10031);
  }
  EXPECT_EQ(editor.ListBoxLines(), (Lines{"10032 B 名稱"_b5, "10031 C 名稱"_b5, "10033 A 名稱"_b5}));
  // In form order 10033 follows 10031, whereas by number the next would have been 10032.
  ASSERT_TRUE(editor.GoToNextEntry());
  EXPECT_EQ(editor.CurrentEntryNo, 10033);

  // A jump or a search typed in the dialogs; a blank one does nothing.
  Put(10032, "Cargo ABC");
  EXPECT_TRUE(editor.ApplyEntryChoice(-1, "abc"));
  EXPECT_EQ(editor.CurrentEntryNo, 10032);
  // The text is kept so that a later "search next" can tell whether it is still the same one.
  EXPECT_EQ(editor.SearchText, "abc");
  EXPECT_TRUE(editor.ApplyEntryChoice(4, "10031"));
  EXPECT_EQ(editor.CurrentEntryNo, 10031);
  const std::size_t shown = ui->Messages().size();
  // The dialog lets "search next" close without a text, so an empty choice can arrive here. It
  // moves nothing and shows no message.
  EXPECT_FALSE(editor.ApplyEntryChoice(4, "  "));
  EXPECT_FALSE(editor.ApplyEntryChoice(-2, ""));
  EXPECT_EQ(editor.CurrentEntryNo, 10031);
  EXPECT_EQ(ui->Messages().size(), shown);
}

TEST_F(EntryEditorTest, AJumpLeftByAnotherToolIsTakenOnce) {
  EntryEditor editor;
  ASSERT_TRUE(editor.LoadEditorData());
  ASSERT_TRUE(editor.SelectForm(1));
  // The result is the line-item target, with -1 for none. The jump to an entry is carried out
  // within the call.
  EXPECT_EQ(editor.TakePendingEntryJump(false), -1);
  EXPECT_EQ(editor.CurrentEntryNo, 10001);
  // The editor clears the whole request when it opens.
  Global.EditorSwitchToEntry = 10003;
  Global.EditorSwitchToBody = 4;
  Global.ReportedFieldRef = "F12";
  EXPECT_EQ(editor.TakePendingEntryJump(false), 4);
  EXPECT_EQ(editor.CurrentEntryNo, 10003);
  EXPECT_EQ(Global.EditorSwitchToEntry, -1);
  EXPECT_EQ(Global.EditorSwitchToBody, -1);
  EXPECT_TRUE(Global.ReportedFieldRef.empty());
  // After the file manager an item target stays for the line items.
  Global.EditorSwitchToEntry = 10002;
  Global.EditorSwitchToBody = 4;
  Global.ReportedFieldRef = "F12";
  EXPECT_EQ(editor.TakePendingEntryJump(true), 4);
  EXPECT_EQ(editor.CurrentEntryNo, 10002);
  EXPECT_EQ(Global.EditorSwitchToEntry, -1);
  EXPECT_EQ(Global.EditorSwitchToBody, 4);
  EXPECT_EQ(Global.ReportedFieldRef, "F12");
}

TEST_F(EntryEditorTest, BillOfLadingFreightInTheDeclarationsCurrency) {
  struct Case {
    std::string BLFreight, Rate, BLRate;
    bool CurrencyEntry;
    std::string NewBLFreight, Freight;
  };
  const Case cases[] = {
      // 100 USD at 30 over a rate of 33 for EUR: 90.909 rounds to 90.91.
      {"100", "33", "30", false, "USD100", "EUR90.91"},
      {"USD 100", "33", "30", false, "USD100", "EUR90.91"},
      // The currency entry keeps the B/L text as typed.
      {"100", "33", "30", true, "100", "EUR90.91"},
      // Without a rate or a B/L freight the freight stays.
      {"100", "", "30", false, "USD100", "EUR5"},
      {"0", "33", "30", false, "", "EUR5"},
  };
  for (const Case& c : cases) {
    // Built anew for each case, because ConvertBLFreight changes it in place. The freight starts
    // as EUR5, so finding EUR5 afterwards means nothing was converted.
    DeclarationValueParams values;
    values.Currency = "EUR";
    values.Freight = "EUR5";
    values.BLCurrency = "USD";
    values.BLFreight = c.BLFreight;
    values.ExchangeRate = c.Rate;
    values.BLRate = c.BLRate;
    ConvertBLFreight(values, "", c.CurrencyEntry);
    // The B/L text is tidied even when no conversion takes place: with no rate, 100 still becomes
    // USD100, and a freight of 0 is emptied.
    EXPECT_EQ(values.BLFreight, c.NewBLFreight) << c.BLFreight;
    EXPECT_EQ(values.Freight, c.Freight) << c.BLFreight << " " << c.Rate;
  }
}

TEST_F(EntryEditorTest, AFormulaValueGoesToItsTargetAndARemarkReplacesItsLine) {
  // The formulas below drop the extension and turn the name to upper case, which gives ABC.
  Global.OpenDataName = "abc.DBD";
  Global.Roles.EY[90] = 10090;
  Limits(10001, "X", "//G<檔案名稱.U>TO<10005>"_b5, 0, 0);
  // The text before the command leads the remark and also finds the line to replace, so the old
  // FILENAME.... line gives way to the new one instead of staying beside it.
  Limits(10002, "X", "FILENAME....//G<檔案名稱.U>TO<10090>"_b5, 0, 0);
  Put(10090, "長期委任書編號：A1\r\nFILENAME....OLD\r\nOTHER"_b5);
  EntryEditor editor;
  ASSERT_TRUE(editor.LoadEditorData());
  editor.SelectForm(1);
  Type(editor, {"x"});
  editor.GoToNextEntry();
  EXPECT_EQ(Data(10005), "ABC");
  Type(editor, {"y"});
  editor.GoToNextEntry();
  EXPECT_EQ(TextToLines(Data(10090)), (Lines{"FILENAME....ABC", "OTHER"}));
  // A remark not there yet goes in front.
  EXPECT_EQ(PutRemarkLine({"A", "B"}, "NEW REMARK"), (Lines{"NEW REMARK", "A", "B"}));
}

TEST_F(EntryEditorTest, TheContainerListsSummaryGoesIntoTheRegistrysNote) {
  db->CreateTable(*TableCatalogue().Find("FileMgr"));
  {
    Table rows("FileMgr");
    rows.Open();
    test::AppendRow(rows, {{"FilePath", Folder()}, {"FileName", "A"}, {"OPName", "Mary"}});
  }
  Global.FileManager = true;
  Global.OpenDataFolder = Folder();
  Global.OpenDataName = "A.DBD";
  Global.Roles.EZ[41] = 10001;
  const Lines containers{"ABCU1234567   22G1 1", "ABCU7654321   45G1 1"};
  const std::string expected = "[" + SummarizeContainers(containers, "") + "]";
  // The expected text comes from the same function the editor's result is compared with. An empty
  // summary would make the test say little, so it is ruled out first.
  ASSERT_NE(expected, "[]");
  auto note = [] {
    Table rows("FileMgr");
    rows.Open();
    return rows.Locate("FileName", {"A"}) ? rows.FieldByName("Note").AsString() : "<none>";
  };
  // The off case comes first, while the note is still empty. The other way round, the summary of
  // the on case would still be there.
  for (const bool on : {false, true}) {
    Global.Settings.Switches["GetContainerData"] = on;
    EntryEditor editor;
    ASSERT_TRUE(editor.LoadEditorData());
    editor.SelectForm(1);
    Type(editor, containers);
    editor.GoToNextEntry();
    EXPECT_EQ(note(), on ? expected : "") << on;
  }
}

}  // namespace
}  // namespace vyr

namespace vyr {
namespace {

TEST_F(EntryEditorTest, KestranePrintsAnImportDeclarationWithADepositAsTheDepositForm) {
  // These two roles name the pair: 16000 is the declaration form and 16001 the deposit form.
  Global.Roles.AF[0] = 16000;
  Global.Roles.AF[15] = 16001;
  struct Case {
    const char* Firm;
    const char* IEType;
    int Current;
    // Given as text, as an entry would hold it. "1,200" and "NT$ 50" count as a deposit, while "0"
    // and an empty text do not and turn 16001 back into 16000.
    const char* Deposit;
    int Printed;
  };
  for (const Case& c : {
           Case{"Kestrane", "I", 16000, "1,200", 16001},
           Case{"Kestrane", "I", 16001, "0", 16000},
           Case{"Kestrane", "I", 16001, "", 16000},
           Case{"Kestrane", "I", 16000, "NT$ 50", 16001},
           Case{"Kestrane", "E", 16000, "100", 16000},
           Case{"Kestrane", "I", 12000, "100", 12000},
           Case{"Other", "I", 16000, "100", 16000},
       }) {
    Global.OwnCompanyName = c.Firm;
    Global.IEType = c.IEType;
    // The second argument says whether the current form may be swapped at all. It is worked out by
    // the caller, so 12000 stays as it is even with a deposit of 100.
    EXPECT_EQ(PrintFormOfDeclaration(c.Current, DeclarationOrDepositForm(c.Current), c.Deposit), c.Printed)
        << c.Firm << c.IEType << c.Current << c.Deposit;
  }
  // The line-item editor also counts the condensed list, the transhipment
  // form and 16012 as declaration forms.
  Global.OwnCompanyName = "Kestrane";
  Global.IEType = "I";
  EXPECT_EQ(PrintFormOfDeclaration(16012, true, "100"), 16001);
  // The same form and deposit as the line above; only the flag differs, and without it 16012 is
  // printed unchanged.
  EXPECT_EQ(PrintFormOfDeclaration(16012, false, "100"), 16012);
}

}  // namespace
}  // namespace vyr
