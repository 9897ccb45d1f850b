// The baseline the database benchmarks measure against: item rows inserted
// straight through SQLite's C interface, with one prepared statement in one
// transaction, texts converted from Big5 as the cursors must.
#pragma once

#include <sqlite3.h>

#include <functional>
#include <string>

#include "BenchFolders.h"
#include "platform/db/Dialect.h"
#include "platform/db/SqliteEngine.h"
#include "platform/text/TextCodec.h"

namespace bench {

// A database of its own in a fresh scratch folder, opened through the C
// interface with the layer's journal settings, holding the table of def.
inline sqlite3* RawScratchDatabase(const std::string& name, const vyr::TableDef& def) {
  sqlite3* raw = nullptr;
  sqlite3_open((vyr::bench::FreshScratchFolder(name) / vyr::kFolderDatabaseFile).c_str(), &raw);
  sqlite3_exec(raw, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
  for (const std::string& sql : vyr::SqliteDialect().CreateTableSql(def))
    sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr);
  return raw;
}

// Inserts rows × columns values (value(row, column), Big5) into the table
// Item with the columns VyrOrder and F1 … Fcolumns.
inline void RawInsertItemRows(sqlite3* raw, int rows, int columns,
                              const std::function<std::string(int row, int column)>& value) {
  std::string sql = "INSERT INTO Item (VyrOrder";
  std::string marks = "?";
  for (int c = 1; c <= columns; ++c) {
    sql += ", F" + std::to_string(c);
    marks += ", ?";
  }
  sql += ") VALUES (" + marks + ")";
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(raw, sql.c_str(), -1, &insert, nullptr);
  sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
  for (int r = 0; r < rows; ++r) {
    sqlite3_bind_int64(insert, 1, (r + 1) * 1024);
    for (int c = 0; c < columns; ++c) {
      const std::string utf8 = vyr::Big5ToUtf8(value(r, c));
      sqlite3_bind_text(insert, c + 2, utf8.data(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
    }
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_finalize(insert);
}

}  // namespace bench
