/*
 * Turns the rows of a finished search into what the dialog passes on: a chosen key, a memo text, a
 * sorted code list, a CSV file or an edit request. The functions work on the caller's
 * SearchSession and DataSet and keep no rows themselves. PositionOnKeyValue and RefillFirmCodeList
 * move the caller's cursor, while FetchSearchMemo and ExportSearchCsv run a query of their own and
 * leave it alone. Row editors, memo window and help pages are reached through the hooks stored
 * here, so this code does not depend on the forms that install them.
 */
#include "common/search/SearchResults.h"

#include <algorithm>
#include <exception>

#include "common/Global.h"
#include "common/datafile/FieldValueConversion.h"
#include "common/db/TableRoutines.h"
#include "platform/db/Query.h"
#include "platform/system/AtomicFile.h"
#include "platform/text/Big5.h"

namespace vyr {

namespace {

// Gives an empty text for a column past the last one, for a result without rows and for a value
// whose reading throws, so callers can copy the answer without checking first. The index must not
// be negative.
std::string ResultFieldText(DataSet& rows, int index) {
  try {
    return index < rows.FieldCount() && !rows.IsEmpty() ? rows.Fields(index).AsString() : std::string();
  } catch (const std::exception&) {
    return {};
  }
}

std::string ResultFieldText(DataSet& rows, const std::string& name) {
  Field* field = rows.FindField(name);
  try {
    return field && !rows.IsEmpty() ? field->AsString() : std::string();
  } catch (const std::exception&) {
    return {};
  }
}

// The names and texts of the first two columns of the current row; a
// missing column leaves its name and text as they are.
void FirstTwoColumns(DataSet& rows, std::string& firstName, std::string& firstValue, std::string& secondName,
                     std::string& secondValue) {
  if (rows.FieldCount() > 0) {
    firstName = rows.Fields(0).FieldName();
    firstValue = ResultFieldText(rows, 0);
  }
  if (rows.FieldCount() > 1) {
    secondName = rows.Fields(1).FieldName();
    secondValue = ResultFieldText(rows, 1);
  }
}

// A function-local static is built on the first call, so a hook can be installed even while other
// files' static objects are still being initialised.
SearchRowEditHook& RowEditHook() {
  static SearchRowEditHook hook;
  return hook;
}

SearchMemoViewHook& MemoViewHook() {
  static SearchMemoViewHook hook;
  return hook;
}

HelpPageHook& HelpHook() {
  static HelpPageHook hook;
  return hook;
}

}  // namespace

void ClearSearchChoice(SearchSession& session) {
  session.KeyValue.clear();
  session.SecondValue.clear();
}

void ChooseSearchRow(SearchSession& session, DataSet& rows) {
  // FirstTwoColumns leaves its targets alone for a missing column. Without this clearing, a
  // one-column result would keep the SecondValue of an earlier choice.
  ClearSearchChoice(session);
  FirstTwoColumns(rows, session.FirstColumnName, session.KeyValue, session.SecondColumnName,
                  session.SecondValue);
  std::vector<std::string> defaults;
  for (int i = 0; i < rows.FieldCount() && i < 10; ++i) defaults.push_back(rows.Fields(i).FieldName());
  std::vector<std::string> names;
  GetPrimaryKeyOrDefault(session.DBName, session.TableName, defaults, session.ReturnFieldCount, names);
  // The session's arrays have ten slots, so a key of 12 fields is cut to 10 here.
  session.ReturnFieldCount = std::min<int>(session.ReturnFieldCount, 10);
  for (std::size_t i = 0; i < session.ReturnFieldNames.size(); ++i) {
    // Both the count and the list must cover a slot: a count of 3 with two names fills slots 0 and
    // 1. The other slots are emptied, so nothing of an earlier choice remains.
    const bool used = static_cast<int>(i) < session.ReturnFieldCount && i < names.size();
    session.ReturnFieldNames[i] = used ? names[i] : std::string();
    session.ReturnFieldValues[i] = used ? ResultFieldText(rows, names[i]) : std::string();
  }
}

void PositionOnKeyValue(const SearchSession& session, DataSet& rows) {
  try {
    if (session.IsGoodsByCustomer) {
      // The values must stand in the order of the field names: SecondValue belongs to Customer,
      // KeyValue to ItemCode.
      if (!session.SecondValue.empty())
        rows.Locate("Customer;ItemCode", {Variant(session.SecondValue), Variant(session.KeyValue)});
      else
        rows.Locate("ItemCode", {Variant(session.KeyValue)});
      return;
    }
    if (rows.FieldCount() == 0) return;
    const Field& first = rows.Fields(0);
    if (first.DataType() == FieldKind::Memo || first.FieldName().starts_with(kMemoPlaceholder)) return;
    rows.Locate(first.FieldName(), {Variant(session.KeyValue)});
  } catch (const std::exception&) {
    // The cursor stays where it is.
  }
}

void RefillFirmCodeList(const SearchSession& session, DataSet& rows) {
  if (session.SearchMode != "TWCO" && session.SearchMode != "UNCO") return;
  if (!Global.FirmCodeListOpen) return;
  // Emptied before the Code column is looked up, so a result without that column leaves an empty
  // list and not the codes of the previous search.
  Global.FirmCodeList.clear();
  Field* code = rows.FindField("Code");
  if (!code) return;
  for (rows.First(); !rows.Eof(); rows.Next()) Global.FirmCodeList.push_back(code->AsString());
  std::sort(Global.FirmCodeList.begin(), Global.FirmCodeList.end());
  rows.First();
}

bool FetchSearchMemo(const SearchSession& session, DataSet& rows, const std::string& columnName,
                     std::string& text) {
  text.clear();
  const SearchTableFields& fields = session.Fields;
  const int memo = fields.IndexOfColumn(columnName);
  if (memo < 0 || fields.FieldNames.empty() || rows.IsEmpty()) return false;
  try {
    Query query(session.DBName);
    std::string sql = "Select * From `" + fields.Table + "`";
    // The row is known by its first two fields; an empty one matches empty
    // and Null alike.
    for (std::size_t i = 0; i < fields.FieldNames.size() && i < 2; ++i) {
      const std::string column = "`" + fields.FieldNames[i] + "`";
      const std::string param = "f" + std::to_string(i + 1);
      Field* field = rows.FindField(fields.FieldNames[i]);
      const bool empty = !field || field->IsNull() || field->AsString().empty();
      // With fields Code = A1 and Seq = Null this builds "Where (`Code` = :f1)" and then " and
      // ((`Seq` = '') or (`Seq` is Null))". The number in the parameter name follows the field's
      // place, so the second field uses f2 even when the first is empty.
      sql += i == 0 ? "\r\nWhere " : "\r\n and ";
      if (empty) {
        sql += "((" + column + " = '') or (" + column + " is Null))";
      } else {
        sql += "(" + column + " = :" + param + ")";
      }
    }
    query.SetSQL(sql);
    // The test for an empty field must stay the same as in the loop above: an empty field has no
    // parameter in the SQL, so there is nothing to bind for it.
    for (std::size_t i = 0; i < fields.FieldNames.size() && i < 2; ++i) {
      Field* field = rows.FindField(fields.FieldNames[i]);
      if (field && !field->IsNull() && !field->AsString().empty())
        query.ParamByName("f" + std::to_string(i + 1)).SetValue(field->Value());
    }
    query.Open();
    if (query.IsEmpty()) return false;
    text = query.FieldByName(fields.FieldNames[memo]).AsString();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool ExportSearchCsv(const SearchSession& session, const SearchStatement& statement,
                     const std::function<std::string(const std::string& fieldName)>& titleOf,
                     const std::string& fileName, std::string& error) {
  error.clear();
  std::string bytes;
  auto addCell = [&](const std::string& value, bool first) {
    std::string escaped;
    CsvEscapeValue(value, true, escaped);
    if (!first) bytes += ",";
    bytes += "\"" + escaped + "\"";
  };
  try {
    Query query(session.DBName);
    // The statement is run again with all columns, so the file also holds those the grid's select
    // list leaves out.
    statement.ApplyTo(query, true);
    query.Open();
    for (int i = 0; i < query.FieldCount(); ++i) {
      const std::string name = query.Fields(i).FieldName();
      const std::string title = titleOf ? titleOf(name) : std::string();
      addCell(title.empty() ? name : title, i == 0);
    }
    bytes += "\r\n";
    for (query.First(); !query.Eof(); query.Next()) {
      for (int i = 0; i < query.FieldCount(); ++i) addCell(query.Fields(i).AsString(), i == 0);
      bytes += "\r\n";
    }
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
  // The file is touched only after every row has been read into memory, so an error while reading
  // never leaves half an export.
  const AtomicWriteResult written = WriteFileAtomically(fileName, bytes);
  error = written.Error;
  return written.Ok;
}

SearchRowEditor RowEditorOfTable(const std::string& tableName) {
  const std::string name = Big5UpperCase(tableName);
  auto contains = [&](const std::string& part) {
    // An empty part is found in every string, so without the first test a blank firm file name in
    // the settings would claim every table that gets this far.
    return !part.empty() && name.find(Big5UpperCase(part)) != std::string::npos;
  };
  if (contains("CCCODE")) return SearchRowEditor::Tariff;
  if (contains(Global.TWCOFileName)) return SearchRowEditor::DomesticFirm;
  if (contains(Global.UNCOFileName)) return SearchRowEditor::ForeignFirm;
  return SearchRowEditor::CodeDatabase;
}

SearchEditRequest MakeSearchEditRequest(const SearchSession& session, DataSet& rows, bool add,
                                        const std::string& typedText) {
  SearchEditRequest request;
  request.Editor = RowEditorOfTable(session.TableName);
  request.Database = session.DBName;
  request.Table = session.TableName;
  request.Add = add;
  request.CustomerCode = session.CustomerCode;
  const std::string first = session.Fields.FieldNames.empty() ? std::string() : session.Fields.FieldNames[0];
  request.KeyFieldName = first;
  request.KeyText = add ? std::string() : ResultFieldText(rows, first);
  // An added row starts from the typed text. A changed row uses its own key and falls back on the
  // typed text only when that key is empty.
  if (request.KeyText.empty()) request.KeyText = typedText;
  if (request.Editor == SearchRowEditor::CodeDatabase && session.IsGoodsByCustomer) {
    request.KeyFieldName = "ItemCode";
    request.CustomerFieldName = "Customer";
  }
  FirstTwoColumns(rows, request.FirstName, request.FirstValue, request.SecondName, request.SecondValue);
  return request;
}

void InstallSearchRowEditHook(SearchRowEditHook hook) { RowEditHook() = std::move(hook); }

bool RunSearchRowEditor(SearchEditRequest& request) { return RowEditHook() && RowEditHook()(request); }

void InstallSearchMemoViewHook(SearchMemoViewHook hook) { MemoViewHook() = std::move(hook); }

void ShowSearchMemo(const std::string& text, int width) {
  if (MemoViewHook()) MemoViewHook()(text, width);
}

void InstallHelpPageHook(HelpPageHook hook) { HelpHook() = std::move(hook); }

void ShowHelpPage(int helpNo) {
  if (HelpHook()) HelpHook()(helpNo);
}

}  // namespace vyr
