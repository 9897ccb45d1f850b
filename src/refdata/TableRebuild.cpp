/*
 * Replaces the rows of one table by DELETE and INSERT, so the table itself stays in being with its
 * keys and indexes. Both ways end in the InsertRows that takes a fill function: it asks for one
 * row at a time, converts each value for its field and runs one prepared INSERT. Stage must come
 * before Swap, which copies the staging table and numbers its last rows from staged_. Rebuild
 * chooses between that pair and writing straight into the table. The field list read in the
 * constructor sets the order of columns, marks and row values alike.
 */
#include "refdata/TableRebuild.h"

#include <algorithm>

#include "platform/db/DbError.h"
#include "platform/db/Dialect.h"
#include "platform/db/FieldValues.h"

namespace vyr {

namespace {

// The stored value; plain ASCII text that fits its column needs no conversion.
DbValue StagedValue(const Variant& value, const FieldDef& field) {
  // Size is compared in bytes, which for ASCII text equals characters; a Size of 0 or less sets no
  // limit here. Empty, non-ASCII and too long texts go through ToStoredValue.
  if (value.GetKind() == Variant::Kind::Text && field.Kind == FieldKind::String) {
    const std::string text = value.AsString();
    // Without the cast, a byte of 0x80 or above held in a signed char would be negative and pass
    // as ASCII.
    const bool ascii =
        std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii && !text.empty() && (field.Size <= 0 || text.size() <= static_cast<std::size_t>(field.Size)))
      return DbValue::Text(text);
  }
  return ToStoredValue(value, field);
}

}  // namespace

TableRebuild::TableRebuild(std::shared_ptr<Database> db, std::string table) : db_(std::move(db)) {
  const TableInfo& info = db_->Describe(table);
  table_ = info.Name;
  staging_ = info.Name + "$stage";
  fields_ = info.Fields;
  ordered_ = info.HasOrderColumn;
}

TableRebuild::~TableRebuild() {
  // An exception leaving a destructor would end the program, and this one also runs while a failed
  // import unwinds.
  try {
    if (db_->TableExists(staging_)) db_->DeleteTable(staging_);
  } catch (const DbError&) {
    // A staging table left behind is replaced by the next import.
  }
}

int TableRebuild::Column(std::string_view field) const {
  for (std::size_t i = 0; i < fields_.size(); ++i)
    if (SameName(fields_[i].Name, field)) return static_cast<int>(i);
  ThrowDbError(DbErrorKind::InvalidName, std::string(field));
}

bool TableRebuild::HasColumn(std::string_view field) const {
  for (const FieldDef& def : fields_)
    if (SameName(def.Name, field)) return true;
  return false;
}

// The row needs one value per field, as NewRow makes it. A number 0 counts as filled, an empty
// text does not.
std::string TableRebuild::MissingRequired(const StagedRow& row) const {
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    if (!fields_[i].Required) continue;
    const Variant& value = row[i];
    if (value.IsNull() || (value.GetKind() == Variant::Kind::Text && value.AsString().empty()))
      return fields_[i].Name;
  }
  return {};
}

std::string TableRebuild::InsertSql(const std::string& table) const {
  const Dialect& dialect = db_->GetDialect();
  std::string columns, marks;
  for (const FieldDef& field : fields_) {
    AppendListItem(columns, dialect.Quote(field.Name), ", ");
    AppendListItem(marks, "?", ", ");
  }
  // The order column comes last, so its mark has the index fields_.size(), which InsertRows binds.
  if (ordered_) {
    columns += ", " + dialect.Quote(kOrderColumn);
    marks += ", ?";
  }
  return "INSERT INTO " + dialect.Quote(table) + " (" + columns + ") VALUES (" + marks + ")";
}

void TableRebuild::InsertRows(const std::string& table, std::size_t count,
                              const std::function<void(std::size_t i, StagedRow& row)>& fill,
                              std::int64_t firstOrder) {
  auto insert = db_->Conn().Prepare(InsertSql(table));
  StagedRow row = NewRow();
  // The stored values stay until the row is written, so the statement reads
  // them in place.
  std::vector<DbValue> values(fields_.size());
  for (std::size_t n = 0; n < count; ++n) {
    // Without this, a column that fill leaves alone would keep the value of the row before.
    std::fill(row.begin(), row.end(), Variant());
    fill(n, row);
    insert->Reset();
    for (std::size_t i = 0; i < fields_.size(); ++i) {
      values[i] = StagedValue(row[i], fields_[i]);
      insert->BindInPlace(static_cast<int>(i), values[i]);
    }
    // The stored order of a table without a key runs in steps, as the
    // cursors number rows, so that rows can later be put between them.
    if (ordered_)
      insert->Bind(static_cast<int>(fields_.size()),
                   DbValue::Integer((firstOrder + static_cast<std::int64_t>(n)) * 1024));
    insert->Step();
  }
}

void TableRebuild::InsertRows(const std::string& table, const std::vector<StagedRow>& rows,
                              std::int64_t firstOrder) {
  InsertRows(
      table, rows.size(), [&rows](std::size_t i, StagedRow& row) { row = rows[i]; }, firstOrder);
}

void TableRebuild::Stage(const std::vector<StagedRow>& rows) {
  Stage(rows.size(), [&rows](std::size_t i, StagedRow& row) { row = rows[i]; });
}

void TableRebuild::Stage(std::size_t count, const std::function<void(std::size_t i, StagedRow& row)>& fill) {
  TableDef def = db_->Definition(table_);
  def.Name = staging_;
  // The rows are unique already and the swap checks them against the
  // table's key: the staging table keeps no index to fill.
  def.Indexes.clear();
  if (db_->TableExists(staging_)) db_->DeleteTable(staging_);
  db_->CreateTable(def);
  db_->RunInTransaction([&] { InsertRows(staging_, count, fill, 1); }, false);
  staged_ = static_cast<std::int64_t>(count);
}

void TableRebuild::Swap(const std::vector<StagedRow>& lastRows, const std::function<void()>& more) {
  const Dialect& dialect = db_->GetDialect();
  // One list serves both INSERT and SELECT, so each value lands in the column it came from.
  std::string columns;
  for (const FieldDef& field : fields_) AppendListItem(columns, dialect.Quote(field.Name), ", ");
  if (ordered_) columns += ", " + dialect.Quote(kOrderColumn);
  db_->FinishStreams();
  db_->RunInTransaction([&] {
    db_->Conn().Execute("DELETE FROM " + dialect.Quote(table_));
    db_->Conn().Execute("INSERT INTO " + dialect.Quote(table_) + " (" + columns + ") SELECT " + columns +
                        " FROM " + dialect.Quote(staging_));
    // After 3 staged rows the first of the last rows gets order 4 * 1024 = 4096, behind the staged
    // 1024 to 3072.
    InsertRows(table_, lastRows, staged_ + 1);
    if (more) more();
  });
}

void TableRebuild::Rebuild(std::size_t count, const std::function<void(std::size_t i, StagedRow& row)>& fill,
                           const std::vector<StagedRow>& lastRows, const std::function<void()>& more) {
  if (db_->Params().Engine != DatabaseParams::EngineKind::SQLite) {
    Stage(count, fill);
    Swap(lastRows, more);
    return;
  }
  db_->FinishStreams();
  // The DELETE shares the transaction with both inserts and more, so a fill that throws half-way
  // does not leave the table emptied.
  db_->RunInTransaction([&] {
    db_->Conn().Execute("DELETE FROM " + db_->GetDialect().Quote(table_));
    InsertRows(table_, count, fill, 1);
    InsertRows(table_, lastRows, static_cast<std::int64_t>(count) + 1);
    if (more) more();
  });
}

}  // namespace vyr

namespace vyr {

// DELETE and INSERT are separate statements, so without the caller's transaction a failed row
// would leave the table partly filled. Whatever is to be kept of the old rows must be read before
// the call.
void TableRebuild::ReplaceRows(const std::vector<StagedRow>& rows) {
  db_->Conn().Execute("DELETE FROM " + db_->GetDialect().Quote(table_));
  InsertRows(table_, rows, 1);
}

}  // namespace vyr
