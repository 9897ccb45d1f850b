// The report engine against plain QPainter::drawText: the grouped listing of
// 2,000 rows run and written to PDF, and the same text lines drawn straight
// into a PDF in the same run. Both report pages per second.
#include <benchmark/benchmark.h>

#include <QPainter>
#include <QPdfWriter>
#include <QString>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "BenchGui.h"
#include "platform/report/GroupedListing.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/render/FontAliases.h"
#include "platform/report/render/QtTextMeasurer.h"
#include "platform/report/render/ReportOutput.h"
#include "platform/text/TextCodec.h"

using namespace vyr::literals;

namespace {

std::string PdfFile(const char* name) { return (std::filesystem::temp_directory_path() / name).string(); }

void ReportListingToPdf(benchmark::State& state) {
  vyr::bench::EnsureGuiApplication();
  auto rows = vyr::test::MakeListingRows(2000);
  vyr::Report report = vyr::test::MakeGroupedListing();
  vyr::QtTextMeasurer measurer;
  const std::string file = PdfFile("vyr-bench-report.pdf");
  std::int64_t pages = 0;
  for (auto _ : state) {
    const vyr::ReportDocument document = vyr::PrepareReport(report, rows.get(), measurer);
    if (!vyr::SaveReportPdf(document, file)) state.SkipWithError("PDF not written");
    pages += static_cast<std::int64_t>(document.Pages.size());
  }
  state.counters["pages"] = benchmark::Counter(static_cast<double>(pages), benchmark::Counter::kIsRate);
}
BENCHMARK(ReportListingToPdf)->Unit(benchmark::kMillisecond);

// The baseline: the listing's text lines, already placed, drawn one by one.
void PlainDrawTextToPdf(benchmark::State& state) {
  vyr::bench::EnsureGuiApplication();
  auto rows = vyr::test::MakeListingRows(2000);
  vyr::Report report = vyr::test::MakeGroupedListing();
  vyr::QtTextMeasurer measurer;
  const vyr::ReportDocument document = vyr::PrepareReport(report, rows.get(), measurer);
  struct Line {
    QPointF At;
    QString Text;
  };
  std::vector<std::vector<Line>> pageLines;
  for (const vyr::ReportPage& page : document.Pages) {
    std::vector<Line>& lines = pageLines.emplace_back();
    for (const vyr::PageItem& item : page.Items)
      if (item.Kind == vyr::PageItemKind::Text)
        lines.push_back({QPointF(item.X, item.Baseline), QString::fromStdString(vyr::Big5ToUtf8(item.Text))});
  }
  const QString file = QString::fromStdString(PdfFile("vyr-bench-plain.pdf"));
  std::int64_t pages = 0;
  for (auto _ : state) {
    QPdfWriter writer(file);
    writer.setPageLayout(vyr::ReportPageLayout(document));
    QPainter painter(&writer);
    const double scale = writer.resolution() / vyr::kDotsPerInch;
    painter.setFont(vyr::ReportQFont({"細明體"_b5, 9}, scale, writer.logicalDpiY()));
    for (std::size_t p = 0; p < pageLines.size(); ++p) {
      if (p > 0) writer.newPage();
      for (const Line& line : pageLines[p]) painter.drawText(line.At * scale, line.Text);
    }
    painter.end();
    pages += static_cast<std::int64_t>(pageLines.size());
  }
  state.counters["pages"] = benchmark::Counter(static_cast<double>(pages), benchmark::Counter::kIsRate);
}
BENCHMARK(PlainDrawTextToPdf)->Unit(benchmark::kMillisecond);

}  // namespace
