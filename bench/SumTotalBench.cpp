// The full sum of an import data file of 5,000 item rows of 80 fields (row
// formulas and the duty step on) against a raw baseline in the same run: the
// same table walked as many times as the pass walks it, every field read and
// the rows the pass changes updated, through SQLite's prepared statements
// in one transaction ("vs_raw_walks", aim <= 3).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "common/CommonServices.h"
#include "common/Global.h"
#include "editors/body/BodyEditor.h"
#include "editors/formula/BodyFormula.h"
#include "editors/formula/sum/SumTotalPass.h"
#include "editors/formula/sum/SumTotals.h"
#include "formats/datafile/WorkTables.h"
#include "formats/masterform/MasterFormTables.h"
#include "platform/db/Database.h"
#include "platform/db/SqliteEngine.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"

#include "BenchTiming.h"

namespace {

// VYR_SUM_ROWS sets another row count, to see how the pass scales.
const int kRows = std::getenv("VYR_SUM_ROWS") != nullptr ? std::atoi(std::getenv("VYR_SUM_ROWS")) : 5000;
// Sets the field definitions, the columns filled per item and the columns read by RawWalks, so the
// three stay in step.
constexpr int kFields = 80;
// The pass's walks over the rows: data and structure checks, the values
// formatted as typed ones, two formula reruns, the block preparation, two
// column sums, the duty step.
constexpr int kWalks = 9;
// Rows rewritten per row: the formula rerun and the duty step.
constexpr int kUpdates = 2;

// Both folder strings end in the path delimiter and serve as database names for the tables opened
// on them.
struct SumFixture {
  std::filesystem::path root;
  std::string master, work;
};

std::string Folder(const std::filesystem::path& root, const char* name) {
  std::filesystem::create_directories(root / name);
  return vyr::FromFsPath(root / name) + vyr::kPathDelim;
}

// Adds one CB22 row for an item field; fields differ only in number, sum mode and formula. A
// non-empty formula sets FormularMode to X, an empty one to N. The first character is tested
// directly, so the formula must not be null.
void Define(vyr::Table& cb22, int no, const char* sumMode, const char* formula = "") {
  cb22.Append();
  cb22.FieldByName("Type").SetAsString("I");
  cb22.FieldByName("FieldNo").SetAsInteger(no);
  cb22.FieldByName("FieldLength").SetAsInteger(16);
  cb22.FieldByName("UnitLength").SetAsInteger(4);
  cb22.FieldByName("UnitPosition").SetAsString("R");
  cb22.FieldByName("Decimal").SetAsInteger(2);
  cb22.FieldByName("Attribute").SetAsString("R");
  cb22.FieldByName("SumMode").SetAsString(sumMode);
  cb22.FieldByName("UseDOZ").SetAsBoolean(true);
  cb22.FieldByName("FormularMode").SetAsString(*formula != 0 ? "X" : "N");
  cb22.FieldByName("Formular").SetAsString(formula);
  cb22.Post();
}

// Built once, on the first call, and shared by both sides. The global state is reset first,
// because the paths and roles set further down have to outlast it.
const SumFixture& TheFixture() {
  static const SumFixture fixture = [] {
    SumFixture f;
    vyr::ResetGlobalState();
    vyr::InstallCommonServices();
    f.root = std::filesystem::temp_directory_path() / ("vyr-bench-sum-" + std::to_string(::getpid()));
    std::filesystem::remove_all(f.root);
    f.master = Folder(f.root, "main");
    f.work = Folder(f.root, "data");
    vyr::Global.WorkMainPath = f.master;
    vyr::Global.WorkDataPath = f.work;
    vyr::Global.IEType = vyr::Global.DataIEType = "I";
    vyr::CreateDBTTables(f.master);
    {
      vyr::Table cb22("CB22", f.master);
      cb22.Open();
      Define(cb22, 1, "X");
      Define(cb22, 2, "C");
      Define(cb22, 3, "A");
      Define(cb22, 4, "A");
      Define(cb22, 5, "X");
      Define(cb22, 6, "A");
      // The one field with a formula: on row 1 field 3 holds 2.50, so field 7 should come to 5.
      Define(cb22, 7, "A", "[7]=[3]*2");
      for (int no = 8; no <= kFields; ++no) Define(cb22, no, "X");
    }
    const std::pair<const char*, const char*> roles[] = {{"IV00", "F1"}, {"IV01", "F2"}, {"IV04", "F3"},
                                                         {"IV44", "F4"}, {"IV36", "F5"}, {"IV40", "F6"}};
    // TextRole returns a pointer that is written through, so each code listed must be one it
    // knows.
    for (const auto& [code, field] : roles) *vyr::Global.Roles.TextRole(code) = field;
    vyr::datafile::MakeWorkTables(f.work, false, false);
    vyr::Table item("Item", f.work);
    item.Open();
    // One transaction around all the appends avoids a commit per row. It is committed before the
    // fixture is returned, so RawWalks sees the rows through its own connection.
    vyr::FindDatabase(f.work)->StartTransaction();
    for (int r = 1; r <= kRows; ++r) {
      item.Append();
      item.FieldByName("F1").SetAsString(std::to_string(r));
      // Row 6, for example, gets F2 "7SETS", F3 "7.50" and F4 "60". F6 and F7 are left unset here;
      // they are the columns RawWalks rewrites.
      item.FieldByName("F2").SetAsString(std::to_string(r % 7 + 1) + (r % 3 == 0 ? "SETS" : "PCS"));
      item.FieldByName("F3").SetAsString(std::to_string(r % 100 + 1) + ".50");
      item.FieldByName("F4").SetAsString(std::to_string(r * 10));
      item.FieldByName("F5").SetAsString("5%");
      for (int c = 8; c <= kFields; ++c)
        item.FieldByName("F" + std::to_string(c)).SetAsString("\xB3\xF8\xC3\xF6" + std::to_string(c));
      item.Post();
    }
    vyr::FindDatabase(f.work)->Commit();
    return f;
  }();
  return fixture;
}

// Every run opens new cursors and a new editor. The editor keeps pointers to the CB22 and Entry
// tables, and the sums and the formula are built on the editor, so the declarations must stay in
// this order.
void RunSum(const SumFixture& f) {
  vyr::Table item("Item", f.work), cb22("CB22", f.master), entry("Entry", f.work);
  item.Open();
  cb22.Open();
  entry.Open();
  vyr::BodyEditor editor(item, "I", "F1");
  editor.FieldDefs = &cb22;
  editor.EntryTable = &entry;
  editor.Switches.Set("FI10", 0, true);
  vyr::SumTotals sums(editor);
  sums.ShowMessages = false;
  sums.HeadlessRun = true;
  vyr::BodyFormula formula(editor);
  vyr::SumTotalPass(sums, formula);
}

void RawWalks(const SumFixture& f) {
  sqlite3* raw = nullptr;
  sqlite3_open((vyr::ToFsPath(f.work) / vyr::kFolderDatabaseFile).c_str(), &raw);
  // The rowid takes column 0, so field Fn is read at column n without an offset.
  std::string select = "SELECT rowid";
  for (int c = 1; c <= kFields; ++c) select += ", F" + std::to_string(c);
  select += " FROM Item ORDER BY VyrOrder";
  sqlite3_stmt* walk = nullptr;
  sqlite3_stmt* update = nullptr;
  sqlite3_prepare_v2(raw, select.c_str(), -1, &walk, nullptr);
  sqlite3_prepare_v2(raw, "UPDATE Item SET F6 = ?, F7 = ? WHERE rowid = ?", -1, &update, nullptr);
  sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
  std::size_t bytes = 0;
  for (int pass = 0; pass < kWalks; ++pass) {
    // Rewinds the walk for the next pass; on the first pass there is nothing to rewind.
    sqlite3_reset(walk);
    while (sqlite3_step(walk) == SQLITE_ROW) {
      for (int c = 1; c <= kFields; ++c) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(walk, c));
        if (text != nullptr) bytes += vyr::Utf8ToBig5(text).size();
      }
      // Only the first two passes write. With 5,000 rows that makes 45,000 row reads and 10,000
      // updates.
      if (pass < kUpdates) {
        // The running total changes the value from row to row: 12,345 bytes so far writes "345".
        const std::string value = vyr::Big5ToUtf8(std::to_string(bytes % 1000));
        sqlite3_bind_text(update, 1, value.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(update, 2, value.c_str(), -1, SQLITE_TRANSIENT);
        // The rowid comes from the row the walk still stands on. The update leaves VyrOrder alone,
        // so the order of the walk holds.
        sqlite3_bind_int64(update, 3, sqlite3_column_int64(walk, 0));
        sqlite3_step(update);
        sqlite3_reset(update);
      }
    }
  }
  // Undoing the updates gives each repeat the same rows and leaves the shared fixture as it was.
  // Both statements are finalized before the close, which would otherwise refuse.
  sqlite3_exec(raw, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_finalize(walk);
  sqlite3_finalize(update);
  sqlite3_close(raw);
  // Using the total keeps the compiler from dropping the conversions that feed it.
  benchmark::DoNotOptimize(bytes);
}

void BM_SumTotalPass(benchmark::State& state) {
  const SumFixture& f = TheFixture();
  // This untimed-by-BestSeconds pass goes first, so the measured runs start from rows that a pass
  // has already worked through.
  for (auto _ : state) RunSum(f);
  const double pass = vyr::bench::BestSeconds([&f] { RunSum(f); });
  const double raw = vyr::bench::BestSeconds([&f] { RawWalks(f); });
  // A pass of 0.6 s against walks of 0.3 s gives 2.00. The aim is only printed; a higher ratio
  // does not fail the run.
  state.counters["vs_raw_walks"] = pass / raw;
  std::printf("sum pass %.3f s, raw walks %.3f s, ratio %.2f (aim <= 3)\n", pass, raw, pass / raw);
}
BENCHMARK(BM_SumTotalPass)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
