// The layout table EDIApp of the customs flat EDI messages: one row per
// record start, field and record end, in key order (EDINo, RecName, SEQ).
#pragma once

#include <string>
#include <vector>

namespace vyr {

struct EDIAppRec {
  std::string EDINo;
  std::string RecName;
  int SEQ = 0;
  std::string EName;
  std::string CName;
  int Length = 0;
  std::string Attribute;
  std::string FixString;
  std::string Type;
  int FieldNo = 0;
  int LineNo = 0;
  int StartPos = 0;
  int Width = 0;
  std::string Part;
  std::string LogicalCheck;

  // The first character of Attribute, a blank when empty.
  char Attr() const { return Attribute.empty() ? ' ' : Attribute[0]; }
  char TypeCode() const { return Type.empty() ? ' ' : Type[0]; }
  char PartCode() const { return Part.empty() ? ' ' : Part[0]; }
};

// The rows of one message code from EDIApp of the main database, in key
// order. Database errors reach the caller.
std::vector<EDIAppRec> LoadLayoutRows(const std::string& messageCode);

// True when EDIApp holds rows of the message. A new database has none until
// a layout text is imported; a missing or unreadable table counts as none.
bool LayoutRowsExist(const std::string& messageCode);

// The default minimum record length ("空白時預設為 24").
inline constexpr int kDefaultMinRecordLength = 24;

}  // namespace vyr
