/*
 * Builds the items of the three suspension lists and translates between a stored key list and
 * ticks. Two lists come from constant tables through FixedItems, the third is read from the CB21
 * table of the given folder. Ticks are held by position, so a tick vector is only meaningful
 * together with the very item vector it was made from. The keys are what gets stored; the texts
 * are only for display.
 */
#include "editors/body/SuspensionLists.h"

#include <exception>

#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace vyr::literals;

namespace {

// Holds pointers to string literals, which lets both tables be constexpr; the conversion to Big5
// waits until FixedItems runs.
struct FixedSuspensionItem {
  const char* Key;
  const char* Text;  // UTF-8
};

// The body formula statements; "~@" is an option of #10 to #17: their
// values are written without the "@" sign while they are suspended.
constexpr FixedSuspensionItem kBodyItems[] = {
    {"#1", "#1  [外幣總金額]=([數量]*[單價]/[比值])*<比率>"},
    {"#2", "#2  由 [數量]、[幅寬] 算出 [統計用數量]"},
    {"#3", "#3  稅則號別自動變成 XXXX.XX.XX.XX-X"},
    {"#4", "#4  [數量*單價*匯率]=[報關數量]*[單價]*<匯率>"},
    {"#5", "#5  由報關數量計算出淨重"},
    {"#6", "#6  從 [淨重] 或 [報關數量] 轉值至 [統計用數量]"},
    {"#7", "#7  以 [報關數量] 的值更改 [數量] 的值"},
    {"#8", "#8  拷貝目前欄位的資料至 n1 欄位"},
    {"#9", "#9  拷貝進口的生產國、單價條件及幣別至表身並清空特定欄位"},
    {"#10", "#10 (n1)  [n1] = [箱數] * @[n1]"},
    {"#11", "#11 [數量]     = [箱數] * @[數量]"},
    {"#12", "#12 [淨重]     = [箱數] * @[淨重]"},
    {"#13", "#13 [淨淨重]   = [箱數] * @[淨淨重]"},
    {"#14", "#14 [毛重]     = [箱數] * @[毛重]"},
    {"#15", "#15 [材積]     = [箱數] * @[材積]"},
    {"#16", "#16 [淨淨重]   = [箱數] * (@[淨重] - <淨淨重參數>)"},
    {"#17", "#17 [毛重]     = [箱數] * (@[淨重] + <毛重參數>)"},
    {"~@", " ~@ 公式 #10~#17 暫停後，數量、淨重...等各數值不加 @ 符號。"},
    {"#18", "#18 (n1,n2,n3) [n2] = [n3] / n1"},
    {"#21", "#21 [箱數小計] = [箱數]"},
    {"#22", "#22 [數量小計] = [箱數] * [數量]"},
    {"#23", "#23 [淨重小計] = [箱數] * [淨重]"},
    {"#24", "#24 [毛重小計] = [箱數] * [毛重]"},
    {"#25", "#25 [材積小計] = [箱數] * [材積]"},
    {"#26", "#26 計算菸酒稅稅率"},
    {"#27", "#27 自動填入納稅辦法"},
    {"#28", "#28 算出台幣完稅價格"},
    {"#29", "#29 帶出貨物稅率及是否為從量貨物稅"},
    {"#30", "#30 將該欄內同行 [數量]、[淨重]、[毛重]累加"},
    {"#31", "#31 以紡織品用的單箱大小件數量及重量算出[數量],[淨重],[淨淨重]"},
    {"#32", "#32 [貨品名稱 (碼單)] = [貨品名稱 (碼單)] +-/* [換算參數]"},
    {"#33", "#33 [數量] = [鞋單各大小件數] * [箱數]"},
    {"#34", "#34 強迫填入字串至 [n1]"},
    {"#35", "#35 進入或離開時為空白是否拷貝上一項資料"},
    {"#36", "#36 按 [是否優惠.IY00] 更改適用稅率"},
    {"#37", "#37 [n1]=<n2>   將 <n2> 與 [n1.加總值] 的差額加至最後一項"},
    {"#50", "#50 [n1]=[n2]*<n3>...*Value*Value"},
    {"#51", "#51 [n1]=[n2]+<n3>...+Value+Value"},
    {"#52", "#52 [n1]=Value-[n2]*<n3>/([n4]+<n5>)"},
    {"#53", "#53 [n1]=Value-[n2]*<n3>/([n4]+<n5>) 將同項內的計算值累加至 n1 欄"},
    {"#54", "#54 {區塊名稱}  執行區塊內的公式"},
    {"#55", "#55 (n1) 執行表身 n1 欄位的參考資料庫"},
    {"#56", "#56 (n1,n2) 將 n1 欄的字串往下拷貝成 n2 欄位數值的行數"},
    {"#200", "#200 (n1.{區塊名稱}) 執行表身 n1 號碼的特殊輸入視窗"},
};

// Unlike the body texts, these do not begin with their key, so the key is put in front when the
// items are built. Changing a key here cuts it off from lists already stored, because an unknown
// piece is dropped on reading.
constexpr FixedSuspensionItem kSwitchItems[] = {
    {"FI01", "加總時自動分配報單的淨重"},
    {"FI02", "加總時自動產生外幣離岸價格"},
    {"FI03", "加總時自動產生台幣離岸價格"},
    {"FI04", "加總時自動產生離岸單價"},
    {"FI05", "加總時自動產生報關數量"},
    {"FI06", "加總時自動產生台幣完稅價格"},
    {"FI07", "加總時自動計算應加應減費用"},
    {"FI08", "製作 Break Down 的方式"},
    {"FI09", "分配淨重後帶出統計用數量"},
    {"FI10", "執行進口各項稅額計算"},
    {"FI11", "加總時產生表身[統計方式]的統計"},
    {"FI12", "各項進口稅金強迫算至小數第 3 位"},
    {"FI13", "自動產生 eTrade 統計用數量"},
    {"FI21", "傳輸 XML 時預設是否含換行符號"},
    {"FI22", "計算商港建設費用"},
    {"FI23", "拷貝生產國別代碼及名稱至表身"},
    {"FI24", "自動拷貝單價條件至表身"},
    {"FI25", "自動拷貝單價幣別至表身"},
    {"FI26", "加總後以稅則計算應申報的股別"},
    {"FI27", "計算推廣貿易服務費"},
    {"FI28", "加總後自動填入垂直線"},
    {"FI29", "執行複數單位轉換"},
    {"FI31", "使用參考資料庫後執行欄位公式"},
    {"FI32", "使用逐項方式核計營業稅"},
    {"FI33", "執行裝箱單的箱號統計"},
    {"FI34", "加總時產生應加減明細/費用欄位"},
    {"FI36", "表身互傳時單位及小數設成相同"},
    {"FI37", "加總時自動產生報關單價"},
    {"FI39", "加總後傳總件數單位至表頭尾"},
    {"FI41", "裝箱單箱號的處理方式"},
    {"FI42", "設定長期委任書年數或編號"},
    {"FI43", "存檔時作表身加總"},
    {"FI45", "提示稅則的簽審及稽徵規定"},
    {"FI46", "加總時欄位為空白則拷貝上項資料"},
    {"FI47", "報單淨重在攤重後不可小於0.1KGM"},
    {"FI49", "核對報單號碼是否重覆"},
    {"FI50", "報單資料傳貨品名稱至檔案管理員"},
    {"FI51", "表身[分攤報單淨重]的預設值"},
    {"FI54", "貿易便捷化的數值傳送方式"},
    {"FI55", "加總後以車輛號碼算出報關數量"},
    {"FI56", "eTrade產證之製造商資料抓取方式"},
    {"FI57", "收 EDI 回訊後回寫資料至 DBD 檔"},
    {"FI58", "收 eTrade 回訊後回寫至資料庫"},
    {"FI59", "加總時押款金額分開計算"},
    {"FI60", "報單加印原報單號碼的方式"},
    {"FI61", "檔案管理員拷貝檔案後的附加動作"},
    {"FI62", "出口報單濃縮表統計方式"},
    {"FI63", "SO/SI 貨櫃資料輸出方式"},
    {"FI64", "保險費的特別處理方式"},
    {"FI65", "有關貨品名稱加印料號的列印順序"},
    {"FI66", "完稅價格在？仟元以下不計算稅金"},
    {"FI67", "納稅辦法為 39 時應課修理費的算法"},
    {"FI68", "納稅辦法為 38 時應課修理費的算法"},
    {"FI69", "使用 NX101 申辦國貿局產證"},
    {"FI70", "使用 NX401 申辦出口檢疫報驗"},
    {"FM01", "邏輯檢查台幣離岸價格差介於 100"},
    {"FM02", "檢查幣別及台幣離岸價格是否輸入"},
    {"FM03", "加總後列出各稅則的簽審規定"},
    {"FM04", "邏輯檢查貨櫃數量是否相符"},
    {"FM05", "邏輯檢查總淨重是否相符"},
    {"FM06", "邏輯檢查臺幣離岸價格是否太大"},
    {"FM21", "加總時檢查單價條件及幣別"},
    {"FM22", "加總時檢查細項貨名是否超長"},
    {"FM23", "加總時檢查幅寬是否需輸入"},
    {"FM24", "加總時檢查單價是否已輸入"},
    {"FM25", "加總時檢查裝箱單的箱號是否重覆"},
    {"FM41", "加總後核對發票與裝箱單的數量"},
    {"FM42", "加總後核對發票的總金額"},
    {"FM43", "加總後檢查報單淨重的總計值"},
    {"FM44", "加總後核對發票(FOC)的總金額"},
    {"FM45", "加總後檢查總金額是否太大"},
    {"FM46", "加總後檢查必要欄位是否有資料"},
    {"FM47", "加總後檢查是否須要用濃縮表"},
    {"FM48", "檢查有貨物稅時[申請審驗方式]是否為 8"},
    {"FM49", "加總後核對總淨重"},
    {"FM50", "加總後檢查稅費合計是否太大"},
};

// Copies the half-open range begin..end in table order, which is also the order the keys are
// written back in. With withKey the item "FI01" shows as "FI01", a blank and its text; without it
// the text stands alone. The key is plain ASCII, so it can be joined to the Big5 text unconverted.
std::vector<SuspensionItem> FixedItems(const FixedSuspensionItem* begin, const FixedSuspensionItem* end,
                                       bool withKey) {
  std::vector<SuspensionItem> items;
  for (const FixedSuspensionItem* item = begin; item != end; ++item) {
    const std::string text = Utf8ToBig5(item->Text);
    items.push_back({item->Key, withKey ? std::string(item->Key) + " " + text : text});
  }
  return items;
}

// The code must match exactly, including its case. A code outside the table comes back unchanged,
// so the item then shows the raw code between its parentheses.
std::string EntryModeText(const std::string& mode) {
  static const std::pair<const char*, const char*> kModes[] = {
      {"N", "不執行"},
      {"I", "開啟新檔時執行"},
      {"E", "進入項次時執行"},
      {"S", "進入空白項次時執行"},
      {"X", "離開並有異動時執行"},
      {"M", "在 Item 加總後執行"},
      {"P", "在 Pakg 加總後執行"},
      {"B", "在 Body 加總後執行"},
      {"T", "在 eTrade 加總後執行"},
      {"V", "在資料檔存檔時執行"},
  };
  for (const auto& [code, text] : kModes)
    if (mode == code) return Utf8ToBig5(text);
  return mode;
}

// The entry number right-aligned in five places; a longer one keeps its
// last five digits, so the key stays five characters as the item's head.
std::string EntryKeyText(long long entryNo) {
  std::string digits = std::to_string(entryNo);
  // 123456 becomes "23456", while 42 is padded to three blanks and "42". After this cut there are
  // at most five digits, so the subtraction below cannot wrap round.
  if (digits.size() > 5) digits = digits.substr(digits.size() - 5);
  return std::string(5 - digits.size(), ' ') + digits;
}

}  // namespace

std::vector<SuspensionItem> BodySuspensionItems() {
  return FixedItems(std::begin(kBodyItems), std::end(kBodyItems), false);
}

std::vector<SuspensionItem> SwitchSuspensionItems() {
  return FixedItems(std::begin(kSwitchItems), std::end(kSwitchItems), true);
}

std::vector<SuspensionItem> EntrySuspensionItems(const std::string& folder) {
  std::vector<SuspensionItem> items;
  // The try covers opening and walking the table. A failure on opening gives an empty list; one in
  // the middle of the walk gives the items gathered up to that point.
  try {
    Table entries("CB21", folder);
    if (!entries.Exists()) return items;
    entries.SetOpenMode(OpenMode::ReadOnly);
    entries.Open();
    for (entries.First(); !entries.Eof(); entries.Next()) {
      const std::string formula = entries.FieldByName("Formular").AsString();
      // An entry without a formula has nothing to suspend and is not offered.
      if (formula.empty()) continue;
      const std::string head = EntryKeyText(entries.FieldByName("EntryNo").AsInteger());
      std::string padded = formula;
      // Filling up to 25 bytes lines the modes up in one column for a fixed-width font. A longer
      // formula is not cut; its mode just stands further right.
      if (padded.size() < 25) padded += std::string(25 - padded.size(), ' ');
      // The key is stored without the padding while the text keeps it: entry 42 is stored as "42"
      // but shown right-aligned.
      items.push_back({Trim(head), head + " " + padded + " (" +
                                       EntryModeText(entries.FieldByName("FormularMode").AsString()) + ")"});
    }
  } catch (const std::exception&) {
    return items;
  }
  return items;
}

std::vector<bool> TickedFromList(const std::vector<SuspensionItem>& items, const std::string& list) {
  std::vector<bool> ticked(items.size(), false);
  // The extra comma closes the last piece, so the loop needs no special case after its end:
  // "#1,#3" becomes "#1,#3," and yields "#1" and "#3". An empty list yields a single empty piece,
  // which matches no key of the lists built here.
  const std::string pieces = list + ",";
  std::size_t start = 0;
  for (std::size_t comma = pieces.find(','); comma != std::string::npos; comma = pieces.find(',', start)) {
    const std::string piece = pieces.substr(start, comma - start);
    start = comma + 1;
    // The comparison is exact and nothing is trimmed, so a piece with a blank before it finds no
    // item. Stopping at the first match leaves later items with the same key unticked.
    for (std::size_t i = 0; i < items.size(); ++i)
      if (items[i].Key == piece) {
        ticked[i] = true;
        break;
      }
  }
  return ticked;
}

// Together with TickedFromList this brings a list into item order: "#3,#1" is written back as
// "#1,#3". Repeated pieces collapse into one, and pieces without an item are lost. Keys must not
// contain a comma themselves, since the reader splits at each one.
std::string ListFromTicked(const std::vector<SuspensionItem>& items, const std::vector<bool>& ticked) {
  std::string list;
  // The shorter of the two vectors sets the end, so items beyond the last tick count as not
  // ticked.
  for (std::size_t i = 0; i < items.size() && i < ticked.size(); ++i)
    if (ticked[i]) list += (list.empty() ? "" : ",") + items[i].Key;
  return list;
}

}  // namespace vyr
