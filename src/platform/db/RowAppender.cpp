/*
 * Appends rows to one keyed table through a single insert prepared at construction. The caller's
 * column numbers are mapped through slots_ to the table's fields, the setters fill row_, and Post
 * checks, binds and writes it, then empties it for the next row. The table stays registered as
 * open with the database from the end of the constructor to the destructor.
 */
#include "platform/db/RowAppender.h"

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Dialect.h"
#include "platform/db/Engine.h"
#include "platform/db/FieldValues.h"
#include "platform/db/Variant.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"

namespace vyr {

RowAppender::RowAppender(std::shared_ptr<Database> db, const std::string& table,
                         const std::vector<std::string>& columns, bool exclusive)
    : db_(std::move(db)), exclusive_(exclusive), names_(columns) {
  const TableInfo& info = db_->Describe(table);
  if (info.KeyFields.empty() || info.HasOrderColumn)
    ThrowDbError(DbErrorKind::InvalidName, "Table '" + info.Name + "' has no primary key");
  table_ = info.Name;
  fields_ = info.Fields;
  for (const FieldDef& field : fields_) {
    if (field.Kind == FieldKind::AutoInc)
      ThrowDbError(DbErrorKind::InvalidName, "Table '" + table_ + "' numbers its rows itself");
  }
  // Marks the text fields of the key, where Post stores a blank as "" instead of Null.
  keyText_.assign(fields_.size(), false);
  for (const std::string& key : info.KeyFields) {
    const int field = info.FieldIndex(key);
    if (field >= 0 && IsTextKind(fields_[static_cast<std::size_t>(field)].Kind))
      keyText_[static_cast<std::size_t>(field)] = true;
  }
  for (const std::string& name : columns) slots_.push_back(info.FieldIndex(name));
  const Dialect& dialect = db_->GetDialect();
  std::string names, marks;
  // The insert names every field of the table, not just the asked columns, so row_ lines up with
  // the markers and a field nobody sets goes in as Null.
  for (const FieldDef& field : fields_) {
    names += (names.empty() ? "" : ", ") + dialect.Quote(field.Name);
    marks += marks.empty() ? "?" : ", ?";
  }
  insert_ =
      db_->Conn().Prepare("INSERT INTO " + dialect.Quote(table_) + " (" + names + ") VALUES (" + marks + ")");
  row_.assign(fields_.size(), DbValue{});
  // Comes last: if anything above throws, the destructor does not run and nothing would take the
  // registration back.
  db_->RegisterOpen(table_, exclusive_, this);
}

RowAppender::~RowAppender() {
  // The statement is released before the table is reported closed; left to the members' own
  // destruction it would outlive the registration.
  insert_.reset();
  db_->UnregisterOpen(table_, this);
}

int RowAppender::Slot(int column) const {
  const int slot = slots_[static_cast<std::size_t>(column)];
  if (slot < 0)
    throw DbError(DbErrorKind::InvalidName, 0,
                  "Field '" + names_[static_cast<std::size_t>(column)] + "' not found");
  return slot;
}

void RowAppender::SetText(int column, std::string_view big5) {
  const int slot = Slot(column);
  const FieldDef& field = fields_[static_cast<std::size_t>(slot)];
  DbValue& value = row_[static_cast<std::size_t>(slot)];
  if (!IsTextKind(field.Kind)) {
    value = ToStoredValue(Variant(std::string(big5)), field);
    return;
  }
  // The width counts Big5 bytes, so the cut comes before the conversion to UTF-8, where the same
  // text can take more bytes. A Size of 0 means no cut.
  if (field.Kind == FieldKind::String && field.Size > 0)
    big5 = Big5SafeHead(big5, static_cast<std::size_t>(field.Size));
  value = big5.empty() ? DbValue::Null() : DbValue::Text(Big5ToUtf8(big5));
}

void RowAppender::SetInteger(int column, std::int64_t value) {
  const int slot = Slot(column);
  row_[static_cast<std::size_t>(slot)] =
      ToStoredValue(Variant(value), fields_[static_cast<std::size_t>(slot)]);
}

void RowAppender::Post() {
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    // SetText turns an empty text into Null, so a blank key part is restored here, ahead of the
    // required check, which it then passes.
    if (keyText_[i] && row_[i].IsNull()) row_[i] = DbValue::Text("");
    if (fields_[i].Required && fields_[i].Kind != FieldKind::AutoInc && row_[i].IsNull())
      ThrowDbError(DbErrorKind::RequiredMissing, "Field '" + fields_[i].Name + "' must have a value.");
  }
  // Cursors reading this connection's rows read to their end before it
  // changes, as they do before a cursor's write; a table held exclusively
  // has no cursor over it, and rows added to it change no other table's
  // walk, so a walk of the items being laid out keeps streaming.
  if (!exclusive_) db_->FinishStreams();
  for (std::size_t i = 0; i < row_.size(); ++i) insert_->Bind(static_cast<int>(i), row_[i]);
  insert_->Step();
  insert_->Reset();
  // Reached only after a successful write; an exception from Step leaves row_ filled.
  Clear();
}

void RowAppender::Clear() {
  for (DbValue& value : row_) value = DbValue{};
}

}  // namespace vyr
