// The rule of a field-map row applied to one value: the 25 type codes of
// XNoMap2 with their length, list, code-table, date, number and typed checks.
// Findings go to the check memo, whose Field names the row being checked.
#pragma once

#include <string>
#include <vector>

#include "edi/etrade/FieldValidators.h"

namespace vyr {

class CheckMemo;
class DeclNoCodeTables;
struct SendContext;

// The field of the key being checked, as the field map gives it. A cleared
// record has empty texts, -1 positions and bounds and false switches.
struct XNoMapRecord {
  std::vector<std::string> ValueLines;
  std::string Mode, CName, DType, Format;
  int VYRNo = 0;
  int StartPos = -1, DataLen = -1, MinLen = -1, MaxLen = -1;
  bool MutiLine = false, LogicalCheck = false, IsM = false;
  // The field reference finally used ("E13090", "X5").
  std::string FNo;
};

// What the typed checks need besides the row: the code tables of the
// declaration numbers (type K), the send for the message numbers (type 5),
// the database of the code tables (types T, U, u) and whether the master
// form asks for numbers as written (switch FI54 with parameter 1).
struct FieldValueServices {
  const DeclNoCodeTables* DeclNoTables = nullptr;
  const SendContext* Context = nullptr;
  MessageNoCheck MessageNo;
  std::string CodeDatabase;
  bool PlainNumbers = false;
};

// Checks one value line of the record's field; lineNo is the line's number
// (1-based) when the field has several lines, else 0. With strict an
// over-long value fails instead of passing with a warning. True when it
// passes; a code the map does not know fails without a finding.
bool CheckFieldValue(CheckMemo& memo, const XNoMapRecord& record, const std::string& value, int lineNo,
                     bool strict, const FieldValueServices& services);

// The list rule of "/xx/xx/" formats: the trimmed value must be one whole
// member of the list (an empty list passes anything).
bool IsFieldListMember(const std::string& format, const std::string& value);

}  // namespace vyr
