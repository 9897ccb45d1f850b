// What each kind of permit application asks for: the fields marked
// mandatory, the fields and pages switched off, the attached-document
// columns, the agency a kind brings and the code-table type it filters by.
#pragma once

#include <string>
#include <vector>

namespace vyr {

// The kinds the kind box offers.
const std::vector<std::string>& PermitKinds();

struct PermitKindLayout {
  std::string Kind;
  std::vector<std::string> Mandatory;  // besides MsgID and the item numbers
  std::vector<std::string> Disabled;
  std::vector<std::string> HiddenPages;       // page captions
  std::vector<std::string> HiddenDocColumns;  // DX5105A fields
  std::vector<std::string> RedDocTitles;      // besides eType
  bool RedMarkState = false;                  // the NameCode title of the mark grid
  bool Has(const std::vector<std::string>& list, const std::string& field) const;
};

// The layout of a kind; an empty or unknown kind takes the row of NX5105.
const PermitKindLayout& PermitKindLayoutOf(const std::string& kind);

// The fields of the page "報驗義務人", disabled as a whole by some kinds.
const std::vector<std::string>& PermitDeclarantFields();

// The agency a chosen kind brings ("" for none) and whether the present one
// stays: "IF" keeps CD and DH, "CI" keeps 20 and 2Q.
std::string PermitDefaultAgency(const std::string& kind);
std::string PermitAgencyAfterKindChoice(const std::string& kind, const std::string& presentAgency);

// The widths of the seven attached-document columns for a kind, from their
// design widths: NX201_01 and NX201_07 double ID; NX301, NX301_AX, NX601
// and NX603 widen ID and FileName by half of Content.
std::vector<int> PermitDocColumnWidths(const std::string& kind, const std::vector<int>& design);

// The Type value the code pickers of kind-dependent tables filter by.
std::string PermitCodeTypeOfKind(const std::string& kind);

}  // namespace vyr
