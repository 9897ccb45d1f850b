// The declaration type of the parameters dialog: its name and whether the
// type declares a service (no trade promotion fee), from the code table
// VYR0242.
#pragma once

#include <optional>
#include <string>

namespace vyr {

struct DeclTypeRow {
  std::string CName;
  // Empty when the table has no Service column.
  std::optional<bool> Service;
};

// The import row (IEType "I") of the declaration type (table VYR0242 of the
// main database); none when the table holds no such row or cannot be read.
// The row of the declaration type in VYR0242 for the import/export type.
std::optional<DeclTypeRow> FindDeclType(const std::string& declType, const std::string& ieType);
std::optional<DeclTypeRow> FindImportDeclType(const std::string& declType);

// A found type gives its name and sets the service switch from the row (when
// the row tells); a D5
// that is not found clears the switch; any other type leaves both as they are.
void ApplyDeclTypeService(const std::string& declType, const std::optional<DeclTypeRow>& row,
                          std::string& typeName, bool& serviceSwitch);

}  // namespace vyr
