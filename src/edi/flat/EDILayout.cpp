/*
 * Reads the layout rows of one message from the EDIApp table and tells whether there are any. The
 * two functions treat database errors differently: LayoutRowsExist answers false, while
 * LoadLayoutRows lets them through to its caller.
 */
#include "edi/flat/EDILayout.h"

#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/text/Trim.h"

namespace vyr {

// The sort order matters, because the rows are handed on in the sequence read here. Only EDINo is
// trimmed; the other texts keep their blanks. An unknown code gives an empty list, not an error.
std::vector<EDIAppRec> LoadLayoutRows(const std::string& messageCode) {
  Query query;
  query.SetSQL("SELECT * FROM `EDIApp` WHERE `EDINo` = :EDINo ORDER BY `EDINo`, `RecName`, `SEQ`");
  query.ParamByName("EDINo").SetAsString(messageCode);
  query.Open();
  std::vector<EDIAppRec> rows;
  auto text = [&](const char* name) { return query.FieldByName(name).AsString(); };
  auto number = [&](const char* name) { return static_cast<int>(query.FieldByName(name).AsInteger()); };
  for (query.First(); !query.Eof(); query.Next()) {
    EDIAppRec row;
    row.EDINo = Trim(text("EDINo"));
    row.RecName = text("RecName");
    row.SEQ = number("SEQ");
    row.EName = text("EName");
    row.CName = text("CName");
    row.Length = number("Length");
    row.Attribute = text("Attribute");
    row.FixString = text("FixString");
    row.Type = text("Type");
    row.FieldNo = number("FieldNo");
    row.LineNo = number("LineNo");
    row.StartPos = number("StartPos");
    row.Width = number("Width");
    row.Part = text("Part");
    row.LogicalCheck = text("LogicalCheck");
    rows.push_back(std::move(row));
  }
  return rows;
}

bool LayoutRowsExist(const std::string& messageCode) {
  try {
    Query query;
    query.SetSQL("SELECT COUNT(*) AS `CNT` FROM `EDIApp` WHERE `EDINo` = :EDINo");
    query.ParamByName("EDINo").SetAsString(messageCode);
    query.Open();
    // COUNT gives one row even when nothing matches, so the field can be read without an Eof test.
    return query.FieldByName("CNT").AsInteger() > 0;
  } catch (const DbError&) {
    return false;
  }
}

}  // namespace vyr
