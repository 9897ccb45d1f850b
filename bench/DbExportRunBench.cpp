// The header engine of the database export: a format of twenty fields over
// 2,000 data files into a CSV target, against loading the same files and
// writing the same values with one prepared select and fprintf, in the same
// run ("vs_raw"). Each data file is a prepared work database copied into the
// load folder, for both sides alike.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <unistd.h>

#include <cstdio>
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

constexpr int kFiles = 2000;
constexpr int kFields = 20;

struct DbExportFixture {
  std::string Base;
  std::string Template;  // the work database every data file loads as
  std::string LoadFolder;
  std::string Target;
  std::string RawTarget;
  std::vector<vyr::DbExportFileRow> Files;
};

std::string EntryText(int field) { return "\xB3\xF8\xC3\xF6 VALUE " + std::to_string(field * 37); }

const DbExportFixture& TheDbExportFixture() {
  static const DbExportFixture fixture = [] {
    const auto base =
        std::filesystem::temp_directory_path() / ("vyr-bench-" + std::to_string(::getpid())) / "dbexport";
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
      vyr::Table table("Entry", f.Template);
      table.Open();
      for (int field = 1; field <= kFields; ++field) {
        table.Append();
        table.FieldByName("EntryNo").SetAsInteger(10000 + field);
        table.FieldByName("Data").SetAsString(EntryText(field));
        table.Post();
      }
    }
    vyr::CloseAllDatabases();
    vyr::DatabaseParams main;
    main.Folder = f.Base + "main/";
    vyr::RegisterDatabase("VYR", main);
    vyr::RegisterCommonTables();
    for (const char* name : {"JRWForm", "FileMgr"})
      vyr::FindDatabase("VYR")->CreateTable(*vyr::TableCatalogue().Find(name));
    vyr::Table format("JRWForm", "VYR");
    format.Open();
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
    for (int file = 0; file < kFiles; ++file)
      f.Files.push_back({f.Base + "files/", "F" + std::to_string(file), "OP", "CUST", "E", "", ""});
    return f;
  }();
  return fixture;
}

bool CopyTemplateInto(const DbExportFixture& f, const std::string& folder) {
  std::error_code error;
  return std::filesystem::copy_file(f.Template + vyr::kFolderDatabaseFile, folder + vyr::kFolderDatabaseFile,
                                    std::filesystem::copy_options::overwrite_existing, error);
}

bool RunDbExport(const DbExportFixture& f) {
  vyr::TExportDBaseEntry format;
  format.Code = "BENCH";
  format.DBType = static_cast<int>(vyr::ExportTargetKind::Csv);
  format.DBClear = true;
  vyr::DbExportRunRequest request;
  request.Target = f.Target;
  request.Files = f.Files;
  request.LoadFolder = f.LoadFolder;
  request.LoadDataFile = [&f](const std::string&, const std::string& folder) {
    return CopyTemplateInto(f, folder);
  };
  const vyr::DbExportReport report = vyr::ExportHeaderFormat(format, request);
  return report.Written == kFiles;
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
    sqlite3* raw = nullptr;
    sqlite3_open((f.LoadFolder + vyr::kFolderDatabaseFile).c_str(), &raw);
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(raw, "SELECT Data FROM Entry ORDER BY EntryNo", -1, &select, nullptr);
    bool first = true;
    while (sqlite3_step(select) == SQLITE_ROW) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
      const std::string value =
          text ? vyr::Utf8ToBig5(std::string_view(text, sqlite3_column_bytes(select, 0))) : "";
      std::fprintf(out, first ? "\"%s\"" : ",\"%s\"", value.c_str());
      first = false;
    }
    std::fprintf(out, "\r\n");
    sqlite3_finalize(select);
    sqlite3_close(raw);
  }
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
  const double raw = BestSeconds([&] { RawDbExport(f); });
  const double ours = BestSeconds([&] { RunDbExport(f); });
  state.counters["vs_raw"] = ours / raw;
}
BENCHMARK(DbExportHeaderToCsv)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
