// The file manager's listing of a 100,000-row registry against the same
// SELECT run straight through SQLite's C interface in the same run: the
// count, and the listing with every field read, unfiltered, filtered and with
// the team restriction of a user without the agent right. Prints the ratio
// of each pair: medians of five runs taken in turn with the raw side, so
// that a busy machine slows both alike, and the ratio of processor times. The table-based window's listing (a
// cursor in the order of a case-insensitive sort index, with the panel's conditions and the sent boxes'
// record filter) is measured the same way, with the growth of the peak memory while it runs. The shared
// mode's listings run the same way on the MariaDB test server (VYR_TEST_MARIADB_SOCKET, as the test suite's)
// against MariaDB's C interface, over a prepared statement with its result stored as the layer fetches it
// (see RawListingMariaDb); without a server that half says so.
// FileMgrCursorMemory measures the table cursor's memory in a process of its
// own (the bench runs itself again for it), at 100,000 and 400,000 rows.
#include <benchmark/benchmark.h>
#include <mysql.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchMessages.h"
#include "BenchRegistry.h"
#include "BenchTiming.h"
#include "BenchWindows.h"
#include "common/Global.h"
#include "common/registry/RegistryFilters.h"
#include "common/tables/RegistryTables.h"
#include "filemgr/TableListing.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/Dialect.h"
#include "platform/db/Query.h"
#include "platform/db/SqliteEngine.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"

namespace {

constexpr int kRows = 100000;

using vyr::bench::FillRegistry;
using vyr::bench::FillRegistryMariaDb;
using vyr::bench::RawListing;
using vyr::bench::RawListingMariaDb;

std::size_t LayerListing(const vyr::FileMgrFilterInput& input) {
  vyr::Query query("");
  vyr::BuildFileMgrFilter(input, true).ApplyTo(query);
  query.Open();
  std::size_t total = 0;
  for (query.First(); !query.Eof(); query.Next())
    for (int c = 0; c < query.FieldCount(); ++c) total += query.Fields(c).AsString().size();
  return total;
}

std::size_t TableListing(const vyr::FileMgrFilterInput& input, const std::string& sortField) {
  vyr::Table rows("FileMgr");
  vyr::OpenFileMgrTable(rows, input, sortField);
  std::size_t total = 0;
  for (rows.First(); !rows.Eof(); rows.Next())
    for (int c = 0; c < rows.FieldCount(); ++c) total += rows.Fields(c).AsString().size();
  return total;
}

long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// One side of a pair, run by Report.
template <typename Run>
Run Side(Run run) {
  return run;
}

// Runs the layer and the raw side in turn, five times each, and prints the
// medians, their ratio and the ratio of processor times (on the server's
// engine the raw side's server time is not in it).
template <typename Layer, typename Raw>
void Report(const char* what, Layer layer, Raw raw) {
  const vyr::bench::MedianPair pair = vyr::bench::MedianOfTurns(
      5, [&layer] { return vyr::bench::Seconds(layer); }, [&raw] { return vyr::bench::Seconds(raw); });
  std::printf("%-40s layer %8.1f ms  raw %8.1f ms  ratio %.2f  cpu ratio %.2f\n", what, pair.Ours.Wall * 1000,
              pair.Base.Wall * 1000, pair.Ratio(), pair.CpuRatio());
  std::fflush(stdout);
}

}  // namespace

namespace {

void FileMgrListing(benchmark::State& state) {
  for (auto _ : state) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("vyr-bench-filemgr-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    vyr::RegisterRegistryTables(vyr::TableCatalogue());
    vyr::DatabaseParams params;
    params.Folder = folder.string() + "/";
    vyr::RegisterDatabase("VYR", params);
    auto db = vyr::FindDatabase("");
    db->CreateTable(*vyr::TableCatalogue().Find("FileMgr"));
    vyr::CloseAllDatabases();
    const std::string file = (folder / vyr::kFolderDatabaseFile).string();
    FillRegistry(file, kRows);
    vyr::DetectRegistryColumns();
    sqlite3* raw = nullptr;
    sqlite3_open(file.c_str(), &raw);

    vyr::Global.CanAgent = true;
    vyr::FileMgrFilterInput all;
    // First, before the query listings hold a whole result in memory.
    const long peakBefore = PeakKilobytes();
    Report("table cursor, by customer", Side([&] { TableListing(all, "Customer"); }), Side([&] {
             RawListing(
                 raw,
                 "SELECT * FROM FileMgr ORDER BY Customer COLLATE NOCASE, FileName COLLATE NOCASE, rowid");
           }));
    vyr::FileMgrFilterInput sentSince;
    sentSince.SendEDI = true;
    sentSince.AppDateFrom = "2026/03/01";
    Report("table cursor, sent since a date, by file", Side([&] { TableListing(sentSince, "FileName"); }),
           Side([&] {
             RawListing(raw,
                        "SELECT * FROM FileMgr WHERE AppDate >= '2026-03-01' AND (Times % 100) > 0 "
                        "ORDER BY FileName COLLATE NOCASE, rowid");
           }));
    std::printf("table cursor peak memory growth %ld kB\n", PeakKilobytes() - peakBefore);
    Report("count, unfiltered", Side([&] { vyr::CountFileMgrRows(all); }),
           Side([&] { RawListing(raw, "SELECT COUNT(*) FROM FileMgr"); }));
    Report("listing, unfiltered", Side([&] { LayerListing(all); }),
           Side([&] { RawListing(raw, "SELECT * FROM FileMgr"); }));
    vyr::FileMgrFilterInput sent;
    sent.SendEDI = true;
    sent.AppDateFrom = "2026/03/01";
    Report("listing, sent since a date", Side([&] { LayerListing(sent); }), Side([&] {
             RawListing(raw, "SELECT * FROM FileMgr WHERE (Times % 100) > 0 AND AppDate >= '2026-03-01'");
           }));
    vyr::Global.CanAgent = false;
    vyr::Global.TeamOperatorNames = {"AMY", "BOB"};
    Report("listing, team restriction", Side([&] { LayerListing(all); }),
           Side([&] { RawListing(raw, "SELECT * FROM FileMgr WHERE OPName IN ('AMY','BOB')"); }));
    sqlite3_close(raw);
    vyr::CloseAllDatabases();
    std::filesystem::remove_all(folder);
  }
}
BENCHMARK(FileMgrListing)->Unit(benchmark::kMillisecond)->Iterations(1);

// In the process of its own: a registry of that many rows, then the growth
// of the peak memory over the memory before while the table cursor walks
// every row reading every field.
void MeasureCursorMemory(int rows) {
  const auto folder =
      std::filesystem::temp_directory_path() / ("vyr-bench-filemgr-memory-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  vyr::RegisterRegistryTables(vyr::TableCatalogue());
  vyr::DatabaseParams params;
  params.Folder = folder.string() + "/";
  vyr::RegisterDatabase("VYR", params);
  vyr::FindDatabase("")->CreateTable(*vyr::TableCatalogue().Find("FileMgr"));
  vyr::CloseAllDatabases();
  FillRegistry((folder / vyr::kFolderDatabaseFile).string(), rows);
  vyr::DetectRegistryColumns();
  vyr::Global.CanAgent = true;
  const long before = vyr::bench::StatusKilobytes("VmRSS");
  if (std::ofstream clear("/proc/self/clear_refs"); clear) clear << "5";  // peak back to the current
  const std::size_t total = TableListing({}, "Customer");
  const long growth = vyr::bench::StatusKilobytes("VmHWM") - before;
  std::printf("table cursor memory, %d rows: peak growth %ld kB (%.1f bytes a row; %zu bytes read)\n", rows,
              growth, growth * 1024.0 / rows, total);
  vyr::CloseAllDatabases();
  std::filesystem::remove_all(folder);
}

void FileMgrCursorMemory(benchmark::State& state) {
  for (auto _ : state) {
    if (const char* rows = std::getenv("VYR_BENCH_MEMORY_ROWS")) {
      MeasureCursorMemory(std::atoi(rows));
      continue;
    }
    // The growth at two sizes: their difference is what a row costs, apart
    // from the database's own cache.
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::vector<long> growths;
    const int sizes[] = {kRows, 4 * kRows};
    for (int rows : sizes) {
      const std::string command = "VYR_BENCH_MEMORY_ROWS=" + std::to_string(rows) + " '" + self +
                                  "' --benchmark_filter='^FileMgrCursorMemory/' 2>&1";
      FILE* child = ::popen(command.c_str(), "r");
      if (!child) continue;
      char line[512];
      while (std::fgets(line, sizeof line, child)) {
        const std::string text(line);
        const std::size_t at = text.find("peak growth ");
        if (vyr::bench::PassChildLine(text)) continue;
        if (text.find("table cursor memory") == std::string::npos || at == std::string::npos) continue;
        std::fputs(line, stdout);
        growths.push_back(std::atol(text.c_str() + at + 12));
      }
      ::pclose(child);
    }
    if (growths.size() == 2)
      std::printf("table cursor memory: %.1f bytes a further row\n",
                  (growths[1] - growths[0]) * 1024.0 / (sizes[1] - sizes[0]));
  }
}
BENCHMARK(FileMgrCursorMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

void FileMgrListingMariaDb(benchmark::State& state) {
  for (auto _ : state) {
    vyr::bench::ServerDatabase server = vyr::bench::OpenServerDatabase("vyr_bench", "MariaDB half skipped");
    if (server.Raw == nullptr) continue;
    MYSQL* raw = server.Raw;
    vyr::RegisterRegistryTables(vyr::TableCatalogue());
    auto db = vyr::FindDatabase("");
    db->CreateTable(*vyr::TableCatalogue().Find("FileMgr"));
    FillRegistryMariaDb(raw, kRows);
    vyr::DetectRegistryColumns();
    // The cursors order a case-insensitive index by the folded text.
    const vyr::Dialect& dialect = db->GetDialect();
    const std::string customer = dialect.FoldedText("`Customer`");
    const std::string fileName = dialect.FoldedText("`FileName`");
    const std::string key = "`FilePath`, `FileName`, `OPName`";

    vyr::Global.CanAgent = true;
    vyr::Global.TeamOperatorNames.clear();
    vyr::FileMgrFilterInput all;
    Report("MariaDB table cursor, by customer", Side([&] { TableListing(all, "Customer"); }), Side([&] {
             RawListingMariaDb(raw,
                               "SELECT * FROM FileMgr ORDER BY " + customer + ", " + fileName + ", " + key);
           }));
    vyr::FileMgrFilterInput sentSince;
    sentSince.SendEDI = true;
    sentSince.AppDateFrom = "2026/03/01";
    Report("MariaDB table cursor, sent since a date", Side([&] { TableListing(sentSince, "FileName"); }),
           Side([&] {
             RawListingMariaDb(raw,
                               "SELECT * FROM FileMgr WHERE AppDate >= '2026-03-01' AND (Times % 100) > 0 "
                               "ORDER BY " +
                                   fileName + ", " + key);
           }));
    Report("MariaDB count, unfiltered", Side([&] { vyr::CountFileMgrRows(all); }),
           Side([&] { RawListingMariaDb(raw, "SELECT COUNT(*) FROM FileMgr"); }));
    Report("MariaDB listing, unfiltered", Side([&] { LayerListing(all); }),
           Side([&] { RawListingMariaDb(raw, "SELECT * FROM FileMgr"); }));
    vyr::FileMgrFilterInput sent;
    sent.SendEDI = true;
    sent.AppDateFrom = "2026/03/01";
    Report("MariaDB listing, sent since a date", Side([&] { LayerListing(sent); }), Side([&] {
             RawListingMariaDb(raw,
                               "SELECT * FROM FileMgr WHERE (Times % 100) > 0 AND AppDate >= '2026-03-01'");
           }));
    vyr::Global.CanAgent = false;
    vyr::Global.TeamOperatorNames = {"AMY", "BOB"};
    Report("MariaDB listing, team restriction", Side([&] { LayerListing(all); }),
           Side([&] { RawListingMariaDb(raw, "SELECT * FROM FileMgr WHERE OPName IN ('AMY','BOB')"); }));
    db.reset();
    vyr::bench::DropServerDatabase(server);
  }
}
BENCHMARK(FileMgrListingMariaDb)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
