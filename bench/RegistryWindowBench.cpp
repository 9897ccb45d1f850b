// The registry window (the file manager), the real window offscreen, over a
// registry of 100,000 and 400,000 rows in a database prepared as a first
// start prepares it. The first screen: from the window made until its grid
// has painted its first rows, against the raw client's first screen of the
// same statement in the same order (its first page, 128 rows: "vs raw first
// screen", aim <= 1.5 on MariaDB at 400,000 rows). The window shows its exact
// count right after the first screen: "count shown" is the time until the
// count has painted, against the raw client's first page and count (no aim,
// printed so that the figures stay honest). Ctrl+End on the open window is
// set against the raw client reading the same listing to its end with the
// count (aim <= 1.5). On SQLite the window lists through a table cursor; on
// MariaDB (the test server of make bench, VYR_TEST_MARIADB_SOCKET) through
// the statement read a page at a time, rows of equal values in the order of
// the row identity as the window keeps them. Each size runs in a process of
// its own (the bench runs itself again with VYR_BENCH_REGISTRY_ROWS), so that
// the growth of the peak resident memory while the window opens shows what a
// row it has not shown costs; the last lines set the two sizes side by side:
// the first screen at 400,000 rows against 100,000 (aim <= 1.3), and the
// count shown beside it.
#include <benchmark/benchmark.h>
#include <mysql.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QObject>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/CommonServices.h"
#include "common/Global.h"
#include "common/forms/ui/MKGrid.h"
#include "common/registry/RegistryFilters.h"
#include "common/tables/RegistryTables.h"
#include "filemgr/ui/FileManagerFrm.h"
#include "platform/db/Database.h"
#include "platform/db/Dialect.h"
#include "platform/db/PagedStatement.h"
#include "platform/db/Query.h"
#include "platform/db/SqliteEngine.h"
#include "shell/upgrade/FirstStart.h"

#include "BenchGui.h"
#include "BenchMessages.h"
#include "BenchRegistry.h"
#include "BenchTiming.h"
#include "BenchWindows.h"

namespace {

// The first page the window reads.
constexpr int kScreenRows = static_cast<int>(vyr::PagedStatement::kFirstPage);

// The program-wide state of a user who may see every row, the list in
// customer order, with the user's folders under root.
std::filesystem::path PrepareState(const char* what) {
  vyr::bench::EnsureGuiApplication();
  vyr::ResetGlobalState();
  vyr::InstallCommonServices();
  const auto root = std::filesystem::temp_directory_path() /
                    (std::string("vyr-bench-") + what + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "database");
  const std::string folder = root.string() + "/";
  vyr::Global.ProgramPath = vyr::Global.WindowsPath = vyr::Global.WorkRootPath = folder;
  vyr::Global.DatabasePath = folder + "database/";
  vyr::Global.UserImagePath = folder;
  vyr::Global.OPName = "AMY";
  vyr::Global.CanAgent = vyr::Global.CanUpdate = true;
  vyr::Global.Settings.Texts["GlobalSortFName"] = "Customer";
  return root;
}

// The time since a start until a widget has painted with ready() true,
// taken once that paint is done: the paint queues the stamp, which comes
// after the paint and before what the window queued in the same paint.
class PaintStamp : public QObject {
 public:
  PaintStamp(QWidget* widget, std::function<bool()> ready) : widget_(widget), ready_(std::move(ready)) {
    widget->installEventFilter(this);
  }
  ~PaintStamp() override { widget_->removeEventFilter(this); }
  PaintStamp(const PaintStamp&) = delete;
  PaintStamp& operator=(const PaintStamp&) = delete;
  bool Done() const { return done_; }
  const vyr::bench::Timing& Since() const { return since_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == widget_ && event->type() == QEvent::Paint && !painted_ && ready_()) {
      painted_ = true;
      QMetaObject::invokeMethod(
          this,
          [this] {
            since_ = {std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count(),
                      vyr::bench::ProcessCpuSeconds() - cpu_};
            done_ = true;
          },
          Qt::QueuedConnection);
    }
    return false;
  }

 private:
  QWidget* widget_;
  std::function<bool()> ready_;
  const double cpu_ = vyr::bench::ProcessCpuSeconds();
  const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  bool painted_ = false, done_ = false;
  vyr::bench::Timing since_;
};

// The window made and shown: the time until its grid has painted rows (the
// first screen) and until it has painted the count it shows. The window
// closes outside the time.
struct ShownWindow {
  std::unique_ptr<vyr::TFileMgrQueryFrm> form;
  vyr::bench::Timing Made, FirstScreen, CountShown;
  bool Open() {
    const double cpu = vyr::bench::ProcessCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    form = vyr::Global.DatabaseMode == 2 ? std::make_unique<vyr::TFileManagerFrm>(0)
                                         : std::make_unique<vyr::TFileMgrQueryFrm>(0);
    vyr::TMKGrid* grid = form->Grid();
    auto* count = form->findChild<QLabel*>("CountPanel");
    Made = {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
            vyr::bench::ProcessCpuSeconds() - cpu};
    PaintStamp rows(grid->viewport(), [&] { return grid->model()->rowCount() > 0; });
    PaintStamp counted(count, [&] { return !count->text().isEmpty(); });
    form->show();
    const auto waited = std::chrono::steady_clock::now();
    while (!(rows.Done() && counted.Done()) &&
           std::chrono::steady_clock::now() - waited < std::chrono::seconds(30))
      QApplication::processEvents(QEventLoop::AllEvents, 5);
    // The stamps count from their own start, after the window was made.
    FirstScreen = {rows.Since().Wall + Made.Wall, rows.Since().Cpu + Made.Cpu};
    CountShown = {counted.Since().Wall + Made.Wall, counted.Since().Cpu + Made.Cpu};
    return rows.Done() && counted.Done();
  }
  ~ShownWindow() {
    if (form) form->close();
  }
};

struct WindowFigures {
  // The window's first screen against the raw first page, the count shown
  // against the raw first page and count, and Ctrl+End on the open window
  // against the raw listing read to its end.
  vyr::bench::MedianPair ToScreen, ToCount, ToLast;
  // The exact count the window shows, a statement of its own on the server;
  // the making of the window, before it lists anything.
  vyr::bench::Timing Count, Made;
  long LastPeakKb = 0;
  bool ReachedLast = true;
  long GrowthKb = 0, PeakKb = 0;
  bool Shown = true;
};

// Ctrl+End on the open window's grid: the rows read to the last one.
vyr::bench::Timing PressCtrlEnd(ShownWindow& window, bool& reached) {
  const vyr::bench::Timing timing = vyr::bench::Seconds([&] {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
    QApplication::sendEvent(window.form->Grid(), &press);
  });
  reached = reached && window.form->Rows().RecNo() == window.form->Rows().RecordCount();
  return timing;
}

// The window's first opening measures its memory; then the window in turns
// with the raw first page and the raw first page with the count, and
// Ctrl+End (once the count is shown) in turns with the raw listing.
template <typename RawListing, typename RawPage, typename RawCount>
WindowFigures MeasureWindow(RawListing listing, RawPage page, RawCount countRows) {
  WindowFigures figures;
  vyr::FileMgrFilterInput input;
  {
    const vyr::bench::PeakMemory memory;
    ShownWindow window;
    figures.Shown = window.Open();
    figures.GrowthKb = memory.GrowthKb();
    figures.PeakKb = memory.PeakKb();
    input = window.form->FilterInput();
    PressCtrlEnd(window, figures.ReachedLast);
    figures.LastPeakKb = memory.PeakKb();
  }
  std::vector<vyr::bench::Timing> made, screen, shown, first, counted, last, raw, count;
  for (int run = 0; run < 5; ++run) {
    count.push_back(vyr::bench::Seconds([&] { benchmark::DoNotOptimize(vyr::CountFileMgrRows(input)); }));
    first.push_back(vyr::bench::Seconds(page));
    counted.push_back(vyr::bench::Seconds([&] {
      page();
      countRows();
    }));
    auto window = std::make_unique<ShownWindow>();
    figures.Shown = window->Open() && figures.Shown;
    made.push_back(window->Made);
    screen.push_back(window->FirstScreen);
    shown.push_back(window->CountShown);
    if (run >= 3) continue;
    raw.push_back(vyr::bench::Seconds([&] {
      listing();
      countRows();
    }));
    last.push_back(PressCtrlEnd(*window, figures.ReachedLast));
  }
  figures.ToScreen = {vyr::bench::MedianTiming(screen), vyr::bench::MedianTiming(first)};
  figures.ToCount = {vyr::bench::MedianTiming(shown), vyr::bench::MedianTiming(counted)};
  figures.ToLast = {vyr::bench::MedianTiming(last), vyr::bench::MedianTiming(raw)};
  figures.Count = vyr::bench::MedianTiming(count);
  figures.Made = vyr::bench::MedianTiming(made);
  return figures;
}

void PrintAlone(const char* what, const vyr::bench::MedianPair& pair) {
  std::printf("%-40s ours %8.1f ms  base %8.1f ms  ratio %.2f  cpu ratio %.2f\n", what, pair.Ours.Wall * 1000,
              pair.Base.Wall * 1000, pair.Ratio(), pair.CpuRatio());
}

void PrintFigures(const char* engine, int rows, const WindowFigures& figures) {
  char what[80], counted[96], ctrlEnd[96];
  std::snprintf(what, sizeof what, "registry window %s, %d rows", engine, rows);
  std::snprintf(counted, sizeof counted, "registry window %s, %d rows, count shown", engine, rows);
  std::snprintf(ctrlEnd, sizeof ctrlEnd, "registry window %s, %d rows, Ctrl+End", engine, rows);
  std::printf("%-40s first screen vs raw first page:\n", what);
  // The aim is set for a firm's server with a large registry; elsewhere the
  // window's own fixed cost (making it, painting it) outweighs a raw first
  // page read in a millisecond or two, and the ratio is shown alone.
  if (std::string(engine) == "MariaDB" && rows >= 400000)
    vyr::bench::PrintRatio(what, figures.ToScreen, 1.5);
  else
    PrintAlone(what, figures.ToScreen);
  std::printf("%-40s count shown vs raw first page and count:\n", what);
  PrintAlone(counted, figures.ToCount);
  std::printf("%-40s Ctrl+End vs raw listing to its end and count:%s\n", what,
              figures.ReachedLast ? "" : " (not on the last row)");
  vyr::bench::PrintRatio(ctrlEnd, figures.ToLast, 1.5);
  std::printf("%-40s of the first screen, making the window %8.1f ms; the count statement alone %8.1f ms\n",
              what, figures.Made.Wall * 1000, figures.Count.Wall * 1000);
  std::printf("%-40s peak resident %ld kB, growth while it opened %ld kB, after Ctrl+End %ld kB%s\n", what,
              figures.PeakKb, figures.GrowthKb, figures.LastPeakKb,
              figures.Shown ? "" : " (the window did not show its rows and count)");
  std::fflush(stdout);
}

// SQLite: the statement a cursor in the window's order reads, stepped to the
// end or for a screen.
std::size_t SqliteRaw(sqlite3* raw, int limit) {
  sqlite3_stmt* select = nullptr;
  sqlite3_prepare_v2(raw,
                     "SELECT * FROM FileMgr ORDER BY Customer COLLATE NOCASE, FileName COLLATE NOCASE, rowid",
                     -1, &select, nullptr);
  std::size_t total = 0;
  for (int row = 0; (limit < 0 || row < limit) && sqlite3_step(select) == SQLITE_ROW; ++row)
    for (int c = 0; c < sqlite3_column_count(select); ++c) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, c));
      if (text) total += vyr::Utf8ToBig5(std::string_view(text, sqlite3_column_bytes(select, c))).size();
    }
  sqlite3_finalize(select);
  return total;
}

void MeasureSqlite(int rows) {
  const auto root = PrepareState("registry-window");
  vyr::DatabaseParams params;
  params.Folder = vyr::Global.DatabasePath;
  vyr::RegisterDatabase("VYR", params);
  vyr::PrepareEmptyDatabase(*vyr::FindDatabase(""));
  vyr::CloseAllDatabases();
  const std::string file = vyr::Global.DatabasePath + vyr::kFolderDatabaseFile;
  vyr::bench::FillRegistry(file, rows);
  vyr::DetectRegistryColumns();
  vyr::Global.DatabaseMode = 2;
  sqlite3* raw = nullptr;
  sqlite3_open(file.c_str(), &raw);
  const WindowFigures figures = MeasureWindow(
      [&] { benchmark::DoNotOptimize(SqliteRaw(raw, -1)); },
      [&] { benchmark::DoNotOptimize(SqliteRaw(raw, kScreenRows)); },
      [&] { benchmark::DoNotOptimize(vyr::bench::RawListing(raw, "SELECT COUNT(*) FROM FileMgr")); });
  sqlite3_close(raw);
  PrintFigures("SQLite", rows, figures);
  vyr::CloseAllDatabases();
  std::filesystem::remove_all(root);
}

void MeasureMariaDb(int rows) {
  const auto root = PrepareState("registry-window-mariadb");
  vyr::bench::ServerDatabase server =
      vyr::bench::OpenServerDatabase("vyr_bench_window", "registry window MariaDB skipped");
  if (server.Raw == nullptr) return;
  MYSQL* raw = server.Raw;
  {
    auto db = vyr::FindDatabase("");
    vyr::PrepareEmptyDatabase(*db);
  }
  vyr::bench::FillRegistryMariaDb(raw, rows);
  vyr::DetectRegistryColumns();
  vyr::Global.DatabaseMode = 1;
  // The raw side runs the statement the window ran, with the row identity
  // the window orders rows of equal values by.
  std::string listing;
  {
    ShownWindow window;
    window.Open();
    listing = window.form->FileManagerQuery().SQL() + ", `" + vyr::kRowIdColumn + "`";
  }
  const WindowFigures figures = MeasureWindow(
      [&] { benchmark::DoNotOptimize(vyr::bench::RawListingMariaDb(raw, listing)); },
      [&] {
        benchmark::DoNotOptimize(
            vyr::bench::RawListingMariaDb(raw, listing + " LIMIT " + std::to_string(kScreenRows)));
      },
      [&] { benchmark::DoNotOptimize(vyr::bench::RawListingMariaDb(raw, "SELECT COUNT(*) FROM FileMgr")); });
  PrintFigures("MariaDB", rows, figures);
  vyr::bench::DropServerDatabase(server);
  std::filesystem::remove_all(root);
}

// Runs the bench again in a process of its own at each size and passes its
// lines on; then the larger size against the smaller: the window's time and
// its peak resident memory, which should not grow with the rows not shown.
void RunSizes(const char* name) {
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  constexpr int kSizes[] = {100000, 400000};
  double screenMs[2] = {0, 0}, countShownMs[2] = {0, 0};
  long peakKb[2] = {0, 0};
  std::string engine;
  for (int size = 0; size < 2; ++size) {
    const std::string command = "VYR_BENCH_REGISTRY_ROWS=" + std::to_string(kSizes[size]) + " '" + self +
                                "' --benchmark_filter='^" + name + "/' 2>/dev/null";
    FILE* child = ::popen(command.c_str(), "r");
    if (!child) continue;
    char line[512];
    while (std::fgets(line, sizeof line, child)) {
      const std::string text(line);
      if (vyr::bench::PassChildLine(text) || text.rfind("registry window", 0) != 0) continue;
      std::fputs(line, stdout);
      char what[32] = {};
      int rows = 0;
      double ms = 0;
      long kb = 0;
      if (std::sscanf(line, "registry window %31[^,], %d rows ours %lf ms base", what, &rows, &ms) == 3)
        screenMs[size] = ms, engine = what;
      if (std::sscanf(line, "registry window %31[^,], %d rows, count shown ours %lf ms base", what, &rows,
                      &ms) == 3)
        countShownMs[size] = ms;
      const std::size_t peak = text.find("peak resident ");
      if (peak != std::string::npos && std::sscanf(text.c_str() + peak, "peak resident %ld kB", &kb) == 1)
        peakKb[size] = kb;
    }
    ::pclose(child);
    std::fflush(stdout);
  }
  // The exact count scans every row the filter lets through: it grows with
  // the registry where the first screen does not, and comes after it.
  if (screenMs[0] > 0 && peakKb[0] > 0)
    std::printf(
        "registry window %s, %d rows against %d: first screen %.2fx (aim <= 1.3)%s, count shown %.2fx, peak "
        "resident %+ld kB\n",
        engine.c_str(), kSizes[1], kSizes[0], screenMs[1] / screenMs[0],
        screenMs[1] / screenMs[0] <= 1.3 ? "" : " OVER",
        countShownMs[0] > 0 ? countShownMs[1] / countShownMs[0] : 0, peakKb[1] - peakKb[0]);
  std::fflush(stdout);
}

void RegistryWindowSqlite(benchmark::State& state) {
  for (auto _ : state) {
    if (const char* rows = std::getenv("VYR_BENCH_REGISTRY_ROWS"))
      MeasureSqlite(std::atoi(rows));
    else
      RunSizes("RegistryWindowSqlite");
  }
}
BENCHMARK(RegistryWindowSqlite)->Unit(benchmark::kMillisecond)->Iterations(1);

void RegistryWindowMariaDb(benchmark::State& state) {
  for (auto _ : state) {
    if (const char* rows = std::getenv("VYR_BENCH_REGISTRY_ROWS"))
      MeasureMariaDb(std::atoi(rows));
    else
      RunSizes("RegistryWindowMariaDb");
  }
}
BENCHMARK(RegistryWindowMariaDb)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
