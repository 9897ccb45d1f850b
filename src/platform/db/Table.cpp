#include "platform/db/Table.h"

#include <algorithm>
#include <optional>

#include "platform/db/DbError.h"
#include "platform/db/Dialect.h"
#include "platform/db/FieldValues.h"

namespace vyr {

namespace {
// Gap between the order values of neighbouring rows of a table without a key;
// rows inserted between two neighbours halve the gap until it is used up and
// the table is numbered again.
constexpr std::int64_t kOrderStep = 1024;
}  // namespace

Table::Table(std::string tableName, std::string databaseName)
    : tableName_(std::move(tableName)), databaseName_(std::move(databaseName)) {}

Table::~Table() {
  try {
    Close();
  } catch (...) {
  }
  if (master_) std::erase(master_->details_, this);
}

void Table::SetTableName(std::string name) {
  Close();
  tableName_ = std::move(name);
  db_.reset();
}

void Table::SetDatabaseName(std::string name) {
  Close();
  databaseName_ = std::move(name);
  db_.reset();
}

std::shared_ptr<Database> Table::Db() {
  if (!db_) {
    ResolvedTable resolved = ResolveTableName(tableName_, databaseName_);
    db_ = resolved.Db;
    table_ = resolved.Table;
  }
  return db_;
}

bool Table::CanModify() const { return mode_ != OpenMode::ReadOnly; }

void Table::Reopen() {
  if (Active()) {
    Close();
    Open();
  }
}

void Table::SetIndexName(std::string name) {
  indexName_ = std::move(name);
  indexFieldNames_.clear();
  Reopen();
}

void Table::SetIndexFieldNames(std::string fields) {
  indexFieldNames_ = std::move(fields);
  indexName_.clear();
  Reopen();
}

std::vector<std::string> Table::IndexFields() const {
  std::vector<std::string> names;
  for (int column : Sort_.Columns) names.push_back(Columns_[column].Name);
  return names;
}

void Table::DoOpen() {
  Db();
  insertSql_.clear();
  insert_ = {};
  maxOrderSql_.clear();
  orderMark_ = -1;
  freshMark_ = -1;
  info_ = db_->Describe(table_);
  table_ = info_.Name;
  const Dialect& dialect = db_->GetDialect();
  Columns_.clear();
  FieldColumns_.clear();
  IdentColumns_.clear();
  identSql_.clear();
  OrderColumn_ = -1;
  if (!db_->IsShared() || info_.HasRowIdColumn) {
    identSql_.push_back(dialect.RowIdExpression());
    IdentColumns_.push_back(0);
    Columns_.push_back({"rowid", FieldKind::Integer, 0, false});
  } else {
    for (const std::string& key : info_.KeyFields) {
      IdentColumns_.push_back(static_cast<int>(Columns_.size()));
      identSql_.push_back(dialect.Quote(key));
      Columns_.push_back(info_.Fields[info_.FieldIndex(key)]);
    }
  }
  if (info_.HasOrderColumn) {
    OrderColumn_ = static_cast<int>(Columns_.size());
    Columns_.push_back({kOrderColumn, FieldKind::Integer, 0, false});
  }
  const int firstField = static_cast<int>(Columns_.size());
  for (const FieldDef& field : info_.Fields) {
    FieldColumns_.push_back(static_cast<int>(Columns_.size()));
    Columns_.push_back(field);
  }
  auto columnOf = [&](const std::string& name) {
    const int index = info_.FieldIndex(name);
    if (index < 0) ThrowDbError(DbErrorKind::InvalidName, "Field '" + name + "' not found in " + table_);
    return firstField + index;
  };
  Sort_ = SortSpec{};
  if (!indexFieldNames_.empty()) {
    for (const std::string& name : SplitFieldList(indexFieldNames_)) Sort_.Columns.push_back(columnOf(name));
  } else if (!indexName_.empty()) {
    const IndexDef* index = nullptr;
    for (const IndexDef& candidate : info_.Indexes)
      if (SameName(candidate.Name, indexName_)) index = &candidate;
    if (!index) ThrowDbError(DbErrorKind::InvalidName, "Index '" + indexName_ + "' not found in " + table_);
    for (const std::string& name : SplitFieldList(index->Fields)) Sort_.Columns.push_back(columnOf(name));
    Sort_.CaseInsensitive = index->CaseInsensitive;
    Sort_.Descending = index->Descending;
  } else if (!info_.KeyFields.empty()) {
    for (const std::string& name : info_.KeyFields) Sort_.Columns.push_back(columnOf(name));
  } else if (OrderColumn_ >= 0) {
    Sort_.Columns = {OrderColumn_};
  } else if (!IdentColumns_.empty()) {
    Sort_.Columns = IdentColumns_;
  }
  // Case-insensitive orders are the engine's too: the dialect folds ASCII
  // letters only, the way CompareDbValues does, so rows stream in order.
  Sort_.Client = false;
  if (Sort_.Columns.size() > 0 && !IdentColumns_.empty() && Sort_.Columns != IdentColumns_ &&
      !Sort_.Descending) {
    // Ties fall back to the row identity, so equal keys keep their entry order.
    for (int column : IdentColumns_) Sort_.Columns.push_back(column);
  }
  if (reverse_) Sort_.Descending = !Sort_.Descending;
  fieldList_.clear();
  for (const std::string& ident : identSql_) AppendListItem(fieldList_, ident, ", ");
  if (OrderColumn_ >= 0) AppendListItem(fieldList_, dialect.Quote(kOrderColumn), ", ");
  for (const FieldDef& field : info_.Fields) AppendListItem(fieldList_, dialect.Quote(field.Name), ", ");
  refetchSql_ = "SELECT " + fieldList_ + " FROM " + dialect.Quote(table_) + IdentityWhere();
  rangeActive_ = false;
  if (pendingRange_) {
    auto convert = [&](const std::vector<Variant>& values) {
      std::vector<DbValue> stored;
      for (std::size_t i = 0; i < values.size() && i < Sort_.Columns.size(); ++i) {
        FieldDef def = Columns_[Sort_.Columns[i]];
        def.Size = 0;
        stored.push_back(ToStoredValue(values[i], def));
      }
      return stored;
    };
    rangeLow_ = convert(pendingLow_);
    rangeHigh_ = convert(pendingHigh_);
    rangeActive_ = true;
  }
  db_->RegisterOpen(table_, mode_ == OpenMode::Exclusive, this);
}

void Table::DoClose() {
  if (db_) db_->UnregisterOpen(table_, this);
}

std::vector<DbValue> Table::MasterValues(bool& present) const {
  std::vector<DbValue> values;
  present = master_ && master_->Active() && !master_->IsEmpty();
  if (!present) return values;
  for (std::size_t i = 0; i < masterFields_.size(); ++i) {
    const int index = info_.FieldIndex(detailFields_[i]);
    if (index < 0)
      ThrowDbError(DbErrorKind::InvalidName, "Field '" + detailFields_[i] + "' not found in " + table_);
    FieldDef def = info_.Fields[index];
    values.push_back(ToStoredValue(master_->FieldByName(masterFields_[i]).Value(), def));
  }
  return values;
}

std::string Table::ColumnSql(int column) const {
  for (std::size_t k = 0; k < IdentColumns_.size(); ++k)
    if (IdentColumns_[k] == column) return identSql_[k];
  return db_->GetDialect().Quote(Columns_[column].Name);
}

std::string Table::SortExpression(int column) const {
  const std::string expr = ColumnSql(column);
  return Sort_.CaseInsensitive && IsTextKind(Columns_[column].Kind) ? db_->GetDialect().FoldedText(expr)
                                                                    : expr;
}

DbValue Table::SortBound(int column, const DbValue& value) const {
  return Sort_.CaseInsensitive && IsTextKind(Columns_[column].Kind) && value.Type == DbType::Text
             ? DbValue::Text(AsciiLower(value.Bytes))
             : value;
}

std::string Table::RowConditions(std::vector<std::string> conditions, std::vector<DbValue>& binds) const {
  const Dialect& dialect = db_->GetDialect();
  if (master_) {
    bool present = false;
    std::vector<DbValue> values = MasterValues(present);
    if (!present) conditions.push_back("1 = 0");
    for (std::size_t i = 0; present && i < detailFields_.size(); ++i) {
      conditions.push_back(dialect.Quote(detailFields_[i]) + (values[i].IsNull() ? " IS NULL" : " = ?"));
      if (!values[i].IsNull()) binds.push_back(std::move(values[i]));
    }
  }
  if (rangeActive_) {
    // Null sorts first: a Null low bound lets every row in, a Null high
    // bound only the rows without a value, and any high bound those.
    for (std::size_t i = 0; i < Sort_.Columns.size(); ++i) {
      const int column = Sort_.Columns[i];
      if (i < rangeLow_.size() && !rangeLow_[i].IsNull()) {
        conditions.push_back(SortExpression(column) + " >= ?");
        binds.push_back(SortBound(column, rangeLow_[i]));
      }
      if (i < rangeHigh_.size()) {
        if (rangeHigh_[i].IsNull()) {
          conditions.push_back(ColumnSql(column) + " IS NULL");
        } else {
          conditions.push_back("(" + SortExpression(column) + " <= ? OR " + ColumnSql(column) + " IS NULL)");
          binds.push_back(SortBound(column, rangeHigh_[i]));
        }
      }
    }
  }
  if (Filtered()) {
    const std::string narrowed = CurrentFilter().SqlCondition(
        [&](int field) { return ColumnSql(FieldColumns_[field]); }, dialect, binds);
    if (!narrowed.empty()) conditions.push_back(narrowed);
  }
  if (!sqlFilter_.empty()) {
    std::vector<std::string> names;
    std::string text;
    for (const std::string& part : dialect.AdaptSql(sqlFilter_)) text += part;
    conditions.push_back("(" + ReplaceNamedParams(text, names) + ")");
    for (const std::string& name : names) {
      const auto found = std::find_if(sqlFilterParams_.begin(), sqlFilterParams_.end(),
                                      [&](const auto& param) { return SameName(param.first, name); });
      if (found == sqlFilterParams_.end())
        ThrowDbError(DbErrorKind::InvalidName, "Parameter '" + name + "' not found");
      binds.push_back(ToParamValue(found->second));
    }
  }
  std::string sql;
  for (std::size_t i = 0; i < conditions.size(); ++i) sql += (i ? " AND " : " WHERE ") + conditions[i];
  if (!Sort_.Client && !Sort_.Columns.empty()) {
    sql += " ORDER BY ";
    for (std::size_t i = 0; i < Sort_.Columns.size(); ++i)
      sql += (i ? ", " : "") + SortExpression(Sort_.Columns[i]) + (Sort_.Descending ? " DESC" : "");
  }
  return sql;
}

// The rows of the cursor in its order: the master link, the range, the
// filter (as far as the engine can test it) and the cursor's own condition
// go into the statement, so a large table is read as it is walked.
void Table::LoadRows() {
  std::vector<DbValue> binds;
  const std::string sql =
      "SELECT " + FieldList() + " FROM " + db_->GetDialect().Quote(table_) + RowConditions({}, binds);
  auto statement = db_->Conn().Prepare(sql);
  for (std::size_t i = 0; i < binds.size(); ++i) statement->Bind(static_cast<int>(i), binds[i]);
  rows_.Clear();
  if (StreamAllowed()) {
    stream_ = std::move(statement);
    db_->AddStream(this, [this] { FinishStream(); });
    return;
  }
  while (statement->Step()) rows_.AppendRead(*statement, Columns_.size());
}

std::string Table::IdentityWhere() const {
  std::string where;
  for (std::size_t i = 0; i < identSql_.size(); ++i)
    where += (i ? " AND " : " WHERE ") + identSql_[i] + " = ?";
  return where;
}

void Table::BindIdentity(Statement& statement, int first, const RowData& row) const {
  for (std::size_t i = 0; i < IdentColumns_.size(); ++i)
    statement.Bind(first + static_cast<int>(i), row.Get(IdentColumns_[i]).ToValue());
}

void Table::StreamEnded() const {
  if (db_) db_->RemoveStream(this);
}

void Table::LockRow(const RowData& row) {
  if (IdentColumns_.empty()) ThrowDbError(DbErrorKind::ReadOnly, table_);
  if (!db_->TryLockRecord(table_, IdentityOf(row), this)) ThrowDbError(DbErrorKind::RecordLocked, table_);
  // Editing reads the row right after this; see WriteUpdate.
  editChangeMark_ = db_->Conn().LockedChangeCount();
}

void Table::UnlockRow(const RowData& row) {
  if (!IdentColumns_.empty()) db_->UnlockRecord(table_, IdentityOf(row), this);
}

RowData Table::RefetchRow(const RowData& row) {
  Statement& read = db_->Cached(refetchSql_);
  BindIdentity(read, 0, row);
  if (!read.Step()) {
    read.Reset();
    ThrowDbError(DbErrorKind::RecordChanged, table_);
  }
  RowData fresh = ReadRow(read, Columns_.size());
  read.Reset();
  const std::int64_t now = db_->Conn().LockedChangeCount();
  const std::string identity = IdentityOf(fresh);
  NoteFresh(&identity, now);
  return fresh;
}

void Table::PrepareNewRow(std::vector<DbValue>& row) {
  if (!master_) return;
  bool present = false;
  const std::vector<DbValue> values = MasterValues(present);
  if (!present) ThrowDbError(DbErrorKind::MasterMissing, table_);
  for (std::size_t i = 0; i < detailFields_.size(); ++i)
    row[FieldColumns_[info_.FieldIndex(detailFields_[i])]] = values[i];
}

std::int64_t Table::NextOrderValue() {
  // While nothing else changed on the connection since this cursor's last
  // write, and the write lock keeps other connections out, the largest
  // value is still the one it knows.
  if (orderMark_ >= 0 && db_->Conn().LockedChangeCount() == orderMark_) return knownMaxOrder_ + kOrderStep;
  if (maxOrderSql_.empty()) {
    const Dialect& dialect = db_->GetDialect();
    maxOrderSql_ = "SELECT MAX(" + dialect.Quote(kOrderColumn) + ") FROM " + dialect.Quote(table_);
  }
  Statement& max = db_->Cached(maxOrderSql_);
  std::int64_t value = kOrderStep;
  if (max.Step() && !max.Column(0).IsNull()) value = max.Column(0).AsInt64() + kOrderStep;
  max.Reset();
  return value;
}

void Table::Renumber() {
  const Dialect& dialect = db_->GetDialect();
  const std::string ident = identSql_.front();
  db_->RunInTransaction([&] {
    std::vector<DbValue> ids;
    auto read = db_->Conn().Prepare("SELECT " + ident + " FROM " + dialect.Quote(table_) + " ORDER BY " +
                                    dialect.Quote(kOrderColumn) + ", " + ident);
    while (read->Step()) ids.push_back(read->Column(0).ToValue());
    auto write = db_->Conn().Prepare("UPDATE " + dialect.Quote(table_) + " SET " +
                                     dialect.Quote(kOrderColumn) + " = ? WHERE " + ident + " = ?");
    for (std::size_t i = 0; i < ids.size(); ++i) {
      write->Reset();
      write->Bind(0, DbValue::Integer(static_cast<std::int64_t>(i + 1) * kOrderStep));
      write->Bind(1, ids[i]);
      write->Step();
    }
  });
}

bool Table::ReorderRows(int first, const std::vector<int>& oldRows) {
  CheckBrowseMode();
  CheckCanModify();
  const int count = static_cast<int>(oldRows.size());
  if (OrderColumn_ < 0 || IdentColumns_.empty() || !indexName_.empty() || !indexFieldNames_.empty() ||
      first < 1 || first + count - 1 > RecordCount())
    return false;
  std::vector<bool> seen(static_cast<std::size_t>(count), false);
  for (int old : oldRows) {
    const int k = old - first;
    if (k < 0 || k >= count || seen[static_cast<std::size_t>(k)]) return false;
    seen[static_cast<std::size_t>(k)] = true;
  }
  // The range's order values in their (ascending) order go to the rows in
  // the new order.
  std::vector<std::int64_t> places;
  places.reserve(oldRows.size());
  for (int row = first; row < first + count; ++row)
    places.push_back(Row(static_cast<std::size_t>(row - 1)).Get(OrderColumn_).AsInt64());
  const Dialect& dialect = db_->GetDialect();
  db_->FinishStreams();
  db_->RunInTransaction([&] {
    Statement& update = db_->Cached("UPDATE " + dialect.Quote(table_) + " SET " +
                                    dialect.Quote(kOrderColumn) + " = ?" + IdentityWhere());
    for (int k = 0; k < count; ++k) {
      const RowData& row = Row(static_cast<std::size_t>(oldRows[static_cast<std::size_t>(k)] - 1));
      if (row.Get(OrderColumn_).AsInt64() == places[static_cast<std::size_t>(k)]) continue;
      update.Bind(0, DbValue::Integer(places[static_cast<std::size_t>(k)]));
      BindIdentity(update, 1, row);
      update.Step();
      update.Reset();
    }
  });
  Refresh();
  SetRecNo(first);
  return true;
}

// A blank text in a key column is stored as an empty text, never as Null: a
// server refuses Null in a primary key, and two blank keys must collide on
// both engines as they do in the file tables.
void Table::StoreBlankKeyTextsAsEmpty(std::vector<DbValue>& row) const {
  for (const std::string& key : info_.KeyFields) {
    const int field = info_.FieldIndex(key);
    if (field < 0) continue;
    const int column = FieldColumns_[field];
    if (IsTextKind(Columns_[column].Kind) && row[column].IsNull()) row[column] = DbValue::Text("");
  }
}

void Table::WriteInsert(std::vector<DbValue>& row, const RowData* before, const RowData* after) {
  const Dialect& dialect = db_->GetDialect();
  db_->FinishStreams();
  StoreBlankKeyTextsAsEmpty(row);
  auto work = [&] {
    const std::int64_t countBefore = db_->Conn().LockedChangeCount();
    for (int column : FieldColumns_) {
      if (Columns_[column].Kind != FieldKind::AutoInc || !row[column].IsNull()) continue;
      // Numbered by the layer on both engines: the largest number + 1.
      auto max = db_->Conn().Prepare("SELECT MAX(" + dialect.Quote(Columns_[column].Name) + ") FROM " +
                                     dialect.Quote(table_) + dialect.ForUpdateClause());
      row[column] =
          DbValue::Integer(max->Step() && !max->Column(0).IsNull() ? max->Column(0).AsInt64() + 1 : 1);
    }
    if (OrderColumn_ >= 0) {
      if (!after) {
        row[OrderColumn_] = DbValue::Integer(NextOrderValue());
      } else {
        std::int64_t high = after->Get(OrderColumn_).AsInt64();
        std::int64_t low = before ? before->Get(OrderColumn_).AsInt64() : high - 2 * kOrderStep;
        if (high - low < 2) {
          const RowData afterRow = *after;
          const bool hasBefore = before != nullptr;
          const RowData beforeRow = hasBefore ? *before : RowData();
          Renumber();
          LoadAllRows();
          high = RefetchRow(afterRow).Get(OrderColumn_).AsInt64();
          low = hasBefore ? RefetchRow(beforeRow).Get(OrderColumn_).AsInt64() : high - 2 * kOrderStep;
        }
        row[OrderColumn_] = DbValue::Integer(low + (high - low) / 2);
      }
    }
    if (insertSql_.empty()) {
      std::string columns, marks;
      if (OrderColumn_ >= 0) {
        columns = dialect.Quote(kOrderColumn);
        marks = "?";
      }
      for (int column : FieldColumns_) {
        AppendListItem(columns, dialect.Quote(Columns_[column].Name), ", ");
        marks += marks.empty() ? "?" : ", ?";
      }
      insertSql_ = "INSERT INTO " + dialect.Quote(table_) + " (" + columns + ") VALUES (" + marks + ")";
    }
    // Built once per opening, and kept prepared: an import appends
    // thousands of rows through it.
    Statement& insert = db_->Cached(insertSql_, insert_);
    int index = 0;
    if (OrderColumn_ >= 0) insert.BindInPlace(index++, row[OrderColumn_]);
    for (int column : FieldColumns_) insert.BindInPlace(index++, row[column]);
    const std::int64_t markBefore = db_->Conn().LockedChangeCount();
    const bool maxKnown = orderMark_ >= 0 && markBefore == orderMark_;
    insert.Step();
    insert.Reset();
    // A row appended at the end holds the new largest order value; one put
    // between two rows leaves it as it was.
    if (OrderColumn_ >= 0 && (!after || maxKnown)) {
      if (!after) knownMaxOrder_ = row[OrderColumn_].Int;
      orderMark_ = db_->Conn().LockedChangeCount();
    }
    if (!db_->IsShared() || info_.HasRowIdColumn) {
      if (!IdentColumns_.empty()) row[IdentColumns_[0]] = DbValue::Integer(db_->Conn().LastInsertId());
    } else {
      for (std::size_t i = 0; i < IdentColumns_.size(); ++i)
        row[IdentColumns_[i]] = row[FieldColumns_[info_.FieldIndex(info_.KeyFields[i])]];
    }
    const std::string identity = IdentityOf(row);
    NoteFresh(&identity, countBefore);
  };
  bool autoInc = false;
  for (int column : FieldColumns_) autoInc = autoInc || Columns_[column].Kind == FieldKind::AutoInc;
  if (autoInc)
    db_->RunInTransaction(work);
  else
    work();
}

void Table::WriteUpdate(const RowData& original, std::vector<DbValue>& row,
                        const std::vector<bool>& changed) {
  const Dialect& dialect = db_->GetDialect();
  db_->FinishStreams();
  StoreBlankKeyTextsAsEmpty(row);
  // A row read while the connection held the write lock, with no change
  // made on the connection since, is still as read: it need not be read again.
  const std::int64_t before = db_->Conn().LockedChangeCount();
  const bool unchanged = editChangeMark_ >= 0 && before == editChangeMark_;
  editChangeMark_ = -1;
  db_->RunInTransaction([&] {
    // The row must still be as this cursor read it when editing began.
    if (!unchanged) {
      Statement& read = db_->Cached("SELECT " + FieldList() + " FROM " + dialect.Quote(table_) +
                                    IdentityWhere() + dialect.ForUpdateClause());
      BindIdentity(read, 0, original);
      bool same = read.Step();
      for (std::size_t i = 0; same && i < Columns_.size(); ++i) {
        const DbValueView now = read.Column(static_cast<int>(i));
        const DbValueView then = original.Get(i);
        same = CompareDbValues(now, then) == 0 && now.IsNull() == then.IsNull();
      }
      read.Reset();
      if (!same) ThrowDbError(DbErrorKind::RecordChanged, table_);
    }
    std::string set;
    std::vector<int> written;
    if (OrderColumn_ >= 0 && changed[OrderColumn_]) {
      set = dialect.Quote(kOrderColumn) + " = ?";
      written.push_back(OrderColumn_);
    }
    for (int column : FieldColumns_) {
      if (!changed[column]) continue;
      AppendListItem(set, dialect.Quote(Columns_[column].Name) + " = ?", ", ");
      written.push_back(column);
    }
    if (written.empty()) return;
    // Kept prepared per set of changed columns: a run of edits to the same
    // columns (an import filling rows) parses the statement once.
    Statement& update = db_->Cached("UPDATE " + dialect.Quote(table_) + " SET " + set + IdentityWhere());
    int index = 0;
    for (int column : written) update.BindInPlace(index++, row[column]);
    BindIdentity(update, index, original);
    const bool maxKnown = orderMark_ >= 0 && db_->Conn().LockedChangeCount() == orderMark_;
    update.Step();
    update.Reset();
    // An edit that leaves the order value leaves the largest one too.
    if (maxKnown && !(OrderColumn_ >= 0 && changed[OrderColumn_]))
      orderMark_ = db_->Conn().LockedChangeCount();
  });
  if (db_->IsShared() && !info_.HasRowIdColumn) {
    for (std::size_t i = 0; i < IdentColumns_.size(); ++i)
      row[IdentColumns_[i]] = row[FieldColumns_[info_.FieldIndex(info_.KeyFields[i])]];
  }
  const std::string identity = IdentityOf(row);
  NoteFresh(&identity, before);
}

// A row written holds what the engine stored: the values bound (the engines
// keep each column's type as the layer gives it), the identity it was given
// and its order value.
void Table::NoteFresh(const std::string* identity, std::int64_t before) {
  const std::int64_t after = db_->Conn().LockedChangeCount();
  if (after < 0 || IdentColumns_.empty()) {
    freshMark_ = -1;
    return;
  }
  // A change this cursor did not make may have touched any row it holds.
  if (before < 0 || before != freshMark_)
    for (std::string& row : freshRows_) row.clear();
  freshMark_ = after;
  if (identity == nullptr || std::find(freshRows_.begin(), freshRows_.end(), *identity) != freshRows_.end())
    return;
  freshRows_[nextFreshRow_] = *identity;
  nextFreshRow_ = (nextFreshRow_ + 1) % freshRows_.size();
}

bool Table::RowStillAsRead(const RowData& row) {
  if (freshMark_ < 0 || IdentColumns_.empty() || db_->Conn().LockedChangeCount() != freshMark_) return false;
  const std::string identity = IdentityOf(row);
  return std::find(freshRows_.begin(), freshRows_.end(), identity) != freshRows_.end();
}

void Table::WriteDelete(const RowData& row) {
  if (IdentColumns_.empty()) ThrowDbError(DbErrorKind::ReadOnly, table_);
  db_->FinishStreams();
  const std::int64_t before = db_->Conn().LockedChangeCount();
  Statement& remove = db_->Cached("DELETE FROM " + db_->GetDialect().Quote(table_) + IdentityWhere());
  BindIdentity(remove, 0, row);
  remove.Step();
  remove.Reset();
  if (db_->Conn().Changes() == 0) ThrowDbError(DbErrorKind::RecordChanged, table_);
  NoteFresh(nullptr, before);
}

bool Table::FindKey(const std::vector<Variant>& values) {
  CheckBrowseMode();
  std::vector<DbValue> key;
  for (std::size_t i = 0; i < values.size() && i < Sort_.Columns.size(); ++i) {
    FieldDef def = Columns_[Sort_.Columns[i]];
    def.Size = 0;
    key.push_back(ToStoredValue(values[i], def));
  }
  auto comparePrefix = [&](const RowData& row) {
    for (std::size_t i = 0; i < key.size(); ++i) {
      int order = CompareDbValues(row.Get(Sort_.Columns[i]), ViewOf(key[i]), Sort_.CaseInsensitive);
      if (order != 0) return Sort_.Descending ? -order : order;
    }
    return 0;
  };
  // Rows kept as their identity and order alone are compared as they stand.
  std::size_t prefix = 0;
  for (int column : Sort_.Columns) prefix = std::max(prefix, static_cast<std::size_t>(column) + 1);
  auto keys = [&](std::size_t i) -> const RowData& { return rows_[i].Size() >= prefix ? rows_[i] : Row(i); };
  auto search = [&]() {
    FinishStream();
    std::size_t low = 0, high = rows_.Size();
    while (low < high) {
      const std::size_t mid = low + (high - low) / 2;
      if (comparePrefix(keys(mid)) < 0)
        low = mid + 1;
      else
        high = mid;
    }
    return low;
  };
  if (db_->OthersMayWrite() && !IdentColumns_.empty() && !Sort_.Client && !key.empty())
    return FindKeyOnServer(key, comparePrefix, search);
  // A row deleted since this cursor passed it reads blank and would send
  // the search the wrong way: the cursor is read anew and the search made
  // again. Only this program's connection changes a work folder, so the
  // second search meets no new deletes.
  constexpr int kSearches = 3;
  std::size_t low = 0;
  for (int attempt = 1; attempt <= kSearches; ++attempt) {
    const std::uint64_t vanishedBefore = vanishedRows_;
    low = search();
    if (vanishedRows_ == vanishedBefore || attempt == kSearches) break;
    ReloadKeepingPosition();
  }
  if (low == rows_.Size() || comparePrefix(keys(low)) != 0) return false;
  DoScroll(static_cast<int>(low));
  return true;
}

// Other workstations delete rows of a shared table at any rate, and a search
// of the cursor's rows meets rows that are gone: the engine (the server, or
// the file of a folder that others reach) is asked for the first row of the
// key instead, and the cursor is put on that row.
bool Table::FindKeyOnServer(const std::vector<DbValue>& key,
                            const std::function<int(const RowData&)>& comparePrefix,
                            const std::function<std::size_t()>& search) {
  std::vector<std::string> keyConditions;
  std::vector<DbValue> binds;
  for (std::size_t i = 0; i < key.size(); ++i) {
    const int column = Sort_.Columns[i];
    if (key[i].IsNull()) {
      keyConditions.push_back(ColumnSql(column) + " IS NULL");
    } else if (Sort_.CaseInsensitive && IsTextKind(Columns_[column].Kind) && key[i].Type == DbType::Text) {
      // Every text that folds to the key lies between the key in capitals
      // and in small letters, as the engine orders texts: that range lets it
      // read the key from its index, where the folded text alone would make
      // it read the whole table.
      keyConditions.push_back(ColumnSql(column) + " >= ?");
      binds.push_back(DbValue::Text(AsciiUpper(key[i].Bytes)));
      keyConditions.push_back(ColumnSql(column) + " <= ?");
      binds.push_back(DbValue::Text(AsciiLower(key[i].Bytes)));
      keyConditions.push_back(SortExpression(column) + " = ?");
      binds.push_back(SortBound(column, key[i]));
    } else {
      keyConditions.push_back(SortExpression(column) + " = ?");
      binds.push_back(SortBound(column, key[i]));
    }
  }
  // Built once: the cursor's own conditions go in after the key's.
  std::vector<DbValue> cursorBinds;
  const std::string sql = "SELECT " + FieldList() + " FROM " + db_->GetDialect().Quote(table_) +
                          RowConditions(std::move(keyConditions), cursorBinds);
  binds.insert(binds.end(), cursorBinds.begin(), cursorBinds.end());
  // Each round ends with the row in the cursor, or with the row gone between
  // the question and the reading of the cursor: then the next row of the key
  // is asked for. Only deletes of the key's own rows make another round; a
  // key whose rows go that often is taken as gone.
  constexpr int kRounds = 64;
  for (int round = 0; round < kRounds; ++round) {
    db_->FinishStreams();
    std::optional<RowData> found;
    {
      Statement& ask = db_->Cached(sql);
      for (std::size_t i = 0; i < binds.size(); ++i) ask.Bind(static_cast<int>(i), binds[i]);
      // The engine compares texts as the cursor does but for trailing
      // blanks; the filter parts it cannot test are tested here.
      while (ask.Step()) {
        RowData row = ReadRow(ask, Columns_.size());
        if (comparePrefix(row) == 0 && RowPasses(row)) {
          found = std::move(row);
          break;
        }
      }
      ask.Reset();
    }
    if (!found) return false;
    // The search finds the row's place unless rows deleted meanwhile send
    // it astray: then the cursor lets go of the rows that are gone and
    // searches again, and at last goes through its rows by identity.
    const auto placed = [&](std::size_t place) {
      return place < rows_.Size() && SameIdentity(rows_[place], *found);
    };
    const std::uint64_t vanishedBefore = vanishedRows_;
    std::size_t place = search();
    if (!placed(place) && vanishedRows_ != vanishedBefore) {
      ReloadKeepingPosition();
      place = search();
    }
    int at = placed(place) ? static_cast<int>(place) : PlaceOfIdentity(*found);
    if (at < 0) {
      // A row added after the cursor read its rows.
      ReloadKeepingPosition();
      at = PlaceOfIdentity(*found);
    }
    if (at < 0) continue;
    rows_.Replace(static_cast<std::size_t>(at), std::move(*found));
    DoScroll(at);
    return true;
  }
  return false;
}

bool Table::SameIdentity(const RowData& a, const RowData& b) const {
  for (int column : IdentColumns_)
    if (CompareDbValues(a.Get(column), b.Get(column), false) != 0) return false;
  return true;
}

int Table::PlaceOfIdentity(const RowData& row) const {
  for (std::size_t i = 0; i < rows_.Size(); ++i)
    if (SameIdentity(rows_[i], row)) return static_cast<int>(i);
  return -1;
}

void Table::SetRange(const std::vector<Variant>& low, const std::vector<Variant>& high) {
  pendingLow_ = low;
  pendingHigh_ = high;
  pendingRange_ = true;
  Reopen();
}

void Table::SetSqlFilter(std::string condition, std::vector<std::pair<std::string, Variant>> params) {
  sqlFilter_ = std::move(condition);
  sqlFilterParams_ = std::move(params);
  if (Active()) {
    CheckBrowseMode();
    ReloadKeepingPosition();
    First();
  }
}

void Table::CancelRange() {
  pendingRange_ = false;
  Reopen();
}

void Table::SetMaster(DataSet* master, std::string detailFields, std::string masterFields) {
  if (master_) std::erase(master_->details_, this);
  master_ = master;
  detailFields_ = SplitFieldList(detailFields);
  masterFields_ = SplitFieldList(masterFields);
  if (detailFields_.size() != masterFields_.size())
    ThrowDbError(DbErrorKind::General, "Master and detail fields differ in number.");
  if (master_) master_->details_.push_back(this);
  if (Active()) Refresh();
}

void Table::CreateTable() {
  TableDef def = Definition;
  if (def.Name.empty()) def.Name = BaseTableName(tableName_);
  Close();
  Db()->CreateTable(def);
}

void Table::DeleteTable() {
  Close();
  Db()->DeleteTable(table_);
}

void Table::EmptyTable() {
  CheckCanModify();
  Db()->EmptyTable(table_);
  if (Active()) Refresh();
}

void Table::RenameTable(const std::string& newName) {
  Close();
  Db()->RenameTable(table_, newName);
  tableName_ = BaseTableName(newName);
  table_ = tableName_;
}

bool Table::Exists() { return Db()->TableExists(table_); }

}  // namespace vyr
