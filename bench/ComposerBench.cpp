// The page composer against raw SQLite in the same run: 100 pages of a
// single-line form of 20 fields (4,000 item rows) composed with real font
// metrics, against reading the same item rows and inserting the same page
// rows with one prepared statement in one transaction ("vs_raw", aim <= 3);
// and 100 pages of a declaration form whose goods names wrap (1,000 items of
// four rows) against the same raw work ("vs_raw", aim <= 4). Its goods-name
// field holds 40 characters, so a name of 35 wraps at the form's 30 as on a
// real declaration; a field of 8 would cut the names before the composer
// saw them. The 100 composed pages written to PDF by the composer's writer
// against a bare QPdfWriter drawing the same texts ("vs_qpdfwriter", aim <=
// 3). Each ratio is the median of runs in turns; the two forms also print
// the ratio of processor times, both sides' medians, to see how each grows,
// and each side's page faults a run. The composing turns start from a
// trimmed heap (ColdHeapSeconds): otherwise where earlier runs left the heap
// decided which side paid for faulting its memory in.
// VYR_BENCH_SIZE multiplies the items and so the pages.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QFont>
#include <QPainter>
#include <QPdfWriter>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/CommonServices.h"
#include "common/Global.h"
#include "formats/datafile/WorkTables.h"
#include "formats/masterform/MasterFormTables.h"
#include "platform/db/Database.h"
#include "platform/db/SqliteEngine.h"
#include "platform/db/Table.h"
#include "platform/report/render/QtTextMeasurer.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "print/composer/FormPageComposer.h"
#include "print/composer/render/QtComposerGraphics.h"
#include "print/preview/ComposedPageWalk.h"

#include "BenchGui.h"
#include "BenchTiming.h"

namespace {

const int kRows = 4000 * vyr::bench::BenchSizeFactor();
const int kPages = 100 * vyr::bench::BenchSizeFactor();
constexpr int kFields = 20;
// The goods name's field (F2): wide enough for the names to reach the wrap.
constexpr int kGoodsNameLength = 40;

struct Fixture {
  std::filesystem::path root;
  std::string master, work, declarationWork;
};

std::string FolderIn(const std::filesystem::path& root, const char* name) {
  const auto folder = root / name;
  std::filesystem::create_directories(folder);
  return vyr::FromFsPath(folder) + vyr::kPathDelim;
}

void AppendRow(vyr::Table& table, const std::vector<std::pair<const char*, std::string>>& texts,
               const std::vector<std::pair<const char*, double>>& numbers) {
  table.Append();
  for (const auto& [name, value] : texts) table.FieldByName(name).SetAsString(value);
  for (const auto& [name, value] : numbers) table.FieldByName(name).SetAsFloat(value);
  table.Post();
}

// Form BENCH: A4, its body at 40 mm, 200 mm of five-millimetre lines (40
// rows a page), the 20 item fields side by side.
// One A4 form row of the bench master form; forms differ in body height and
// body print mode.
void AppendBenchForm(vyr::Table& cb20, int formNo, const char* name, double bodyHeight, const char* printMode,
                     bool joinBrand = false) {
  cb20.Append();
  cb20.FieldByName("FormNo").SetAsInteger(formNo);
  cb20.FieldByName("FormName").SetAsString(name);
  cb20.FieldByName("FormDesc").SetAsString(name);
  cb20.FieldByName("FormWidth").SetAsFloat(210);
  cb20.FieldByName("FormHeight").SetAsFloat(297);
  cb20.FieldByName("BodyHeight").SetAsFloat(bodyHeight);
  cb20.FieldByName("LineHeight").SetAsFloat(5);
  cb20.FieldByName("TitleType").SetAsString("1");
  cb20.FieldByName("TailerType").SetAsString("E");
  cb20.FieldByName("FormType").SetAsString("I");
  cb20.FieldByName("BodyPrintMode").SetAsString(printMode);
  cb20.FieldByName("PrintForm").SetAsBoolean(true);
  if (joinBrand) cb20.FieldByName("AddBrand").SetAsInteger(1);
  cb20.Post();
}

void MakeMasterForm(const std::string& master) {
  vyr::CreateDBTTables(master);
  vyr::Table cb22("CB22", master);
  cb22.Open();
  for (int no = 1; no <= kFields; ++no) {
    AppendRow(cb22,
              {{"Type", "I"}, {"FieldName", "F" + std::to_string(no)}, {"Attribute", "A"}, {"SumMode", "X"}},
              {{"FieldNo", no}, {"FieldLength", no == 2 ? kGoodsNameLength : 8}});
  }
  cb22.Close();
  vyr::Table cb20("CB20", master);
  cb20.Open();
  AppendBenchForm(cb20, 1, "BENCH", 200, "1");
  cb20.Close();
  vyr::Table cb23("CB23", master);
  cb23.Open();
  AppendRow(cb23, {{"Type", "I"}, {"Attribute", "B"}, {"FontName", "Courier New"}},
            {{"FormNo", 1}, {"SEQ", 1}, {"EntryNo", 1}, {"VPos", 40}, {"HPos", 5}});
  cb23.Close();
  vyr::Table cb24("CB24", master);
  cb24.Open();
  for (int no = 1; no <= kFields; ++no) {
    AppendRow(cb24, {{"Type", "I"}, {"FontName", "Courier New"}},
              {{"FormNo", 1},
               {"EntryNo", 1},
               {"SEQ", no + 1},
               {"FieldNo", no},
               {"HPos", 5 + (no - 1) * 10},
               {"PrintWidth", 0},
               {"FontSize", 9}});
  }
  // Form DECL: the declaration layout on the four-line grid, the goods name
  // joined with the brand (field 3) and wrapped at 30 characters down the
  // item's rows, eight more fields on the item's first line.
  cb20.Open();
  AppendBenchForm(cb20, 2, "DECL", 198, "3", true);
  cb20.Close();
  cb23.Open();
  AppendRow(cb23, {{"Type", "I"}, {"Attribute", "B"}, {"FontName", "Courier New"}},
            {{"FormNo", 2}, {"SEQ", 1}, {"EntryNo", 1}, {"VPos", 40}, {"HPos", 5}});
  cb23.Close();
  cb24.Open();
  for (int no = 1; no <= 10; ++no) {
    cb24.Append();
    cb24.FieldByName("Type").SetAsString("I");
    cb24.FieldByName("FontName").SetAsString("Courier New");
    cb24.FieldByName("FormNo").SetAsInteger(2);
    cb24.FieldByName("EntryNo").SetAsInteger(1);
    cb24.FieldByName("SEQ").SetAsInteger(no + 1);
    cb24.FieldByName("FieldNo").SetAsInteger(no);
    cb24.FieldByName("VLine").SetAsInteger(1);
    cb24.FieldByName("HPos").SetAsFloat(no == 1 ? 5 : no == 2 ? 15 : 80 + (no - 3) * 15);
    cb24.FieldByName("PrintWidth").SetAsFloat(no == 2 ? 30 : 0);
    cb24.FieldByName("WordWrap").SetAsBoolean(no == 2);
    cb24.FieldByName("PrintLines").SetAsBoolean(no == 2);
    cb24.FieldByName("FontSize").SetAsInteger(9);
    cb24.Post();
  }
  cb24.Close();
}

// 1,000 items of four rows; the goods name of the first row wraps into two
// lines, which with the second row's line and the brand joined under them
// fill the item's rows without new rows.
void FillDeclarationItems(const std::string& work) {
  vyr::Database& db = *vyr::FindDatabase(work);
  vyr::Table item("Item", work);
  item.Open();
  db.StartTransaction();
  for (int r = 0; r < kRows; ++r) {
    const int itemNo = r / 4 + 1, row = r % 4;
    item.Append();
    if (row == 0) {
      item.FieldByName("F1").SetAsString(std::to_string(itemNo));
      item.FieldByName("F2").SetAsString("GOODS NAME OF ITEM " + std::to_string(itemNo) + " IN TWO LINES");
      for (int c = 3; c <= 10; ++c)
        item.FieldByName("F" + std::to_string(c)).SetAsString("V" + std::to_string(c));
    } else if (row < 2) {
      item.FieldByName("F2").SetAsString("LINE " + std::to_string(row));
    }
    item.Post();
  }
  db.Commit();
  item.Close();
}

void FillItems(const std::string& work) {
  vyr::Database& db = *vyr::FindDatabase(work);
  vyr::Table item("Item", work);
  item.Open();
  db.StartTransaction();
  for (int r = 1; r <= kRows; ++r) {
    item.Append();
    item.FieldByName("F1").SetAsString(std::to_string(r));
    for (int c = 2; c <= kFields; ++c)
      item.FieldByName("F" + std::to_string(c))
          .SetAsString("V" + std::to_string(r % 997) + "-" + std::to_string(c));
    item.Post();
  }
  db.Commit();
  item.Close();
}

const Fixture& TheFixture() {
  static const Fixture fixture = [] {
    Fixture f;
    vyr::bench::EnsureGuiApplication();
    vyr::ResetGlobalState();
    vyr::InstallCommonServices();
    f.root = std::filesystem::temp_directory_path() / ("vyr-bench-composer-" + std::to_string(::getpid()));
    std::filesystem::remove_all(f.root);
    std::filesystem::create_directories(f.root);
    const std::string rootText = vyr::FromFsPath(f.root) + vyr::kPathDelim;
    f.master = FolderIn(f.root, "main");
    f.work = FolderIn(f.root, "data");
    vyr::Global.ProgramPath = rootText;
    vyr::Global.WindowsPath = rootText;
    vyr::Global.WorkRootPath = rootText;
    vyr::Global.WorkMainPath = f.master;
    vyr::Global.WorkDataPath = f.work;
    vyr::Global.WorkPreviewPath = FolderIn(f.root, "preview");
    vyr::Global.WorkProvisionalPath = FolderIn(f.root, "provisional");
    vyr::Global.MasterFormFolder = rootText;
    vyr::Global.MasterFormFile = rootText + "IMP.DBT";
    vyr::Global.LoadedMasterFormPath = vyr::Global.MasterFormFile;
    vyr::Global.OPName = "bench";
    vyr::Global.LocaleCountryCode = "886";
    vyr::Global.DataIEType = "I";
    vyr::Global.Roles.IV[0] = "F1";
    vyr::Global.Roles.IV[3] = "F2";
    vyr::Global.Roles.IV[91] = "F3";  // the brand joined under the goods name
    MakeMasterForm(f.master);
    vyr::datafile::MakeWorkTables(f.work, false, false);
    FillItems(f.work);
    f.declarationWork = FolderIn(f.root, "decl");
    vyr::datafile::MakeWorkTables(f.declarationWork, false, false);
    FillDeclarationItems(f.declarationWork);
    return f;
  }();
  return fixture;
}

// A composer of a form over a work folder (BENCH over the default one),
// with real metrics.
struct BenchComposer {
  BenchComposer(const Fixture& f, const std::string& form, const std::string& work = {}) {
    composer.SourceFormFolder = f.master;
    composer.FormRefList = {form};
    composer.CurrentDataFilePath = vyr::FromFsPath(f.root) + vyr::kPathDelim + "A.DBD";
    if (!work.empty()) composer.SetDataFolder(work);
  }
  vyr::QtTextMeasurer measurer;
  vyr::QtComposerGraphics graphics;
  vyr::FormPageComposer composer{measurer, graphics};
};

int Compose(const Fixture& f, const std::string& form = "BENCH", const std::string& work = {}) {
  BenchComposer bench(f, form, work);
  return bench.composer.ComposePages() ? bench.composer.PageCount() : 0;
}

sqlite3* OpenDb(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  return db;
}

// The page rows one composition writes, and the statement that makes their
// table, read once from a composed page table.
struct PageRows {
  std::vector<std::string> createSql;
  std::vector<std::string> columns;
  std::vector<std::vector<std::string>> rows;
};

const PageRows& ThePageRows(const Fixture& f, const std::string& form = "BENCH",
                            const std::string& work = {}) {
  static std::map<std::string, PageRows> made;
  if (made.count(form)) return made[form];
  made[form] = [&] {
    PageRows p;
    BenchComposer bench(f, form, work);
    vyr::FormPageComposer& composer = bench.composer;
    composer.ComposePages();
    composer.Pages().Close();
    sqlite3* db = OpenDb(vyr::ToFsPath(composer.PageFolder()) / vyr::kFolderDatabaseFile);
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT sql FROM sqlite_master WHERE tbl_name = 'PrevTempView' AND sql IS NOT NULL "
                       "ORDER BY type DESC",
                       -1, &select, nullptr);
    while (sqlite3_step(select) == SQLITE_ROW)
      p.createSql.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)));
    sqlite3_finalize(select);
    sqlite3_prepare_v2(db, "SELECT * FROM PrevTempView", -1, &select, nullptr);
    const int count = sqlite3_column_count(select);
    for (int c = 0; c < count; ++c) p.columns.emplace_back(sqlite3_column_name(select, c));
    while (sqlite3_step(select) == SQLITE_ROW) {
      std::vector<std::string>& row = p.rows.emplace_back();
      for (int c = 0; c < count; ++c) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, c));
        row.emplace_back(text ? text : "");
      }
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
    return p;
  }();
  return made[form];
}

// The baseline: every item row read out of SQLite, then the same page rows
// inserted into a fresh page table with one prepared statement in one
// transaction.
void RawReadAndInsert(const Fixture& f, const PageRows& pages, const std::string& workFolder = {},
                      int fields = kFields) {
  sqlite3* work = OpenDb(vyr::ToFsPath(workFolder.empty() ? f.work : workFolder) / vyr::kFolderDatabaseFile);
  std::string sql = "SELECT F1";
  for (int c = 2; c <= fields; ++c) sql += ", F" + std::to_string(c);
  sql += " FROM Item ORDER BY VyrOrder";
  sqlite3_stmt* select = nullptr;
  sqlite3_prepare_v2(work, sql.c_str(), -1, &select, nullptr);
  std::size_t bytes = 0;
  while (sqlite3_step(select) == SQLITE_ROW) {
    for (int c = 0; c < fields; ++c) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, c));
      bytes += vyr::Utf8ToBig5(text ? text : "").size();
    }
  }
  sqlite3_finalize(select);
  sqlite3_close(work);
  benchmark::DoNotOptimize(bytes);

  const auto folder = f.root / "raw";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  sqlite3* raw = OpenDb(folder / vyr::kFolderDatabaseFile);
  sqlite3_exec(raw, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
  for (const std::string& create : pages.createSql)
    sqlite3_exec(raw, create.c_str(), nullptr, nullptr, nullptr);
  std::string insert = "INSERT INTO PrevTempView (";
  std::string marks;
  for (std::size_t c = 0; c < pages.columns.size(); ++c) {
    insert += (c ? ", \"" : "\"") + pages.columns[c] + "\"";
    marks += c ? ", ?" : "?";
  }
  insert += ") VALUES (" + marks + ")";
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(raw, insert.c_str(), -1, &statement, nullptr);
  sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
  for (const auto& row : pages.rows) {
    for (std::size_t c = 0; c < row.size(); ++c)
      sqlite3_bind_text(statement, static_cast<int>(c) + 1, row[c].data(), static_cast<int>(row[c].size()),
                        SQLITE_TRANSIENT);
    sqlite3_step(statement);
    sqlite3_reset(statement);
  }
  sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_finalize(statement);
  sqlite3_close(raw);
}

void ComposeHundredPages(benchmark::State& state) {
  const Fixture& f = TheFixture();
  const PageRows& pages = ThePageRows(f);
  int composed = 0;
  for (auto _ : state) composed = Compose(f);
  if (composed != kPages)
    state.SkipWithError(
        ("composed " + std::to_string(composed) + " pages, not " + std::to_string(kPages)).c_str());
  state.counters["pages"] = composed;
  state.counters["page_rows"] = static_cast<double>(pages.rows.size());
  vyr::bench::SetPairCounters(state, "vs_raw",
                              vyr::bench::ColdHeapTurns(
                                  7, [&f] { Compose(f); }, [&f, &pages] { RawReadAndInsert(f, pages); }));
}
BENCHMARK(ComposeHundredPages)->Unit(benchmark::kMillisecond)->Iterations(1);

void ComposeHundredDeclarationPages(benchmark::State& state) {
  const Fixture& f = TheFixture();
  const PageRows& pages = ThePageRows(f, "DECL", f.declarationWork);
  int composed = 0;
  for (auto _ : state) composed = Compose(f, "DECL", f.declarationWork);
  if (composed != kPages)
    state.SkipWithError(
        ("composed " + std::to_string(composed) + " pages, not " + std::to_string(kPages)).c_str());
  state.counters["pages"] = composed;
  state.counters["page_rows"] = static_cast<double>(pages.rows.size());
  vyr::bench::SetPairCounters(state, "vs_raw",
                              vyr::bench::ColdHeapTurns(
                                  7, [&f] { Compose(f, "DECL", f.declarationWork); },
                                  [&f, &pages] { RawReadAndInsert(f, pages, f.declarationWork, 10); }));
}
BENCHMARK(ComposeHundredDeclarationPages)->Unit(benchmark::kMillisecond)->Iterations(1);

// The composed pages through the windowless composer's PDF writer: read
// from the page table and drawn as printed.
bool WriteComposedPdf(const std::string& pageFolder, const std::string& file) {
  vyr::ComposedPageWalk walk(pageFolder, 1, 1, -1, [](const std::string&) { return false; });
  std::string error;
  return vyr::WriteComposedPagesToPdf(
      file, [&walk](vyr::ShownPage& page) { return walk.Next(page); }, false, error);
}

// The baseline: the same texts drawn with a bare QPdfWriter.
void WriteBarePdf(const std::vector<vyr::ShownPage>& pages, const std::string& file) {
  QPdfWriter writer(QString::fromStdString(file));
  writer.setResolution(600);
  writer.setPageSize(QPageSize(QPageSize::A4));
  QPainter painter(&writer);
  const double scale = 600.0 / 96;
  for (std::size_t n = 0; n < pages.size(); ++n) {
    if (n > 0) writer.newPage();
    for (const vyr::PageText& text : pages[n].Texts) {
      painter.setFont(QFont(QStringLiteral("Courier New"), 9));
      painter.drawText(QPointF(text.Left * scale, (text.Top + text.Height) * scale),
                       QString::fromStdString(vyr::Big5ToUtf8(text.Text)));
    }
  }
}

void ExportHundredPagesToPdf(benchmark::State& state) {
  const Fixture& f = TheFixture();
  BenchComposer bench(f, "BENCH");
  if (!bench.composer.ComposePages()) {
    state.SkipWithError("composing failed");
    return;
  }
  const std::string folder = bench.composer.PageFolder();
  const std::string own = vyr::FromFsPath(f.root / "own.pdf"), bare = vyr::FromFsPath(f.root / "bare.pdf");
  std::vector<vyr::ShownPage> pages;
  vyr::ComposedPageWalk walk(folder, 1, 1, -1, [](const std::string&) { return false; });
  for (vyr::ShownPage page; walk.Next(page);) pages.push_back(page);
  bool written = false;
  for (auto _ : state) written = WriteComposedPdf(folder, own);
  if (!written || static_cast<int>(pages.size()) != kPages) state.SkipWithError("the PDF was not written");
  state.counters["pages"] = static_cast<double>(pages.size());
  state.counters["vs_qpdfwriter"] =
      vyr::bench::MedianRatio([&] { WriteComposedPdf(folder, own); }, [&] { WriteBarePdf(pages, bare); });
}
BENCHMARK(ExportHundredPagesToPdf)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
