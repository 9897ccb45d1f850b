// The format date a master form needs once a designer row uses a feature
// that older files cannot hold; the date is only ever raised.
#pragma once

#include <string>

namespace vyr {

class DataSet;

// The newest format date ("yyymmdd", ROC) that the current row of the table
// needs; empty when it needs none.
std::string MasterFormRowFormatDate(const std::string& table, DataSet& row);

// The date the whole field dictionary (CB22) of the folder needs: body types
// T or X, and receiving fields in those bodies. Empty when none.
std::string FieldDictionaryFormatDate(const std::string& folder);

// Raises MasterFormFormatDate to the date when that is later; an earlier or
// empty date leaves it. True when it rose.
bool RaiseMasterFormFormatDate(const std::string& date);

}  // namespace vyr
