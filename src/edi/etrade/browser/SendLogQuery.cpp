/*
 * Turns the reply browser's settings into a list of bound conditions and an Order By line, runs
 * them against X000Base and copies the result into plain rows. SendLogConditions gathers the
 * show-mode, kind and IsXMLEDI conditions; RefreshSendLog applies the one list to both its count
 * and its select, so the two filter alike. Values travel as parameters, while column names are
 * pasted into the SQL and so come from fixed text or a catalogue check. A DbError while reading is
 * caught and handed back as text beside an empty result.
 */
#include "edi/etrade/browser/SendLogQuery.h"

#include <cmath>
#include <optional>

#include "common/db/SqlTexts.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

// The column a text filter of show modes 4 to 6 searches.
const char* SendLogSearchColumn(int showMode) {
  switch (showMode) {
    case 4: return "MsgID";
    case 5: return "AppNo";
    case 6: return "DBDFileName";
    // Null tells AddShowModeConditions that the mode has no search column, so no condition is
    // added.
    default: return nullptr;
  }
}

void AddSendLogDateFilter(const ReplyListSettings& settings, TDateTime today, SqlConditionList& list) {
  if (settings.ShowMode == 1) {
    list.Conditions.push_back("(`SendDate` > :iDate)");
    // The comparison is strict: with Days 14 on the 20th the bound is the 6th, so dates from the
    // 7th on match. The floor drops the time of day, which keeps the bound the same all day.
    list.Params.emplace_back("iDate", SQLDateValue(std::floor(today) - settings.Days));
  } else if (settings.ShowMode == 2) {
    // Each end is optional and inclusive; with both at 0 this mode adds no condition and all dates
    // are listed.
    if (settings.StartDate != 0) {
      list.Conditions.push_back("(`SendDate` >= :iSDate)");
      list.Params.emplace_back("iSDate", SQLDateValue(settings.StartDate));
    }
    if (settings.EndDate != 0) {
      list.Conditions.push_back("(`SendDate` <= :iEDate)");
      list.Params.emplace_back("iEDate", SQLDateValue(settings.EndDate));
    }
  }
}

// A leading (or, with anywhere, a contained) text match on the column; the
// text's own "%" and "_" match themselves.
void AddSendLogTextFilter(const char* column, const std::string& text, bool anywhere,
                          SqlConditionList& list) {
  // Adding no condition differs from matching "%", which would leave out rows whose column is
  // Null.
  if (text.empty()) return;
  list.Conditions.push_back(std::string("(`") + column + "` like :iText escape '!')");
  // The escaping must use the same "!" that the condition names. The text abc gives abc%, or %abc%
  // with anywhere. The fixed name iText is enough because the show modes exclude each other, so a
  // list gets at most one text filter.
  list.Params.emplace_back("iText", (anywhere ? "%" : "") + EscapeLikeText(text) + "%");
}

std::vector<std::string> SendLogKindTerms(const ReplyListSettings& settings, const PartnerSwitches& partners,
                                          QuickKindBoxes quick) {
  // A ticked quick box overrides the settings: the show flags and partner switches are not
  // consulted. With both boxes ticked the kinds of both are listed.
  if (quick.Certificates || quick.Insurance) {
    std::vector<std::string> kinds;
    if (quick.Certificates) kinds.push_back("X101");
    if (quick.Insurance)
      for (const char* word : {"保單", "Mirtan", "Halvar", "保險"}) kinds.push_back(Utf8ToBig5(word));
    return kinds;
  }
  const bool messageOff = !settings.ShowX101 || !settings.ShowX201 || !settings.ShowX301 ||
                          !settings.ShowX401 || !settings.ShowX601;
  const bool partnerOff =
      (!settings.ShowSeaCargo && partners.DoSeaCargo) || (!settings.ShowSovett && partners.DoSVTPolicy) ||
      (!settings.ShowMirtan && partners.DoKOVAPolicy) || (!settings.ShowHalvar && partners.DoHVMRPolicy);
  // An empty result means no kind condition, so kinds without a flag are listed too. Once a flag
  // in use is off, the result names the kinds to show and unnamed ones disappear: with ShowX201
  // off and no partner on, it is X101, X301, X401 and X601.
  if (!messageOff && !partnerOff) return {};
  std::vector<std::string> kinds;
  const std::pair<bool, const char*> messages[] = {{settings.ShowX101, "X101"},
                                                   {settings.ShowX201, "X201"},
                                                   {settings.ShowX301, "X301"},
                                                   {settings.ShowX401, "X401"},
                                                   {settings.ShowX601, "X601"}};
  for (const auto& [shown, kind] : messages)
    if (shown) kinds.push_back(kind);
  if (settings.ShowSeaCargo && partners.DoSeaCargo) kinds.push_back("保單"_b5);
  if (settings.ShowSovett && partners.DoSVTPolicy) kinds.push_back("Sovett");
  if (settings.ShowMirtan && partners.DoKOVAPolicy) kinds.push_back("Mirtan");
  if (settings.ShowHalvar && partners.DoHVMRPolicy) {
    kinds.push_back("Halvar");
    kinds.push_back("保險"_b5);
  }
  return kinds;
}

std::string SendLogText(DataSet& data, const char* column) {
  Field* field = data.FindField(column);
  return field ? field->AsString() : std::string();
}

// A missing column and a Null both give 0, so callers cannot tell them apart.
TDateTime SendLogTime(DataSet& data, const char* column) {
  Field* field = data.FindField(column);
  return field && !field->IsNull() ? field->AsDateTime() : 0;
}

std::optional<TDateTime> SendLogTimeOfDay(DataSet& data, const char* column) {
  Field* field = data.FindField(column);
  if (!field || field->IsNull()) return std::nullopt;
  return field->AsDateTime();
}

}  // namespace

void AddShowModeConditions(const ReplyListSettings& settings, TDateTime today, SqlConditionList& list) {
  AddSendLogDateFilter(settings, today, list);
  if (settings.ShowMode == 3) AddSendLogTextFilter("Description", settings.DescText, false, list);
  if (const char* column = SendLogSearchColumn(settings.ShowMode))
    AddSendLogTextFilter(column, settings.SearchText, settings.MatchMode == 2, list);
}

SqlConditionList SendLogConditions(const ReplyListSettings& settings, const PartnerSwitches& partners,
                                   QuickKindBoxes quick, bool hasIsXMLEDI, TDateTime today) {
  SqlConditionList list;
  AddShowModeConditions(settings, today, list);
  const std::vector<std::string> kinds = SendLogKindTerms(settings, partners, quick);
  if (!kinds.empty()) {
    std::string terms;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
      const std::string name = "iKind" + std::to_string(i);
      // Each kind gets its own parameter; two kinds give (`XMode` = :iKind0) or (`XMode` =
      // :iKind1).
      terms += (i ? " or " : "") + std::string("(`XMode` = :") + name + ")";
      list.Params.emplace_back(name, kinds[i]);
    }
    // The outer parentheses hold the "or" terms together as one condition beside the others in the
    // list.
    list.Conditions.push_back("(" + terms + ")");
  }
  // Null needs its own test, because comparing Null with 'Y' is not true in SQL and those rows
  // would be lost.
  if (hasIsXMLEDI) list.Conditions.push_back("((`IsXMLEDI` <> 'Y') or (`IsXMLEDI` is Null))");
  return list;
}

SendLogSort ClickSortTitle(const SendLogSort& sort, const std::string& column) {
  if (sort.Column == column) return {column, !sort.Reverse};
  return {column, false};
}

std::string SendLogOrderLine(const SendLogSort& sort) {
  const TableDef* log = TableCatalogue().Find("X000Base");
  // The name is pasted into the statement, so it must be in the catalogue's definition; if the
  // table itself is not found there, SendDate is used as well.
  const std::string column = log && log->FindField(sort.Column) ? sort.Column : "SendDate";
  // The first order is not the same direction for all columns: dates start newest first, the
  // others ascending.
  const bool first = !sort.Reverse;
  if (column == "MsgID") return first ? "Order By `MsgID`, `AppNo`" : "Order By `MsgID` desc, `AppNo` desc";
  if (column == "AppNo") return first ? "Order By `AppNo`, `MsgID`" : "Order By `AppNo` desc, `MsgID` desc";
  // Both columns give the same order, since sorting by time of day alone would mix the days.
  if (column == "SendDate" || column == "SendTime")
    return first ? "Order By `SendDate` Desc, `SendTime` Desc" : "Order By `SendDate`, `SendTime`";
  if (column == "LastRCVTime")
    return first ? "Order By `LastRCVTime` Desc, `SendDate` Desc, `SendTime` Desc"
                 : "Order By `LastRCVTime`, `SendDate` Desc, `SendTime` Desc";
  // Reversing affects the chosen column only; ties stay newest first. Customer reversed gives
  // Order By `Customer` desc, `SendDate` Desc, `SendTime` Desc.
  return "Order By `" + column + "`" + (first ? "" : " desc") + ", `SendDate` Desc, `SendTime` Desc";
}

SendLogListing RefreshSendLog(const std::string& database, const SqlConditionList& conditions,
                              const SendLogSort& sort, bool remote) {
  SendLogListing listing;
  try {
    Query count(database);
    count.AddSQL("Select Count(*) as CNT from `X000Base`");
    conditions.ApplyTo(count);
    count.Open();
    listing.Count = static_cast<int>(count.Fields(0).AsInteger());
    Query rows(database);
    rows.AddSQL("Select * from `X000Base`");
    conditions.ApplyTo(rows);
    // Must follow ApplyTo, since SQL wants the Where clause before Order By.
    rows.AddSQL(SendLogOrderLine(sort));
    rows.Open();
    for (rows.First(); !rows.Eof(); rows.Next()) {
      SendLogRow row;
      row.MsgID = SendLogText(rows, "MsgID");
      row.AppNo = SendLogText(rows, "AppNo");
      row.XMode = SendLogText(rows, "XMode");
      row.RXMode = SendLogText(rows, "RXMode");
      row.SendStr = SendLogText(rows, "SendStr");
      row.Result = SendLogText(rows, "Result");
      row.Compare = SendLogText(rows, "Compare");
      row.Description = SendLogText(rows, "Description");
      row.DBDFilePath = SendLogText(rows, "DBDFilePath");
      row.DBDFileName = SendLogText(rows, "DBDFileName");
      row.Customer = SendLogText(rows, "Customer");
      row.ProcessNo = SendLogText(rows, "ProcessNo");
      row.VANID = SendLogText(rows, "VANID");
      row.APUnit = SendLogText(rows, "APUnit");
      row.IsXMLEDI = SendLogText(rows, "IsXMLEDI");
      row.XMLFileName = SendLogText(rows, "XMLFileName");
      row.Attach = SendLogText(rows, "Attach");
      row.SendDate = SendLogTime(rows, "SendDate");
      row.SendTime = SendLogTimeOfDay(rows, "SendTime");
      row.LastRCVTime = SendLogTime(rows, "LastRCVTime");
      // A missing column or a Null leaves the row's default of 0.
      if (Field* times = rows.FindField("Times"); times && !times->IsNull())
        row.Times = static_cast<int>(times->AsInteger());
      if (Field* files = rows.FindField("AddFiles"); files && !files->IsNull())
        row.AddFiles = static_cast<int>(files->AsInteger());
      listing.Rows.push_back(std::move(row));
    }
    // Set only after the last row is read, so an error part way leaves it false.
    listing.Opened = true;
  } catch (const DbError& error) {
    // The count or some rows may already be in when the error comes; clearing them keeps a partial
    // list from being shown as complete.
    listing.Count = 0;
    listing.Rows.clear();
    listing.Warning =
        (remote ? "無法開啟遠端的 X000Base !"_b5 : "無法開啟 X000Base !"_b5) + "\r\n" + error.what();
  }
  return listing;
}

std::string SendLogCountText(int count) { return "共 "_b5 + std::to_string(count) + " 筆"_b5; }

std::vector<ReplyHistoryRow> ReadReplyHistory(const std::string& database, const std::string& msgId,
                                              std::string* failure) {
  std::vector<ReplyHistoryRow> history;
  // Without a message number no query runs and failure stays untouched.
  if (msgId.empty()) return history;
  try {
    Query replies(database);
    replies.SetSQL(kReplyHistorySQL);
    replies.ParamByName("MsgID").SetAsString(msgId);
    replies.Open();
    for (replies.First(); !replies.Eof(); replies.Next()) {
      ReplyHistoryRow row;
      row.MsgID = SendLogText(replies, "MsgID");
      row.AppNo = SendLogText(replies, "AppNo");
      row.SNo = SendLogText(replies, "SNo");
      row.XMode = SendLogText(replies, "XMode");
      row.OMode = SendLogText(replies, "OMode");
      row.RDate = SendLogTime(replies, "RDate");
      row.RTime = SendLogTimeOfDay(replies, "RTime");
      history.push_back(std::move(row));
    }
  } catch (const DbError& error) {
    history.clear();
    // Written on an error only, so a caller that tells "no replies" from "not readable" must pass
    // in an empty string.
    if (failure) *failure = error.what();
  }
  return history;
}

}  // namespace vyr
