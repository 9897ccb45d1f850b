/*
 * Builds the ordered column list that the grid shows for one master-form table and decides which
 * columns are millimetres and how such a value is written. Column names and UTF-8 titles sit in
 * constant arrays, and each title becomes Big5 when it is appended to the result. CB20, CB23 and
 * CB24 come from one array each, while CB21 and CB22 are put together from a head, numbered
 * look-up pairs and a tail. Nothing is kept between calls. MillimetreGridText does not ask
 * IsMillimetreGridColumn itself, so a caller has to choose the column first.
 */
#include "design/MasterFormGridColumns.h"

#include <cmath>

#include "common/text/NumberTexts.h"
#include "common/text/RoundingModes.h"
#include "formats/masterform/MasterFormTables.h"
#include "platform/text/TextCodec.h"

namespace vyr {

namespace {

// Both pointers refer to string literals, so the arrays own nothing and live as long as the
// program. Name is compared byte for byte elsewhere, so its spelling and case matter; Title is
// display text only.
struct GridColumnText {
  const char* Name;
  const char* Title;  // UTF-8
};

// The array order is the display order. Blanks inside a title, as in "表  單  說  明", only spread it
// in the grid heading; the search strips them again before it prints the title.
const GridColumnText kFormColumns[] = {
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
    {"MasterForm", "是否為編輯表單"},
    {"PrintForm", "是否為列印表單"},
    {"NextFormNo", "次頁表單號碼"},
    {"NextFormName", "次頁表單名稱"},
    {"NextBodyHeight", "次頁表單表身高度"},
    {"LibraryName", "副表單檔名稱"},
    {"SubFormName", "副表單名稱"},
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
    {"Class", "類別"},
    {"ExcelDBName", "Excel 定義頁"},
    {"PMValue", "表單需要印外加費用描述"},
    {"NotSpace", "細項為空白行則不印"},
    {"AddBySEQ", "加印許可證號碼、牌名、型號、規格"},
    {"AddBrand", "加印牌名"},
    {"AddModelNo", "加印型號"},
    {"AddSpecific", "加印規格"},
    {"AddGoodsNo", "加印料號"},
    {"AddDeclNo", "加印原報單號碼"},
    {"AddBondedNo", "加印原進倉報單號碼"},
    {"CombineA", "加印料號及原報單號碼"},
    {"CombineB", "申報事項加印保稅廠商"},
    {"CombineC", "申報事項加印原報單號碼"},
    {"CombineD", "加印輸出入許可證號碼"},
    {"vLinePos", "加總 vvvv 印在數量之下"},
    {"ToNext", "同細項印在同頁"},
    {"SpaceLine", "細項間加印空白行"},
    {"BSpaceLine", "大品名前加印空白行"},
    {"UseDeclQty", "#1 用報關數量"},
    {"Print1Line", "細項只印第一行"},
    {"PrintLines", "細項只印多少行"},
    {"NullCondition", "無值不印"},
    {"PrintV", "加總要印 vvvv 行"},
    {"Note", "備  註"},
};

// The columns of CB21 that stand before the look-up pairs. The array is split from its tail
// because the pairs between them are generated by number.
const GridColumnText kEntryHead[] = {
    {"EntryNo", "項次號碼"},          {"EntryName", "項  次  名  稱"},
    {"InputWidth", "輸入寬度"},       {"InputHeight", "輸入的高度"},
    {"CopyClear", "拷貝後清空"},      {"LogicCheckMode", "邏輯檢查方式"},
    {"FormularMode", "公式執行方式"}, {"Formular", "公  式"},
    {"LookupMode", "資料庫執行方式"}, {"LookupTable", "資  料  庫  名  稱"},
    {"LookupField", "參考欄位名稱"},
};
const GridColumnText kEntryTail[] = {{"SourceNo", "進出口互轉的來源項次"}, {"Note", "備  註"}};

// CB22 is split like CB21. LookupTable and LookupField close the head so that the numbered pairs
// follow directly behind the table they read from.
const GridColumnText kFieldHead[] = {
    {"Type", "欄位別"},
    {"FieldNo", "欄位號碼"},
    {"FieldName", "欄位名稱"},
    {"FieldLength", "欄位寬度"},
    {"GridWidth", "顯示寬度"},
    {"UnitLength", "單位長度"},
    {"UnitPosition", "單位位置"},
    {"DefaultUnit", "預設單位"},
    {"Decimal", "小數位數"},
    {"Attribute", "欄位屬性"},
    {"SumMode", "加總方式"},
    {"TransferNo", "I 與 P 互傳的第一欄"},
    {"Transfer2ndNo", "I 與 P 互傳的第二欄"},
    {"ToX1stNo", "I 傳至eTrade的第一欄"},
    {"ToX2ndNo", "傳至eTrade的第二欄"},
    {"ToX3rdNo", "傳至eTrade的第三欄"},
    {"ToT1stNo", "傳至Body的第一欄"},
    {"ToT2ndNo", "傳至Body的第二欄"},
    {"ToT3rdNo", "傳至Body的第三欄"},
    {"SourceNo", "進出口互轉的來源欄位"},
    {"LogicCheckMode", "邏輯檢查方式"},
    {"Hide", "是否隱藏"},
    {"SubTotal", "使用小計方式 (#)"},
    {"SumLine", "碼單用同行相加"},
    {"UseDOZ", "使用 DOZ 算法"},
    {"SuspendFormular", "暫停使用公式"},
    {"EnterCopy", "進入時為空白拷貝前項"},
    {"ExitCopy", "離開時為空白拷貝前項"},
    {"AutoEditMode", "自動設為編輯模式"},
    {"KeepBackUnit", "保留原單位"},
    {"CopyClear", "拷貝後清空"},
    {"SumField", "同品名相加的欄位"},
    {"FormularMode", "公式執行方式"},
    {"Formular", "公  式"},
    {"LookupMode", "參考欄位執行方式"},
    {"LookupTable", "參考資料庫名稱"},
    {"LookupField", "參考資料欄位"},
};
// A single column is still an array, because AppendGridColumns takes only arrays.
const GridColumnText kFieldTail[] = {{"Note", "備  註"}};

// Names are unique only within a table: HOffset is a print adjustment of the whole form in CB20,
// but here it is the position an entry takes once it moves behind the body. Any test of a column
// therefore needs the table as well.
const GridColumnText kFormEntryColumns[] = {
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
    {"Underline", "處理底線"},
    {"IsM", "必要欄位"},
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
    {"HOffset", "移至表身後的水平列印位置"},
    {"Mask", "列印格式"},
    {"Note", "備  註"},
};

// HPos, VPos and PrintWidth are the millimetre columns here. PrintHeight, ImageWidth and
// ImageHeight are not, although the same names are millimetres in CB23.
const GridColumnText kFormFieldColumns[] = {
    {"FormNo", "表單號碼"},
    {"EntryNo", "項次號碼"},
    {"SEQ", "序號"},
    {"Type", "欄位別"},
    {"FieldNo", "欄位號碼"},
    {"FieldName", "欄  位  名  稱"},
    {"IsEdit", "編輯欄位"},
    {"VLine", "垂直列數"},
    {"HField", "水平欄數"},
    {"HPos", "水平位置"},
    {"Attribute", "列印模式"},
    {"Underline", "處理底線"},
    {"IsM", "必要欄位"},
    {"Adjust", "列印調整"},
    {"Part", "列印性質"},
    {"FontName", "字  型  名  稱"},
    {"FontSize", "字型大小"},
    {"FontStyle", "字型屬性"},
    {"FontColor", "字型顏色"},
    {"VPos", "垂直位置"},
    {"PrintDec", "列印小數"},
    {"PrintWidth", "列印寬度"},
    {"PrintHeight", "列印高度"},
    {"WidthUnit", "列印寬度單位"},
    {"WordWrap", "折行處理"},
    {"LineWidth", "線寬"},
    {"PrintLines", "報單欄位列印多行"},
    {"FixField", "判斷欄位"},
    {"Condition", "列印條件"},
    {"ImageWidth", "圖檔列印寬度"},
    {"ImageHeight", "圖檔列印高度"},
    {"Mask", "列印格式"},
    {"Note", "備  註"},
};

// The array is taken by reference so that its length N is deduced; a title added to an array needs
// no count changed anywhere. Columns go behind those already in the vector, so the order of the
// calls sets the order of the grid.
template <std::size_t N>
void AppendGridColumns(std::vector<MasterFormGridColumn>& columns, const GridColumnText (&texts)[N]) {
  for (const GridColumnText& text : texts) columns.push_back({text.Name, Utf8ToBig5(text.Title)});
}

}  // namespace

// Numbers run from 1, and a count of 0 or less appends nothing. A count of 2 gives four columns:
// ListField1, its target, ListField2, its target.
void AppendListGridColumns(std::vector<MasterFormGridColumn>& columns, bool entries, int count) {
  for (int n = 1; n <= count; ++n) {
    const std::string number = std::to_string(n);
    // Only the title text is converted; the digits are added afterwards because ASCII bytes are
    // the same in Big5.
    columns.push_back(
        {"ListField" + number, Utf8ToBig5(entries ? "讀取欄位名稱 " : "讀取資料的欄位 ") + number});
    // The helper's flag is the reverse of entries: it is true for the field dictionary and false
    // for the entry dictionary.
    columns.push_back({LookupPairTargetColumn(!entries, n),
                       Utf8ToBig5(entries ? "得到資料的項次 " : "得到資料的欄位 ") + number});
  }
}

// The name must match exactly, so "CB20.DB" or "CB24L" gives an empty list. CB21 has 11 head
// columns, 12 pairs and 2 tail columns, 37 in all; CB22 has 37 + 24 + 1 = 62.
std::vector<MasterFormGridColumn> MasterFormGridColumns(const std::string& table) {
  std::vector<MasterFormGridColumn> columns;
  if (table == "CB20") {
    AppendGridColumns(columns, kFormColumns);
  } else if (table == "CB21") {
    AppendGridColumns(columns, kEntryHead);
    AppendListGridColumns(columns, true, 12);
    AppendGridColumns(columns, kEntryTail);
  } else if (table == "CB22") {
    AppendGridColumns(columns, kFieldHead);
    AppendListGridColumns(columns, false, 12);
    AppendGridColumns(columns, kFieldTail);
  } else if (table == "CB23") {
    AppendGridColumns(columns, kFormEntryColumns);
  } else if (table == "CB24") {
    AppendGridColumns(columns, kFormFieldColumns);
  }
  return columns;
}

// Table and column are tested together and exactly, so a column of an unlisted table is never
// millimetres.
bool IsMillimetreGridColumn(const std::string& table, const std::string& column) {
  if (table == "CB20")
    for (const char* name : {"FormWidth", "FormHeight", "BodyHeight", "HOffset", "VOffset", "BHOffset",
                             "BVOffset", "NextBodyHeight", "LineHeight"})
      if (column == name) return true;
  if (table == "CB23")
    for (const char* name :
         {"VPos", "HPos", "PrintWidth", "PrintHeight", "ImageWidth", "ImageHeight", "HOffset"})
      if (column == name) return true;
  return table == "CB24" && (column == "HPos" || column == "VPos" || column == "PrintWidth");
}

// The table is tested by its first four letters, which lets CB24L follow the same rule as CB24. A
// print width of 12 there goes to the general format, while 12.5 there, or 12 in CB23, goes to the
// two-decimal format. Zero is kept out of the whole-number case so that it reaches TwoDecimalText,
// which has to show it as blank.
std::string MillimetreGridText(const std::string& table, const std::string& column, double value) {
  // A field's print width may count characters: a whole one shows no decimals.
  if (table.rfind("CB24", 0) == 0 && column == "PrintWidth" && value != 0 && value == std::floor(value))
    return GeneralFloatText(value);
  return TwoDecimalText(value);
}

}  // namespace vyr
