/*
 * Runs user report definitions through a real database on SQLite and MariaDB, from their text form
 * to printed pages. A definition is imported as lines, read back by exporting it, and, for the
 * printing tests, handed by name to a UserReportRun. There AddRegistry has to fill the tables
 * first, Build turns the request and the definition into a query, and Run lays the rows out as a
 * document whose text or items are compared. Refusals are read from the texts the scripted ui has
 * collected. Some tests also set fields of Global, which decide what a lookup may find.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "common/Global.h"
#include "common/db/SqlTexts.h"
#include "common/files/TextFiles.h"
#include "filemgr/userreports/ReportDefinitionText.h"
#include "filemgr/userreports/UserReportFixture.h"
#include "filemgr/userreports/UserReportModel.h"
#include "filemgr/userreports/UserReportRun.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/report/ReportTextExport.h"
#include "platform/system/DateTime.h"
#include "platform/text/TextCodec.h"
#include "support/ScriptedUiPort.h"

namespace vyr {
namespace {

using namespace literals;
using test::ListReportText;
// Adds nothing to the fixture; it gives this suite a name of its own, which TEST_P and the
// instantiation at the end both need.
class UserReportDbTest : public test::UserReportRegistryTest {};

TEST_P(UserReportDbTest, ADefinitionTravelsWithItsLinesAndAFailingImportKeepsTheOldReport) {
  // Leaves the body when the set-up has already marked the test as skipped, since the tables are
  // then not to be counted on.
  if (IsSkipped()) return;
  ASSERT_TRUE(ImportUserReportLines(ListReportText("R1")).Imported);
  const std::vector<std::string> exported = ExportUserReportLines("R1");
  EXPECT_NE(std::find(exported.begin(), exported.end(), "    SEQ : 10010"), exported.end());
  EXPECT_NE(std::find(exported.begin(), exported.end(), "    SQL : T000=LIST"), exported.end());
  EXPECT_NE(std::find(exported.begin(), exported.end(), "    BreakDataFieldX : Customer"), exported.end());

  // The copy of a report is its text imported under another name.
  const ReportImportResult copy = ImportUserReportLines(WithName(exported, "R2"));
  ASSERT_TRUE(copy.Imported) << copy.Error;
  EXPECT_EQ(copy.Reports, std::vector<std::string>{"R2"});
  // Giving the copy its old name back lets the two texts be compared whole, so a line lost, added
  // or moved by the round trip would show.
  EXPECT_EQ(WithName(ExportUserReportLines("R2"), "R1"), exported);

  std::vector<std::string> broken = ListReportText("R1");
  // The text ends with the last style line and the end mark, so end() - 2 puts the unknown column
  // inside the last item's block. The title and four complete items stand before it, which makes
  // the comparison below show that none of them replaced the stored R1.
  broken.insert(broken.end() - 2, "    NoSuchColumn : 1");
  const ReportImportResult failed = ImportUserReportLines(broken);
  EXPECT_FALSE(failed.Imported);
  EXPECT_FALSE(failed.Error.empty());
  EXPECT_EQ(ExportUserReportLines("R1"), exported);

  // The name has 15 letters, one more than the 14 the message allows.
  const ReportImportResult tooLong = ImportUserReportLines(WithName(ListReportText("R1"), "R1234567890ABCD"));
  EXPECT_EQ(tooLong.Error, "報表名稱 [R1234567890ABCD] 長度超過 14 個字母 !"_b5);
  std::vector<std::string> other = WithName(ListReportText("R1"), "R1");
  // Entry 0 is the type line, here with its keyword in lower case and another type. Entry 3 is the
  // paper size: if the import were taken after all, R1 would export A3 and the last comparison
  // would fail.
  other[0] = "::type::Other";
  other[3] = "    PaperSize : A3";
  EXPECT_FALSE(ImportUserReportLines(other).Imported);
  EXPECT_EQ(ExportUserReportLines("R1"), exported);
}

TEST_P(UserReportDbTest, ANameWithQuotesRenamesAndDeletesOnlyItsReport) {
  if (IsSkipped()) return;
  // The tests use a double quote here and single quotes with brackets below, so both kinds of
  // quote have to survive the import, the rename, the export and the delete.
  ASSERT_TRUE(ImportUserReportLines(ListReportText("A\"B")).Imported);
  ASSERT_TRUE(ImportUserReportLines(ListReportText("X")).Imported);
  // Pasted as it stands into a condition of the form (column = '...'), the new name would close
  // the literal and append or ('1'), which holds for every row. Report X is there to show that no
  // row but the named report's is touched.
  EXPECT_TRUE(RenameUserReport("A\"B", "C') or ('1"));
  // The target name is taken by the report renamed just above, so the rename is refused and X
  // keeps its name, as its export at the end shows.
  EXPECT_FALSE(RenameUserReport("X", "C') or ('1"));
  EXPECT_TRUE(ExportUserReportLines("A\"B").empty());
  const std::vector<std::string> renamed = ExportUserReportLines("C') or ('1");
  // ListReportText has five item blocks: SEQ 10, 20, 30, 40 and 10010. All five must follow the
  // report to its new name.
  EXPECT_EQ(std::count(renamed.begin(), renamed.end(), "::StartDetail::"), 5);
  EXPECT_TRUE(DeleteUserReport("C') or ('1"));
  EXPECT_TRUE(ExportUserReportLines("C') or ('1").empty());
  const std::vector<std::string> kept = ExportUserReportLines("X");
  EXPECT_EQ(std::count(kept.begin(), kept.end(), "::StartDetail::"), 5);
}

TEST_P(UserReportDbTest, AReportPrintsEachBreakGroupOnItsPagesWithItsSumsAndExportLines) {
  if (IsSkipped()) return;
  AddRegistry();
  ASSERT_TRUE(ImportUserReportLines(ListReportText("LIST")).Imported);
  UserReportRun run(Request("LIST"));
  ASSERT_TRUE(run.Build()) << testing::PrintToString(ui->Texts());
  // The request sorts by FileName, but the break column and the report's sort field take the place
  // of that order. The ?N mask on OKDate becomes the extra condition, which drops the row of
  // F4.DBD because it has a date.
  EXPECT_EQ(run.QuerySql(),
            "Select * From `FileMgr`\r\nWhere (`OPName` = :Op)\r\n and (`OKDate` is null)\r\n"
            "Order By `Customer`, `AppNo`");
  FixedCellTextMeasurer measurer;
  const ReportDocument document = run.Run(measurer);
  // One page for each customer: A has two rows left and B has one.
  ASSERT_EQ(document.Pages.size(), 2u);
  EXPECT_EQ(run.TotalPages(), 2);
  const std::vector<std::string> text = ReportTextLines(document);
  const auto holds = [&](const std::string& wanted) {
    return std::any_of(text.begin(), text.end(),
                       [&](const std::string& line) { return line.find(wanted) != std::string::npos; });
  };
  // 1,002 is customer A's sum, 1000 + 2; the dropped row would have made it 1,007. 00/00/0000 is
  // that row's AppNo under the pattern mask and is the one text that must be missing, so the
  // comparison expects false for it alone.
  for (const std::string wanted : {"2/2", "1,002", "11/11/1111", "00/00/0000"})
    EXPECT_EQ(holds(wanted), wanted != "00/00/0000") << wanted;
  EXPECT_TRUE(holds("第02頁"_b5));
  // The serial fills columns 1 to 3, the number 5 to 14 and the quantity 16 to 23, right-aligned.
  // The quantity is written as 1000 although its mask prints 1,000, and the serial starts again at
  // 1 with customer B.
  EXPECT_EQ(run.ExportLines(),
            (std::vector<std::string>{"LIST", "  1 11/11/1111     1000", "  2 22/22/2222        2",
                                      "  1 33/33/3333        3"}));
  std::string error;
  ASSERT_TRUE(run.SaveExportList(true, error)) << error;
  std::vector<std::string> saved;
  ASSERT_TRUE(LoadTextLines(Folder() + "LIST.TXT", saved));
  // The title line and the three rows, read back from the file that Request names.
  EXPECT_EQ(saved.size(), 4u);
}

TEST_P(UserReportDbTest, AConditionColumnTheTableLacksIsNamedAndNoRowsAreSaid) {
  if (IsSkipped()) return;
  AddRegistry();
  std::vector<std::string> text = ListReportText("BAD");
  text.insert(text.end() - 1, "::StartDetail::");
  text.insert(text.end() - 1, "    SEQ : 50");
  text.insert(text.end() - 1, "    FieldName : E10001");
  text.insert(text.end() - 1, "    Mask : ?H");
  text.insert(text.end() - 1, "::EndDetail::");
  ASSERT_TRUE(ImportUserReportLines(text).Imported);
  // The reply has to be set before Build, which shows its message while it runs.
  ui->Answer(mrOk);
  UserReportRun bad(Request("BAD"));
  EXPECT_FALSE(bad.Build());
  ASSERT_EQ(ui->Messages().size(), 1u);
  // The column is reported under FileXRep, although the request's query reads FileMgr.
  EXPECT_NE(ui->Texts()[0].find("在 FileXRep 內找不到 [條件欄位：E10001]"), std::string::npos);

  ASSERT_TRUE(ImportUserReportLines(ListReportText("LIST")).Imported);
  UserReportRequest request = Request("LIST");
  // Op is the request's last parameter. The registry rows are written for ADMIN, so this user
  // matches none of them and Build itself reports the empty result; Run is never reached.
  request.Params.back().SetAsString("NOBODY");
  UserReportRun empty(request);
  EXPECT_FALSE(empty.Build());
  EXPECT_EQ(ui->Texts().back(), "沒有資料可以列印 !");
}

TEST_P(UserReportDbTest, CustomerNamesAreLookedUpWithinTheUsersVanAccount) {
  if (IsSkipped()) return;
  AddRegistry();
  Query customers("");
  // The two customers belong to different accounts: A to V2 and B to V1. With VANID set to V1 only
  // B's name may be found.
  customers.SetSQL(
      "Insert Into `Customer` (`Code`, `CName`, `VANID`) Values ('A', 'Aye Ltd', 'V2'), "
      "('B', 'Bee Ltd', 'V1')");
  customers.ExecSQL();
  Global.CustomerHasVanId = true;
  Global.VANID = "V1";
  std::vector<std::string> text = {"::Type::FileMgr",        "::ReportName::CUST",    "::StartTitle::",
                                   "    TitlePrint : False", "    SortField : AppNo", "::EndTitle::"};
  const auto item = [&](int seq, int left, const std::string& kind, const std::string& mask, bool fullName) {
    for (const std::string& line :
         {std::string("::StartDetail::"), "    SEQ : " + std::to_string(seq),
          std::string("    FieldName : Customer"), "    DataType : " + kind, "    Mask : " + mask,
          "    DataLeft : " + std::to_string(left),
          std::string("    FullName : ") + (fullName ? "True" : "False"), std::string("::EndDetail::")})
      text.push_back(line);
  };
  item(10, 0, "C", "", true);
  // In a DB mask the third part is the column matched against the item's value and the last part
  // the column printed. This mask leaves the third part empty, while the next one writes Code and
  // ends in a backtick.
  item(20, 200, "A", "DB.Customer..CName", false);
  item(30, 400, "A", "DB.Customer.Code.CName`", false);
  // Puts the value itself in brackets without any lookup, so (A) marks the lines of customer A's
  // rows whether or not the name was found.
  item(40, 600, "A", "(%s)", false);
  ASSERT_TRUE(ImportUserReportLines(text).Imported);
  // Builds a new run on each call, so the change to Global between the two calls takes effect in
  // the second one.
  const auto printed = [&] {
    UserReportRun run(Request("CUST", false));
    EXPECT_TRUE(run.Build());
    FixedCellTextMeasurer measurer;
    return ReportTextLines(run.Run(measurer));
  };
  // Counts lines, not occurrences: a name printed by several items of one row counts once.
  const auto count = [](const std::vector<std::string>& lines, const std::string& wanted) {
    return std::count_if(lines.begin(), lines.end(),
                         [&](const std::string& line) { return line.find(wanted) != std::string::npos; });
  };
  std::vector<std::string> lines = printed();
  EXPECT_EQ(count(lines, "Aye Ltd"), 0);
  EXPECT_EQ(count(lines, "Bee Ltd"), 1);  // one row of B, two items: in one line
  // The report has no print condition, so all three rows of customer A are printed, the one with
  // an OKDate too.
  EXPECT_EQ(count(lines, "(A)"), 3);
  // A supervisor is not held to the account: A's name now appears in the lines of all three of its
  // rows.
  Global.Supervisor = true;
  lines = printed();
  EXPECT_EQ(count(lines, "Aye Ltd"), 3);
}

// A definition (imported here from its text) reads other tables only where
// the catalogue has them, and never a password, even of a catalogued table;
// each refused mask is named once.
TEST_P(UserReportDbTest, LookupMasksReadOnlyCataloguedColumnsAndNoPassword) {
  if (IsSkipped()) return;
  AddRegistry();
  Query setUp("");
  // The key is ADMIN because the registry rows carry ADMIN in OPName, the field whose value the
  // masks look up.
  setUp.SetSQL(
      "Insert Into `VYRPSW` (`ID`, `OPName`, `Password`) Values ('ADMIN', 'Anna Lee', 'HASHED-SECRET')");
  setUp.ExecSQL();
  // The table and its matching row really exist in the database, so a lookup that went there
  // without asking the catalogue would find the note and print it.
  db->CreateTable(TableDef{"Gossip", {{"Code", FieldKind::String, 10}, {"Note", FieldKind::String, 20}}, {}});
  setUp.SetSQL("Insert Into `Gossip` (`Code`, `Note`) Values ('ADMIN', 'NOT-CATALOGUED')");
  setUp.ExecSQL();
  std::vector<std::string> text = {"::Type::FileMgr",        "::ReportName::MASKS",   "::StartTitle::",
                                   "    TitlePrint : False", "    SortField : AppNo", "::EndTitle::"};
  int seq = 10;
  // The first mask is the permitted one. The second would print the password, the third would
  // match the value against the password column, and the fourth reads the table outside the
  // catalogue.
  for (const char* mask :
       {"DB.VYRPSW.ID.OPName", "DB.VYRPSW.ID.Password", "DB.VYRPSW.Password.ID", "DB.Gossip.Code.Note"}) {
    for (const std::string& line :
         {std::string("::StartDetail::"), "    SEQ : " + std::to_string(seq),
          std::string("    FieldName : OPName"), std::string("    DataType : A"),
          std::string("    Mask : ") + mask, "    DataLeft : " + std::to_string(seq * 20),
          std::string("::EndDetail::")})
      text.push_back(line);
    // The number also sets the item's place, seq * 20, so the four items start at 200, 400, 600
    // and 800 and do not overlap.
    seq += 10;
  }
  ASSERT_TRUE(ImportUserReportLines(text).Imported);
  UserReportRun run(Request("MASKS", false));
  ASSERT_TRUE(run.Build());
  FixedCellTextMeasurer measurer;
  std::string printed;
  for (const std::string& line : ReportTextLines(run.Run(measurer))) printed += line + "\n";
  EXPECT_NE(printed.find("Anna Lee"), std::string::npos) << printed;
  EXPECT_EQ(printed.find("HASHED-SECRET"), std::string::npos) << printed;
  EXPECT_EQ(printed.find("NOT-CATALOGUED"), std::string::npos) << printed;
  std::vector<std::string> refused;
  // Keeps only the messages about a format and cuts them after the first closing bracket, which
  // leaves the mask. Four rows are printed with each mask, so a message per row would make this
  // list longer than three.
  for (const std::string& shown : ui->Texts())
    if (shown.find("自定報表的格式") != std::string::npos)
      refused.push_back(shown.substr(0, shown.find(']') + 1));
  EXPECT_EQ(refused, (std::vector<std::string>{"自定報表的格式 [DB.VYRPSW.ID.Password]",
                                               "自定報表的格式 [DB.VYRPSW.Password.ID]",
                                               "自定報表的格式 [DB.Gossip.Code.Note]"}));
}

// Items added in the definition window and never placed in the layout
// editor: headings without a place stand side by side as the editor would
// first place them, each value stands under its heading, and a right-aligned
// number ends where the editor shows its field's name ending.
TEST_P(UserReportDbTest, ItemsNotPlacedYetPrintSideBySideUnderTheirHeadings) {
  if (IsSkipped()) return;
  AddRegistry();
  std::vector<std::string> text = {"::Type::FileMgr",        "::ReportName::NEW",     "::StartTitle::",
                                   "    TitlePrint : False", "    SortField : AppNo", "::EndTitle::"};
  const auto item = [&](std::vector<std::string> lines) {
    text.push_back("::StartDetail::");
    for (const std::string& line : lines) text.push_back("    " + line);
    text.push_back("::EndDetail::");
  };
  item({"SEQ : 10", "FieldName : Customer", "DataType : A", "Title : CUSTOMER"});
  // The only heading with a place of its own. It stands lower than the others, yet the next
  // unplaced heading still has to start beyond it.
  item({"SEQ : 20", "FieldName : TotalQTY", "DataType : I", "DataAlignment : 2", "Title : QTY",
        "TitleLeft : 200", "TitleTop : 60"});
  item({"SEQ : 30", "FieldName : AppNo", "DataType : A", "Title : NO"});
  ASSERT_TRUE(ImportUserReportLines(text).Imported);
  UserReportRun run(Request("NEW", false));
  ASSERT_TRUE(run.Build()) << testing::PrintToString(ui->Texts());
  FixedCellTextMeasurer measurer;
  const ReportDocument document = run.Run(measurer);
  ASSERT_FALSE(document.Pages.empty());
  // Compares whole texts, so "3" finds the quantity and not the number 33333333. A missing text is
  // recorded as a failure and an empty item is returned, which lets the remaining checks run.
  const auto find = [&](const std::string& wanted) {
    for (const PageItem& each : document.Pages[0].Items)
      if (each.Text == wanted) return each;
    ADD_FAILURE() << wanted;
    return PageItem();
  };
  const PageItem customer = find("CUSTOMER"), quantity = find("QTY"), number = find("NO");
  // QTY is placed at 200, so a distance of 198 means the first heading starts at 2, and the 208
  // below puts the third at 210.
  EXPECT_DOUBLE_EQ(quantity.X - customer.X, 198);
  EXPECT_DOUBLE_EQ(number.X - customer.X, 208);  // after the placed heading, not over it
  EXPECT_DOUBLE_EQ(number.Y, customer.Y);
  // B and 33333333 come from the same row, the only one of customer B, so each text occurs once
  // among the values.
  EXPECT_DOUBLE_EQ(find("B").X, customer.X);
  EXPECT_DOUBLE_EQ(find("33333333").X, number.X);
  const PageItem three = find("3");
  // The width is that of the field name TotalQTY in the value's own font, not that of the heading
  // QTY. The right edge of the "3" must lie that far from the heading's left edge.
  const double nameWidth =
      measurer.TextWidth(document.Fonts[static_cast<std::size_t>(three.Font)], "TotalQTY");
  EXPECT_DOUBLE_EQ(three.X + three.Width, quantity.X + nameWidth);
}

// Each TEST_P above runs once for each engine, and EngineName supplies the ending of the test's
// name.
INSTANTIATE_TEST_SUITE_P(Engines, UserReportDbTest, ::testing::Values("SQLite", "MariaDB"), test::EngineName);

}  // namespace
}  // namespace vyr
