// The manufacturer register (X101TWCO of the main database): the numbering
// of an applicant's rows.
#pragma once

#include <string>

namespace vyr {

// The SEQ of the applicant's next row: its largest SEQ rounded down to ten,
// plus ten; 10 for an applicant without rows. The empty applicant's rows are
// those without a customer.
int NextRegisterSeq(const std::string& customer);

}  // namespace vyr
