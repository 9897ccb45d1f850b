// The registry window (the file manager), the real window offscreen, over a
// registry of 100,000 and 400,000 rows in a database prepared as a first
// start prepares it: from the window made until its grid has painted its
// first rows with the count shown, against the raw client's first screen of
// the same statement in the same order (its first page, 128 rows, and the
// count: "vs raw first screen", aim <= 1.5 on MariaDB at 400,000 rows);
// Ctrl+End on the open window against the raw client reading the same
// listing to its end with the count (aim <= 1.5). On SQLite the window lists through a table cursor; on
// MariaDB (the test server of make bench, VYR_TEST_MARIADB_SOCKET) through the statement read a page at a
// time, rows of equal values in the order of the row identity as the window keeps them. Each size runs in a
// process of its own (the bench runs itself again with VYR_BENCH_REGISTRY_ROWS), so that the growth of the
// peak resident memory while the window opens shows what a row it has not shown costs; the last line sets the
// two sizes side by side: the first screen at 400,000 rows against 100,000 (aim <= 1.3).
#include <benchmark/benchmark.h>
#include <mysql.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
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

// The window made and shown; the grid's first paint with rows, and the
// count shown, end the time. The window closes outside the time.
struct ShownWindow {
  std::unique_ptr<vyr::TFileMgrQueryFrm> form;
  bool Open() {
    form = vyr::Global.DatabaseMode == 2 ? std::make_unique<vyr::TFileManagerFrm>(0)
                                         : std::make_unique<vyr::TFileMgrQueryFrm>(0);
    vyr::TMKGrid* grid = form->Grid();
    const auto* count = form->findChild<QLabel*>("CountPanel");
    vyr::bench::PaintWatch painted(grid->viewport(),
                                   [&] { return grid->model()->rowCount() > 0 && !count->text().isEmpty(); });
    form->show();
    return painted.Wait();
  }
  ~ShownWindow() {
    if (form) form->close();
  }
};

struct WindowFigures {
  // The window's first screen against the raw first screen, and Ctrl+End on
  // the open window against the raw listing read to its end.
  vyr::bench::MedianPair ToScreen, ToLast;
  // The exact count the window shows, a statement of its own on the server.
  vyr::bench::Timing Count;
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
// with the raw first screen, and Ctrl+End in turns with the raw listing.
template <typename RawListing, typename RawScreen>
WindowFigures MeasureWindow(RawListing listing, RawScreen screen) {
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
  std::vector<vyr::bench::Timing> own, first, last, raw, count;
  for (int run = 0; run < 5; ++run) {
    count.push_back(vyr::bench::Seconds([&] { benchmark::DoNotOptimize(vyr::CountFileMgrRows(input)); }));
    first.push_back(vyr::bench::Seconds(screen));
    auto window = std::make_unique<ShownWindow>();
    own.push_back(vyr::bench::Seconds([&] { figures.Shown = window->Open() && figures.Shown; }));
    if (run >= 3) continue;
    raw.push_back(vyr::bench::Seconds(listing));
    last.push_back(PressCtrlEnd(*window, figures.ReachedLast));
  }
  figures.ToScreen = {vyr::bench::MedianTiming(own), vyr::bench::MedianTiming(first)};
  figures.ToLast = {vyr::bench::MedianTiming(last), vyr::bench::MedianTiming(raw)};
  figures.Count = vyr::bench::MedianTiming(count);
  return figures;
}

void PrintFigures(const char* engine, int rows, const WindowFigures& figures) {
  char what[80], ctrlEnd[96];
  std::snprintf(what, sizeof what, "registry window %s, %d rows", engine, rows);
  std::snprintf(ctrlEnd, sizeof ctrlEnd, "registry window %s, %d rows, Ctrl+End", engine, rows);
  std::printf("%-40s first screen vs raw first screen:\n", what);
  // The aim is set for a firm's server with a large registry; elsewhere the
  // window's own fixed cost (making it, painting it) outweighs a raw first
  // page read in a millisecond or two, and the ratio is shown alone.
  if (std::string(engine) == "MariaDB" && rows >= 400000)
    vyr::bench::PrintRatio(what, figures.ToScreen, 1.5);
  else
    std::printf("%-40s ours %8.1f ms  base %8.1f ms  ratio %.2f  cpu ratio %.2f\n", what,
                figures.ToScreen.Ours.Wall * 1000, figures.ToScreen.Base.Wall * 1000,
                figures.ToScreen.Ratio(), figures.ToScreen.CpuRatio());
  std::printf("%-40s Ctrl+End vs raw listing to its end:%s\n", what,
              figures.ReachedLast ? "" : " (not on the last row)");
  vyr::bench::PrintRatio(ctrlEnd, figures.ToLast, 1.5);
  std::printf("%-40s of which the count it shows %8.1f ms\n", what, figures.Count.Wall * 1000);
  std::printf("%-40s peak resident %ld kB, growth while it opened %ld kB, after Ctrl+End %ld kB%s\n", what,
              figures.PeakKb, figures.GrowthKb, figures.LastPeakKb,
              figures.Shown ? "" : " (the window did not show its rows)");
  std::fflush(stdout);
}

// SQLite: the statement a cursor in the window's order reads, stepped to the
// end or for a screen, with the count.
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
  return total + vyr::bench::RawListing(raw, "SELECT COUNT(*) FROM FileMgr");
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
  const WindowFigures figures = MeasureWindow([&] { benchmark::DoNotOptimize(SqliteRaw(raw, -1)); },
                                              [&] { benchmark::DoNotOptimize(SqliteRaw(raw, kScreenRows)); });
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
      [&] {
        benchmark::DoNotOptimize(vyr::bench::RawListingMariaDb(raw, listing) +
                                 vyr::bench::RawListingMariaDb(raw, "SELECT COUNT(*) FROM FileMgr"));
      },
      [&] {
        benchmark::DoNotOptimize(
            vyr::bench::RawListingMariaDb(raw, listing + " LIMIT " + std::to_string(kScreenRows)) +
            vyr::bench::RawListingMariaDb(raw, "SELECT COUNT(*) FROM FileMgr"));
      });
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
  double screenMs[2] = {0, 0}, countMs[2] = {0, 0};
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
      const std::size_t count = text.find("of which the count it shows ");
      if (count != std::string::npos)
        std::sscanf(text.c_str() + count, "of which the count it shows %lf", &countMs[size]);
      const std::size_t peak = text.find("peak resident ");
      if (peak != std::string::npos && std::sscanf(text.c_str() + peak, "peak resident %ld kB", &kb) == 1)
        peakKb[size] = kb;
    }
    ::pclose(child);
    std::fflush(stdout);
  }
  if (screenMs[0] > 0 && peakKb[0] > 0)
    std::printf(
        "registry window %s, %d rows against %d: first screen %.2fx (aim <= 1.3)%s, peak resident "
        "%+ld kB\n",
        engine.c_str(), kSizes[1], kSizes[0], screenMs[1] / screenMs[0],
        screenMs[1] / screenMs[0] <= 1.3 ? "" : " OVER", peakKb[1] - peakKb[0]);
  // The exact count is a scan of an index on the server, of every row the
  // filter lets through: it grows with the registry where the page does not.
  if (screenMs[0] > countMs[0] && screenMs[1] > countMs[1] && countMs[0] > 0)
    std::printf(
        "registry window %s, %d rows against %d: the count %.2fx, the first screen less the count %.2fx\n",
        engine.c_str(), kSizes[1], kSizes[0], countMs[1] / countMs[0],
        (screenMs[1] - countMs[1]) / (screenMs[0] - countMs[0]));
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
