// The XML data import of a generated file of 5,000 items through a
// conversion table of five columns (one wrapped, one a number with its unit
// merged) against reading the same file with pugixml and inserting its rows
// with one prepared statement in one transaction ("vs_pugixml_raw", aim <= 3),
// in the same run: the medians of five turns of each, taken in turn, with
// the ratio of processor times. The databases, their tables and the files
// are made outside the timed parts on both sides. The turns do not start
// from a trimmed heap: on this machine faulting the memory in again would
// cost the baseline three times its own work. With VYR_BENCH_SCALE set it
// also runs at 4 and 16 times the items.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "BenchFolders.h"
#include "BenchTiming.h"
#include "RawItemInsert.h"
#include "exchange/import/xml/XmlDataImport.h"
#include "formats/datafile/WorkTables.h"
#include "platform/db/Database.h"
#include "platform/db/Dialect.h"
#include "platform/db/SqliteEngine.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"

namespace {

constexpr int kXmlItems = 5000;
constexpr int kXmlColumns = 5;

vyr::TableDef XmlItemDef() {
  vyr::TableDef def;
  def.Name = "Item";
  for (int i = 1; i <= kXmlColumns; ++i) def.Field("F" + std::to_string(i), vyr::FieldKind::String, 40);
  def.Field("F999", vyr::FieldKind::String, 5);
  return def;
}

std::string XmlBenchItem(int n) {
  return "<Item><No>" + std::to_string(n + 1) + "</No><Name>STEEL BOLT \xE8\x9E\xBA\xE7\xB5\xB2 M" +
         std::to_string(n % 97) + "</Name><Qty>" + std::to_string(100 + n % 900) +
         " PCS</Qty><Unit>PCS</Unit>" + "<Code>AA" + std::to_string(n % 1000 + 100) + "</Code><Price>" +
         std::to_string(n % 50 + 1) + ".25</Price></Item>\n";
}

// The data file and the conversion table, written once for the turns of a size.
void WriteXmlSource(const std::filesystem::path& folder, int items) {
  std::string data = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Order>\n";
  for (int n = 0; n < items; ++n) data += XmlBenchItem(n);
  data += "</Order>\n";
  std::ofstream(folder / "IN.XML", std::ios::binary) << data;
  std::ofstream(folder / "IN.DTX", std::ios::binary)
      << "<!--\r\n::Type::V\r\n::BeginBody::Item\r\n-->\r\n<Order><Item><No>I1,L</No><Name>I2,W,40</Name>"
         "<Qty>I3,N</Qty><Unit>I3,u</Unit><Code>I4,L</Code><Price>I5,N</Price></Item></Order>\r\n";
}

// One import into a fresh work folder; only the import is timed.
vyr::bench::Timing ImportXmlOnce(const std::filesystem::path& source) {
  const auto root = vyr::bench::FreshScratchFolder("xml-import");
  const std::string work = vyr::FromFsPath(root) + vyr::kPathDelim;
  auto db = vyr::FindDatabase(work);
  db->CreateTable(vyr::datafile::CB22DDefinition());
  db->CreateTable(vyr::datafile::EntryDefinition());
  db->CreateTable(XmlItemDef());
  const std::string from = vyr::FromFsPath(source) + vyr::kPathDelim;
  vyr::ImportContext context = vyr::HeadlessImportContext(work);
  std::string message;
  const vyr::bench::Timing timing = vyr::bench::Seconds(
      [&] { vyr::LoadDTXTree(context, from + "IN.XML", from + "IN.DTX", false, message); });
  db.reset();
  vyr::CloseAllDatabases();
  return timing;
}

// The baseline: the file read with pugixml, the names turned into Big5, the
// quantity and its unit joined, and the rows inserted raw into a fresh
// database made beforehand.
vyr::bench::Timing InsertXmlRawOnce(const std::filesystem::path& source, std::size_t& items) {
  sqlite3* raw = bench::RawScratchDatabase("xml-import-raw", XmlItemDef());
  const std::string file = vyr::FromFsPath(source / "IN.XML");
  const vyr::bench::Timing timing = vyr::bench::Seconds([&] {
    pugi::xml_document document;
    document.load_file(file.c_str());
    std::vector<std::vector<std::string>> rows;
    for (pugi::xml_node item : document.child("Order").children("Item")) {
      rows.push_back({item.child_value("No"), vyr::Utf8ToBig5(item.child_value("Name")),
                      std::string(item.child_value("Qty")) + item.child_value("Unit"),
                      item.child_value("Code"), item.child_value("Price")});
    }
    bench::RawInsertItemRows(raw, static_cast<int>(rows.size()), kXmlColumns, [&](int row, int column) {
      return rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    });
    items = rows.size();
  });
  sqlite3_close(raw);
  return timing;
}

void XmlImport(benchmark::State& state) {
  for (auto _ : state) {
    for (int scale : vyr::bench::ScaleFactors()) {
      const auto source = vyr::bench::FreshScratchFolder("xml-import-source");
      WriteXmlSource(source, kXmlItems * scale);
      std::size_t items = 0;
      const vyr::bench::MedianPair pair = vyr::bench::MedianOfTurns(
          scale == 1 ? 5 : 3, [&] { return ImportXmlOnce(source); },
          [&] { return InsertXmlRawOnce(source, items); });
      const std::string what =
          "xml import x" + std::to_string(scale) + " (" + std::to_string(items) + " items)";
      vyr::bench::PrintRatio(what.c_str(), pair, 3);
      if (scale != 1) continue;
      state.counters["vs_pugixml_raw"] = pair.Ratio();
      state.counters["cpu_ratio"] = pair.CpuRatio();
      state.counters["items"] = static_cast<double>(items);
      state.counters["import_s"] = pair.Ours.Wall;
      state.counters["pugixml_raw_s"] = pair.Base.Wall;
    }
  }
}
BENCHMARK(XmlImport)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
