/*
 * Tests the lookups that tie an entry's value to a row of a reference table. A definition row in
 * CB21 names the table, the key column and the pairs of column and target entry; the code under
 * test loads it, cuts a key from the entry's text, fetches the matching rows and fills the target
 * entries from one of them, or writes the entries back into the table. Some tests call these steps
 * directly, others reach them through EntryEditor, the edit window or the picker windows. Settings
 * and rights are passed through Global, and values through the database tables, so a test has to
 * store its definition row before anything loads it.
 */
#include "editors/entry/EntryLookups.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include "common/datafile/HeaderFields.h"
#include "common/search/ui/SearchFrm.h"
#include "editors/entry/EntryEditor.h"
#include "editors/entry/FormulaFixture.h"
#include "editors/entry/ui/EditEntryFrm.h"
#include "editors/entry/ui/FirmFrms.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Query.h"
#include "platform/text/TextCodec.h"
#include "refdata/ui/DBaseAddFrm.h"
#include "support/DbTestSupport.h"
#include "support/ScopedHooks.h"

namespace vyr {
namespace {

using namespace literals;
using Row = std::vector<std::pair<std::string, std::string>>;

// A firm table and a port table of the main database; entry 10001 looks its
// value up in one of them.
class EntryLookupsTest : public test::FormulaFixture {
 protected:
  void SetUp() override {
    FormulaFixture::SetUp();
    TableDef firms;
    firms.Name = "FIRMS";
    firms.Field("Code", FieldKind::String, 12)
        .Field("CName", FieldKind::String, 40)
        .Field("Addr", FieldKind::String, 40)
        .PrimaryKey("Code");
    FindDatabase("")->CreateTable(firms);
    // No primary key is declared, so two rows can share the code TWKEL and differ only in SEQ. The
    // tests about several rows of one key depend on that.
    TableDef ports;
    ports.Name = "SEAPORT";
    ports.Field("Code", FieldKind::String, 5)
        .Field("SEQ", FieldKind::String, 2)
        .Field("CName", FieldKind::String, 40);
    FindDatabase("")->CreateTable(ports);
    Firm("ACME", "Acme 公司"_b5, "Road 1");
    Firm("O'NEIL%", "Quote", "");
    {
      Table table("SEAPORT");
      table.Open();
      test::AppendRow(table, {{"Code", "TWKEL"}, {"SEQ", "1"}, {"CName", "基隆"_b5}});
      test::AppendRow(table, {{"Code", "TWKEL"}, {"SEQ", "2"}, {"CName", "基隆二"_b5}});
    }
  }
  static void Firm(const std::string& code, const std::string& name, const std::string& address) {
    Table table("FIRMS");
    table.Open();
    test::AppendRow(table, {{"Code", code}, {"CName", name}, {"Addr", address}});
  }
  // Stores the definition of entry 10001. The pairs are numbered from 1, so pairs[0] goes to
  // ListField1 and ListEntryNo1. Tests call this once at most; those that change the definition
  // later edit the stored row instead of adding a second one for the same entry.
  static void Lookup(const std::string& mode, const std::string& table, const std::string& key,
                     const std::vector<std::pair<std::string, int>>& pairs) {
    Table dictionary("CB21", Global.WorkMainPath);
    dictionary.Open();
    std::vector<std::pair<std::string, Variant>> row{
        {"EntryNo", 10001}, {"LookupMode", mode}, {"LookupTable", table}, {"LookupField", key}};
    for (std::size_t i = 0; i < pairs.size(); ++i) {
      row.emplace_back("ListField" + std::to_string(i + 1), pairs[i].first);
      row.emplace_back("ListEntryNo" + std::to_string(i + 1), pairs[i].second);
    }
    test::AppendRow(dictionary, row);
  }
  // Entry 10001 as the one entry of form 1.
  static void ListOnForm1(const std::string& name) {
    // SelectForm(1) needs this row to land on entry 10001, so the tests that drive an editor call
    // this before loading it.
    Table items("CB23", Global.WorkMainPath);
    items.Open();
    test::AppendRow(items,
                    {{"FormNo", 1}, {"SEQ", 1}, {"EntryNo", 10001}, {"EntryName", name}, {"Type", "E"}});
  }
  // A domestic firm table with the mandate columns, without a key.
  static void MandateFirms() {
    TableDef firms;
    firms.Name = "TWCO";
    firms.Field("Code", FieldKind::String, 12)
        .Field("AppointNo", FieldKind::String, 20)
        .Field("StartDate", FieldKind::Date, 0)
        .Field("EndDate", FieldKind::Date, 0)
        .Field("DOCID", FieldKind::String, 40);
    FindDatabase("")->CreateTable(firms);
  }
  // Loads the definition anew on each call, so an edit of the CB21 row takes effect at the next
  // call. The result is the number of rows, 0 when the key has none and -1 when the table or key
  // column cannot be used. Without a row, first is left untouched.
  static int Rows(const std::string& key, Row* first = nullptr) {
    std::vector<Row> rows;
    const int count = FindLookupRows(LoadEntryLookupDefinition(10001), key, rows);
    if (first && !rows.empty()) *first = rows.front();
    return count;
  }
};

TEST_F(EntryLookupsTest, DefinitionsKeysAndBoundLookups) {
  // The range (1,4) belongs to the key, not to the column name. The plus signs, the asterisk and
  // the minus sign are marks on the pairs, which the checks below take apart.
  Lookup("X", "FIRMS", "Code(1,4)", {{"+CName+", 10002}, {"*Addr", -10003}});
  const LookupDefinition definition = LoadEntryLookupDefinition(10001);
  EXPECT_EQ(definition.KeyField, "Code");
  // The leading blank goes before the range is applied: " ACMEXYZ1234" becomes "ACMEXYZ1234",
  // whose first four characters are "ACME". Cutting first would lose the E.
  EXPECT_EQ(LookupKeyOf(definition, " ACMEXYZ1234"), "ACME");
  ASSERT_EQ(definition.Pairs.size(), 2u);
  EXPECT_EQ(definition.Pairs[0].Column, "CName");
  // A plus sign on both sides gives 3, and neither sign stays in the column name.
  EXPECT_EQ(definition.Pairs[0].Append, 3);
  EXPECT_TRUE(definition.Pairs[1].Chain);
  // The minus sign is kept in EntryNo, because filling needs it later to tell an appending target
  // from a plain one.
  EXPECT_EQ(definition.Pairs[1].EntryNo, -10003);

  // Rows hands its key straight to FindLookupRows, so the range (1,4) does not shorten it and all
  // seven characters of "O'NEIL%" are compared.
  Row row;
  EXPECT_EQ(Rows("ACME", &row), 1);
  // Quotes and "%" are part of the key, never of the statement.
  EXPECT_EQ(Rows("O'NEIL%"), 1);
  EXPECT_EQ(Rows("O'NEIL"), 0);
  // Pasted between quotes into a statement, this text would make the condition true for both
  // firms. As a bound value it is merely a code that no row has.
  EXPECT_EQ(Rows("' Or '1'='1"), 0);
}

TEST_F(EntryLookupsTest, PortTablesRetryWithTheFirstSequenceAndMissingTablesAreReported) {
  Lookup("X", "SEAPORT", "Code", {{"CName", 10002}});
  // Both sequences of the port are listed, so the user picks; a key without
  // a row is tried once more as the first sequence.
  EXPECT_EQ(Rows("TWKEL"), 2);
  // Both tries fail for this key. That counts as 0 rows and not as an error, so no message may
  // appear.
  EXPECT_EQ(Rows("NOPE"), 0);
  // A missing table or key column is reported.
  EXPECT_TRUE(ui->Messages().empty());
  Table dictionary("CB21", Global.WorkMainPath);
  dictionary.Open();
  // The edit below works on the current row, so the definition has to be located first.
  ASSERT_TRUE(dictionary.Locate("EntryNo", {10001}));
  dictionary.Edit();
  dictionary.FieldByName("LookupTable").SetAsString("NOTABLE");
  dictionary.Post();
  EXPECT_EQ(Rows("TWKEL"), -1);
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_NE(ui->Texts()[0].find(Global.DatabasePath + "NOTABLE.DB)!"), std::string::npos) << ui->Texts()[0];
}

TEST_F(EntryLookupsTest, FillingCombinesAppendsAndKeepsTheSameRowsValues) {
  // The four pairs cover the cases of filling: a plus sign before the column puts the new value
  // above the old one, a plus sign after it puts it below, a negative entry number also adds it
  // below, and the last column does not exist in the row.
  Lookup("X", "FIRMS", "Code", {{"+CName", 10002}, {"Addr+", 10003}, {"Addr", -10004}, {"NoColumn", 10005}});
  Put(10002, "old2");
  Put(10003, "old3");
  Put(10004, "line1");
  const LookupDefinition definition = LoadEntryLookupDefinition(10001);
  const Row row{{"Code", "ACME"}, {"CName", "NEW"}, {"Addr", "ROAD"}};
  Table entry("Entry", Global.WorkDataPath);
  entry.Open();
  FillEntriesFromLookupRow(entry, definition, row, "ACME", {});
  EXPECT_EQ(Data(10002), "NEW\r\nold2");
  EXPECT_EQ(Data(10003), "old3\r\nROAD");
  EXPECT_EQ(Data(10004), "line1\r\nROAD");
  // The missing column is reported and skipped.
  ASSERT_EQ(ui->Messages().size(), 1u);

  // The same key as loaded keeps filled entries unless forced or confirmed.
  Put(10002, "kept");
  // A copy with one unmarked pair, so that the checks below see only the choice between keeping
  // and overwriting, without any appending.
  LookupDefinition plain = definition;
  plain.Pairs = {{"CName", 10002}};
  // The braces hold the key that was loaded, the flag that forces filling and the flag that asks
  // first. The loaded key equals the key being filled, so with both flags off the filled entry
  // stays.
  FillEntriesFromLookupRow(entry, plain, row, "ACME", {"ACME", false, false});
  EXPECT_EQ(Data(10002), "kept");
  FillEntriesFromLookupRow(entry, plain, row, "ACME", {"ACME", true, false});
  EXPECT_EQ(Data(10002), "NEW");
  Put(10002, "kept");
  // The answer is set beforehand because the question is put while the fill is running.
  ui->Answer(mrYes);
  FillEntriesFromLookupRow(entry, plain, row, "ACME", {"ACME", false, true});
  EXPECT_EQ(Data(10002), "NEW");
  // Without either setting the replacing modes overwrite and the others keep.
  for (const auto& [mode, stored] : {std::pair{"x", "NEW"}, {"a", "NEW"}, {"X", "kept"}, {"A", "kept"}}) {
    // Reset on each pass. Otherwise the NEW left by mode "a" would still be there for mode "X",
    // which is expected to show "kept".
    Put(10002, "kept");
    plain.Mode = mode;
    FillEntriesFromLookupRow(entry, plain, row, "ACME", {"ACME", false, false});
    EXPECT_EQ(Data(10002), stored) << mode;
  }
}

TEST_F(EntryLookupsTest, TheEditorLooksUpAfterAStoreAndWritesBackWithTheRight) {
  Lookup("X", "FIRMS", "Code", {{"CName", 10002}, {"Addr", 10003}});
  ListOnForm1("Firm");
  EntryEditor editor;
  ASSERT_TRUE(editor.LoadEditorData());
  editor.SelectForm(1);
  editor.Memo.Lines = {"ACME"};
  // Changed is set by hand because the lines are assigned and not typed. LeaveEntry then stores
  // the entry, and the lookup follows that store.
  editor.Memo.Changed = true;
  editor.LeaveEntry();
  EXPECT_EQ(Data(10002), "Acme 公司"_b5);
  EXPECT_EQ(Data(10003), "Road 1");

  // Writing back needs the right; then a new key is added, a known one changed.
  Put(10002, "Beta");
  editor.Memo.Lines = {"BETA"};
  editor.Memo.Changed = true;
  Global.CanDBase = false;
  EXPECT_FALSE(editor.WriteBackToDBase());
  Global.CanDBase = true;
  // BETA is not in FIRMS at first, so this call adds a row; the next one finds that row and
  // changes it. Together with the refusal above this gives three messages in a fixed order.
  EXPECT_TRUE(editor.WriteBackToDBase());
  EXPECT_TRUE(editor.WriteBackToDBase());
  const std::vector<std::string> texts = ui->Texts();
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_NE(texts[0].find("權限"), std::string::npos);
  EXPECT_EQ(texts[1], "完成 [BETA] 資料的新增。");
  EXPECT_EQ(texts[2], "完成 [BETA] 資料的更改。");
  Table firms("FIRMS");
  firms.Open();
  ASSERT_TRUE(firms.Locate("Code", {"BETA"}));
  EXPECT_EQ(firms.FieldByName("CName").AsString(), "Beta");
}

TEST_F(EntryLookupsTest, CompanyRowsOfAnotherAccountAreNotFound) {
  TableDef companies;
  companies.Name = "COMPANY";
  companies.Field("Code", FieldKind::String, 12)
      .Field("VANID", FieldKind::String, 10)
      .Field("CName", FieldKind::String, 40);
  FindDatabase("")->CreateTable(companies);
  {
    Table table("COMPANY");
    table.Open();
    test::AppendRow(table, {{"Code", "ACME"}, {"VANID", "V1"}, {"CName", "Mine"}});
    test::AppendRow(table, {{"Code", "ACME"}, {"VANID", "V2"}, {"CName", "Theirs"}});
  }
  Lookup("X", "COMPANY", "Code", {{"CName", 10002}});
  Global.VANID = "V1";
  // VANID is already set here, yet both ACME rows count. Only the CompanyHasVanId flag below makes
  // the account part of the search.
  EXPECT_EQ(Rows("ACME"), 2);
  Global.CompanyHasVanId = true;
  Row row;
  EXPECT_EQ(Rows("ACME", &row), 1);
  // A row is a list of column and value pairs, so the cell is found by its column name and not by
  // its position.
  EXPECT_EQ(*std::find_if(row.begin(), row.end(), [](const auto& cell) { return cell.first == "CName"; }),
            (std::pair<std::string, std::string>{"CName", "Mine"}));
}

TEST_F(EntryLookupsTest, CtrlAltDWritesBackOnlyTheLoginsOwnCompanyRow) {
  TableDef companies;
  companies.Name = "COMPANY";
  companies.Field("Code", FieldKind::String, 12)
      .Field("VANID", FieldKind::String, 10)
      .Field("CName", FieldKind::String, 40);
  FindDatabase("")->CreateTable(companies);
  {
    Table table("COMPANY");
    table.Open();
    test::AppendRow(table, {{"Code", "ACME"}, {"VANID", "V1"}, {"CName", "First"}});
    test::AppendRow(table, {{"Code", "ACME"}, {"VANID", "V2"}, {"CName", "Second"}});
  }
  Lookup("S", "COMPANY", "Code", {{"CName", 10002}});
  ListOnForm1("Firm");
  Global.CompanyHasVanId = true;
  Global.CanDBase = true;
  // Reads the table through a fresh handle, so it sees what the window stored, and sorts the
  // result so that the comparison does not depend on the order of the rows.
  const auto names = [] {
    std::vector<std::string> rows;
    Table table("COMPANY");
    table.Open();
    for (table.First(); !table.Eof(); table.Next())
      rows.push_back(table.FieldByName("VANID").AsString() + "=" + table.FieldByName("CName").AsString());
    std::sort(rows.begin(), rows.end());
    return rows;
  };
  struct Case {
    const char* Van;
    const char* Name;
    const char* Message;
    std::vector<std::string> Rows;
  };
  // The cases build on each other: the second expects the V2=Changed that the first one left
  // behind, so their order matters.
  const Case cases[] = {
      // The second account changes its own row, not the first one met.
      {"V2", "Changed", "完成 [ACME] 資料的更改。", {"V1=First", "V2=Changed"}},
      // An account without the key gets a row of its own.
      {"V3", "Third", "完成 [ACME] 資料的新增。", {"V1=First", "V2=Changed", "V3=Third"}},
  };
  for (const Case& c : cases) {
    // The account and the value of entry 10002 are set before the window is created and loads its
    // data.
    Global.VANID = c.Van;
    Put(10002, c.Name);
    TEditEntryFrm form;
    ASSERT_TRUE(form.LoadEditorData());
    form.show();
    form.Editor().SelectForm(1);
    ASSERT_TRUE(form.Editor().JumpToEntryNo(10001, false, true));
    form.ShowEntry();
    auto* memo = form.findChild<QPlainTextEdit*>("DataMemo");
    ASSERT_NE(memo, nullptr);
    memo->setPlainText("ACME");
    memo->setFocus();
    QTest::keyClick(memo, Qt::Key_D, Qt::ControlModifier | Qt::AltModifier);
    // Calling back() on an empty list is undefined, so a missing message has to end the test here.
    // The list keeps the messages of earlier cases, which is why only the last one is compared.
    ASSERT_FALSE(ui->Texts().empty()) << c.Van;
    EXPECT_EQ(ui->Texts().back(), c.Message) << c.Van;
    EXPECT_EQ(names(), c.Rows) << c.Van;
  }
}

TEST_F(EntryLookupsTest, APickInAReplacingModeClearsTheTargetsAndTheRegistryFollows) {
  // Clearing keeps the append targets and the remarks' own lines.
  Lookup("x", "FIRMS", "Code", {{"CName", 10002}, {"Addr", 16078}, {"Addr", -10004}});
  Put(10002, "old");
  Put(16078, "長期委任書編號：A1\r\n委任起訖日期：X\r\nkept"_b5);
  Put(10004, "line1");
  {
    Table entry("Entry", Global.WorkDataPath);
    entry.Open();
    ClearLookupTargets(entry, LoadEntryLookupDefinition(10001));
  }
  EXPECT_EQ(Data(10002), "");
  // Two of the three lines carry the mandate labels and are removed; only the free line remains.
  EXPECT_EQ(Data(16078), "kept");
  // The negative entry number makes this an append target, so its text survives the clearing.
  EXPECT_EQ(Data(10004), "line1");

  // A typed key without a row: the picked key becomes the value, the row
  // fills, and filled entries reach their registry columns.
  db->CreateTable(*TableCatalogue().Find("FileMgr"));
  {
    Table rows("FileMgr");
    rows.Open();
    test::AppendRow(rows, {{"FilePath", Folder()}, {"FileName", "A"}, {"OPName", "Mary"}});
  }
  Global.FileManager = true;
  Global.FileMgrHas.Consignee = true;
  // Together with the name below this leads to the registry row added above: the data file "A.DBD"
  // belongs to the row whose FileName is "A".
  Global.OpenDataFolder = Folder();
  Global.OpenDataName = "A.DBD";
  // The two roles link entries to registry columns: the value of 10002 is expected in BrokerBox
  // and that of 16078 in Consignee.
  Global.Roles.EY[83] = 10002;
  Global.Roles.EZ[55] = 16078;
  // Without this switch the unknown key "AC" would not open the picker in search mode.
  Global.Settings.Switches["EntryLookupTableAutoFind"] = true;
  test::ScopedHooks hooks;
  // Takes the place of the picker window. The chosen key is handed back through pick, and
  // returning true means that the user accepted it.
  hooks.Install(&EntryLookupHooks::PickLookupRow, [](const LookupDefinition&, LookupPick& pick) {
    pick.Key = "ACME";
    return true;
  });
  ListOnForm1("Firm");
  EntryEditor editor;
  ASSERT_TRUE(editor.LoadEditorData());
  editor.SelectForm(1);
  editor.Memo.Lines = {"AC"};
  editor.RunEntryLookups();
  EXPECT_EQ(editor.Memo.Lines, std::vector<std::string>{"ACME"});
  // The stored text has a line break after the memo's single line, while Memo.Lines holds the line
  // without it.
  EXPECT_EQ(Data(10001), "ACME\r\n");
  EXPECT_EQ(Data(10002), "Acme 公司"_b5);
  Table rows("FileMgr");
  rows.Open();
  ASSERT_TRUE(rows.Locate("FileName", {"A"}));
  // The box column holds four characters.
  EXPECT_EQ(rows.FieldByName("BrokerBox").AsString(), "Acme");
  EXPECT_EQ(rows.FieldByName("Consignee").AsString(), "Road 1");
  editor.Memo.Changed = false;
}

TEST_F(EntryLookupsTest, AMandateNumberBecomesTheRemarkLinesAndADocumentListPicksItsValue) {
  MandateFirms();
  {
    Table table("TWCO");
    table.Open();
    test::AppendRow(table, {{"Code", "ACME"}, {"AppointNo", "A1234567"}, {"DOCID", "ONLY"}});
  }
  // This role makes 10090 the remark entry, so the mandate number becomes a remark line there
  // instead of simply replacing the text.
  Global.Roles.EY[90] = 10090;
  Lookup("X", "TWCO", "Code", {{"AppointNo", 10090}, {"DOCID", 10003}});
  // This text has to survive the fill, although the pair for 10090 has no append mark.
  Put(10090, "OTHER REMARK");
  Table entry("Entry", Global.WorkDataPath);
  entry.Open();
  std::vector<Row> rows;
  const LookupDefinition definition = LoadEntryLookupDefinition(10001);
  ASSERT_EQ(FindLookupRows(definition, "ACME", rows), 1);
  FillEntriesFromLookupRow(entry, definition, rows.front(), "ACME", {});
  // A second handle reads the stored remark, so the check does not depend on the state of the
  // handle that did the filling.
  Table stored("Entry", Global.WorkDataPath);
  stored.Open();
  ASSERT_TRUE(stored.Locate("EntryNo", {10090}));
  const std::string remarks = stored.FieldByName("Data").AsString();
  EXPECT_NE(remarks.find("A1234567"), std::string::npos) << remarks;
  EXPECT_NE(remarks.find("OTHER REMARK"), std::string::npos) << remarks;
  EXPECT_EQ(Data(10003), "ONLY");
}

// Two rows of one key: the remark takes the number, dates and boxes of the
// row that filled the entries, not of the first row of the key.
TEST_F(EntryLookupsTest, TheMandateRemarkTakesTheDatesOfTheRowThatFilled) {
  MandateFirms();
  {
    Table table("TWCO");
    table.Open();
    test::AppendRow(table, {{"Code", "ACME"},
                            {"AppointNo", "A1"},
                            {"StartDate", Variant::Date(EncodeDate(2020, 1, 1))},
                            {"EndDate", Variant::Date(EncodeDate(2020, 12, 31))}});
    test::AppendRow(table, {{"Code", "ACME"},
                            {"AppointNo", "B2"},
                            {"StartDate", Variant::Date(EncodeDate(2024, 1, 1))},
                            {"EndDate", Variant::Date(EncodeDate(2024, 12, 31))}});
  }
  Global.Roles.EY[90] = 10090;
  Lookup("X", "TWCO", "Code", {{"AppointNo", 10090}});
  Table entry("Entry", Global.WorkDataPath);
  entry.Open();
  std::vector<Row> rows;
  const LookupDefinition definition = LoadEntryLookupDefinition(10001);
  ASSERT_EQ(FindLookupRows(definition, "ACME", rows), 2);
  // The second row is passed on purpose. A remark built by searching for the key again would meet
  // A1 first.
  FillEntriesFromLookupRow(entry, definition, rows[1], "ACME", {});
  const std::string remarks = Data(10090);
  // The dates are written in Republic of China years, which are the common year minus 1911: 2024
  // gives 113. The first row would have given A1 with the year 109.
  EXPECT_NE(remarks.find("B2 113年1月1日至113年12月31日"_b5), std::string::npos) << remarks;
}

// A key column the table lacks fails as the statement on it would; a pair
// that names the key column writes its entry's value back into it; pairs
// count towards the most used only when they fill something.
TEST_F(EntryLookupsTest, KeyColumnsAndPairCountsOfADefinition) {
  Lookup("X", "FIRMS", "NoKey", {{"CName", 10002}});
  // FIRMS exists but the column does not. The result is -1, as for a missing table, and not 0,
  // which would mean an unknown key.
  EXPECT_EQ(Rows("ACME"), -1);
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_EQ(ui->Texts()[0], "開啟資料庫(FIRMS)失敗 !\r\n\r\nField 'NoKey' not found");

  Table dictionary("CB21", Global.WorkMainPath);
  dictionary.Open();
  ASSERT_TRUE(dictionary.Locate("EntryNo", {10001}));
  dictionary.Edit();
  dictionary.FieldByName("LookupField").SetAsString("Code");
  // The second pair maps the key column itself to entry 10003, whose value becomes the new code.
  dictionary.FieldByName("ListField2").SetAsString("Code");
  dictionary.FieldByName("ListEntryNo2").SetAsInteger(10003);
  dictionary.Post();
  Put(10002, "Renamed");
  Put(10003, "ACME2");
  Global.CanDBase = true;
  {
    Table entry("Entry", Global.WorkDataPath);
    entry.Open();
    // The row is found by the old key ACME; then CName takes "Renamed" from 10002 and Code takes
    // "ACME2" from 10003. The old code is therefore gone afterwards.
    EXPECT_TRUE(WriteEntriesBackToLookupTable(entry, 10001, "ACME"));
  }
  Table firms("FIRMS");
  firms.Open();
  EXPECT_FALSE(firms.Locate("Code", {"ACME"}));
  ASSERT_TRUE(firms.Locate("Code", {"ACME2"}));
  EXPECT_EQ(firms.FieldByName("CName").AsString(), "Renamed");

  // A block of 70 lines after ten empty list fields: 64 pairs are used.
  std::string block;
  // Each line has the form "CName::20001", a column and its target entry, with the entries running
  // from 20001 to 20070.
  for (int i = 1; i <= 70; ++i) block += "CName::" + std::to_string(20000 + i) + "\r\n";
  Block("MANY", block);
  // The handle still stands on the row of entry 10001, so it is not located again.
  dictionary.Edit();
  dictionary.FieldByName("ListField2").Clear();
  dictionary.FieldByName("ListEntryNo2").Clear();
  dictionary.FieldByName("ListField12").SetAsString("{MANY}");
  dictionary.Post();
  const LookupDefinition definition = LoadEntryLookupDefinition(10001);
  ASSERT_EQ(definition.Pairs.size(), 64u);
  // The first pair comes from ListField1, which leaves 63 places for the block: 20001 to 20063. If
  // the ten empty fields 2 to 11 were counted, the last entry would be 20053.
  EXPECT_EQ(definition.Pairs.back().EntryNo, 20063);
}

TEST_F(EntryLookupsTest, OriginCriteriaAreEditedInTheirWindowNotLookedUp) {
  // No table X101Area is created, so an ordinary lookup would report it as missing. The empty
  // message list below shows that none was attempted.
  Lookup("S", "X101Area", "Code", {{"CName", 10002}});
  ListOnForm1("Origin");
  EntryEditor editor;
  ASSERT_TRUE(editor.LoadEditorData());
  editor.SelectForm(1);
  editor.Memo.Lines = {"A"};
  editor.RunEntryLookups(true);
  EXPECT_FALSE(editor.Memo.Changed);
  EXPECT_TRUE(ui->Messages().empty());
  test::ScopedHooks hooks;
  // The hook edits the lines in place. Returning true makes the editor take them over and mark the
  // memo as changed.
  hooks.Install(&EntryLookupHooks::EditOriginCriteria, [](std::vector<std::string>& lines) {
    lines.push_back("WO");
    return true;
  });
  editor.RunEntryLookups(true);
  EXPECT_EQ(editor.Memo.Lines, (std::vector<std::string>{"A", "WO"}));
  EXPECT_TRUE(editor.Memo.Changed);
  editor.Memo.Changed = false;
}

TEST_F(EntryLookupsTest, SeveralRowsOfOneKeyAreToldApartByThePickedRow) {
  Lookup("X", "SEAPORT", "Code", {{"CName", 10002}});
  ListOnForm1("Port");
  test::ScopedHooks hooks;
  struct Case {
    std::vector<std::pair<std::string, std::string>> Columns;
    std::string Stored;
  };
  // The second sequence picked fills from its own row; a pick naming only
  // the shared key (as a firm window gives it) fills from the first row.
  for (const Case& c : {Case{{{"Code", "TWKEL"}, {"SEQ", "2 "}}, "基隆二"_b5}, Case{{}, "基隆"_b5}}) {
    // Emptied so that the value checked at the end comes from this pass and not from the one
    // before.
    Put(10002, "");
    LookupPick asked;
    hooks.Install(&EntryLookupHooks::PickLookupRow, [&](const LookupDefinition&, LookupPick& pick) {
      // Copied before the hook fills in the columns, so the check below sees the request as the
      // editor made it.
      asked = pick;
      pick.Columns = c.Columns;
      return true;
    });
    EntryEditor editor;
    ASSERT_TRUE(editor.LoadEditorData());
    editor.SelectForm(1);
    editor.Memo.Lines = {"TWKEL"};
    editor.RunEntryLookups();
    // With several rows for a known key the picker is opened as a search that comes from a lookup
    // and is not limited to exact matches.
    EXPECT_TRUE(asked.Search && asked.FromLookup && !asked.ExactMatch);
    EXPECT_EQ(Data(10002), c.Stored);
    editor.Memo.Changed = false;
  }
}

TEST_F(EntryLookupsTest, AnUnknownKeyOpensThePickerOnlyWithAutoFindOrAutoEditAndTheRight) {
  Lookup("X", "FIRMS", "Code", {{"CName", 10002}});
  ListOnForm1("Firm");
  test::ScopedHooks hooks;
  int calls = 0;
  bool search = false;
  hooks.Install(&EntryLookupHooks::PickLookupRow, [&](const LookupDefinition&, LookupPick& pick) {
    ++calls;
    search = pick.Search;
    // Returning false stands for a cancelled picker; the test only needs to know whether and how
    // it was opened.
    return false;
  });
  struct Case {
    bool AutoFind, AutoEdit, CanDBase;
    int Calls;
    bool Search;
  };
  // With both switches off nothing opens. Automatic editing needs the CanDBase right as well and
  // opens the picker without a search, while automatic finding opens it as a search even without
  // that right.
  for (const Case& c : {Case{false, false, true, 0, false}, Case{false, true, false, 0, false},
                        Case{false, true, true, 1, false}, Case{true, false, false, 1, true}}) {
    calls = 0;
    Global.Settings.Switches["EntryLookupTableAutoFind"] = c.AutoFind;
    Global.Settings.Switches["EntryLookupTableAutoEdit"] = c.AutoEdit;
    Global.CanDBase = c.CanDBase;
    EntryEditor editor;
    ASSERT_TRUE(editor.LoadEditorData());
    editor.SelectForm(1);
    editor.Memo.Lines = {"NOBODY"};
    editor.RunEntryLookups();
    EXPECT_EQ(calls, c.Calls) << c.AutoFind << c.AutoEdit << c.CanDBase;
    // If the picker was not opened, search still holds the value of an earlier case and says
    // nothing about this one.
    if (calls > 0) {
      EXPECT_EQ(search, c.Search);
    }
  }
}

// The picker windows themselves, over the fixture's firm table.
TEST_F(EntryLookupsTest, ALookupRowIsPickedInTheCodeDatabasePicker) {
  Lookup("X", "FIRMS", "Code", {{"CName", 10002}});
  const LookupDefinition definition = LoadEntryLookupDefinition(10001);
  // The picker blocks its caller until it closes, so the click is queued beforehand; the timer
  // fires once the modal window runs its event loop. The button is captured by value because the
  // outer lambda has returned by then. Each timer fires once, so each picker needs its own call.
  const auto onPicker = [](void (TDBaseAddFrm::*button)()) {
    QTimer::singleShot(0, [button] {
      if (auto* picker = qobject_cast<TDBaseAddFrm*>(QApplication::activeModalWidget())) (picker->*button)();
    });
  };
  LookupPick pick;
  pick.Key = "ACME";
  onPicker(&TDBaseAddFrm::OKSBtnClick);
  ASSERT_TRUE(PickLookupRowInWindow(definition, pick));
  EXPECT_EQ(pick.Key, "ACME");
  onPicker(&TDBaseAddFrm::CancelSBtnClick);
  EXPECT_FALSE(PickLookupRowInWindow(definition, pick));
}

TEST_F(EntryLookupsTest, FirmTablesArePickedInTheirFirmWindows) {
  // These two names tell the picker which tables are firm tables, and each of them gets its own
  // window.
  Global.TWCOFileName = "TWCO";
  Global.UNCOFileName = "UNCO";
  for (const char* name : {"TWCO", "UNCO"}) {
    TableDef firms;
    firms.Name = name;
    firms.Field("Code", FieldKind::String, 10)
        .Field("BusinessCode", FieldKind::String, 12)
        .PrimaryKey("Code");
    FindDatabase("")->CreateTable(firms);
    Table table(name);
    table.Open();
    test::AppendRow(table, {{"Code", "A1"}, {"BusinessCode", "12345678"}});
    test::AppendRow(table, {{"Code", "B2"}, {"BusinessCode", "87654321"}});
  }
  struct Case {
    const char* Table;
    const char* Window;
  };
  for (const Case& c : {Case{"TWCO", "EditTWCOFrm"}, Case{"UNCO", "EditUNCOFrm"}}) {
    // Built by hand, so this test needs no row in CB21.
    LookupDefinition definition;
    definition.Mode = "X";
    definition.Table = c.Table;
    definition.KeyField = "BusinessCode";
    LookupPick pick;
    // This is the business code of B2, the second row. A window that ignored the start key and
    // stood on the first firm would return 12345678.
    pick.Key = "87654321";
    std::string shown;
    QTimer::singleShot(0, [&shown] {
      if (auto* firms = qobject_cast<TFirmPickFrm*>(QApplication::activeModalWidget())) {
        shown = firms->objectName().toStdString();
        firms->OKSBtnClick();
      }
    });
    ASSERT_TRUE(PickLookupRowInWindow(definition, pick)) << c.Table;
    EXPECT_EQ(shown, c.Window);
    // Opened on the start key's firm, which is the one chosen.
    EXPECT_EQ(pick.Key, "87654321");
    // A firm window returns only the key. The caller then has to fill from the first row that has
    // this key.
    EXPECT_TRUE(pick.Columns.empty());
  }
}

TEST_F(EntryLookupsTest, TheSearchWindowStartsWithTheWholeKeyWhenExactMatchIsAsked) {
  // A code that begins with ACME, so that an exact search differs from one by prefix: with it
  // there are three firms, of which only one matches exactly.
  Firm("ACMEX", "Acme X", "");
  Lookup("X", "FIRMS", "Code", {{"CName", 10002}});
  const LookupDefinition definition = LoadEntryLookupDefinition(10001);
  for (const bool exact : {true, false}) {
    LookupPick pick;
    pick.Key = "ACME";
    pick.Search = true;
    pick.ExactMatch = exact;
    // Stays at -1 if the search window never opens, which no expected count can be mistaken for.
    int listed = -1;
    QTimer::singleShot(0, [&listed] {
      if (auto* search = qobject_cast<TSearchFrm*>(QApplication::activeModalWidget())) {
        // Counted before OK is clicked, while the window and its query are still open.
        listed = search->DBQuery().RecordCount();
        search->OKBBtnClick();
      }
    });
    ASSERT_TRUE(PickLookupRowInWindow(definition, pick));
    // Exact: only ACME; otherwise every firm is listed, positioned on ACME.
    EXPECT_EQ(listed, exact ? 1 : 3);
    EXPECT_EQ(pick.Key, "ACME");
    // Unlike a firm window, the search window also returns the columns of the chosen row, by which
    // rows that share a key can be told apart.
    EXPECT_NE(std::find(pick.Columns.begin(), pick.Columns.end(),
                        std::pair<std::string, std::string>("Code", "ACME")),
              pick.Columns.end());
  }
}

// The same lookups on both engines: the reference tables in the main
// database, the work tables in their folders.
class EntryLookupEnginesTest : public test::DbEngineTest {
 protected:
  void SetUp() override {
    DbEngineTest::SetUp();
    // A skip inside the base SetUp only ends that function, so it has to be checked here before
    // the database is used.
    if (IsSkipped()) return;
    Global.WorkMainPath = Folder() + "Main/";
    Global.WorkDataPath = Folder() + "Data/";
    std::filesystem::create_directories(ToFsPath(Global.WorkMainPath));
    std::filesystem::create_directories(ToFsPath(Global.WorkDataPath));
    FindDatabase(Global.WorkMainPath)->CreateTable(MasterFormTableDef("CB21"));
    FindDatabase(Global.WorkMainPath)->CreateTable(MasterFormTableDef("CB25"));
    test::CreateEntry(Global.WorkDataPath);
    TableDef firms;
    firms.Name = "FIRMS";
    firms.Field("Code", FieldKind::String, 12).Field("CName", FieldKind::String, 40).PrimaryKey("Code");
    db->CreateTable(firms);
    Table table("FIRMS");
    table.Open();
    test::AppendRow(table, {{"Code", "O'NEIL%"}, {"CName", "引號"_b5}});
    Table dictionary("CB21", Global.WorkMainPath);
    dictionary.Open();
    test::AppendRow(dictionary, {{"EntryNo", 10001},
                                 {"LookupMode", "X"},
                                 {"LookupTable", "FIRMS"},
                                 {"LookupField", "Code(1,7)"},
                                 {"ListField1", "CName"},
                                 {"ListEntryNo1", 10002}});
  }
};

TEST_P(EntryLookupEnginesTest, BoundKeysAndWritingBack) {
  const LookupDefinition definition = LoadEntryLookupDefinition(10001);
  std::vector<Row> rows;
  // The range (1,7) cuts "O'NEIL%XYZ" to "O'NEIL%", which is exactly the stored code.
  EXPECT_EQ(FindLookupRows(definition, LookupKeyOf(definition, "O'NEIL%XYZ"), rows), 1);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(
      *std::find_if(rows[0].begin(), rows[0].end(), [](const auto& cell) { return cell.first == "CName"; }),
      (std::pair<std::string, std::string>{"CName", "引號"_b5}));
  // In an SQL pattern the underscore would match the final "%" of the stored code, and a lone "%"
  // would match every row. Finding nothing shows that keys are compared as plain text on both
  // engines.
  EXPECT_EQ(FindLookupRows(definition, "O'NEIL_", rows), 0);
  EXPECT_EQ(FindLookupRows(definition, "%", rows), 0);

  Global.CanDBase = true;
  Table entry("Entry", Global.WorkDataPath);
  entry.Open();
  WriteEntryField(entry, 10002, "新名"_b5);
  // The quote in the new code also has to pass through the insert. The second call changes the row
  // that exists already, so the table ends with two rows.
  EXPECT_TRUE(WriteEntriesBackToLookupTable(entry, 10001, "NEW'1"));
  EXPECT_TRUE(WriteEntriesBackToLookupTable(entry, 10001, "O'NEIL%"));
  EXPECT_EQ(ui->Texts(),
            (std::vector<std::string>{"完成 [NEW'1] 資料的新增。", "完成 [O'NEIL%] 資料的更改。"}));
  Table table("FIRMS");
  table.Open();
  EXPECT_EQ(table.RecordCount(), 2);
  ASSERT_TRUE(table.Locate("Code", {"O'NEIL%"}));
  EXPECT_EQ(table.FieldByName("CName").AsString(), "新名"_b5);
}

// Runs the fixture's tests once for each engine name, which the fixture receives as its parameter.
INSTANTIATE_TEST_SUITE_P(Engines, EntryLookupEnginesTest, ::testing::Values("SQLite", "MariaDB"),
                         test::EngineName);

}  // namespace
}  // namespace vyr
