// The customs flat EDI conversion of 20 declarations of 500 items each in
// one press, with the logic check against without it, in the same run
// ("check_ratio"; the aim is within 2).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "BenchTiming.h"
#include "RawItemInsert.h"
#include "common/Global.h"
#include "common/datafile/DataFileHooks.h"
#include "common/datafile/HeaderFields.h"
#include "common/tables/CommonTables.h"
#include "edi/flat/EDIConversion.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/SqliteEngine.h"
#include "platform/db/Table.h"

namespace {

namespace fs = std::filesystem;

// Converts a batch of identical declarations through FlatConversionRun, once with the logic check
// and once without, and reports the ratio. Setup prepares everything once per process: the record
// layout in EDIApp, one declaration's database, the declaration files and the hooks that stand in
// for unpacking. ConvertAll then only builds a request and runs it, so the two modes differ in
// nothing but the Check flag.
constexpr int kDeclarations = 20;
constexpr int kItems = 500;
constexpr int kColumns = 6;

// Row 499 gives "500" in column 0 and "18463.99" in column 1, from 499 * 37 and 499 % 100; the
// remaining columns are texts that differ by row and column.
std::string ConversionCell(int row, int column) {
  if (column == 0) return std::to_string(row + 1);
  if (column == 1) return std::to_string(row * 37 % 100000) + "." + std::to_string(row % 100);
  return "\xB3\xF8\xC3\xF6" + std::to_string(row) + "-" + std::to_string(column);
}

// Opens the layout table anew for each row, so the database has to be registered and EDIApp
// created before the first call.
void AddRow(const std::string& code, int seq, const char* attribute, int length, const std::string& fix,
            const char* type, int fieldNo, const char* check) {
  vyr::Table layout("EDIApp");
  layout.Open();
  layout.Append();
  layout.FieldByName("EDINo").SetAsString(code);
  layout.FieldByName("RecName").SetAsString("01");
  layout.FieldByName("SEQ").SetAsInteger(seq);
  layout.FieldByName("Attribute").SetAsString(attribute);
  layout.FieldByName("Length").SetAsInteger(length);
  layout.FieldByName("FixString").SetAsString(fix);
  layout.FieldByName("Type").SetAsString(type);
  layout.FieldByName("FieldNo").SetAsInteger(fieldNo);
  layout.FieldByName("LogicalCheck").SetAsString(check);
  layout.Post();
}

struct ConversionSetup {
  std::string Root, Files, Edi, Prepared;
};

const ConversionSetup& Setup() {
  // Initialised on the first call only; later calls return the same paths, and the global roles
  // and hooks set here stay in force.
  static const ConversionSetup setup = [] {
    ConversionSetup s;
    const fs::path base = fs::temp_directory_path() / ("vyr-bench-conversion-" + std::to_string(::getpid()));
    fs::remove_all(base);
    s.Root = base.string() + "/";
    s.Files = s.Root + "files/";
    s.Edi = s.Root + "edi/";
    s.Prepared = s.Root + "prepared/";
    // Each path ends in a slash, since file names are appended to it as plain text.
    for (const std::string& f : {s.Root + "main/", s.Files, s.Edi, s.Prepared, s.Root + "Source/"})
      fs::create_directories(f);
    vyr::RegisterCommonTables();
    vyr::DatabaseParams params;
    params.Folder = s.Root + "main/";
    vyr::RegisterDatabase("VYR", params);
    auto db = vyr::FindDatabase("");
    for (const char* table : {"EDIApp", "FileMgr"}) db->CreateTable(*vyr::TableCatalogue().Find(table));
    // A header record and an item record of the item number, the TWD FOB
    // value and four texts, each field with its rule.
    AddRow("5203S", 10, "X", 13, "T1", "", 0, "");
    // Entry field 5 is the 14-character number written to the Entry table further down, and the
    // length here matches it. The same 5 is set in the roles, so the three places go together.
    AddRow("5203S", 20, "A", 14, "", "E", 5, "5203S901");
    AddRow("5203S", 30, "E", 0, "", "", 0, "");
    AddRow("5203S", 40, "R", 2, "IT", "I", 0, "");
    // Type "I" rows take their field numbers from the Item columns: 1 is the item number, whose
    // largest value, 500, fits the length of 4.
    AddRow("5203S", 50, "N", 4, "4", "I", 1, "5203S018");
    AddRow("5203S", 60, "N", 12, "12.2", "I", 2, "5203S043");
    // Fields 3 to 6 land on sequence numbers 90 to 120, after the amount at 60 and before the
    // closing row at 200.
    for (int f = 3; f <= kColumns; ++f) AddRow("5203S", 60 + f * 10, "A", 20, "", "I", f, "5203S091");
    AddRow("5203S", 200, "E", 0, "", "", 0, "");

    vyr::TableDef item;
    item.Name = "Item";
    for (int c = 1; c <= kColumns; ++c) item.Field("F" + std::to_string(c), vyr::FieldKind::String, 30);
    vyr::FindDatabase(s.Prepared)->CreateTable(item);
    vyr::TableDef entry;
    entry.Name = "Entry";
    entry.Field("EntryNo", vyr::FieldKind::Integer).Field("Data", vyr::FieldKind::Memo).PrimaryKey("EntryNo");
    vyr::FindDatabase(s.Prepared)->CreateTable(entry);
    {
      // The inner block ends the table object's life before all databases are closed below.
      vyr::Table header("Entry", s.Prepared);
      header.Open();
      vyr::WriteEntryField(header, 5, "AABB1512300001");
    }
    // Closed before the raw handle opens the same file to insert the items.
    vyr::CloseAllDatabases();
    sqlite3* raw = nullptr;
    sqlite3_open((s.Prepared + vyr::kFolderDatabaseFile).c_str(), &raw);
    // Here each item is a single row, so 500 rows make 500 items.
    bench::RawInsertItemRows(raw, kItems, kColumns, ConversionCell);
    sqlite3_close(raw);
    *vyr::Global.Roles.TextRole("IV00") = "F1";
    vyr::Global.Roles.EY[39] = 5;
    vyr::Global.WorkSourcePath = s.Root + "Source/";
    // The files are created empty; their content comes from the hook below, which copies the
    // prepared database instead of reading them.
    for (int d = 0; d < kDeclarations; ++d)
      if (FILE* file = std::fopen((s.Files + "D" + std::to_string(d) + ".DBD").c_str(), "w"))
        std::fclose(file);
    // Unpacking is the same copy of the prepared declaration in both runs (one
    // number, so the file keeps its newest copy after each de-duplication).
    vyr::InstallHook(&vyr::DataFileHooks::MakeWorkTables,
                     [](const std::string&, bool, bool) { return true; });
    // The folder path is captured by value because the hook outlives the local setup object it is
    // taken from.
    vyr::InstallHook(&vyr::DataFileHooks::ReadDBDToFolder,
                     [prepared = s.Prepared](const std::string&, const std::string& folder, bool, bool) {
                       // Open connections are dropped before the copy, since the file about to be
                       // overwritten may be the one a previous declaration was read from.
                       vyr::CloseAllDatabases();
                       fs::copy_file(prepared + vyr::kFolderDatabaseFile, folder + vyr::kFolderDatabaseFile,
                                     fs::copy_options::overwrite_existing);
                       return true;
                     });
    return s;
  }();
  return setup;
}

// Returns the memo's size, which gives the caller a result to hand to DoNotOptimize.
std::size_t ConvertAll(bool check) {
  const ConversionSetup& s = Setup();
  vyr::ConversionRequest request;
  // The entry begins with the code under which AddRow stored the layout, and the output removed
  // below bears the same code.
  request.MessageEntry = "5203S Sea export";
  request.Check = check;
  request.EDIFolderChoice = s.Edi;
  // Names run from D0 to D19 without extension, matching the files made in Setup.
  for (int d = 0; d < kDeclarations; ++d) request.Rows.push_back({s.Files, "D" + std::to_string(d), "OP"});
  // Takes away the previous run's output so that each conversion starts without one; a missing
  // file is no error.
  fs::remove(s.Edi + "5203S.TXT");
  vyr::FlatConversionRun run;
  run.ConvertSelectedFiles(request);
  return run.Memo.size();
}

void FlatConversionCheckedAndPlain(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ConvertAll(true));
  state.SetItemsProcessed(state.iterations() * kDeclarations);
  // By now the loop above has already made the fixture, so neither side of the ratio includes
  // building it.
  const double plain = vyr::bench::BestSeconds([] { ConvertAll(false); });
  const double checked = vyr::bench::BestSeconds([] { ConvertAll(true); });
  // A checked run of 30 ms over a plain one of 20 ms would give 1.5.
  state.counters["check_ratio"] = checked / plain;
  std::printf(
      "flat EDI conversion of %d declarations of %d items: checked %.1f ms, plain %.1f ms, ratio %.2f\n",
      kDeclarations, kItems, checked * 1000, plain * 1000, checked / plain);
}
BENCHMARK(FlatConversionCheckedAndPlain)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
