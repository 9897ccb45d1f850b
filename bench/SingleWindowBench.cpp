// The single-window message machinery against plain work done in the same
// run: (a) walking 5,000 item blocks and writing one XML element per field,
// against the same rows read with raw sqlite3 and formatted into the same
// lines; (b) recording and listing 20,000 findings, against the same rows
// inserted raw and sorted in memory. Each pair prints its ratio, the median
// of runs in turns (the item blocks also the ratio of processor times, both
// sides' medians and page faults); VYR_BENCH_SIZE multiplies the item blocks.
// The item-block turns start from a trimmed heap (ColdHeapSeconds): before,
// where earlier runs had left the top of the heap decided which side paid
// for faulting its memory in, and the ratio moved between 0.9 and 3.4 with
// the same code, as the temp folder's name changed.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "BenchTiming.h"
#include "RawItemInsert.h"
#include "common/Global.h"
#include "edi/singlewindow/messages/DXWorkSet.h"
#include "edi/singlewindow/messages/Findings.h"
#include "edi/singlewindow/messages/ItemBlocks.h"
#include "edi/singlewindow/messages/XmlValues.h"
#include "platform/db/Database.h"
#include "platform/db/Dialect.h"
#include "platform/db/SqliteEngine.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"

namespace {

const int kBlocks = 5000 * vyr::bench::BenchSizeFactor();
constexpr int kColumns = 10;
constexpr int kFindings = 20000;

std::string SwFolder(const char* name) {
  const auto folder =
      std::filesystem::temp_directory_path() / ("vyr-bench-sw-" + std::to_string(::getpid())) / name;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder.string() + "/";
}

vyr::TableDef ItemDef() {
  vyr::TableDef def;
  def.Name = "Item";
  for (int i = 1; i <= kColumns; ++i) def.Field("F" + std::to_string(i), vyr::FieldKind::String, 20);
  return def;
}

// Two rows per item: the item row and a continuation row.
std::string BlockValue(int row, int column) {
  if (column == 1) return row % 2 == 0 ? std::to_string(row / 2 + 1) : "";
  return "\xB3\xF8\xC3\xF6" + std::to_string(row) + "&" + std::to_string(column);
}

std::string PrepareItems(const char* name) {
  const std::string folder = SwFolder(name);
  sqlite3* raw = nullptr;
  sqlite3_open((folder + vyr::kFolderDatabaseFile).c_str(), &raw);
  for (const std::string& sql : vyr::SqliteDialect().CreateTableSql(ItemDef()))
    sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr);
  bench::RawInsertItemRows(raw, kBlocks * 2, kColumns, BlockValue);
  sqlite3_close(raw);
  vyr::TableDef entry;
  entry.Name = "Entry";
  entry.Field("EntryNo", vyr::FieldKind::Integer).Field("Data", vyr::FieldKind::Memo).PrimaryKey("EntryNo");
  vyr::FindDatabase(folder)->CreateTable(entry);
  return folder;
}

std::size_t WriteBlocksWithRun(const std::string& folder) {
  vyr::DXWorkSet run(folder);
  vyr::OpenDXDataTables(run, vyr::DXBodyKind::Item, true);
  vyr::Table& body = *run.BodyTable;
  body.First();
  for (;;) {
    vyr::LocateItemBlock(run, body);
    if (run.Block.First < 0) break;
    for (int c = 2; c <= kColumns; ++c) vyr::WriteXmlField(run, 3, "<F" + std::to_string(c) + ">", c, "A");
    if (run.Block.Last + 1 > body.RecordCount()) break;
    body.SetRecNo(run.Block.Last + 1);
  }
  return run.XmlMessageLines.size();
}

std::size_t WriteBlocksRaw(const std::string& folder) {
  sqlite3* raw = nullptr;
  sqlite3_open((folder + vyr::kFolderDatabaseFile).c_str(), &raw);
  sqlite3_stmt* select = nullptr;
  sqlite3_prepare_v2(raw, "SELECT * FROM Item ORDER BY VyrOrder", -1, &select, nullptr);
  std::vector<std::string> lines;
  while (sqlite3_step(select) == SQLITE_ROW) {
    const auto* mark = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
    if (!mark || !*mark) continue;
    for (int c = 2; c <= kColumns; ++c) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, c));
      std::string value = vyr::Utf8ToBig5(text ? text : "");
      std::string escaped;
      for (char ch : value) escaped += ch == '&' ? std::string("&amp;") : std::string(1, ch);
      const std::string tag = "F" + std::to_string(c) + ">";
      lines.push_back("        <" + tag + escaped + "</" + tag);
    }
  }
  sqlite3_finalize(select);
  sqlite3_close(raw);
  return lines.size();
}

void ItemBlocksToXml(benchmark::State& state) {
  vyr::Global.Roles.IV[0] = "F1";
  const std::string folder = PrepareItems("blocks");
  for (auto _ : state) {
    vyr::bench::SetPairCounters(state, "ratio",
                                vyr::bench::ColdHeapTurns(
                                    7, [&] { benchmark::DoNotOptimize(WriteBlocksWithRun(folder)); },
                                    [&] { benchmark::DoNotOptimize(WriteBlocksRaw(folder)); }));
  }
  vyr::CloseAllDatabases();
}
BENCHMARK(ItemBlocksToXml)->Unit(benchmark::kMillisecond)->Iterations(1);

std::size_t FindingsWithRun(const std::string& folder) {
  vyr::DXWorkSet run(folder);
  vyr::CreateDXErrorTable(run);
  vyr::FindDatabase(folder)->StartTransaction();
  for (int i = 0; i < kFindings; ++i) {
    run.CurrentCheckItemNo = i % 500 + 1;
    vyr::AddDXFinding(run, 17 + i % 7, "\xBC\xC6\xB6\x71", "v" + std::to_string(i),
                      "Message " + std::to_string(i % 40), i % 3 != 0);
  }
  vyr::FindDatabase(folder)->Commit();
  std::vector<std::string> lines;
  vyr::ListDXCheckErrors(run, lines);
  return lines.size();
}

std::size_t FindingsRaw(const std::string& folder) {
  sqlite3* raw = nullptr;
  sqlite3_open((folder + "raw.db").c_str(), &raw);
  sqlite3_exec(
      raw,
      "DROP TABLE IF EXISTS F; CREATE TABLE F (CName TEXT, ErrorStr TEXT, FNo INT, ItemNo INT, Data TEXT)",
      nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(raw, "INSERT INTO F VALUES (?, ?, ?, ?, ?)", -1, &insert, nullptr);
  sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
  std::vector<std::tuple<std::string, std::string, int, int, std::string>> rows;
  for (int i = 0; i < kFindings; ++i) {
    const std::string name = vyr::Big5ToUtf8("\xBC\xC6\xB6\x71");
    const std::string message = "Message " + std::to_string(i % 40);
    const std::string data = "v" + std::to_string(i);
    sqlite3_bind_text(insert, 1, name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 2, message.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(insert, 3, 17 + i % 7);
    sqlite3_bind_int(insert, 4, i % 500 + 1);
    sqlite3_bind_text(insert, 5, data.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(insert);
    sqlite3_reset(insert);
    rows.emplace_back(name, message, 17 + i % 7, i % 500 + 1, data);
  }
  sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_finalize(insert);
  sqlite3_close(raw);
  std::sort(rows.begin(), rows.end());
  return rows.size();
}

void RecordAndListFindings(benchmark::State& state) {
  const std::string folder = SwFolder("findings");
  for (auto _ : state) {
    const double raw = vyr::bench::BestSeconds([&] { benchmark::DoNotOptimize(FindingsRaw(folder)); });
    const double run = vyr::bench::BestSeconds([&] { benchmark::DoNotOptimize(FindingsWithRun(folder)); });
    state.counters["ratio"] = run / raw;
  }
  vyr::CloseAllDatabases();
}
BENCHMARK(RecordAndListFindings)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
