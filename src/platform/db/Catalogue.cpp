/*
 * Keeps the table definitions under their base names, one per name, with a mutex held during each
 * access.
 */
#include "platform/db/Catalogue.h"

namespace vyr {

// The name is reduced before comparing, so a definition added again replaces the earlier one in
// its place.
void Catalogue::Add(TableDef def) {
  std::lock_guard lock(mutex_);
  def.Name = BaseTableName(def.Name);
  for (TableDef& table : tables_) {
    if (SameName(table.Name, def.Name)) {
      table = std::move(def);
      return;
    }
  }
  tables_.push_back(std::move(def));
}

// The pointer refers to the stored entry, not a copy; adding the same table again changes what it
// shows.
const TableDef* Catalogue::Find(std::string_view name) const {
  std::lock_guard lock(mutex_);
  const std::string base = BaseTableName(name);
  for (const TableDef& table : tables_)
    if (SameName(table.Name, base)) return &table;
  return nullptr;
}

std::vector<TableDef> Catalogue::All() const {
  std::lock_guard lock(mutex_);
  return {tables_.begin(), tables_.end()};
}

// Created on first use with the counter table already in it, and never deleted, so it stays valid
// during program exit.
Catalogue& TableCatalogue() {
  static Catalogue* catalogue = [] {
    auto* created = new Catalogue;
    TableDef counter;
    counter.Name = kCounterTable;
    counter.Field("Name", FieldKind::String, 40, true).Field("Value", FieldKind::Integer).PrimaryKey("Name");
    created->Add(counter);
    return created;
  }();
  return *catalogue;
}

}  // namespace vyr
