#include <gtest/gtest.h>

#include <algorithm>

#include "common/db/SqlTexts.h"
#include "common/files/TextFiles.h"
#include "filemgr/RegistryDbTest.h"
#include "filemgr/userreports/ReportDefinitionText.h"
#include "filemgr/userreports/UserReportModel.h"
#include "filemgr/userreports/UserReportRun.h"
#include "platform/db/Query.h"
#include "platform/report/ReportTextExport.h"
#include "platform/system/DateTime.h"
#include "platform/text/TextCodec.h"
#include "support/ScriptedUiPort.h"

namespace vyr {
namespace {

using namespace literals;

// A report over the registry broken by customer, sorted by declaration
// number, with a serial, the declaration number through a pattern mask, the
// quantity summed per customer, a print condition and a line of the detail
// band; its text export puts the first three side by side.
std::vector<std::string> ListReportText(const std::string& name) {
  return {"::Type::FileMgr",
          "::ReportName::" + name,
          "::StartTitle::",
          "    PaperSize : A4",
          "    TitlePrint : False",
          "    BreakPrint : True",
          "    BreakDataField : Customer",
          "    DatePrint : False",
          "    PageFormat : " + "第##頁"_b5,
          "    SQL : [TextTitle]",
          "    SQL : T000=LIST",
          "    SQL : [Summary]",
          "    SQL : SummaryPrint=Yes",
          "    SQL : SummarySumNo=1",
          "    SQL : SSumFieldName01=TotalQTY",
          "    SQL : SSumFormat01=#,##0",
          "    SQL : [PageHeader]",
          "    SQL : TotalPagePrint=Yes",
          "    SQL : TotalPageFormat=%cp/%tp",
          "    SortField : AppNo",
          "::EndTitle::",
          "",
          "::StartDetail::",
          "    SEQ : 10",
          "    FieldName : DetailNo",
          "    DataType : S",
          "    ExportStartPos : 1",
          "    ExportDataLength : 3",
          "::EndDetail::",
          "::StartDetail::",
          "    SEQ : 20",
          "    FieldName : AppNo",
          "    DataType : P",
          "    Mask : ##/##/####",
          "    ExportStartPos : 5",
          "    ExportDataLength : 10",
          "::EndDetail::",
          "::StartDetail::",
          "    SEQ : 30",
          "    FieldName : TotalQTY",
          "    DataType : I",
          "    Mask : #,##0",
          "    ExportStartPos : 16",
          "    ExportDataLength : 8",
          "::EndDetail::",
          "::StartDetail::",
          "    SEQ : 40",
          "    FieldName : OKDate",
          "    DataType : D",
          "    Mask : ?N",
          "::EndDetail::",
          "::StartDetail::",
          "    SEQ : 10010",
          "    FieldName : " + "直線"_b5,
          "    DataType : L",
          "    DataWidth : 500",
          "    DataHeight : 1",
          "    DataFontSize : 1",
          "    DataFontStyle : 2",
          "::EndDetail::"};
}

class UserReportDbTest : public test::RegistryDbTest {
 protected:
  void AddRegistryRow(const std::string& file, const std::string& customer, const std::string& appNo,
                      int quantity, TDateTime okDate = 0) {
    Query insert("");
    insert.SetSQL(
        "Insert Into `FileMgr` (`FilePath`, `FileName`, `OPName`, `Customer`, `AppNo`, `TotalQTY`, `OKDate`) "
        "Values (:P, :F, :O, :C, :A, :Q, :D)");
    insert.ParamByName("P").SetAsString("/srv/data/");
    insert.ParamByName("F").SetAsString(file);
    insert.ParamByName("O").SetAsString("ADMIN");
    insert.ParamByName("C").SetAsString(customer);
    insert.ParamByName("A").SetAsString(appNo);
    insert.ParamByName("Q").SetAsInteger(quantity);
    if (okDate > 0)
      insert.ParamByName("D").SetValue(SQLDateValue(okDate));
    else
      insert.ParamByName("D").Clear();
    insert.ExecSQL();
  }
  void AddRegistry() {
    AddRegistryRow("F1.DBD", "A", "22222222", 2);
    AddRegistryRow("F2.DBD", "B", "33333333", 3);
    AddRegistryRow("F3.DBD", "A", "11111111", 1000);
    AddRegistryRow("F4.DBD", "A", "00000000", 5, EncodeDate(2026, 12, 1));
  }
  UserReportRequest Request(const std::string& name, bool exporting = true) {
    UserReportRequest request;
    request.ReportName = name;
    request.Sql = "Select * From `FileMgr`\r\nWhere (`OPName` = :Op)\r\nOrder By `FileName`";
    request.Params.emplace_back("Op");
    request.Params.back().SetAsString("ADMIN");
    request.Export = exporting;
    request.ExportFile = Folder() + "LIST.TXT";
    return request;
  }
  static std::vector<std::string> WithName(std::vector<std::string> lines, const std::string& name) {
    for (std::string& line : lines)
      if (line.rfind("::ReportName::", 0) == 0) line = "::ReportName::" + name;
    return lines;
  }
};

TEST_P(UserReportDbTest, ADefinitionTravelsWithItsLinesAndAFailingImportKeepsTheOldReport) {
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
  EXPECT_EQ(WithName(ExportUserReportLines("R2"), "R1"), exported);

  std::vector<std::string> broken = ListReportText("R1");
  broken.insert(broken.end() - 2, "    NoSuchColumn : 1");
  const ReportImportResult failed = ImportUserReportLines(broken);
  EXPECT_FALSE(failed.Imported);
  EXPECT_FALSE(failed.Error.empty());
  EXPECT_EQ(ExportUserReportLines("R1"), exported);

  const ReportImportResult tooLong = ImportUserReportLines(WithName(ListReportText("R1"), "R1234567890ABCD"));
  EXPECT_EQ(tooLong.Error, "報表名稱 [R1234567890ABCD] 長度超過 14 個字母 !"_b5);
  std::vector<std::string> other = WithName(ListReportText("R1"), "R1");
  other[0] = "::type::Other";
  other[3] = "    PaperSize : A3";
  EXPECT_FALSE(ImportUserReportLines(other).Imported);
  EXPECT_EQ(ExportUserReportLines("R1"), exported);
}

TEST_P(UserReportDbTest, ANameWithQuotesRenamesAndDeletesOnlyItsReport) {
  if (IsSkipped()) return;
  ASSERT_TRUE(ImportUserReportLines(ListReportText("A\"B")).Imported);
  ASSERT_TRUE(ImportUserReportLines(ListReportText("X")).Imported);
  EXPECT_TRUE(RenameUserReport("A\"B", "C') or ('1"));
  EXPECT_FALSE(RenameUserReport("X", "C') or ('1"));
  EXPECT_TRUE(ExportUserReportLines("A\"B").empty());
  const std::vector<std::string> renamed = ExportUserReportLines("C') or ('1");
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
  EXPECT_EQ(run.QuerySql(),
            "Select * From `FileMgr`\r\nWhere (`OPName` = :Op)\r\n and (`OKDate` is null)\r\n"
            "Order By `Customer`, `AppNo`");
  FixedCellTextMeasurer measurer;
  const ReportDocument document = run.Run(measurer);
  ASSERT_EQ(document.Pages.size(), 2u);
  EXPECT_EQ(run.TotalPages(), 2);
  const std::vector<std::string> text = ReportTextLines(document);
  const auto holds = [&](const std::string& wanted) {
    return std::any_of(text.begin(), text.end(),
                       [&](const std::string& line) { return line.find(wanted) != std::string::npos; });
  };
  for (const std::string wanted : {"2/2", "1,002", "11/11/1111", "00/00/0000"})
    EXPECT_EQ(holds(wanted), wanted != "00/00/0000") << wanted;
  EXPECT_TRUE(holds("第02頁"_b5));
  EXPECT_EQ(run.ExportLines(),
            (std::vector<std::string>{"LIST", "  1 11/11/1111     1000", "  2 22/22/2222        2",
                                      "  1 33/33/3333        3"}));
  std::string error;
  ASSERT_TRUE(run.SaveExportList(true, error)) << error;
  std::vector<std::string> saved;
  ASSERT_TRUE(LoadTextLines(Folder() + "LIST.TXT", saved));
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
  ui->Answer(mrOk);
  UserReportRun bad(Request("BAD"));
  EXPECT_FALSE(bad.Build());
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_NE(ui->Texts()[0].find("在 FileXRep 內找不到 [條件欄位：E10001]"), std::string::npos);

  ASSERT_TRUE(ImportUserReportLines(ListReportText("LIST")).Imported);
  UserReportRequest request = Request("LIST");
  request.Params.back().SetAsString("NOBODY");
  UserReportRun empty(request);
  EXPECT_FALSE(empty.Build());
  EXPECT_EQ(ui->Texts().back(), "沒有資料可以列印 !");
}

INSTANTIATE_TEST_SUITE_P(Engines, UserReportDbTest, ::testing::Values("SQLite", "MariaDB"), test::EngineName);

}  // namespace
}  // namespace vyr
