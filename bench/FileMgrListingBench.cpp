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

#include "BenchTiming.h"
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

// Fills FileMgr through the C interface (texts in UTF-8, dates as ISO text
// as the layer stores them).
void FillRegistry(const std::string& file, int rows = kRows) {
  sqlite3* raw = nullptr;
  sqlite3_open(file.c_str(), &raw);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(raw,
                     "INSERT INTO FileMgr (FilePath, FileName, OPName, Customer, Times, AppDate, AppNo) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?)",
                     -1, &insert, nullptr);
  sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
  const char* const operators[] = {"AM", "AMY", "BOB", "CAT"};
  for (int r = 0; r < rows; ++r) {
    const std::string name = "F" + std::to_string(r);
    const std::string customer = vyr::Big5ToUtf8("\xB3\xF8\xC3\xF6") + std::to_string(r % 50);
    char date[16];
    std::snprintf(date, sizeof date, "2026-%02d-%02d", 1 + r % 12, 1 + r % 28);
    sqlite3_bind_text(insert, 1, "/data/registry/", -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 2, name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 3, operators[r % 4], -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 4, customer.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(insert, 5, r % 300);
    sqlite3_bind_text(insert, 6, date, -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 7, ("AA  " + std::to_string(1000000000 + r)).c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_finalize(insert);
  sqlite3_close(raw);
}

// The same statement through the C interface, every column read as text
// and converted to Big5 as the layer must.
std::size_t RawListing(sqlite3* raw, const std::string& sql) {
  sqlite3_stmt* select = nullptr;
  sqlite3_prepare_v2(raw, sql.c_str(), -1, &select, nullptr);
  std::size_t total = 0;
  while (sqlite3_step(select) == SQLITE_ROW)
    for (int c = 0; c < sqlite3_column_count(select); ++c) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, c));
      if (text) total += vyr::Utf8ToBig5(std::string_view(text, sqlite3_column_bytes(select, c))).size();
    }
  sqlite3_finalize(select);
  return total;
}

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
    FillRegistry(file);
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

// A line of /proc/self/status in kB ("VmRSS", "VmHWM").
long StatusKilobytes(const std::string& key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(key + ":", 0) == 0) return std::atol(line.c_str() + key.size() + 1);
  return 0;
}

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
  const long before = StatusKilobytes("VmRSS");
  if (std::ofstream clear("/proc/self/clear_refs"); clear) clear << "5";  // peak back to the current
  const std::size_t total = TableListing({}, "Customer");
  const long growth = StatusKilobytes("VmHWM") - before;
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

// The rows of FillRegistry on the server, 500 rows a statement, each value
// bound.
void FillRegistryMariaDb(MYSQL* raw) {
  constexpr int kBatch = 500;
  constexpr int kColumns = 7;
  std::string sql =
      "INSERT INTO FileMgr (FilePath, FileName, OPName, Customer, Times, AppDate, AppNo) VALUES ";
  for (int k = 0; k < kBatch; ++k) sql += k ? ",(?,?,?,?,?,?,?)" : "(?,?,?,?,?,?,?)";
  MYSQL_STMT* insert = mysql_stmt_init(raw);
  if (mysql_stmt_prepare(insert, sql.c_str(), sql.size()) != 0) {
    std::printf("MariaDB fill failed: %s\n", mysql_stmt_error(insert));
    mysql_stmt_close(insert);
    return;
  }
  std::vector<MYSQL_BIND> binds(kBatch * kColumns);
  std::vector<std::string> texts(kBatch * kColumns);
  std::vector<unsigned long> lengths(kBatch * kColumns);
  std::vector<int> times(kBatch);
  const char* const operators[] = {"AM", "AMY", "BOB", "CAT"};
  const std::string customerHead = vyr::Big5ToUtf8("\xB3\xF8\xC3\xF6");
  mysql_query(raw, "START TRANSACTION");
  for (int start = 0; start < kRows; start += kBatch) {
    for (int k = 0; k < kBatch; ++k) {
      const int r = start + k;
      char date[16];
      std::snprintf(date, sizeof date, "2026-%02d-%02d", 1 + r % 12, 1 + r % 28);
      const std::string values[] = {"/data/registry/",
                                    "F" + std::to_string(r),
                                    operators[r % 4],
                                    customerHead + std::to_string(r % 50),
                                    "",
                                    date,
                                    "AA  " + std::to_string(1000000000 + r)};
      times[static_cast<std::size_t>(k)] = r % 300;
      for (int c = 0; c < kColumns; ++c) {
        const auto at = static_cast<std::size_t>(k * kColumns + c);
        MYSQL_BIND& bind = binds[at];
        bind = MYSQL_BIND{};
        if (c == 4) {
          bind.buffer_type = MYSQL_TYPE_LONG;
          bind.buffer = &times[static_cast<std::size_t>(k)];
          continue;
        }
        texts[at] = values[c];
        lengths[at] = texts[at].size();
        bind.buffer_type = MYSQL_TYPE_STRING;
        bind.buffer = texts[at].data();
        bind.buffer_length = lengths[at];
        bind.length = &lengths[at];
      }
    }
    if (mysql_stmt_bind_param(insert, binds.data()) != 0 || mysql_stmt_execute(insert) != 0) {
      std::printf("MariaDB fill failed: %s\n", mysql_stmt_error(insert));
      break;
    }
  }
  mysql_query(raw, "COMMIT");
  mysql_stmt_close(insert);
}

// The same statement through MariaDB's C interface, doing the work the layer
// must: a prepared statement whose whole result is stored on the client (so
// the connection can run other statements while a cursor reads it), every
// field fetched as text and converted to Big5. Streaming text-protocol rows
// instead would leave the result on the server and skip the binary
// protocol's conversions, which is not what the layer may do.
std::size_t RawListingMariaDb(MYSQL* raw, const std::string& sql) {
  MYSQL_STMT* select = mysql_stmt_init(raw);
  const my_bool update = 1;
  mysql_stmt_attr_set(select, STMT_ATTR_UPDATE_MAX_LENGTH, &update);
  if (mysql_stmt_prepare(select, sql.c_str(), sql.size()) != 0 || mysql_stmt_execute(select) != 0 ||
      mysql_stmt_store_result(select) != 0) {
    std::printf("MariaDB listing failed: %s\n", mysql_stmt_error(select));
    mysql_stmt_close(select);
    return 0;
  }
  MYSQL_RES* meta = mysql_stmt_result_metadata(select);
  const unsigned columns = meta ? mysql_num_fields(meta) : 0;
  std::vector<MYSQL_BIND> binds(columns);
  std::vector<std::string> buffers(columns);
  std::vector<unsigned long> lengths(columns);
  std::vector<my_bool> nulls(columns);
  for (unsigned c = 0; c < columns; ++c) {
    const MYSQL_FIELD* field = mysql_fetch_field_direct(meta, c);
    // Room for the longest value: texts by their longest (the statement
    // counts it), numbers and dates by the longest text they take.
    const bool text = field->type == MYSQL_TYPE_STRING || field->type == MYSQL_TYPE_VAR_STRING ||
                      field->type == MYSQL_TYPE_VARCHAR || field->type == MYSQL_TYPE_BLOB;
    buffers[c].resize(text ? std::max<unsigned long>(field->max_length, 1) : 64);
    MYSQL_BIND& bind = binds[c];
    bind = MYSQL_BIND{};
    bind.buffer_type = MYSQL_TYPE_STRING;
    bind.buffer = buffers[c].data();
    bind.buffer_length = buffers[c].size();
    bind.length = &lengths[c];
    bind.is_null = &nulls[c];
  }
  std::size_t total = 0;
  if (columns > 0 && mysql_stmt_bind_result(select, binds.data()) == 0)
    for (int rc = mysql_stmt_fetch(select); rc == 0 || rc == MYSQL_DATA_TRUNCATED;
         rc = mysql_stmt_fetch(select))
      for (unsigned c = 0; c < columns; ++c)
        if (!nulls[c]) total += vyr::Utf8ToBig5(std::string_view(buffers[c].data(), lengths[c])).size();
  if (meta) mysql_free_result(meta);
  mysql_stmt_close(select);
  return total;
}

void FileMgrListingMariaDb(benchmark::State& state) {
  for (auto _ : state) {
    const char* socket = std::getenv("VYR_TEST_MARIADB_SOCKET");
    if (!socket || !*socket) {
      std::printf("MariaDB half skipped: no test server (VYR_TEST_MARIADB_SOCKET unset)\n");
      continue;
    }
    MYSQL* raw = mysql_init(nullptr);
    if (!mysql_real_connect(raw, nullptr, "root", nullptr, nullptr, 0, socket, 0)) {
      std::printf("MariaDB half skipped: %s\n", mysql_error(raw));
      mysql_close(raw);
      continue;
    }
    mysql_set_character_set(raw, "utf8mb4");
    const std::string database = "vyr_bench_" + std::to_string(::getpid());
    mysql_query(raw, ("DROP DATABASE IF EXISTS `" + database + "`").c_str());
    mysql_query(raw,
                ("CREATE DATABASE `" + database + "` CHARACTER SET utf8mb4 COLLATE utf8mb4_bin").c_str());
    mysql_select_db(raw, database.c_str());

    vyr::RegisterRegistryTables(vyr::TableCatalogue());
    vyr::DatabaseParams params;
    params.Engine = vyr::DatabaseParams::EngineKind::MariaDB;
    params.Socket = socket;
    params.DatabaseName = database;
    params.User = "root";
    vyr::RegisterDatabase("VYR", params);
    auto db = vyr::FindDatabase("");
    db->CreateTable(*vyr::TableCatalogue().Find("FileMgr"));
    FillRegistryMariaDb(raw);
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
    vyr::CloseAllDatabases();
    mysql_query(raw, ("DROP DATABASE `" + database + "`").c_str());
    mysql_close(raw);
  }
}
BENCHMARK(FileMgrListingMariaDb)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
