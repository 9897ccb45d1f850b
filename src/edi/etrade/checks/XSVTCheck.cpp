// The Sovett loading order: its header entries and the columns of its
// container lines.
#include "common/datafile/HeaderFields.h"
#include "edi/etrade/CheckMemo.h"
#include "edi/etrade/checks/PartnerChecks.h"
#include "edi/etrade/checks/PartnerFieldCheck.h"
#include "edi/etrade/checks/X101Check.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

// Rows are checked from top to bottom. An entry may stand in more than one row: 11102 is checked
// once as "1st" and once as "2-n", and 13104 appears twice, first with true and later with false.
// A change to such an entry must look at each of its rows.
const PartnerFieldRule kXSVTHeadRules[] = {
    {"訊息編號", 15701, 20, true, "A"},
    {"異動別", 15681, 0, true, "1/5/9"},
    {"出口商統一編號", 13100, 0, true, "BanCode"},
    {"出口商英文名稱", 13096, 120, true, "A"},
    {"出口商電話號碼", 13104, 40, true, "A"},
    {"出口商聯絡人", 13105, 40, false, "A"},
    {"出口商電子郵件信箱", 13107, 80, false, "A"},
    {"Sovett代號", 99216, 20, true, "A"},
    {"Sovett聯絡人", 11220, 40, true, "A"},
    {"Sovett電話", 11216, 40, false, "A"},
    {"Sovett聯絡人電子信箱", 11214, 80, false, "A"},
    {"報關行統一編號", 13124, 0, true, "BanCode"},
    {"報關行中文名稱", 13120, 70, true, "A"},
    {"報關行中文地址", 13122, 100, true, "A"},
    {"報關行電話號碼", 13126, 40, true, "A"},
    {"報關行傳真號碼", 13128, 40, false, "A"},
    {"報關行聯絡人", 15200, 40, false, "A"},
    {"報關行電子郵件信箱", 11524, 80, false, "A"},
    {"出口船(機)名稱", 16054, 80, true, "A"},
    {"呼號(班次)", 16060, 40, false, "A"},
    {"航次", 16056, 40, false, "A"},
    {"船公司代碼", 11556, 40, false, "A"},
    {"船公司英文名稱", 11558, 120, false, "A"},
    {"S/O NO.", 11138, 40, true, "A"},
    {"BookingDate", 10944, 0, false, "D"},
    {"報關日期", 16020, 0, true, "D"},
    {"裝船日期", 10871, 0, false, "D"},
    {"收貨地代碼", 11506, 8, false, "A"},
    {"收貨地", 11114, 120, true, "A"},
    {"裝貨港代碼", 11512, 0, false, "Port.Code"},
    {"裝貨港", 11560, 120, true, "A"},
    {"第一卸貨港代碼", 16052, 0, false, "Port.Code"},
    {"第一卸貨港", 11562, 120, true, "A"},
    {"交貨地代碼", 11510, 0, false, "Port.Code"},
    {"交貨地", 11112, 120, true, "A"},
    {"最終目的地代碼", 11508, 0, false, "Port.Code"},
    {"最終目的地", 11122, 120, false, "A"},
    {"SO SHIPPER", 11102, 120, false, "1st"},
    {"SO SHIPPER Address", 11102, 240, false, "2-n"},
    {"出口商電話號碼", 13104, 40, false, "A"},
    {"出口商傳真號碼", 13106, 40, false, "A"},
    {"SO CONSIGNEE", 11104, 120, false, "1st"},
    {"SO CONSIGNEE Address", 11104, 240, false, "2-n"},
    {"SO NOTIFY", 11106, 120, false, "1st"},
    {"SO NOTIFY Address", 11106, 240, false, "2-n"},
    {"ALSO NOTIFY", 11110, 120, false, "1st"},
    {"ALSO NOTIFY Address", 11110, 240, false, "2-n"},
    {"SHIPPING-MARK", 11126, 10240, true, "A"},
    {"DESCRIPTION 大品名", 11128, 10240, true, "A"},
};

// Checked after the container lines. Entry 11546 serves two rows, once as the number "N16.4" and
// once as the text "A".
const PartnerFieldRule kXSVTTotalRules[] = {
    {"20呎貨櫃數量", 10882, 0, true, "N8.0"},
    {"40呎貨櫃數量", 10884, 0, true, "N8.0"},
    {"40呎以上貨櫃數量", 10883, 0, true, "N8.0"},
    {"重量合計", 11548, 0, true, "N16.4"},
    {"材積合計", 11550, 0, false, "N16.4"},
    {"件數合計", 11546, 0, true, "N16.4"},
    {"件數單位", 11546, 20, true, "A"},
    {"付款條件代碼", 11526, 0, true, "si_cpi.code"},
    {"SI運費條件", 11563, 0, true, "so_servicetype.NAME"},
};

// The columns of a container line (1-based, inclusive); the findings name
// the message's container field.
struct ContainerColumn {
  // Both ends belong to the cell, so its width is To - From + 1: 14 to 17 is four characters,
  // starting at offset 13.
  std::size_t From, To;
  PartnerFieldRule Rule;
};
// Used only to label the findings; the container lines themselves are read from entry 10888.
constexpr int kContainerField = 16070;
// One character separates each column from the next, such as 13 between 12 and 14, and is never
// read. Widening a column therefore means moving all that follow it. Only the first three columns
// are marked true; the rest may be empty.
const ContainerColumn kContainerColumns[] = {
    {1, 12, {"貨櫃號碼", kContainerField, 0, true, ""}},
    {14, 17, {"貨櫃種類", kContainerField, 0, true, ""}},
    {19, 19, {"裝運方式", kContainerField, 0, true, ""}},
    {21, 32, {"件數", kContainerField, 0, false, "N16.4"}},
    {34, 41, {"件數單位", kContainerField, 0, false, ""}},
    {43, 54, {"重量", kContainerField, 0, false, "N16.4"}},
    {56, 67, {"材積", kContainerField, 0, false, "N16.4"}},
    {69, 71, {"材積單位", kContainerField, 0, false, ""}},
    {73, 89, {"封條號碼", kContainerField, 0, false, ""}},
};

}  // namespace

bool CheckXSVTRules(CheckMemo& memo, const std::string& workFolder, PartnerSender sender) {
  memo.ClearFlags();
  PartnerFieldCheck check(memo, workFolder, "XSVT", sender);
  // Header, containers and totals are checked in this order through the same check object, which
  // writes to the one memo.
  for (const PartnerFieldRule& rule : kXSVTHeadRules) check.Check(rule);
  std::vector<std::string> containers;
  ReadEntryLinesIn(workFolder, 10888, containers, true);
  for (const std::string& line : containers) {
    // A blank line is no container, so its required columns are not asked for. An order without
    // container lines gets no column findings at all.
    if (Trim(line).empty()) continue;
    for (const ContainerColumn& column : kContainerColumns) {
      // The length test is needed because substr throws when its start lies beyond the end. A line
      // of 40 characters gives 34 to 40 for the column 34 to 41, and an empty cell for every
      // column from 43 on.
      const std::string cell = line.size() < column.From
                                   ? std::string()
                                   : Trim(line.substr(column.From - 1, column.To - column.From + 1));
      // The cell's own text is handed in here, whereas the header and total rules are checked
      // without one. The pointer is good only for this call, as the cell ends with the loop step.
      check.Check(column.Rule, &cell);
    }
  }
  for (const PartnerFieldRule& rule : kXSVTTotalRules) check.Check(rule);
  // Warnings are counted because the call returns both numbers, but they do not change the result.
  int errors = 0, warnings = 0;
  CountMemoFindings(memo.Lines(), errors, warnings);
  return errors == 0;
}

}  // namespace vyr
