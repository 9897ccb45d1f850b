/*
 * Supplies the message choice and the row query behind a listing of declarations. Rows of EDIMsg
 * are read into memory, filtered by mode and by the AirEDIAMode setting, and turned into entry
 * texts of fixed columns. The first four characters of the chosen entry later decide the
 * import/export type the query asks for, so the entry layout and IETypeOfMessage must stay in
 * step. In an automation mode the listing's cursor is placed from the current work file slot and
 * the open data file in Global.
 */
#include "edi/flat/DeclarationListing.h"

#include "common/Global.h"
#include "common/db/SqlTexts.h"
#include "common/registry/RegistryFilters.h"
#include "common/registry/RegistryRowLocation.h"
#include "common/text/Wording.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

template <>
HookSet<DeclarationListingHooks>& HooksOf<DeclarationListingHooks>() {
  // The function-local static is created on the first call and shared by all callers, so hooks
  // installed through one call are seen by the next.
  static HookSet<DeclarationListingHooks> hooks;
  return hooks;
}

void ForgetEDIMessageChoice() { Global.EDIMsgIndex = -1; }

bool LocateAutomationRow(DataSet& listing) {
  // The slot number is checked against both ends here because it indexes WorkFileSlots just below.
  if (Global.AutomationState <= 0 || !listing.Active() || Global.CurrentSlot < 0 ||
      Global.CurrentSlot >= kWorkFileSlotCount)
    return false;
  const TDBDInfo& slot = Global.WorkFileSlots[static_cast<std::size_t>(Global.CurrentSlot)];
  bool found = !slot.Name.empty() && LocateFileMgrRow(listing, slot.Folder, slot.Name, false);
  // The search by operator stands left of the || so that it runs even when the first search
  // succeeded; the other way round it would be skipped and the operator's own row never preferred.
  if (!Global.OpenDataName.empty())
    found =
        LocateFileMgrRowOfUser(listing, Global.OpenDataFolder, Global.OpenDataName, slot.Operator) || found;
  return found;
}

std::string IETypeOfMessage(const std::string& messageEntry) {
  static const std::pair<const char*, const char*> kTypes[] = {{"5105", "I"}, {"5167", "I"}, {"5203", "E"},
                                                               {"5135", "X"}, {"5205", "Y"}, {"5301", "T"}};
  // Only four characters are compared, so "5105" and "5105A" both give I; a shorter entry matches
  // nothing.
  const std::string head = messageEntry.substr(0, 4);
  for (const auto& [code, type] : kTypes)
    if (head == code) return type;
  return {};
}

std::string MessageEntryText(const std::string& code, const std::string& name, const std::string& fileName) {
  std::string entry = code;
  // Padding is applied only to shorter texts because resize would cut longer ones. "5105A" gets
  // one blank before the name; an entry already past 50 characters is followed directly by the
  // file name.
  if (entry.size() < 6) entry.resize(6, ' ');
  entry += name;
  if (fileName.empty()) return entry;
  if (entry.size() < 50) entry.resize(50, ' ');
  return entry + fileName;
}

namespace {

// Whether the conversion offers a message row of EDIMsg (its Mode and
// code) in the import/export mode, with the converted air messages or without.
bool OffersMessage(const std::string& rowMode, const std::string& code, const std::string& mode, bool airA) {
  // The list stays empty for a row mode other than R or A, which refuses the row. Rows of mode R
  // follow airA, rows of mode A ignore it, and a mode other than "I" counts as export.
  std::vector<const char*> codes;
  if (rowMode == "R")
    codes = mode == "I" ? (airA ? std::vector<const char*>{"5105A", "5135A", "5301"}
                                : std::vector<const char*>{"5105", "5135", "5301"})
                        : (airA ? std::vector<const char*>{"5203A", "5205A"}
                                : std::vector<const char*>{"5203", "5205"});
  else if (rowMode == "A")
    codes =
        mode == "I" ? std::vector<const char*>{"5105A", "5135A", "5301A"} : std::vector<const char*>{"5203A"};
  for (const char* c : codes)
    if (code == c) return true;
  return false;
}

struct MessageRow {
  std::string Mode, Code, Name, FileName;
};

// The rows of EDIMsg that stand for a message of the conversion; a missing
// table gives none.
std::vector<MessageRow> ReadMessageRows() {
  std::vector<MessageRow> rows;
  try {
    Table messages("EDIMsg");
    messages.SetOpenMode(OpenMode::ReadOnly);
    messages.Open();
    // The column may be absent from the table; its pointer is tested for each row and an empty
    // name used instead.
    Field* fileName = messages.FindField("FileName");
    for (messages.First(); !messages.Eof(); messages.Next()) {
      if (Trim(messages.FieldByName("Reference").AsString()) != "S") continue;
      rows.push_back({Trim(messages.FieldByName("Mode").AsString()),
                      Trim(messages.FieldByName("EDINo").AsString()),
                      Trim(messages.FieldByName("CName").AsString()),
                      fileName ? Trim(fileName->AsString()) : std::string()});
    }
  } catch (const DbError&) {
    // An error halfway through also drops the rows already read, so callers get the whole table or
    // nothing.
    rows.clear();
  }
  return rows;
}

}  // namespace

std::vector<std::string> FillMessageList(const std::string& mode) {
  const bool airA = Global.Settings.On("AirEDIAMode");
  std::vector<std::string> entries;
  for (const MessageRow& row : ReadMessageRows())
    if (OffersMessage(row.Mode, row.Code, mode, airA))
      entries.push_back(MessageEntryText(row.Code, row.Name, row.FileName));
  return entries;
}

std::string MessageListNote(const std::string& mode, bool listEmpty) {
  const bool airA = Global.Settings.On("AirEDIAMode");
  std::string hidden;
  // A row counts as hidden only if the opposite switch setting would offer it: with the switch on,
  // "5105" of mode R is named for import, while "5301" is offered either way and is not.
  for (const MessageRow& row : ReadMessageRows())
    if (!OffersMessage(row.Mode, row.Code, mode, airA) && OffersMessage(row.Mode, row.Code, mode, !airA))
      hidden += "[" + row.Code + "] ";
  std::string note;
  if (listEmpty)
    note =
        "還沒有可轉換的訊息：請由管理者按訊息旁的 [...] (定義訊息轉換欄位)，"
        "再按 [匯入格式] 匯入訊息的格式文字檔 (由您的 EDI 服務商或海關提供，本程式不附)。"_b5;
  if (!hidden.empty())
    note +=
        (note.empty() ? "" : "\n") + "已匯入的 "_b5 + hidden +
        (airA
             ? "沒有列出：[系統環境參數] (Ctrl+V) 的 [EDI] 頁勾選了 [使用轉型空運 EDI]，只列轉型空運的訊息。"_b5
             : "沒有列出：[系統環境參數] (Ctrl+V) 的 [EDI] 頁勾選 [使用轉型空運 EDI] 時才列出。"_b5);
  return LocalizeWording(note);
}

// Conditions and their parameters are collected side by side, then the SQL is set and the values
// are bound by name.
void PrepareDeclarationListing(Query& query, const DeclarationListingFilter& filter) {
  FileMgrFilter conditions;
  conditions.Conditions.push_back("(`OKDate` is Null)");
  const DateRangeSql dates = BuildDateRangeSql("AppDate", "ADate1", "ADate2", filter.FromDate, filter.ToDate);
  if (!dates.Condition.empty()) conditions.Conditions.push_back(dates.Condition);
  if (filter.HasOrderNo) AddRangeCondition(conditions, "OrderNo", filter.OrderNoFrom, filter.OrderNoTo);
  AddRangeCondition(conditions, "AppNo", filter.AppNoFrom, filter.AppNoTo);
  AddEqualsCondition(conditions, "Customer", filter.Customer);
  AddEqualsCondition(conditions, "OPName", filter.Operator);
  // An empty text is stored as Null: a message without a type lists the rows without one.
  const std::string type = IETypeOfMessage(filter.MessageEntry);
  if (type.empty()) {
    conditions.Conditions.push_back("(`IEType` is Null)");
  } else {
    // The type travels as a parameter, added together with its condition; the Null branch has none
    // to bind.
    conditions.Conditions.push_back("(`IEType` = :iIEType)");
    conditions.Params.emplace_back("iIEType", Variant(type));
  }
  std::string sql = "Select A.*, Upper(A.`FileName`) as `OrderFName` from `FileMgr` as A";
  // The first condition takes Where and the others and; the OKDate condition is always present, so
  // there is at least one.
  for (std::size_t i = 0; i < conditions.Conditions.size(); ++i)
    sql += (i == 0 ? "\r\nWhere " : "\r\n  and ") + conditions.Conditions[i];
  sql += "\r\n" + FileMgrOrderClause(filter.SortColumn, filter.SortState);
  query.SetSQL(sql);
  for (const auto& [name, value] : conditions.Params) query.ParamByName(name).SetValue(value);
  // The date parameters are kept apart from conditions.Params and bound only for a bound that is
  // not zero. Their names must match those given to BuildDateRangeSql.
  if (dates.FromDate != 0) query.ParamByName("ADate1").SetValue(SQLDateValue(dates.FromDate));
  if (dates.ToDate != 0) query.ParamByName("ADate2").SetValue(SQLDateValue(dates.ToDate));
}

}  // namespace vyr
