/*
 * Holds the choices behind the coded columns of the master-form tables, as pairs of a stored code
 * and the text shown for it. CodeListOf turns the UTF-8 tables into Big5 lists; MasterFormCodes
 * builds all of them on its first call and then hands out references by table and column.
 * MasterFormDecimalCodes makes its list anew for each call, because its last row depends on the
 * arguments. MasterFormCodeItem goes back from a stored code to its position in such a list, so
 * the order of the rows is the order of the items.
 */
#include "design/MasterFormCodeLists.h"

#include <map>
#include <utility>

#include "common/text/Wording.h"
#include "platform/text/TextCodec.h"

namespace vyr {

namespace {

// Both pointers refer to string literals, which live as long as the program, so the rows own
// nothing.
struct CodeText {
  const char* Code;
  const char* Text;  // UTF-8
};

using CodeTable = std::vector<CodeText>;

// The rows stand in display order, not sorted by code. These tables are filled during static
// initialisation, so MasterFormCodes must not be called from the initialiser of a global in
// another source file.
const CodeTable kBodyPrintModes = {
    {"1", "單行"},           {"6", "單行雙欄"},       {"G", "單行三欄"},       {"H", "單行四欄"},
    {"2", "多行"},           {"3", "報單式"},         {"9", "報單Ａ式"},       {"7", "報單Ｂ式"},
    {"F", "關港貿報單"},     {"D", "關港貿報單Ａ式"}, {"E", "關港貿報單Ｂ式"}, {"4", "單行裝箱單"},
    {"5", "車輛完稅證"},     {"8", "每項印一頁"},     {"A", "檢疫申請書"},     {"C", "報驗副表清單"},
    {"B", "檢驗檢疫申請書"},
};

const CodeTable kBodyLetters = {
    {"I", "<Item>"}, {"P", "<Pakg>"}, {"S", "<濃縮表>"}, {"X", "<eTrade>"}, {"T", "<Body>"},
};

// The body letters plus "E" for a form without a body; a new body kind has to be added to both
// tables and to the entry types further down.
const CodeTable kFormTypes = {
    {"E", "沒有"}, {"I", "<Item>"}, {"P", "<Pakg>"}, {"S", "<濃縮表>"}, {"X", "<eTrade>"}, {"T", "<Body>"},
};

const CodeTable kEntryFormulaModes = {
    {"N", "不執行"},
    {"I", "開啟新檔時執行"},
    {"E", "進入項次時執行"},
    {"S", "進入空白項次時執行"},
    {"X", "離開並有異動時執行"},
    {"M", "在 Item 加總後執行"},
    {"P", "在 Pakg 加總後執行"},
    {"B", "在 Body 加總後執行"},
    {"T", "在eTrade加總後執行"},
    {"V", "在資料檔存檔時執行"},
};

// Codes differ by case here: "X" and "x", or "A" and "a", are separate choices, so a code must not
// be changed to upper case on its way to or from the table.
const CodeTable kEntryLookupModes = {
    {"N", "不執行"},       {"X", "離開時有異動才執行"}, {"x", "異動時取代全部資料"},
    {"A", "離開時就執行"}, {"a", "離開時取代全部資料"}, {"S", "只供選擇"},
};

const CodeTable kFieldUnitPositions = {{"R", "右邊"}, {"L", "左邊對齊"}, {"l", "左邊黏接"}, {"X", "不管"}};

const CodeTable kFieldAttributes = {
    {"R", "數值靠右"}, {"m", "數值無，"}, {"r", "正負數值"}, {"T", "箱數靠右"},
    {"A", "文字靠右"}, {"L", "文字靠左"}, {"C", "文字靠中"}, {"W", "文字折行"},
    {"D", "民國日期"}, {"d", "西元日期"}, {"X", "不管"},
};

const CodeTable kFieldSumModes = {
    {"X", "不加總"},      {"A", "清加"},        {"E", "清加並有額外加減值"}, {"P", "貨板加總"},
    {"B", "箱數加總(1)"}, {"b", "箱數加總(2)"}, {"C", "多單位加總"},         {"D", "材積加總"},
};

const CodeTable kFieldFormulaModes = {
    {"X", "離開並有異動時執行"}, {"A", "離開欄位時就執行"}, {"E", "進入欄位時執行"}, {"N", "不執行"}};

const CodeTable kFieldLookupModes = {
    {"N", "不執行"},
    {"S", "不執行但是可以選擇"},
    {"X", "離開時有異動才執行"},
    {"x", "異動時取代部份資料"},
    {"A", "離開時就執行"},
    {"a", "離開時取代部份資料"},
};

// Shares "E" and the five body letters with the form types, so an entry's type can be compared
// directly with its form's type. The other letters are kinds that only entries have.
const CodeTable kFormEntryTypes = {
    {"E", "<Entry>"},  {"I", "<Item>"},   {"P", "<Pakg>"},     {"S", "<濃縮表>"},
    {"X", "<eTrade>"}, {"T", "<Body>"},   {"B", "圖檔"},       {"D", "Barcode"},
    {"F", "列印字串"}, {"K", "列印區塊"}, {"C", "加總及註記"},
};

// The letter at the start of each text numbers the choices and is not the code: the choice shown
// as "A." stores "H", while code "A" belongs to the one shown as "L.".
const CodeTable kFormEntryAttributes = {
    {"H", "A.表頭"},
    {"T", "B.表尾"},
    {"B", "C.表身"},
    {"S", "D.嘜頭(直排)"},
    {"s", "E.嘜頭(橫排)"},
    {"D", "F.項次印在表身"},
    {"M", "G.嘜頭接印在表身的後面(直排)"},
    {"m", "H.嘜頭接印在表身的後面(橫排)"},
    {"C", "I.檢疫申請表的貨櫃號碼"},
    {"c", "J.檢疫申請表的貨櫃號碼接印在表身後面"},
    {"N", "K.超長部份印至次頁，但不處理折行"},
    {"A", "L.超長則全部移至表身後,以列印寬度折行"},
    {"a", "M.同上,但超長時不印在首頁"},
    {"P", "N.超長部份移至表身後,以列印寬度折行"},
    {"p", "O.同上,但超長部份不印在首頁"},
    {"Q", "P.超長則全部移至表身後,以最寬資料折行"},
    {"q", "Q.同上,但超長時不印在首頁"},
    {"R", "R.超長部份移至表身後,以最寬資料折行"},
    {"r", "S.同上,但超長部份不印在首頁"},
    {"L", "T.項次接印在表身及嘜頭的最後"},
};

// The empty first row gives a column without a value an item of its own; without it
// MasterFormCodeItem would answer -1 for an empty code.
const CodeTable kFormEntryAdjusts = {
    {"", ""},      {"-", "向上半行"}, {"+", "向下半行"}, {"C", "靠中"},
    {"R", "靠右"}, {"D", "連結間矩"}, {"*", "不列印"},
};

// Code "F" is the fixed string that UseDictionaryNames leaves alone, so it must keep its letter.
const CodeTable kFormFieldAttributes = {
    {"", ""},
    {"U", "數字與單位對調"},
    {"S", "內容相同只印 \""},
    {"V", "只印數量"},
    {"A", "只印單位"},
    {"X", "細項單位不印"},
    {"Y", "細項單位不印並右靠"},
    {"Z", "細項單位只印第一行"},
    {"B", "數字與單位間加空格"},
    {"(", "前後加印 (  ) 符號"},
    {"-", "前面加印 - 符號"},
    {"F", "列印固定字串"},
    {"G", "圖檔"},
};

const CodeTable kFormFieldAdjusts = {
    {"", ""},          {"-", "向上半行"}, {"+", "向下半行"}, {"l", "向左對齊"}, {"L", "整欄左靠"},
    {"R", "整欄右靠"}, {"r", "右靠切齊"}, {"C", "整欄靠中"}, {"*", "不列印"},
};

const CodeTable kFormFieldParts = {
    {"A", "列印全部"},       {"Q", "只印單量"},        {"@", "只印@單量"},
    {"T", "只印單量及總計"}, {"&", "只印@單量及總計"}, {"S", "只印小計及總計"},
};

const CodeTable kFormFieldConditions = {
    {"", ""}, {"1", "每行皆印"}, {"2", "空白"}, {"3", "非空白"}, {"4", "數值"}};

// Because "-1" comes first, a number of decimals stands one item further down than its value: code
// "2" is item 3.
const CodeTable kFormFieldPrintDecimals = {
    {"-1", "與輸入同"}, {"0", "0 位"}, {"1", "1 位"}, {"2", "2 位"}, {"3", "3 位"},
    {"4", "4 位"},      {"5", "5 位"}, {"6", "6 位"}, {"7", "7 位"}, {"8", "8 位"},
};

const CodeTable kFormFieldWidthUnits = {{"", ""}, {"1", "字"}, {"2", "mm"}};

const CodeTable kTitleTypeCodes = {{"1", "次頁要印"}, {"2", "次頁不要印"}, {"3", "用不同表單"}};
const CodeTable kTailerTypes = {{"F", "只印第一頁"}, {"L", "印最後一頁"}, {"E", "每頁皆印"}};

// Texts are converted to Big5 in either case; localized sends the converted text through
// LocalizeWording as well. Without it the wording stays as written in the table.
MasterFormCodeList CodeListOf(const CodeTable& table, bool localized = false) {
  MasterFormCodeList list;
  for (const CodeText& entry : table) {
    std::string text = Utf8ToBig5(entry.Text);
    list.push_back({entry.Code, localized ? LocalizeWording(text) : text});
  }
  return list;
}

}  // namespace

const MasterFormCodeList& MasterFormCodes(const std::string& table, const std::string& column) {
  // Built once, on the first call, and kept until the program ends, so the returned references
  // stay valid. A localized text keeps the wording it got at that moment.
  static const std::map<std::pair<std::string, std::string>, MasterFormCodeList> lists = [] {
    std::map<std::pair<std::string, std::string>, MasterFormCodeList> all;
    all[{"CB20", "TitleType"}] = CodeListOf(kTitleTypeCodes);
    all[{"CB20", "TailerType"}] = CodeListOf(kTailerTypes);
    all[{"CB20", "BodyPrintMode"}] = CodeListOf(kBodyPrintModes);
    all[{"CB20", "FormType"}] = CodeListOf(kFormTypes);
    all[{"CB21", "FormularMode"}] = CodeListOf(kEntryFormulaModes);
    all[{"CB21", "LookupMode"}] = CodeListOf(kEntryLookupModes);
    all[{"CB22", "Type"}] = CodeListOf(kBodyLetters);
    all[{"CB22", "UnitPosition"}] = CodeListOf(kFieldUnitPositions);
    all[{"CB22", "Attribute"}] = CodeListOf(kFieldAttributes);
    all[{"CB22", "SumMode"}] = CodeListOf(kFieldSumModes);
    all[{"CB22", "FormularMode"}] = CodeListOf(kFieldFormulaModes);
    all[{"CB22", "LookupMode"}] = CodeListOf(kFieldLookupModes);
    all[{"CB23", "Type"}] = CodeListOf(kFormEntryTypes);
    all[{"CB23", "Attribute"}] = CodeListOf(kFormEntryAttributes);
    all[{"CB23", "Adjust"}] = CodeListOf(kFormEntryAdjusts);
    all[{"CB24", "Attribute"}] = CodeListOf(kFormFieldAttributes);
    all[{"CB24", "Adjust"}] = CodeListOf(kFormFieldAdjusts);
    all[{"CB24", "Part"}] = CodeListOf(kFormFieldParts);
    all[{"CB24", "Condition"}] = CodeListOf(kFormFieldConditions);
    all[{"CB24", "PrintDec"}] = CodeListOf(kFormFieldPrintDecimals);
    all[{"CB24", "WidthUnit"}] = CodeListOf(kFormFieldWidthUnits);
    // The one list here that is localized, and the one whose rows are written in place instead of
    // in a named table.
    all[{"CB2F0", "DoIt"}] = CodeListOf({{"T", "是"}, {"F", "否"}}, true);
    return all;
  }();
  // Static, so that the reference returned for an unknown table or column does not point to a
  // local that is gone.
  static const MasterFormCodeList none;
  std::string name = table;
  // Accepts a table name with its file ending: "CB20.DB" is looked up as "CB20". The comparison is
  // exact, so ".db" in lower case is not cut.
  if (name.size() > 3 && name.compare(name.size() - 3, 3, ".DB") == 0) name.resize(name.size() - 3);
  const auto found = lists.find({name, column});
  return found == lists.end() ? none : found->second;
}

MasterFormCodeList MasterFormDecimalCodes(int fi12FieldNo, bool fourPlaceRounding) {
  static const CodeTable kDecimals = {
      {"101", "."},  {"102", ".0"},  {"103", ".00"},  {"106", ".NT$"}, {"0", "0 位"},   {"1", "1 位"},
      {"2", "2 位"}, {"3", "3 位"},  {"4", "4 位"},   {"5", "5 位"},   {"6", "6 位"},   {"7", "7 位"},
      {"8", "8 位"}, {"107", "NT$"}, {"104", "全進"}, {"105", "全捨"}, {"108", "浮動"},
  };
  MasterFormCodeList list = CodeListOf(kDecimals);
  // The common rows are the same for every field; the fourth-place row is added at the end, as
  // item 17, so the items before it keep their positions.
  if (!fourPlaceRounding) return list;
  // Field 100 gets the first wording, field 110 the second and every other number the third. The
  // code stored is "191" in all three cases, so its meaning depends on the field.
  const char* fourth = fi12FieldNo == 100 ? "四位45" : fi12FieldNo == 110 ? "四位入" : "四位捨";
  list.push_back({"191", LocalizeWording(Utf8ToBig5(fourth))});
  return list;
}

// Exact, case-sensitive comparison; the first match counts. The result is -1 when the list lacks
// the code, which callers must check before using it as an index.
int MasterFormCodeItem(const MasterFormCodeList& list, const std::string& code) {
  for (std::size_t item = 0; item < list.size(); ++item)
    if (list[item].Code == code) return static_cast<int>(item);
  return -1;
}

}  // namespace vyr
