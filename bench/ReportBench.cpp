// The report engine against plain QPainter::drawText: the grouped listing of
// 2,000 rows run and written to PDF, and the same text lines drawn straight
// into a PDF in the same run. Both report pages per second; the listing also
// its ratio to the plain drawing ("vs_plain", aim <= 1.5). VYR_BENCH_SIZE
// multiplies the rows.
#include <benchmark/benchmark.h>

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QString>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/report/GroupedListing.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/render/FontAliases.h"
#include "platform/report/render/QtTextMeasurer.h"
#include "platform/report/render/ReportOutput.h"
#include "platform/text/TextCodec.h"

#include "BenchGui.h"
#include "BenchTiming.h"

using namespace vyr::literals;

namespace {

std::string PdfFile(const char* name) { return (std::filesystem::temp_directory_path() / name).string(); }

int ListingRows() { return 2000 * vyr::bench::BenchSizeFactor(); }

// The listing's text lines, already placed, in the font the plain drawing
// sets them in.
struct PlainLine {
  QPointF At;
  QString Text;
};

struct PlainPages {
  std::vector<std::vector<PlainLine>> Lines;
  QPageLayout Layout;
};

PlainPages PlacedLines(const vyr::ReportDocument& document) {
  PlainPages pages;
  pages.Layout = vyr::ReportPageLayout(document);
  for (const vyr::ReportPage& page : document.Pages) {
    std::vector<PlainLine>& lines = pages.Lines.emplace_back();
    for (const vyr::PageItem& item : page.Items)
      if (item.Kind == vyr::PageItemKind::Text)
        lines.push_back({QPointF(item.X, item.Baseline), QString::fromStdString(vyr::Big5ToUtf8(item.Text))});
  }
  return pages;
}

// The baseline's work: the placed lines drawn one by one.
void DrawPlainPdf(const PlainPages& pages, const QString& file) {
  QPdfWriter writer(file);
  writer.setPageLayout(pages.Layout);
  QPainter painter(&writer);
  const double scale = writer.resolution() / vyr::kDotsPerInch;
  painter.setFont(vyr::ReportQFont({"細明體"_b5, 9}, scale, writer.logicalDpiY()));
  for (std::size_t p = 0; p < pages.Lines.size(); ++p) {
    if (p > 0) writer.newPage();
    for (const PlainLine& line : pages.Lines[p]) painter.drawText(line.At * scale, line.Text);
  }
  painter.end();
}

void ReportListingToPdf(benchmark::State& state) {
  vyr::bench::EnsureGuiApplication();
  auto rows = vyr::test::MakeListingRows(ListingRows());
  vyr::Report report = vyr::test::MakeGroupedListing();
  vyr::QtTextMeasurer measurer;
  const std::string file = PdfFile("vyr-bench-report.pdf");
  std::int64_t pages = 0;
  std::size_t pageCount = 0;
  const auto run = [&] {
    const vyr::ReportDocument document = vyr::PrepareReport(report, rows.get(), measurer);
    if (!vyr::SaveReportPdf(document, file)) state.SkipWithError("PDF not written");
    pageCount = document.Pages.size();
  };
  for (auto _ : state) {
    run();
    pages += static_cast<std::int64_t>(pageCount);
  }
  state.counters["pages"] = benchmark::Counter(static_cast<double>(pages), benchmark::Counter::kIsRate);
  const PlainPages plain = PlacedLines(vyr::PrepareReport(report, rows.get(), measurer));
  const QString plainFile = QString::fromStdString(PdfFile("vyr-bench-plain.pdf"));
  state.counters["report_pages"] = static_cast<double>(pageCount);
  double seconds = 0;
  state.counters["vs_plain"] = vyr::bench::MedianRatio(
      run, [&] { DrawPlainPdf(plain, plainFile); }, &seconds);
  state.counters["own_ms"] = seconds * 1000;
}
BENCHMARK(ReportListingToPdf)->Unit(benchmark::kMillisecond);

// The baseline: the listing's text lines, already placed, drawn one by one.
void PlainDrawTextToPdf(benchmark::State& state) {
  vyr::bench::EnsureGuiApplication();
  auto rows = vyr::test::MakeListingRows(ListingRows());
  vyr::Report report = vyr::test::MakeGroupedListing();
  vyr::QtTextMeasurer measurer;
  const PlainPages plain = PlacedLines(vyr::PrepareReport(report, rows.get(), measurer));
  const QString file = QString::fromStdString(PdfFile("vyr-bench-plain.pdf"));
  std::int64_t pages = 0;
  for (auto _ : state) {
    DrawPlainPdf(plain, file);
    pages += static_cast<std::int64_t>(plain.Lines.size());
  }
  state.counters["pages"] = benchmark::Counter(static_cast<double>(pages), benchmark::Counter::kIsRate);
}
BENCHMARK(PlainDrawTextToPdf)->Unit(benchmark::kMillisecond);

}  // namespace
