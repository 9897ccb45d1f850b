// The rule sets "5301A" and "5301S" of the transit declaration in its air and
// sea forms. The twins number their fields differently: the same rule number
// is not the same field.
#include <cstdlib>

#include "common/declaration/Containers.h"
#include "common/declaration/Validators.h"
#include "edi/flat/AirRules.h"
#include "edi/flat/RuleOperations.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

bool IsTransitCapital(char ch) { return ch >= 'A' && ch <= 'Z'; }

// The identity kind a party number shows: a personal ID "174", a business
// ID "186", two capitals in front of a longer number "187". False for any
// other number, with a message for those longer than two characters.
bool FindTransitPartyKind(EDICheckContext& c, const std::string& v, std::string& kind) {
  // Cleared first because the sea rule 13 passes ExporterIDKind itself: a bad number must not
  // leave the kind of an earlier party for rule 14.
  kind.clear();
  // The first match wins. A 10-character value that is no personal ID can still become "187" when
  // it starts with two capitals; what follows them is not tested here, unlike in IdentifyPartyID.
  if (v.size() == 10 && CheckPersonalIDNo(v))
    kind = "174";
  else if (v.size() == 8 && CheckBusinessIDNo(v))
    kind = "186";
  else if (v.size() > 2 && IsTransitCapital(v[0]) && IsTransitCapital(v[1]))
    kind = "187";
  else if (v.size() > 2)
    c.FailureText = "護照號碼或其他號碼的前 1, 2 碼，需為英文字母。"_b5;
  // An empty value or one of 1 or 2 characters fails without setting a text.
  return !kind.empty();
}

// A number greater than 0 read as written; a text that is no number fails.
bool IsPositiveTransitNumber(const std::string& v) {
  if (v.empty()) return false;
  char* end = nullptr;
  const double number = std::strtod(v.c_str(), &end);
  // strtod must reach the end of the text, so "12kg" fails although it begins with a number.
  return *end == '\0' && number > 0;
}

// Names the expected kind only when one is known; passed is handed back unchanged.
bool TransitKindMessage(EDICheckContext& c, bool passed, const std::string& kind) {
  if (!passed && !kind.empty()) c.FailureText = "統一編號辨識碼需為 "_b5 + kind + " 。"_b5;
  return passed;
}

}  // namespace

bool RunAirTransitRule(EDICheckContext& c, int ruleNo, const std::string& v, const std::string& shown) {
  auto code = [&](const char* table) { return LookupCodeTable(c, table, v); };
  switch (ruleNo) {
    case 1:
    case 4: return v.empty() || CheckFlatDeclNo(c, v);
    case 2:
    case 14: return ParseEDIDate(v) != 0;
    case 3: return v == "5" || v == "9";
    case 7: return IsPositiveTransitNumber(v);
    case 8: return LookupCodeTableCut(c, "VYR06", v);
    case 9: return code("Port");
    case 10: return code("VYR43");
    // VYR43 is asked only when Port does not pass, and an unfilled Port table already passes with
    // its note.
    case 11: return code("Port") || code("VYR43");
    case 17: return LookupCodeTable(c, "VYR28", v, "IATA");
    case 18: return TextIn(Big5UpperCase(v), {"Y", "N", ""});
    // The box is stored before its length is judged, so a refused value stays in the context too.
    case 19: c.CurBrokerBox = v; return v.size() > 2;
    case 20: c.CurBrokerStaffID = v; return !v.empty();
    // Rule 21 must run before rule 22: it stores the stated kind that the party number is compared
    // with.
    case 21: c.ExporterIDKind = v; return !v.empty();
    case 22: {
      // A local kind is used so that finding the number's own kind does not overwrite the stated
      // one in ExporterIDKind.
      std::string kind;
      if (!FindTransitPartyKind(c, v, kind)) return false;
      return TransitKindMessage(c, kind == c.ExporterIDKind, kind);
    }
    case 25:
    case 27:
    case 29:
    case 30:
    case 31:
    case 32:
    case 35: return !v.empty();
    case 33: return CheckRule5203A018(c, v);
    // CheckNumberFormat passes a blank value and does not look at the sign, so the other two tests
    // are needed. "1234567890.5" passes; "0" is not positive and "0.25" has a decimal too many.
    case 34: return !v.empty() && CheckNumberFormat(v, 10, 1) && IsPositiveTransitNumber(v);
    case 36: return CheckMasterAWBNo(c, v);
    case 37:
      if (CheckFiveCharCode(v)) return true;
      c.FailureText = "應該用五個數字或英文大寫的值。"_b5;
      return false;
    case 900:
    case 901: return RunGenericRule(c, ruleNo, v, shown);
    default: return true;
  }
}

bool RunSeaTransitRule(EDICheckContext& c, int ruleNo, const std::string& v, const std::string& shown) {
  auto code = [&](const char* table) { return LookupCodeTable(c, table, v); };
  switch (ruleNo) {
    case 1:
    // The number is required here, while the air rules 1 and 4 let a blank one pass.
    case 33: return CheckFlatDeclNo(c, v);
    case 2: return v == "5" || v == "9";
    case 3: return v == "T1" || v == "T2";
    case 4: return code("Port") || code("VYR43");
    case 5: return code("Port");
    case 6: return code("VYR43");
    case 7:
    case 36: return ParseEDIDate(v) != 0;
    // The message type is fixed to "T" instead of being read from PairIEType as the generic rule
    // 102 does.
    case 8: return LookupDeclTypeCode("T", v);
    case 9:
    case 10:
    case 11: return TextIn(Big5UpperCase(v), {"Y", "N", ""});
    case 12: c.CurBrokerBox = v; return v.size() == 4;
    // The order is the reverse of the air set: the number comes first and its kind is kept in
    // ExporterIDKind, then rule 14 compares the stated kind with it. After a valid business ID,
    // rule 14 accepts only "186".
    case 13: return FindTransitPartyKind(c, v, c.ExporterIDKind);
    case 14:
      // Without the test for an empty kind, a blank value would match the cleared kind that a
      // failed rule 13 leaves.
      return TransitKindMessage(c, !c.ExporterIDKind.empty() && v == c.ExporterIDKind, c.ExporterIDKind);
    case 15: return code("VYR2930");
    case 16: c.CurBrokerStaffID = v; return !v.empty();
    case 18:
    case 19:
    case 20:
    case 27:
    case 28:
    case 29:
    case 30: return !v.empty();
    case 21:
    case 35: return LookupCodeTableCut(c, "VYR06", v);
    case 22: return !v.empty() && CheckNumberFormat(v, 10, 1) && IsPositiveTransitNumber(v);
    // Four decimals are allowed here, so "0.0001" passes while "0.00015" does not.
    case 23: return !v.empty() && CheckNumberFormat(v, 9, 4) && IsPositiveTransitNumber(v);
    case 24: return CheckRule5203A062(c, v);
    case 25: return CheckRule5203A052(c, v);
    case 26: return CheckRule5203A053(c, v);
    case 34: return IsPositiveTransitNumber(v);
    case 37: return v.empty() || code("Port");
    case 900:
    // The format and not-blank rules come from the generic set; rule 900 reads its width from
    // FieldFormat, which must belong to the current field.
    case 901: return RunGenericRule(c, ruleNo, v, shown);
    default: return true;
  }
}

}  // namespace vyr
