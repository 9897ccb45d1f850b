// The single-window reply window's message list: 20,000 send-log rows
// counted, read and worded (change kind, result, comparison, platform) by
// the window's own listing, then listed again in another order, against the
// same SELECTs run straight through SQLite's C interface with the same words
// made in memory, in the same run. Prints the ratio.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "BenchTiming.h"
#include "common/tables/ETradeTables.h"
#include "edi/etrade/browser/SendLogTexts.h"
#include "edi/singlewindow/replies/SingleWindowReplyList.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/SqliteEngine.h"
#include "platform/text/TextCodec.h"

namespace {

constexpr int kSendLogRows = 20000;

// The table must already exist in the file, because the insert is prepared against it. One
// statement serves all rows inside a single transaction, which spares a commit per row. Columns
// left out of the insert take the table's defaults.
void FillSendLog(const std::string& file) {
  sqlite3* raw = nullptr;
  sqlite3_open(file.c_str(), &raw);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(raw,
                     "INSERT INTO X000Base (MsgID, AppNo, XMode, SendStr, Result, Compare, Description, "
                     "IsXMLEDI, SendDate, SendTime, DBDFilePath, DBDFileName) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                     -1, &insert, nullptr);
  sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
  const char* const kinds[] = {"N101", "N301", "N3AX", "X101", "N401"};
  const char* const changes[] = {"9", "A9", "18", "02", "5"};
  const std::string accepted = "受理中";
  for (int r = 0; r < kSendLogRows; ++r) {
    // Dates and times cycle with the row number: row 13 gets month 02, day 14 and time 13:13:01.
    // The day stops at 28, so it exists in every month.
    char date[16], time[16];
    std::snprintf(date, sizeof date, "2026-%02d-%02d", 1 + r % 12, 1 + r % 28);
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", r % 24, r % 60, (r / 7) % 60);
    // Starting from 1000000 keeps all numbers seven digits long, so sorting MsgID as text gives
    // the same order as sorting by number.
    const std::string msgId = "MSG" + std::to_string(1000000 + r);
    sqlite3_bind_text(insert, 1, msgId.c_str(), -1, SQLITE_TRANSIENT);
    // The joined string dies at the end of this statement; SQLITE_TRANSIENT makes SQLite take its
    // own copy first.
    sqlite3_bind_text(insert, 2, ("AA/15/" + std::to_string(r)).c_str(), -1, SQLITE_TRANSIENT);
    // Kind and change code share one index, so they stay paired: row 7 gets N3AX with 18.
    sqlite3_bind_text(insert, 3, kinds[r % 5], -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 4, changes[r % 5], -1, SQLITE_TRANSIENT);
    // Result is N on every third row and Compare is N on every second, so all four pairings occur;
    // row 3 has N and Y.
    sqlite3_bind_text(insert, 5, r % 3 ? "Y" : "N", -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 6, r % 2 ? "Y" : "N", -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 7, accepted.c_str(), -1, SQLITE_TRANSIENT);
    // Y on every row lets all of them through the IsXMLEDI filter in RawListing.
    sqlite3_bind_text(insert, 8, "Y", -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 9, date, -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 10, time, -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 11, "/data/declarations/", -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 12, ("D" + std::to_string(r)).c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(insert);
    // A stepped statement must be reset before it can be bound again. Old bindings survive a
    // reset, but all twelve are overwritten in the next round.
    sqlite3_reset(insert);
  }
  sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_finalize(insert);
  sqlite3_close(raw);
}

// Both listings call this, so the wording costs the same on each side and only the reading
// differs. SingleWindowResultText takes the whole row, so the coded fields must be filled before
// the call.
std::size_t WordedBytes(const vyr::SendLogRow& row) {
  return vyr::SingleWindowSendStrText(row.XMode, row.SendStr).size() +
         vyr::SingleWindowResultText(row).size() + vyr::SendLogCompareText(row.Compare).size() +
         vyr::SingleWindowPlatformText(row.VANID).size();
}

// The window's listing: counted and read by the list's conditions and sort,
// every row worded.
std::size_t WindowListing(const vyr::SendLogSort& sort) {
  vyr::ReplyListSettings settings;
  settings.ShowMode = 0;
  const vyr::SendLogListing listing =
      vyr::RefreshSendLog("", vyr::SingleWindowSendLogConditions(settings, {}, {}, 0), sort);
  std::size_t total = 0;
  for (const vyr::SendLogRow& row : listing.Rows) total += row.MsgID.size() + WordedBytes(row);
  return total;
}

// The same rows read raw: every column converted to Big5, the coded
// columns worded from the converted texts.
std::size_t RawListing(sqlite3* raw, const char* order) {
  sqlite3_stmt* count = nullptr;
  sqlite3_prepare_v2(raw, "SELECT COUNT(*) FROM X000Base WHERE IsXMLEDI IN ('Y','X','') OR IsXMLEDI IS NULL",
                     -1, &count, nullptr);
  // The count is stepped for its cost alone; the number is not read. The SELECT below finds its
  // own end.
  sqlite3_step(count);
  sqlite3_finalize(count);
  const std::string sql =
      std::string("SELECT * FROM X000Base WHERE IsXMLEDI IN ('Y','X','') OR IsXMLEDI IS NULL ORDER BY ") +
      order;
  sqlite3_stmt* select = nullptr;
  sqlite3_prepare_v2(raw, sql.c_str(), -1, &select, nullptr);
  std::size_t total = 0;
  // The lambda copies the statement pointer, so it has to come after the prepare. The byte count
  // is asked for after the text, so that it fits the UTF-8 form just fetched. A NULL column
  // becomes an empty string.
  auto text = [select](int column) {
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(select, column));
    return bytes ? vyr::Utf8ToBig5(std::string_view(bytes, sqlite3_column_bytes(select, column)))
                 : std::string();
  };
  // SELECT * returns columns in table order, so the names are gathered once and fields are matched
  // by name, not by position.
  std::vector<std::string> names;
  for (int c = 0; c < sqlite3_column_count(select); ++c) names.emplace_back(sqlite3_column_name(select, c));
  while (sqlite3_step(select) == SQLITE_ROW) {
    vyr::SendLogRow row;
    for (int c = 0; c < static_cast<int>(names.size()); ++c) {
      // Columns that match no name below, such as SendDate, are converted as well and then
      // dropped, so this side also pays for full rows.
      const std::string value = text(c);
      if (names[c] == "MsgID") row.MsgID = value;
      if (names[c] == "XMode") row.XMode = value;
      if (names[c] == "SendStr") row.SendStr = value;
      if (names[c] == "Result") row.Result = value;
      if (names[c] == "Compare") row.Compare = value;
      if (names[c] == "Description") row.Description = value;
      if (names[c] == "VANID") row.VANID = value;
    }
    total += row.MsgID.size() + WordedBytes(row);
  }
  sqlite3_finalize(select);
  return total;
}

void SingleWindowReplyList(benchmark::State& state) {
  for (auto _ : state) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("vyr-bench-dxreader-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // The catalogue has to know the tables before Find, whose result is dereferenced when X000Base
    // is created.
    vyr::RegisterETradeTables(vyr::TableCatalogue());
    vyr::DatabaseParams params;
    params.Folder = folder.string() + "/";
    vyr::RegisterDatabase("VYR", params);
    vyr::FindDatabase("")->CreateTable(*vyr::TableCatalogue().Find("X000Base"));
    // The layer's databases are closed before the raw connection fills the same file.
    vyr::CloseAllDatabases();
    const std::string file = (folder / vyr::kFolderDatabaseFile).string();
    FillSendLog(file);
    sqlite3* raw = nullptr;
    // Opened ahead of the timing, so the raw figure holds the preparing, reading and wording but
    // not the opening of the file.
    sqlite3_open(file.c_str(), &raw);
    const double layer = vyr::bench::BestSeconds([] {
      WindowListing({"SendDate", false});
      WindowListing({"MsgID", false});
    });
    const double direct = vyr::bench::BestSeconds([raw] {
      RawListing(raw, "SendDate DESC, SendTime DESC");
      RawListing(raw, "MsgID, AppNo");
    });
    // Both times are in seconds until here: 0.030 against 0.020 prints as 30.0 ms, 20.0 ms and
    // ratio 1.50.
    std::printf("%-40s layer %8.1f ms  raw %8.1f ms  ratio %.2f\n", "reply list opened and re-sorted",
                layer * 1000, direct * 1000, layer / direct);
    // The raw connection and the layer both let go of the file before its folder is removed.
    sqlite3_close(raw);
    vyr::CloseAllDatabases();
    std::filesystem::remove_all(folder);
  }
}
// One iteration is enough, since BestSeconds does its own timing inside the loop. The harness's
// own figure also includes building and filling the folder, so the printed ratio is the one to
// read.
BENCHMARK(SingleWindowReplyList)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
