/*
 * Runs one SQL text with named parameters, as a cursor or for its effect. Opening settles runSql_
 * first: a select rebuilt over the inner table live_ when one table is read and editing or
 * streaming was asked for, otherwise the text adapted by the dialect. LoadRows then runs it,
 * either as a stream registered with the database or read whole into rows_. Writes and refetches
 * go through live_, while row locks are held in the query's own name. PrepareBound and LiveSql use
 * db_ directly, so Db() has to run before them.
 */
#include "platform/db/Query.h"

#include "platform/db/DbError.h"
#include "platform/db/Dialect.h"
#include "platform/db/FieldValues.h"
#include "platform/db/PagedStatement.h"
#include "platform/db/SqlTokens.h"

namespace vyr {

Query::Query(std::string databaseName) : databaseName_(std::move(databaseName)) {}

// Close runs here because the base destructor could no longer reach this class's DoClose. An
// exception leaving a destructor would end the program, so a failure to close is dropped.
Query::~Query() {
  try {
    Close();
  } catch (...) {
  }
}

// Dropping db_ makes the next Db() look the database up under the new name; the cursor is closed
// first, while it still has the old one.
void Query::SetDatabaseName(std::string name) {
  Close();
  databaseName_ = std::move(name);
  db_.reset();
}

std::shared_ptr<Database> Query::Db() {
  if (!db_) db_ = FindDatabase(databaseName_);
  return db_;
}

// Rebuilds the parameter list from the new text. A parameter whose name occurs in both texts keeps
// its value, so a statement can be reworded without setting everything again; names that are gone
// lose theirs.
void Query::SetSQL(std::string text) {
  Close();
  sql_ = std::move(text);
  std::vector<std::string> names;
  ReplaceNamedParams(sql_, names);
  std::vector<Param> params;
  for (const std::string& name : names) {
    bool seen = false;
    for (const Param& param : params) seen = seen || SameName(param.Name(), name);
    // A name used twice gets one Param: "a = :x OR b = :x" lists x once here, and PrepareBound
    // later binds its value at both places.
    if (seen) continue;
    Param param(name);
    for (const Param& old : params_)
      if (SameName(old.Name(), name)) param = old;
    params.push_back(param);
  }
  params_ = std::move(params);
}

// Goes through SetSQL for each line, so the cursor closes and the parameters are read again, with
// values already set carried over.
void Query::AddSQL(const std::string& line) { SetSQL(sql_.empty() ? line : sql_ + "\r\n" + line); }

// The reference points into params_, which SetSQL replaces, so it must not be kept across a change
// of the text.
Param& Query::ParamByName(const std::string& name) {
  for (Param& param : params_)
    if (SameName(param.Name(), name)) return param;
  throw DbError(DbErrorKind::InvalidName, 0, "Parameter '" + name + "' not found");
}

// Binds by position, counted from 0: names[i] belongs to the i-th marker of the positional text. A
// name that sql holds but params_ lacks raises InvalidName.
std::unique_ptr<Statement> Query::PrepareBound(const std::string& sql) {
  std::vector<std::string> names;
  const std::string positional = ReplaceNamedParams(sql, names);
  auto statement = db_->Conn().Prepare(positional);
  for (std::size_t i = 0; i < names.size(); ++i)
    statement->Bind(static_cast<int>(i), ToParamValue(ParamByName(names[i]).Value()));
  return statement;
}

namespace {

// The table of "SELECT * FROM t [WHERE ...] [ORDER BY ...]", or "" when the
// statement reads anything else (joins, groups, chosen columns).
std::string SingleTableOf(const std::vector<SqlToken>& tokens, std::size_t& afterTable) {
  std::size_t i = NextSolid(tokens, 0);
  if (i >= tokens.size() || !tokens[i].Is("SELECT")) return {};
  i = NextSolid(tokens, i + 1);
  if (i >= tokens.size() || !tokens[i].IsPunct('*')) return {};
  i = NextSolid(tokens, i + 1);
  if (i >= tokens.size() || !tokens[i].Is("FROM")) return {};
  i = NextSolid(tokens, i + 1);
  if (i >= tokens.size()) return {};
  const std::string table = tokens[i].Name();
  // Index of the token directly after the name, so whatever separates the name from WHERE or ORDER
  // stays in the tail the caller appends.
  afterTable = i + 1;
  const std::size_t next = NextSolid(tokens, i + 1);
  // The name may be followed by nothing or by one of these words. An alias or a second table, as
  // in "FROM t a" or "FROM t, u", ends the match.
  if (next < tokens.size() &&
      !(tokens[next].Is("WHERE") || tokens[next].Is("ORDER") || tokens[next].Is("LIMIT")))
    return {};
  // Looks at the whole statement, so a JOIN or GROUP inside a subquery of the WHERE also rules the
  // table out.
  for (const SqlToken& token : tokens)
    if (token.Is("JOIN") || token.Is("GROUP") || token.Is("UNION") || token.Is("HAVING")) return {};
  return table;
}

}  // namespace

// Builds the select for an editable or streamed result and sets live_; an empty return tells
// DoOpen to run the text as a plain result. The star is replaced by the table's own field list,
// and the text after the table name is kept.
std::string Query::LiveSql() {
  // A streamed result needs the table's row identity to read page by page,
  // editable or not.
  if (!requestLive_ && !streamed_) return {};
  const std::vector<SqlToken> tokens = TokenizeSql(sql_);
  std::size_t afterTable = 0;
  const std::string table = SingleTableOf(tokens, afterTable);
  if (table.empty() || !db_->TableExists(table)) return {};
  live_ = std::make_unique<Table>(table, databaseName_);
  live_->db_ = db_;
  live_->table_ = BaseTableName(table);
  live_->DoOpen();
  const Dialect& dialect = db_->GetDialect();
  std::string sql = "SELECT " + live_->FieldList() + " FROM " + dialect.Quote(live_->table_) +
                    JoinTokens(tokens, afterTable);
  bool ordered = false;
  for (const SqlToken& token : tokens) ordered = ordered || token.Is("ORDER");
  if (!ordered && live_->OrderColumn_ >= 0) sql += " ORDER BY " + dialect.Quote(kOrderColumn);
  // The select was made from live_'s field list, so its column positions are the ones described
  // there. With Columns_ filled, LoadRows does not derive columns from the result.
  Columns_ = live_->Columns_;
  FieldColumns_ = live_->FieldColumns_;
  IdentColumns_ = live_->IdentColumns_;
  OrderColumn_ = live_->OrderColumn_;
  return sql;
}

// The old layout is cleared before LiveSql, which fills it only for a live result; left empty, it
// makes LoadRows take the columns from the statement.
void Query::DoOpen() {
  Db();
  Columns_.clear();
  FieldColumns_.clear();
  IdentColumns_.clear();
  OrderColumn_ = -1;
  Sort_ = SortSpec{};
  rangeActive_ = false;
  live_.reset();
  runSql_ = LiveSql();
  if (runSql_.empty()) {
    const std::vector<std::string> statements = db_->GetDialect().AdaptSql(sql_);
    // Of several adapted statements the last one supplies the rows.
    runSql_ = statements.empty() ? std::string() : statements.back();
  }
}

void Query::DoClose() {
  if (live_) {
    live_->DoClose();
    live_.reset();
  }
}

// Null sends LoadRows down the path that reads everything at once. SQLite steps through the plain
// statement, while MariaDB gets a paged one.
std::unique_ptr<Statement> Query::StreamStatement() {
  if (!streamed_ || !live_ || !StreamAllowed()) return nullptr;
  const std::vector<SqlToken> tokens = TokenizeSql(sql_);
  bool ordered = live_->OrderColumn_ >= 0;
  for (const SqlToken& token : tokens) {
    // The paged form adds to the end of the text, where a LIMIT or a semicolon would be in the
    // way.
    if (token.Is("LIMIT") || token.IsPunct(';')) return nullptr;
    ordered = ordered || token.Is("ORDER");
  }
  const std::string engine = db_->GetDialect().Name();
  if (engine == "SQLite") return PrepareBound(runSql_);
  if (engine != "MariaDB") return nullptr;
  // Rows of equal sort values come in the same order on every page.
  std::string sql = runSql_ + (ordered ? ", " : " ORDER BY ");
  // With the identity column id, "ORDER BY name" becomes "ORDER BY name, id"; without any order it
  // becomes "ORDER BY id".
  for (std::size_t i = 0; i < live_->identSql_.size(); ++i) sql += (i ? ", " : "") + live_->identSql_[i];
  std::vector<std::string> names;
  std::string positional = ReplaceNamedParams(sql, names);
  std::vector<DbValue> binds;
  for (const std::string& name : names) binds.push_back(ToParamValue(ParamByName(name).Value()));
  return std::make_unique<PagedStatement>(db_->Conn(), std::move(positional), std::move(binds));
}

// Undoes the AddStream of LoadRows; both use this query as the key.
void Query::StreamEnded() const {
  if (db_) db_->RemoveStream(this);
}

void Query::LoadRows() {
  rows_.Clear();
  if (auto stream = StreamStatement()) {
    stream_ = std::move(stream);
    // Registered so that the database can have the rest read before a write, as ExecSQL does
    // through FinishStreams.
    db_->AddStream(this, [this] { FinishStream(); });
    return;
  }
  auto statement = PrepareBound(runSql_);
  bool first = true;
  std::vector<int> untyped;
  while (statement->Step()) {
    if (first && Columns_.empty()) {
      // Columns of a plain result: named and typed as the engine reports them,
      // expressions typed by their first value.
      for (int i = 0; i < statement->ColumnCount(); ++i) {
        const std::string type = statement->ColumnType(i);
        FieldDef def = ParseColumnType(statement->ColumnName(i), type);
        if (type.empty()) {
          const DbValueView value = statement->Column(i);
          def.Kind = value.Type == DbType::Integer
                         ? FieldKind::Integer
                         : (value.Type == DbType::Real ? FieldKind::Float : FieldKind::Memo);
        }
        // Hidden columns stay in Columns_ but get no field: with the second of three hidden,
        // FieldColumns_ is 0, 2.
        if (!IsHiddenColumn(def.Name)) FieldColumns_.push_back(static_cast<int>(Columns_.size()));
        Columns_.push_back(def);
      }
    }
    first = false;
    rows_.AppendRead(*statement, Columns_.size());
  }
  // Without a row there is no value to type an expression by, so the reported name and type alone
  // decide.
  if (Columns_.empty()) {
    for (int i = 0; i < statement->ColumnCount(); ++i) {
      if (!IsHiddenColumn(statement->ColumnName(i)))
        FieldColumns_.push_back(static_cast<int>(Columns_.size()));
      Columns_.push_back(ParseColumnType(statement->ColumnName(i), statement->ColumnType(i)));
    }
  }
}

void Query::ExecSQL() {
  Close();
  Db();
  // Open streams on this connection are read to their end before the statement can change what
  // they read.
  db_->FinishStreams();
  rowsAffected_ = 0;
  std::string table;
  std::vector<AlterAction> actions;
  if (ParseAlterTable(sql_, table, actions)) {
    std::vector<FieldDef> adds;
    // Neighbouring additions go out in one call, flushed before any other action to keep the order
    // of the text: ADD a, ADD b, DROP c, ADD d runs as a and b together, then c, then d.
    auto flush = [&] {
      if (!adds.empty()) db_->AddColumns(table, adds);
      adds.clear();
    };
    for (const AlterAction& action : actions) {
      if (!IsValidIdentifier(action.Field.Name)) ThrowDbError(DbErrorKind::InvalidName, action.Field.Name);
      if (action.What == AlterAction::Kind::Add) {
        adds.push_back(action.Field);
        continue;
      }
      flush();
      if (action.What == AlterAction::Kind::Drop)
        db_->DropColumn(table, action.Field.Name);
      else
        db_->ModifyColumn(table, action.Field);
    }
    flush();
    return;
  }
  for (const std::string& statement : db_->GetDialect().AdaptSql(sql_)) {
    auto prepared = PrepareBound(statement);
    while (prepared->Step()) {
    }
    rowsAffected_ += db_->Conn().Changes();
  }
  // The text may have been DDL, so what the database remembers of its tables is dropped.
  db_->ForgetSchema();
}

// This and the other row methods need live_; CanModify is false without it.
void Query::WriteInsert(std::vector<DbValue>& row, const RowData* before, const RowData* after) {
  live_->WriteInsert(row, before, after);
}
void Query::WriteUpdate(const RowData& original, std::vector<DbValue>& row,
                        const std::vector<bool>& changed) {
  live_->WriteUpdate(original, row, changed);
}
void Query::WriteDelete(const RowData& row) { live_->WriteDelete(row); }
// The lock belongs to this query, not to live_, and UnlockRow must name the same table, identity
// and owner to release it.
void Query::LockRow(const RowData& row) {
  if (!live_->db_->TryLockRecord(live_->table_, IdentityOf(row), this))
    ThrowDbError(DbErrorKind::RecordLocked, live_->table_);
}
void Query::UnlockRow(const RowData& row) { live_->db_->UnlockRecord(live_->table_, IdentityOf(row), this); }
RowData Query::RefetchRow(const RowData& row) { return live_->RefetchRow(row); }

}  // namespace vyr
