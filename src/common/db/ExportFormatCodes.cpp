/*
 * Supplies the fixed code tables behind the format editors and listings, and the lookups that turn
 * a stored code into a list position or a display text. Each table is a function-local static,
 * built on first use by converting UTF-8 literals to Big5 and returned by reference, so callers
 * share one copy for the life of the program. The lookups take whichever table the caller passes,
 * so the caller must choose the family that matches the row: the same letter can mean different
 * things in the two families.
 */
#include "common/db/ExportFormatCodes.h"

#include "platform/text/TextCodec.h"

namespace vyr {

namespace {

// Only the text goes through Utf8ToBig5. The codes are single ASCII characters, whose bytes are
// the same in both encodings, so they are copied as they are.
std::vector<ExportCodeText> CodeList(std::initializer_list<std::pair<const char*, const char*>> utf8) {
  std::vector<ExportCodeText> list;
  for (const auto& [code, text] : utf8) list.push_back({code, Utf8ToBig5(text)});
  return list;
}

// Used for lists without codes, where an entry is known by its position or by its text alone.
std::vector<std::string> TextList(std::initializer_list<const char*> utf8) {
  std::vector<std::string> list;
  for (const char* text : utf8) list.push_back(Utf8ToBig5(text));
  return list;
}

}  // namespace

// Both lists are built on the first call, whichever family is asked for. The codes are
// case-sensitive: "D" and "d" are two date layouts in a header format, "I" and "i" two ways to
// take item data.
const std::vector<ExportCodeText>& ExportDataTypeCodes(bool items) {
  static const std::vector<ExportCodeText> header = CodeList({{"E", "項次資料(Entry)"},
                                                              {"u", "項次資料的前置單位"},
                                                              {"N", "項次資料的數值"},
                                                              {"U", "項次資料的單位"},
                                                              {"I", "發票(Item)表身加總值"},
                                                              {"i", "發票(Item)表身的第一項資料"},
                                                              {"P", "裝箱單(Packing)表身加總值"},
                                                              {"A", "報單號碼(包含斜線 2/2/2/4/4)"},
                                                              {"a", "報單號碼(包含斜線 2/2/2/3/5)"},
                                                              {"D", "日期 (西元 yyyymmdd 或 yymmdd)"},
                                                              {"d", "日期 (西元 yyyy/mm/dd 或 yy/mm/dd)"},
                                                              {"M", "日期 (民國年 eeemmdd)"},
                                                              {"m", "日期 (民國年 eee/mm/dd)"},
                                                              {"3", "時間(hhmm/hh:mm/hhmmss/hh:mm:ss)"},
                                                              {"t", "日期時間(按傳送長度決定匯出格式)"},
                                                              {"T", "日期時間(按備註欄定義的格式匯出)"},
                                                              {"F", "系統資料"},
                                                              {"S", "固定字串"},
                                                              {" ", "空白資料"}});
  // Not a superset of the header list. "D" is a date in a header format but the tariff number
  // without section marks here, where the western dates take "1" and "2" instead. A code read with
  // the wrong family would therefore still be found, but under the wrong meaning.
  static const std::vector<ExportCodeText> item = CodeList({{"E", "項次資料(Entry)"},
                                                            {"e", "項次資料(有表身項次號碼才匯出)"},
                                                            {"I", "欄位資料(Item)"},
                                                            {"4", "欄位資料(有表身項次號碼才匯出)"},
                                                            {"i", "欄位資料(Item含大品名)"},
                                                            {"u", "欄位或項次資料的前置單位"},
                                                            {"N", "欄位或項次資料的數值"},
                                                            {"%", "欄位或項次資料的數值(處理 %)"},
                                                            {"U", "欄位或項次資料的單位"},
                                                            {"C", "整項合併的欄位資料"},
                                                            {"c", "整項合併的欄位資料(不加空白)"},
                                                            {"#", "裝箱單的小計數值"},
                                                            {"A", "報單號碼(包含斜線 2/2/2/4/4)"},
                                                            {"a", "報單號碼(包含斜線 2/2/2/3/5)"},
                                                            {"D", "不含章節符號的稅則號別"},
                                                            {"b", "表身整體的列數(第幾列)"},
                                                            {"B", "表身項次號碼(第幾項)"},
                                                            {"L", "表身項次內的列數號碼(第幾列)"},
                                                            {"1", "日期 (西元 yyyymmdd 或 yymmdd)"},
                                                            {"2", "日期 (西元 yyyy/mm/dd 或 yy/mm/dd)"},
                                                            {"M", "日期 (民國年 eemmdd)"},
                                                            {"m", "日期 (民國年 ee/mm/dd)"},
                                                            {"3", "時間(hhmm/hh:mm/hhmmss/hh:mm:ss)"},
                                                            {"t", "日期時間(按傳送長度決定匯出格式)"},
                                                            {"T", "日期時間(按備註欄定義的格式匯出)"},
                                                            {"F", "系統資料"},
                                                            {"S", "固定字串"},
                                                            {" ", "空白資料"}});
  return items ? item : header;
}

// Shared by both families. The blank code, meaning no restriction to import or export, stands
// first, so a row without a condition resolves to position 0.
const std::vector<ExportCodeText>& ExportConditionCodes() {
  static const std::vector<ExportCodeText> codes =
      CodeList({{" ", "全部進出口資料"}, {"I", "只有進口及轉運"}, {"E", "只有出口及快遞"}});
  return codes;
}

// There is no blank entry here, unlike the data types and conditions, so an empty field type is
// not found: its position is -1 and its display text is empty.
const std::vector<ExportCodeText>& ExportFieldTypeCodes(bool items) {
  static const std::vector<ExportCodeText> header = CodeList({{"A", "字串"},
                                                              {"I", "整數"},
                                                              {"N", "實數"},
                                                              {"#", "實數(視0為無值)"},
                                                              {"0", "實數(無值時補0)"},
                                                              {"n", "實數字串"},
                                                              {"c", "實數字串(,)"},
                                                              {"D", "日期"},
                                                              {"T", "時間"},
                                                              {"@", "日期時間"},
                                                              {"M", "Memo"}});
  // Adds the two joined-string kinds "a" and "-" after "A". The later positions shift by two, so
  // "I" is at 1 in the header list and at 3 here; a position is valid only with the list it came
  // from.
  static const std::vector<ExportCodeText> item = CodeList({{"A", "字串"},
                                                            {"a", "串接字串"},
                                                            {"-", "串接字串前加 - 號"},
                                                            {"I", "整數"},
                                                            {"N", "實數"},
                                                            {"#", "實數(視0為無值)"},
                                                            {"0", "實數(無值時補0)"},
                                                            {"n", "實數字串"},
                                                            {"c", "實數字串(,)"},
                                                            {"D", "日期"},
                                                            {"T", "時間"},
                                                            {"@", "日期時間"},
                                                            {"M", "Memo"}});
  return items ? item : header;
}

// These entries have no code of their own: the index is the DBType value, so reordering or
// inserting in the middle would relabel existing formats. CheckExportFormatRow relies on the same
// numbers when it treats 3 and 4 apart.
const std::vector<std::string>& ExportTargetKindTexts() {
  static const std::vector<std::string> texts =
      TextList({"Paradox 資料庫 (*.DB )", "DBase   資料庫 (*.DBF)", "MySQL   資料庫",
                "CSV     文字檔 (*.CSV)", "MSSQL   資料庫"});
  return texts;
}

// Here too the index is the stored value, DBMode, so a new mode can only go at the end.
const std::vector<std::string>& ExportNamingTexts() {
  static const std::vector<std::string> texts = TextList({"按日期命名", "用固定名稱", "按檔名格式"});
  return texts;
}

// These names have neither a code nor a meaningful index; the Big5 text itself is what is offered
// for DataFrom, so changing a wording changes the value and not just a label.
const std::vector<std::string>& ExportSystemDataNames(bool items) {
  static const std::vector<std::string> header = TextList({"公司簡稱",
                                                           "客戶簡稱",
                                                           "資料夾名稱",
                                                           "檔案名稱",
                                                           "經辦人",
                                                           "進出口別",
                                                           "報單的總頁數",
                                                           "報單項次數目",
                                                           "表身資料列數",
                                                           "序號",
                                                           "報單大品名(B)",
                                                           "20 呎櫃數",
                                                           "30 呎櫃數",
                                                           "35 呎櫃數",
                                                           "40 呎櫃數",
                                                           "45 呎櫃數",
                                                           "30/35 呎櫃數",
                                                           "40/45 呎櫃數",
                                                           "20 呎櫃數(不含LCL)",
                                                           "30 呎櫃數(不含LCL)",
                                                           "35 呎櫃數(不含LCL)",
                                                           "40 呎櫃數(不含LCL)",
                                                           "45 呎櫃數(不含LCL)",
                                                           "30/35 呎櫃數(不含LCL)",
                                                           "40/45 呎櫃數(不含LCL)",
                                                           "不含章節符號的稅則",
                                                           "交貨方式"});
  // Derived from the header list so that the two cannot drift apart: a name added above is offered
  // for items as well. The header static is declared first and so is already filled when this
  // initializer runs. Of the 27 header names, 26 remain.
  static const std::vector<std::string> item = [] {
    std::vector<std::string> names = header;
    // The tariff without section marks is a data type of its own in the item family, code "D". The
    // comparison is on whole Big5 texts, so this literal must stay identical to the header entry
    // or nothing is erased.
    std::erase(names, Utf8ToBig5("不含章節符號的稅則"));
    return names;
  }();
  return items ? item : header;
}

// Goes through ExportCodePosition, so an empty code shows the text of the blank entry where the
// list has one. The sign is tested before the cast, because -1 as an index would lie far outside
// the vector.
std::string ExportCodeDisplay(const std::vector<ExportCodeText>& codes, const std::string& code) {
  const int position = ExportCodePosition(codes, code);
  return position < 0 ? std::string() : codes[static_cast<std::size_t>(position)].Text;
}

// An empty code is looked up as a single space. With the header data types, "" becomes " " and
// gives 18, the last entry; with the conditions it gives 0; with the field types, which have no
// blank entry, it gives -1.
int ExportCodePosition(const std::vector<ExportCodeText>& codes, const std::string& code) {
  // A blank code is stored as nothing (an empty text is Null).
  const std::string stored = code.empty() ? std::string(" ") : code;
  // Exact, case-sensitive comparison that stops at the first match, so a code must occur only once
  // in a list; a second entry with the same code would never be reached.
  for (std::size_t i = 0; i < codes.size(); ++i)
    if (codes[i].Code == stored) return static_cast<int>(i);
  return -1;
}

// The numeric strings "n" and "c" do not count as string kinds, so the length limits do not apply
// to them. CheckExportFormatRow repeats this same test in its own code, so a new string kind has
// to be added in both places.
bool IsExportStringKind(bool items, const std::string& fieldType) {
  return fieldType == "A" || (items && (fieldType == "a" || fieldType == "-"));
}

}  // namespace vyr
