// A body table of a work folder read whole for an exchange-form writer: the
// names of its columns and the texts of every row.
#pragma once

#include <string>
#include <vector>

namespace vyr::exchange {

// The body types in the order the exchange forms carry them: items, packing
// list, condensed list, trade facilitation, other forms.
inline constexpr const char* kExchangeBodyTypes = "IPSXT";

struct BodyTableValues {
  std::vector<std::string> FieldNames;
  std::vector<std::vector<std::string>> Rows;  // one text per field

  // The index of the column; -1 when the table has none.
  int FieldIndex(const std::string& name) const;
  // The trimmed F1 of every row.
  std::vector<std::string> RowMarks() const;
};

// The table of bodyType in folder; false (values empty) when the type has no
// table or the table cannot be read.
bool LoadBodyTableValues(const std::string& folder, char bodyType, BodyTableValues& values);

// Whether the column is an exchanged field: its name sorts before "FA" in
// byte order (F1 ... F999; the housekeeping columns FA, F999 aside).
bool IsExchangedField(const std::string& name);

}  // namespace vyr::exchange
