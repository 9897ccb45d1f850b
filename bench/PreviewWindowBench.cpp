// The preview of a 100-page declaration, the real window offscreen: the
// starter import declaration form over as many items as fill 100 pages,
// composed when the window shows (as the print dialog's preview runs it),
// timed from the window made until its paper has painted page 1, and on
// until the last-page button has painted page 100; both against the
// composer alone composing the same job with no window ("vs_composer", aim
// <= 1.5). Each ratio is the median of runs in turns; the peak resident
// memory of the process and its growth while the runs went are printed
// beside.
#include <benchmark/benchmark.h>

#include <QAbstractButton>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/db/Table.h"
#include "platform/report/render/QtTextMeasurer.h"
#include "print/composer/FormPageComposer.h"
#include "print/composer/render/QtComposerGraphics.h"
#include "print/preview/ui/AdjustViewForm.h"

#include "BenchGui.h"
#include "BenchStarterWork.h"
#include "BenchTiming.h"
#include "BenchWindows.h"

namespace {

const int kPages = 100 * vyr::bench::BenchSizeFactor();

// The print dialog's job over the open data file: the declaration form.
struct DeclarationJob {
  explicit DeclarationJob(const vyr::bench::StarterWork& work, bool onShow) {
    composer.SourceFormFolder = work.Master;
    composer.SourceFormTable = "CB20";
    composer.FormRefList = {work.ItemFormName};
    composer.CurrentDataFilePath = vyr::Global.OpenDataFolder + vyr::Global.OpenDataName;
    composer.ComposeOnShow = onShow;
    composer.PreviewJob = onShow;
  }
  vyr::QtTextMeasurer measurer;
  vyr::QtComposerGraphics graphics;
  vyr::FormPageComposer composer{measurer, graphics};
};

int ComposedPages(const vyr::bench::StarterWork& work) {
  DeclarationJob job(work, false);
  return job.composer.ComposePages() ? job.composer.PageCount() : 0;
}

void RefillItems(const vyr::bench::StarterWork& work, int items) {
  {
    vyr::Table item("Item", work.Data);
    item.EmptyTable();
  }
  vyr::bench::AddStarterItems(work, items);
}

// The starter work with the items of kPages pages: the items a page takes
// found from a first composition, then corrected until the count is right.
const vyr::bench::StarterWork& TheWork() {
  static const vyr::bench::StarterWork work = [] {
    vyr::bench::EnsureGuiApplication();
    vyr::bench::StarterWork made = vyr::bench::MakeStarterWork("preview");
    if (made.Data.empty()) return made;
    int items = 20 * kPages;
    RefillItems(made, items);
    for (int attempt = 0; attempt < 6; ++attempt) {
      const int pages = ComposedPages(made);
      if (pages == kPages || pages <= 0) break;
      const int perPage = std::max(1, items / pages);
      items = std::max(1, items + (kPages - pages) * perPage - (pages > kPages ? perPage / 2 : 0));
      RefillItems(made, items);
    }
    std::printf("preview: %d items make %d pages of the declaration\n", items, ComposedPages(made));
    return made;
  }();
  return work;
}

// The window from its making until the first page has painted (first) and
// until the last page has painted after the last-page button (last).
struct PreviewTimes {
  vyr::bench::Timing First, Last;
  bool Shown = false;
  long PeakKb = 0;
};

PreviewTimes PreviewInWindow(const vyr::bench::StarterWork& work) {
  PreviewTimes times;
  const double cpu = vyr::bench::ProcessCpuSeconds();
  const auto wall = std::chrono::steady_clock::now();
  const auto since = [&] {
    return vyr::bench::Timing{std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count(),
                              vyr::bench::ProcessCpuSeconds() - cpu};
  };
  DeclarationJob job(work, true);
  if (!job.composer.ComposePages()) return times;
  vyr::TAdjustViewForm view(job.composer);
  auto* paper = view.findChild<QWidget*>("BackPanel");
  {
    vyr::bench::PaintWatch painted(paper, [&] { return view.PageCount > 1 && view.CurrentPage == 1; });
    view.show();
    if (!painted.Wait()) return times;
  }
  times.First = since();
  {
    vyr::bench::PaintWatch painted(paper, [&] { return view.CurrentPage == view.PageCount; });
    view.findChild<QAbstractButton*>("LastSBtn")->click();
    if (!painted.Wait()) return times;
  }
  times.Last = since();
  times.Shown = view.PageCount == kPages;
  times.PeakKb = vyr::bench::StatusKilobytes("VmHWM");
  view.close();
  return times;
}

vyr::bench::Timing ComposerAlone(const vyr::bench::StarterWork& work) {
  return vyr::bench::Seconds([&] { benchmark::DoNotOptimize(ComposedPages(work)); });
}

void PreviewWindow(benchmark::State& state) {
  const vyr::bench::StarterWork& work = TheWork();
  if (work.Data.empty()) {
    state.SkipWithError("the starter master form cannot be read");
    return;
  }
  const vyr::bench::PeakMemory memory;
  for (auto _ : state) {
    std::vector<vyr::bench::Timing> first, last, composer;
    bool shown = true;
    for (int run = 0; run < 5; ++run) {
      composer.push_back(ComposerAlone(work));
      const PreviewTimes times = PreviewInWindow(work);
      shown = shown && times.Shown;
      first.push_back(times.First);
      last.push_back(times.Last);
    }
    if (!shown) state.SkipWithError("the preview did not show the declaration's pages");
    const vyr::bench::Timing base = vyr::bench::MedianTiming(composer);
    const vyr::bench::MedianPair toFirst{vyr::bench::MedianTiming(first), base};
    const vyr::bench::MedianPair toLast{vyr::bench::MedianTiming(last), base};
    vyr::bench::PrintRatio("preview, 100 pages, first page", toFirst, 1.5);
    vyr::bench::PrintRatio("preview, 100 pages, last page", toLast, 1.5);
    state.counters["first_vs_composer"] = toFirst.Ratio();
    state.counters["last_vs_composer"] = toLast.Ratio();
    state.counters["first_ms"] = toFirst.Ours.Wall * 1000;
    state.counters["last_ms"] = toLast.Ours.Wall * 1000;
    state.counters["composer_ms"] = base.Wall * 1000;
  }
  std::printf("%-40s peak resident %ld kB, growth over the runs %ld kB\n", "preview", memory.PeakKb(),
              memory.GrowthKb());
  state.counters["peak_kb"] = static_cast<double>(memory.PeakKb());
}
BENCHMARK(PreviewWindow)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
