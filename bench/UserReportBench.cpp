// A user report over 20,000 registry rows (broken by customer, two sums)
// built from its stored definition, run and written to PDF, against the
// report engine running a fixed description of the same bands over the same
// rows in the same run ("vs_fixed").
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchGui.h"
#include "BenchTiming.h"
#include "common/tables/CommonTables.h"
#include "common/tables/RegistryTables.h"
#include "filemgr/userreports/ReportDefinitionText.h"
#include "filemgr/userreports/UserReportRun.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/report/DataSetRowSource.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/render/QtTextMeasurer.h"
#include "platform/report/render/ReportOutput.h"
#include "platform/text/TextCodec.h"

using namespace vyr::literals;

namespace {

// A registry of generated rows and a stored report definition are set up once per process, and two
// print paths then read the same rows. One builds its report from the definition through
// UserReportRun; the other hands a Report written in code to PrepareReport. Both measure text with
// QtTextMeasurer and end in SaveReportPdf, so their ratio shows what working from the definition
// costs. The data has to be ready before either path runs, and the GUI application has to exist
// before text is measured.
constexpr int kRows = 20000;
constexpr int kCustomers = 20;
// Both paths start from this statement and bind :Op to "ADMIN", the operator of every generated
// row, so the condition lets all 20,000 through. It has no order of its own: the definition names
// a break and a sort field, and the fixed path appends an Order By.
const char* const kSelect = "Select * From `FileMgr`\r\nWhere (`OPName` = :Op)";

// The definition has one title block and five detail blocks. SummarySumNo has to agree with the
// numbered SSum entries, here 01 and 02, and their SSumLeft values repeat the DataLeft of the
// summed columns, 300 and 400, which lines the sums up with their figures.
std::vector<std::string> BenchReportText() {
  std::vector<std::string> text = {"::Type::FileMgr",
                                   "::ReportName::BENCH",
                                   "::StartTitle::",
                                   "    PaperSize : A4",
                                   "    TitlePrint : False",
                                   "    BreakPrint : True",
                                   "    BreakDataField : Customer",
                                   "    SortField : AppNo",
                                   "    SQL : [Summary]",
                                   "    SQL : SummaryPrint=Yes",
                                   "    SQL : SummarySumNo=2",
                                   "    SQL : SSumFieldName01=TotalQTY",
                                   "    SQL : SSumFormat01=#,##0",
                                   "    SQL : SSumLeft01=300",
                                   "    SQL : SSumFieldName02=FileSize",
                                   "    SQL : SSumFormat02=#,##0",
                                   "    SQL : SSumLeft02=400",
                                   "::EndTitle::"};
  // Wraps the lines of one column in the detail markers and indents them by four spaces, like the
  // lines of the title block.
  const auto item = [&](std::vector<std::string> lines) {
    text.push_back("::StartDetail::");
    for (const std::string& line : lines) text.push_back("    " + line);
    text.push_back("::EndDetail::");
  };
  item({"SEQ : 10", "FieldName : Customer", "DataType : A", "DataLeft : 10"});
  item({"SEQ : 20", "FieldName : FileName", "DataType : A", "DataLeft : 90"});
  item({"SEQ : 30", "FieldName : AppNo", "DataType : A", "DataLeft : 190"});
  item({"SEQ : 40", "FieldName : TotalQTY", "DataType : I", "Mask : #,##0", "DataLeft : 300"});
  item({"SEQ : 50", "FieldName : FileSize", "DataType : I", "Mask : #,##0", "DataLeft : 400"});
  return text;
}

bool PrepareUserReportData() {
  // The static is initialised by calling the lambda on the spot, so the data is made on the first
  // call only. Later calls return the same answer, and a failed set-up is not tried again.
  static const bool ready = [] {
    const auto base =
        std::filesystem::temp_directory_path() / ("vyr-bench-" + std::to_string(::getpid())) / "userreport";
    std::filesystem::remove_all(base);
    std::filesystem::create_directories(base / "main");
    // Databases left open by another benchmark in this process are closed before "VYR" is
    // registered with the new folder.
    vyr::CloseAllDatabases();
    vyr::DatabaseParams main;
    main.Folder = (base / "main").string() + "/";
    vyr::RegisterDatabase("VYR", main);
    vyr::RegisterCommonTables();
    // The catalogue result is dereferenced without a test, so RegisterCommonTables has to come
    // first.
    for (const char* name : {"FileMgr", "FileRepM", "FileRepX"})
      vyr::FindDatabase("VYR")->CreateTable(*vyr::TableCatalogue().Find(name));
    vyr::DetectRegistryColumns();
    vyr::Query insert("");
    insert.SetSQL(
        "Insert Into `FileMgr` (`FilePath`, `FileName`, `OPName`, `Customer`, `AppNo`, `TotalQTY`, "
        "`FileSize`) "
        "Values (:P, :F, :O, :C, :A, :Q, :S)");
    // One transaction around all the inserts spares a commit for each row.
    vyr::FindDatabase("VYR")->StartTransaction();
    for (int row = 0; row < kRows; ++row) {
      insert.ParamByName("P").SetAsString("/srv/data/");
      insert.ParamByName("F").SetAsString("F" + std::to_string(100000 + row) + ".DBD");
      insert.ParamByName("O").SetAsString("ADMIN");
      // Neighbouring rows go to different customers, CUST0 to CUST19 in turn with 1,000 rows each,
      // so the stored order is not the report's order and grouping needs a real sort.
      insert.ParamByName("C").SetAsString("CUST" + std::to_string(row % kCustomers));
      // The numbers run from 20000000 to 20139993, all of eight digits, so sorting them as text
      // gives the same order as sorting them by value.
      insert.ParamByName("A").SetAsString(std::to_string(20000000 + row * 7));
      insert.ParamByName("Q").SetAsInteger(row % 50 + 1);
      insert.ParamByName("S").SetAsInteger(1024 + row % 4096);
      insert.ExecSQL();
    }
    vyr::FindDatabase("VYR")->Commit();
    // The result of storing the definition decides whether the benchmark runs at all.
    return vyr::ImportUserReportLines(BenchReportText()).Imported;
  }();
  return ready;
}

std::string BenchPdf(const char* name) { return (std::filesystem::temp_directory_path() / name).string(); }

bool RunUserReportToPdf() {
  vyr::UserReportRequest request;
  request.ReportName = "BENCH";
  request.Sql = kSelect;
  request.Params.emplace_back("Op");
  request.Params.back().SetAsString("ADMIN");
  vyr::UserReportRun run(request);
  // Build has to succeed before Run is called; on failure no PDF is written.
  if (!run.Build()) return false;
  vyr::QtTextMeasurer measurer;
  return vyr::SaveReportPdf(run.Run(measurer), BenchPdf("vyr-bench-user-report.pdf"));
}

// Makes a data text at a fixed top and font. FixedListing and BenchSum reuse it for titles and
// sums by leaving the field empty and changing the kind afterwards.
vyr::ReportComponent BenchData(std::string name, std::string field, double left, std::string mask = {}) {
  vyr::ReportComponent data;
  data.Name = std::move(name);
  data.Kind = vyr::ComponentKind::DataText;
  data.DataField = std::move(field);
  data.Mask = std::move(mask);
  data.Left = left;
  data.Top = 0.5;
  data.Font = {"細明體"_b5, 9};
  return data;
}

// The sum takes its column through the expression, not through DataField: "TotalQTY" becomes
// "Sum(TotalQTY)". With reset set it starts again after each print, as a group footer needs;
// without it, it runs on to the end of the report.
vyr::ReportComponent BenchSum(std::string name, const char* field, double left, bool reset) {
  vyr::ReportComponent sum = BenchData(std::move(name), {}, left, "#,##0");
  sum.Kind = vyr::ComponentKind::Expression;
  sum.Expression = std::string("Sum(") + field + ")";
  sum.ResetAfterPrint = reset;
  return sum;
}

// The same bands written out by hand: column titles, the customer group with
// its two sums, the detail line, and the two sums of the report.
vyr::Report FixedListing() {
  vyr::Report report;
  report.Name = "FixedQuickRep";
  // The reference to each band is used up before the next AddBand call, so nothing here depends on
  // earlier bands staying where they are in memory.
  vyr::ReportBand& columns = report.AddBand(vyr::BandKind::ColumnHeader, "ColumnQRBand", 7);
  vyr::ReportComponent& title = columns.Add(BenchData("CustomerTitle", {}, 3));
  title.Kind = vyr::ComponentKind::Label;
  title.Caption = "客戶簡稱"_b5;
  vyr::ReportBand& group = report.AddBand(vyr::BandKind::GroupHeader, "CustomerQRGroup", 0);
  group.GroupField = "Customer";
  // The footer is tied to the group by name, so this text has to match the name given to the
  // GroupFooter band below.
  group.FooterBand = "CustomerFooterQRBand";
  vyr::ReportBand& detail = report.AddBand(vyr::BandKind::Detail, "DetailQRBand", 5);
  detail.Add(BenchData("CustomerText", "Customer", 3));
  detail.Add(BenchData("FileNameText", "FileName", 24));
  detail.Add(BenchData("AppNoText", "AppNo", 50));
  detail.Add(BenchData("QtyText", "TotalQTY", 80, "#,##0"));
  detail.Add(BenchData("SizeText", "FileSize", 106, "#,##0"));
  vyr::ReportBand& footer = report.AddBand(vyr::BandKind::GroupFooter, "CustomerFooterQRBand", 6);
  // The sums repeat the left positions of the detail figures, 80 for the quantity and 106 for the
  // size.
  footer.Add(BenchSum("GroupQty", "TotalQTY", 80, true));
  footer.Add(BenchSum("GroupSize", "FileSize", 106, true));
  vyr::ReportBand& summary = report.AddBand(vyr::BandKind::Summary, "SummaryQRBand", 8);
  summary.Add(BenchSum("TotalQty", "TotalQTY", 80, false));
  summary.Add(BenchSum("TotalSize", "FileSize", 106, false));
  return report;
}

bool RunFixedListingToPdf() {
  vyr::Query rows("");
  // The group breaks when Customer changes, so the rows of one customer have to arrive together;
  // AppNo then orders them within the group, as the definition's SortField does.
  rows.SetSQL(std::string(kSelect) + "\r\nOrder By `Customer`, `AppNo`");
  rows.ParamByName("Op").SetAsString("ADMIN");
  rows.Open();
  // The source works on the open query, which is declared first and so outlives it.
  vyr::DataSetRowSource source(rows);
  vyr::Report report = FixedListing();
  vyr::QtTextMeasurer measurer;
  return vyr::SaveReportPdf(vyr::PrepareReport(report, &source, measurer),
                            BenchPdf("vyr-bench-fixed-report.pdf"));
}

using vyr::bench::BestSeconds;

// "vs_fixed": best of five user-report prints over best of five prints of
// the fixed description.
void UserReportToPdf(benchmark::State& state) {
  vyr::bench::EnsureGuiApplication();
  if (!PrepareUserReportData()) {
    state.SkipWithError("the report definition was not stored");
    return;
  }
  for (auto _ : state) {
    if (!RunUserReportToPdf()) state.SkipWithError("the user report did not print");
  }
  state.SetItemsProcessed(state.iterations() * kRows);
  // Both series run after the benchmark loop, so they add nothing to its reported time. Each timed
  // print covers the query, the layout and the writing of the PDF.
  const double fixed = BestSeconds([] { RunFixedListingToPdf(); });
  const double ours = BestSeconds([] { RunUserReportToPdf(); });
  // Above 1 the stored definition is slower: 3 s against 2 s gives 1.5.
  state.counters["vs_fixed"] = ours / fixed;
}
BENCHMARK(UserReportToPdf)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
