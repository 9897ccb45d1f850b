/*
 * Checks the report filter in both directions: rows of field, operator and value become SQL lines
 * with bound parameters, and such lines become rows again. The saved settings text goes through
 * the same two steps, so a filter must come back as it was written, and older layouts of the text
 * must load too. Further tests cover the value checks by field kind and the captions of custom
 * columns. The last part runs the built SQL on real tables, once for each engine. The rights in
 * Global shape the first SQL line, so tests that compare it set them first.
 */
#include "filemgr/reports/ReportFilter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <tuple>

#include "common/Global.h"
#include "common/dates/DateFormats.h"
#include "common/db/SqlTexts.h"
#include "common/tables/RegistryTables.h"
#include "formats/masterform/MasterFormTables.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/DateTime.h"
#include "platform/system/FileSystem.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

using test::EngineName;

const std::vector<ReportFilterField> kFields = {
    {"FilePath", 'A', ""},  {"FileName", 'A', ""}, {"Customer", 'A', ""},
    {"AppDate", 'D', ""},   {"OKDate", 'D', ""},   {"TotalQTY", 'I', ""},
    {"TaxAmount", 'F', ""}, {"Note", 'A', ""},     {"Note1", 'A', ""}};

// The or flag comes last here although it is second in the struct, so that a plain row with one
// condition needs only three arguments.
ReportFilterRow Row(const std::string& field, int opA, const std::string& a, int opB = 0,
                    const std::string& b = {}, bool orJoin = false) {
  return {field, orJoin, opA, a, opB, b};
}

// Flattens the parameters into one string for comparison. Dates are shown as display text, whose
// year is the Western year less 1911, so 2024-01-01 appears as 113/01/01.
std::string Params(const ReportQueryText& text) {
  std::string out;
  for (const auto& [name, value] : text.Params)
    out +=
        name + "=" +
        (value.GetKind() == Variant::Kind::Date ? DateToDisplayText(value.AsDateTime()) : value.AsString()) +
        ";";
  return out;
}

class ReportFilterTest : public test::ProgramTest {};

// Rows to SQL lines: every value bound, the rows of the form's edge cases.
TEST_F(ReportFilterTest, RowsBecomeConditionLinesWithBoundValues) {
  // Without this right the first line would become a nested select limited to the user's own rows,
  // and the check of Lines[0] would fail.
  Global.CanAgent = true;
  // A parameter is named after its row and its side: r01a is the first value of row 1, r01b the
  // second, and list items add a number, as in r01a2. An empty value becomes a null test without a
  // parameter. At least with at most becomes a between, while other pairs are joined by "and". The
  // list A01, 'A02',,"A'3" gives three items: blanks and enclosing quotes go, the empty item is
  // skipped and the inner quote stays.
  struct Case {
    ReportFilterRow Row;
    std::string Line;
    std::string Params;
  } cases[] = {
      {Row("Customer", kFilterOpEqual, ""), "Where (`Customer` is null)", ""},
      {Row("Customer", kFilterOpNotEqual, ""), "Where (`Customer` is not null)", ""},
      {Row("Customer", kFilterOpEqual, "A\"B' %"), "Where (`Customer` = :r01a)", "r01a=A\"B' %;"},
      {Row("Customer", kFilterOpOneOf, "A01, 'A02',,\"A'3\""),
       "Where (`Customer` In (:r01a1, :r01a2, :r01a3))", "r01a1=A01;r01a2=A02;r01a3=A'3;"},
      {Row("TotalQTY", kFilterOpOneOf, "1,2"), "Where (`TotalQTY` In (:r01a1, :r01a2))", "r01a1=1;r01a2=2;"},
      {Row("TaxAmount", kFilterOpGreater, "1.5", kFilterOpLess, "9"),
       "Where ((`TaxAmount` > :r01a) and (`TaxAmount` < :r01b))", "r01a=1.5;r01b=9;"},
      {Row("TotalQTY", kFilterOpAtLeast, "3", kFilterOpAtMost, "5"),
       "Where (`TotalQTY` between :r01a and :r01b)", "r01a=3;r01b=5;"},
      {Row("AppDate", kFilterOpAtLeast, "20240101", kFilterOpAtMost, "20240131"),
       "Where (`AppDate` between :r01a and :r01b)", "r01a=113/01/01;r01b=113/01/31;"},
      // A date that does not read gives no condition, and no empty group.
      {Row("AppDate", kFilterOpGreater, "xx", kFilterOpLess, "20240131"), "Where (`AppDate` < :r01b)",
       "r01b=113/01/31;"},
      {Row("AppDate", kFilterOpEqual, "today"), "Where (`AppDate` = :r01a)", "r01a=115/12/13;"},
      {Row("Customer", kFilterOpNone, "X"), "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Line);
    const ReportQueryText text = BuildReportFilterQuery({true, {c.Row}}, kFields, "FileMgr");
    ASSERT_EQ(text.Lines[0], "Select * From `FileMgr`");
    EXPECT_EQ(text.Lines.size() > 1 ? text.Lines[1] : "", c.Line);
    EXPECT_EQ(Params(text), c.Params);
  }
}

// Leaving closed files out puts the OKDate test first, where it takes the Where, and row 1 follows
// with "and". Parameters are numbered by row and not by line, so row 1 is still r01a although it
// stands on the second condition line.
TEST_F(ReportFilterTest, ClosedFilesLineAndConnectors) {
  Global.CanAgent = true;
  const ReportFilter filter{
      false,
      {Row("Customer", kFilterOpEqual, "ABC"), Row("AppDate", kFilterOpAtLeast, "20240101", 0, "", true)}};
  const ReportQueryText text = BuildReportFilterQuery(filter, kFields, "FileBak_2024");
  EXPECT_EQ(text.Sql(),
            "Select * From `FileBak_2024`\r\nWhere (`OKDate` is null)\r\n  and (`Customer` = :r01a)\r\n"
            "  or  (`AppDate` >= :r02a)");
  ReportFilter first = filter;
  // With closed files included nothing stands before row 1, so it has to take the Where itself.
  first.IncludeClosed = true;
  first.Rows[0].Or = true;  // row 1 never joins with "or"
  EXPECT_EQ(BuildReportFilterQuery(first, kFields, "FileMgr").Lines[1], "Where (`Customer` = :r01a)");
}

// The owner condition sits inside a nested select. In one flat Where, "owner and A or B" would let
// every B row through, whoever owns it. The alias repeats the table name so that the outer lines
// need no change.
TEST_F(ReportFilterTest, AUserHeldToOwnRowsStaysThereWhateverTheRowsJoin) {
  Global.CanAgent = false;
  Global.Supervisor = false;
  Global.OPName = "ANN";
  const ReportFilter filter{
      true, {Row("Customer", kFilterOpEqual, "A"), Row("Customer", kFilterOpEqual, "B", 0, "", true)}};
  const ReportQueryText text = BuildReportFilterQuery(filter, kFields, "FileMgr");
  EXPECT_EQ(text.Lines[0],
            "Select * From (Select * From `FileMgr` Where (`OPName` = :iOPName)) as `FileMgr`");
  EXPECT_EQ(Params(text), "iOPName=ANN;r01a=A;r02a=B;");
}

TEST_F(ReportFilterTest, ValuesAreCheckedByTheFieldKind) {
  // With List set, each item between the commas is checked, so "1,x" fails as a whole number list.
  // Without it a comma is simply a bad character in a number, as in 1,5. An empty value reads,
  // since it stands for a null test.
  struct Case {
    char Kind;
    std::string Value;
    bool List;
    bool Reads;
  } cases[] = {{'F', "1.5", false, true}, {'F', "1,5", false, false},    {'I', "1.5", false, false},
               {'I', "", false, true},    {'D', "TODAY", false, true},   {'D', "2024/13/40", false, false},
               {'I', "1,x", true, false}, {'A', "anything", false, true}};
  for (const Case& c : cases)
    EXPECT_EQ(ReportFilterValueReads(c.Kind, c.Value, c.List, false), c.Reads) << c.Value;
}

// Condition lines back to rows: the lines this program writes, the file
// manager's lines and an older settings text's lines.
TEST_F(ReportFilterTest, LinesDecodeIntoRows) {
  // Stands in for the parameters of an open query. The lookup returns an empty Variant for a name
  // that is not there.
  const std::map<std::string, Variant> params = {{"p", Variant("ABC")},
                                                 {"d1", SQLDateValue(EncodeDate(2024, 1, 1))},
                                                 {"d2", SQLDateValue(EncodeDate(2024, 1, 31))},
                                                 {"s0", Variant("F1")}};
  const auto lookup = [&params](const std::string& name) {
    const auto it = params.find(name);
    return it == params.end() ? Variant() : it->second;
  };
  // Eight condition lines give six rows. The FileName line is the file manager's row selection and
  // is dropped, and Consignee is dropped because it is not in kFields. Names are accepted with or
  // without backquotes, and values may be parameters or written into the line.
  const std::vector<std::string> lines = {"Select * From `FileMgr`",
                                          "Where (`Customer` = :p)",
                                          "  and (`FileName` in (:s0))",
                                          "  or  (`AppDate` between :d1 and :d2)",
                                          "  and (Customer In (A01,A02))",
                                          "  and (Note1 = \"x y\")",
                                          "  and (Consignee = \"not listed\")",
                                          "  and ((TotalQTY >= 3 ) and (TotalQTY <= 5 ))",
                                          "  and (`OKDate` is not null)",
                                          "Order By `Customer`"};
  const ReportFilter filter = DecodeReportFilterLines(lines, lookup, kFields);
  // Only an "OKDate is null" line means that closed files are left out. The "is not null" line is
  // an ordinary condition and comes back as the last row.
  EXPECT_TRUE(filter.IncludeClosed);
  ASSERT_EQ(filter.Rows.size(), 6u);
  const auto& r = filter.Rows;
  EXPECT_EQ(std::tie(r[0].Field, r[0].OpA, r[0].ValueA, r[0].Or),
            std::make_tuple("Customer", 5, "ABC", false));
  // The line before this one was dropped, yet the row keeps the "or" of its own line.
  EXPECT_EQ(r[1].Field, "AppDate");
  EXPECT_TRUE(r[1].Or);
  // A between is split into its two operators, 1 for at least and 2 for at most, with the dates
  // turned back into display text. The TotalQTY line, written as two comparisons, decodes to the
  // same pair.
  EXPECT_EQ(std::tie(r[1].OpA, r[1].OpB), std::make_tuple(1, 2));
  EXPECT_EQ(r[1].ValueA, "113/01/01");
  EXPECT_EQ(r[1].ValueB, "113/01/31");
  EXPECT_EQ(std::tie(r[2].OpA, r[2].ValueA), std::make_tuple(7, "A01,A02"));
  EXPECT_EQ(std::tie(r[3].Field, r[3].ValueA), std::make_tuple("Note1", "x y"));
  EXPECT_EQ(std::tie(r[4].OpA, r[4].ValueA, r[4].OpB, r[4].ValueB), std::make_tuple(1, "3", 2, "5"));
  EXPECT_EQ(std::tie(r[5].Field, r[5].OpA, r[5].ValueA), std::make_tuple("OKDate", 6, ""));

  // Here the OKDate line turns into the flag and not into a row, so a single row is left.
  const ReportFilter open = DecodeReportFilterLines(
      {"Select", "Where (OKDate is null)", "  and (Customer = \"A\")"}, lookup, kFields);
  EXPECT_FALSE(open.IncludeClosed);
  ASSERT_EQ(open.Rows.size(), 1u);
}

// The saved filter is the query's SQL lines and parameters; it reads back
// into the same rows, and filters kept as rows by earlier versions still load.
TEST_F(ReportFilterTest, SavedFilterKeepsQueryLinesAndParameters) {
  Global.CanAgent = true;
  // The rows cover a list, a date word joined by "or", a range and a decimal number. TODAY is
  // saved as the word and not as a date, so a filter loaded on another day can follow that day.
  const ReportFilter filter{
      false,
      {Row("Customer", kFilterOpOneOf, "A01,A02"), Row("AppDate", 1, "TODAY", 0, "", true),
       Row("AppDate", 1, "113/01/01", 2, "113/01/31"), Row("TaxAmount", 3, "2.5")}};
  const std::string text =
      WriteSavedReportFilter("[Formular]\r\n1=[X]=1\r\n[DataSQL]\r\nRows=0\r\n", &filter, kFields, "FileMgr");
  EXPECT_NE(text.find("[Formular]\r\n1=[X]=1"), std::string::npos);
  // Rows= belongs to the older layout that kept rows instead of SQL. The whole section is
  // rewritten, so the old key must not remain beside the new lines, while the other sections of
  // the text are kept.
  EXPECT_EQ(text.find("Rows="), std::string::npos);
  // The section is taken up to the end of the text, so the comparison also fails if anything is
  // written after it.
  const std::string section = text.substr(text.find("[DataSQL]"));
  EXPECT_EQ(section,
            "[DataSQL]\r\n"
            "SQL00=Select * From `FileMgr`\r\n"
            "SQL01=Where (`OKDate` is null)\r\n"
            "SQL02=  and (`Customer` In (:r01a1, :r01a2))\r\n"
            "SQL03=  or  (`AppDate` >= :r02a)\r\n"
            "SQL04=  and (`AppDate` between :r03a and :r03b)\r\n"
            "SQL05=  and (`TaxAmount` > :r04a)\r\n"
            "Params(r01a1)=A01\r\nParams(r01a2)=A02\r\nParams(r02a)=TODAY\r\n"
            "Params(r03a)=113/01/01\r\nParams(r03b)=113/01/31\r\nParams(r04a)=2.5\r\n");

  const SavedReportFilter saved = ReadSavedReportFilter(text, kFields);
  ASSERT_TRUE(saved.Present);
  EXPECT_FALSE(saved.Filter.IncludeClosed);
  ASSERT_EQ(saved.Filter.Rows.size(), 4u);
  const auto& r = saved.Filter.Rows;
  // The two list parameters r01a1 and r01a2 are joined again into the single text A01,A02.
  EXPECT_EQ(std::tie(r[0].OpA, r[0].ValueA), std::make_tuple(7, "A01,A02"));
  EXPECT_EQ(std::tie(r[1].Or, r[1].OpA, r[1].ValueA), std::make_tuple(true, 1, "TODAY"));
  EXPECT_EQ(std::tie(r[2].OpA, r[2].ValueA, r[2].OpB, r[2].ValueB),
            std::make_tuple(1, "113/01/01", 2, "113/01/31"));
  EXPECT_EQ(std::tie(r[3].Field, r[3].OpA, r[3].ValueA), std::make_tuple("TaxAmount", 3, "2.5"));
  // Writing with a null filter removes the saved one, and reading the result reports that none is
  // present.
  EXPECT_FALSE(
      ReadSavedReportFilter(WriteSavedReportFilter(text, nullptr, kFields, "FileMgr"), kFields).Present);

  // Values written into the lines, as other installations keep them.
  const std::string quoted =
      "[DataSQL]\r\nSQL00=Select * From FileMgr\r\nSQL01=Where (Customer = \"A\")\r\n"
      "SQL02=  and (AppDate >= :AppDate21)\r\nParams(AppDate21)=113/01/05\r\n";
  const SavedReportFilter other = ReadSavedReportFilter(quoted, kFields);
  ASSERT_EQ(other.Filter.Rows.size(), 2u);
  EXPECT_EQ(other.Filter.Rows[0].ValueA, "A");
  EXPECT_EQ(other.Filter.Rows[1].ValueA, "113/01/05");

  // The rows an earlier version kept.
  const std::string rows =
      "[DataSQL]\r\nIncludeClosed=No\r\nRow01Field=Customer\r\nRow01Join=And\r\nRow01OpA=5\r\n"
      "Row01ValueA=B\r\nRow01OpB=0\r\nRow01ValueB=\r\nRows=1\r\n";
  const SavedReportFilter earlier = ReadSavedReportFilter(rows, kFields);
  ASSERT_TRUE(earlier.Present);
  EXPECT_FALSE(earlier.Filter.IncludeClosed);
  ASSERT_EQ(earlier.Filter.Rows.size(), 1u);
  EXPECT_EQ(std::tie(earlier.Filter.Rows[0].Field, earlier.Filter.Rows[0].OpA, earlier.Filter.Rows[0].ValueA),
            std::make_tuple("Customer", 5, "B"));
}

// Custom report columns are captioned from the open master form: header
// entries by "E<n>", item fields of type "I" by "I<n>".
class CustomFieldCaptionTest : public test::MainDatabaseTest {};

TEST_F(CustomFieldCaptionTest, CustomColumnsTakeTheirNamesFromTheMasterForm) {
  Global.WorkMainPath = Folder() + "main/";
  // The folder has to exist before a database is looked up and tables are created in it.
  std::filesystem::create_directories(ToFsPath(Global.WorkMainPath));
  std::shared_ptr<Database> form = FindDatabase(Global.WorkMainPath);
  form->CreateTable(MasterFormTableDef("CB21"));
  form->CreateTable(MasterFormTableDef("CB22"));
  {
    Table entries("CB21", Global.WorkMainPath);
    entries.Open();
    entries.Append();
    entries.FieldByName("EntryNo").SetAsInteger(12);
    entries.FieldByName("EntryName").SetAsString("INVOICE NO");
    entries.Post();
    Table fields("CB22", Global.WorkMainPath);
    fields.Open();
    // The type B entry has number 4 so that I4 can be asked for below: a lookup by number alone
    // would wrongly return MARKS.
    for (const auto& [type, no, name] : {std::tuple{"I", 3, "GOODS"}, std::tuple{"B", 4, "MARKS"}}) {
      fields.Append();
      fields.FieldByName("Type").SetAsString(type);
      fields.FieldByName("FieldNo").SetAsInteger(no);
      fields.FieldByName("FieldName").SetAsString(name);
      fields.Post();
    }
  }
  const std::pair<const char*, const char*> cases[] = {
      {"E12", "E12    INVOICE NO"},
      {"I3", "I3     GOODS"},
      {"I4", "I4"},  // type B is not an item field
      {"E99", "E99"},
      {"X5", "X5     "},
      {"Etc", "Etc    "},
  };
  for (const auto& [name, caption] : cases) EXPECT_EQ(CustomReportFieldCaption(name), caption) << name;
}

// The rebuilt query runs on both engines and finds values with quotes and
// "%" literally.
class ReportFilterDbTest : public test::DbEngineTest {
 protected:
  void SetUp() override {
    DbEngineTest::SetUp();
    // A skip in the base SetUp only leaves that function, so this one has to stop too before it
    // uses the database.
    if (IsSkipped()) return;
    db->CreateTable(*TableCatalogue().Find("FileMgr"));
    DetectRegistryColumns();
    Global.CanAgent = true;
    Table rows("FileMgr");
    rows.Open();
    int n = 0;
    // The values hold the characters that matter in SQL text and patterns. A% must not find AB,
    // which it would if the value were treated as a pattern.
    for (const char* customer : {"A'1", "A%", "AB", "C\"D"}) {
      rows.Append();
      rows.FieldByName("FilePath").SetAsString("/d/");
      rows.FieldByName("FileName").SetAsString("F" + std::to_string(++n));
      rows.FieldByName("OPName").SetAsString("ANN");
      rows.FieldByName("Customer").SetAsString(customer);
      // The counter was raised when FileName was set, so F1 to F4 get 7, 14, 21 and 28 January and
      // the quantities 1 to 4.
      rows.FieldByName("AppDate").SetAsDateTime(EncodeDate(2024, 1, n * 7));
      rows.FieldByName("TotalQTY").SetAsInteger(n);
      rows.Post();
    }
  }
  std::string Names(const ReportFilter& filter) {
    Query query("");
    ApplyReportQueryText(BuildReportFilterQuery(filter, ListReportFilterFields("FileMgr", false), "FileMgr"),
                         query);
    // The built query has no order of its own. Sorting by file name makes the joined string the
    // same on both engines.
    query.AddSQL("Order By `FileName`");
    query.Open();
    std::string names;
    for (query.First(); !query.Eof(); query.Next()) names += query.FieldByName("FileName").AsString() + " ";
    return names;
  }
};

TEST_P(ReportFilterDbTest, TheRebuiltQueryFindsWhatTheRowsSay) {
  if (IsSkipped()) return;
  EXPECT_EQ(Names({true, {Row("Customer", kFilterOpEqual, "A%")}}), "F2 ");
  EXPECT_EQ(Names({true, {Row("Customer", kFilterOpOneOf, "A'1,C\"D")}}), "F1 F4 ");
  EXPECT_EQ(Names({true, {Row("TotalQTY", kFilterOpOneOf, "2,3")}}), "F2 F3 ");
  // Of the four dates only 21 and 28 January lie between the 20th and the 30th, which gives F3 and
  // F4.
  EXPECT_EQ(Names({true, {Row("AppDate", kFilterOpAtLeast, "113/01/20", kFilterOpAtMost, "113/01/30")}}),
            "F3 F4 ");
  // AB is the customer of F3, and only F4 has a quantity above 3, so the "or" has to bring both.
  EXPECT_EQ(
      Names({true,
             {Row("Customer", kFilterOpEqual, "AB"), Row("TotalQTY", kFilterOpGreater, "3", 0, "", true)}}),
      "F3 F4 ");
  // The list is taken from the real table here and not from kFields, so the kinds are derived from
  // its columns. Times is not offered as a filter field, and a search for it gives null.
  const std::vector<ReportFilterField> fields = ListReportFilterFields("FileMgr", false);
  EXPECT_EQ(FindReportFilterField(fields, "Times"), nullptr);
  EXPECT_EQ(FindReportFilterField(fields, "AppDate")->Kind, 'D');
  EXPECT_EQ(FindReportFilterField(fields, "TaxAmount")->Kind, 'F');
}

INSTANTIATE_TEST_SUITE_P(Engines, ReportFilterDbTest, ::testing::Values("SQLite", "MariaDB"), EngineName);

}  // namespace
}  // namespace vyr
