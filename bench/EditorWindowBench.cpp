// The line-item editor, the real window offscreen, over a data file of
// 5,000 items of the starter import master form, over a firm's database as
// a first start makes it with its unit table:
//   open: from the window made until its grid has painted the first rows,
//         against the table read underneath, the item table opened through
//         the database layer and every field of every row read
//         ("vs_table_read", aim <= 1.5); then again at 20,000 items;
//   Alt+A: the key typed into the grid until the grid has painted the rows
//         the sum wrote, against the sum pass alone on the same tables
//         without a window ("vs_sum_pass", aim <= 1.5).
// Each ratio is the median of runs in turns; every sum starts from the same
// rows. The peak resident memory of the process, and its growth while the
// window's runs went, are printed beside.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QTest>

#include <cstdio>
#include <memory>
#include <string>

#include "common/forms/ui/MKGrid.h"
#include "editors/body/EditorTables.h"
#include "editors/body/ui/EditBodyFrm.h"
#include "editors/formula/BodyFormula.h"
#include "editors/formula/sum/SumTotalPass.h"
#include "editors/formula/sum/SumTotals.h"
#include "platform/db/Table.h"

#include "BenchGui.h"
#include "BenchStarterWork.h"
#include "BenchTiming.h"
#include "BenchWindows.h"

namespace {

const int kItems = 5000 * vyr::bench::BenchSizeFactor();

const vyr::bench::StarterWork& TheWork() {
  static const vyr::bench::StarterWork work = [] {
    vyr::bench::EnsureGuiApplication();
    vyr::bench::StarterWork made = vyr::bench::MakeStarterWork("editor");
    if (!made.Data.empty()) {
      vyr::bench::AddStarterItems(made, kItems);
      vyr::bench::SetStarterInvoiceTotal(made, kItems);
      vyr::bench::KeepWorkCopy(made.Data);
    }
    return made;
  }();
  return work;
}

// The editor made, its tables opened and shown; the grid's first paint ends
// the time. The window is closed outside the time.
struct OpenEditor {
  vyr::TEditBodyFrm form;
  vyr::TMKGrid* grid = form.findChild<vyr::TMKGrid*>("DataMKGrid");
  bool Open() {
    vyr::bench::PaintWatch painted(grid->viewport());
    if (!form.LoadLayoutTables()) return false;
    form.show();
    return painted.Wait();
  }
  ~OpenEditor() {
    form.Closing = true;
    form.close();
  }
};

std::size_t ReadItemTable(const std::string& data) {
  vyr::Table item("Item", data);
  item.Open();
  std::size_t bytes = 0;
  for (item.First(); !item.Eof(); item.Next())
    for (int c = 0; c < item.FieldCount(); ++c) bytes += item.Fields(c).AsString().size();
  return bytes;
}

// The pair's line and counters.
void ReportPair(benchmark::State& state, const char* what, const char* ratioName,
                const vyr::bench::MedianPair& pair) {
  vyr::bench::PrintRatio(what, pair, 1.5);
  state.counters[ratioName] = pair.Ratio();
  state.counters["own_ms"] = pair.Ours.Wall * 1000;
  state.counters["raw_ms"] = pair.Base.Wall * 1000;
}

void ReportMemory(benchmark::State& state, const char* what, const vyr::bench::PeakMemory& memory) {
  std::printf("%-40s peak resident %ld kB, growth over the runs %ld kB\n", what, memory.PeakKb(),
              memory.GrowthKb());
  std::fflush(stdout);
  state.counters["peak_kb"] = static_cast<double>(memory.PeakKb());
}

// The window opened in turns with the table read, over the items the work holds.
vyr::bench::MedianPair OpenInTurns(const vyr::bench::StarterWork& work, bool& opened) {
  return vyr::bench::MedianOfTurns(
      7,
      [&] {
        std::unique_ptr<OpenEditor> editor;
        const vyr::bench::Timing timing = vyr::bench::Seconds([&] {
          editor = std::make_unique<OpenEditor>();
          opened = editor->Open() && opened;
        });
        editor.reset();
        return timing;
      },
      [&] { return vyr::bench::Seconds([&] { benchmark::DoNotOptimize(ReadItemTable(work.Data)); }); });
}

// At 5,000 items and at 20,000: the window's fixed cost (making it, its
// layout) weighs on the smaller figure, the cost a row on the larger.
void EditorWindowOpen(benchmark::State& state) {
  const vyr::bench::StarterWork& work = TheWork();
  if (work.Data.empty()) {
    state.SkipWithError("the starter master form cannot be read");
    return;
  }
  vyr::bench::RestoreWorkCopy(work.Data);
  bool opened = true;
  const vyr::bench::PeakMemory memory;
  for (auto _ : state) {
    const vyr::bench::MedianPair pair = OpenInTurns(work, opened);
    ReportPair(state, "editor open, 5,000 items", "vs_table_read", pair);
    vyr::bench::AddStarterItems(work, 3 * kItems, kItems + 1);
    const vyr::bench::MedianPair larger = OpenInTurns(work, opened);
    vyr::bench::PrintRatio("editor open, 20,000 items", larger, 1.5);
    state.counters["vs_table_read_20000"] = larger.Ratio();
    if (!opened) state.SkipWithError("the editor did not show its grid");
  }
  ReportMemory(state, "editor open", memory);
  vyr::bench::RestoreWorkCopy(work.Data);
}
BENCHMARK(EditorWindowOpen)->Unit(benchmark::kMillisecond)->Iterations(1);

// The sum pass over the editor's own tables, as the window's command runs
// it but with no window: the tables opened on the item form outside the time.
vyr::bench::Timing SumPassAlone(const vyr::bench::StarterWork& work) {
  vyr::bench::RestoreWorkCopy(work.Data);
  vyr::EditorTables tables;
  tables.Open();
  tables.ShowForm(work.ItemForm);
  vyr::BodyEditor& editor = *tables.Editor();
  return vyr::bench::Seconds([&] {
    vyr::SumTotals sums(editor);
    sums.SumNeeded = &tables.SumNeeded;
    vyr::BodyFormula formula(editor);
    vyr::DoSumTotal(sums, formula);
  });
}

// Alt+A typed into the open editor's grid until the grid has painted again.
vyr::bench::Timing SumInWindow(const vyr::bench::StarterWork& work, bool& summed) {
  vyr::bench::RestoreWorkCopy(work.Data);
  OpenEditor editor;
  if (!editor.Open()) {
    summed = false;
    return {};
  }
  editor.form.activateWindow();
  if (!QTest::qWaitForWindowActive(&editor.form)) summed = false;
  editor.grid->setFocus();
  vyr::bench::PaintWatch painted(editor.grid->viewport());
  QApplication::processEvents();
  painted.Reset();
  const bool before = editor.form.Tables().SumNeeded;
  const vyr::bench::Timing timing = vyr::bench::Seconds([&] {
    QTest::keyClick(editor.grid, Qt::Key_A, Qt::AltModifier);
    summed = painted.Wait() && summed;
  });
  // The sum stamps its time into the header: a key that reached no command
  // leaves the file unchanged.
  summed = summed && (vyr::Global.WorkFileSlots[0].Modified || before != editor.form.Tables().SumNeeded);
  vyr::Global.WorkFileSlots[0].Modified = false;
  return timing;
}

void EditorWindowSum(benchmark::State& state) {
  const vyr::bench::StarterWork& work = TheWork();
  if (work.Data.empty()) {
    state.SkipWithError("the starter master form cannot be read");
    return;
  }
  bool summed = true;
  const vyr::bench::PeakMemory memory;
  for (auto _ : state) {
    const vyr::bench::MedianPair pair = vyr::bench::MedianOfTurns(
        5, [&] { return SumInWindow(work, summed); }, [&] { return SumPassAlone(work); });
    if (!summed) state.SkipWithError("Alt+A did not sum in the editor");
    ReportPair(state, "editor Alt+A, 5,000 items", "vs_sum_pass", pair);
  }
  ReportMemory(state, "editor Alt+A", memory);
  vyr::bench::RestoreWorkCopy(work.Data);
}
BENCHMARK(EditorWindowSum)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
