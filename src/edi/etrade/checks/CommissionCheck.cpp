/*
 * Turns the commission warning for the firm in the header entry into a memo finding and tells the
 * caller whether there was one.
 */
#include "edi/etrade/checks/CommissionCheck.h"

#include "common/datafile/HeaderFields.h"
#include "edi/etrade/CheckMemo.h"
#include "edi/singlewindow/messages/DeclarationRules.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

bool CheckApplicantCommission(CheckMemo& memo, const std::string& workFolder, const std::string& mode,
                              const std::string& kind) {
  constexpr int kApplicantEntry = 13090;
  const std::string firm = Trim(ReadEntryFieldIn(workFolder, kApplicantEntry));
  const std::string warning = PermitCommissionWarning(firm, kind);
  if (warning.empty()) return true;
  // The memo's field is set before the line is added; the finding is a warning, yet the result is
  // false.
  memo.Field = CheckedField{mode, "國內廠商代碼"_b5, "E" + std::to_string(kApplicantEntry), 0};
  memo.AddCheckLine(false, warning, -1, firm);
  return false;
}

}  // namespace vyr
