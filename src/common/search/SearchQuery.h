// The state of one search over a table and the SQL it runs: the listing of
// all rows and the search by the chosen field's kind. Table and field names
// come from the table itself; every value the user types is a bound
// parameter.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "common/search/SearchFields.h"
#include "platform/db/Variant.h"

namespace vyr {

class Query;

// A statement of the search: "Select <list> <From ...>" and the lines after it.
struct SearchStatement {
  std::string SelectList;
  std::string From;                // "From `T` As A"
  std::vector<std::string> Lines;  // conditions and ordering
  std::vector<std::pair<std::string, Variant>> Params;
  bool HasCondition = false;

  std::string Sql() const;
  // The same rows with every column ("Select * ...").
  std::string AllColumnsSql() const;
  void ApplyTo(Query& query, bool allColumns = false) const;
};

// What the search panels hold. Joins: 0 blank, 1 "且" (and), 2 "或" (or); a
// blank join is taken as "or". Operators: -1 none (equal), 0 "等於", 1
// "不等於", 2 "大於", 3 "大於等於", 4 "小於", 5 "小於等於".
struct SearchInput {
  enum class TextMatch { Prefix, Part, Full };
  std::string Text1, Text2;
  TextMatch Match = TextMatch::Part;
  bool CaseSensitive = false;
  int TextJoin = 0;
  std::string Value1, Value2;
  int Op1 = -1, Op2 = -1;
  int ValueJoin = 0;
  int BoolItem = -1;  // 0 "True", 1 "False", -1 none
};

enum class SearchOutcome { Searched, AllRows, Failed };

class SearchSession {
 public:
  std::string DBName;
  std::string TableName;
  std::string KeyField;
  int KeyFieldType = 0;
  std::string SearchMode;  // "SelStyle", "TWCO", "UNCO" or empty
  int ShowEditButtons = 0;
  std::string CustomerCode;
  std::string KeyValue, SecondValue;
  std::string FirstColumnName, SecondColumnName;
  int ReturnFieldCount = 0;
  std::array<std::string, 10> ReturnFieldNames{}, ReturnFieldValues{};
  bool IsEnglishTariff = false;
  bool IsGoodsByCustomer = false;
  SearchTableFields Fields;

  // The table name without its ".DB" ending outside the local mode.
  void SetTableName(const std::string& name);
  // Reads the fields and captions once, then makes fieldName the search
  // field. fieldType 0 takes the field's own kind. Returns the caption of
  // the search field (caption, or found through DBIndex); false, with
  // "開啟 <T> 時發生錯誤 !" shown, when the table cannot be read or has no
  // such field (the search field is then unchanged).
  bool PrepareSearch(std::string& caption, const std::string& fieldName, int& fieldType);
  bool FieldsLoaded() const { return !Fields.FieldNames.empty(); }

  // IsEnglishTariff from the table name (first seven letters "CCENAME").
  void UpdateEnglishTariff();
  // The listing of all rows; false (message shown) when the table or the
  // search field cannot be used.
  bool BuildBaseQuery(SearchStatement& statement);
  // The search by the input; a number or date that does not read (message
  // shown) or an empty text gives the listing of all rows. A lone second
  // value and its operator are moved into the first place of the input.
  SearchOutcome BuildSearch(SearchInput& input, SearchStatement& statement);
  // Opens the statement; false (message shown) when it fails.
  bool Open(Query& query, const SearchStatement& statement) const;

  // The search field of a clicked result column: the caption, field and
  // kind for PrepareSearch; false (message shown) when the column cannot be
  // searched.
  bool SearchFieldOfColumn(const std::string& columnName, const std::string& columnTitle,
                           std::string& caption, std::string& fieldName, int& fieldType) const;

  // "以 [caption] 搜尋" and "以 [caption] 欄位的內容搜尋 (T)".
  std::string StringLabel(const std::string& caption) const;
  std::string FieldLabel(const std::string& caption) const;

 private:
  bool ShowOpenError(const std::string& reason) const;
  bool LoadFields();
  void AddVanCondition(SearchStatement& statement) const;
  bool TextCondition(SearchInput& input, SearchStatement& statement, const std::string& conj) const;
  bool ValueCondition(SearchInput& input, SearchStatement& statement, const std::string& conj,
                      SearchKind kind) const;
  std::string CustomerField() const;
};

// "共 n 筆", or with a current row "recNo/count".
std::string SearchCounterText(int recNo, int count);

}  // namespace vyr
