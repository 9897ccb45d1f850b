/*
 * Tests the search window's logic against a small firm table and a few special tables, on each
 * database engine. A SearchSession is given a table name, PrepareSearch checks the table and field
 * and fills the field list, BuildBaseQuery or BuildSearch makes a statement, and Open runs it into
 * a query. The order matters, since the build steps rely on what PrepareSearch settled. The input
 * and the session are working state too: building a search may move typed values or clear the
 * customer. Chosen rows, memo texts and CSV export start from such an opened query or statement.
 */
#include "common/search/SearchQuery.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "common/Global.h"
#include "common/dates/Dates.h"
#include "common/search/SearchResults.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/AtomicFile.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

using namespace vyr::literals;

// A firm table of every field kind the search knows; CName holds the texts
// that SQL and LIKE would misread if they were spliced in: quotes,
// backslashes, wildcards and Chinese characters whose second byte is "\"
// (許 B3 5C, 功 A5 5C).
class SearchQueryTest : public test::DbEngineTest {
 protected:
  void SetUp() override {
    test::DbEngineTest::SetUp();
    // The skip set by the base class does not leave this function, so it has to return before db
    // is used.
    if (IsSkipped()) return;
    TableDef def{"Firms", {}, {}};
    def.Field("Code", FieldKind::String, 8, true)
        .Field("CName", FieldKind::String, 60)
        .Field("Qty", FieldKind::Integer)
        .Field("Amount", FieldKind::Float)
        .Field("Since", FieldKind::Date)
        .Field("Active", FieldKind::Boolean)
        .Field("Remark", FieldKind::Memo)
        .PrimaryKey("Code");
    db->CreateTable(def);
    struct Row {
      const char* Code;
      std::string CName;
      int Qty;
      const char* Since;
      bool Active;
    };
    // The rows are in code order and Qty and Since rise with them, so results of range searches
    // can be read as a run of codes. Active is true for the odd codes.
    const Row rows[] = {
        {"A1", "O'Brien \"Q\"", 5, "20260105", true}, {"A2", "a\\b", 10, "20260201", false},
        {"A3", "ab", 15, "20260301", true},           {"A4", "許氏"_b5, 20, "20260401", false},
        {"A5", "x\\", 25, "20260501", true},          {"A6", "功\\能"_b5, 30, "20260601", false},
        {"A7", "50% off", 35, "20260701", true},      {"A8", "500 off", 40, "20260801", false},
        {"A9", "off!", 45, "20260901", true},
    };
    Table table("Firms");
    table.Open();
    for (const Row& row : rows) {
      table.Append();
      table.FieldByName("Code").SetAsString(row.Code);
      table.FieldByName("CName").SetAsString(row.CName);
      table.FieldByName("Qty").SetAsInteger(row.Qty);
      // Amount is one and a half times Qty, from 7.5 for A1 to 67.5 for A9, so the float search
      // has exact values to compare with.
      table.FieldByName("Amount").SetAsFloat(row.Qty * 1.5);
      TDateTime date = 0;
      ParseDateText(row.Since, date);
      table.FieldByName("Since").SetAsDateTime(date);
      table.FieldByName("Active").SetAsBoolean(row.Active);
      table.FieldByName("Remark").SetAsString("remark of "_b5 + row.Code);
      table.Post();
    }
  }

  // Returns a session ready to build statements on the given field. The check is an EXPECT because
  // the fatal ASSERT form cannot be used in a function that returns a value; on failure the test
  // goes on with an unprepared session.
  SearchSession Session(const std::string& field) {
    SearchSession session;
    session.DBName = "";
    session.SetTableName("Firms");
    std::string caption;
    int type = 0;
    EXPECT_TRUE(session.PrepareSearch(caption, field, type));
    return session;
  }

  // The codes of the rows the search finds, in its order (sorted when rows
  // of equal search values may come in any order).
  SearchStatement statement_;

  // Builds and runs a search and returns the codes, each followed by a blank, so "A2 A3 " means
  // two rows and "" none. The input is not const because BuildSearch may rearrange it, and some
  // tests check that.
  std::string Codes(SearchSession& session, SearchInput& input,
                    SearchOutcome expected = SearchOutcome::Searched, bool sorted = false) {
    SearchStatement statement;
    // A wrong outcome prints the statement's SQL.
    EXPECT_EQ(session.BuildSearch(input, statement), expected) << statement.Sql();
    Query query;
    EXPECT_TRUE(session.Open(query, statement));
    std::string codes;
    std::vector<std::string> found;
    for (query.First(); !query.Eof(); query.Next()) found.push_back(query.FieldByName("Code").AsString());
    if (sorted) std::sort(found.begin(), found.end());
    for (const std::string& code : found) codes += code + " ";
    return codes;
  }
};

TEST_P(SearchQueryTest, TypedTextIsMatchedAsWrittenWhateverItHolds) {
  SearchSession session = Session("CName");
  using M = SearchInput::TextMatch;
  const struct {
    std::string Text;
    M Match;
    const char* Codes;
  } cases[] = {
      {"O'Brien \"Q\"", M::Full, "A1 "}, {"o'brien", M::Prefix, "A1 "},  // case ignored unless asked
      {"a\\b", M::Part, "A2 "},                                          // the backslash is no escape
      {"\\", M::Part, "A2 A5 A6 "},  // only real backslashes, not the second byte of 許
      {"許"_b5, M::Part, "A4 "},         {"功\\"_b5, M::Prefix, "A6 "},
      {"氏"_b5, M::Part, "A4 "},         {"50% off", M::Full, "A7 A8 "},  // "%" stays the wildcard users type
      {"off!", M::Part, "A9 "},
  };
  for (const auto& c : cases) {
    // A new input for every case, since BuildSearch may change the one it is given.
    SearchInput input;
    input.Text1 = c.Text;
    input.Match = c.Match;
    // The label is turned from Big5 into UTF-8 so that a failing Chinese case can be read in the
    // output.
    EXPECT_EQ(Codes(session, input), c.Codes) << Big5ToUtf8(c.Text);
  }
  SearchInput sensitive;
  sensitive.Text1 = "o'brien";
  sensitive.Match = M::Prefix;
  sensitive.CaseSensitive = true;
  // The stored text is "O'Brien", so nothing fits. Finding no row still counts as Searched, the
  // outcome Codes expects by default.
  EXPECT_EQ(Codes(session, sensitive), "");

  // A lone second text searches as the first; two texts join with "or"
  // unless "且" is chosen.
  SearchInput second;
  second.Text2 = "ab";
  second.Match = M::Full;
  EXPECT_EQ(Codes(session, second), "A3 ");
  SearchInput both;
  both.Text1 = "a";
  both.Text2 = "b";
  both.Match = M::Prefix;
  // Joined with "or": both found texts begin with "a", and none begins with "b".
  EXPECT_EQ(Codes(session, both), "A2 A3 ");
  // With "and" the match must change to Part, because no text can begin with both letters. A1
  // holds a "B" but no "a", so its absence shows that both texts are required.
  both.TextJoin = 1;
  both.Match = M::Part;
  EXPECT_EQ(Codes(session, both), "A2 A3 ");
  EXPECT_TRUE(ui->Messages().empty());
}

TEST_P(SearchQueryTest, EmptyTextAndUnsearchableKindsListAllRows) {
  SearchSession session = Session("CName");
  SearchInput empty;
  // No text means no condition: the outcome is AllRows, and the statement still opens and lists
  // the whole table.
  EXPECT_EQ(Codes(session, empty, SearchOutcome::AllRows), "A1 A2 A3 A4 A5 A6 A7 A8 A9 ");
}

TEST_P(SearchQueryTest, UnknownFieldOrTableIsRefused) {
  SearchSession session;
  session.SetTableName("Firms");
  std::string caption;
  int type = 0;
  // The backquotes would close the quoted name and add a condition if the field were put into SQL
  // unchecked. It is looked up among the table's fields instead and refused.
  EXPECT_FALSE(session.PrepareSearch(caption, "CName` = 1 or `Code", type));
  EXPECT_TRUE(session.KeyField.empty());
  SearchStatement statement;
  // With KeyField left empty there is nothing to build on, so this call is refused too and adds
  // its own message. With the three failed PrepareSearch calls that makes the four counted below.
  EXPECT_FALSE(session.BuildBaseQuery(statement));

  SearchSession table;
  table.SetTableName("Firms` --");
  EXPECT_FALSE(table.PrepareSearch(caption, "Code", type));
  SearchSession missing;
  missing.SetTableName("NoSuchTable");
  EXPECT_FALSE(missing.PrepareSearch(caption, "Code", type));
  ASSERT_EQ(ui->Messages().size(), 4u);
  EXPECT_EQ(ui->Messages()[0].DialogType, mtError);
  // Searching backwards from position 0 asks whether the message begins with this text, so the
  // details after it may differ between engines.
  EXPECT_EQ(ui->Texts()[0].rfind("開啟 Firms 時發生錯誤 !\r\n", 0), 0u) << ui->Texts()[0];
}

TEST_P(SearchQueryTest, NumbersAndDatesByOperator) {
  SearchSession qty = Session("Qty");
  EXPECT_EQ(qty.KeyFieldType, sftInteger);
  SearchInput lone;
  // A value in the second box alone is treated as the first: value and operator move over and the
  // second is emptied. Quantities under 10 leave A1 with its 5.
  lone.Value2 = "10";
  lone.Op2 = 4;  // 小於
  EXPECT_EQ(Codes(qty, lone), "A1 ");
  EXPECT_EQ(lone.Value1, "10");
  EXPECT_EQ(lone.Op1, 4);
  EXPECT_TRUE(lone.Value2.empty());

  SearchInput range;
  range.Value1 = "10";
  range.Op1 = 3;  // 大於等於
  range.Value2 = "20";
  range.Op2 = 5;  // 小於等於
  // Joined with "and", giving 10 to 20 with both ends included: A2, A3 and A4. An "or" would let
  // every row through.
  range.ValueJoin = 1;
  EXPECT_EQ(Codes(qty, range), "A2 A3 A4 ");

  SearchInput bad;
  // Text that is no number is reported and dropped, so the search lists all rows and no part of
  // the text acts as SQL.
  bad.Value1 = "1' or '1'='1";
  EXPECT_EQ(Codes(qty, bad, SearchOutcome::AllRows), "A1 A2 A3 A4 A5 A6 A7 A8 A9 ");
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_EQ(ui->Texts()[0], "數值格式錯誤 !");

  SearchSession amount = Session("Amount");
  SearchInput over;
  // 52.5 is exactly the amount of A7 (35 * 1.5), so "greater than" must leave that row out and
  // begin with A8 at 60.
  over.Value1 = "52.5";
  over.Op1 = 2;  // 大於
  EXPECT_EQ(Codes(amount, over), "A8 A9 ");

  SearchSession since = Session("Since");
  EXPECT_EQ(SearchKindOf(since.KeyFieldType), SearchKind::Date);
  SearchInput from;
  // The year is counted from 1911, so 115 is 2026. The operator includes the day itself, and A6 of
  // 2026-06-01 is found.
  from.Value1 = "115/06/01";
  from.Op1 = 3;
  EXPECT_EQ(Codes(since, from), "A6 A7 A8 A9 ");

  SearchSession active = Session("Active");
  SearchInput yes;
  // Item 0 finds the active rows and -1 the others. Rows with equal values may come in any order,
  // so both results are sorted before comparing.
  yes.BoolItem = 0;
  EXPECT_EQ(Codes(active, yes, SearchOutcome::Searched, true), "A1 A3 A5 A7 A9 ");
  yes.BoolItem = -1;
  EXPECT_EQ(Codes(active, yes, SearchOutcome::Searched, true), "A2 A4 A6 A8 ");
}

TEST_P(SearchQueryTest, MemoFieldsAreListedAsPlaceholdersAndReadOnDemand) {
  SearchSession session = Session("Code");
  // Remark is the table's last field and its one memo, so the placeholder name stands at the end
  // of the list.
  EXPECT_EQ(session.Fields.DisplayNames.back(), "(Memo)");
  SearchStatement statement;
  ASSERT_TRUE(session.BuildBaseQuery(statement));
  Query query;
  ASSERT_TRUE(session.Open(query, statement));
  EXPECT_EQ(query.Fields(0).FieldName(), "Code");
  ASSERT_NE(query.FindField("(Memo)"), nullptr);
  EXPECT_EQ(query.FieldByName("(Memo)").AsString(), "(Memo)");
  // FetchSearchMemo reads the memo of the row the query stands on, so the cursor has to be placed
  // first. The listing itself holds just the word "(Memo)".
  ASSERT_TRUE(query.Locate("Code", {Variant("A4")}));
  std::string text;
  ASSERT_TRUE(FetchSearchMemo(session, query, "(Memo)", text));
  EXPECT_EQ(text, "remark of A4");

  // A search on the memo field itself.
  std::string caption;
  int type = 0;
  // Preparing the same session again moves it to another search field; no new session is needed.
  ASSERT_TRUE(session.PrepareSearch(caption, "Remark", type));
  EXPECT_EQ(type, sftMemo);
  SearchInput input;
  input.Text1 = "of a7";
  input.CaseSensitive = false;  // a memo is always compared as written
  EXPECT_EQ(Codes(session, input), "");
  // Only the capital differs from the attempt above. The words stand in the middle of "remark of
  // A7", so an input left at its default match also finds text inside a field.
  input.Text1 = "of A7";
  EXPECT_EQ(Codes(session, input), "A7 ");
}

TEST_P(SearchQueryTest, CaptionsComeFromTheTableIndexByNameOrPosition) {
  db->CreateTable(*TableCatalogue().Find("DBIndex"));
  Table index("DBIndex");
  index.Open();
  index.Append();
  // The index row belongs to table Firms although it is written in small letters with an ending.
  index.FieldByName("FilePath").SetAsString("firms.db");
  // Each line pairs a caption with a field name, and the part from "<!" on is a remark that does
  // not reach the caption. The row is posted before the session is prepared, as that is when the
  // captions are read.
  index.FieldByName("FieldName").SetAsString("統一編號::Code\r\n名稱::CName <!the firm's name"_b5);
  index.Post();

  SearchSession session = Session("Code");
  EXPECT_TRUE(session.Fields.HasCaptionPairs);
  EXPECT_EQ(SearchColumnTitle(session.Fields, "Code", "x"), "統一編號"_b5);
  // A field without a caption shows its own name, while a name the table does not have gives the
  // fallback passed in.
  EXPECT_EQ(SearchColumnTitle(session.Fields, "Qty", "x"), "Qty");
  EXPECT_EQ(SearchColumnTitle(session.Fields, "Other", "x"), "x");
  std::string caption;
  int type = 0;
  ASSERT_TRUE(session.PrepareSearch(caption, "Code", type));
  EXPECT_EQ(session.FieldLabel(caption), "以 [統一編號] 欄位的內容搜尋 (Firms)"_b5);

  // The cursor is still on the row posted above, so this changes it. Lines without "::" go by
  // position: the first belongs to Code, the second to CName, and Qty as the third field has none.
  index.Edit();
  index.FieldByName("FieldName").SetAsString("代號\r\n名稱 <!plain"_b5);
  index.Post();
  SearchSession plain = Session("CName");
  EXPECT_EQ(SearchColumnTitle(plain.Fields, "CName", "x"), "名稱"_b5);
  EXPECT_EQ(SearchColumnTitle(plain.Fields, "Qty", "x"), "Qty");  // no line for it
}

TEST_P(SearchQueryTest, VanAccountsAndGoodsOfACustomer) {
  TableDef goods{"Goods", {}, {}};
  goods.Field("Customer", FieldKind::String, 8)
      .Field("ItemCode", FieldKind::String, 20)
      .Field("CName", FieldKind::String, 40)
      .Field("VANID", FieldKind::String, 20)
      .PrimaryKey("Customer;ItemCode");
  db->CreateTable(goods);
  Table table("Goods");
  table.Open();
  // C1 has goods under both accounts and V1 has goods of both customers, so a search that misses
  // either limit returns more than one row.
  const char* rows[][4] = {{"C1", "P2", "bolt", "V1"}, {"C1", "P1", "nut", "V2"}, {"C2", "P3", "bolt", "V1"}};
  for (const auto& row : rows) {
    table.Append();
    // Values go in by position, so the columns of the array must keep the order in which the
    // fields were defined.
    for (int i = 0; i < 4; ++i) table.Fields(i).SetAsString(row[i]);
    table.Post();
  }
  Global.GoodsHasVanId = true;
  Global.VANID = "V1";

  SearchSession session;
  session.SetTableName("Goods");
  session.CustomerCode = "C9";  // no goods of its own: every customer's goods
  std::string caption;
  int type = 0;
  ASSERT_TRUE(session.PrepareSearch(caption, "ItemCode", type));
  // The account column is left out of the field list for an ordinary user; the supervisor at the
  // end of the test does see it.
  EXPECT_EQ(session.Fields.IndexOf("VANID"), -1);
  SearchStatement statement;
  ASSERT_TRUE(session.BuildBaseQuery(statement));
  EXPECT_TRUE(session.IsGoodsByCustomer);
  // Building the query finds no goods for C9 and clears the code, which widens the listing to all
  // customers. That is why the code is set anew before each later use.
  EXPECT_TRUE(session.CustomerCode.empty());
  Query query;
  ASSERT_TRUE(session.Open(query, statement));
  EXPECT_EQ(query.RecordCount(), 3);  // the plain listing: every account's rows
  EXPECT_EQ(query.FindField("VANID"), nullptr);

  session.CustomerCode = "C1";
  SearchInput input;
  input.Text1 = "P";
  input.Match = SearchInput::TextMatch::Prefix;
  ASSERT_EQ(session.BuildSearch(input, statement), SearchOutcome::Searched);
  ASSERT_TRUE(session.Open(query, statement));
  // P2 and P1 are both C1's and begin with "P", but P1 belongs to V2. P3 is under V1 but belongs
  // to C2.
  ASSERT_EQ(query.RecordCount(), 1);  // C1's goods of account V1
  EXPECT_EQ(query.FieldByName("ItemCode").AsString(), "P2");
  // An "or" keeps to the customer and the account as well.
  input.Text1 = "P";
  input.Text2 = "P";
  // Join 2 is "or". The two text conditions have to be grouped: otherwise the second would stand
  // alone and bring in P1 and P3 as well.
  input.TextJoin = 2;
  ASSERT_EQ(session.BuildSearch(input, statement), SearchOutcome::Searched);
  ASSERT_TRUE(session.Open(query, statement));
  ASSERT_EQ(query.RecordCount(), 1);
  EXPECT_EQ(query.FieldByName("ItemCode").AsString(), "P2");

  // The caller's start values place the cursor.
  SearchStatement all;
  // C9 again gives the listing of every customer, which is needed for C2's row to be there to
  // find.
  session.CustomerCode = "C9";
  session.BuildBaseQuery(all);
  session.Open(query, all);
  // KeyValue is compared with the search field, here ItemCode, and SecondValue with the customer,
  // the other part of the key.
  session.KeyValue = "P3";
  session.SecondValue = "C2";
  PositionOnKeyValue(session, query);
  EXPECT_EQ(query.FieldByName("ItemCode").AsString(), "P3");

  Global.Supervisor = true;
  SearchSession supervisor;
  supervisor.SetTableName("Goods");
  ASSERT_TRUE(supervisor.PrepareSearch(caption, "ItemCode", type));
  EXPECT_NE(supervisor.Fields.IndexOf("VANID"), -1);
}

TEST_P(SearchQueryTest, ChoosingARowReturnsItsKeyFields) {
  SearchSession session = Session("CName");
  SearchStatement statement;
  session.BuildBaseQuery(statement);
  Query query;
  ASSERT_TRUE(session.Open(query, statement));
  ASSERT_TRUE(query.Locate("Code", {Variant("A4")}));
  // Takes the values from the row the query stands on: the search field goes into KeyValue, the
  // code into SecondValue, and the primary key into the return fields. Searching by CName
  // therefore still returns Code.
  ChooseSearchRow(session, query);
  EXPECT_EQ(session.FirstColumnName, "CName");
  EXPECT_EQ(session.KeyValue, "許氏"_b5);
  EXPECT_EQ(session.SecondColumnName, "Code");
  EXPECT_EQ(session.SecondValue, "A4");
  EXPECT_EQ(session.ReturnFieldCount, 1);
  EXPECT_EQ(session.ReturnFieldNames[0], "Code");
  EXPECT_EQ(session.ReturnFieldValues[0], "A4");

  // Without a primary key the first two columns stand in.
  TableDef loose{"Loose", {}, {}};
  loose.Field("A", FieldKind::String, 4).Field("B", FieldKind::String, 4).Field("C", FieldKind::String, 4);
  db->CreateTable(loose);
  Table rows("Loose");
  rows.Open();
  rows.Append();
  rows.FieldByName("A").SetAsString("a");
  rows.FieldByName("B").SetAsString("b");
  rows.Post();
  SearchSession other;
  other.SetTableName("Loose");
  std::string caption;
  int type = 0;
  ASSERT_TRUE(other.PrepareSearch(caption, "B", type));
  other.BuildBaseQuery(statement);
  ASSERT_TRUE(other.Open(query, statement));
  ChooseSearchRow(other, query);
  EXPECT_EQ(other.ReturnFieldCount, 2);
  // The search field comes first in the listing, so B is followed by A. Names beyond the count,
  // here the third, are left empty.
  EXPECT_EQ(other.ReturnFieldNames[0], "B");
  EXPECT_EQ(other.ReturnFieldNames[1], "A");
  EXPECT_EQ(other.ReturnFieldValues[1], "a");
  EXPECT_TRUE(other.ReturnFieldNames[2].empty());
}

TEST_P(SearchQueryTest, CsvExportKeepsTheSearchAndEveryColumn) {
  Table table("Firms");
  table.Open();
  table.Append();
  // Begins with "0" while all other codes begin with "A", so the search below finds this row
  // alone. The fields left unset show how empty values are exported.
  table.FieldByName("Code").SetAsString("0012");
  table.FieldByName("CName").SetAsString("say \"hi\"");
  table.FieldByName("Qty").SetAsInteger(7);
  table.Post();

  SearchSession session = Session("Code");
  SearchInput input;
  input.Text1 = "0";
  input.Match = SearchInput::TextMatch::Prefix;
  SearchStatement statement;
  ASSERT_EQ(session.BuildSearch(input, statement), SearchOutcome::Searched);
  const std::string file = Folder() + "found.csv";
  std::string error;
  // An empty title makes the export fall back to the field's own name, so just the first heading
  // differs from the table.
  auto titles = [](const std::string& name) { return name == "Code" ? "代號"_b5 : std::string(); };
  ASSERT_TRUE(ExportSearchCsv(session, statement, titles, file, error)) << error;
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(file, bytes));
  // The apostrophe before 0012 stops a spreadsheet from reading it as the number 12; the plain 7
  // gets none. Quotes inside a value are doubled, and the memo appears under its real name Remark,
  // not as the placeholder.
  EXPECT_EQ(bytes,
            "\"代號\",\"CName\",\"Qty\",\"Amount\",\"Since\",\"Active\",\"Remark\"\r\n"_b5
            "\"'0012\",\"say \"\"hi\"\"\",\"7\",\"\",\"\",\"\",\"\"\r\n");

  // A folder that does not exist: reported, nothing written.
  EXPECT_FALSE(ExportSearchCsv(session, statement, titles, Folder() + "no/found.csv", error));
  EXPECT_FALSE(error.empty());
}

TEST_P(SearchQueryTest, EnglishTariffNamesAreSoughtInBothColumnsBesideTheChineseName) {
  db->CreateTable(*TableCatalogue().Find("CCEName"));
  db->CreateTable(*TableCatalogue().Find("CCCName"));
  Table english("CCEName"), chinese("CCCName");
  english.Open();
  chinese.Open();
  // "bolts" stands in the second English column of the first row, so a search limited to EName1
  // would miss it.
  const char* rows[][4] = {{"73181500", "Screws", "and bolts", "螺釘"}, {"73182200", "Washers", "", "墊圈"}};
  for (const auto& row : rows) {
    english.Append();
    english.FieldByName("CCCode").SetAsString(row[0]);
    english.FieldByName("EName1").SetAsString(row[1]);
    english.FieldByName("EName2").SetAsString(row[2]);
    english.Post();
    chinese.Append();
    chinese.FieldByName("CCCode").SetAsString(row[0]);
    chinese.FieldByName("CName").SetAsString(Utf8ToBig5(row[3]));
    chinese.Post();
  }
  Global.CCENameAndCCCName = true;
  SearchSession session;
  session.SetTableName("CCEName");
  std::string caption;
  int type = 0;
  ASSERT_TRUE(session.PrepareSearch(caption, "EName1", type));
  // Called after PrepareSearch and before the statement is built, so that the flag is set when
  // BuildSearch puts the two tables together.
  session.UpdateEnglishTariff();
  EXPECT_TRUE(session.IsEnglishTariff);
  SearchInput input;
  // Found through "and bolts" in EName2 although the search field is EName1, and without regard to
  // capitals.
  input.Text1 = "BOLT";
  ASSERT_EQ(session.BuildSearch(input, statement_), SearchOutcome::Searched);
  Query query;
  ASSERT_TRUE(session.Open(query, statement_));
  ASSERT_EQ(query.RecordCount(), 1);
  EXPECT_EQ(query.FieldByName("CCCode").AsString(), "73181500");
  // CName is no column of the English table; it comes from the Chinese one through the shared
  // CCCode.
  EXPECT_EQ(query.FieldByName("CName").AsString(), "螺釘"_b5);

  // The Chinese name column cannot be the search field there.
  std::string field;
  // The column is visible in the listing but belongs to the other table, so choosing it is refused
  // with a message, while EName2 is accepted and returns its caption.
  EXPECT_FALSE(session.SearchFieldOfColumn("CName", "x", caption, field, type));
  EXPECT_EQ(ui->Texts().back(), "在英文稅則的搜尋視窗中，\r\n不可用[中文貨品名稱]搜尋。");
  ASSERT_TRUE(session.SearchFieldOfColumn("EName2", "EName2", caption, field, type));
  EXPECT_EQ(caption, "英文貨品名稱"_b5);
}

INSTANTIATE_TEST_SUITE_P(Engines, SearchQueryTest, ::testing::Values("SQLite", "MariaDB"), test::EngineName);

TEST(SearchFieldsTest, KindsSelectThePanels) {
  // The kind decides which input panel a field gets. Counter fields and unknown type numbers such
  // as 99 end up as None, so they have no panel to search with.
  const struct {
    int Type;
    SearchKind Kind;
  } cases[] = {{sftString, SearchKind::Text},
               {sftMemo, SearchKind::Text},
               {sftWideString, SearchKind::Text},
               {sftSmallint, SearchKind::Number},
               {sftCurrency, SearchKind::Number},
               {sftLargeint, SearchKind::Number},
               {sftBoolean, SearchKind::Boolean},
               {sftDate, SearchKind::Date},
               {sftDateTime, SearchKind::Date},
               {sftAutoInc, SearchKind::None},
               {99, SearchKind::None}};
  for (const auto& c : cases) EXPECT_EQ(SearchKindOf(c.Type), c.Kind) << c.Type;
  // The first memo column has no number and later ones get their index, so index 2 gives
  // "(Memo)_2" and the names stay distinct within one listing.
  EXPECT_EQ(MemoColumnName(0), "(Memo)");
  EXPECT_EQ(MemoColumnName(2), "(Memo)_2");
}

}  // namespace
}  // namespace vyr
