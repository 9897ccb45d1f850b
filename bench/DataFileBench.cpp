// Opening and saving a data file of 5,000 item rows of 80 fields against raw
// SQLite and plain file work on the same rows in the same run:
//   open: MakeWorkTables + ReadDBDFile against the rows bulk-inserted with one
//         prepared statement in one transaction ("vs_raw_insert", aim <= 1.3);
//   save: WriteDBDContent against reading the rows out of SQLite and writing
//         their bytes raw ("vs_raw_read_write", aim <= 1.3); a plain copy of
//         the file is measured beside it.
// Each ratio is of the medians of five runs taken in turn with the baseline;
// with VYR_BENCH_SCALE set, DataFileScale runs both at 4 and 16 times the rows.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchMasterForm.h"
#include "RawItemInsert.h"
#include "common/CommonServices.h"
#include "common/Global.h"
#include "formats/datafile/DataFileContentWriter.h"
#include "formats/datafile/DataFileReader.h"
#include "formats/datafile/WorkTables.h"
#include "platform/db/Database.h"
#include "platform/db/SqliteEngine.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"

#include "BenchTiming.h"

namespace {

constexpr int kRows = 5000;
constexpr int kFields = 80;
constexpr int kFieldLength = 16;

// A Big5 value per row and field, as a declaration's items hold.
std::string Value(int row, int field) {
  std::string value = "\xB3\xF8\xC3\xF6";
  value += std::to_string(row);
  value += '-';
  value += std::to_string(field);
  return value;
}

struct Fixture {
  std::filesystem::path root;
  std::string master, source, work;            // folder texts ending with "/"
  std::string file;                            // the data file read by the open benchmark
  std::string saved;                           // where the save benchmark writes
  std::string copied;                          // where the plain copy goes
  std::filesystem::path rawDb;                 // the raw baseline's database file
  std::vector<std::vector<std::string>> rows;  // the item values, Big5
};

std::string FolderIn(const std::filesystem::path& root, const char* name) {
  const auto folder = root / name;
  std::filesystem::create_directories(folder);
  return vyr::FromFsPath(folder) + vyr::kPathDelim;
}

void FillItems(const Fixture& f) {
  vyr::Database& db = *vyr::FindDatabase(f.source);
  vyr::Table item("Item", f.source);
  item.Open();
  db.StartTransaction();
  for (const auto& row : f.rows) {
    item.Append();
    for (int c = 0; c < kFields; ++c) item.Fields(c).SetAsString(row[static_cast<std::size_t>(c)]);
    item.Post();
  }
  db.Commit();
  item.Close();
}

bool WriteContent(const std::string& folder, const std::string& path) {
  const int fd = ::open(vyr::ToFsPath(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  return vyr::datafile::WriteDBDContent(folder, vyr::datafile::kWriteBuffered, fd, false, -1,
                                        vyr::ToFsPath(path).stem().string());
}

Fixture MakeFixture(int rows) {
  Fixture f;
  vyr::ResetGlobalState();
  vyr::InstallCommonServices();
  f.root = std::filesystem::temp_directory_path() /
           ("vyr-bench-datafile-" + std::to_string(::getpid()) + "-" + std::to_string(rows));
  std::filesystem::remove_all(f.root);
  std::filesystem::create_directories(f.root);
  const std::string rootText = vyr::FromFsPath(f.root) + vyr::kPathDelim;
  f.master = FolderIn(f.root, "main");
  f.source = FolderIn(f.root, "source");
  f.work = FolderIn(f.root, "data");
  f.file = rootText + "B5000.DBD";
  f.saved = rootText + "SAVED.DBD";
  f.copied = rootText + "COPIED.DBD";
  f.rawDb = f.root / "raw" / vyr::kFolderDatabaseFile;
  std::filesystem::create_directories(f.root / "raw");
  vyr::Global.ProgramPath = rootText;
  vyr::Global.WindowsPath = rootText;
  vyr::Global.WorkRootPath = rootText;
  vyr::Global.WorkMainPath = f.master;
  vyr::Global.WorkDataPath = f.work;
  vyr::Global.OPName = "bench";
  vyr::Global.LocaleCountryCode = "886";
  vyr::Global.LoadedMasterFormPath = "/forms/IMPORT.DBT";
  vyr::Global.DataIEType = "I";
  for (int r = 0; r < rows; ++r) {
    std::vector<std::string> row;
    for (int c = 1; c <= kFields; ++c) row.push_back(Value(r, c));
    f.rows.push_back(std::move(row));
  }
  vyr::bench::MakeItemMasterForm(f.master, kFields, kFieldLength);
  vyr::datafile::MakeWorkTables(f.source, false, false);
  FillItems(f);
  if (!WriteContent(f.source, f.file)) std::fprintf(stderr, "writing the fixture data file failed\n");
  return f;
}

const Fixture& TheFixture() {
  static const Fixture fixture = MakeFixture(kRows);
  return fixture;
}

// --- open -------------------------------------------------------------------

bool OpenDataFile(const Fixture& f) {
  return vyr::datafile::MakeWorkTables(f.work, false, false) &&
         vyr::datafile::ReadDBDFile(f.file, f.work, false, false);
}

// The Item table as the work folder holds it (80 text columns, the
// housekeeping columns, the order column the cursor keeps and its indexes),
// taken from the source folder's own database.
std::vector<std::string> ItemTableSql(const Fixture& f) {
  sqlite3* source = nullptr;
  sqlite3_open_v2((vyr::ToFsPath(f.source) / vyr::kFolderDatabaseFile).c_str(), &source, SQLITE_OPEN_READONLY,
                  nullptr);
  sqlite3_stmt* select = nullptr;
  sqlite3_prepare_v2(
      source, "SELECT sql FROM sqlite_master WHERE tbl_name = 'Item' AND sql IS NOT NULL ORDER BY type DESC",
      -1, &select, nullptr);
  std::vector<std::string> sql;
  while (sqlite3_step(select) == SQLITE_ROW)
    sql.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)));
  sqlite3_finalize(select);
  sqlite3_close(source);
  return sql;
}

sqlite3* OpenRaw(const Fixture& f) {
  sqlite3* raw = nullptr;
  sqlite3_open(f.rawDb.c_str(), &raw);
  sqlite3_exec(raw, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
  return raw;
}

// The baseline of the open: a fresh Item table and the rows bulk-inserted
// with one prepared statement in one transaction, the text converted to
// UTF-8 as the cursor must.
void RawBulkInsert(const Fixture& f, const std::vector<std::string>& createSql) {
  sqlite3* raw = OpenRaw(f);
  sqlite3_exec(raw, "DROP TABLE IF EXISTS Item", nullptr, nullptr, nullptr);
  for (const std::string& sql : createSql) sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr);
  bench::RawInsertItemRows(raw, static_cast<int>(f.rows.size()), kFields, [&](int r, int c) {
    return f.rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
  });
  sqlite3_close(raw);
}

// --- save -------------------------------------------------------------------

// The baseline of the save: every row read out of SQLite in order, its text
// turned back into Big5 and written as length-prefixed bytes with plain
// system writes of a 64 KiB buffer.
void RawReadAndWrite(const Fixture& f) {
  sqlite3* raw = OpenRaw(f);
  sqlite3_stmt* select = nullptr;
  std::string sql = "SELECT F1";
  for (int c = 2; c <= kFields; ++c) sql += ", F" + std::to_string(c);
  sql += " FROM Item ORDER BY VyrOrder";
  sqlite3_prepare_v2(raw, sql.c_str(), -1, &select, nullptr);
  const int fd = ::open(vyr::ToFsPath(f.saved).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  std::string buffer;
  buffer.reserve(1 << 16);
  auto flush = [&] {
    if (!buffer.empty() && ::write(fd, buffer.data(), buffer.size()) < 0) std::perror("write");
    buffer.clear();
  };
  while (sqlite3_step(select) == SQLITE_ROW) {
    for (int c = 0; c < kFields; ++c) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, c));
      const std::string big5 =
          vyr::Utf8ToBig5(std::string_view(text, static_cast<std::size_t>(sqlite3_column_bytes(select, c))));
      const auto length = static_cast<std::uint16_t>(big5.size());
      buffer.append(reinterpret_cast<const char*>(&length), 2);
      buffer += big5;
      if (buffer.size() >= (1 << 16) - 512) flush();
    }
  }
  flush();
  ::close(fd);
  sqlite3_finalize(select);
  sqlite3_close(raw);
}

void PlainCopy(const Fixture& f) {
  std::filesystem::copy_file(vyr::ToFsPath(f.file), vyr::ToFsPath(f.copied),
                             std::filesystem::copy_options::overwrite_existing);
}

using vyr::bench::BestSeconds;
using vyr::bench::MedianOfTurns;
using vyr::bench::Seconds;

// Opening against the raw bulk insert, medians of five runs in turn.
vyr::bench::MedianPair OpenRatio(const Fixture& f) {
  const auto createSql = ItemTableSql(f);
  return MedianOfTurns(
      5, [&] { return Seconds([&] { OpenDataFile(f); }); },
      [&] { return Seconds([&] { RawBulkInsert(f, createSql); }); });
}

// Saving against the raw read and write, medians of five runs in turn; the
// work folder holds the opened file and the raw database its rows.
vyr::bench::MedianPair SaveRatio(const Fixture& f) {
  return MedianOfTurns(
      5, [&] { return Seconds([&] { WriteContent(f.work, f.saved); }); },
      [&] { return Seconds([&] { RawReadAndWrite(f); }); });
}

void DataFileOpenRawInsert(benchmark::State& state) {
  const Fixture& f = TheFixture();
  const auto createSql = ItemTableSql(f);
  for (auto _ : state) RawBulkInsert(f, createSql);
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(DataFileOpenRawInsert)->Unit(benchmark::kMillisecond)->Iterations(5);

// "vs_raw_insert": the median of five opens over the median of five raw bulk
// inserts.
void DataFileOpen(benchmark::State& state) {
  const Fixture& f = TheFixture();
  for (auto _ : state) {
    if (!OpenDataFile(f)) state.SkipWithError("opening the data file failed");
  }
  state.SetItemsProcessed(state.iterations() * kRows);
  const auto pair = OpenRatio(f);
  vyr::bench::PrintRatio("data file open (5000 x 80)", pair, 1.3);
  state.counters["vs_raw_insert"] = pair.Ratio();
}
BENCHMARK(DataFileOpen)->Unit(benchmark::kMillisecond)->Iterations(5);

void DataFileSaveRawReadWrite(benchmark::State& state) {
  const Fixture& f = TheFixture();
  RawBulkInsert(f, ItemTableSql(f));
  for (auto _ : state) RawReadAndWrite(f);
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(DataFileSaveRawReadWrite)->Unit(benchmark::kMillisecond)->Iterations(5);

void DataFileSavePlainCopy(benchmark::State& state) {
  const Fixture& f = TheFixture();
  for (auto _ : state) PlainCopy(f);
  state.SetBytesProcessed(state.iterations() *
                          static_cast<std::int64_t>(std::filesystem::file_size(vyr::ToFsPath(f.file))));
}
BENCHMARK(DataFileSavePlainCopy)->Unit(benchmark::kMillisecond)->Iterations(5);

// "vs_raw_read_write": the median of five content writes over the median of
// five raw reads and writes; "vs_copy" against the plain copy of the file.
void DataFileSave(benchmark::State& state) {
  const Fixture& f = TheFixture();
  RawBulkInsert(f, ItemTableSql(f));
  if (!OpenDataFile(f)) state.SkipWithError("opening the data file failed");
  for (auto _ : state) {
    if (!WriteContent(f.work, f.saved)) state.SkipWithError("saving the data file failed");
  }
  state.SetItemsProcessed(state.iterations() * kRows);
  const auto pair = SaveRatio(f);
  const double copy = BestSeconds([&] { PlainCopy(f); });
  vyr::bench::PrintRatio("data file save (5000 x 80)", pair, 1.3);
  state.counters["vs_raw_read_write"] = pair.Ratio();
  state.counters["vs_copy"] = pair.Ours.Wall / copy;
  vyr::CloseAllDatabases();
  std::filesystem::remove_all(f.root);
}
BENCHMARK(DataFileSave)->Unit(benchmark::kMillisecond)->Iterations(5);

// Open and save at 4 and 16 times the rows (VYR_BENCH_SCALE set), each on a
// fixture of its own.
void DataFileScale(benchmark::State& state) {
  for (auto _ : state) {
    for (int scale : vyr::bench::ScaleFactors()) {
      if (scale == 1) continue;
      const Fixture f = MakeFixture(kRows * scale);
      const std::string size = " x" + std::to_string(scale) + " (" + std::to_string(kRows * scale) + " x 80)";
      vyr::bench::PrintRatio(("data file open" + size).c_str(), OpenRatio(f), 1.3);
      RawBulkInsert(f, ItemTableSql(f));
      OpenDataFile(f);
      vyr::bench::PrintRatio(("data file save" + size).c_str(), SaveRatio(f), 1.3);
      vyr::CloseAllDatabases();
      std::filesystem::remove_all(f.root);
    }
  }
}
BENCHMARK(DataFileScale)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
