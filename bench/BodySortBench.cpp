// Sorting a body of 10,000 rows (5,000 items of two rows) by a text field
// against the baseline of the same run: std::stable_sort of its 5,000 keys
// ("vs_key_sort"). Each run sorts the other way round, so every run moves
// every item.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/CommonServices.h"
#include "common/Global.h"
#include "editors/body/BodyEditor.h"
#include "editors/body/BodySort.h"
#include "formats/datafile/WorkTables.h"
#include "formats/masterform/MasterFormTables.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"

#include "BenchTiming.h"

namespace {

// Every item takes two table rows, so changing this count changes the table by twice as much and
// the baseline's key list by the same amount.
constexpr int kItems = 5000;

struct SortFixture {
  std::filesystem::path root;
  std::string master, work;
  std::vector<std::string> keys;
};

// The returned string ends in the path delimiter. The same string is then used for the Global
// paths, the tables and FindDatabase, so they all name the folder alike.
std::string SortFolder(const std::filesystem::path& root, const char* name) {
  std::filesystem::create_directories(root / name);
  return vyr::FromFsPath(root / name) + vyr::kPathDelim;
}

// A key of six letters that spreads the items over the alphabet.
std::string ItemKey(int n) {
  std::string key;
  // The unsigned product wraps modulo 2^32, which scatters neighbouring numbers. Item 1 gives
  // 2654435761, whose remainders by 26 start 3, 3, 4 and make "DDESKP"; item 2 wraps to 1013904226
  // and starts with K.
  unsigned value = static_cast<unsigned>(n) * 2654435761U;
  for (int i = 0; i < 6; ++i, value /= 26) key += static_cast<char>('A' + value % 26);
  return key;
}

const SortFixture& TheSortFixture() {
  // Built once, on the first call. Later calls return the same folders and keys, while the table
  // rows stay as the last sort left them.
  static const SortFixture fixture = [] {
    SortFixture f;
    vyr::ResetGlobalState();
    vyr::InstallCommonServices();
    f.root = std::filesystem::temp_directory_path() / ("vyr-bench-sort-" + std::to_string(::getpid()));
    std::filesystem::remove_all(f.root);
    f.master = SortFolder(f.root, "main");
    f.work = SortFolder(f.root, "data");
    vyr::Global.WorkMainPath = f.master;
    vyr::Global.WorkDataPath = f.work;
    vyr::Global.IEType = vyr::Global.DataIEType = "I";
    vyr::CreateDBTTables(f.master);
    {
      // The body's fields: item number, the text key, a quantity.
      vyr::Table cb22("CB22", f.master);
      // The inner block ends this table object before the work tables are made; RunBodySort opens
      // its own over the same rows.
      cb22.Open();
      for (int no = 1; no <= 3; ++no) {
        cb22.Append();
        cb22.FieldByName("Type").SetAsString("I");
        cb22.FieldByName("FieldNo").SetAsInteger(no);
        cb22.FieldByName("FieldLength").SetAsInteger(16);
        // Only field 2, the one RunBodySort sorts by, gets the attribute X.
        cb22.FieldByName("Attribute").SetAsString(no == 2 ? "X" : "R");
        cb22.Post();
      }
    }
    vyr::datafile::MakeWorkTables(f.work, false, false);
    vyr::Table item("Item", f.work);
    item.Open();
    vyr::FindDatabase(f.work)->StartTransaction();
    for (int n = 1; n <= kItems; ++n) {
      // Keys are kept in item order, so keys[n - 1] belongs to item n and the baseline starts from
      // the same unsorted sequence.
      f.keys.push_back(ItemKey(n));
      item.Append();
      item.FieldByName("F1").SetAsString(std::to_string(n));
      item.FieldByName("F2").SetAsString(f.keys.back());
      item.FieldByName("F3").SetAsString("12 PCS");
      item.Post();
      // The second row leaves F1 and F2 unset. It has no number or key of its own and belongs to
      // the item above it.
      item.Append();
      item.FieldByName("F3").SetAsString("CONTINUED");
      item.Post();
    }
    vyr::FindDatabase(f.work)->Commit();
    return f;
  }();
  return fixture;
}

void RunBodySort(const SortFixture& f, bool ascending) {
  vyr::Table item("Item", f.work), cb22("CB22", f.master);
  item.Open();
  cb22.Open();
  vyr::BodyEditor editor(item, "I", "F1");
  // The editor holds a pointer to cb22, which is declared earlier and so outlives it.
  editor.FieldDefs = &cb22;
  editor.ShowMessages = false;
  vyr::SortBodyRows(editor, "F2", ascending);
}

void BM_BodySort(benchmark::State& state) {
  const SortFixture& f = TheSortFixture();
  // The flag carries over from the loop into BestSeconds, which captures it by reference. After
  // the single ascending run the first call there sorts descending; restarting at true would sort
  // rows already in order.
  bool ascending = true;
  for (auto _ : state) {
    RunBodySort(f, ascending);
    ascending = !ascending;
  }
  const double sort = vyr::bench::BestSeconds([&] {
    RunBodySort(f, ascending);
    ascending = !ascending;
  });
  const double keys = vyr::bench::BestSeconds([&f] {
    // A fresh copy for each call, since sorting in place would hand later calls sorted input. The
    // baseline's time therefore includes the copying.
    std::vector<std::string> copy = f.keys;
    std::stable_sort(copy.begin(), copy.end());
    benchmark::DoNotOptimize(copy.data());
  });
  state.counters["vs_key_sort"] = sort / keys;
  std::printf("body sort %.3f s, key sort %.6f s, ratio %.0f\n", sort, keys, sort / keys);
}
BENCHMARK(BM_BodySort)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
