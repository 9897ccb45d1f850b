/*
 * Supplies the choices and captions of an export format editor and translates between stored codes
 * and what is shown. The code tables keep their captions in UTF-8, and CodeEntryCaption turns them
 * into Big5 for display. The number formats instead use two parallel lists, one of stored values
 * and one of captions, joined only by position. The remaining functions derive row captions,
 * option boxes and short listing texts from stored values. Apart from the lists, which are built
 * once on first use, no state is kept.
 */
#include "exchange/export/ExportEditorChoices.h"

#include "common/text/Wording.h"
#include "exchange/export/ExportOptions.h"
#include "platform/text/TextCodec.h"

namespace vyr {

// Codes are case-sensitive: 'A' and 'a' are separate entries. Unlike the type and part lists this
// one has no blank entry, so CodeEntryIndex gives -1 for a space here and 0 in the other two.
const std::vector<CodeEntry>& ExportAttributeEntries() {
  static const std::vector<CodeEntry> entries{{'A', "字串 (包含表頭及表身資料)"},
                                              {'a', "字串 (刪除資料中的 , 符號)"},
                                              {'r', "字串靠右"},
                                              {'F', "固定字串"},
                                              {'N', "數值"},
                                              {'@', "@數值 (裝箱單使用)"},
                                              {'&', "#數值 (裝箱單使用)"},
                                              {'C', "不含 ','  的數值，沒補前置零"},
                                              {'4', "不含 ','  的數值，有補前置零"},
                                              {'5', "不含 '.,' 的數值，沒補前置零"},
                                              {'c', "不含 '.,' 的數值，有補前置零"},
                                              {'B', "與表身欄位同寬的欄位資料"},
                                              {'I', "表身的項次號碼 (含 B, S, T)"},
                                              {'T', "表身的項次號碼 (不含 B, S, T)"},
                                              {'L', "表身細項的序號或表頭資料的行號"},
                                              {'l', "表身的細項個數或表頭資料的行數"},
                                              {'f', "DBD 資料檔名稱"},
                                              {'S', "當資料為空白時，要填的固定字串"},
                                              {'G', "當資料值大於零時，要填的固定字串"},
                                              {'g', "當資料值小於等於零時，要填的固定字串"},
                                              {'0', "為 Y 或 N 的選項,要填的固定字串"},
                                              {'D', "日期 (西元 yymmdd 或 yyyymmdd)"},
                                              {'1', "日期 (西元 yy/mm/dd或yyyy/mm/dd)"},
                                              {'d', "日期 (民國年 eemmdd)"},
                                              {'2', "日期 (民國年 ee/mm/dd)"},
                                              {'3', "時間(hhmm/hh:mm/hhmmss/hh:mm:ss)"},
                                              {'t', "日期時間(按傳送長度決定匯出格式)"},
                                              {'J', "匯出的記錄數(不含本身這個記錄)"},
                                              {'s', "子記錄的開頭"},
                                              {'X', "不重複的記錄開頭"},
                                              {'R', "可重複的記錄開頭"},
                                              {'m', "可重複的記錄開頭 (按行數抓資料)"},
                                              {'M', "可重複的記錄開頭 (混合型)"},
                                              {'#', "資料代碼(交換控制碼)"},
                                              {'E', "結束符號"}};
  return entries;
}

// The order is the one positions refer to, so an entry moved here changes the index CodeEntryIndex
// returns but not the stored code.
const std::vector<CodeEntry>& ExportTypeEntries() {
  static const std::vector<CodeEntry> entries{{' ', ""},
                                              {'E', "表頭尾資料"},
                                              {'e', "表頭尾資料(該項內全部資料)"},
                                              {'I', "Item  資料(整項為單位的輸出方式)"},
                                              {'P', "Pakg  資料(整項為單位的輸出方式)"},
                                              {'X', "eTrade資料(整項為單位的輸出方式)"},
                                              {'D', "Body  資料(整項為單位的輸出方式)"},
                                              {'T', "Item  資料(整項輸出但不含加總列)"},
                                              {'t', "Pakg  資料(整項輸出但不含加總列)"},
                                              {'A', "eTrade資料(整項輸出但不含加總列)"},
                                              {'a', "Body  資料(整項輸出但不含加總列)"},
                                              {'i', "Item  資料(列為單位的輸出方式)"},
                                              {'p', "Pakg  資料(列為單位的輸出方式)"},
                                              {'x', "eTrade資料(列為單位的輸出方式)"},
                                              {'d', "Body  資料(列為單位的輸出方式)"},
                                              {'B', "Item  資料(整列輸出但不含加總列)"},
                                              {'b', "Pakg  資料(整列輸出但不含加總列)"},
                                              {'C', "eTrade資料(整列輸出但不含加總列)"},
                                              {'c', "Body  資料(整列輸出但不含加總列)"}};
  return entries;
}

const std::vector<CodeEntry>& ExportPartEntries() {
  static const std::vector<CodeEntry> entries{{' ', ""},
                                              {'A', "整行全部"},
                                              {'N', "數值"},
                                              {'n', "數值 (空白為 0)"},
                                              {'U', "單位"},
                                              {'u', "單位數值"},
                                              {'P', "部份字串(先刪除前後空白再擷取)"},
                                              {'p', "部份字串(沒刪除前後空白就擷取)"},
                                              {'C', "整欄合併"},
                                              {'E', "整欄合併(用固定字串分隔資料)"},
                                              {'c', "合併細項定長"},
                                              {'B', "整欄合併(含B)"},
                                              {'e', "整欄合併(含B)(用固定字串分隔資料)"},
                                              {'b', "合併細項定長(含B)"},
                                              {'S', "沒.的稅則號別"},
                                              {'D', "有斜線的報單號碼"},
                                              {'d', "沒空白的報單號碼"},
                                              {'1', "20 呎櫃數"},
                                              {'2', "35 呎櫃數"},
                                              {'3', "40 呎櫃數"},
                                              {'4', "45 呎櫃數"},
                                              {'X', "無值時整項不匯出"},
                                              {'R', "按固定字串轉換字元"}};
  return entries;
}

std::string CodeEntryCaption(const CodeEntry& entry) { return Utf8ToBig5(entry.Caption); }

// Gives -1 for a code that is not in the list, which the caller must test before using it as a
// position.
int CodeEntryIndex(const std::vector<CodeEntry>& entries, char code) {
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (entries[i].Code == code) return static_cast<int>(i);
  return -1;
}

namespace {

// The stored value of each entry of the number-format list, in list order.
constexpr int kDecOfEntry[] = {-1, 101, 102, 103, 106, 0, 1, 2, 3, 4, 5, 6, 7, 8, 107, 104, 105, 108};

}  // namespace

// Must stay in step with kDecOfEntry, entry by entry: five captions, then the nine digit counts,
// then four more make 18 in both. A caption added to one list alone would shift the meaning of all
// entries after it.
const std::vector<std::string>& ExportDecCaptions() {
  static const std::vector<std::string> captions = [] {
    std::vector<std::string> list{"", ".", ".0", ".00", ".NT$"};
    // These land at positions 5 to 13, so the caption for 2 digits is entry 7, where kDecOfEntry
    // holds 2.
    for (int i = 0; i <= 8; ++i) list.push_back(std::to_string(i) + Utf8ToBig5(" 位"));
    for (const char* text : {"NT$", "全進", "全捨", "浮動"}) list.push_back(Utf8ToBig5(text));
    return list;
  }();
  return captions;
}

int DecEntryIndex(int dec) {
  for (int i = 0; i < static_cast<int>(std::size(kDecOfEntry)); ++i)
    if (kDecOfEntry[i] == dec) return i;
  // An unknown value is shown as the blank first entry; taken back through DecOfEntry, that entry
  // gives -1 and not the value it came from.
  return 0;
}

// Any position outside the list, such as -1 for no selection, gives -1, the value of the blank
// entry.
int DecOfEntry(int index) {
  return index >= 0 && index < static_cast<int>(std::size(kDecOfEntry)) ? kDecOfEntry[index] : -1;
}

// The same three numbers of a row mean different things by attribute, so the captions change with
// it. 'M' shows all three as a minimum length and a comparison range; the other record starts use
// only the width, as a minimum length.
RowCaptions CaptionsForAttribute(char attribute) {
  RowCaptions captions;
  if (attribute == 'M') {
    captions.LineCaption = "最小長度";
    captions.StartCaption = "比較位置";
    captions.WidthCaption = "比較長度";
  } else if (attribute == 'X' || attribute == 'R' || attribute == 'm' || attribute == 's') {
    // The two captions stay empty here, and the loop below skips empty ones.
    captions.LineShown = captions.StartShown = false;
    captions.WidthCaption = "最小長度";
  } else {
    captions.LineCaption = "資料行數";
    captions.StartCaption = "開始位置";
    captions.WidthCaption = "擷取寬度";
  }
  // The literals above are UTF-8, so they are converted once, here, before LocalizeWording gets
  // them.
  for (std::string* text : {&captions.LineCaption, &captions.StartCaption, &captions.WidthCaption})
    if (!text->empty()) *text = LocalizeWording(Utf8ToBig5(*text));
  return captions;
}

ExportOptionBoxes OptionBoxesOf(const std::string& optionString) {
  const ExportOptions options = ParseExportOptions(optionString);
  ExportOptionBoxes boxes;
  boxes.Tab = options.Tab;
  boxes.Csv = options.Csv;
  boxes.Trim = options.Trim;
  boxes.Utf8 = options.Utf8;
  boxes.Separator = options.Separator;
  // The separator characters are cut from the raw string, between the first '(' and the first ')':
  // "(;|)" gives ";|" and "()" gives nothing. A ')' therefore cannot itself be a separator. They
  // are kept whether or not the Separator flag is set.
  const std::size_t open = optionString.find('(');
  const std::size_t close = optionString.find(')');
  if (open != std::string::npos && close != std::string::npos && open < close)
    boxes.SeparatorChars = optionString.substr(open + 1, close - open - 1);
  return boxes;
}

// Tab, Csv, Separator and Trim exclude one another, while Utf8 combines with any of them. Checking
// Csv while Tab is set clears Tab; unchecking a box clears only that box, so all four may end up
// off.
void SetOptionBox(ExportOptionBoxes& boxes, ExportOptionBox box, bool checked) {
  if (box == ExportOptionBox::Utf8) {
    boxes.Utf8 = checked;
    return;
  }
  // Indexed by the enum's value, so the order must follow that of ExportOptionBox. Utf8 has no
  // place here and has to be handled before.
  bool* flags[] = {&boxes.Tab, &boxes.Csv, &boxes.Separator, &boxes.Trim};
  bool* target = flags[static_cast<int>(box)];
  if (checked)
    for (bool* flag : flags) *flag = false;
  *target = checked;
}

// The short form for a listing, not the caption of the choice list. The values -1, 106, 107 and
// 108 have no short form and come out blank.
std::string ListingDecText(int dec) {
  if (dec >= 0 && dec <= 8) return std::to_string(dec);
  switch (dec) {
    case 101: return ".";
    case 102: return ".0";
    case 103: return ".00";
    case 104: return "<";
    case 105: return ">";
    default: return {};
  }
}

std::string ListingPartText(char part, int width) {
  // For partial text the width says more than the letter: 'P' with width 8 lists as "8", and width
  // 0 as blank. Other parts list as their own letter, whatever the width.
  if (part == 'P' || part == 'p') return width == 0 ? std::string() : std::to_string(width);
  return part == ' ' ? std::string() : std::string(1, part);
}

}  // namespace vyr
