/*
 * Keeps the fixed text tables as function-local statics: each is built on the first call, which
 * C++ makes thread-safe, and then handed out by const reference until the program exits. Chinese
 * literals are written in UTF-8 and turned into Big5 once, while a table is built; the two purely
 * ASCII tables are stored as written. The extended company table starts from a copy of the plain
 * one, so calling it builds both. Entries carry no key besides their position, except in the title
 * table, so inserting or reordering texts shifts the index of those behind them.
 */
#include "common/text/TextTables.h"

#include <initializer_list>

#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

// Converts in list order, so a text keeps the index it has in the source.
TextTable Big5Table(std::initializer_list<const char*> utf8Texts) {
  TextTable table;
  for (const char* text : utf8Texts) table.push_back(Utf8ToBig5(text));
  return table;
}

}  // namespace

// One-character operators stand before the longer ones. A prefix search in table order would
// therefore find ">" in ">=5" before it got to ">=".
const TextTable& ComparisonOperators() {
  static const TextTable table{">", "<", "=", ">=", "<=", "<>", "==", "!="};
  return table;
}

// The index is the digit itself: entry 3 is 參.
const TextTable& ChineseDigits() {
  static const TextTable table = Big5Table({"零", "壹", "貳", "參", "肆", "伍", "陸", "柒", "捌", "玖"});
  return table;
}

// The index is the power of ten: entry 4 is 萬 and entry 8 is 億. 拾 佰 仟 repeat at 5 to 7, where they
// count ten thousands, so 拾 at index 5 belongs to the 100,000 place.
const TextTable& ChinesePlaceUnits() {
  static const TextTable table = Big5Table({"", "拾", "佰", "仟", "萬", "拾", "佰", "仟", "億"});
  return table;
}

// Runs from the highest place down, the reverse of ChinesePlaceUnits: seven places from millions
// (佰 before 萬) to 元.
const TextTable& ChequePlaceLabels() {
  static const TextTable table = Big5Table({"佰", "拾", "萬", "仟", "佰", "拾", "元"});
  return table;
}

const TextTable& CertificateFieldCodes() {
  static const TextTable table{"X101125", "X101130", "X101135", "X101140", "X101145", "X101150",
                               "X101155", "X101160", "X101165", "X301192", "X301193", "X301194"};
  return table;
}

const TextTable& ManufacturerLabels() {
  static const TextTable table = Big5Table({"製造商名稱", "製造商代號", "製造商地址"});
  return table;
}

const TextTable& CompanyFieldLabels() {
  static const TextTable table = Big5Table({"中文名稱", "英文名稱", "中文地址", "英文地址", "統一編號",
                                            "電話號碼", "傳真號碼", "電子郵箱", "主要廠商"});
  return table;
}

const TextTable& CompanyFieldLabelsWithIdentity() {
  static const TextTable table = [] {
    // A copy, so that the added label doesn't show up in the shared nine-entry table. The new
    // label is entry 9, and entries 0 to 8 match the plain table.
    TextTable labels = CompanyFieldLabels();
    labels.push_back(Utf8ToBig5("身分識別代碼"));
    return labels;
  }();
  return table;
}

// ".NT$" stands at both index 4 and index 14, so a search by text finds only the first; the index
// tells the two apart.
const TextTable& RoundingOptions() {
  static const TextTable table =
      Big5Table({"不管", ".", ".0", ".00", ".NT$", "0 位", "1 位", "2 位", "3 位", "4 位", "5 位", "6 位",
                 "7 位", "8 位", ".NT$", "全進", "全捨", "浮動"});
  return table;
}

// Two runs of seven, both starting on Sunday: day n is entry n in Chinese and entry n + 7 in
// English, so Wednesday is 3 and 10.
const TextTable& WeekdayNames() {
  static const TextTable table = Big5Table({"週日", "週一", "週二", "週三", "週四", "週五", "週六", "Sun",
                                            "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"});
  return table;
}

// Field names are unique but captions are not: FileName and DBDFileName are both 檔案名稱, so a
// look-up by caption is ambiguous.
const std::vector<TTitleName>& FieldTitleTable() {
  static const std::vector<TTitleName> table = [] {
    struct Row {
      const char* field;
      const char* caption;
      const char* kind;
    };
    static const Row kRows[] = {
        {"DetailNo", "序號", "A"},
        {"TitleLabel", "表頭區標題", "A"},
        {"DetailLabel", "資料區標題", "A"},
        {"SummaryLabel", "加總區標題", "A"},
        {"FooterLabel", "頁尾區標題", "A"},
        {"Customer", "客戶簡稱", "A"},
        {"FileName", "檔案名稱", "A"},
        {"DBDFileName", "檔案名稱", "A"},
        {"IEType", "進出口別", "A"},
        {"OPName", "經辦人員", "A"},
        {"AppNo", "報單號碼", "A"},
        {"DeclNo", "報單號碼", "A"},
        {"AppDate", "報關日期", "D"},
        {"InvoiceNo", "發票號碼", "A"},
        {"CreateDate", "接單日期", "D"},
        {"ToDoList", "工作計劃", "A"},
        {"OKDate", "結案日期", "D"},
        {"Note", "備註", "A"},
        {"FilePath", "資料夾名稱", "A"},
        {"DBDFilePath", "資料夾名稱", "A"},
        {"AppType", "報單類別", "A"},
        {"DeclType", "報單類別", "A"},
        {"IEDate", "放行日期", "D"},
        {"AppWay", "通關方式", "A"},
        {"BrokerBox", "箱號", "A"},
        {"BrokerID", "專責人員", "A"},
        {"Consignee", "國外廠商", "A"},
        {"Description", "貨品名稱", "A"},
        {"Stock", "貨物貯放處", "A"},
        {"VCode", "船舶呼號", "A"},
        {"Flights", "航次", "A"},
        {"F10Value", "統計方式(納辦)", "A"},
        {"Times", "轉EDI次數", "I"},
        {"OrderNo", "帳單編號", "A"},
        {"CustomNo", "客戶編號", "A"},
        {"MAWBNo", "主提單號碼", "A"},
        {"HAWBNo", "分提單號碼", "A"},
        {"SONo", "SO No", "A"},
        {"Registration", "通關號碼", "A"},
        {"ManifestNo", "艙單號碼", "A"},
        {"TotalQTY", "總件數", "I"},
        {"TotalQTYUnit", "件數單位", "A"},
        {"Country", "目的國家", "A"},
        {"Origin", "生產國家", "A"},
        {"Port", "目的港口", "A"},
        {"Shipper", "進出口商", "A"},
        {"SeaAir", "海空運別", "A"},
        {"Status", "通關狀態", "A"},
        {"SendDate", "傳輸日期", "D"},
        {"ImportDate", "進口日期", "D"},
        {"TaxAmount", "稅費合計", "N"},
        {"LastTime", "更新時間", "DT"},
        {"Note1", "Note1", "A"},
        {"Note2", "Note2", "A"},
        {"Note3", "Note3", "A"},
        {"Note4", "Note4", "A"},
        {"Note5", "Note5", "A"},
    };
    std::vector<TTitleName> titles;
    // Only the caption needs converting; field and kind are plain ASCII.
    for (const Row& row : kRows) titles.push_back({row.field, Utf8ToBig5(row.caption), row.kind});
    return titles;
  }();
  return table;
}

}  // namespace vyr
