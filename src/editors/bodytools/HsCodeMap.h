// The HS 2002 to HS 2007 tariff-code choice: the candidates of an old code
// and the descriptions the shared table HS02Map7 holds for each code.
#pragma once

#include <string>
#include <vector>

namespace vyr {

// The codes of a candidate list: each in double quotes, joined with ",".
std::vector<std::string> HsCandidateCodes(const std::string& list);

// The Chinese and English description of the code (CName, EName of its
// HS02Map7 row), or "沒有中英文說明" when the code has none or the table is
// missing.
std::vector<std::string> HsCodeDescriptionLines(const std::string& code);

}  // namespace vyr
