// Table definitions in the program's own vocabulary: field kinds, byte widths
// of text, required fields, the primary index and secondary indexes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vyr {

enum class FieldKind {
  String,  // text of Size Big5 bytes
  SmallInt,
  Integer,
  AutoInc,  // integer numbered by the engine
  Boolean,  // "T"/"F"
  Float,
  Currency,
  Date,
  Time,
  DateTime,
  Bytes,  // Size bytes
  Memo,   // text of any length
};

bool IsTextKind(FieldKind kind);     // String, Memo
bool IsIntegerKind(FieldKind kind);  // SmallInt, Integer, AutoInc
bool IsFloatKind(FieldKind kind);    // Float, Currency
bool IsDateKind(FieldKind kind);     // Date, Time, DateTime

struct FieldDef {
  std::string Name;
  FieldKind Kind = FieldKind::String;
  int Size = 0;
  bool Required = false;
  // A text column of fixed width (CHAR rather than VARCHAR), as tables
  // brought from other databases may declare it.
  bool Fixed = false;
};

struct IndexDef {
  std::string Name;    // empty for the primary index
  std::string Fields;  // "Type;FieldNo"
  bool Primary = false;
  bool Unique = false;
  bool CaseInsensitive = false;
  bool Descending = false;
};

struct TableDef {
  std::string Name;
  std::vector<FieldDef> Fields;
  std::vector<IndexDef> Indexes;

  TableDef& Field(std::string name, FieldKind kind, int size = 0, bool required = false);
  TableDef& PrimaryKey(std::string fields);
  TableDef& Index(std::string name, std::string fields, bool caseInsensitive = false, bool descending = false,
                  bool unique = false);

  const FieldDef* FindField(std::string_view name) const;
  const IndexDef* PrimaryIndex() const;
  const IndexDef* FindIndex(std::string_view name) const;
};

// "A;B;C" split at ";" (blanks around names dropped).
std::vector<std::string> SplitFieldList(std::string_view fields);
// Appends item to a list, with separator before every item but the first.
void AppendListItem(std::string& list, std::string_view item, std::string_view separator);
// ASCII case-insensitive equality of identifiers.
bool SameName(std::string_view a, std::string_view b);
// A table name without a ".DB" or ".DBF" ending (any case): "CB22D.DB" and
// "CB22D" name the same table.
std::string BaseTableName(std::string_view name);
// True for a name that is safe to write as a backquoted identifier: not empty,
// no backquote, no control byte, at most 64 bytes.
bool IsValidIdentifier(std::string_view name);

}  // namespace vyr
