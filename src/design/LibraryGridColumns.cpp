/*
 * Supplies the column lists, names with titles, for the grid view of the library tables and the
 * two dictionaries. Fixed arrays hold the names and their UTF-8 titles; a table name picks the
 * array, and the titles are converted to Big5 as the columns are appended. The dictionaries get
 * further columns from a shared helper between their fixed head and the closing Note. The
 * millimetre test hands the library tables over to the rules of the matching form tables.
 */
#include "design/LibraryGridColumns.h"

#include "platform/text/TextCodec.h"

namespace vyr {

namespace {

// Both pointers refer to string literals, so the arrays need no clean-up and stay valid for the
// whole run.
struct LibraryColumnText {
  const char* Name;
  const char* Title;  // UTF-8
};

// Array order is the order in which the columns are appended, so moving a line here moves the
// column in the list.
const LibraryColumnText kSubFormColumns[] = {
    {"FormNo", "表單號碼"},
    {"FormName", "表單名稱"},
    {"FormDesc", "表  單  說  明"},
    {"FormWidth", "表單寬度"},
    {"FormHeight", "表單高度"},
    {"BodyHeight", "表身高度"},
    {"TitleType", "表頭類別"},
    {"TailerType", "表尾類別"},
    {"FormType", "表身類別"},
    {"BodyPrintMode", "表身列印方式"},
    {"HOffset", "水平列印調整"},
    {"VOffset", "垂直列印調整"},
    {"BHOffset", "底圖水平調整"},
    {"BVOffset", "底圖垂直調整"},
    {"PrintForm", "是否為列印表單"},
    {"NextFormNo", "次頁表單號碼"},
    {"NextFormName", "次頁表單名稱"},
    {"NextBodyHeight", "次頁表單表身高度"},
    {"Orientation", "是否橫印"},
    {"Continued", "印ToBeContinue"},
    {"AddItemLineNo", "加長前段表身"},
    {"AddBodyLineNo", "加長後段表身"},
    {"SpaceLines", "項次間空白行"},
    {"LineHeight", "表身行距"},
    {"PrintTotal", "列印表身加總"},
    {"ImageFile", "背  景  圖  檔  名"},
    {"FontName", "表單預設字型名稱"},
    {"FontSize", "表單預設字型大小"},
    {"Note", "備  註"},
};

// The form's name comes before its number here and in the field list, the reverse of the form list
// above.
const LibraryColumnText kSubFormEntryColumns[] = {
    {"FormName", "表單名稱"},
    {"FormNo", "表單號碼"},
    {"SEQ", "序號"},
    {"EntryNo", "項次號碼"},
    {"EntryName", "項  次  名  稱"},
    {"Type", "項次類別"},
    {"RefEntryNo", "參考項次"},
    {"VPos", "垂直位置"},
    {"HPos", "水平位置"},
    {"PrintWidth", "列印寬度"},
    {"PrintHeight", "列印高度"},
    {"Attribute", "列印模式"},
    {"Adjust", "列印調整"},
    {"VDepend", "垂直連接"},
    {"Combine", "合併處理"},
    {"WordWrap", "折行處理"},
    {"Character", "底線字元"},
    {"FontName", "字  型  名  稱"},
    {"FontSize", "字型大小"},
    {"FontStyle", "字型屬性"},
    {"FontColor", "字型顏色"},
    {"ImageFile", "圖  檔  名  稱"},
    {"ImageWidth", "圖檔寬度"},
    {"ImageHeight", "圖檔高度"},
    {"Note", "備  註"},
};

const LibraryColumnText kSubFormFieldColumns[] = {
    {"FormName", "表單名稱"},
    {"FormNo", "表單號碼"},
    {"EntryNo", "項次號碼"},
    {"SEQ", "序號"},
    {"Type", "欄位別"},
    {"FieldNo", "欄位號碼"},
    {"FieldName", "欄  位  名  稱"},
    {"VLine", "垂直列數"},
    {"HField", "水平欄數"},
    {"HPos", "水平位置"},
    {"Attribute", "列印模式"},
    {"Adjust", "列印調整"},
    {"Part", "列印性質"},
    {"FontName", "字  型  名  稱"},
    {"FontSize", "字型大小"},
    {"FontStyle", "字型屬性"},
    {"FontColor", "字型顏色"},
    {"Note", "備  註"},
};

// Just the head of the list: the columns that follow, and Note at the end, are added in
// LibraryGridColumns. A column put here therefore lands ahead of them.
const LibraryColumnText kDictionaryEntryHead[] = {
    {"EntryNo", "項次號碼"},
    {"EntryName", "項  次  名  稱"},
    {"InputWidth", "輸入寬度"},
    {"InputHeight", "輸入的高度"},
    {"LogicCheckMode", "邏輯檢查方式"},
    {"FormularMode", "公式執行方式"},
    {"Formular", "公  式"},
    {"LookupMode", "資料庫執行方式"},
    {"LookupTable", "資  料  庫  名  稱"},
    {"LookupField", "參考欄位名稱"},
};

const LibraryColumnText kDictionaryFieldHead[] = {
    {"Type", "欄位別"},
    {"FieldNo", "欄位號碼"},
    {"FieldName", "欄位名稱"},
    {"FieldLength", "欄位寬度"},
    {"UnitLength", "單位長度"},
    {"UnitPosition", "單位位置"},
    {"DefaultUnit", "預設單位"},
    {"Decimal", "小數位數"},
    {"Attribute", "欄位屬性"},
    {"SumMode", "加總方式"},
    {"LogicCheckMode", "邏輯檢查方式"},
    {"Hide", "是否隱藏"},
    {"FormularMode", "公式執行方式"},
    {"Formular", "公  式"},
    {"LookupMode", "參考欄位執行方式"},
    {"LookupTable", "參考資料庫名稱"},
    {"LookupField", "參考資料欄位"},
};

// Taking the array by reference lets the compiler deduce its length, so a line added to an array
// needs no count changed elsewhere. Columns are added behind those already in the vector, which is
// what lets the dictionaries be built in steps.
template <std::size_t N>
void AppendLibraryColumns(std::vector<MasterFormGridColumn>& columns, const LibraryColumnText (&texts)[N]) {
  for (const LibraryColumnText& text : texts) columns.push_back({text.Name, Utf8ToBig5(text.Title)});
}

}  // namespace

// The table name must match exactly, including the "L" of the library tables; any other name gives
// an empty list.
std::vector<MasterFormGridColumn> LibraryGridColumns(const std::string& table) {
  std::vector<MasterFormGridColumn> columns;
  if (table == "CB20L") {
    AppendLibraryColumns(columns, kSubFormColumns);
  } else if (table == "CB23L") {
    AppendLibraryColumns(columns, kSubFormEntryColumns);
  } else if (table == "CB24L") {
    AppendLibraryColumns(columns, kSubFormFieldColumns);
  } else if (table == "CB21") {
    // The order of these three steps is the column order: fixed head, helper columns, then Note
    // last.
    AppendLibraryColumns(columns, kDictionaryEntryHead);
    AppendListGridColumns(columns, true, 6);
    columns.push_back({"Note", Utf8ToBig5("備  註")});
  } else if (table == "CB22") {
    AppendLibraryColumns(columns, kDictionaryFieldHead);
    AppendListGridColumns(columns, false, 12);
    columns.push_back({"Note", Utf8ToBig5("備  註")});
  }
  return columns;
}

// A library table is judged by the rules of its namesake without the "L", so "CB23L" asks about
// "CB23". The dictionaries CB21 and CB22 have no such mapping and give false for every column.
bool IsLibraryMillimetreColumn(const std::string& table, const std::string& column) {
  if (table == "CB20L") return IsMillimetreGridColumn("CB20", column);
  if (table == "CB23L") return IsMillimetreGridColumn("CB23", column);
  if (table == "CB24L") return IsMillimetreGridColumn("CB24", column);
  return false;
}

}  // namespace vyr
