// The HVMR insurance proposals: the generic and Quenby proposals with their
// voyage rules across entries, and the Halvar proposal.
#include "edi/etrade/CheckMemo.h"
#include "edi/etrade/checks/PartnerChecks.h"
#include "edi/etrade/checks/PartnerFieldCheck.h"
#include "edi/etrade/checks/X101Check.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// Which proposals a row of the generic table belongs to.
enum class HVMRVariant { All, Generic, Quenby, QuenbyChange1, QuenbyChange5 };
// When a row must be given beyond its own switch.
enum class HVMRNeed { Table, HolderIsPerson, HolderIsNoPerson, VoyageNotInland, LetterOfCredit };

// One row of the proposal table. Variant decides whether the row runs at all, and Need decides
// whether the Required switch inside Rule is used as written or recomputed from other entries. For
// any Need but Table, the switch in the row is overwritten before the check.
struct HVMRRule {
  HVMRVariant Variant;
  HVMRNeed Need;
  PartnerFieldRule Rule;
};

// Short names keep each table row on one line; kTable means that the Required switch of the row
// stands as written.
constexpr HVMRVariant kAll = HVMRVariant::All, kGeneric = HVMRVariant::Generic, kQuenby = HVMRVariant::Quenby;
constexpr HVMRNeed kTable = HVMRNeed::Table;

// The rows run from top to bottom, so this order is also the order of the checks. An entry may
// appear more than once under different captions or limits: 21816 allows 110 for Quenby but 60 for
// the generic proposal. For a Quenby proposal with change type "1" or "5", entry 15683 is checked
// twice, first as the required original policy number and later as the optional spare one.
const HVMRRule kProposalRules[] = {
    {kAll, kTable, {"訊息編號及申請編號", 15680, 20, true, "A"}},
    {HVMRVariant::QuenbyChange1, kTable, {"原訊息編號及申請編號", 21623, 20, true, "A"}},
    {HVMRVariant::QuenbyChange1, kTable, {"原保單號碼", 15683, 25, true, "A"}},
    {HVMRVariant::QuenbyChange5, kTable, {"原保單號碼", 15683, 25, true, "A"}},
    {kQuenby, kTable, {"異動別", 15681, 0, true, "9/1/5/P"}},
    {kGeneric, kTable, {"異動別", 15681, 0, true, "9/1/5/0"}},
    {kGeneric, kTable, {"保險公司代碼", 21669, 0, true, "insCompany.Code"}},
    {kGeneric, kTable, {"要保人客戶類別", 21651, 0, true, "A/C"}},
    {kGeneric, kTable, {"要保人統編/身份證號", 13100, 0, true, "BanCode"}},
    {kGeneric, HVMRNeed::HolderIsPerson, {"要保人出生日期", 21184, 0, false, "D"}},
    {kGeneric, kTable, {"要保人中文名稱", 13092, 200, true, "A"}},
    {kGeneric, kTable, {"要保人英文名稱", 13096, 160, false, "A"}},
    {kGeneric, kTable, {"要保人通訊地址郵遞區號", 21871, 3, false, "A"}},
    {kGeneric, kTable, {"要保人通訊地址", 21872, 200, true, "A"}},
    {kGeneric, kTable, {"要保人電話", 13104, 30, true, "A"}},
    {kGeneric, HVMRNeed::HolderIsNoPerson, {"要保人代表人", 21180, 120, false, "A"}},
    {kGeneric, kTable, {"要保人與被保險人關係描述", 21652, 60, false, "A"}},
    {kGeneric, kTable, {"收據客戶類別", 21651, 0, true, "A/C"}},
    {kGeneric, kTable, {"收據抬頭中文名稱", 21200, 200, true, "A"}},
    {kGeneric, kTable, {"收據抬頭統編/身份證號", 21654, 0, true, "BanCode"}},
    {kAll, kTable, {"要/被保險人關係", 21550, 0, true, "1/2"}},
    {kAll, kTable, {"被保險人客戶類別", 21651, 0, true, "A/C"}},
    {kAll, kTable, {"被保險人統編/身份證號", 21656, 0, true, "BanCode"}},
    {kAll, HVMRNeed::HolderIsPerson, {"被保險人出生日期", 21184, 0, false, "D"}},
    {kAll, kTable, {"被保險人中文名稱", 21802, 200, false, "A"}},
    {kAll, kTable, {"被保險人英文名稱", 21803, 160, false, "A"}},
    {kAll, kTable, {"被保人通訊地址郵遞區號", 21657, 3, false, "A"}},
    {kAll, kTable, {"被保人通訊地址", 21658, 200, true, "A"}},
    {kAll, kTable, {"被保人電話", 21659, 30, true, "A"}},
    {kAll, HVMRNeed::HolderIsNoPerson, {"被保人代表人", 21660, 120, false, "A"}},
    {kAll, kTable, {"受益人", 19030, 300, false, "A"}},
    {kQuenby, kTable, {"簽單日期", 21622, 0, true, "D"}},
    {kAll, kTable, {"招攬人統編", 13124, 0, true, "BanCode"}},
    {kAll, kTable, {"招攬人中文名稱", 13120, 200, true, "A"}},
    {kAll, kTable, {"招攬人通訊地址郵遞區號", 13121, 5, false, "A"}},
    {kAll, kTable, {"招攬人通訊地址", 13122, 200, true, "A"}},
    {kAll, kTable, {"招攬人電話", 13126, 30, false, "A"}},
    {kAll, kTable, {"提單號碼", 21624, 35, false, "A"}},
    {kAll, kTable, {"MAWB", 16006, 35, false, "A"}},
    {kAll, kTable, {"HAWB", 16008, 35, false, "A"}},
    {kAll, kTable, {"特殊保單", 21626, 1, true, "A"}},
    {kQuenby, kTable, {"起運地代碼", 21671, 0, true, "HVPort.PortCode"}},
    {kQuenby, kTable, {"轉船地代碼", 21674, 0, false, "HVPort.PortCode"}},
    {kQuenby, kTable, {"目的地代碼", 21672, 0, true, "HVPort.PortCode"}},
    {kQuenby, kTable, {"最後目的地代碼", 21673, 0, false, "HVPort.PortCode"}},
    {kGeneric, kTable, {"起運地代碼", 11512, 7, true, "A"}},
    {kGeneric, kTable, {"起運地", 11560, 100, true, "A"}},
    {kGeneric, kTable, {"轉船地代碼", 21628, 7, false, "A"}},
    {kGeneric, kTable, {"轉船地", 15672, 100, false, "A"}},
    {kGeneric, kTable, {"目的地代碼", 11510, 7, true, "A"}},
    {kGeneric, kTable, {"目的地", 11112, 100, true, "A"}},
    {kGeneric, kTable, {"最後目的地代碼", 11508, 7, false, "A"}},
    {kGeneric, kTable, {"最後目的地", 11122, 100, false, "A"}},
    {kAll, kTable, {"航程種類", 21632, 0, true, "HVVoyage.Code"}},
    {kAll, kTable, {"運輸方式", 21634, 0, true, "HVTrans.Code"}},
    {kAll, kTable, {"轉船船名", 21208, 35, false, "A"}},
    {kAll, kTable, {"包裝方式", 21636, 2, true, "A"}},
    {kAll, kTable, {"(母)船名", 16054, 35, true, "A"}},
    {kAll, kTable, {"航次", 16056, 35, false, "A"}},
    {kAll, kTable, {"(母)船期", 15697, 0, false, "D"}},
    {kAll, kTable, {"(子)船名", 21637, 35, false, "A"}},
    {kAll, kTable, {"Invoice No", 11142, 200, false, "A"}},
    {kAll, HVMRNeed::VoyageNotInland, {"貿易條件", 15664, 3, false, "A"}},
    {kAll, kTable, {"L/C No (信用狀號碼)", 11156, 50, false, "A"}},
    {kAll, kTable, {"I/L No(輸出入許可證號)", 21546, 20, false, "A"}},
    {kAll, kTable, {"發票幣別", 10012, 3, true, "A"}},
    {kAll, kTable, {"發票金額", 10504, 0, true, "N15.2"}},
    {kAll, kTable, {"加成成數", 19034, 0, true, "N4.2"}},
    {kAll, kTable, {"保額金額", 19036, 0, true, "N15.2"}},
    {kAll, kTable, {"貨物代碼", 21638, 0, true, "HVGCode.FCode"}},
    {kAll, kTable, {"保險標的物", 21842, 0, true, "A10"}},
    {kAll, kTable, {"標的物狀況", 21640, 0, true, "HVGoods.Code"}},
    {kAll, kTable, {"裝載方式", 21642, 0, true, "HVByWay.Code"}},
    {kQuenby, kTable, {"賠款地/賠款幣別", 21816, 110, false, "A"}},
    {kGeneric, kTable, {"賠款地", 21816, 60, false, "A"}},
    {kGeneric, kTable, {"賠款幣別", 21831, 3, true, "A"}},
    {kGeneric, kTable, {"主險條款代碼", 21663, 20, true, "A"}},
    {kAll, HVMRNeed::LetterOfCredit, {"其他險條款內容", 21646, 1000, false, "A"}},
    {kAll, kTable, {"保單簽名", 21661, 0, true, "Y/N"}},
    {kQuenby, kTable, {"航程文字", 21630, 300, true, "A"}},
    {kQuenby, kTable, {"保單號碼", 21662, 25, true, "A"}},
    {kQuenby, kTable, {"備用保單號碼", 15683, 25, false, "A"}},
    {kQuenby, kTable, {"船名+航次+船期", 21664, 120, true, "A"}},
    {kAll, kTable, {"保單正本份數", 15686, 0, true, "N2.0"}},
    {kAll, kTable, {"保單副本份數", 15687, 0, true, "N2.0"}},
    {kAll, kTable, {"收據正本份數", 21648, 0, true, "N2.0"}},
    {kAll, kTable, {"收據副本份數", 21650, 0, true, "N2.0"}},
    {kAll, kTable, {"經辦備註", 15693, 3000, false, "A"}},
};

// Entries 21665 and 21666 are optional here because either one may be left blank. ReprintRules
// adds the condition that they are not both zero, which a single row cannot express.
const PartnerFieldRule kReprintRules[] = {
    {"保單號碼", 15683, 25, true, "A"},    {"正本份數", 21665, 0, false, "N2.0"},
    {"副本份數", 21666, 0, false, "N2.0"}, {"正本份數文字", 21667, 0, true, "HVOriginal.Code"},
    {"是否補發", 21668, 0, true, "Y/N"},
};

// Halvar rows: the first three always run, the rest unless the proposal
// is cancelled (change type "1").
const PartnerFieldRule kHalvarRules[] = {
    {"保單號碼", 15683, 25, false, "A"},
    {"申請編號", 15680, 25, true, "A"},
    {"異動別", 15681, 0, true, "9/1/5/P"},
    {"出單經辦代碼", 15690, 9, true, "A"},
    {"客戶經手人Email", 15694, 80, true, "A"},
    {"要保人客戶類別", 21651, 0, true, "C"},
    {"要保人統編/身份證號", 13100, 0, true, "BanCode"},
    {"要保人中文名稱", 13092, 200, true, "A"},
    {"要保人英文名稱", 13096, 160, true, "A"},
    {"要保人通訊地址郵遞區號", 21871, 3, true, "A"},
    {"要保人通訊地址", 21872, 200, true, "A"},
    {"要保人電話", 13104, 30, true, "A"},
    {"要保人代表人", 21180, 120, true, "A"},
    {"要保人與被保險人關係", 21550, 0, true, "1/2"},
    {"收據客戶類別", 21651, 0, true, "C"},
    {"收據抬頭統編/身份證號", 21654, 0, true, "BanCode"},
    {"收據抬頭中文名稱", 21200, 200, true, "A"},
    {"被保險人客戶類別", 21651, 0, true, "C"},
    {"被保險人統編/身份證號", 21656, 0, true, "BanCode"},
    {"被保險人中文名稱", 21802, 200, true, "A"},
    {"被保險人英文名稱", 21803, 160, true, "A"},
    {"被保人通訊地址郵遞區號", 21657, 3, true, "A"},
    {"被保人通訊地址", 21658, 200, true, "A"},
    {"被保人電話", 21659, 30, true, "A"},
    {"被保人代表人", 21660, 120, true, "A"},
    {"受益人", 19030, 300, false, "A"},
    {"簽單日期", 21622, 0, true, "D"},
    {"通路業者統一編號", 15660, 0, true, "BanCode"},
    {"通路業者中文名稱", 13120, 200, true, "A"},
    {"通路業者通訊地址郵遞區號", 13121, 3, true, "A"},
    {"通路業者通訊地址", 13122, 200, true, "A"},
    {"通路業者電話", 13126, 30, true, "A"},
    {"通路業者代表人", 21185, 120, true, "A"},
    {"BLNO", 21624, 35, false, "A"},
    {"MAWB", 16006, 35, false, "A"},
    {"HAWB", 16008, 35, false, "A"},
    {"起運地代碼", 11512, 7, true, "A"},
    {"目的地代碼", 11510, 7, true, "A"},
    {"航程文字", 21630, 300, true, "A"},
    {"運輸方式", 21634, 0, true, "HVTrans.Code"},
    {"包裝方式", 21636, 2, true, "A"},
    {"(母)船名", 16054, 35, true, "A"},
    {"航次", 16056, 35, false, "A"},
    {"(母)船期", 15697, 0, true, "D"},
    {"(子)船名", 21637, 35, false, "A"},
    {"船名+航次+船期", 21664, 120, true, "A"},
    {"Invoice No", 11142, 200, false, "A"},
    {"是否有信用狀", 11157, 0, true, "Y/N"},
    {"L/C No(信用狀號碼)", 11156, 50, false, "A"},
    {"I/L No(輸出入許可證號)", 21546, 20, false, "A"},
    {"發票幣別", 10012, 3, true, "A"},
    {"發票金額", 10504, 0, true, "N15.2"},
    {"加成成數", 19034, 0, true, "N5.2"},
    {"保額金額", 19036, 0, true, "N15.2"},
    {"貨物代碼", 21639, 0, true, "HVGoodCode.Code"},
    {"保險標的物", 21842, 0, true, "A10"},
    {"標的物狀況", 21640, 0, true, "HVGoods.Code"},
    {"裝載方式", 21642, 0, true, "HVByWay.Code"},
    {"賠款地", 21816, 60, true, "A"},
    {"賠款幣別", 21831, 3, true, "A"},
    {"是否要兵罷險", 21643, 0, true, "Y/N"},
    {"其他險條款內容", 21646, 1000, false, "A"},
    {"保單簽名", 21661, 0, true, "Y/N"},
    {"保單正本份數", 21667, 0, true, "HVOriginal.Code"},
    {"保單副本份數", 15687, 0, true, "N2.0"},
    {"收據正本份數", 21648, 0, true, "00/01"},
    {"收據副本份數", 21650, 0, true, "N2.0"},
    {"保單單雙面", 21641, 0, true, "Y/N"},
    {"經辦備註", 15693, 3000, false, "A"},
};

// The verdict comes from the memo's lines, because the callers ignore what the single checks
// return. Warnings are counted but do not fail the proposal.
bool FinishPartnerCheck(const CheckMemo& memo) {
  int errors = 0, warnings = 0;
  CountMemoFindings(memo.Lines(), errors, warnings);
  return errors == 0;
}

// Mode 0 is the generic proposal and mode 1 the Quenby one. The two change variants need the mode
// as well: with mode 1 and change "5" the QuenbyChange5 row runs and the QuenbyChange1 rows do
// not, while in mode 0 neither kind runs, whatever the change type is.
bool RowRuns(HVMRVariant variant, int mode, const std::string& change) {
  switch (variant) {
    case HVMRVariant::All: return true;
    case HVMRVariant::Generic: return mode == 0;
    case HVMRVariant::Quenby: return mode == 1;
    case HVMRVariant::QuenbyChange1: return mode == 1 && change == "1";
    case HVMRVariant::QuenbyChange5: return mode == 1 && change == "5";
  }
  // Reached only by a value outside the enum. The switch has no default, so a new variant needs
  // its own case or its rows are silently left out.
  return false;
}

// A finding of the rules across entries, on the entry it names.
void VoyageFinding(PartnerFieldCheck& check, const char* caption, int entry, const char* message,
                   const std::string& data) {
  // Only the message is converted from UTF-8 here. The data is passed on as it is, so a caller
  // that builds it from literals must use Big5 ones, as ReprintRules does.
  check.AddFindingOn(caption, entry, Utf8ToBig5(message), data);
}

// Compares entries with each other, which the single rows cannot do. The rules do not exclude one
// another, so one proposal can collect several findings. The mode matters only to the sailing date
// rule.
void VoyageRules(PartnerFieldCheck& check, int mode) {
  const std::string voyage = check.EntryValue(21632), vessel = check.EntryValue(16054),
                    sailing = check.EntryValue(15697), from = check.EntryValue(11512),
                    to = check.EntryValue(11510), transport = check.EntryValue(21634);
  const std::string declared = "TO BE DECLARED";
  // Applies only when vessel and sailing date are both blank. In mode 0 such a proposal also gets
  // the next finding, since a blank vessel differs from TO BE DECLARED.
  if ((voyage == "I" || voyage == "T") && vessel.empty() && sailing.empty())
    VoyageFinding(check, "(母)船名", 16054, "進口或三角貿易且無船名或船期，船名需填入 TO BE DECLARED !", "");
  // The table leaves the sailing date optional, and this rule makes it necessary unless the vessel
  // is still to be declared. Quenby proposals (mode 1) are exempt.
  if (vessel != declared && sailing.empty() && mode != 1)
    VoyageFinding(check, "(母)船期", 15697, "除船名為 TO BE DECLARED 外，此欄必須填入 !", "");
  // The first two characters of a port code are its country, so TWKNH to JPTYO cannot be an inland
  // voyage. Two blank ports compare equal and give no finding, and substr from position 0 is valid
  // on an empty text.
  if (voyage == "D" && from.substr(0, 2) != to.substr(0, 2))
    VoyageFinding(check, "航程種類", 21632, "選錯航程種類，進出口非同一國家，不可以選內陸運送(D) !", "D");
  // rfind with position 0 is a prefix test. The three rules inside apply only when both ports are
  // in Taiwan; a port counts as main island when IsOffshoreIslandPort does not list it.
  if (from.rfind("TW", 0) == 0 && to.rfind("TW", 0) == 0) {
    const bool fromIsland = IsOffshoreIslandPort(from), toIsland = IsOffshoreIslandPort(to);
    // The inequality is true when exactly one end is an offshore island, where truck and rail
    // cannot cross the sea. TWKNH to TWMZG has an island at both ends and is not caught here.
    if ((transport == "L" || transport == "N") && fromIsland != toIsland)
      VoyageFinding(check, "運輸方式", 21634, "台灣與離島間運輸時，運輸方式不得為卡車、火車 !", transport);
    // Equal ports mean that the goods stay on one island, so TWKNH to TWKNH accepts only transport
    // "L". Two different island ports fall under neither this rule nor the one before.
    if (from == to && transport != "L" && fromIsland)
      VoyageFinding(check, "運輸方式", 21634, "台灣離島內運輸時，運輸方式只可選擇卡車(L) !", transport);
    // With both ends on the main island, a blank voyage type also gets this finding, because only
    // "D" satisfies the rule.
    if (!fromIsland && !toIsland && voyage != "D")
      VoyageFinding(check, "航程種類", 21632, "台灣本島內運輸時，航程種類只可選內陸運送(D) !", voyage);
  }
  // Exports reverse the first rule: the placeholder wanted for an import without a vessel is
  // refused here. Upper-casing first means that a lower-case spelling is caught too.
  if (voyage == "E" && Big5UpperCase(vessel) == declared)
    VoyageFinding(check, "(母)船名", 16054, "出口件船名不應出現 TO BE DECLARED !", vessel);
  // The sailing date gets its own test, so an export with the placeholder in both entries receives
  // two findings.
  if (voyage == "E" && Big5UpperCase(sailing) == declared)
    VoyageFinding(check, "(母)船期", 15697, "出口件船期不應出現 TO BE DECLARED !", sailing);
  // The table keeps the transshipment vessel optional; only combined sea and air transport makes
  // it necessary.
  if (transport == "AS" && check.EntryValue(21208).empty())
    VoyageFinding(check, "轉船船名", 21208, "運輸方式為 AS(空海聯運) 時, 要輸入轉船船名 !", "");
}

// A reprint of a Quenby policy names at least one copy.
void ReprintRules(PartnerFieldCheck& check) {
  // The rows run first, so a malformed copy count is reported by its own row before the two counts
  // are looked at together.
  for (const PartnerFieldRule& rule : kReprintRules) check.Check(rule);
  const std::string originals = check.EntryValue(21665), copies = check.EntryValue(21666);
  // Turns an entry into a number for the zero test only. Blank text and text with anything but
  // digits count as 0, so "02" gives 2 while "-1" gives 0.
  auto count = [](const std::string& text) {
    try {
      // The digit test comes before stoi because stoi alone would accept leading spaces, a sign or
      // trailing letters, reading "2x" as 2.
      return text.find_first_not_of("0123456789") == std::string::npos && !text.empty() ? std::stoi(text) : 0;
    } catch (...) {
      // A run of digits too long for an int makes stoi throw; it then counts as 0 instead of
      // ending the whole check.
      return 0;
    }
  };
  // One count other than zero is enough, so originals "0" with copies "1" passes.
  if (count(originals) != 0 || count(copies) != 0) return;
  // Shows a blank entry as a word, so that the finding tells a missing count from a typed 0.
  auto shown = [](const std::string& text) { return text.empty() ? "空白"_b5 : text; };
  VoyageFinding(check, "正副本份數", 21665, "正本及副本份數不可皆為 0 !",
                "(正本份數："_b5 + shown(originals) + ") (副本份數："_b5 + shown(copies) + ")");
}

// Checks a generic (mode 0) or Quenby (mode 1) proposal: first the table rows of its variant, then
// the voyage rules, and last the reprint rules if they apply. Findings do not stop the run, so the
// user sees them all at once.
bool CheckHVMRProposalRules(CheckMemo& memo, const std::string& workFolder, int mode, PartnerSender sender) {
  PartnerFieldCheck check(memo, workFolder, "HVMR", sender);
  // These entries steer the conditions of other rows, so they are read before the loop and do not
  // depend on where their own rows stand in the table.
  const std::string voyage = check.EntryValue(21632), holder = check.EntryValue(21882),
                    credit = check.EntryValue(11156), change = check.EntryValue(15681);
  for (const HVMRRule& row : kProposalRules) {
    if (!RowRuns(row.Variant, mode, change)) continue;
    // A copy, because Required is changed per proposal while the table is constant and shared by
    // all calls.
    PartnerFieldRule rule = row.Rule;
    switch (row.Need) {
      case HVMRNeed::Table: break;
      // The one holder value decides the rows of both the policyholder and the insured, for the
      // birth date here and the representative below.
      case HVMRNeed::HolderIsPerson: rule.Required = holder == "A"; break;
      // A blank holder class counts as no person, so the representative becomes required and the
      // birth date does not.
      case HVMRNeed::HolderIsNoPerson: rule.Required = holder != "A"; break;
      // A blank voyage type also makes the trade terms required, since only "D" frees them.
      case HVMRNeed::VoyageNotInland: rule.Required = voyage != "D"; break;
      // In mode 0 this gives false even with a letter of credit number, so the extra clauses stay
      // optional for generic proposals.
      case HVMRNeed::LetterOfCredit: rule.Required = mode == 1 && !credit.empty(); break;
    }
    // The trade-facilitation sender's generic proposal names its place of
    // claim always; the single-window sender leaves it optional.
    if (sender == PartnerSender::TradeFacilitation && mode == 0 && rule.Entry == 21816) rule.Required = true;
    check.Check(rule);
  }
  VoyageRules(check, mode);
  // The reprint rules come on top of the full proposal rules for change type "P" and do not
  // replace them.
  if (mode == 1 && change == "P") ReprintRules(check);
  return FinishPartnerCheck(memo);
}

// Checks a Halvar proposal row by row from its own table. The voyage and reprint rules are not
// applied here, and the conditions are tied to entry numbers instead of a Need column.
bool CheckHalvarProposalRules(CheckMemo& memo, const std::string& workFolder, PartnerSender sender) {
  PartnerFieldCheck check(memo, workFolder, "HVMR", sender);
  const std::string change = check.EntryValue(15681), credit = check.EntryValue(11157);
  int index = 0;
  // The loop variable is a copy on purpose, so the lines below can set Required without touching
  // the table.
  for (PartnerFieldRule rule : kHalvarRules) {
    // The index is raised for each row because its test stands first. With change type "1" the
    // rows at index 0, 1 and 2 are checked and the loop ends at index 3. A row inserted among the
    // first three would therefore push one of them out of the check of a cancellation.
    if (index++ >= 3 && change == "1") break;
    // Change types "1" and "5" refer to an existing policy, so they must name its number; for "9"
    // and "P" it stays optional.
    if (rule.Entry == 15683) rule.Required = change == "1" || change == "5";
    if (rule.Entry == 21646) rule.Required = credit == "Y";
    check.Check(rule);
  }
  return FinishPartnerCheck(memo);
}

}  // namespace

// Matches the whole code and is case-sensitive, so a longer or lower-case code is not taken for an
// island.
bool IsOffshoreIslandPort(const std::string& port) {
  for (const char* island : {"TWKNH", "TWMFK", "TWMZG", "TWCMJ", "TWLGM", "TWWOT"})
    if (port == island) return true;
  return false;
}

// Entry point that picks the rule set by the configured mode: 0 generic, 1 Quenby, 2 Halvar. The
// flags are cleared first, so that those of an earlier check do not carry over.
bool CheckHVMRRules(CheckMemo& memo, const std::string& workFolder, int hvmrMode, PartnerSender sender) {
  memo.ClearFlags();
  if (hvmrMode == 0 || hvmrMode == 1) return CheckHVMRProposalRules(memo, workFolder, hvmrMode, sender);
  if (hvmrMode == 2) return CheckHalvarProposalRules(memo, workFolder, sender);
  // A mode no request writer knows would send nothing without a word: the
  // finding names the setting and its value.
  memo.Field = CheckedField{"HVMR", "HVMRMode", "", 0};
  // Field is set just before this call because the memo takes the name of the checked row from it;
  // no PartnerFieldCheck exists on this path to set it.
  memo.AddCheckLine(true, "HVMRMode 的設定值只能是 0、1 或 2 !"_b5, -1, std::to_string(hvmrMode));
  return false;
}

}  // namespace vyr
