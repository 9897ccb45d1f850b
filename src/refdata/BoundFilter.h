// A cursor filter whose values are bound parameters, never spliced into
// its text.
#pragma once

#include <string>

#include "platform/db/DataSet.h"
#include "platform/db/FilterText.h"

namespace vyr {

struct BoundFilter {
  std::string Text;  // empty: no filter
  FilterParams Params;
};

inline void SetBoundFilter(DataSet& rows, const BoundFilter& filter) {
  rows.SetFilter(filter.Text, filter.Params);
  rows.SetFiltered(!filter.Text.empty());
}

}  // namespace vyr
