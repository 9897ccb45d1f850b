// The fields of a table searched by the search dialog: their kinds in the
// platform's field-type codes, the placeholder columns of memo fields, and
// the captions the database's table index (DBIndex) gives them.
#pragma once

#include <string>
#include <vector>

#include "platform/db/FieldDefs.h"

namespace vyr {

// The platform's field-type codes that callers pass as the search field's kind.
enum SearchFieldType : int {
  sftUnknown = 0,
  sftString = 1,
  sftSmallint = 2,
  sftInteger = 3,
  sftWord = 4,
  sftBoolean = 5,
  sftFloat = 6,
  sftCurrency = 7,
  sftBCD = 8,
  sftDate = 9,
  sftTime = 10,
  sftDateTime = 11,
  sftBytes = 12,
  sftVarBytes = 13,
  sftAutoInc = 14,
  sftMemo = 16,
  sftFmtMemo = 18,
  sftFixedChar = 23,
  sftWideString = 24,
  sftLargeint = 25,
};

// Which search panel a field kind selects; None lists all rows.
enum class SearchKind { None, Text, Number, Date, Boolean };

int SearchFieldTypeOf(FieldKind kind);
SearchKind SearchKindOf(int fieldType);

// The result column standing for a memo field: "(Memo)", then "(Memo)_1" ...
inline constexpr const char* kMemoPlaceholder = "(Memo)";
std::string MemoColumnName(int memoNumber);

struct SearchTableFields {
  std::string Table;                      // as the database stores it
  std::vector<FieldDef> Fields;           // in table order, VANID left out when hidden
  std::vector<std::string> FieldNames;    // the names of Fields
  std::vector<std::string> DisplayNames;  // the grid column of each field
  bool HasVanIdRows = false;              // the table keeps rows per VAN account
  bool HideVanId = false;                 // ... and the user is no supervisor
  // Caption lines of the table's DBIndex row, and the pairs split from them.
  std::vector<std::string> CaptionLines;
  std::vector<std::string> PairCaptions;
  std::vector<std::string> PairFields;
  bool HasCaptionPairs = false;

  // The index in Fields of a field (ASCII case ignored); -1 when none.
  int IndexOf(const std::string& name) const;
  // The index of a field or of its grid column; -1 when none.
  int IndexOfColumn(const std::string& columnName) const;
};

// Reads the table's fields from the database (an alias or folder); false with
// the engine's message when the table is missing or unreadable. A table name
// that is no plain identifier is refused without asking the database.
bool LoadSearchFields(const std::string& database, const std::string& table, SearchTableFields& fields,
                      std::string& error);

// The caption lines of the table's row in the database's DBIndex, found by
// FilePath (case ignored) as table, table + ".DB", database + table or
// "[database]" + table. Nothing is taken when the index or row is missing.
void LoadSearchCaptions(const std::string& database, const std::string& table, SearchTableFields& fields);

// The title of a result column: its caption by pair or by position, else
// the column name itself; columns of no field of the table keep fallback.
std::string SearchColumnTitle(const SearchTableFields& fields, const std::string& columnName,
                              const std::string& fallback);

// The caption of the search field: the given caption, else the field's own
// caption line (by pair or position), else the field name.
std::string SearchFieldCaption(const SearchTableFields& fields, const std::string& caption,
                               const std::string& fieldName);

}  // namespace vyr
