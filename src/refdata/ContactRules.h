// Contact persons of a domestic firm (table Contact): the grid's columns,
// the import/export kinds offered, and the rows of one firm.
#pragma once

#include <string>
#include <vector>

#include "refdata/BoundFilter.h"

namespace vyr {

struct ContactColumn {
  const char* Field;
  std::string Title;  // Big5
};
const std::vector<ContactColumn>& ContactColumns();
// "海運進口", "海運出口", "空運進口", "空運出口": the text chosen is stored.
const std::vector<std::string>& ContactIETypes();

// Only the contacts of the firm (its code bound, never spliced).
BoundFilter ContactFilterOf(const std::string& firmCode);
// "  公司代碼：<code> (<name>)", added to the form's caption.
std::string ContactCaptionSuffix(const std::string& firmCode, const std::string& firmName);

}  // namespace vyr
