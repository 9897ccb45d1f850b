/*
 * Gathers the values the registers print and keeps the customs text setting. The summary walks a
 * cursor opened by the caller, while the firm register runs its own query over TWCO and the
 * company profile reads its own table. Fields go through two small readers that turn an absent
 * column into an empty text or a zero date, so tables without the optional columns can still be
 * read.
 */
#include "refdata/RegisterRows.h"

#include <algorithm>
#include <set>
#include <tuple>

#include "common/Global.h"
#include "common/dates/DateFormats.h"
#include "common/forms/DataSetHelpers.h"
#include "common/system/SettingsFiles.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

std::string RegisterFieldText(DataSet& row, const char* name) {
  Field* field = row.FindField(name);
  return field != nullptr ? field->AsString() : std::string();
}

// Returns 0 for a missing column or a null value; the filters and RegisterDateText treat 0 as no
// date.
TDateTime RegisterFieldDate(DataSet& row, const char* name) {
  Field* field = row.FindField(name);
  return field != nullptr && !field->IsNull() ? field->AsDateTime() : 0;
}

// Adds one row for each approval number the firm has, so a firm may give several rows or none. A
// set filter demands an exactly equal date, which also drops firms without that date.
void AddAppointRows(DataSet& firm, TDateTime startFilter, TDateTime endFilter,
                    std::vector<AppointSummaryRow>& rows) {
  const TDateTime start = RegisterFieldDate(firm, "PStartDate");
  const TDateTime end = RegisterFieldDate(firm, "PEndDate");
  if ((startFilter != 0 && start != startFilter) || (endFilter != 0 && end != endFilter)) return;
  for (const std::string& number : AppointApprovalNumbers(Trim(RegisterFieldText(firm, "PAppointNo")),
                                                          Trim(RegisterFieldText(firm, "PAppointBox"))))
    rows.push_back({number, Trim(RegisterFieldText(firm, "CName")),
                    Trim(RegisterFieldText(firm, "BusinessCode")), Trim(RegisterFieldText(firm, "BossName")),
                    start, end});
}

}  // namespace

std::vector<AppointSummaryRow> CollectAppointSummaryRows(DataSet& firms,
                                                         const std::vector<std::string>& codes,
                                                         bool allChosen, TDateTime startFilter,
                                                         TDateTime endFilter) {
  std::vector<AppointSummaryRow> rows;
  // Both branches move the caller's cursor and leave it where they end. Chosen codes that Locate
  // doesn't find are passed over.
  if (allChosen) {
    for (firms.First(); !firms.Eof(); firms.Next()) AddAppointRows(firms, startFilter, endFilter, rows);
  } else {
    for (const std::string& code : codes)
      if (firms.Locate("Code", {Variant(code)})) AddAppointRows(firms, startFilter, endFilter, rows);
  }
  // The summary lists each approval number of a firm name once, in number order.
  auto key = [](const AppointSummaryRow& row) { return std::tie(row.Appoint, row.CName); };
  // std::unique drops only neighbours, so sorting and comparing must use the same key. The stable
  // sort keeps the row collected first out of each group of equals.
  std::stable_sort(rows.begin(), rows.end(), [&](const auto& a, const auto& b) { return key(a) < key(b); });
  rows.erase(
      std::unique(rows.begin(), rows.end(), [&](const auto& a, const auto& b) { return key(a) == key(b); }),
      rows.end());
  return rows;
}

RegisterFirms CollectRegisterFirms(const std::vector<std::string>& codes, RegisterSort sort,
                                   bool noValueSkipped) {
  RegisterFirms firms;
  const std::string table = "TWCO";
  Query query;
  firms.HasCodeNo = TableHasField(table, "CodeNo");
  firms.HasTrace = TableHasField(table, "Trace");
  // A sort by an absent column would put an unknown name into the SQL, so it falls back to no
  // order, which also turns off the noValueSkipped condition.
  if ((sort == RegisterSort::CodeNo && !firms.HasCodeNo) || (sort == RegisterSort::Trace && !firms.HasTrace))
    sort = RegisterSort::None;
  SetRegisterQuery(query, table, sort, noValueSkipped, VanIdRestrictionOf(table));
  query.Open();
  const std::set<std::string> chosen(codes.begin(), codes.end());
  for (query.First(); !query.Eof(); query.Next()) {
    // The selection is applied here and not in the SQL, which keeps the query's order whatever the
    // order of codes.
    if (chosen.count(RegisterFieldText(query, "Code")) == 0) continue;
    firms.Rows.push_back({RegisterFieldText(query, "CodeNo"), RegisterFieldText(query, "CName"),
                          RegisterFieldText(query, "BusinessCode"), RegisterFieldText(query, "BrokerID"),
                          RegisterFieldDate(query, "StartDate"), RegisterFieldDate(query, "EndDate")});
  }
  return firms;
}

bool RegisterFirmsHaveColumn(const char* column) { return TableHasField("TWCO", column); }

RegisterCompany ReadRegisterCompany() {
  RegisterCompany company;
  try {
    Table rows("Company");
    rows.SetOpenMode(OpenMode::ReadOnly);
    rows.Open();
    if (!rows.IsEmpty())
      company = {RegisterFieldText(rows, "Name"), RegisterFieldText(rows, "BusinessID"),
                 RegisterFieldText(rows, "BrokerBox"), RegisterFieldText(rows, "TelNo")};
  } catch (const DbError&) {
    // No profile yet: the registers print without the company's values.
  }
  return company;
}

std::string AppointCustomsText() {
  // A reference into the settings, so the default is also stored in memory, though not written to
  // the settings file.
  std::string& text = Global.Settings.Texts["AppointCustoms"];
  if (text.empty()) text = "基隆關"_b5;
  return text;
}

void SaveAppointCustomsText(const std::string& text) {
  // The comparison sees the default in place of an empty setting, so saving the unchanged default
  // writes nothing.
  if (text == AppointCustomsText()) return;
  Global.Settings.Texts["AppointCustoms"] = text;
  WriteSystemINI("System", "AppointCustoms", text);
}

std::string RegisterDateText(TDateTime date) {
  // Zero must be caught here, since formatting it would print a real calendar date.
  return date == 0 ? std::string() : FormatROCDate("eee/mm/dd", date);
}

}  // namespace vyr
