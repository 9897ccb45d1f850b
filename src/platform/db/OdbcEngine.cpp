/*
 * Implements the engine's connection and statement over the ODBC C interface. Opening a connection
 * builds a connection string and logs in; the connection then prepares statements or runs
 * catalogue functions, whose rows are read through the same statement class. A prepared statement
 * runs on its first Step, which binds the stored values, describes the result columns and then
 * fetches row by row into buffers that Column reads. Failed calls that are reported go through the
 * handle's diagnostics, which are turned into a DbError kind. Statements write their row counts
 * into the connection, so they must not outlive it.
 */
#include "platform/db/OdbcEngine.h"

#include <sql.h>
#include <sqlext.h>

#include <cstdio>
#include <utility>

#include "platform/db/DbError.h"
#include "platform/db/Dialect.h"

namespace vyr {

namespace {

// A single dialect object serves every connection; as a function static it is built on first use
// and stays valid after a connection closes.
const SqlServerDialect& TheSqlServerDialect() {
  static const SqlServerDialect dialect;
  return dialect;
}

// A value of a connection string. One that holds ";", braces, "=" or edge
// blanks goes in braces, a closing brace doubled, so that it cannot start a
// key of its own; the others stand bare (some drivers keep the braces of a
// braced value as part of it).
std::string OdbcValue(const std::string& value) {
  const bool plain = !value.empty() && value.find_first_of(";{}=") == std::string::npos &&
                     value.front() != ' ' && value.back() != ' ';
  if (plain) return value;
  std::string quoted = "{";
  // Only the closing brace needs doubling, since it alone could end the quoted part: "a;b" becomes
  // "{a;b}" and "p}q" becomes "{p}}q}".
  for (char c : value) {
    quoted += c;
    if (c == '}') quoted += '}';
  }
  return quoted + "}";
}

// The driver's diagnostics of a failed call, with the SQLSTATE of the first.
struct OdbcDiagnostics {
  std::string State;
  std::string Text;
};

// Must run before the handle is freed or used for another call, because ODBC keeps the records on
// the handle and clears them at the next call.
OdbcDiagnostics ReadDiagnostics(SQLSMALLINT handleType, SQLHANDLE handle) {
  OdbcDiagnostics diagnostics;
  // Records are numbered from 1, and the loop ends at the first number for which the driver has
  // none. The state kept is that of record 1, while the text gathers every record as "[state]
  // message", one to a line.
  for (SQLSMALLINT record = 1;; ++record) {
    SQLCHAR state[6] = {};
    SQLINTEGER native = 0;
    SQLCHAR message[1024] = {};
    SQLSMALLINT length = 0;
    const SQLRETURN rc =
        SQLGetDiagRec(handleType, handle, record, state, &native, message, sizeof message, &length);
    if (!SQL_SUCCEEDED(rc)) break;
    if (diagnostics.State.empty()) diagnostics.State = reinterpret_cast<const char*>(state);
    if (!diagnostics.Text.empty()) diagnostics.Text += "\r\n";
    diagnostics.Text += "[" + std::string(reinterpret_cast<const char*>(state)) + "] " +
                        reinterpret_cast<const char*>(message);
  }
  // Gives the error some text even when the driver left no record; the state then stays empty and
  // KindOfState answers General.
  if (diagnostics.Text.empty()) diagnostics.Text = "ODBC call failed";
  return diagnostics;
}

// Matches whole classes by their first two characters, so "23000" and "23505" are both key
// violations and "08001" and "08S01" both mean no connection. A deadlock victim (40001) and a
// timeout (HYT00) count as a locked record. The answer for "42000" is provisional: ThrowOdbc looks
// at the message as well.
DbErrorKind KindOfState(const std::string& state) {
  if (state.rfind("23", 0) == 0) return DbErrorKind::KeyViolation;
  if (state == "42S02") return DbErrorKind::TableMissing;
  if (state == "28000" || state == "42000") return DbErrorKind::AccessDenied;
  if (state.rfind("08", 0) == 0) return DbErrorKind::NoConnection;
  if (state == "40001" || state == "HYT00") return DbErrorKind::RecordLocked;
  return DbErrorKind::General;
}

// Turns the diagnostics on the handle into a DbError and never returns. The search for "ermission"
// without its first letter finds both "Permission" and "permission"; a "42000" without it becomes
// General. Callers that own the handle must catch, free it and rethrow.
[[noreturn]] void ThrowOdbc(SQLSMALLINT handleType, SQLHANDLE handle, const std::string& sql = {}) {
  const OdbcDiagnostics diagnostics = ReadDiagnostics(handleType, handle);
  DbErrorKind kind = KindOfState(diagnostics.State);
  // "42000" is also a syntax error; only a refused right says "permission".
  if (kind == DbErrorKind::AccessDenied && diagnostics.State == "42000" &&
      diagnostics.Text.find("ermission") == std::string::npos)
    kind = DbErrorKind::General;
  std::string text = kind == DbErrorKind::KeyViolation ? "Key violation." : "General SQL error.";
  if (kind == DbErrorKind::TableMissing) text = "Table does not exist.";
  if (kind == DbErrorKind::AccessDenied) text = "Access denied.";
  if (kind == DbErrorKind::RecordLocked) text = "Record locked by another user.";
  const std::string& native = diagnostics.Text;
  // The SQL text is added only to the last argument, after the driver's text; catalogue calls have
  // no SQL and pass the driver's text alone.
  throw DbError(kind, DbErrorCode::SqlGeneral, text + "\r\n" + native,
                sql.empty() ? native : native + "\r\n" + sql);
}

// A date, time or time stamp as the other engines give it: "2026-12-13",
// "12:00:00", "2026-12-13 12:00:00" (milliseconds only when there are some).
std::string TimestampText(const SQL_TIMESTAMP_STRUCT& time, SQLSMALLINT type) {
  char text[40];
  std::string out;
  if (type != SQL_TYPE_TIME && type != SQL_TIME) {
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", time.year, time.month, time.day);
    out = text;
    if (type == SQL_TYPE_DATE || type == SQL_DATE) return out;
    out += ' ';
  }
  std::snprintf(text, sizeof text, "%02u:%02u:%02u", time.hour, time.minute, time.second);
  out += text;
  // The fraction counts nanoseconds: 250000000 gives 250 and so ".250", while anything under
  // 1000000 gives 0 and adds nothing.
  const unsigned millis = static_cast<unsigned>(time.fraction / 1000000);
  if (millis != 0) {
    std::snprintf(text, sizeof text, ".%03u", millis);
    out += text;
  }
  return out;
}

// Bits count as integers too, so a flag column comes out as 0 or 1.
bool IsIntegerType(SQLSMALLINT type) {
  return type == SQL_TINYINT || type == SQL_SMALLINT || type == SQL_INTEGER || type == SQL_BIGINT ||
         type == SQL_BIT;
}
// Exact decimals count as real here: ReadColumn fetches them as doubles and ColumnType calls them
// DOUBLE.
bool IsRealType(SQLSMALLINT type) {
  return type == SQL_REAL || type == SQL_FLOAT || type == SQL_DOUBLE || type == SQL_DECIMAL ||
         type == SQL_NUMERIC;
}
bool IsBinaryType(SQLSMALLINT type) {
  return type == SQL_BINARY || type == SQL_VARBINARY || type == SQL_LONGVARBINARY;
}
// Both sets of codes are accepted, those of ODBC 3 (SQL_TYPE_DATE and its like) and the older ones
// of ODBC 2, since a driver may report either.
bool IsTimeType(SQLSMALLINT type) {
  return type == SQL_TYPE_DATE || type == SQL_TYPE_TIME || type == SQL_TYPE_TIMESTAMP || type == SQL_DATE ||
         type == SQL_TIME || type == SQL_TIMESTAMP;
}

// Owns one ODBC statement handle, either prepared from SQL or already executed by a catalogue
// function. To run a prepared one again, call Reset, then Bind, then Step: Reset also empties the
// parameters.
class OdbcStatement : public Statement {
 public:
  // A statement prepared from SQL text; changes takes the count of the rows
  // each run changed.
  OdbcStatement(SQLHDBC dbc, std::string sql, std::int64_t* changes)
      : sql_(std::move(sql)), changes_(changes) {
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt_))) ThrowOdbc(SQL_HANDLE_DBC, dbc, sql_);
    SQLCHAR* text = reinterpret_cast<SQLCHAR*>(sql_.data());
    if (!SQL_SUCCEEDED(SQLPrepare(stmt_, text, static_cast<SQLINTEGER>(sql_.size())))) {
      // The destructor does not run for an object whose constructor throws, so the handle is freed
      // here, and only after ThrowOdbc has read the diagnostics from it.
      try {
        ThrowOdbc(SQL_HANDLE_STMT, stmt_, sql_);
      } catch (...) {
        SQLFreeHandle(SQL_HANDLE_STMT, stmt_);
        throw;
      }
    }
    SQLSMALLINT count = 0;
    // Makes one slot for each marker in the SQL. Bind fills these slots and adds none; a slot that
    // is never bound goes to the server as NULL.
    if (SQL_SUCCEEDED(SQLNumParams(stmt_, &count))) params_.resize(static_cast<std::size_t>(count));
  }
  // A statement on which a catalogue function already ran: its rows are read.
  explicit OdbcStatement(SQLHSTMT executed) : stmt_(executed) {
    // Marking it as executed keeps the first Step from calling Execute, as there is no prepared
    // SQL to run.
    executed_ = true;
    DescribeResult();
  }
  ~OdbcStatement() override { SQLFreeHandle(SQL_HANDLE_STMT, stmt_); }

  int ParamCount() const override { return static_cast<int>(params_.size()); }
  // Only stores the value; the driver sees it in Execute. Indexes start at 0 here and at 1 in
  // ODBC, and an index outside the range is ignored.
  void Bind(int index, const DbValue& value) override {
    if (index >= 0 && index < ParamCount()) params_[static_cast<std::size_t>(index)] = value;
  }

  bool Step() override {
    if (!executed_) Execute();
    // A statement that returns no result set, such as an UPDATE, has run by now but has no cursor,
    // and fetching from it would be an error.
    if (columns_.empty()) return false;
    const SQLRETURN rc = SQLFetch(stmt_);
    if (rc == SQL_NO_DATA) return false;
    if (!SQL_SUCCEEDED(rc)) Fail();
    // Columns are read from left to right and each once, because many drivers let SQLGetData go
    // only forward through a row.
    for (std::size_t i = 0; i < columns_.size(); ++i)
      ReadColumn(static_cast<SQLUSMALLINT>(i + 1), columns_[i]);
    return true;
  }

  // Stays 0 for a prepared statement until its first Step, since the columns are described after
  // the run.
  int ColumnCount() const override { return static_cast<int>(columns_.size()); }
  std::string ColumnName(int column) const override {
    return column >= 0 && column < ColumnCount() ? columns_[static_cast<std::size_t>(column)].Name : "";
  }
  // Gives a simplified type name, not the server's own: bit, tiny and big integers are all "INT",
  // and a text column of width 50 is "VARCHAR(50)". Dates and times are tested before IsTimeType,
  // which would otherwise claim them as "DATETIME".
  std::string ColumnType(int column) const override {
    if (column < 0 || column >= ColumnCount()) return {};
    const ResultColumn& result = columns_[static_cast<std::size_t>(column)];
    if (IsIntegerType(result.SqlType)) return result.SqlType == SQL_SMALLINT ? "SMALLINT" : "INT";
    if (IsRealType(result.SqlType)) return "DOUBLE";
    if (result.SqlType == SQL_TYPE_DATE) return "DATE";
    if (result.SqlType == SQL_TYPE_TIME) return "TIME";
    if (IsTimeType(result.SqlType)) return "DATETIME";
    if (result.SqlType == SQL_CHAR || result.SqlType == SQL_VARCHAR || result.SqlType == SQL_WCHAR ||
        result.SqlType == SQL_WVARCHAR)
      return "VARCHAR(" + std::to_string(result.Size) + ")";
    return IsBinaryType(result.SqlType) ? "BLOB" : "TEXT";
  }

  DbValueView Column(int index) override {
    DbValueView view;
    if (index < 0 || index >= ColumnCount()) return view;
    const ResultColumn& column = columns_[static_cast<std::size_t>(index)];
    // A NULL leaves the view as it was default-built, so the values of an earlier row, which may
    // still be in Int or Real, do not show through.
    if (column.IsNull) return view;
    view.Type = column.Kind;
    view.Int = column.Int;
    view.Real = column.Real;
    view.Bytes = column.Text;
    return view;
  }

  void Reset() override {
    // Closes the cursor but keeps the prepared plan, so that the next Step can execute again
    // without preparing.
    if (executed_) SQLFreeStmt(stmt_, SQL_CLOSE);
    // Drops the addresses Execute gave the driver, which point into params_ and indicators_.
    SQLFreeStmt(stmt_, SQL_RESET_PARAMS);
    executed_ = false;
    columns_.clear();
    for (DbValue& param : params_) param = DbValue::Null();
  }

 private:
  // Holds a column's description, set once a run, together with its value in the current row,
  // overwritten by each fetch. Kind decides which of Int, Real and Text carries the value.
  struct ResultColumn {
    std::string Name;
    SQLSMALLINT SqlType = SQL_VARCHAR;
    SQLULEN Size = 0;
    DbType Kind = DbType::Text;
    std::int64_t Int = 0;
    double Real = 0;
    std::string Text;
    bool IsNull = false;
  };

  [[noreturn]] void Fail() { ThrowOdbc(SQL_HANDLE_STMT, stmt_, sql_); }

  void Execute() {
    // Sized once before the loop, because the driver keeps the address of each indicator until
    // SQLExecute; growing the vector while binding would leave earlier addresses dangling.
    indicators_.assign(params_.size(), 0);
    for (std::size_t i = 0; i < params_.size(); ++i) {
      // Taken by reference, since the driver reads the value from this address at SQLExecute and
      // not while binding; a local copy would be gone by then.
      DbValue& value = params_[i];
      SQLLEN& indicator = indicators_[i];
      const SQLUSMALLINT number = static_cast<SQLUSMALLINT>(i + 1);
      SQLRETURN rc = SQL_SUCCESS;
      switch (value.Type) {
        case DbType::Null:
          // A NULL has no type of its own, so it goes as a one-character VARCHAR with the
          // indicator alone telling that there is no value.
          indicator = SQL_NULL_DATA;
          rc = SQLBindParameter(stmt_, number, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 1, 0, nullptr, 0,
                                &indicator);
          break;
        case DbType::Integer:
          rc = SQLBindParameter(stmt_, number, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0, &value.Int,
                                0, nullptr);
          break;
        case DbType::Real:
          rc = SQLBindParameter(stmt_, number, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 0, 0, &value.Real,
                                0, nullptr);
          break;
        case DbType::Text:
        case DbType::Blob: {
          const bool text = value.Type == DbType::Text;
          // The declared size may not be 0, so an empty value is declared with size 1 while its
          // indicator says 0 bytes; it arrives as an empty value, not as NULL.
          const SQLULEN size = value.Bytes.empty() ? 1 : value.Bytes.size();
          // SQL Server's ordinary VARCHAR and VARBINARY hold up to 8000 bytes: a value of 8000
          // bytes still goes as one of them, and one of 8001 as the long type.
          const bool longValue = size > 8000;
          const SQLSMALLINT sqlType = text ? (longValue ? SQL_LONGVARCHAR : SQL_VARCHAR)
                                           : (longValue ? SQL_LONGVARBINARY : SQL_VARBINARY);
          indicator = static_cast<SQLLEN>(value.Bytes.size());
          rc = SQLBindParameter(stmt_, number, SQL_PARAM_INPUT, text ? SQL_C_CHAR : SQL_C_BINARY, sqlType,
                                size, 0, value.Bytes.data(), static_cast<SQLLEN>(value.Bytes.size()),
                                &indicator);
          break;
        }
      }
      if (!SQL_SUCCEEDED(rc)) Fail();
    }
    const SQLRETURN rc = SQLExecute(stmt_);
    // A searched UPDATE or DELETE that meets no row answers SQL_NO_DATA.
    if (rc != SQL_NO_DATA && !SQL_SUCCEEDED(rc)) Fail();
    executed_ = true;
    DescribeResult();
    // Only a statement without result columns reports a count. A query, an UPDATE that met no row
    // and a driver that answers -1 for "unknown" all store 0, so no count from an earlier
    // statement lingers.
    if (changes_ != nullptr) {
      SQLLEN count = 0;
      const bool counted = columns_.empty() && rc != SQL_NO_DATA && SQL_SUCCEEDED(SQLRowCount(stmt_, &count));
      *changes_ = counted && count > 0 ? count : 0;
    }
  }

  // Rebuilds the column list for the current result and picks the kind in which each column will
  // be fetched. A count of 0 leaves the list empty, which is how Step and Execute recognise a
  // statement without rows.
  void DescribeResult() {
    columns_.clear();
    SQLSMALLINT count = 0;
    if (!SQL_SUCCEEDED(SQLNumResultCols(stmt_, &count))) return;
    columns_.resize(static_cast<std::size_t>(count));
    for (SQLSMALLINT i = 0; i < count; ++i) {
      ResultColumn& column = columns_[static_cast<std::size_t>(i)];
      SQLCHAR name[256] = {};
      SQLSMALLINT nameLength = 0;
      SQLSMALLINT decimals = 0;
      SQLSMALLINT nullable = 0;
      SQLDescribeCol(stmt_, static_cast<SQLUSMALLINT>(i + 1), name, sizeof name, &nameLength, &column.SqlType,
                     &column.Size, &decimals, &nullable);
      column.Name = reinterpret_cast<const char*>(name);
      if (IsIntegerType(column.SqlType)) {
        column.Kind = DbType::Integer;
      } else if (IsRealType(column.SqlType)) {
        column.Kind = DbType::Real;
      } else if (IsBinaryType(column.SqlType)) {
        column.Kind = DbType::Blob;
      } else {
        column.Kind = DbType::Text;
      }
    }
  }

  // Fetches one column of the current row in the form its Kind asks for. Time types have the kind
  // Text but are fetched as a structure and formatted; other text and all bytes go to
  // ReadLongColumn, which sets IsNull itself.
  void ReadColumn(SQLUSMALLINT number, ResultColumn& column) {
    SQLLEN indicator = 0;
    column.IsNull = false;
    column.Text.clear();
    SQLRETURN rc = SQL_SUCCESS;
    if (column.Kind == DbType::Integer) {
      SQLBIGINT value = 0;
      rc = SQLGetData(stmt_, number, SQL_C_SBIGINT, &value, 0, &indicator);
      column.Int = value;
    } else if (column.Kind == DbType::Real) {
      rc = SQLGetData(stmt_, number, SQL_C_DOUBLE, &column.Real, 0, &indicator);
    } else if (IsTimeType(column.SqlType)) {
      SQL_TIMESTAMP_STRUCT time{};
      rc = SQLGetData(stmt_, number, SQL_C_TYPE_TIMESTAMP, &time, sizeof time, &indicator);
      if (SQL_SUCCEEDED(rc) && indicator != SQL_NULL_DATA) column.Text = TimestampText(time, column.SqlType);
    } else {
      ReadLongColumn(number, column, indicator);
      return;
    }
    if (!SQL_SUCCEEDED(rc)) Fail();
    column.IsNull = indicator == SQL_NULL_DATA;
  }

  // Text and bytes come in pieces until the driver has given them all.
  void ReadLongColumn(SQLUSMALLINT number, ResultColumn& column, SQLLEN& indicator) {
    const SQLSMALLINT target = column.Kind == DbType::Blob ? SQL_C_BINARY : SQL_C_CHAR;
    // The driver ends each piece of text with a zero byte that counts against the buffer but not
    // in the indicator, so a piece carries 4095 bytes of text or 4096 of binary data.
    const SQLLEN terminator = target == SQL_C_CHAR ? 1 : 0;
    char buffer[4096];
    for (;;) {
      const SQLRETURN rc = SQLGetData(stmt_, number, target, buffer, sizeof buffer, &indicator);
      if (rc == SQL_NO_DATA) break;
      if (!SQL_SUCCEEDED(rc)) Fail();
      if (indicator == SQL_NULL_DATA) {
        column.IsNull = true;
        return;
      }
      const SQLLEN room = static_cast<SQLLEN>(sizeof buffer) - terminator;
      // The indicator tells what was left before this call. For a text of 10000 bytes it reads
      // 10000, 5905 and 1810: two pieces of 4095 and a last one of 1810. With SQL_NO_TOTAL the
      // driver does not know the rest, so the buffer counts as full and the loop goes on.
      const bool more = indicator == SQL_NO_TOTAL || indicator > room;
      column.Text.append(buffer, static_cast<std::size_t>(more ? room : indicator));
      if (!more) break;
    }
  }

  SQLHSTMT stmt_ = SQL_NULL_HSTMT;
  std::string sql_;
  std::vector<DbValue> params_;
  std::vector<SQLLEN> indicators_;
  std::vector<ResultColumn> columns_;
  // Borrowed from the connection; null for a catalogue statement, which leaves the connection's
  // count alone.
  std::int64_t* changes_ = nullptr;
  bool executed_ = false;
};

// A column's type as DDL writes it, from the driver's catalogue: the type's
// name with the width of a text or binary column.
std::string CatalogueTypeText(const std::string& typeName, SQLSMALLINT dataType, std::int64_t size) {
  const bool sized = dataType == SQL_CHAR || dataType == SQL_VARCHAR || dataType == SQL_WCHAR ||
                     dataType == SQL_WVARCHAR || dataType == SQL_BINARY || dataType == SQL_VARBINARY;
  if (!sized || typeName.find('(') != std::string::npos) return typeName;
  return typeName + "(" + std::to_string(size) + ")";
}

// Owns the environment and connection handles, and holds the row count that its prepared
// statements write to.
class OdbcConnection : public Connection {
 public:
  explicit OdbcConnection(const DatabaseParams& params) : databaseName_(params.DatabaseName) {
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_);
    // The version must be set before a connection handle can be allocated from the environment; it
    // also settles which SQLSTATEs and type codes the driver manager reports.
    SQLSetEnvAttr(env_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, env_, &dbc_);
    // A server that does not answer is reported within seconds.
    SQLSetConnectAttr(dbc_, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(10), 0);
    // A named, writable string, because SQLDriverConnect takes a non-const pointer.
    std::string text = OdbcConnectionString(params);
    SQLCHAR out[1024];
    SQLSMALLINT outLength = 0;
    const SQLRETURN rc = SQLDriverConnect(dbc_, nullptr, reinterpret_cast<SQLCHAR*>(text.data()),
                                          static_cast<SQLSMALLINT>(text.size()), out, sizeof out, &outLength,
                                          SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(rc)) {
      // The diagnostics are copied out first, as freeing the handle destroys them. Both handles
      // are freed by hand because the destructor will not run after a throw from here.
      const OdbcDiagnostics diagnostics = ReadDiagnostics(SQL_HANDLE_DBC, dbc_);
      SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
      SQLFreeHandle(SQL_HANDLE_ENV, env_);
      ThrowDbError(diagnostics.State == "28000" ? DbErrorKind::AccessDenied : DbErrorKind::NoConnection,
                   params.DatabaseName, diagnostics.Text);
    }
  }
  ~OdbcConnection() override {
    // The order is fixed: a connection handle can be freed only once disconnected, and the
    // environment only once no connection is left in it.
    SQLDisconnect(dbc_);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
    SQLFreeHandle(SQL_HANDLE_ENV, env_);
  }

  const Dialect& GetDialect() const override { return TheSqlServerDialect(); }
  std::unique_ptr<Statement> Prepare(const std::string& sql) override {
    return std::make_unique<OdbcStatement>(dbc_, sql, &changes_);
  }
  std::int64_t Changes() override { return changes_; }
  // No generated key is fetched on this engine, so the answer is 0 after any insert.
  std::int64_t LastInsertId() override { return 0; }

  std::vector<std::string> TableNames() override {
    std::vector<std::string> names;
    // The type "TABLE" keeps views and system tables out. Result columns count from 0 here and
    // from 1 in ODBC, so Column(2) is the third one, the table's name.
    OdbcStatement rows(Catalogue([](SQLHSTMT stmt) {
      return SQLTables(stmt, nullptr, 0, nullptr, 0, nullptr, 0,
                       reinterpret_cast<SQLCHAR*>(const_cast<char*>("TABLE")), SQL_NTS);
    }));
    while (rows.Step()) names.emplace_back(rows.Column(2).Bytes);
    return names;
  }

  std::vector<ColumnInfo> Columns(const std::string& table) override {
    std::vector<ColumnInfo> columns;
    // Table names are search patterns here ("_" matches any character): the
    // rows of other tables are left out by their name.
    OdbcStatement rows(Catalogue([&table](SQLHSTMT stmt) {
      return SQLColumns(stmt, nullptr, 0, nullptr, 0, Text(table), SQL_NTS, nullptr, 0);
    }));
    while (rows.Step()) {
      if (rows.Column(2).Bytes != table) continue;
      ColumnInfo info;
      // By the ODBC layout, column 5 is the type's name, 4 its type code and 6 its size; 3 is the
      // column's name, 10 whether it may be null and 12 its default.
      info.DeclaredType =
          CatalogueTypeText(std::string(rows.Column(5).Bytes),
                            static_cast<SQLSMALLINT>(rows.Column(4).AsInt64()), rows.Column(6).AsInt64());
      info.Def = ParseColumnType(rows.Column(3).Bytes, info.DeclaredType);
      info.Def.Required = rows.Column(10).AsInt64() == SQL_NO_NULLS;
      if (!rows.Column(12).IsNull()) info.DefaultSql = std::string(rows.Column(12).Bytes);
      columns.push_back(info);
    }
    OdbcStatement keys(Catalogue([&table](SQLHSTMT stmt) {
      return SQLPrimaryKeys(stmt, nullptr, 0, nullptr, 0, Text(table), SQL_NTS);
    }));
    // The primary key comes from a second catalogue call and is matched to the columns by name.
    // Positions start at 1 in key order; a column outside the key keeps the default position.
    while (keys.Step()) {
      if (keys.Column(2).Bytes != table) continue;
      for (ColumnInfo& info : columns)
        if (SameName(info.Def.Name, keys.Column(3).Bytes))
          info.KeyPosition = static_cast<int>(keys.Column(4).AsInt64());
    }
    return columns;
  }

  std::vector<IndexDef> Indexes(const std::string& table) override {
    std::vector<IndexDef> indexes;
    OdbcStatement rows(Catalogue([&table](SQLHSTMT stmt) {
      return SQLStatistics(stmt, nullptr, 0, nullptr, 0, Text(table), SQL_NTS, SQL_INDEX_ALL, SQL_QUICK);
    }));
    while (rows.Step()) {
      // SQLStatistics may also return a row about the table as a whole, which has no index name or
      // column and is passed over.
      if (rows.Column(2).Bytes != table || rows.Column(6).AsInt64() == SQL_TABLE_STAT) continue;
      const std::string name(rows.Column(5).Bytes);
      if (name.empty() || IsHiddenColumn(name)) continue;
      // There is one row for each index column, and ODBC sorts them so that those of one index
      // stand together. A new name therefore starts a new IndexDef, and an index on A and B takes
      // two rows into one.
      if (indexes.empty() || indexes.back().Name != name) {
        IndexDef index;
        index.Name = name;
        // The catalogue column says "not unique", so false there means a unique index.
        index.Unique = rows.Column(3).AsInt64() == SQL_FALSE;
        indexes.push_back(index);
      }
      IndexDef& index = indexes.back();
      AppendListItem(index.Fields, std::string(rows.Column(8).Bytes), ";");
      // One descending column marks the whole index as descending.
      if (rows.Column(9).Bytes == "D") index.Descending = true;
    }
    return indexes;
  }

  // ODBC has no call to begin a transaction: with auto-commit off, the next statement opens one,
  // and EndTransaction turns auto-commit on again. The flag makes no difference here.
  void Begin(bool) override { SetAutoCommit(false); }
  void Commit() override { EndTransaction(SQL_COMMIT); }
  void Rollback() override { EndTransaction(SQL_ROLLBACK); }

 private:
  // ODBC's catalogue functions take non-const pointers to text they only read. The pointer is
  // valid as long as the string it came from, and its closing zero is what SQL_NTS relies on.
  static SQLCHAR* Text(const std::string& text) {
    return reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.c_str()));
  }

  // Runs a catalogue function on a new statement handle and hands that handle to the caller, who
  // must free it; here an OdbcStatement takes it over. On failure the handle is freed before the
  // error leaves.
  template <class Call>
  SQLHSTMT Catalogue(Call call) {
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &stmt))) ThrowOdbc(SQL_HANDLE_DBC, dbc_);
    if (!SQL_SUCCEEDED(call(stmt))) {
      try {
        ThrowOdbc(SQL_HANDLE_STMT, stmt);
      } catch (...) {
        SQLFreeHandle(SQL_HANDLE_STMT, stmt);
        throw;
      }
    }
    return stmt;
  }

  void SetAutoCommit(bool on) {
    const SQLRETURN rc =
        SQLSetConnectAttr(dbc_, SQL_ATTR_AUTOCOMMIT,
                          reinterpret_cast<SQLPOINTER>(on ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF), 0);
    if (!SQL_SUCCEEDED(rc)) ThrowOdbc(SQL_HANDLE_DBC, dbc_);
  }

  void EndTransaction(SQLSMALLINT completion) {
    const SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, dbc_, completion);
    SetAutoCommit(true);
    if (!SQL_SUCCEEDED(rc)) ThrowOdbc(SQL_HANDLE_DBC, dbc_);
  }

  SQLHENV env_ = SQL_NULL_HENV;
  SQLHDBC dbc_ = SQL_NULL_HDBC;
  std::string databaseName_;
  std::int64_t changes_ = 0;
};

}  // namespace

std::string OdbcConnectionString(const DatabaseParams& params) {
  std::string text;
  // Leaves out a key whose value is empty, so a login without a user sends no UID at all. Driver
  // X, host db and port 1433 give "DRIVER=X;SERVER=db;PORT=1433;".
  const auto add = [&text](const char* key, const std::string& value) {
    if (!value.empty()) text += std::string(key) + "=" + OdbcValue(value) + ";";
  };
  // A DSN already names the driver and server, so Host, Port and OdbcDriver are not used with it;
  // database, user and password still follow.
  if (!params.OdbcDsn.empty()) {
    add("DSN", params.OdbcDsn);
  } else {
    add("DRIVER", params.OdbcDriver);
    add("SERVER", params.Host);
    if (params.Port != 0) add("PORT", std::to_string(params.Port));
  }
  add("DATABASE", params.DatabaseName);
  add("UID", params.User);
  add("PWD", params.Password);
  // FreeTDS hands text over as UTF-8 (the program's text on every engine);
  // other drivers pass over a key they do not know.
  text += "ClientCharset=UTF-8;";
  return text;
}

std::unique_ptr<Connection> OpenOdbcConnection(const DatabaseParams& params) {
  return std::make_unique<OdbcConnection>(params);
}

}  // namespace vyr
