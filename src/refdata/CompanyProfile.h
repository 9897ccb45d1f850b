// The own company's profile in table Company: the rules of its rows, the
// rows each page of the profile form lists, and the program-wide company
// values read from the profile row.
#pragma once

#include <string>

#include "refdata/BoundFilter.h"

namespace vyr {

class DataSet;

// The message that refuses a connection row without its broker box or
// broker id; empty when the row may be saved. The basic page needs nothing.
std::string CompanyRowSaveMessage(bool connectionPage, const std::string& brokerBox,
                                  const std::string& brokerId);
// The message that refuses deleting the table's first row (the profile).
std::string CompanyFirstRowDeleteMessage();

// The filter of a page: the basic page lists the rows with a name; with
// rows per VAN id both pages list only the rows of vanId (bound, never
// spliced into the text).
BoundFilter CompanyFilterOf(bool basicPage, bool rowsPerVanId, const std::string& vanId);

// "<Name> -- 公司基本資料".
std::string CompanyFormCaption(const std::string& name);

// The program-wide company values from the first row whose Name is not
// empty (of vanId when the table keeps rows per VAN id); left as they are
// when there is no such row or the table cannot be read.
void LoadOwnCompanyValues(const std::string& vanId = {});
// From the profile form's boxes.
void SetOwnCompanyValues(const std::string& name, const std::string& shortName,
                         const std::string& businessId);
// The profile's short name and business id beside Global.OwnCompanyName.
struct OwnCompanyIds {
  std::string ShortName;
  std::string BusinessID;
};
OwnCompanyIds& OwnCompany();

}  // namespace vyr
