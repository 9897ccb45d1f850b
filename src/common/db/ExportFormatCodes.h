// The codes that the rows and settings of the database export formats store,
// with the texts the editors and listings show for them, per family (header
// formats of JRWForm, item formats of JRWBody).
#pragma once

#include <string>
#include <vector>

namespace vyr {

struct ExportCodeText {
  std::string Code;
  std::string Text;  // Big5
};

const std::vector<ExportCodeText>& ExportDataTypeCodes(bool items);
const std::vector<ExportCodeText>& ExportConditionCodes();
const std::vector<ExportCodeText>& ExportFieldTypeCodes(bool items);
// The target kinds (DBType 0 to 4) and naming modes (DBMode 0 to 2).
const std::vector<std::string>& ExportTargetKindTexts();
const std::vector<std::string>& ExportNamingTexts();
// The system-data names offered for DataFrom.
const std::vector<std::string>& ExportSystemDataNames(bool items);

// The display text of a stored code; blank for a code not in the list.
std::string ExportCodeDisplay(const std::vector<ExportCodeText>& codes, const std::string& code);
// The list position of a stored code, -1 when it is not listed.
int ExportCodePosition(const std::vector<ExportCodeText>& codes, const std::string& code);

// The string kinds of a family, whose length must be 1 to 255.
bool IsExportStringKind(bool items, const std::string& fieldType);

}  // namespace vyr
