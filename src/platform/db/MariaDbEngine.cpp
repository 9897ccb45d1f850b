#include "platform/db/MariaDbEngine.h"

#include <mysql.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "platform/db/DbError.h"
#include "platform/db/Dialect.h"
#include "platform/db/ServerAnswerLimit.h"
#include "platform/db/ServerOutage.h"
#include "platform/db/ValueText.h"

namespace vyr {

namespace {

const MariaDbDialect& TheMariaDbDialect() {
  static const MariaDbDialect dialect;
  return dialect;
}

[[noreturn]] void ThrowMariaDb(unsigned int number, const std::string& native, const std::string& sql = {}) {
  DbErrorKind kind = DbErrorKind::General;
  switch (number) {
    case 1062:
    case 1586: kind = DbErrorKind::KeyViolation; break;
    case 1048:
    case 1364: kind = DbErrorKind::RequiredMissing; break;
    case 1205:
    case 1213: kind = DbErrorKind::RecordLocked; break;
    case 1146: kind = DbErrorKind::TableMissing; break;
    case 1044:
    case 1045:
    case 1142:
    case 1143:
    case 1227: kind = DbErrorKind::AccessDenied; break;
    case 2002:
    case 2003:
    case 2005:
    case 2006:
    case 2013:
    case 2026: kind = DbErrorKind::NoConnection; break;
    default: break;
  }
  // Through the server every failure of a statement, a duplicate key
  // included, is the general SQL error; the kind tells them apart.
  const int code = kind == DbErrorKind::KeyViolation || kind == DbErrorKind::General ||
                           kind == DbErrorKind::NoConnection || kind == DbErrorKind::AccessDenied
                       ? DbErrorCode::SqlGeneral
                       : DefaultCodeOf(kind);
  std::string text = kind == DbErrorKind::KeyViolation ? "Key violation." : "General SQL error.";
  if (kind == DbErrorKind::RecordLocked) text = "Record locked by another user.";
  if (kind == DbErrorKind::RequiredMissing) text = "Field value required.";
  if (kind == DbErrorKind::TableMissing) text = "Table does not exist.";
  if (kind == DbErrorKind::AccessDenied) text = "Access denied.";
  throw DbError(kind, code, text + "\r\n" + native, sql.empty() ? native : native + "\r\n" + sql);
}

// The server's date or time as the layer's ISO text, into out (its storage
// kept from row to row).
void ServerTimeText(const MYSQL_TIME& time, enum_field_types type, std::string& out) {
  char text[40];
  char* at = text;
  if (type != MYSQL_TYPE_TIME) {
    at = PutDigits(at, time.year, time.year > 9999 ? 5 : 4);
    *at++ = '-';
    at = PutDigits(at, time.month, 2);
    *at++ = '-';
    at = PutDigits(at, time.day, 2);
    if (type == MYSQL_TYPE_DATE) {
      out.assign(text, at);
      return;
    }
    *at++ = ' ';
  }
  at = PutDigits(at, time.hour, time.hour > 99 ? 3 : 2);
  *at++ = ':';
  at = PutDigits(at, time.minute, 2);
  *at++ = ':';
  at = PutDigits(at, time.second, 2);
  const unsigned millis = static_cast<unsigned>(time.second_part / 1000);
  if (millis != 0) {
    *at++ = '.';
    at = PutDigits(at, millis, 3);
  }
  out.assign(text, at);
}

// Where no limit rules, a statement waits this long for the server before
// the server is asked whether it still answers.
constexpr int kSilenceSeconds = 3;

// What a connection and its statements share: the counts of the last
// change, whether the server went away under them, and whether the last
// wait was cut because the server did not answer.
struct SessionState {
  std::string DatabaseName;
  ServerAddress Address;
  std::int64_t Changes = 0;
  std::int64_t InsertId = 0;
  bool Lost = false;
  bool Silent = false;
  // The wait cut was for a server that still greeted: busy, not gone.
  bool Busy = false;
  std::set<std::string> ReportedRefusals;
  // The connection, for the look whether the server takes writes, and a
  // table of its database that the look names (found at the first look).
  MYSQL* Handle = nullptr;
  std::string ProbeTable;
};

// The server's lock wait ran out: a row another workstation holds (the row
// wait), or the server taking no writes at all (the busy wait).
constexpr unsigned kLockWaitTimeout = 1205;

bool IsLostConnectionError(unsigned number) { return number == 2006 || number == 2013 || number == 2055; }
bool IsTableRightError(unsigned number) { return number == 1142 || number == 1143; }
// The server cannot be reached from here: nothing listens at its address,
// its host is unknown, or no socket to it can be made at all (a local socket
// path longer than the system allows gives 2001, as does a process out of
// descriptors).
bool IsServerGoneError(unsigned number) {
  return IsLostConnectionError(number) || number == 2001 || number == 2002 || number == 2003 ||
         number == 2004 || number == 2005 || number == 2026;
}

// The user hears of an outage once: the first time it is not kept quiet.
void TellOutage(const SessionState& session, SharedDatabaseTrouble trouble, const std::string& detail) {
  if (OutageTold(session.Address)) return;
  if (ReportSharedDatabaseTrouble(trouble, session.DatabaseName, detail)) NoteOutageTold(session.Address);
}

// A server known not to answer is not asked: the use fails at once.
[[noreturn]] void ThrowServerKnownDown(const SessionState& session) {
  CountNotTried();
  const std::string detail = "not tried: the server did not answer moments ago";
  TellOutage(session, SharedDatabaseTrouble::ServerDown, detail);
  ThrowDbError(DbErrorKind::NoConnection, session.DatabaseName, detail);
}

// Where a user waits (a save), the server is asked once in an outage; the
// later saves of the outage fail at once, as every other use does, until
// the server greets again. True when this one is not to ask.
bool SaveAskedInOutage(ServerAnswerLimit& limit, const ServerAddress& address) {
  if (!ServerKnownDown(address)) return false;
  if (!OutageAsked(address)) {
    NoteOutageAsked(address);
    return false;
  }
  CountNotTried();
  limit.NoteSkip();
  limit.NoteFailure();
  return true;
}

// The word of text from at on (letters only), and where it ends.
std::string_view WordAt(std::string_view text, std::size_t& at) {
  while (at < text.size() && (text[at] == ' ' || text[at] == '(' || (text[at] >= '\t' && text[at] <= '\r')))
    ++at;
  const std::size_t from = at;
  while (at < text.size() && std::isalpha(static_cast<unsigned char>(text[at]))) ++at;
  return text.substr(from, at - from);
}

bool EndsWithWords(std::string_view text, std::string_view words) {
  while (!text.empty() &&
         (text.back() == ' ' || text.back() == ';' || (text.back() >= '\t' && text.back() <= '\r')))
    text.remove_suffix(1);
  return text.size() > words.size() && SameName(text.substr(text.size() - words.size()), words) &&
         !std::isalnum(static_cast<unsigned char>(text[text.size() - words.size() - 1]));
}

// Whether a statement writes to a table, or locks rows to write them: what a
// backup's global read lock holds back while reads go on.
bool IsWriteStatement(std::string_view sql) {
  std::size_t at = 0;
  const std::string_view word = WordAt(sql, at);
  if (SameName(word, "SELECT")) return EndsWithWords(sql, "FOR UPDATE");
  // A temporary table is the connection's own: the lock leaves it alone.
  if (SameName(word, "CREATE") || SameName(word, "DROP")) return !SameName(WordAt(sql, at), "TEMPORARY");
  for (const std::string_view writes :
       {"INSERT", "UPDATE", "DELETE", "REPLACE", "ALTER", "TRUNCATE", "RENAME"})
    if (SameName(word, writes)) return true;
  return false;
}

class AnswerWatch;
thread_local AnswerWatch* currentWatch = nullptr;

// Each call that waits for the server's answer is watched. Where a user
// waits for the server (ServerAnswerLimit): not tried once the server failed
// in the scope, cut when the limit passes. Elsewhere: not tried while the
// server is known down, and cut once it has been silent for seconds and
// does not greet a new connection either.
class AnswerWatch {
 public:
  AnswerWatch(MYSQL* my, SessionState& session)
      : limit_(ServerAnswerLimit::Active()), session_(session), outer_(currentWatch) {
    const int socket = static_cast<int>(mysql_get_socket(my));
    if (limit_ == nullptr) {
      if (ServerKnownDown(session_.Address)) ThrowServerKnownDown(session_);
      deadline_ = std::make_unique<AnswerDeadline>(socket, kSilenceSeconds, &session_.Address);
    } else {
      if (limit_->ServerFailed()) {
        limit_->NoteSkip();
        ThrowDbError(DbErrorKind::NoConnection, session_.DatabaseName,
                     "not tried: the server did not answer moments ago");
      }
      if (SaveAskedInOutage(*limit_, session_.Address))
        ThrowDbError(DbErrorKind::NoConnection, session_.DatabaseName,
                     "not tried: the server did not answer moments ago");
      limit_->NoteTry();
      // Cut at the limit whatever the server does; a look at it tells a
      // busy server from a gone one.
      deadline_ = std::make_unique<AnswerDeadline>(socket, limit_->Seconds(), &session_.Address, true);
    }
    currentWatch = this;
  }
  ~AnswerWatch() {
    End();
    currentWatch = outer_;
  }
  AnswerWatch(const AnswerWatch&) = delete;
  AnswerWatch& operator=(const AnswerWatch&) = delete;

  // Ends the watch of the present wait (an error of it is being thrown).
  static void EndCurrent() {
    if (currentWatch != nullptr) currentWatch->End();
  }

 private:
  void End() {
    if (!deadline_ || !deadline_->End()) return;
    session_.Silent = true;
    session_.Busy = deadline_->Greeted();
    if (limit_ != nullptr) {
      limit_->NoteCut();
      if (session_.Busy) limit_->NoteBusy();
    } else {
      CountSilenceCut();
    }
  }

  ServerAnswerLimit* limit_;
  SessionState& session_;
  AnswerWatch* outer_;
  std::unique_ptr<AnswerDeadline> deadline_;
};

enum class WritesTaken { Yes, No, Unknown };

// Asks the server, without waiting, whether it takes writes: a look that
// needs what every write to a table needs (the server's leave to write,
// which a backup's global read lock withholds) and locks no row. Unknown
// where the database has no table to name or the look itself failed.
WritesTaken AskWritesTaken(SessionState& session) {
  MYSQL* my = session.Handle;
  if (my == nullptr) return WritesTaken::Unknown;
  const auto run = [&](const std::string& sql) {
    AnswerWatch watch(my, session);
    return mysql_real_query(my, sql.data(), sql.size()) == 0;
  };
  try {
    if (session.ProbeTable.empty()) {
      if (!run("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() AND "
               "TABLE_TYPE = 'BASE TABLE' LIMIT 1"))
        return WritesTaken::Unknown;
      MYSQL_RES* names = mysql_store_result(my);
      if (names == nullptr) return WritesTaken::Unknown;
      if (MYSQL_ROW row = mysql_fetch_row(names); row != nullptr && row[0] != nullptr)
        session.ProbeTable = row[0];
      mysql_free_result(names);
      if (session.ProbeTable.empty()) return WritesTaken::Unknown;
    }
    // The name is the server's own, quoted as the server quotes it.
    std::string quoted;
    for (const char c : session.ProbeTable) quoted += c == '`' ? std::string("``") : std::string(1, c);
    if (run("SET STATEMENT lock_wait_timeout = 0 FOR SELECT 1 FROM `" + quoted +
            "` WHERE 1 = 0 FOR UPDATE")) {
      mysql_free_result(mysql_store_result(my));
      return WritesTaken::Yes;
    }
  } catch (const DbError&) {
    return WritesTaken::Unknown;
  }
  const unsigned number = mysql_errno(my);
  if (number == kLockWaitTimeout) return WritesTaken::No;
  // The look failed (its table gone, say): the next one looks afresh, and a
  // connection lost meanwhile is taken up anew by the next use.
  session.ProbeTable.clear();
  session.Silent = false;
  session.Busy = false;
  if (IsLostConnectionError(number)) session.Lost = true;
  return WritesTaken::Unknown;
}

// The server answers but takes no writes. Where a user waits for the server
// (a save), the one who waits says so; elsewhere the user hears it once for
// the busy spell. The write fails as one the server never took.
[[noreturn]] void ThrowServerBusy(SessionState& session, const std::string& detail) {
  NoteServerTakesNoWrites(session.Address);
  if (ServerAnswerLimit* limit = ServerAnswerLimit::Active(); limit != nullptr) {
    limit->NoteFailure();
    limit->NoteBusy();
    NoteBusySpellTold(session.Address);
  } else if (!BusySpellTold(session.Address) &&
             ReportSharedDatabaseTrouble(SharedDatabaseTrouble::ServerBusy, session.DatabaseName, detail)) {
    NoteBusySpellTold(session.Address);
  }
  ThrowDbError(DbErrorKind::NoConnection, session.DatabaseName, detail);
}

// While the server is known to take no writes, a write asks it first
// without waiting: it fails at once while the server still refuses, and
// goes on as usual (ending the busy spell) once it takes writes again.
void RefuseWriteWhileBusy(SessionState& session) {
  if (!ServerTakesNoWrites(session.Address)) return;
  switch (AskWritesTaken(session)) {
    case WritesTaken::Yes: NoteServerTakesWrites(session.Address); return;
    case WritesTaken::Unknown: return;
    case WritesTaken::No: break;
  }
  CountWriteNotTried();
  if (ServerAnswerLimit* limit = ServerAnswerLimit::Active(); limit != nullptr) limit->NoteSkip();
  ThrowServerBusy(session, "not tried: the server takes no writes (a backup may hold it)");
}

// The server closed the connection or cannot be reached any more: the
// connection is marked lost (the registry opens a new one on its next use)
// and the program is told once. A wait cut because the server did not
// answer makes it known down, so that later uses do not wait for it again,
// and the user hears once for the outage that it does not answer. A right
// the account lacks is told once for each refusal.
[[noreturn]] void ThrowSessionError(SessionState& session, unsigned number, const std::string& native,
                                    const std::string& sql) {
  AnswerWatch::EndCurrent();
  // A lock wait that ran out while the server takes no writes at all is the
  // busy wait, not a row another workstation holds.
  if (number == kLockWaitTimeout && AskWritesTaken(session) == WritesTaken::No) {
    CountBusyWait();
    ThrowServerBusy(session, "the server takes no writes (a backup may hold it): " + native + "\r\n" + sql);
  }
  if (ServerAnswerLimit* limit = ServerAnswerLimit::Active(); limit != nullptr && IsServerGoneError(number))
    limit->NoteFailure();
  const bool busy = std::exchange(session.Busy, false);
  const bool silent = std::exchange(session.Silent, false) && IsServerGoneError(number);
  // A busy server is no outage: the next use asks it as usual, and the one
  // who waited says that it is busy.
  if (silent && !busy) {
    NoteServerDown(session.Address);
    if (ServerAnswerLimit::Active() != nullptr) NoteOutageAsked(session.Address);
  }
  if (IsLostConnectionError(number) && !session.Lost) {
    session.Lost = true;
    if (silent && !busy)
      TellOutage(session, SharedDatabaseTrouble::ServerDown, native);
    else if (!silent)
      ReportSharedDatabaseTrouble(SharedDatabaseTrouble::ConnectionLost, session.DatabaseName, native);
  } else if (IsTableRightError(number) && session.ReportedRefusals.insert(native).second) {
    ReportSharedDatabaseTrouble(SharedDatabaseTrouble::AccessDenied, session.DatabaseName, native);
  }
  ThrowMariaDb(number, native, sql);
}

class MariaDbStatement : public Statement {
 public:
  MariaDbStatement(MYSQL* my, std::string sql, SessionState& session)
      : my_(my), sql_(std::move(sql)), writes_(IsWriteStatement(sql_)), session_(session) {
    stmt_ = mysql_stmt_init(my_);
    if (!stmt_) ThrowSessionError(session_, mysql_errno(my_), mysql_error(my_), sql_);
    int prepared = 0;
    try {
      AnswerWatch watch(my_, session_);
      prepared = mysql_stmt_prepare(stmt_, sql_.data(), sql_.size());
    } catch (const DbError&) {
      mysql_stmt_close(stmt_);
      throw;
    }
    if (prepared != 0) {
      const unsigned number = mysql_stmt_errno(stmt_);
      const std::string native = mysql_stmt_error(stmt_);
      mysql_stmt_close(stmt_);
      ThrowSessionError(session_, number, native, sql_);
    }
    params_.resize(mysql_stmt_param_count(stmt_));
    const my_bool update = 1;
    mysql_stmt_attr_set(stmt_, STMT_ATTR_UPDATE_MAX_LENGTH, &update);
  }
  ~MariaDbStatement() override {
    if (meta_) mysql_free_result(meta_);
    mysql_stmt_close(stmt_);
  }

  int ParamCount() const override { return static_cast<int>(params_.size()); }
  void Bind(int index, const DbValue& value) override {
    if (index >= 0 && index < ParamCount()) params_[index] = value;
  }

  bool Step() override {
    if (!executed_) Execute();
    if (columns_.empty()) return false;
    const int rc = mysql_stmt_fetch(stmt_);
    if (rc == MYSQL_NO_DATA) return false;
    if (rc == 1) Fail();
    // The row's values are viewed where they are read: a column nobody reads
    // costs nothing beyond the fetch.
    ++row_;
    return true;
  }

  int ColumnCount() const override { return static_cast<int>(Meta() ? mysql_num_fields(Meta()) : 0); }
  std::string ColumnName(int column) const override {
    MYSQL_RES* meta = Meta();
    return meta ? mysql_fetch_field_direct(meta, column)->name : "";
  }
  std::string ColumnType(int column) const override {
    MYSQL_RES* meta = Meta();
    if (!meta) return {};
    const MYSQL_FIELD* field = mysql_fetch_field_direct(meta, column);
    if (!field->org_table || !*field->org_table) return {};
    const bool binary = field->charsetnr == 63;
    switch (field->type) {
      case MYSQL_TYPE_TINY:
      case MYSQL_TYPE_SHORT: return "SMALLINT";
      case MYSQL_TYPE_LONG:
      case MYSQL_TYPE_INT24:
      case MYSQL_TYPE_LONGLONG: return "INT";
      case MYSQL_TYPE_FLOAT:
      case MYSQL_TYPE_DOUBLE:
      case MYSQL_TYPE_DECIMAL:
      case MYSQL_TYPE_NEWDECIMAL: return "DOUBLE";
      case MYSQL_TYPE_DATE: return "DATE";
      case MYSQL_TYPE_TIME: return "TIME";
      case MYSQL_TYPE_DATETIME:
      case MYSQL_TYPE_TIMESTAMP: return "DATETIME";
      case MYSQL_TYPE_VAR_STRING:
      case MYSQL_TYPE_STRING:
        return (binary ? "VARBINARY(" + std::to_string(field->length)
                       : "VARCHAR(" + std::to_string(field->length / 4)) +
               ")";
      default: return binary ? "BLOB" : "TEXT";
    }
  }

  DbValueView Column(int index) override {
    if (index < 0 || index >= static_cast<int>(columns_.size())) return {};
    return View(static_cast<std::size_t>(index));
  }
  void ReadColumns(DbValueView* out, std::size_t count) override {
    const std::size_t held = std::min(count, columns_.size());
    for (std::size_t i = 0; i < held; ++i) out[i] = View(i);
    std::fill(out + held, out + count, DbValueView{});
  }

  // The stored result is dropped on the client alone: the statement runs
  // again without a round trip to reset it on the server, which a counter
  // would otherwise pay while it holds its row locked.
  void Reset() override {
    if (executed_) mysql_stmt_free_result(stmt_);
    executed_ = false;
    for (DbValue& param : params_) param = DbValue::Null();
  }

 private:
  // What every row reads comes first, in the column's first cache line: a
  // row is read column by column, most of them Null.
  struct ResultColumn {
    my_bool IsNull = 0;
    my_bool Error = 0;
    DbType Kind = DbType::Text;  // Null stands for a date or time, read as text
    enum_field_types Type = MYSQL_TYPE_STRING;
    unsigned long Length = 0;
    std::int64_t Int = 0;
    double Real = 0;
    std::string Buffer;
    // The current row's value where it did not fit Buffer, or a date or
    // time as text.
    std::string Text;
    // The row whose value Text holds.
    std::uint64_t TextRow = 0;
    MYSQL_TIME Time{};
  };

  MYSQL_RES* Meta() const {
    if (!meta_) meta_ = mysql_stmt_result_metadata(stmt_);
    return meta_;
  }

  // The current row's value of column index. A date's text and a value too
  // long for the bound buffer are made once a row, where first read: a view
  // read before stays valid.
  DbValueView View(std::size_t index) {
    ResultColumn& column = columns_[index];
    if (column.IsNull) return {};
    switch (column.Kind) {
      case DbType::Integer: return DbValueView{DbType::Integer, column.Int, 0, {}};
      case DbType::Real: return DbValueView{DbType::Real, 0, column.Real, {}};
      case DbType::Null:
        if (column.TextRow != row_) {
          ServerTimeText(column.Time, column.Type, column.Text);
          column.TextRow = row_;
        }
        return DbValueView{DbType::Text, 0, 0, column.Text};
      case DbType::Text:
      case DbType::Blob: break;
    }
    return DbValueView{column.Kind, 0, 0, TextOf(column, index)};
  }

  // A text or bytes value of the current row: where the fetch put it when
  // it fit the bound buffer, else fetched whole into the column's Text.
  std::string_view TextOf(ResultColumn& column, std::size_t index) {
    if (column.Length <= column.Buffer.size()) return {column.Buffer.data(), column.Length};
    if (column.TextRow == row_) return column.Text;
    column.TextRow = row_;
    column.Text.resize(column.Length);
    MYSQL_BIND bind{};
    bind.buffer_type = MYSQL_TYPE_BLOB;
    bind.buffer = column.Text.data();
    bind.buffer_length = column.Length;
    mysql_stmt_fetch_column(stmt_, &bind, static_cast<unsigned>(index), 0);
    return column.Text;
  }

  [[noreturn]] void Fail() {
    ThrowSessionError(session_, mysql_stmt_errno(stmt_), mysql_stmt_error(stmt_), sql_);
  }

  void Execute() {
    std::vector<MYSQL_BIND> binds(params_.size());
    std::vector<unsigned long> lengths(params_.size());
    std::vector<my_bool> nulls(params_.size());
    for (std::size_t i = 0; i < params_.size(); ++i) {
      DbValue& value = params_[i];
      MYSQL_BIND& bind = binds[i];
      switch (value.Type) {
        case DbType::Null:
          bind.buffer_type = MYSQL_TYPE_NULL;
          nulls[i] = 1;
          bind.is_null = &nulls[i];
          break;
        case DbType::Integer:
          bind.buffer_type = MYSQL_TYPE_LONGLONG;
          bind.buffer = &value.Int;
          break;
        case DbType::Real:
          bind.buffer_type = MYSQL_TYPE_DOUBLE;
          bind.buffer = &value.Real;
          break;
        case DbType::Text:
        case DbType::Blob:
          bind.buffer_type = value.Type == DbType::Text ? MYSQL_TYPE_STRING : MYSQL_TYPE_BLOB;
          bind.buffer = value.Bytes.data();
          bind.buffer_length = value.Bytes.size();
          lengths[i] = value.Bytes.size();
          bind.length = &lengths[i];
          break;
      }
    }
    if (!binds.empty() && mysql_stmt_bind_param(stmt_, binds.data()) != 0) Fail();
    if (writes_) RefuseWriteWhileBusy(session_);
    AnswerWatch watch(my_, session_);
    if (mysql_stmt_execute(stmt_) != 0) Fail();
    executed_ = true;
    MYSQL_RES* meta = Meta();
    columns_.clear();
    if (!meta) {
      session_.Changes = static_cast<std::int64_t>(mysql_stmt_affected_rows(stmt_));
      session_.InsertId = static_cast<std::int64_t>(mysql_stmt_insert_id(stmt_));
      return;
    }
    // The whole result is fetched at once, so that the connection can run
    // other statements while a cursor reads it.
    if (mysql_stmt_store_result(stmt_) != 0) Fail();
    const unsigned count = mysql_num_fields(meta);
    columns_.resize(count);
    std::vector<MYSQL_BIND> results(count);
    for (unsigned i = 0; i < count; ++i) {
      const MYSQL_FIELD* field = mysql_fetch_field_direct(meta, i);
      ResultColumn& column = columns_[i];
      MYSQL_BIND& bind = results[i];
      column.Type = field->type;
      switch (field->type) {
        case MYSQL_TYPE_TINY:
        case MYSQL_TYPE_SHORT:
        case MYSQL_TYPE_LONG:
        case MYSQL_TYPE_INT24:
        case MYSQL_TYPE_LONGLONG:
        case MYSQL_TYPE_YEAR:
          column.Kind = DbType::Integer;
          bind.buffer_type = MYSQL_TYPE_LONGLONG;
          bind.buffer = &column.Int;
          break;
        case MYSQL_TYPE_FLOAT:
        case MYSQL_TYPE_DOUBLE:
        case MYSQL_TYPE_DECIMAL:
        case MYSQL_TYPE_NEWDECIMAL:
          column.Kind = DbType::Real;
          bind.buffer_type = MYSQL_TYPE_DOUBLE;
          bind.buffer = &column.Real;
          break;
        case MYSQL_TYPE_DATE:
        case MYSQL_TYPE_TIME:
        case MYSQL_TYPE_DATETIME:
        case MYSQL_TYPE_TIMESTAMP:
          column.Kind = DbType::Null;
          bind.buffer_type = field->type;
          bind.buffer = &column.Time;
          break;
        default:
          column.Kind = field->charsetnr == 63 ? DbType::Blob : DbType::Text;
          column.Buffer.resize(std::max<unsigned long>(field->max_length, 1));
          bind.buffer_type = MYSQL_TYPE_BLOB;
          bind.buffer = column.Buffer.data();
          bind.buffer_length = column.Buffer.size();
          break;
      }
      bind.length = &column.Length;
      bind.is_null = &column.IsNull;
      bind.error = &column.Error;
    }
    if (mysql_stmt_bind_result(stmt_, results.data()) != 0) Fail();
  }

  MYSQL* my_;
  MYSQL_STMT* stmt_ = nullptr;
  mutable MYSQL_RES* meta_ = nullptr;
  std::string sql_;
  bool writes_;
  std::vector<DbValue> params_;
  std::vector<ResultColumn> columns_;
  // Counts the rows fetched (from 1), so that a column knows whether its
  // Text is of the current row.
  std::uint64_t row_ = 0;
  bool executed_ = false;
  SessionState& session_;
};

class MariaDbConnection : public Connection {
 public:
  explicit MariaDbConnection(const DatabaseParams& params) {
    session_.DatabaseName = params.DatabaseName;
    session_.Address = ServerAddressOf(params);
    ServerAnswerLimit* limit = ServerAnswerLimit::Active();
    if (limit != nullptr && limit->ServerFailed()) {
      limit->NoteSkip();
      ThrowDbError(DbErrorKind::NoConnection, params.DatabaseName,
                   "not tried: the server did not answer moments ago");
    }
    // A save asks a server known down once for the outage (its limit keeps
    // the wait short); everything else, and every later save of the outage,
    // fails at once while the server is down.
    if (limit == nullptr && ServerKnownDown(session_.Address)) ThrowServerKnownDown(session_);
    if (limit != nullptr && SaveAskedInOutage(*limit, session_.Address))
      ThrowDbError(DbErrorKind::NoConnection, params.DatabaseName,
                   "not tried: the server did not answer moments ago");
    my_ = mysql_init(nullptr);
    mysql_options(my_, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    // A server that does not answer is reported within seconds, not after
    // the system's TCP time-out.
    const unsigned connectSeconds =
        static_cast<unsigned>(limit != nullptr ? limit->ConnectSeconds() : ServerConnectSeconds());
    if (limit != nullptr) limit->NoteTry();
    CountConnectTry();
    mysql_options(my_, MYSQL_OPT_CONNECT_TIMEOUT, &connectSeconds);
    // So is a server that stops answering later (paused, or its network gone):
    // the connection counts as lost and the next use connects anew. A read
    // waits longer than the server's own row-lock wait (50 seconds), so that
    // a statement waiting for another workstation's lock gets its lock
    // error, not a lost connection.
    const unsigned readSeconds = 60;
    const unsigned writeSeconds = 30;
    mysql_options(my_, MYSQL_OPT_READ_TIMEOUT, &readSeconds);
    mysql_options(my_, MYSQL_OPT_WRITE_TIMEOUT, &writeSeconds);
    const char* socket = params.Socket.empty() ? nullptr : params.Socket.c_str();
    const char* host = params.Host.empty() ? nullptr : params.Host.c_str();
    // Over a local socket nothing crosses the network: TLS only when the alias
    // asks for it outright.
    if (socket == nullptr || params.Tls == DatabaseParams::TlsMode::Required) SetTlsOptions(params);
    if (!mysql_real_connect(my_, host, params.User.c_str(), params.Password.c_str(),
                            params.DatabaseName.c_str(), params.Port, socket, 0)) {
      const unsigned number = mysql_errno(my_);
      const std::string native = mysql_error(my_);
      mysql_close(my_);
      // A refused account is told apart from a server that cannot be reached
      // (or has no such database): the user mends one in the alias, the
      // other on the server.
      const bool refused = number == 1044 || number == 1045;
      if (limit != nullptr && !refused) limit->NoteFailure();
      // The caller hears of this failure and may tell it in its own words;
      // the uses after it fail at once, and the first of them tells.
      if (IsServerGoneError(number)) {
        NoteServerDown(session_.Address);
        if (limit != nullptr) NoteOutageAsked(session_.Address);
      }
      ThrowDbError(refused ? DbErrorKind::AccessDenied : DbErrorKind::NoConnection, params.DatabaseName,
                   native);
    }
    NoteServerAnswered(session_.Address);
    session_.Handle = my_;
    // The connector falls back to plain text where the server offers no
    // TLS; an alias that requires it refuses such a server.
    if (params.Tls == DatabaseParams::TlsMode::Required && mysql_get_ssl_cipher(my_) == nullptr) {
      mysql_close(my_);
      ThrowDbError(DbErrorKind::NoConnection, params.DatabaseName,
                   "TLS is required by the alias, but the server offers none");
    }
    Execute("SET NAMES utf8mb4 COLLATE utf8mb4_bin");
    // A write waits its seconds for a row another workstation holds, and
    // for a server that takes no writes at all (a backup's global read
    // lock): the server then gives the write up itself, so that it never
    // goes through after the user was told it failed.
    Execute(
        "SET SESSION innodb_lock_wait_timeout = " + std::to_string(std::max(1, params.LockWaitMs / 1000)) +
        ", lock_wait_timeout = " + std::to_string(std::max(1, params.BusyWaitMs / 1000)));
  }
  ~MariaDbConnection() override { mysql_close(my_); }

  const Dialect& GetDialect() const override { return TheMariaDbDialect(); }
  std::unique_ptr<Statement> Prepare(const std::string& sql) override {
    return std::make_unique<MariaDbStatement>(my_, sql, session_);
  }
  std::int64_t Changes() override { return session_.Changes; }
  std::int64_t LastInsertId() override { return session_.InsertId; }
  bool Lost() const override { return session_.Lost; }

  std::vector<std::string> TableNames() override {
    std::vector<std::string> names;
    auto stmt = Prepare("SHOW TABLES");
    while (stmt->Step()) names.emplace_back(stmt->Column(0).Bytes);
    return names;
  }

  std::vector<ColumnInfo> Columns(const std::string& table) override {
    std::vector<ColumnInfo> columns;
    auto stmt = Prepare(
        "SELECT COLUMN_NAME, COLUMN_TYPE, IS_NULLABLE, COLUMN_DEFAULT, EXTRA, COLUMN_COMMENT FROM "
        "information_schema.COLUMNS WHERE "
        "TABLE_SCHEMA = "
        "DATABASE() "
        "AND TABLE_NAME = ? ORDER BY ORDINAL_POSITION");
    stmt->Bind(0, DbValue::Text(table));
    while (stmt->Step()) {
      ColumnInfo info;
      info.DeclaredType = std::string(stmt->Column(1).Bytes);
      info.Def = ParseColumnType(stmt->Column(0).Bytes, info.DeclaredType);
      info.Def.Required = stmt->Column(2).Bytes == "NO";
      // "NULL" is the default of a nullable column said aloud: no default.
      const DbValueView fallback = stmt->Column(3);
      if (!fallback.IsNull() && fallback.Bytes != "NULL") info.DefaultSql = std::string(fallback.Bytes);
      // A column numbered by the server, or by the layer (see the dialect).
      if (stmt->Column(4).Bytes.find("auto_increment") != std::string_view::npos ||
          stmt->Column(5).Bytes == kAutoIncComment)
        info.Def.Kind = FieldKind::AutoInc;
      columns.push_back(info);
    }
    auto keys = Prepare(
        "SELECT COLUMN_NAME, SEQ_IN_INDEX FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE() "
        "AND "
        "TABLE_NAME = ? AND INDEX_NAME = 'PRIMARY'");
    keys->Bind(0, DbValue::Text(table));
    while (keys->Step()) {
      for (ColumnInfo& info : columns)
        if (SameName(info.Def.Name, keys->Column(0).Bytes))
          info.KeyPosition = static_cast<int>(keys->Column(1).Int);
    }
    return columns;
  }

  std::vector<IndexDef> Indexes(const std::string& table) override {
    std::vector<IndexDef> indexes;
    auto stmt = Prepare(
        "SELECT INDEX_NAME, NON_UNIQUE, COLUMN_NAME, COLLATION, INDEX_COMMENT FROM "
        "information_schema.STATISTICS "
        "WHERE "
        "TABLE_SCHEMA = "
        "DATABASE() AND TABLE_NAME = ? AND INDEX_NAME <> 'PRIMARY' ORDER BY INDEX_NAME, SEQ_IN_INDEX");
    stmt->Bind(0, DbValue::Text(table));
    while (stmt->Step()) {
      const std::string name(stmt->Column(0).Bytes);
      if (IsHiddenColumn(name)) continue;
      if (indexes.empty() || indexes.back().Name != name) {
        IndexDef index;
        index.Name = name;
        index.Unique = stmt->Column(1).AsInt64() == 0;
        indexes.push_back(index);
      }
      IndexDef& index = indexes.back();
      const std::string column(stmt->Column(2).Bytes);
      // The row identity a non-unique index ends in is the layer's, none of
      // the program's fields: a table made again from these indexes gets it
      // back from the dialect.
      if (SameName(column, kRowIdColumn)) continue;
      AppendListItem(index.Fields, column, ";");
      if (stmt->Column(3).Bytes == "D") index.Descending = true;
      if (stmt->Column(4).Bytes == kFoldedIndexComment) index.CaseInsensitive = true;
    }
    return indexes;
  }

  // Sent as plain text: one round trip each instead of a prepare, an execute
  // and a close of a statement run once.
  void Begin(bool) override { Run("START TRANSACTION"); }
  void Commit() override { Run("COMMIT"); }
  void Rollback() override { Run("ROLLBACK"); }

 private:
  void Run(const std::string& sql) {
    AnswerWatch watch(my_, session_);
    if (mysql_real_query(my_, sql.data(), sql.size()) != 0)
      ThrowSessionError(session_, mysql_errno(my_), mysql_error(my_), sql);
  }

  // Over the network the connection asks for TLS, used where the server
  // offers it; a certificate authority file makes the server's certificate
  // checked (and a server without TLS refused).
  void SetTlsOptions(const DatabaseParams& params) {
    if (params.Tls == DatabaseParams::TlsMode::Off) return;
    const char* authority = params.TlsCaFile.empty() ? nullptr : params.TlsCaFile.c_str();
    mysql_ssl_set(my_, nullptr, nullptr, authority, nullptr, nullptr);
    if (authority != nullptr) {
      const my_bool on = 1;
      mysql_options(my_, MYSQL_OPT_SSL_VERIFY_SERVER_CERT, &on);
    }
  }

  MYSQL* my_ = nullptr;
  SessionState session_;
};

}  // namespace

std::unique_ptr<Connection> OpenMariaDbConnection(const DatabaseParams& params) {
  return std::make_unique<MariaDbConnection>(params);
}

}  // namespace vyr
