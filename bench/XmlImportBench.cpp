// The XML data import of a generated file of 5,000 items through a
// conversion table of five columns (one wrapped, one a number with its unit
// merged) against reading the same file with pugixml and inserting its rows
// with one prepared statement in one transaction ("vs_pugixml_raw", aim <= 3),
// in the same run.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "BenchFolders.h"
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

void XmlImport(benchmark::State& state) {
  for (auto _ : state) {
    const auto root = vyr::bench::FreshScratchFolder("xml-import");
    const std::string work = vyr::FromFsPath(root) + vyr::kPathDelim;
    auto db = vyr::FindDatabase(work);
    db->CreateTable(vyr::datafile::CB22DDefinition());
    db->CreateTable(vyr::datafile::EntryDefinition());
    db->CreateTable(XmlItemDef());
    std::string data = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Order>\n";
    for (int n = 0; n < kXmlItems; ++n) data += XmlBenchItem(n);
    data += "</Order>\n";
    std::ofstream(root / "IN.XML", std::ios::binary) << data;
    std::ofstream(root / "IN.DTX", std::ios::binary)
        << "<!--\r\n::Type::V\r\n::BeginBody::Item\r\n-->\r\n<Order><Item><No>I1,L</No><Name>I2,W,40</Name>"
           "<Qty>I3,N</Qty><Unit>I3,u</Unit><Code>I4,L</Code><Price>I5,N</Price></Item></Order>\r\n";

    vyr::ImportContext context = vyr::HeadlessImportContext(work);
    std::string message;
    const auto start = std::chrono::steady_clock::now();
    vyr::LoadDTXTree(context, work + "IN.XML", work + "IN.DTX", false, message);
    const double imported = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    vyr::CloseAllDatabases();

    sqlite3* raw = nullptr;
    sqlite3_open((vyr::bench::FreshScratchFolder("xml-import-raw") / vyr::kFolderDatabaseFile).c_str(), &raw);
    sqlite3_exec(raw, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    for (const std::string& sql : vyr::SqliteDialect().CreateTableSql(XmlItemDef()))
      sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr);
    const auto rawStart = std::chrono::steady_clock::now();
    pugi::xml_document document;
    document.load_file((root / "IN.XML").c_str());
    std::vector<std::vector<std::string>> rows;
    for (pugi::xml_node item : document.child("Order").children("Item")) {
      rows.push_back({item.child_value("No"), vyr::Utf8ToBig5(item.child_value("Name")),
                      std::string(item.child_value("Qty")) + item.child_value("Unit"),
                      item.child_value("Code"), item.child_value("Price")});
    }
    bench::RawInsertItemRows(raw, static_cast<int>(rows.size()), kXmlColumns, [&](int row, int column) {
      return rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    });
    const double baseline =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - rawStart).count();
    sqlite3_close(raw);
    state.counters["items"] = static_cast<double>(rows.size());
    state.counters["import_s"] = imported;
    state.counters["pugixml_raw_s"] = baseline;
    state.counters["vs_pugixml_raw"] = baseline > 0 ? imported / baseline : 0;
  }
}
BENCHMARK(XmlImport)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
