/*
 * Runs the queries behind the release and duty lists and copies each record into a plain row, so
 * callers hold no open query. The caller supplies the conditions, which are placed between the
 * table name and any ordering. SingleWindowDutyNotices decides which of the two duty tables a
 * database's notices should come from, and its answer fits the singleWindow argument of
 * ReadDutyList. The small readers at the top let a missing column pass as an empty value.
 */
#include "edi/flat/replies/NoticeLists.h"

#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

// A missing column and a null value both give 0, so 0 in a row means no time is known.
TDateTime NoticeListTime(DataSet& data, const char* column) {
  Field* field = data.FindField(column);
  return field && !field->IsNull() ? field->AsDateTime() : 0;
}

std::string NoticeListText(DataSet& data, const char* column) {
  Field* field = data.FindField(column);
  return field ? field->AsString() : std::string();
}

// The printed mark: a text "T" in the release table, a boolean in the duty
// table (read as "True").
bool NoticeListPrinted(DataSet& data) {
  // A table without the column gives empty text and so counts as not printed.
  const std::string printed = NoticeListText(data, "Printed");
  return printed == "T" || printed == "True" || printed == "1";
}

}  // namespace

// An empty result can mean no notices or a failed read; the error text tells them apart. It is
// written only on failure, so the caller should pass in an empty string. The query sets no order
// of its own.
std::vector<ReleaseListRow> ReadReleaseList(const SqlConditionList& conditions, std::string* error) {
  std::vector<ReleaseListRow> rows;
  try {
    Query list;
    list.AddSQL("Select `AppNo`, `SendDateTime`, `RCVRefNo`, `EDIType`, `IEMan`, `ReleaseDate`,");
    list.AddSQL("       `IEType`, `AppType`, `AppWay`, `ReleaseMStatus`, `Printed`");
    list.AddSQL("  From `EDIH5204`");
    conditions.ApplyTo(list);
    list.Open();
    for (list.First(); !list.Eof(); list.Next()) {
      ReleaseListRow row;
      row.AppNo = NoticeListText(list, "AppNo");
      row.RCVRefNo = NoticeListText(list, "RCVRefNo");
      row.EDIType = NoticeListText(list, "EDIType");
      row.IEMan = NoticeListText(list, "IEMan");
      row.IEType = NoticeListText(list, "IEType");
      row.AppType = NoticeListText(list, "AppType");
      row.AppWay = NoticeListText(list, "AppWay");
      row.ReleaseMStatus = NoticeListText(list, "ReleaseMStatus");
      row.SendDateTime = NoticeListTime(list, "SendDateTime");
      row.ReleaseDate = NoticeListTime(list, "ReleaseDate");
      row.Printed = NoticeListPrinted(list);
      rows.push_back(std::move(row));
    }
  } catch (const DbError& failure) {
    if (error) *error = failure.what();
    rows.clear();
  }
  return rows;
}

std::vector<DutyListRow> ReadDutyList(const std::string& database, const SqlConditionList& conditions,
                                      std::string* error, bool singleWindow) {
  std::vector<DutyListRow> rows;
  try {
    Query list(database);
    list.AddSQL(singleWindow ? "Select * From `EDIH5110`" : "Select * From `MH5110`");
    // Copied because the caller's conditions are const and the single-window table needs one more,
    // on the message kind.
    SqlConditionList where = conditions;
    if (singleWindow) {
      where.Add("(`EDIType` = :iEDIType)");
      where.Bind("iEDIType", std::string("5110"));
    }
    where.ApplyTo(list);
    list.AddSQL("Order By `SendDateTime` desc, `EndDate` desc");
    list.Open();
    for (list.First(); !list.Eof(); list.Next()) {
      DutyListRow row;
      row.AppNo = NoticeListText(list, "AppNo");
      row.RCVRefNo = NoticeListText(list, "RCVRefNo");
      row.IE = NoticeListText(list, "IE");
      row.DutyBan = NoticeListText(list, "DutyBan");
      row.IssueReason = NoticeListText(list, "IssueReason");
      row.ExamineCode = NoticeListText(list, "ExamineCode");
      row.SendDateTime = NoticeListTime(list, "SendDateTime");
      row.EndDate = NoticeListTime(list, "EndDate");
      // A missing or null total leaves the row's initial value in place.
      if (Field* total = list.FindField("TaxTot"); total && !total->IsNull()) row.TaxTot = total->AsFloat();
      row.Printed = NoticeListPrinted(list);
      rows.push_back(std::move(row));
    }
  } catch (const DbError& failure) {
    if (error) *error = failure.what();
    rows.clear();
  }
  return rows;
}

bool SingleWindowDutyNotices(const std::string& database) {
  // Gives 1 for a table with rows, 0 for an empty one and -1 when the count cannot be read.
  const auto hasNotices = [&database](const char* table) {
    try {
      Query rows(database);
      rows.SetSQL(std::string("Select Count(*) From `") + table + "`");
      rows.Open();
      return rows.Fields(0).AsInteger() > 0 ? 1 : 0;
    } catch (const DbError&) {
      return -1;  // no such table
    }
  };
  const int singleWindow = hasNotices("EDIH5110");
  if (singleWindow < 0) return false;
  const int flat = hasNotices("MH5110");
  // MH5110 wins when it has rows, even if EDIH5110 has some too. An empty EDIH5110 is chosen only
  // when MH5110 cannot be read; when both are empty the answer is false.
  return flat < 0 || (singleWindow > 0 && flat == 0);
}

// Other codes, the empty one included, are returned unchanged.
std::string ReleaseIETypeText(const std::string& ieType) {
  if (ieType == "E") return "出口"_b5;
  if (ieType == "I") return "進口"_b5;
  if (ieType == "T") return "轉運"_b5;
  return ieType;
}

}  // namespace vyr
