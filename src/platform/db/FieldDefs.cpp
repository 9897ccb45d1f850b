/*
 * Builds and searches table definitions, and holds the rules by which table, column and index
 * names are compared, split and checked. Field, PrimaryKey and Index each return the definition
 * itself, so a table can be described in one chain of calls. The name helpers are shared with the
 * SQL code, which relies on the same idea of equal and valid names.
 */
#include "platform/db/FieldDefs.h"

#include "platform/db/DbError.h"

namespace vyr {

bool IsTextKind(FieldKind kind) { return kind == FieldKind::String || kind == FieldKind::Memo; }
bool IsIntegerKind(FieldKind kind) {
  return kind == FieldKind::SmallInt || kind == FieldKind::Integer || kind == FieldKind::AutoInc;
}
bool IsFloatKind(FieldKind kind) { return kind == FieldKind::Float || kind == FieldKind::Currency; }
bool IsDateKind(FieldKind kind) {
  return kind == FieldKind::Date || kind == FieldKind::Time || kind == FieldKind::DateTime;
}

TableDef& TableDef::Field(std::string name, FieldKind kind, int size, bool required) {
  Fields.push_back({std::move(name), kind, size, required});
  return *this;
}

// The key goes to the front of Indexes, whenever it is called in the chain. It has no name and is
// marked primary and unique.
TableDef& TableDef::PrimaryKey(std::string fields) {
  Indexes.insert(Indexes.begin(), IndexDef{"", std::move(fields), true, true, false, false});
  return *this;
}

TableDef& TableDef::Index(std::string name, std::string fields, bool caseInsensitive, bool descending,
                          bool unique) {
  Indexes.push_back({std::move(name), std::move(fields), false, unique, caseInsensitive, descending});
  return *this;
}

// The pointer leads into Fields and goes stale once fields are added; null when no field matches.
const FieldDef* TableDef::FindField(std::string_view name) const {
  for (const FieldDef& field : Fields)
    if (SameName(field.Name, name)) return &field;
  return nullptr;
}

const IndexDef* TableDef::PrimaryIndex() const {
  for (const IndexDef& index : Indexes)
    if (index.Primary) return &index;
  return nullptr;
}

// The key is passed over, so its empty name can't be found here.
const IndexDef* TableDef::FindIndex(std::string_view name) const {
  for (const IndexDef& index : Indexes)
    if (!index.Primary && SameName(index.Name, name)) return &index;
  return nullptr;
}

// Blank parts are dropped: "A; B;;" gives A and B.
std::vector<std::string> SplitFieldList(std::string_view fields) {
  std::vector<std::string> names;
  std::size_t start = 0;
  while (start <= fields.size()) {
    std::size_t end = fields.find(';', start);
    if (end == std::string_view::npos) end = fields.size();
    // The trimming compares unsigned bytes, as the bytes of UTF-8 letters could be negative as
    // char and would be cut off as blanks.
    std::string_view name = fields.substr(start, end - start);
    while (!name.empty() && static_cast<unsigned char>(name.front()) <= ' ') name.remove_prefix(1);
    while (!name.empty() && static_cast<unsigned char>(name.back()) <= ' ') name.remove_suffix(1);
    if (!name.empty()) names.emplace_back(name);
    start = end + 1;
  }
  return names;
}

void AppendListItem(std::string& list, std::string_view item, std::string_view separator) {
  if (!list.empty()) list += separator;
  list += item;
}

// Folds ASCII letters only; other bytes must match exactly.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
    if (x != y) return false;
  }
  return true;
}

std::string BaseTableName(std::string_view name) {
  auto endsWith = [&](std::string_view ending) {
    // The name must be longer than the ending, so ".DB" alone stays as it is.
    return name.size() > ending.size() && SameName(name.substr(name.size() - ending.size()), ending);
  };
  if (endsWith(".DB"))
    name.remove_suffix(3);
  else if (endsWith(".DBF"))
    name.remove_suffix(4);
  return std::string(name);
}

// The limit of 64 counts bytes, not characters.
bool IsValidIdentifier(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  for (char c : name)
    if (c == '`' || static_cast<unsigned char>(c) < 0x20) return false;
  return true;
}

}  // namespace vyr
