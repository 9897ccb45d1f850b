// The broker's permit commission of the applicant (header entry 13090) as a
// finding of the template-kind checks.
#pragma once

#include <string>

namespace vyr {

class CheckMemo;

// Warns on the applicant's field when the commission for the message kind
// ("NX101", "NX401") is due within 30 days or past; true without a warning.
bool CheckApplicantCommission(CheckMemo& memo, const std::string& workFolder, const std::string& mode,
                              const std::string& kind);

}  // namespace vyr
