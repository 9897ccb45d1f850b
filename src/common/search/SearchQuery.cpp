/*
 * Builds and runs the SQL behind a table search. PrepareSearch picks the field to search and keeps
 * it in KeyField and KeyFieldType; BuildBaseQuery writes the plain listing, and BuildSearch adds
 * the account condition, the user's conditions and the order to it. The text is gathered in a
 * SearchStatement, whose values travel as named parameters, and Open puts it into a Query. Lines
 * must stay in SQL order, and HasCondition tells whether the next condition starts with "Where" or
 * "and". Load and database errors are shown in a message box before the method reports failure.
 */
#include "common/search/SearchQuery.h"

#include <exception>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/dates/Dates.h"
#include "common/db/SqlTexts.h"
#include "common/text/NumberTexts.h"
#include "common/text/Wording.h"
#include "platform/db/Query.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace vyr::literals;

namespace {

std::string SearchQuoted(const std::string& name) { return "`" + name + "`"; }

// Both base queries call the searched table A, so the same conditions fit the plain table and the
// tariff join.
std::string Column(const std::string& name) { return "A." + SearchQuoted(name); }

const char* const kOperators[] = {"=", "<>", ">", ">=", "<", "<="};

// Item -1, which ValueCondition leaves for an emptied second value, or anything else outside 0 to
// 5 gives "=".
std::string OperatorOf(int item) { return item >= 0 && item < 6 ? kOperators[item] : "="; }

std::string JoinWord(int join) { return join == 1 ? "AND" : "OR"; }

}  // namespace

std::string SearchStatement::Sql() const {
  std::string sql = "Select " + SelectList + " " + From;
  for (const std::string& line : Lines) sql += "\r\n" + line;
  return sql;
}

// Keeps From and Lines, so rows and parameters match Sql(); memo fields come with their content in
// place of the placeholder.
std::string SearchStatement::AllColumnsSql() const {
  std::string sql = "Select * " + From;
  for (const std::string& line : Lines) sql += "\r\n" + line;
  return sql;
}

void SearchStatement::ApplyTo(Query& query, bool allColumns) const {
  query.SetSQL(allColumns ? AllColumnsSql() : Sql());
  for (const auto& [name, value] : Params) query.ParamByName(name).SetValue(value);
}

void SearchSession::SetTableName(const std::string& name) { TableName = StripTableExt(name); }

bool SearchSession::ShowOpenError(const std::string& reason) const {
  ShowMessageBox("開啟 "_b5 + TableName + " 時發生錯誤 !"_b5 + "\r\n" + reason, mtError, mbOK);
  return false;
}

bool SearchSession::LoadFields() {
  if (FieldsLoaded()) return true;
  std::string error;
  if (!LoadSearchFields(DBName, TableName, Fields, error)) return ShowOpenError(error);
  LoadSearchCaptions(DBName, TableName, Fields);
  return true;
}

bool SearchSession::PrepareSearch(std::string& caption, const std::string& fieldName, int& fieldType) {
  if (!LoadFields()) return false;
  const int index = Fields.IndexOf(fieldName);
  if (index < 0) return ShowOpenError("Unknown field: " + fieldName);
  // Type 0 asks for the field's own kind; any other code from the caller is kept and later decides
  // how the typed value is read.
  if (fieldType == 0) fieldType = SearchFieldTypeOf(Fields.Fields[index].Kind);
  caption = SearchFieldCaption(Fields, caption, fieldName);
  KeyField = Fields.FieldNames[index];
  KeyFieldType = fieldType;
  return true;
}

std::string SearchSession::StringLabel(const std::string& caption) const {
  return LocalizeWording("以 ["_b5) + caption + LocalizeWording("] 搜尋"_b5);
}

std::string SearchSession::FieldLabel(const std::string& caption) const {
  return LocalizeWording("以 ["_b5) + caption + LocalizeWording("] 欄位的內容搜尋"_b5) + " (" + TableName +
         ")";
}

// Has to run again after TableName changes: SetTableName leaves the flag alone, while
// BuildBaseQuery, TextCondition and SearchFieldOfColumn read it.
void SearchSession::UpdateEnglishTariff() {
  IsEnglishTariff = Big5UpperCase(TableName).starts_with("CCENAME");
}

std::string SearchSession::CustomerField() const {
  const int index = Fields.IndexOf("Customer");
  return index < 0 ? std::string() : Fields.FieldNames[index];
}

bool SearchSession::BuildBaseQuery(SearchStatement& statement) {
  statement = SearchStatement{};
  if (IsEnglishTariff && Global.CCENameAndCCCName) {
    // The English names with the Chinese name of the same tariff code.
    statement.SelectList = "A.*, B.`CName`";
    statement.From = "From `CCEName` as A, `CCCName` as B";
    statement.Lines.push_back("Where  (A.`CCCode` = B.`CCCode`)");
    statement.HasCondition = true;
    return true;
  }
  if (!LoadFields()) return false;
  const int keyIndex = Fields.IndexOf(KeyField);
  if (keyIndex < 0) return ShowOpenError("Unknown field: " + KeyField);
  const std::string customer = CustomerField();
  IsGoodsByCustomer = Big5UpperCase(TableName).find("GOODS") != std::string::npos && !customer.empty();

  // Memo fields stay in the database: a placeholder column stands for each.
  auto item = [&](std::size_t i) {
    return Fields.Fields[i].Kind == FieldKind::Memo
               ? "'" + std::string(kMemoPlaceholder) + "' AS " + SearchQuoted(Fields.DisplayNames[i])
               : Column(Fields.FieldNames[i]);
  };
  // A user who is no supervisor never sees a VANID column, whatever the table.
  const auto listed = [&](std::size_t i) {
    return Global.Supervisor || !SameName(Fields.FieldNames[i], "VANID");
  };
  const bool keyIsMemo = Fields.Fields[keyIndex].Kind == FieldKind::Memo;
  const bool keyFirst = !keyIsMemo && listed(static_cast<std::size_t>(keyIndex));
  // The searched column leads the list: fields Code, Name and Price with key Name give A.`Name`,
  // A.`Code`, A.`Price`. A memo key keeps its table place as a placeholder.
  std::string list = keyFirst ? Column(Fields.FieldNames[keyIndex]) : std::string();
  for (std::size_t i = 0; i < Fields.Fields.size(); ++i) {
    if (!keyIsMemo && static_cast<int>(i) == keyIndex) continue;
    if (listed(i)) AppendListItem(list, item(i), ", ");
  }
  statement.SelectList = list;
  statement.From = "From " + SearchQuoted(Fields.Table) + " As A";

  if (IsGoodsByCustomer && !CustomerCode.empty()) {
    // A customer without goods of its own sees the goods of all customers.
    try {
      Query count(DBName);
      count.SetSQL("Select Count(*) as CNT from " + SearchQuoted(Fields.Table) + " As A\r\nWhere (A." +
                   SearchQuoted(customer) + " = :customer)");
      count.ParamByName("customer").SetAsString(CustomerCode);
      count.Open();
      // Clearing the session's CustomerCode switches the filter off for later statements too, and
      // BuildSearch reads it again when choosing the order.
      if (count.FieldByName("CNT").AsInteger() <= 0) CustomerCode.clear();
    } catch (const std::exception& e) {
      return ShowOpenError(e.what());
    }
  }
  if (IsGoodsByCustomer && !CustomerCode.empty()) {
    statement.Lines.push_back("Where (A." + SearchQuoted(customer) + " = :customer)");
    statement.Params.emplace_back("customer", Variant(CustomerCode));
    statement.HasCondition = true;
  }
  // BuildSearch relies on this being the last line: it pops it to append conditions. Keep any new
  // condition above it.
  if (IsGoodsByCustomer)
    statement.Lines.push_back("Order By A." + SearchQuoted(customer) + ", " + Column(KeyField));
  return true;
}

bool SearchSession::TextCondition(SearchInput& input, SearchStatement& statement,
                                  const std::string& conj) const {
  std::string v1 = Trim(input.Text1);
  std::string v2 = Trim(input.Text2);
  // A text typed only in the second box is moved to the first, so v1 is filled whenever there is a
  // condition. Two empty boxes return before the statement is touched.
  if (v1.empty()) std::swap(v1, v2);
  if (v1.empty()) return false;
  // The typed text is matched as written, backslashes included: LIKE gets
  // "!" as its escape on both engines, so only a typed "!" is escaped (on
  // character boundaries). "%" and "_" stay the wildcards users type.
  auto pattern = [&](const std::string& value) {
    // Escaping comes before the wildcards are added: "A!" searched as a prefix becomes "A!!%".
    const std::string escaped = Big5ReplaceAll(value, "!", "!!");
    switch (input.Match) {
      case SearchInput::TextMatch::Prefix: return escaped + "%";
      case SearchInput::TextMatch::Part: return "%" + escaped + "%";
      case SearchInput::TextMatch::Full: break;
    }
    return escaped;
  };
  const bool keyIsMemo = KeyFieldType == sftMemo;
  // UPPER goes around both the column and the parameter, so "abc" finds "ABC". A memo key never
  // gets it, whatever CaseSensitive says.
  const std::string f = input.CaseSensitive || keyIsMemo ? "" : "UPPER";
  const std::string join = JoinWord(input.TextJoin);
  statement.Params.emplace_back("v1", Variant(pattern(v1)));
  if (!v2.empty()) statement.Params.emplace_back("v2", Variant(pattern(v2)));
  auto like = [&](const std::string& column, const char* param) {
    return "(" + f + "(" + column + ") like (" + f + "(:" + param + ")) escape '!')";
  };
  // Each text keeps its own bracket around the two columns; without it, an AND between v1 and v2
  // would bind tighter than the "or".
  if (IsEnglishTariff && !SameName(KeyField, "CCCODE")) {
    // English goods names run over two columns; either may hold the text.
    statement.Lines.push_back(conj + " (" + like("A.`EName1`", "v1") + " or");
    statement.Lines.push_back("       " + like("A.`EName2`", "v1") + "  )");
    if (!v2.empty()) {
      statement.Lines.push_back(join + " (" + like("A.`EName1`", "v2") + " or");
      statement.Lines.push_back("  " + like("A.`EName2`", "v2") + "  )");
    }
  } else {
    statement.Lines.push_back(conj + like(Column(KeyField), "v1"));
    // substr(1) drops the opening bracket of like(), which the text before it has already written.
    if (!v2.empty()) statement.Lines.push_back(join + " (    " + like(Column(KeyField), "v2").substr(1));
  }
  return true;
}

bool SearchSession::ValueCondition(SearchInput& input, SearchStatement& statement, const std::string& conj,
                                   SearchKind kind) const {
  input.Value1 = Trim(input.Value1);
  input.Value2 = Trim(input.Value2);
  // With Value1 empty, Value2 "100" and Op2 3, the condition becomes ">= 100" in the first place.
  // The operator has to move with its value, and the caller's input is changed.
  if (input.Value1.empty() && !input.Value2.empty()) {
    input.Value1 = input.Value2;
    input.Op1 = input.Op2;
    input.Value2.clear();
    input.Op2 = -1;
  }
  if (input.Value1.empty()) return false;
  auto read = [&](const std::string& text, Variant& value) {
    if (kind == SearchKind::Date) {
      TDateTime date = 0;
      if (!ParseDateText(text, date, true)) return false;
      value = SQLDateValue(date);
      return true;
    }
    if (KeyFieldType == sftFloat || KeyFieldType == sftCurrency) {
      double number = 0;
      if (!TryTextToFloat(text, number)) return false;
      value = Variant(number);
      return true;
    }
    std::int64_t number = 0;
    if (!TryTextToInt(text, number)) return false;
    value = Variant(number);
    return true;
  };
  Variant v1, v2;
  // Both values are read before a line is added, so a bad second value cannot leave half a
  // condition in the statement. BuildSearch then falls back to all rows.
  if (!read(input.Value1, v1) || (!input.Value2.empty() && !read(input.Value2, v2))) {
    // A date that does not read has had its own message.
    if (kind != SearchKind::Date) ShowMessageBox("數值格式錯誤 !"_b5, mtWarning, mbOK);
    return false;
  }
  const std::string column = Column(KeyField);
  statement.Lines.push_back(conj + "(" + column + " " + OperatorOf(input.Op1) + " :v1)");
  statement.Params.emplace_back("v1", v1);
  if (!input.Value2.empty()) {
    statement.Lines.push_back(JoinWord(input.ValueJoin) + " (" + column + " " + OperatorOf(input.Op2) +
                              " :v2)");
    statement.Params.emplace_back("v2", v2);
  }
  return true;
}

void SearchSession::AddVanCondition(SearchStatement& statement) const {
  if (!Fields.HideVanId) return;
  const std::string condition = "(A.`VANID` = :vanId)";
  // Has to come after the base conditions and before BuildSearch chooses conj, since this may be
  // the line that writes "Where".
  statement.Lines.push_back((statement.HasCondition ? " and  " : "Where ") + condition);
  statement.Params.emplace_back("vanId", Variant(Global.VANID));
  statement.HasCondition = true;
}

SearchOutcome SearchSession::BuildSearch(SearchInput& input, SearchStatement& statement) {
  if (!BuildBaseQuery(statement)) return SearchOutcome::Failed;
  // Takes off the Order By that BuildBaseQuery put last, because conditions must stand before it
  // in SQL.
  if (IsGoodsByCustomer && !statement.Lines.empty()) statement.Lines.pop_back();
  // A search keeps to the rows of the current VAN account; the plain listing
  // shows every row.
  AddVanCondition(statement);
  // The user's conditions stand in one bracket, so an "or" between them
  // cannot escape the account, customer or join conditions before them.
  const std::string conj = statement.HasCondition ? " and (" : " Where (";
  const SearchKind kind = Fields.IndexOf(KeyField) < 0 ? SearchKind::None : SearchKindOf(KeyFieldType);
  bool searched = false;
  switch (kind) {
    case SearchKind::Text: searched = TextCondition(input, statement, conj); break;
    case SearchKind::Number:
    case SearchKind::Date: searched = ValueCondition(input, statement, conj, kind); break;
    case SearchKind::Boolean:
      statement.Lines.push_back(conj + Column(KeyField) + " = :v1");
      // Item 0 stands for true, others for false. A Boolean key always gets a condition, so this
      // kind never falls back to all rows.
      statement.Params.emplace_back("v1", Variant(input.BoolItem == 0));
      searched = true;
      break;
    case SearchKind::None: break;
  }
  if (!searched) {
    // Starts the statement afresh: the account condition goes and the popped Order By returns. An
    // empty input, a value that did not read and a field of no search kind all end here.
    BuildBaseQuery(statement);
    return SearchOutcome::AllRows;
  }
  // Closes the bracket that conj opened, so it has to be done while the last condition is still
  // the last line, before Order By.
  statement.Lines.back() += ")";
  statement.HasCondition = true;
  // Goods of one customer sort by customer and key, other searches by key alone; a memo key gets
  // no Order By.
  if (IsGoodsByCustomer && !CustomerCode.empty())
    statement.Lines.push_back("Order By A." + SearchQuoted(CustomerField()) + ", " + Column(KeyField));
  else if (kind != SearchKind::Text || KeyFieldType != sftMemo)
    statement.Lines.push_back("Order By A." + SearchQuoted(KeyField));
  return SearchOutcome::Searched;
}

bool SearchSession::Open(Query& query, const SearchStatement& statement) const {
  try {
    query.Close();
    query.SetDatabaseName(DBName);
    statement.ApplyTo(query);
    query.Open();
    return true;
  } catch (const std::exception& e) {
    return ShowOpenError(e.what());
  }
}

bool SearchSession::SearchFieldOfColumn(const std::string& columnName, const std::string& columnTitle,
                                        std::string& caption, std::string& fieldName, int& fieldType) const {
  caption = columnTitle;
  if (IsEnglishTariff) {
    if (Global.CCENameAndCCCName && SameName(columnName, "CNAME")) {
      ShowMessageBox("在英文稅則的搜尋視窗中，\r\n不可用[中文貨品名稱]搜尋。"_b5, mtInformation, mbOK);
      return false;
    }
    // One title serves both name columns, since TextCondition searches EName1 and EName2 together.
    if (!SameName(columnName, "CCCODE")) caption = LocalizeWording("英文貨品名稱"_b5);
  }
  const int index = Fields.IndexOfColumn(columnName);
  if (index < 0) return false;
  fieldName = Fields.FieldNames[index];
  fieldType =
      columnName.starts_with(kMemoPlaceholder) ? sftMemo : SearchFieldTypeOf(Fields.Fields[index].Kind);
  return true;
}

std::string SearchCounterText(int recNo, int count) {
  // With no current row, a count of 12 reads "共 12 筆" before localizing; on row 3 the text is
  // "3/12".
  if (recNo < 1) return LocalizeWording("共 "_b5) + std::to_string(count) + LocalizeWording(" 筆"_b5);
  return std::to_string(recNo) + "/" + std::to_string(count);
}

}  // namespace vyr
