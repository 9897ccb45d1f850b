// The Mirtan exchange: the insurance proposal, the customs broker's data
// and the customer's data, each a table of header entries.
#include "edi/etrade/CheckMemo.h"
#include "edi/etrade/checks/PartnerChecks.h"
#include "edi/etrade/checks/PartnerFieldCheck.h"
#include "edi/etrade/checks/X101Check.h"

namespace vyr {

namespace {

// When a row of the customer's data must be given: always, never, or by
// the customer's identity (1 a company, 2 a person) or by a place that is
// abroad ("2").
enum class KovaNeed {
  Yes,
  No,
  Identity12,
  Identity1,
  Identity2,
  // Looks at entry 21888, as HeadOfficeAbroad does at 21890 and GoodsAbroad at 21892.
  NationAbroad,
  HeadOfficeAbroad,
  GoodsAbroad
};

// One table serves all three kinds of data: Mode is compared with the caller's dataMode. Need
// decides whether the entry must be filled and replaces the Required flag inside Rule before the
// check runs, so a change to that flag alone has no effect here.
struct KovaRule {
  int Mode;
  KovaNeed Need;
  PartnerFieldRule Rule;
};

// Short forms for the two needs that depend on no other entry.
constexpr KovaNeed Y = KovaNeed::Yes, N = KovaNeed::No;

// Rows run from top to bottom, so the findings of a mode come out in this order. MaxLen counts
// only for the format "A"; date, number, list and code table rows carry 0 there. "N13.2" means 13
// digits with 2 of them decimals, which leaves 11 before the point, "S/A/P/L" takes one of the
// four letters, and "KovaPort.AREAPORT_NO" names a table and the column that must hold the value.
// Needs other than Y and N occur in mode 2 only.
const KovaRule kKovaRules[] = {
    {0, Y, {"訊息編號", 15680, 20, true, "A"}},
    {0, Y, {"客戶代碼", 21801, 10, true, "A"}},
    {0, Y, {"被保人名稱1", 13096, 40, true, "A"}},
    {0, N, {"被保人名稱2", 21803, 40, false, "A"}},
    {0, N, {"受益人代碼", 21804, 7, false, "A"}},
    {0, N, {"受益人名稱1", 19030, 40, false, "A"}},
    {0, N, {"受益人名稱2", 21806, 40, false, "A"}},
    {0, Y, {"船名1", 16054, 30, true, "A"}},
    {0, N, {"船名2", 21808, 45, false, "A"}},
    {0, N, {"航次", 16056, 15, false, "A"}},
    {0, Y, {"開航日期", 15697, 0, true, "D"}},
    {0, Y, {"運輸方式", 21811, 0, true, "S/A/P/L"}},
    {0, Y, {"起運地代碼", 21812, 0, true, "KovaPort.AREAPORT_NO"}},
    {0, Y, {"目的地代碼", 21814, 0, true, "KovaPort.AREAPORT_NO"}},
    {0, Y, {"標的物代碼", 21817, 0, true, "KovaGoods.FIELD_CONTAIN"}},
    {0, Y, {"包裝方式", 21818, 0, true, "KovaPack.FIELD_CONTAIN"}},
    {0, N, {"信用狀號碼", 11156, 30, false, "A"}},
    {0, Y, {"條款代碼1", 21821, 0, true, "KovaTerms.CLAUSE_CODE"}},
    {0, N, {"條款代碼2", 21822, 0, false, "KovaTerms.CLAUSE_CODE"}},
    {0, N, {"條款代碼3", 21823, 0, false, "KovaTerms.CLAUSE_CODE"}},
    {0, N, {"條款代碼4", 21824, 0, false, "KovaTerms.CLAUSE_CODE"}},
    {0, N, {"條款代碼5", 21825, 0, false, "KovaTerms.CLAUSE_CODE"}},
    {0, N, {"條款代碼6", 21826, 0, false, "KovaTerms.CLAUSE_CODE"}},
    {0, Y, {"發票號碼", 11142, 40, true, "A"}},
    {0, Y, {"發票幣別", 10012, 0, true, "Currency.Currency"}},
    {0, Y, {"發票金額", 10504, 0, true, "N13.2"}},
    {0, Y, {"保險加成率", 19034, 0, true, "N3.0"}},
    {0, Y, {"保額幣別", 10012, 0, true, "Currency.Currency"}},
    {0, Y, {"保額", 19036, 0, true, "N13.2"}},
    {0, Y, {"保險兌換率", 10000, 0, true, "N9.4"}},
    {0, Y, {"正本", 15686, 0, true, "N2.0"}},
    {0, Y, {"CargoColumns", 21842, 1330, true, "A"}},
    {0, Y, {"條款內容", 21843, 800, true, "A"}},
    {0, Y, {"副本", 15687, 1, true, "A"}},
    {0, Y, {"報關行代號", 21846, 10, true, "A"}},
    {1, Y, {"訊息編號", 15680, 20, true, "A"}},
    {1, Y, {"報關行名稱", 21873, 100, true, "A"}},
    {1, N, {"報關行郵遞區號", 21874, 5, false, "A"}},
    {1, N, {"報關行地址", 21875, 150, false, "A"}},
    {1, N, {"報關行聯絡人", 21876, 50, false, "A"}},
    {1, N, {"報關行電話區碼", 21877, 4, false, "A"}},
    {1, N, {"報關行聯絡電話", 21878, 10, false, "A"}},
    {1, N, {"報關行電話分機", 21889, 6, false, "A"}},
    {1, N, {"報關行傳真電話區碼", 21880, 4, false, "A"}},
    {1, N, {"報關行傳真電話", 21881, 10, false, "A"}},
    {2, Y, {"訊息編號", 15680, 20, true, "A"}},
    {2, Y, {"客戶簡稱", 13090, 10, true, "A"}},
    {2, Y, {"客戶英文名稱", 21850, 100, true, "A"}},
    {2, KovaNeed::Identity12, {"客戶中文名稱", 21851, 100, false, "A"}},
    {2, Y, {"客戶身份別", 21852, 0, true, "1/2/3"}},
    {2, KovaNeed::Identity12, {"統一編號", 21853, 10, false, "A"}},
    {2, N, {"出單聯絡人", 21854, 50, false, "A"}},
    {2, N, {"出單聯絡電話區碼", 21855, 4, false, "A"}},
    {2, N, {"出單聯絡電話", 21856, 10, false, "A"}},
    {2, N, {"出單聯絡電話分機", 21857, 6, false, "A"}},
    {2, N, {"出單傳真電話區碼", 21858, 4, false, "A"}},
    {2, N, {"出單傳真電話", 21859, 10, false, "A"}},
    {2, Y, {"收費聯絡人", 21860, 50, true, "A"}},
    {2, Y, {"收費電話區碼", 21861, 4, true, "A"}},
    {2, Y, {"收費聯絡電話", 21862, 10, true, "A"}},
    {2, N, {"收費電話分機", 21863, 6, false, "A"}},
    {2, N, {"收費傳真電話區碼", 21864, 4, false, "A"}},
    {2, N, {"收費傳真電話", 21865, 10, false, "A"}},
    {2, N, {"收據地址郵遞區號", 21866, 5, false, "A"}},
    {2, N, {"收據地址", 21867, 150, false, "A"}},
    {2, N, {"收費地址郵遞區號", 21868, 5, false, "A"}},
    {2, N, {"收費地址", 21869, 150, false, "A"}},
    {2, N, {"收費公司名稱", 21870, 100, false, "A"}},
    {2, N, {"通訊地址郵遞區號", 21871, 5, false, "A"}},
    {2, N, {"通訊地址", 21872, 150, false, "A"}},
    {2, KovaNeed::Identity1, {"要保人行業別", 21882, 0, false, "KovaInd.DISPLAY_VALUE"}},
    {2, KovaNeed::Identity1, {"行業其他說明", 21883, 128, false, "A"}},
    {2, KovaNeed::Identity2, {"職業", 21884, 0, false, "KovaJob.DISPLAY_VALUE"}},
    {2, KovaNeed::Identity2, {"職業其他說明", 21885, 128, false, "A"}},
    {2, KovaNeed::Identity2, {"職業職稱代碼", 21886, 0, false, "KovaTitle.DISPLAY_VALUE"}},
    {2, Y, {"設立時間或要保人生日", 21887, 0, true, "D"}},
    {2, Y, {"註冊地或國籍", 21888, 0, true, "1/2"}},
    {2, KovaNeed::NationAbroad, {"註冊地或國籍國家代碼", 21889, 0, false, "VYR26.Code"}},
    {2, Y, {"總公司所在地或居住地", 21890, 0, true, "1/2"}},
    {2, KovaNeed::HeadOfficeAbroad, {"總公司所在地或居住地國家代碼", 21891, 0, false, "VYR26.Code"}},
    {2, N, {"保險標的物所在地", 21892, 0, false, "1/2"}},
    {2, KovaNeed::GoodsAbroad, {"保險標的物所在地國家代碼", 21893, 0, false, "VYR26.Code"}},
    {2, KovaNeed::Identity2, {"投保金額與其收入是否相當", 21894, 0, false, "1/2"}},
};

}  // namespace

// Runs the rows of one data mode through a single PartnerFieldCheck and judges by the errors the
// memo then holds. A dataMode outside 0 to 2 matches no row, so no field is tested and no finding
// is added.
bool CheckKOVARules(CheckMemo& memo, const std::string& workFolder, int dataMode, PartnerSender sender) {
  memo.ClearFlags();
  PartnerFieldCheck check(memo, workFolder, "KOVA", sender);
  // The values other rows of the customer's data depend on. They are read
  // before the rows run: the Chinese name, which hangs on the identity, comes
  // before the identity's own row.
  const std::string identity = check.EntryValue(21852), nation = check.EntryValue(21888),
                    headOffice = check.EntryValue(21890), goodsPlace = check.EntryValue(21892);
  for (const KovaRule& row : kKovaRules) {
    if (row.Mode != dataMode) continue;
    // A copy, because the table is const and the outcome of the need is written into Required.
    PartnerFieldRule rule = row.Rule;
    switch (row.Need) {
      case KovaNeed::Yes: rule.Required = true; break;
      case KovaNeed::No: rule.Required = false; break;
      // With identity "2" the entries 21851, 21853, 21884 to 21886 and 21894 become required,
      // while 21882 and 21883 may stay empty. With "3" or no identity none of these is required.
      case KovaNeed::Identity12: rule.Required = identity == "1" || identity == "2"; break;
      case KovaNeed::Identity1: rule.Required = identity == "1"; break;
      case KovaNeed::Identity2: rule.Required = identity == "2"; break;
      // Only the exact text "2" makes the country code required. With "1" or an empty 21888 it may
      // be left out, but a code that is given is still looked up in its table.
      case KovaNeed::NationAbroad: rule.Required = nation == "2"; break;
      case KovaNeed::HeadOfficeAbroad: rule.Required = headOffice == "2"; break;
      case KovaNeed::GoodsAbroad: rule.Required = goodsPlace == "2"; break;
    }
    // Optional entries are passed on too: Check skips an empty one and tests a filled one against
    // its format. A finding does not end the loop, so one run lists the errors of the whole mode.
    check.Check(rule);
  }
  // Check returns nothing, so the verdict is taken from the memo's lines. Warnings are counted but
  // do not fail the run.
  int errors = 0, warnings = 0;
  CountMemoFindings(memo.Lines(), errors, warnings);
  return errors == 0;
}

}  // namespace vyr
