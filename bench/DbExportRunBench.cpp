// The header engine of the database export: a format of twenty fields over
// 2,000 data files into a CSV target and into a MariaDB table, against
// loading the same files and writing the same values with one prepared select
// and fprintf (or one prepared insert), in the same run ("vs_raw"). Each data
// file is a prepared work database copied into the load folder, for both
// sides alike.
#include <benchmark/benchmark.h>
#include <mysql.h>
#include <sqlite3.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "BenchTiming.h"
#include "common/Global.h"
#include "common/tables/CommonTables.h"
#include "exchange/dbexport/HeaderDbExport.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/SqliteEngine.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"

namespace {

// RunDbExport compares the report's written count with this number, so a run that writes 1,999
// files counts as failed.
constexpr int kFiles = 2000;
// Sets the entries in the template, the rows of the format and the columns of both raw targets,
// which must agree: entry numbers 10001 to 10020 feed FIELD1 to FIELD20.
constexpr int kFields = 20;

// Paths and file rows shared by the benchmarks. Folder texts end with "/" because file names are
// appended to them directly.
struct DbExportFixture {
  std::string Base;
  std::string Template;  // the work database every data file loads as
  std::string LoadFolder;
  std::string Target;
  std::string RawTarget;
  std::vector<vyr::DbExportFileRow> Files;
};

// Field 1 ends in "VALUE 37" and field 20 in "VALUE 740", so the longest text is 14 bytes and fits
// the 30 characters of the format and of RAWOUT. It holds no quote mark, so the raw CSV writer can
// print it without escaping.
std::string EntryText(int field) { return "\xB3\xF8\xC3\xF6 VALUE " + std::to_string(field * 37); }

// Built once, on the first call, and then shared. The benchmarks call it before their timed loop,
// which keeps the setup out of the figures.
const DbExportFixture& TheDbExportFixture() {
  static const DbExportFixture fixture = [] {
    const auto base =
        std::filesystem::temp_directory_path() / ("vyr-bench-" + std::to_string(::getpid())) / "dbexport";
    // Clears what an earlier process with the same id may have left, so the tables below are
    // created in empty folders.
    std::filesystem::remove_all(base);
    for (const char* folder : {"template", "load", "main", "files"})
      std::filesystem::create_directories(base / folder);
    DbExportFixture f;
    f.Base = base.string() + "/";
    f.Template = f.Base + "template/";
    f.LoadFolder = f.Base + "load/";
    f.Target = f.Base + "out.CSV";
    f.RawTarget = f.Base + "raw.csv";
    vyr::TableDef entry;
    entry.Name = "Entry";
    entry.Field("EntryNo", vyr::FieldKind::Integer).Field("Data", vyr::FieldKind::Memo).PrimaryKey("EntryNo");
    vyr::FindDatabase(f.Template)->CreateTable(entry);
    {
      // The enclosing braces end this cursor's life before the databases are closed below.
      vyr::Table table("Entry", f.Template);
      table.Open();
      for (int field = 1; field <= kFields; ++field) {
        table.Append();
        table.FieldByName("EntryNo").SetAsInteger(10000 + field);
        table.FieldByName("Data").SetAsString(EntryText(field));
        table.Post();
      }
    }
    // CopyTemplateInto copies the database file alone, so the template is closed first: pages
    // SQLite still kept in a side file would be missing from the copies.
    vyr::CloseAllDatabases();
    vyr::DatabaseParams main;
    main.Folder = f.Base + "main/";
    vyr::RegisterDatabase("VYR", main);
    // Must come before the catalogue lookups below, whose results are dereferenced directly.
    vyr::RegisterCommonTables();
    for (const char* name : {"JRWForm", "FileMgr"})
      vyr::FindDatabase("VYR")->CreateTable(*vyr::TableCatalogue().Find(name));
    vyr::Table format("JRWForm", "VYR");
    format.Open();
    // One format row per entry: row 1 takes entry 10001 into FIELD1, row 20 takes 10020 into
    // FIELD20. The code "BENCH" is the one RunDbExport asks for.
    for (int field = 1; field <= kFields; ++field) {
      format.Append();
      format.FieldByName("Code").SetAsString("BENCH");
      format.FieldByName("SEQ").SetAsInteger(field);
      format.FieldByName("DataType").SetAsString("E");
      format.FieldByName("DataFrom").SetAsString(std::to_string(10000 + field));
      format.FieldByName("FieldName").SetAsString("FIELD" + std::to_string(field));
      format.FieldByName("FieldType").SetAsString("A");
      format.FieldByName("FieldLength").SetAsInteger(30);
      format.Post();
    }
    // Names F0 to F1999. No such files are written to disk, since the load callback copies the
    // template whatever name it is given.
    for (int file = 0; file < kFiles; ++file)
      f.Files.push_back(
          {f.Base + "files/", "F" + std::to_string(file), "OP", "CUST", "E", "", "", "", "FileMgr"});
    return f;
  }();
  return fixture;
}

// Replaces the database in the folder with a fresh template. With the error_code overload a failed
// copy returns false instead of throwing.
bool CopyTemplateInto(const DbExportFixture& f, const std::string& folder) {
  std::error_code error;
  return std::filesystem::copy_file(f.Template + vyr::kFolderDatabaseFile, folder + vyr::kFolderDatabaseFile,
                                    std::filesystem::copy_options::overwrite_existing, error);
}

bool RunDbExport(const DbExportFixture& f, vyr::ExportTargetKind kind = vyr::ExportTargetKind::Csv,
                 const std::string& alias = {}) {
  vyr::TExportDBaseEntry format;
  format.Code = "BENCH";
  format.DBType = static_cast<int>(kind);
  format.DBAlias = alias;
  format.DBClear = true;
  vyr::DbExportRunRequest request;
  // For CSV the target is a file path; for MariaDB it is a table name, looked for in the database
  // behind the alias.
  request.Target = kind == vyr::ExportTargetKind::Csv ? f.Target : "BENCHOUT";
  request.Files = f.Files;
  request.LoadFolder = f.LoadFolder;
  // Ignores the file's name and uses the same copy as the raw baselines, so loading costs both
  // sides alike.
  request.LoadDataFile = [&f](const std::string&, const std::string& folder) {
    return CopyTemplateInto(f, folder);
  };
  const vyr::DbExportReport report = vyr::ExportHeaderFormat(format, request);
  return report.Written == kFiles;
}

// The entries of the data file loaded in folder, in order, as Big5 texts.
template <class Use>
void ReadLoadedEntries(const std::string& folder, Use use) {
  sqlite3* raw = nullptr;
  sqlite3_open((folder + vyr::kFolderDatabaseFile).c_str(), &raw);
  sqlite3_stmt* select = nullptr;
  // The order matters: callers take the row's position as the field's, so entry 10001 arrives as
  // field 0.
  sqlite3_prepare_v2(raw, "SELECT Data FROM Entry ORDER BY EntryNo", -1, &select, nullptr);
  for (int field = 0; sqlite3_step(select) == SQLITE_ROW; ++field) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
    // The text pointer lasts only until the next step, so it is converted to a string of its own
    // here. A NULL entry becomes an empty text.
    use(field, text ? vyr::Utf8ToBig5(std::string_view(text, sqlite3_column_bytes(select, 0))) : "");
  }
  // The statement goes first, because sqlite3_close refuses a connection with open statements. The
  // connection must be gone before the next copy overwrites the file.
  sqlite3_finalize(select);
  sqlite3_close(raw);
}

// The baseline: each file loaded the same way, its entries read with one
// prepared select and written as one quoted CSV line by fprintf.
void RawDbExport(const DbExportFixture& f) {
  std::FILE* out = std::fopen(f.RawTarget.c_str(), "wb");
  for (int field = 1; field <= kFields; ++field)
    std::fprintf(out, field == 1 ? "\"FIELD%d\"" : ",\"FIELD%d\"", field);
  std::fprintf(out, "\r\n");
  for (std::size_t file = 0; file < f.Files.size(); ++file) {
    CopyTemplateInto(f, f.LoadFolder);
    ReadLoadedEntries(f.LoadFolder, [out](int field, const std::string& value) {
      std::fprintf(out, field == 0 ? "\"%s\"" : ",\"%s\"", value.c_str());
    });
    std::fprintf(out, "\r\n");
  }
  // Closing flushes the buffered output, so the last writes fall inside the measured time.
  std::fclose(out);
}

using vyr::bench::BestSeconds;

// "vs_raw": best of five exports over best of five raw load-and-print runs.
void DbExportHeaderToCsv(benchmark::State& state) {
  const DbExportFixture& f = TheDbExportFixture();
  for (auto _ : state) {
    if (!RunDbExport(f)) state.SkipWithError("the export failed");
  }
  state.SetItemsProcessed(state.iterations() * kFiles);
  // Measured after the loop, when the load folder and its files are already in use, so neither
  // side pays for a first run.
  const double raw = BestSeconds([&] { RawDbExport(f); });
  const double ours = BestSeconds([&] { RunDbExport(f); });
  // Below 1 the export is faster than the baseline; 3 s against 2 s gives 1.5.
  state.counters["vs_raw"] = ours / raw;
}
// One iteration is enough, as the ratio comes from the separate timings after the loop.
BENCHMARK(DbExportHeaderToCsv)->Unit(benchmark::kMillisecond)->Iterations(1);

// The MariaDB baseline: each file loaded the same way and its entries written
// as one row by a prepared insert (UTF-8, as the server keeps them).
void RawDbExportMariaDb(const DbExportFixture& f, MYSQL* raw) {
  // This function is run repeatedly; without the delete, 2,000 more rows would pile up on each
  // run.
  mysql_query(raw, "DELETE FROM RAWOUT");
  MYSQL_STMT* insert = mysql_stmt_init(raw);
  std::string sql = "INSERT INTO RAWOUT VALUES (";
  // Builds twenty placeholders, matching the columns of RAWOUT and the binds below, since the
  // insert names no columns.
  for (int field = 0; field < kFields; ++field) sql += field ? ", ?" : "?";
  sql += ")";
  mysql_stmt_prepare(insert, sql.c_str(), sql.size());
  std::vector<std::string> values(kFields);
  std::vector<unsigned long> lengths(kFields);
  std::vector<MYSQL_BIND> binds(kFields);
  for (std::size_t file = 0; file < f.Files.size(); ++file) {
    CopyTemplateInto(f, f.LoadFolder);
    ReadLoadedEntries(f.LoadFolder, [&values](int field, const std::string& value) {
      // Converted back to UTF-8 to match the connection's character set. The check keeps an extra
      // entry from writing past the vector.
      if (field < kFields) values[static_cast<std::size_t>(field)] = vyr::Big5ToUtf8(value);
    });
    // Bound anew for each file, because assigning a value may move the string's storage and change
    // its length.
    for (std::size_t i = 0; i < binds.size(); ++i) {
      std::memset(&binds[i], 0, sizeof binds[i]);
      binds[i].buffer_type = MYSQL_TYPE_STRING;
      binds[i].buffer = values[i].data();
      binds[i].buffer_length = values[i].size();
      lengths[i] = values[i].size();
      binds[i].length = &lengths[i];
    }
    mysql_stmt_bind_param(insert, binds.data());
    // No transaction is opened, so under the server's default autocommit each row is committed on
    // its own and that cost is part of the baseline.
    mysql_stmt_execute(insert);
  }
  mysql_stmt_close(insert);
}

// The same run into a table of the test server, when one is running.
void DbExportHeaderToMariaDb(benchmark::State& state) {
  const DbExportFixture& f = TheDbExportFixture();
  const char* socket = std::getenv("VYR_TEST_MARIADB_SOCKET");
  // An empty variable counts as unset. Returning here leaves before a connection is made.
  if (!socket || !*socket) {
    state.SkipWithError("MariaDB half skipped: no test server (VYR_TEST_MARIADB_SOCKET unset)");
    return;
  }
  MYSQL* raw = mysql_init(nullptr);
  if (!mysql_real_connect(raw, nullptr, "root", nullptr, nullptr, 0, socket, 0)) {
    // The message belongs to the connection, so it is read before the close.
    state.SkipWithError(mysql_error(raw));
    mysql_close(raw);
    return;
  }
  mysql_set_character_set(raw, "utf8mb4");
  // The process id keeps runs going at the same time on one server out of each other's database.
  const std::string database = "vyr_bench_export_" + std::to_string(::getpid());
  mysql_query(raw, ("DROP DATABASE IF EXISTS `" + database + "`").c_str());
  mysql_query(raw, ("CREATE DATABASE `" + database + "` CHARACTER SET utf8mb4 COLLATE utf8mb4_bin").c_str());
  mysql_select_db(raw, database.c_str());
  std::string create = "CREATE TABLE RAWOUT (";
  for (int field = 1; field <= kFields; ++field)
    create += (field > 1 ? ", FIELD" : "FIELD") + std::to_string(field) + " CHAR(30)";
  mysql_query(raw, (create + ") ENGINE=InnoDB").c_str());
  vyr::DatabaseParams params;
  params.Engine = vyr::DatabaseParams::EngineKind::MariaDB;
  params.Socket = socket;
  params.DatabaseName = database;
  params.User = "root";
  // The export reaches the same database through this alias, so BENCHOUT and RAWOUT lie side by
  // side on one server.
  vyr::RegisterDatabase("JRWBENCH", params);

  for (auto _ : state) {
    if (!RunDbExport(f, vyr::ExportTargetKind::MariaDb, "JRWBENCH")) state.SkipWithError("the export failed");
  }
  state.SetItemsProcessed(state.iterations() * kFiles);
  const double rawSeconds = BestSeconds([&] { RawDbExportMariaDb(f, raw); });
  const double ours = BestSeconds([&] { RunDbExport(f, vyr::ExportTargetKind::MariaDb, "JRWBENCH"); });
  state.counters["vs_raw"] = ours / rawSeconds;
  // The alias points at the database dropped next, so it is removed first.
  vyr::UnregisterDatabase("JRWBENCH");
  mysql_query(raw, ("DROP DATABASE IF EXISTS `" + database + "`").c_str());
  mysql_close(raw);
}
BENCHMARK(DbExportHeaderToMariaDb)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
