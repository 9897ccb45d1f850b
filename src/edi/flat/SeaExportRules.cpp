// The rule set "5203S" of the sea export declaration. Most of its rules are
// those of the air export set under the same number; the cases here are the
// ones the sea declaration words or decides differently.
#include "common/declaration/Validators.h"
#include "edi/flat/AirRules.h"
#include "edi/flat/RuleOperations.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

bool IsSeaDeclDigitOrCapital(char ch) { return (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z'); }

// The transport mode of a sea export: 5 for the bonded and processing-zone
// types, else 1, 2, O or Q; the air-cargo offices of BN and BK may also give 3 or 4.
bool CheckSeaExportTransportMode(EDICheckContext& c, const std::string& v) {
  const bool bondedTypes = DeclTypeIn(c, {"B1", "B2", "P1", "P2", "D1", "D3", "D9", "E3", "E7"});
  const bool seaMode = TextIn(v, {"1", "2", "O", "Q"});
  if (bondedTypes ? v == "5" : seaMode) return true;
  const std::string office = DeclOffice(c), second = DeclPiece(c.CurDeclNo, 3, 2);
  if (office == "CS" && second == "CA") {
    if (!seaMode) c.FailureText = "報單號碼第 1, 2 碼為 CS 且 3, 4 碼為 CA, 則運輸方式應為 1 或 2。"_b5;
    return seaMode;
  }
  if (!TextIn(v, {"3", "45", "4", "41"})) return false;
  if (TextIn(office, {"BN", "BK"}) && TextIn(second, {"BF", "CA", "CH", "CL", "BK"})) return true;
  c.FailureText = "報單號碼第 1, 2 碼為 BN, BK 且 3, 4 碼為 BF, CA, CH, CL, BK 則運輸方式應為 3。"_b5;
  return false;
}

}  // namespace

bool RunSeaExportRule(EDICheckContext& c, int ruleNo, const std::string& v, const std::string& shown) {
  auto text = [&](bool passed, const char* utf8) {
    if (!passed) c.FailureText = Utf8ToBig5(utf8);
    return passed;
  };
  auto unitCode = [&] { return LookupCodeTableCut(c, "VYR06", v); };
  const bool za = c.CurPermitNo.rfind("ZA", 0) == 0;
  switch (ruleNo) {
    case 1: return TextIn(v, {"5", "9", "3"});
    case 2:
      c.CurBrokerBox = v;
      if (v.size() != 4) return false;
      // The box test covers D1, D2 and D3 as the rule decides; its message names D9 for D2.
      if (DeclTypeIn(c, {"D1", "D2", "D3"}) && TextIn(DeclPiece(c.CurDeclNo, 10, 1), {"A", "B", "C", "D"}))
        return text(
            DeclPiece(c.CurDeclNo, 7, 3) == v.substr(0, 3),
            "報單類別為 D1,D3,D9 且報單號碼第 10 碼等於 A,B,C,D, 則報單號碼第7碼至9碼應等於報關行箱號。");
      return true;
    case 3: c.CurBrokerStaffID = v; return !v.empty();
    case 5:
      if (!c.CurMasterAWBNo.empty()) return unitCode();
      return text(v.empty(), "提單主號為空白時，總件數單位不可存在。");
    case 12:
      // A port outside Taiwan fails with the rule's own text.
      if (!LookupCodeTable(c, "Port", v)) return false;
      return !DeclTypeIn(c, {"B1", "B2", "P1", "P2", "D1", "D3", "D9", "E3", "E7"}) || v.substr(0, 2) == "TW";
    case 9:
      if (!LookupCodeTable(c, "VYR26", v)) return false;
      if (DeclTypeIn(c, {"B1", "B2", "P1", "P2", "D1", "D3", "D9", "E3", "E7"}))
        return text(v == "TW", "報單類別為 B1, B2, P1, P2, D1, D3, D9, E3, E7 則目的地代碼需為 TW。");
      return true;
    case 10:
      if (!v.empty()) return IdentifyPartyID(c, c.BuyerIDKind, "TW", "買方"_b5, v);
      c.BuyerIDKind.clear();
      return !DeclTypeIn(c, {"B1", "B2", "P1", "P2", "D1", "D3", "D9", "E3"});
    case 13: return CheckSeaExportTransportMode(c, v);
    case 14: return LookupCodeTable(c, "VYR10", v);
    case 20: return !v.empty() && unitCode();
    case 29:
      if (za && v.empty()) return false;
      return v.empty() || unitCode();
    case 34:
      if (za && v.empty()) return text(false, "為紡拓會簽證時，不可為空白。");
      return v.empty() || v.size() == 8;
    case 39: return v.empty() || unitCode();
    // The sea declaration may leave the exchange rate blank.
    case 41: return v.empty() || CheckRule5203A041(c, v);
    case 57: return v.empty() || LookupCodeTable(c, "Port", v);
    case 58: {
      bool passed = CheckFlatDeclNo(c, v);
      if (passed && DeclPiece(v, 3, 2) == DeclPiece(v, 1, 2))
        passed = text(false, "第 3, 4 碼不能與 1, 2 碼相同。");
      if (passed)
        for (char ch : DeclPiece(v, 7, 8)) passed = passed && IsSeaDeclDigitOrCapital(ch);
      c.CurDeclNo = v;
      return passed;
    }
    case 59: {
      if (!DeclTypeIn(c, {"B8", "E6", "G3", "P5"}))
        return text(v.empty(), "報單類別非 B8, E6, G3, P5 時, 原報單號碼不可存在。");
      if (!v.empty()) {
        const bool passed = CheckFlatDeclNo(c, v);
        c.OrigDeclSeen = c.OrigDeclSeen || passed;
        return passed;
      }
      // Only the first blank row of the declaration is reported.
      if (c.OrigDeclSeen) return true;
      c.OrigDeclSeen = true;
      return text(false, "報單類別為 B8, E6, G3, P5 時, 原報單號碼不可為空白。");
    }
    case 61: return v.empty();
    case 70: return !(v.empty() && DeclTypeIn(c, {"B8", "B9", "D4", "D5"}));
    // The bonded-warehouse and exporter numbers are the air set's rules 90 to 92.
    case 88:
    case 89:
    case 90: return RunAirExportRule(c, ruleNo + 2, v, shown);
    case 91:
    case 92: return !v.empty();
    case 900:
    case 901: return RunAirExportRule(c, ruleNo, v, shown);
    default: return ruleNo <= 92 ? RunAirExportRule(c, ruleNo, v, shown) : true;
  }
}

}  // namespace vyr
