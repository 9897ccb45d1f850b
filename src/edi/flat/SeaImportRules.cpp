// The rule set "5105S" of the sea import declaration. Most of its rules are
// those of the air import set under the same number (and through it the sea
// export rules they share); the cases here are the ones the sea declaration
// decides differently.
#include <cstdlib>
#include <string>

#include "common/text/TextOperations.h"
#include "edi/flat/AirRules.h"
#include "edi/flat/RuleOperations.h"
#include "platform/system/DateTime.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

// The Gregorian year of the declaration number's ROC year (characters 5-6)
// read with the declaration-number window: 89 or less is a year after 100.
// 0 when they are no two digits.
int SeaDeclNoYear(const std::string& declNo) {
  const std::string yy = DeclPiece(declNo, 5, 2);
  if (yy.size() != 2 || yy[0] < '0' || yy[0] > '9' || yy[1] < '0' || yy[1] > '9') return 0;
  const int roc = std::atoi(yy.c_str());
  return (roc <= 89 ? roc + 100 : roc) + 1911;
}

bool CheckSeaImportDate(EDICheckContext& c, const std::string& v) {
  const TDateTime date = ParseEDIDate(v);
  if (date == 0) return false;
  const int year = DecodeDate(date).Year;
  if (c.VYR10Code == "2") {
    const int years = DecodeDate(Today()).Year - year;
    if (years >= -1 && years <= 1) return true;
    c.FailureText = "系統日期之年度減去進口日期之年度應等於 0 或 1。"_b5;
    return false;
  }
  if (std::abs(SeaDeclNoYear(c.CurDeclNo) - year) > 1) {
    c.FailureText = "進口日期年度減報單號碼之年度差的絕對值不可大於 1。"_b5;
    return false;
  }
  // The rule names E7 among the types; its message says E4.
  if (DeclTypeIn(c, {"B3", "B7", "D2", "D7", "E7"}) && date != c.CurDeclDate) {
    c.FailureText = "報單類別為 B3, B7, D2, D7, E4，則進口日期應等於報關日期。"_b5;
    return false;
  }
  return true;
}

// The transport mode of a sea import, decided by the office of characters
// 3-4 of the number (1-2 when those are blank).
bool CheckSeaImportTransportMode(EDICheckContext& c, const std::string& v) {
  if (!CheckVYR04Code(c, v)) return false;
  std::string deciding = DeclPiece(c.CurDeclNo, 3, 2);
  if (deciding == "  ") deciding = DeclOffice(c);
  const bool airCargoOffice = TextIn(deciding, {"DT", "BK", "BN"});
  bool passed = true;
  if (airCargoOffice && DeclTypeIn(c, {"E1", "E5"}) &&
      !TextIn(v, {"1", "2", "3", "4", "O", "Q", "45", "41"})) {
    c.FailureText = "判別關區為DT,BK,BN且報單類別為E1,E5,則運輸方式應為1,2,3或4。"_b5;
    passed = false;
  }
  if ((v == "999" && DeclTypeIn(c, {"D2", "D7", "B3", "B7"})) || airCargoOffice ||
      DeclSecondLetter(c) == 'P' || DeclOffice(c) == "BH")
    return passed;
  if (!TextIn(DeclOffice(c), {"BF", "CA", "CB", "CH", "CL"})) {
    if (TextIn(v, {"1", "2", "O", "Q"})) return true;
    c.FailureText = "關別不為BF,CA,CB,CH,CL且報單類別不為D2,D7,B3,B7，則運輸方式應為 1,2。"_b5;
    return false;
  }
  if (TextIn(v, {"3", "4", "45", "41"})) return true;
  c.FailureText = "關別為BF,CA,CB,CH,CL且報單類別不為D2,D7,B3,B7，則運輸方式應為 3,4。"_b5;
  return false;
}

}  // namespace

bool RunSeaImportRule(EDICheckContext& c, int ruleNo, const std::string& v, const std::string& shown) {
  switch (ruleNo) {
    case 2:
      c.CurBrokerBox = v;
      if (c.CurDeclType == "D6" || (c.CurDeclType == "G2" && DeclSecondLetter(c) != 'B')) {
        if (DeclPiece(c.CurDeclNo, 7, 4) == RightChars(v, 3) + DeclPiece(c.CurDeclNo, 1, 1)) return true;
        c.FailureText = "報單號碼第 7 碼至 10 碼應等於報關行箱號加收單關別第 1 碼。"_b5;
        return false;
      }
      return v.size() == 4;
    case 7: c.VYR10Code = v; return LookupCodeTable(c, "VYR10", v);
    case 14: return CheckSeaImportDate(c, v);
    case 22:
    case 23: return true;
    case 31: return CheckSeaImportTransportMode(c, v);
    case 54: return CheckNumberFormat(v, 3, 5);
    case 96:
    case 97: return !(v.empty() && DeclTypeIn(c, {"B6", "B7", "D2", "D8"}));
    case 900:
    case 901: return RunAirImportRule(c, ruleNo, v, shown);
    default: return ruleNo <= 113 ? RunAirImportRule(c, ruleNo, v, shown) : true;
  }
}

}  // namespace vyr
