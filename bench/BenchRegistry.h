// The registry the file manager's benchmarks list, filled straight through
// the engines' C interfaces, and the raw listings their layers are measured
// against.
#pragma once

#include <mysql.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/Database.h"
#include "platform/text/TextCodec.h"

namespace vyr::bench {

// Fills FileMgr through the C interface (texts in UTF-8, dates as ISO text
// as the layer stores them).
inline void FillRegistry(const std::string& file, int rows) {
  sqlite3* raw = nullptr;
  sqlite3_open(file.c_str(), &raw);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(raw,
                     "INSERT INTO FileMgr (FilePath, FileName, OPName, Customer, Times, AppDate, AppNo) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?)",
                     -1, &insert, nullptr);
  sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
  const char* const operators[] = {"AM", "AMY", "BOB", "CAT"};
  for (int r = 0; r < rows; ++r) {
    const std::string name = "F" + std::to_string(r);
    const std::string customer = vyr::Big5ToUtf8("\xB3\xF8\xC3\xF6") + std::to_string(r % 50);
    char date[16];
    std::snprintf(date, sizeof date, "2026-%02d-%02d", 1 + r % 12, 1 + r % 28);
    sqlite3_bind_text(insert, 1, "/data/registry/", -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 2, name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 3, operators[r % 4], -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 4, customer.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(insert, 5, r % 300);
    sqlite3_bind_text(insert, 6, date, -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 7, ("AA  " + std::to_string(1000000000 + r)).c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_finalize(insert);
  sqlite3_close(raw);
}

// The same statement through the C interface, every column read as text
// and converted to Big5 as the layer must.
inline std::size_t RawListing(sqlite3* raw, const std::string& sql) {
  sqlite3_stmt* select = nullptr;
  sqlite3_prepare_v2(raw, sql.c_str(), -1, &select, nullptr);
  std::size_t total = 0;
  while (sqlite3_step(select) == SQLITE_ROW)
    for (int c = 0; c < sqlite3_column_count(select); ++c) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, c));
      if (text) total += vyr::Utf8ToBig5(std::string_view(text, sqlite3_column_bytes(select, c))).size();
    }
  sqlite3_finalize(select);
  return total;
}

// The rows of FillRegistry on the server, 500 rows a statement (rows a
// multiple of 500), each value bound.
inline void FillRegistryMariaDb(MYSQL* raw, int rows) {
  constexpr int kBatch = 500;
  constexpr int kColumns = 7;
  std::string sql =
      "INSERT INTO FileMgr (FilePath, FileName, OPName, Customer, Times, AppDate, AppNo) VALUES ";
  for (int k = 0; k < kBatch; ++k) sql += k ? ",(?,?,?,?,?,?,?)" : "(?,?,?,?,?,?,?)";
  MYSQL_STMT* insert = mysql_stmt_init(raw);
  if (mysql_stmt_prepare(insert, sql.c_str(), sql.size()) != 0) {
    std::printf("MariaDB fill failed: %s\n", mysql_stmt_error(insert));
    mysql_stmt_close(insert);
    return;
  }
  std::vector<MYSQL_BIND> binds(kBatch * kColumns);
  std::vector<std::string> texts(kBatch * kColumns);
  std::vector<unsigned long> lengths(kBatch * kColumns);
  std::vector<int> times(kBatch);
  const char* const operators[] = {"AM", "AMY", "BOB", "CAT"};
  const std::string customerHead = vyr::Big5ToUtf8("\xB3\xF8\xC3\xF6");
  mysql_query(raw, "START TRANSACTION");
  for (int start = 0; start < rows; start += kBatch) {
    for (int k = 0; k < kBatch; ++k) {
      const int r = start + k;
      char date[16];
      std::snprintf(date, sizeof date, "2026-%02d-%02d", 1 + r % 12, 1 + r % 28);
      const std::string values[] = {"/data/registry/",
                                    "F" + std::to_string(r),
                                    operators[r % 4],
                                    customerHead + std::to_string(r % 50),
                                    "",
                                    date,
                                    "AA  " + std::to_string(1000000000 + r)};
      times[static_cast<std::size_t>(k)] = r % 300;
      for (int c = 0; c < kColumns; ++c) {
        const auto at = static_cast<std::size_t>(k * kColumns + c);
        MYSQL_BIND& bind = binds[at];
        bind = MYSQL_BIND{};
        if (c == 4) {
          bind.buffer_type = MYSQL_TYPE_LONG;
          bind.buffer = &times[static_cast<std::size_t>(k)];
          continue;
        }
        texts[at] = values[c];
        lengths[at] = texts[at].size();
        bind.buffer_type = MYSQL_TYPE_STRING;
        bind.buffer = texts[at].data();
        bind.buffer_length = lengths[at];
        bind.length = &lengths[at];
      }
    }
    if (mysql_stmt_bind_param(insert, binds.data()) != 0 || mysql_stmt_execute(insert) != 0) {
      std::printf("MariaDB fill failed: %s\n", mysql_stmt_error(insert));
      break;
    }
  }
  mysql_query(raw, "COMMIT");
  mysql_stmt_close(insert);
}

// The same statement through MariaDB's C interface, doing the work the layer
// must: a prepared statement whose whole result is stored on the client (so
// the connection can run other statements while a cursor reads it), every
// field fetched as text and converted to Big5. Streaming text-protocol rows
// instead would leave the result on the server and skip the binary
// protocol's conversions, which is not what the layer may do.
inline std::size_t RawListingMariaDb(MYSQL* raw, const std::string& sql) {
  MYSQL_STMT* select = mysql_stmt_init(raw);
  const my_bool update = 1;
  mysql_stmt_attr_set(select, STMT_ATTR_UPDATE_MAX_LENGTH, &update);
  if (mysql_stmt_prepare(select, sql.c_str(), sql.size()) != 0 || mysql_stmt_execute(select) != 0 ||
      mysql_stmt_store_result(select) != 0) {
    std::printf("MariaDB listing failed: %s\n", mysql_stmt_error(select));
    mysql_stmt_close(select);
    return 0;
  }
  MYSQL_RES* meta = mysql_stmt_result_metadata(select);
  const unsigned columns = meta ? mysql_num_fields(meta) : 0;
  std::vector<MYSQL_BIND> binds(columns);
  std::vector<std::string> buffers(columns);
  std::vector<unsigned long> lengths(columns);
  std::vector<my_bool> nulls(columns);
  for (unsigned c = 0; c < columns; ++c) {
    const MYSQL_FIELD* field = mysql_fetch_field_direct(meta, c);
    // Room for the longest value: texts by their longest (the statement
    // counts it), numbers and dates by the longest text they take.
    const bool text = field->type == MYSQL_TYPE_STRING || field->type == MYSQL_TYPE_VAR_STRING ||
                      field->type == MYSQL_TYPE_VARCHAR || field->type == MYSQL_TYPE_BLOB;
    buffers[c].resize(text ? std::max<unsigned long>(field->max_length, 1) : 64);
    MYSQL_BIND& bind = binds[c];
    bind = MYSQL_BIND{};
    bind.buffer_type = MYSQL_TYPE_STRING;
    bind.buffer = buffers[c].data();
    bind.buffer_length = buffers[c].size();
    bind.length = &lengths[c];
    bind.is_null = &nulls[c];
  }
  std::size_t total = 0;
  if (columns > 0 && mysql_stmt_bind_result(select, binds.data()) == 0)
    for (int rc = mysql_stmt_fetch(select); rc == 0 || rc == MYSQL_DATA_TRUNCATED;
         rc = mysql_stmt_fetch(select))
      for (unsigned c = 0; c < columns; ++c)
        if (!nulls[c]) total += vyr::Utf8ToBig5(std::string_view(buffers[c].data(), lengths[c])).size();
  if (meta) mysql_free_result(meta);
  mysql_stmt_close(select);
  return total;
}

// A scratch database of its own on the MariaDB test server
// (VYR_TEST_MARIADB_SOCKET), the raw connection to it and the main alias
// naming it. Raw is null, with the reason printed after skipped, when there
// is no server.
struct ServerDatabase {
  MYSQL* Raw = nullptr;
  std::string Name;
};

inline ServerDatabase OpenServerDatabase(const std::string& name, const char* skipped) {
  ServerDatabase server;
  const char* socket = std::getenv("VYR_TEST_MARIADB_SOCKET");
  if (!socket || !*socket) {
    std::printf("%s: no test server (VYR_TEST_MARIADB_SOCKET unset)\n", skipped);
    return server;
  }
  MYSQL* raw = mysql_init(nullptr);
  if (!mysql_real_connect(raw, nullptr, "root", nullptr, nullptr, 0, socket, 0)) {
    std::printf("%s: %s\n", skipped, mysql_error(raw));
    mysql_close(raw);
    return server;
  }
  mysql_set_character_set(raw, "utf8mb4");
  server.Raw = raw;
  server.Name = name + "_" + std::to_string(::getpid());
  mysql_query(raw, ("DROP DATABASE IF EXISTS `" + server.Name + "`").c_str());
  mysql_query(raw,
              ("CREATE DATABASE `" + server.Name + "` CHARACTER SET utf8mb4 COLLATE utf8mb4_bin").c_str());
  mysql_select_db(raw, server.Name.c_str());
  DatabaseParams params;
  params.Engine = DatabaseParams::EngineKind::MariaDB;
  params.Socket = socket;
  params.DatabaseName = server.Name;
  params.User = "root";
  RegisterDatabase("VYR", params);
  return server;
}

// Closes the databases, drops the scratch database and the connection.
inline void DropServerDatabase(ServerDatabase& server) {
  CloseAllDatabases();
  mysql_query(server.Raw, ("DROP DATABASE `" + server.Name + "`").c_str());
  mysql_close(server.Raw);
  server.Raw = nullptr;
}

}  // namespace vyr::bench
