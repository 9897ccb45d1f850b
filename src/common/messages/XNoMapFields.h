// Look-ups in the field map XNoMap2 of the trade-facilitation and
// single-window messages: a key names a message kind and element number
// ("X101272", optionally ".<sub-name>" such as "X101272.I"), and the map gives
// the data-file field that holds the element (a body-type letter and a field
// number, "X1") or its place in fixed-width texts (StartPos, DataLen).
#pragma once

#include <string>

namespace vyr {

class DataSet;

// The query the XML message writer keeps open on the XNoMap2 rows of the
// message kind it writes; nullptr when there is none. The writer owns it: the
// look-ups use it but never close or free it.
DataSet*& SharedXNoMapQuery();

// Mode (the first four characters), sub-name (after the first "."; the work
// type IEType when the key has none) and element number (the rest up to ".",
// trimmed; -1 when it is no number).
void SplitXNoMapKey(const std::string& key, std::string& mode, std::string& subName, int& number);

// The field of the key from the shared query: FNo of its row, or the field
// part of the first alternative (ANo1 ... up to NOs, "field.sub") whose sub
// part equals the key's sub-name. A key holding "," comes back unchanged, and
// so does a key without a row (or when there is no shared query).
std::string LookupXNoMapField(const std::string& key);
// The same; without a shared query a query of its own on the key's Mode is
// opened for the call. A database error gives an empty text.
std::string QueryXNoMapField(const std::string& key);

// The field number: the field text without its body-type letter, read as an
// integer; -1 when it is no number. A key without a row gives its own digits
// after the first character ("X101272" gives 101272).
int XNoMapKeyToFieldNo(const std::string& key);
// "F" and the field number; the item-number column (role IV00) when the
// number is 0 or less.
std::string XNoMapKeyToFieldName(const std::string& key);

// StartPos and DataLen of the key's row; false when the key holds "," or has
// no row (or there is no shared query).
bool LookupXNoMapPosition(const std::string& key, int& startPos, int& dataLen);
// The same with a query of its own when there is no shared one; a database
// error gives false.
bool QueryXNoMapPosition(const std::string& key, int& startPos, int& dataLen);

// Fills Global.ETradeFields from the map; nothing happens unless table
// XNoMap2 was found at start-up (Global.XNoMap2Found).
void LoadETradeFieldNumbers();

}  // namespace vyr
