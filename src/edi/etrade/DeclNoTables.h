// The code tables a declaration number is checked against, read from the
// main database: customs offices (VYR01) and declaration kinds (VYR02).
#pragma once

#include <string>

#include "common/text/CodeTexts.h"

namespace vyr {

// A missing table or a database error counts as an unknown code.
class MainDeclNoCodeTables : public DeclNoCodeTables {
 public:
  bool IsCustomsOffice(const std::string& code) const override;
  bool IsDeclKind(const std::string& ieType, const std::string& code) const override;
};

}  // namespace vyr
