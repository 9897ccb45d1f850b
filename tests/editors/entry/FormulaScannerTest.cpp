/*
 * Checks the formula engine from single lines up to whole runs over the CB21 formulas. The line
 * tests hand a formula to RunEntryFormularLine through Eval and compare the rewritten lines; the
 * block tests run CB25 scripts and read the entries they wrote. The run tests store formulas
 * first, call RunEntryFormulars with a mode, an option and a folder, and then look at the Entry
 * table. Lines, blocks and runs all work on the folders and roles held in Global, so these must be
 * set before the engine is called. A completed run stores its text with a closing "\r\n", which
 * the line tests do not see.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "editors/entry/FormulaFixture.h"
#include "editors/entry/HeaderFormulas.h"
#include "platform/db/Catalogue.h"
#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

using namespace literals;
using test::FormulaFixture;

class FormulaScannerTest : public FormulaFixture {};

// "|" splits by default. A closing "(^|#)" makes "#" the separator instead and is itself removed,
// so "AB#CD|E(^|#)" gives "AB" and "CD|E" with the bar as plain text. "!!" splits only when
// "(^!!)" asks for it.
TEST_F(FormulaScannerTest, SeparatorsSplitLinesOnCharacterBoundariesOnly) {
  // 四 is A5 7C in Big5: its trail byte is the code of "|".
  const std::string four = "四"_b5;
  // Confirms the premise of the Big5 case: if the second byte were not "|", that case would prove
  // nothing about character boundaries.
  ASSERT_EQ(four[1], '|');
  struct Case {
    std::string Formula;
    std::vector<std::string> Lines;
  };
  const Case cases[] = {
      {"ABC|DEF", {"ABC", "DEF"}}, {"ABC(^|#)", {"ABC"}},     {"AB#CD|E(^|#)", {"AB", "CD|E"}},
      {"A!!B", {"A!!B"}},          {"A!!B(^!!)", {"A", "B"}}, {four + "X|Y", {four + "X", "Y"}},
      {"A|B(^|##)", {"A|B"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Eval(c.Formula), c.Lines) << c.Formula;
}

// The entry's value is looked up in the list between the slashes, and its place there picks the
// formula: "I" is second in /E/I/ and gives Y. One formula more than there are values is the
// default, so "B" gives Z; without it the result is empty. Text around the condition stays.
TEST_F(FormulaScannerTest, ConditionPicksThePairedFormulaOrTheDefault) {
  struct Case {
    std::string Value;
    std::string Formula;
    std::string Expected;
  };
  const Case cases[] = {
      {"E", "//?<16000>:/E/I/::X::Y::Z::", "X"},      {"I", "//?<16000>:/E/I/::X::Y::Z::", "Y"},
      {"B", "//?<16000>:/E/I/::X::Y::Z::", "Z"},      {"B", "//?<16000>:/E/I/::X::Y::", ""},
      {"I", "A //?<16000>:/E/I/::X::Y:: B", "A Y B"},
  };
  for (const Case& c : cases) {
    Put(16000, c.Value);
    EXPECT_EQ(EvalOne(c.Formula), c.Expected) << c.Formula << " with " << c.Value;
  }
}

TEST_F(FormulaScannerTest, ClearDropsWhatCameBeforeAndDeletesAnEntry) {
  std::vector<std::string> lines{"keep", "X //KY"};
  RunEntryFormularLine(1, 0, lines);
  EXPECT_EQ(lines, (std::vector<std::string>{"Y"}));

  Put(10001, "old");
  EXPECT_EQ(EvalOne("A//K<10001>B"), "B");
  EXPECT_EQ(Data(10001), "<none>");
}

// Covers the statement forms of a block: joining with "||", arithmetic after "=", a choice by IF,
// and a formula command as the value. With 21.5 in entry 10001, "* 2" stores "43", while "//M2"
// keeps two decimals and stores "43.00".
TEST_F(FormulaScannerTest, BlockStatementsWriteJoinedTextsAndArithmetic) {
  Put(16000, "E");
  Put(16004, "AA BB");
  Put(10001, "21.5");
  Put(16005, "X");
  Block("Calc",
        "<21001> := <16000> || \"-\" || <16004>\r\n"
        "<21002> = <10001> * 2\r\n"
        "IF <16005> = \"X\" THEN <21003> := \"yes\" ELSE <21003> := \"no\"\r\n"
        "<21004> := //M2(<10001>*2)\r\n");
  Block("Lines", "<21005> := \"A||B\" || <16000>");
  // The block works through the entries it writes and adds no text of its own, so only what
  // follows the command remains.
  EXPECT_EQ(EvalOne("//?{Calc}rest"), "rest");
  EXPECT_EQ(Data(21001), "E-AA BB");
  EXPECT_EQ(Data(21002), "43");
  EXPECT_EQ(Data(21003), "yes");
  EXPECT_EQ(Data(21004), "43.00");
  // Inside a quoted text "||" stays the line break it always was.
  ExecuteEntryBlock("Lines");
  EXPECT_EQ(Data(21005), "A\r\nBE");
}

// In ">x<" the close stands at position 0 and the open at 2, so no entry reference lies between
// them and the text must pass through as it is.
TEST_F(FormulaScannerTest, AValueTextWithACloseBeforeTheOpenIsUsedUnchanged) {
  Block("Odd", "<21001> := \">x<\"");
  ExecuteEntryBlock("Odd");
  EXPECT_EQ(Data(21001), ">x<");
}

// Entry 10001 keeps "typed" because its formula is plain text, while 10002 is overwritten because
// its formula holds a command. 10004 had no row and is filled; 10005 belongs to mode M and is not
// run. The formula for 10002 is stored before 10003 has a value, which is fine because it is
// evaluated only in the run.
TEST_F(FormulaScannerTest, ModeIFillsEmptyEntriesUnlessTheFormulaHasCommands) {
  Put(10001, "typed");
  Put(10002, "typed");
  Formula(10001, "I", "NIL");
  Formula(10002, "I", "//C<10003>");
  Formula(10004, "I", "NIL");
  Formula(10005, "M", "MODE M");
  Put(10003, "copied");
  RunEntryFormulars(nullptr, "I", "", false, "");
  EXPECT_EQ(Data(10001), "typed");
  EXPECT_EQ(Data(10002), "copied\r\n");
  EXPECT_EQ(Data(10004), "NIL\r\n");
  EXPECT_EQ(Data(10005), "<none>");
}

// The text is 120 letters and one two-byte character, 122 bytes, and its last byte equals "|".
// Splitting or cutting by bytes would lose half of the character.
TEST_F(FormulaScannerTest, LongFormulasEndingInAChineseCharacterAreKeptWhole) {
  const std::string formula = std::string(120, 'A') + "四"_b5;
  Formula(10007, "I", formula);
  RunEntryFormulars(nullptr, "I", "", false, "");
  EXPECT_EQ(Data(10007), formula + "\r\n");
}

// The folder has no Entry table, so reading <10001> fails. The split at "|" is already done by
// then and must survive, with the failing command left as typed. FormulaLineIdle has to be true
// again even after the failure.
TEST_F(FormulaScannerTest, AFailingCommandKeepsTheTextEvaluatedSoFar) {
  Global.WorkDataPath = Folder() + "NoEntry/";
  std::filesystem::create_directories(ToFsPath(Global.WorkDataPath));
  EXPECT_EQ(Eval("X|Y //M(<10001>)"), (std::vector<std::string>{"X", "Y //M(<10001>)"}));
  EXPECT_TRUE(Global.FormulaLineIdle);
}

// The formula is empty and its mode is M, so the text can come only from the note.
TEST_F(FormulaScannerTest, NewFileNotesRunInModeI) {
  Formula(10006, "M", "", "<<NewFile:FRESH>>");
  RunEntryFormulars(nullptr, "I", "", false, "");
  EXPECT_EQ(Data(10006), "FRESH\r\n");
}

// Entry 10400 comes before 10500, so its first evaluation finds no currency and would leave "R=".
// Only a second evaluation, after 10500 is written, gives "R=USD".
TEST_F(FormulaScannerTest, TheRateFormulaRunsAgainAfterTheCurrency) {
  Global.Roles.EY[0] = 10500;  // currency
  Global.Roles.EY[1] = 10400;  // rate, ahead of the currency in key order
  Formula(10400, "M", "R=//C<10500>");
  Formula(10500, "M", "USD");
  RunEntryFormulars(nullptr, "M", "", false, "");
  EXPECT_EQ(Data(10400), "R=USD\r\n");
}

// The run with CopyToEntry reaches 10002, whose formula has "//T", but not the plain 16004, which
// is filled by the run without an option. 10001 is left out of both because the list names it.
TEST_F(FormulaScannerTest, SuspendedEntriesAndOptionsLimitWhatRuns) {
  Formula(10001, "M", "A");
  Formula(10002, "M", "B //T nothing");
  Formula(16004, "M", "C");
  Global.SuspendEntry = "1600,10001";
  RunEntryFormulars(nullptr, "M", "CopyToEntry", false, "");
  EXPECT_EQ(Data(10001), "<none>");
  EXPECT_EQ(Data(10002), "B //T nothing\r\n");
  EXPECT_EQ(Data(16004), "<none>");
  RunEntryFormulars(nullptr, "M", "", false, "");
  EXPECT_EQ(Data(10001), "<none>");
  EXPECT_EQ(Data(16004), "C\r\n") << "1600 in the list does not suspend 16004";
}

// FileNameOnly runs the file name formula, which drops the extension: "abc.DBD" gives "abc". The
// XM run picks the mode M formula that holds "//TX" and passes over the one without it; the
// command leaves no text, so the blank before it ends the value.
TEST_F(FormulaScannerTest, FileNameOnlyAndTradeTotalsSelectTheirFormulas) {
  Global.OpenDataFolder = "/data/";
  Global.OpenDataName = "abc.DBD";
  Formula(10001, "I", "//G<檔案名稱>"_b5);
  Formula(10002, "I", "other //C<1>");
  RunEntryFormulars(nullptr, "I", "FileNameOnly", false, "");
  EXPECT_EQ(Data(10001), "abc\r\n");
  EXPECT_EQ(Data(10002), "<none>");

  Formula(10003, "M", "XM //TX[5]");
  Formula(10004, "M", "M only");
  RunEntryFormulars(nullptr, "XM", "", false, "");
  EXPECT_EQ(Data(10003), "XM \r\n");
  EXPECT_EQ(Data(10004), "<none>");
}

// The formulas still come from the main folder; only the results go to the other one. The path is
// checked first because Data reads whatever folder Global names.
TEST_F(FormulaScannerTest, ARunOnAnotherFolderRestoresTheWorkFolder) {
  const std::string other = Folder() + "Other/";
  std::filesystem::create_directories(ToFsPath(other));
  test::CreateEntry(other);
  Formula(10001, "I", "there");
  const std::string work = Global.WorkDataPath;
  RunEntryFormulars(nullptr, "I", "", false, other);
  EXPECT_EQ(Global.WorkDataPath, work);
  EXPECT_EQ(Data(10001), "<none>");
  EXPECT_EQ(ReadEntryFieldIn(other, 10001), "there");
  // A folder without Entry runs nothing.
  RunEntryFormulars(nullptr, "I", "", false, Folder() + "Missing/");
  EXPECT_EQ(Global.WorkDataPath, work);
}

// In "Currency.Code(10001.Currency)" the value of entry 10001 is the key, searched in column
// Currency, and Code is returned: "EUR" gives "EU".
TEST_F(FormulaScannerTest, FormatAndDatabaseLookupsBindTheirKeys) {
  EXPECT_EQ(EvalOne("//F([%s])abc"), "[abc]");
  db->CreateTable(*TableCatalogue().Find("Currency"));
  {
    Table currency("Currency");
    currency.Open();
    test::AppendRow(currency, {{"Currency", "USD"}, {"Code", "US$"}});
    test::AppendRow(currency, {{"Currency", "EUR"}, {"Code", "EU"}});
  }
  Put(10001, "EUR");
  EXPECT_EQ(EvalOne("x //D<Currency.Code(10001.Currency)> y"), "x EU y");
  // A hostile key value is a value, never SQL.
  Put(10001, "EUR\") or (1=1");
  EXPECT_EQ(EvalOne("//D<Currency.Code(10001.Currency)>"), "");
  // Unknown tables and columns give an empty value; an empty key too.
  EXPECT_EQ(EvalOne("//D<Currency.Nope(10001.Currency)>"), "");
  EXPECT_EQ(EvalOne("//D<sqlite_master.name>"), "");
  // Entry 10999 was never written, so there is no key to search with.
  EXPECT_EQ(EvalOne("//D<Currency.Code(10999.Currency)>"), "");
}

TEST_F(FormulaScannerTest, DatabaseLookupsReadAnyTableTheDatabaseHolds) {
  // Neither table is catalogued: the database's own description names them.
  TableDef firms;
  firms.Name = "TWCO";
  firms.Field("Code", FieldKind::String, 10).Field("Name", FieldKind::String, 40);
  db->CreateTable(firms);
  TableDef ports;
  ports.Name = "PortNames";
  ports.Field("Port", FieldKind::String, 5).Field("Title", FieldKind::String, 40);
  db->CreateTable(ports);
  {
    Table rows("TWCO");
    rows.Open();
    test::AppendRow(rows, {{"Code", "ACME"}, {"Name", "Acme Trading"}});
    // ACME is added first, so a lookup that ignored the key could return "Acme Trading" and fail
    // the test.
    test::AppendRow(rows, {{"Code", "BETA"}, {"Name", "Beta Imports"}});
    Table names("PortNames");
    names.Open();
    test::AppendRow(names, {{"Port", "TWKEL"}, {"Title", "Keelung"}});
  }
  // A TWCO lookup without a key in parentheses takes the entry named by this role: 10093 holds
  // "BETA", which is matched against Code.
  Global.Roles.EY[93] = 10093;
  Put(10093, "BETA");
  Put(10001, "TWKEL");
  EXPECT_EQ(EvalOne("//D<TWCO.Name>"), "Beta Imports") << "the importer's short name keys the firm";
  // Table and column names match in any case, and a blank may stand before "<".
  EXPECT_EQ(EvalOne("[//D <twco.name>]"), "[Beta Imports]");
  EXPECT_EQ(EvalOne("//D<PortNames.Title(10001.Port)>"), "Keelung");
  EXPECT_EQ(EvalOne("//D<PortNames.Nope(10001.Port)>"), "");
  EXPECT_EQ(EvalOne("//D<PortNames.Title(10001.Nope)>"), "");
  EXPECT_EQ(EvalOne("//D<Missing.Title>"), "");
  // Unknown tables and columns stay silent. This must be checked before the alias lookup below,
  // which adds a message.
  EXPECT_TRUE(ui->Messages().empty());
  // An alias that is not registered is reported, never opened as a folder.
  EXPECT_EQ(EvalOne("//D<[NOALIAS].TWCO.Name>"), "");
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(ui->Messages()[0].Text, "無法開啟 NOALIAS !");
  EXPECT_FALSE(std::filesystem::exists("NOALIAS"));
}

}  // namespace
}  // namespace vyr
