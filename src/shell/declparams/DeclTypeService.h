// The declaration type of the parameters dialog: its name and whether the
// type declares a service (no trade promotion fee), from the code table
// VYR0242.
#pragma once

#include <optional>
#include <string>

namespace vyr {

struct DeclTypeRow {
  std::string CName;
  bool Service = false;
};

// The import row (IEType "I") of the declaration type; none when the table
// holds no such row or cannot be read.
std::optional<DeclTypeRow> FindImportDeclType(const std::string& declType);

// A found type gives its name and sets the service switch from the row; a D5
// that is not found clears the switch; any other type leaves both as they are.
void ApplyDeclTypeService(const std::string& declType, const std::optional<DeclTypeRow>& row,
                          std::string& typeName, bool& serviceSwitch);

}  // namespace vyr
