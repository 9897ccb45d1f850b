// The pick lists of the coded columns of the master-form tables: each code
// with the text the designer shows for it, in pick-list order, and which
// entry a stored code selects.
#pragma once

#include <string>
#include <vector>

namespace vyr {

// An empty code is the blank entry some lists begin with: choosing it stores
// an empty value (null for a number column).
struct MasterFormCode {
  std::string Code;
  std::string Text;  // Big5
};

using MasterFormCodeList = std::vector<MasterFormCode>;

// The list of the column of CB20 ... CB24 or CB2F0 (DoIt); empty when the
// column is not coded. CB22.Decimal is MasterFormDecimalCodes'.
const MasterFormCodeList& MasterFormCodes(const std::string& table, const std::string& column);

// The decimals of CB22: the last entry, code 191, is named after the FieldNo
// of the processing switch FI12 (100 "四位45", 110 "四位入", else "四位捨")
// and offered only while that switch is on.
MasterFormCodeList MasterFormDecimalCodes(int fi12FieldNo, bool fourPlaceRounding = true);

// The entry a stored code selects; -1 for a code the list does not offer
// (shown blank and kept until another entry is chosen) and for an empty code
// when the list has no blank entry.
int MasterFormCodeItem(const MasterFormCodeList& list, const std::string& code);

}  // namespace vyr
