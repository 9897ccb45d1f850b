// The rule set "5203A" of the air export declaration. Rules that several
// sets share are named CheckRule5203A and their number; the rest are cases
// of the dispatcher.
#include <cmath>
#include <cstdlib>

#include "common/Global.h"
#include "common/dates/DateFormats.h"
#include "common/declaration/Containers.h"
#include "common/declaration/ExchangeRates.h"
#include "common/declaration/Validators.h"
#include "common/text/QuantityTexts.h"
#include "edi/flat/AirRules.h"
#include "edi/flat/RuleOperations.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/system/DateTime.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// Company rows of the broker box (and staff code), of the current VAN
// account where the table keeps rows per account.
bool CompanyHasBroker(const std::string& box, const std::string* staff) {
  // A database error ends in false, the same answer as no matching row, so rules 2 and 3 then
  // refuse the value.
  try {
    Query query;
    // Each optional condition is added under the same test that later binds its parameter. The two
    // must change together, or the query would run with a placeholder unbound or a value bound to
    // no placeholder.
    std::string sql = "SELECT COUNT(*) AS `CNT` FROM `Company` WHERE `BrokerBox` = :Box";
    if (staff) sql += " AND `BrokerID` = :ID";
    if (Global.CompanyHasVanId) sql += " AND `VANID` = :VAN";
    query.SetSQL(sql);
    query.ParamByName("Box").SetAsString(box);
    if (staff) query.ParamByName("ID").SetAsString(*staff);
    if (Global.CompanyHasVanId) query.ParamByName("VAN").SetAsString(Global.VANID);
    query.Open();
    return query.FieldByName("CNT").AsInteger() > 0;
  } catch (const DbError&) {
    return false;
  }
}

bool IsDigitOrCapital(char ch) { return (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z'); }

// D3 goods moved between bonded warehouses: the second letter B and no
// earlier declaration number.
bool IsD3Transfer(const EDICheckContext& c) {
  return c.CurDeclType == "D3" && DeclSecondLetter(c) == 'B' && c.EY54Blank;
}

// The state kept for a field that other checks may consult. A refused value gives "error" even
// when it is blank, so "space" means a blank that was allowed.
std::string StateOf(bool passed, const std::string& value) {
  return !passed ? "error" : value.empty() ? "space" : "data";
}

// Tests the form for rule 8. A number that does not begin with B, C or D passes untested, whereas
// rule 11 refuses it. DeclPiece counts from 1, so in "BA123" the piece at 3 of length 3 is "123".
bool SupervisionNoForm(EDICheckContext& c, const std::string& value) {
  if (value.empty() || (value[0] != 'B' && value[0] != 'C' && value[0] != 'D')) return true;
  long n = 0;
  if (ReadWholeNumber(DeclPiece(value, 3, 3), n)) return true;
  c.FailureText = "監管編號第一碼為 B, C, D 者, 第三碼至五碼應為數字。"_b5;
  return false;
}

// Returns the verdict unchanged and writes the message just on failure, so an earlier FailureText
// stays in place when the rule passes. The text must already be Big5, unlike the one given to the
// text helper in RunAirExportRule.
bool ExportRuleText(EDICheckContext& c, bool passed, const std::string& text) {
  if (!passed) c.FailureText = text;
  return passed;
}

}  // namespace

// True when the trimmed text is one whole decimal number. Blank text leaves number untouched,
// while "12A" returns false with number already set to 12, so callers must go by the result and
// not by the number.
bool ReadWholeNumber(const std::string& text, long& number) {
  const std::string t = Trim(text);
  if (t.empty()) return false;
  char* end = nullptr;
  number = std::strtol(t.c_str(), &end, 10);
  // strtol stops at the first character it cannot use; reaching the terminator proves that the
  // whole text was read.
  return *end == '\0';
}

// Reads a number that may have text around it, dropping the prefix and suffix. The number is set
// to 0 first, which lets rules 24 and 54 ignore the result and simply test for a value above zero.
bool ReadRuleNumber(const std::string& text, double& number) {
  std::string prefix, suffix;
  number = 0;
  return SplitNumberText(text, prefix, number, suffix);
}

// Item numbers must rise by one. The number read becomes the new base even when it is refused, so
// a gap is reported once: after item 1, a 3 fails (2 was expected), and a following 4 passes.
bool CheckRule5203A018(EDICheckContext& c, const std::string& value) {
  long n = -1;
  // Undoes a partial read such as the 12 of "12A", so that unreadable text cannot match the
  // expected number.
  if (!ReadWholeNumber(value, n)) n = -1;
  const bool passed = n == c.CurrentItemNo + 1;
  c.CurrentItemNo = static_cast<int>(n);
  return passed;
}

// Dots and hyphens are dropped before the check, so "1234.56" is tested as "123456". The stripped
// code is kept for the unit check of rule 21, which must therefore come after this rule for the
// same item.
bool CheckRule5203A019(EDICheckContext& c, const std::string& value) {
  std::string code;
  for (char ch : value)
    if (ch != '.' && ch != '-') code += ch;
  const bool passed = CheckFullCCCode(code);
  // The marker replaces the code of the previous item, so rule 21 cannot compare this item's unit
  // with that of another tariff code.
  c.CurTariffCode = passed ? code : "CCNotFound";
  return passed;
}

// Compares the unit with the one belonging to the tariff code. A code that is not in the table, or
// one that has no statistical unit, sets no demand and passes.
bool CheckRule5203A021(EDICheckContext& c, const std::string& value) {
  if (!LookupCodeTable(c, "CCCode", c.CurTariffCode, "CCCode")) return true;
  return c.CurStatUnit.empty() || value == c.CurStatUnit;
}

// Net weight must be above zero and no more than the gross weight that rule 54 stored, so rule 54
// has to run first. With a gross weight of 100, a net weight of 100 passes and 100.5 fails.
bool CheckRule5203A024(EDICheckContext& c, const std::string& value) {
  double net = 0;
  ReadRuleNumber(value, net);
  // -1 is the mark rule 54 leaves for a gross weight that was not above zero; without this test
  // the net weight would be blamed instead.
  if (c.CurGrossWeight == -1) return ExportRuleText(c, false, "總毛重不對，所以無法檢查。"_b5);
  if (net <= 0) return ExportRuleText(c, false, "總淨重要大於零。"_b5);
  return ExportRuleText(c, net <= c.CurGrossWeight, "總淨重應小於或等於總毛重。"_b5);
}

// Stores the permit number for the rules that depend on it: 29, 32, 34 and 75. The check digit is
// tested just for 14-character numbers with one of the listed prefixes; other numbers pass as they
// are.
bool CheckRule5203A026(EDICheckContext& c, const std::string& value) {
  c.CurPermitNo = value;
  if (value.size() != 14) return true;
  if (TextIn(value.substr(0, 2), {"AG", "EP", "EN", "EK", "ET", "FT", "IA", "IB", "IC"}))
    return CheckPrefixedCheckDigitNo(c, value);
  return true;
}

// Checks the form of the exchange rate, then compares it with the rate on file for the header
// currency and declaration date. Rule 4 must have stored that date before.
bool CheckRule5203A041(EDICheckContext& c, const std::string& value) {
  if (value.empty() || !CheckNumberFormat(value, 3, 5)) return false;
  const std::string date = DateToDisplayText(c.CurDeclDate);
  std::string rate;
  try {
    rate = ExchangeRateOnDate(Global.IEType, c.HeaderCurrency, c.CurDeclDate);
  } catch (const DbError&) {
    // A failed query is treated like a day without a rate: the rule fails with the message that
    // none was found.
    rate.clear();
  }
  if (rate.empty()) return ExportRuleText(c, false, "找不到 "_b5 + date + " 的外幣匯率。"_b5);
  double given = 0, expected = 0;
  // A rate or value that cannot be read leaves the rule passed after its form test.
  if (!ReadRuleNumber(value, given) || !ReadRuleNumber(rate, expected)) return true;
  // The rates are compared as numbers with a tiny tolerance, so "30.5" and "30.50" agree although
  // their texts differ.
  return ExportRuleText(c, std::fabs(given - expected) < 1e-9, "外幣匯率不對，應為 "_b5 + rate + "。"_b5);
}

// The month may be blank just when the bonded reference number is blank too. Rule 50 stores that
// number and must run before this one for the same item.
bool CheckRule5203A049(EDICheckContext& c, const std::string& value) {
  if (value.empty())
    return ExportRuleText(c, c.BondedRefNo.empty(), "保稅貨物交易對方參考編號存在時，不可為空白。"_b5);
  long month = 0;
  return ReadWholeNumber(value, month) && month >= 1 && month <= 12;
}

// The reference is stored before it is judged, so rule 49 sees this item's value, blank or not. A
// blank is accepted when EY56Blank and EY58Blank are both set.
bool CheckRule5203A050(EDICheckContext& c, const std::string& value) {
  c.BondedRefNo = value;
  return !value.empty() || (c.EY56Blank && c.EY58Blank);
}

// The container kind is required as soon as rule 62 has stored a container number; a kind given
// without a number is still looked up.
bool CheckRule5203A052(EDICheckContext& c, const std::string& value) {
  if (value.empty())
    return ExportRuleText(c, c.CurContainerNo.empty(), "有貨櫃號碼則貨櫃種類不可為空白。"_b5);
  return LookupCodeTable(c, "VYR37", value);
}

bool CheckRule5203A053(EDICheckContext& c, const std::string& value) {
  if (value.empty())
    return ExportRuleText(c, c.CurContainerNo.empty(), "有貨櫃號碼則貨櫃裝運方式不可為空白。"_b5);
  return LookupCodeTable(c, "VYR36", value);
}

// Stores the gross weight for rule 24, with -1 standing for one that is zero, negative or
// unreadable.
bool CheckRule5203A054(EDICheckContext& c, const std::string& value) {
  double gross = 0;
  ReadRuleNumber(value, gross);
  c.CurGrossWeight = gross > 0 ? gross : -1;
  return ExportRuleText(c, gross > 0, "總毛重應大於零。"_b5);
}

// The number is stored even when its check fails, so rules 52 and 53 still ask for the kind and
// loading mode of that container.
bool CheckRule5203A062(EDICheckContext& c, const std::string& value) {
  c.CurContainerNo = value;
  return value.empty() || CheckContainerNo(false, value);
}

bool CheckRule5203A063(EDICheckContext&, const std::string& value) {
  return value.empty() || CheckTwoLettersEightDigits(value);
}

// The value is three characters of an airline code followed by a four-character whole number,
// seven in all. The airline must also be the one that the first three characters of the master air
// waybill number stand for in VYR28, so rule 60 has to run first.
bool CheckRule5203A089(EDICheckContext& c, const std::string& value) {
  long serial = 0;
  if (value.size() != 7 || !LookupCodeTable(c, "VYR28", value.substr(0, 3), "IATA") ||
      !ReadWholeNumber(value.substr(3), serial))
    return false;
  std::string iata;
  try {
    Query query;
    query.SetSQL("SELECT `IATA` FROM `VYR28` WHERE `Code` = :Code");
    query.ParamByName("Code").SetAsString(c.CurMasterAWBNo.substr(0, 3));
    query.Open();
    if (!query.IsEmpty()) iata = Trim(query.FieldByName("IATA").AsString());
  } catch (const DbError&) {
    iata.clear();
  }
  // An airline that was not found, or a query that failed, leaves iata empty, and the rule then
  // fails with the mismatch message.
  return ExportRuleText(c, !iata.empty() && iata == value.substr(0, 3),
                        "航空公司的代碼和 MAWB 的前三碼不合。"_b5);
}

// Runs one rule on one field and returns whether it passed. Many cases store their value in the
// context for later rules, so the order in which rules are run is part of the check: 2 before 3
// and 58, 58 before 7, and 60 before 5, 23, 76 and 89. Where a case stores a value before
// returning, keep it so, or later rules would read the value of an earlier field.
bool RunAirExportRule(EDICheckContext& c, int ruleNo, const std::string& v, const std::string&) {
  const std::string upper = Big5UpperCase(v);
  auto code = [&](const char* table) { return LookupCodeTable(c, table, v); };
  // The messages in this function are UTF-8 literals, converted to Big5 here when the rule fails.
  auto text = [&](bool passed, const char* utf8) {
    if (!passed) c.FailureText = Utf8ToBig5(utf8);
    return passed;
  };
  // Taken from the permit number as it stood before this call, so rule 26 must come before rules
  // 29, 32 and 34 of the same item.
  const bool za = c.CurPermitNo.rfind("ZA", 0) == 0;
  long whole = 0;
  switch (ruleNo) {
    case 61:
    case 68: return true;
    case 71:
    case 84:
    case 85:
    case 86:
    case 87:
    case 93:
    case 94: return !v.empty();
    case 1: return v == "5" || v == "9";
    case 6:
    case 81:
    case 82: return TextIn(upper, {"Y", "N", ""});
    case 80:
    // A blank counts as N and passes, the same outcome as in the group above.
    case 83: return TextIn(upper.empty() ? "N" : upper, {"Y", "N"});
    case 33: return v.size() == 15 || v.empty();
    case 13: return text(TextIn(v, {"3", "4", "5", "41", "45"}), "運輸方式應為 3, 4, 5 之一。");
    case 14: return v.empty() || code("VYR10");
    case 16: return v.empty() ? text(false, "幣別不可為空白") : code("VYR27");
    case 20: return LookupCodeTableCut(c, "VYR06", v);
    case 28: return v.empty() || code("VYR19");
    case 39: return v.empty() || code("VYR06");
    case 42: return v.empty() || code("VYR27");
    case 57: return v.empty() ? text(false, "輸出口岸為必要欄位，不可為空白。") : code("Port");
    case 30: return CheckNumberFormat(v, 1, 4);
    case 31:
    case 37: return CheckNumberFormat(v, 10, 0);
    // The blank test stands apart because rules 35 and 36 require a value, whatever the format
    // check makes of an empty one.
    case 35: return !v.empty() && CheckNumberFormat(v, 9, 1);
    case 36: return !v.empty() && CheckNumberFormat(v, 9, 4);
    case 38: return CheckNumberFormat(v, 9, 4);
    case 40: return CheckNumberFormat(v, 12, 0);
    case 43: return CheckNumberFormat(v, 12, 2);
    case 44:
    case 45:
    case 46:
    case 47: return CheckNumberFormat(v, 10, 2);
    case 59: return text(v.size() == 14 || v.empty(), "原報單號碼的長度只能是 14 位。");
    case 63: return CheckRule5203A063(c, v);
    case 67: return v.empty() || CheckBusinessIDNo(v);
    // Without a permit number the field must be blank; with one it must be a whole number.
    case 75: return v.empty() ? c.CurPermitNo.empty() : ReadWholeNumber(v, whole);
    case 76: return !c.CurMasterAWBNo.empty() || v.empty();
    // Payment method 2, stored by rule 51, makes this field compulsory, as it does for rules 55
    // and 56.
    case 74: return !v.empty() || c.CurPayMethod != "2";
    case 88: return CheckMasterAWBNo(c, v);
    case 96: return text(CheckFiveCharCode(v), "應該用五個數字或英文大寫的值。");
    case 900: return CheckNumberByFormatText(c, v, c.FieldFormat);
    case 901: return CheckNotBlank(c, v);

    case 2:
      // Kept before the tests, since rule 3 pairs the staff code with this box and rule 58 looks
      // for it inside the declaration number.
      c.CurBrokerBox = v;
      if (v.size() != 3 && v.size() != 4) return text(false, "報關行箱號的長度不對。");
      return text(CompanyHasBroker(v, nullptr), "報關行箱號不在公司基本資料內。");
    case 3:
      c.CurBrokerStaffID = v;
      if (v.empty()) return false;
      return text(CompanyHasBroker(c.CurBrokerBox, &v),
                  "專責報關人員代號不在公司基本資料內或和報關行箱號沒有對應。");
    case 4: {
      c.CurDeclDate = ParseEDIDate(v);
      // A date of 0 stands for one that could not be read and is refused before any year is worked
      // out from it.
      if (c.CurDeclDate == 0) return false;
      const int years = DecodeDate(Today()).Year - DecodeDate(c.CurDeclDate).Year;
      return text(years >= -1 && years <= 1, "系統日期之年度減去報關日期之年度應等於 0 或 1。");
    }
    case 7: {
      const bool found = LookupDeclTypeCode("E", v);
      bool passed = found;
      if (found && DeclTypeIn(c, {"B1", "B2", "D1", "D3", "D9", "E3", "E7", "P1", "P2"})) {
        if (!LookupDeclTypeCode("E", DeclPiece(c.CurDeclNo, 3, 2))) {
          passed = text(false, "報單類別為 B1,B2,D1,D3,D9,E3,E7,P1,P2, 則報單號碼 3,4 碼需為報單類別。");
        } else if (c.CurDeclType == "B1") {
          passed = text(DeclSecondLetter(c) == 'B', "報單類別為 B2, 則報單號碼第 2 碼應為 B。");
        } else if (DeclTypeIn(c, {"P1", "P2"})) {
          passed = text(DeclOffice(c) == "CS", "報單類別為 P1, P2 則報單號碼第 1, 2 碼應為 CS。");
        } else if (DeclTypeIn(c, {"E3", "E7"})) {
          passed =
              text(TextIn(DeclOffice(c), {"BK", "BN", "DT"}), "報單類別為 E3, E7 則收單關別應為 BK,BN,DT。");
        }
      }
      // Stored whether it passed or not, because many of the rules below choose their conditions
      // by declaration type.
      c.CurDeclType = v;
      return passed;
    }
    case 8:
      // A blank is refused for B8 and B9, and for B2 when the second letter of the declaration
      // number is B.
      if (v.empty()) {
        if (DeclTypeIn(c, {"B8", "B9"})) return false;
        return text(!(c.CurDeclType == "B2" && DeclSecondLetter(c) == 'B'),
                    "報單類別為 B2, 且報單號碼第二碼為 B. 則不可為空白。");
      }
      return SupervisionNoForm(c, v);
    case 9:
      // Rule 10 identifies the buyer by this country, so it is stored before the lookup can fail.
      c.BuyerCountry = v;
      if (v.empty() || !code("VYR26")) return false;
      if (DeclTypeIn(c, {"B1", "B2", "P1", "P2", "D1", "D3", "D9", "E3", "E7"}))
        return text(v == "TW", "報單類別為 B1, B2, P1, P2, D1, D3, D9, E3, E7 時, 必須為 TW.");
      return true;
    case 10:
      if (!v.empty()) return IdentifyPartyID(c, c.BuyerIDKind, c.BuyerCountry, "買方"_b5, v);
      // Clears the kind left by an earlier buyer; rule 73 then accepts a blank identifier code and
      // nothing else.
      c.BuyerIDKind.clear();
      return !DeclTypeIn(c, {"B1", "B2", "P1", "P2", "D1", "D3", "D9", "E3"});
    case 11:
      if (!v.empty()) {
        if (v[0] != 'B' && v[0] != 'C' && v[0] != 'D') return false;
        return text(ReadWholeNumber(DeclPiece(v, 3, 3), whole),
                    "監管編號第一碼為 B, C, D 者, 第三碼至五碼應為數字。");
      }
      // These types cannot do without a supervision number: B2 and D3 when the declaration
      // number's second letter is B, and B1, E7 and P2 in any case.
      if ((DeclTypeIn(c, {"B2", "D3"}) && DeclSecondLetter(c) == 'B') || DeclTypeIn(c, {"B1", "E7", "P2"}))
        return false;
      // Uses the storage place kept by rule 17. For type D4 and a place whose fifth character is
      // D, a blank supervision number is refused.
      if (DeclTypeIn(c, {"D1", "D3", "D4", "D5"}) && DeclPiece(c.CurStoragePlace, 5, 1) == "D")
        return text(false, "報單類別為 D1,D3,D4,D5 且存放處所第 5 碼為 D, 則監管編號不可為空白。");
      return true;
    case 12:
      if (!code("Port")) return false;
      if (DeclTypeIn(c, {"B1", "B2", "P1", "P2", "D1", "D3", "D9", "E3", "E7"}))
        return text(v.substr(0, 2) == "TW", "報單類別為 B1,B2,P1,P2,D1,D3,D9,E3,E7 則目的地代碼需為 TW。");
      return true;
    case 48: return IdentifyPartyID(c, c.ExporterIDKind, "TW", "賣方"_b5, v);
    case 51: {
      const bool passed = v.empty() || LookupPayMethodCode("E", v);
      c.CurPayMethod = v;
      return passed;
    }
    case 58: {
      // The tests run from the general form to the serial, and each one is skipped once another
      // has failed, so the first message is the one that stays.
      bool passed = CheckFlatDeclNo(c, v);
      if (passed && DeclPiece(v, 3, 2) == DeclPiece(v, 1, 2))
        passed = text(false, "第 3, 4 碼不能與 1, 2 碼相同。");
      if (passed) {
        const std::string tail = DeclPiece(v, 7, 8);
        for (char ch : tail) passed = passed && IsDigitOrCapital(ch);
      }
      // Characters 7 to 9 must be the broker's box or 800. A box may have four characters, so just
      // its first three are compared.
      if (passed && DeclPiece(v, 7, 3) != c.CurBrokerBox.substr(0, 3) && DeclPiece(v, 7, 3) != "800")
        passed = text(false, "報單號碼內的報關行箱號不正確或不為 800。");
      // Characters 10 to 14 are either all a number, or a listed letter and a four-character
      // number: "01234" passes at once, "A0123" passes by its letter and "0123", and "Z0123" fails
      // on the letter.
      if (passed && !ReadWholeNumber(DeclPiece(v, 10, 5), whole)) {
        // Searching for an empty string succeeds at position 0, so a missing character would count
        // as a listed letter without the separate blank test.
        if (std::string("ABCDIKLNOST").find(DeclPiece(v, 10, 1)) == std::string::npos ||
            DeclPiece(v, 10, 1).empty())
          passed = text(false, "報單號碼內的英文字母不正確(加工出口區轉空運出口)。");
        else if (!ReadWholeNumber(DeclPiece(v, 11, 4), whole))
          passed = text(false, "報單號碼內的序號不正確。");
      }
      c.CurDeclNo = v;
      return passed;
    }
    // Stored even when refused; rules 5, 23 and 76 go by whether a number was given, not by
    // whether it was right.
    case 60: c.CurMasterAWBNo = v; return v.empty() || CheckMasterAWBNo(c, v);
    case 72:
      // The code must equal the kind that rule 48 worked out for the exporter. With no kind known
      // even a blank fails, unlike rule 73, where a blank buyer kind matches a blank code.
      if (!c.ExporterIDKind.empty() && v == c.ExporterIDKind) return true;
      if (!c.ExporterIDKind.empty())
        c.FailureText = "貨物輸出人識別碼(代碼)需為 "_b5 + c.ExporterIDKind + " 。"_b5;
      return false;
    case 73:
      if (v == c.BuyerIDKind) return true;
      if (!c.BuyerIDKind.empty()) c.FailureText = "買方識別碼(代碼)需為 "_b5 + c.BuyerIDKind + " 。"_b5;
      return false;
    case 89: return CheckRule5203A089(c, v);
    case 92:
      // For type G the number must be blank and for type B it must be present; other types pass
      // either way.
      if (!v.empty())
        return text(c.CurDeclType.rfind('G', 0) != 0, "報單類別為 G 類, 則出口商海關監管編號應為空白。");
      return text(c.CurDeclType.rfind('B', 0) != 0, "報單類別為 B 類, 則出口商海關監管編號不可為空白。");

    case 5:
      // The package unit and the count of rule 23 go with the master air waybill number: both are
      // checked when it exists and must be blank when it does not.
      if (!c.CurMasterAWBNo.empty()) return code("VYR06");
      return text(v.empty(), "提單主號為空白時，總件數單位不可存在。");
    case 15: {
      if (!v.empty() && !CheckNumberFormat(v, 12, 0)) return false;
      // The value itself is tested for form alone; the comparison reads currency, rate and both
      // amounts from the header, through the field roles in EY.
      const auto& ey = Global.Roles.EY;
      const double twd = ReadHeaderNumber(c, ey[10]), foreign = ReadHeaderNumber(c, ey[9]),
                   rate = ReadHeaderNumber(c, ey[1]);
      // For TWD no rate is applied and the two amounts must be equal.
      if (Trim(ReadHeaderFirstLine(c, ey[0])) == "TWD")
        return text(twd == foreign, "幣別為 TWD, 則臺幣離岸價格應等於外幣離岸價格。");
      // Allows a difference of one dollar for rounding, and the 1e-9 keeps a difference of exactly
      // 1 from failing through floating-point error. With 1000.50 at 30.1 the product is 30115.05,
      // so 30115 passes and 30117 fails.
      return text(std::fabs(twd - foreign * rate) <= 1 + 1e-9,
                  "(外幣離岸價格 x 匯率) 和臺幣離岸價格之差應小於 +1 大於 -1。");
    }
    case 17: {
      const bool found = code("VYR43");
      // A place that was not found is stored as blank, so the fifth-character test of rule 11 does
      // not act on a wrong code.
      c.CurStoragePlace = found ? v : std::string();
      return found;
    }
    case 18: return CheckRule5203A018(c, v);
    case 19: return CheckRule5203A019(c, v);
    case 21: return CheckRule5203A021(c, v);
    case 22:
      if (!code("VYR08")) return false;
      if (DeclTypeIn(c, {"G3", "B8", "E6", "P5"}))
        return text(TextIn(v, {"81", "90", "99", "03", "92"}), "應為 81, 90, 99, 03, 92 之一。");
      return true;
    case 23:
      // The format check alone does not settle the matter: the count must also be a whole number
      // above zero.
      if (!c.CurMasterAWBNo.empty())
        return CheckNumberFormat(v, 8, 0) && ReadWholeNumber(v, whole) && whole > 0;
      return text(v.empty(), "提單主號為空白時，總件數不可存在。");
    case 24: return CheckRule5203A024(c, v);
    case 26: return CheckRule5203A026(c, v);
    case 29:
      if (za && v.empty()) return false;
      return v.empty() || code("VYR06");
    case 32:
      if (za && v.empty()) return text(false, "為紡拓會簽證時，不可為空白。");
      return CheckNumberFormat(v, 8, 2);
    case 34: return text(!(za && v.empty()), "為紡拓會簽證時，不可為空白。");
    case 41: return CheckRule5203A041(c, v);
    case 49: return CheckRule5203A049(c, v);
    case 50: return CheckRule5203A050(c, v);
    case 52: return CheckRule5203A052(c, v);
    case 53: return CheckRule5203A053(c, v);
    case 54: return CheckRule5203A054(c, v);
    case 55:
      if (v.empty()) return text(c.CurPayMethod != "2", "繳納方式為 2, 則付款行代號不可為空白。");
      return LookupCodeTable(c, "Bank", v, "BankCode");
    case 56:
      if (v.empty()) return text(c.CurPayMethod != "2", "繳納方式為 2, 則付款行分行代號不可為空白。");
      return code("SubBank");
    case 62: return CheckRule5203A062(c, v);
    case 70:
      return text(!(v.empty() && DeclTypeIn(c, {"D1", "D3", "D6", "D8", "D9", "G7"})),
                  "報單類別為 D1, D3, D6, D8, D9, G7 則買方料號不可為空白。");
    case 77: {
      if (v.empty() || !CheckNumberFormat(v, 12, 0)) return false;
      double fob = 0;
      ReadRuleNumber(v, fob);
      // Adds up the items' amounts in the context; a value refused above is left out of the total.
      c.ItemFOBTotal += fob;
      return true;
    }
    case 95:
      return text(!(v.empty() && DeclTypeIn(c, {"B7", "D2", "D4", "D5", "D6", "D7"})),
                  "報單類別為 B7, D2, D4, D5, D6, D7 則賣方料號不可為空白。");

    case 25:
      // The order of these branches matters: a D3 transfer must be caught before the general D3
      // branch, which would ask for the warehouse code to match the declaration number.
      if (DeclTypeIn(c, {"D1", "D9"})) {
        if (c.EY56Blank) return text(false, "報單類別為 D1, D9 則代碼不得為空白。");
        // The fourth character of the warehouse code must be the first of the declaration number,
        // so a number starting with C needs a code such as "xxxCx". The blank test is needed
        // because two missing characters would compare as equal.
        return text(DeclPiece(v, 4, 1) == DeclPiece(c.CurDeclNo, 1, 1) && !v.empty(),
                    "進倉保稅倉庫業者代碼第四碼必須等於報單號碼第一碼。");
      }
      if (IsD3Transfer(c)) {
        // From here on rules 78 and 79 refuse a blank earlier declaration; rules 27, 65 and 66
        // clear the same flag.
        c.EarlierEntryMayBeBlank = false;
        return text(!c.EY56Blank, "進倉保稅倉庫業者代碼不得為空白。");
      }
      if (c.CurDeclType == "D3") {
        if (c.EY56Blank) return text(false, "報單類別為 D3, 則代碼不得為空白。");
        return text(DeclPiece(v, 4, 1) == DeclPiece(c.CurDeclNo, 1, 1) && !v.empty(),
                    "報單類別為 D3, 則代碼第四碼必須等於報單號碼第一碼。");
      }
      return v.empty() || code("VYR43");
    case 27:
      if (DeclTypeIn(c, {"D1", "D9"})) return text(!c.EY55Blank, "報單類別為 D1, D9 則統一編號不得為空白。");
      if (IsD3Transfer(c)) {
        c.EarlierEntryMayBeBlank = false;
        return text(!c.EY55Blank, "進倉保稅倉庫業者統一編號不得為空白。");
      }
      if (c.CurDeclType == "D3") return text(!c.EY55Blank, "報單類別為 D3, 則統一編號不得為空白。");
      return v.empty() || CheckBusinessIDNo(v);
    case 65:
    case 66: {
      // Rules 65 and 66 share one course for the code and the business number of the outgoing
      // warehouse; this flag picks the field, the message and the state to set.
      const bool code65 = ruleNo == 65;
      const bool blankField = code65 ? c.EY58Blank : c.EY57Blank;
      bool passed;
      if (IsD3Transfer(c)) {
        c.EarlierEntryMayBeBlank = false;
        passed = text(!blankField,
                      code65 ? "出倉保稅倉庫業者代碼不得為空白。" : "出倉保稅倉庫業者統一編號不得為空白。");
      } else if (DeclTypeIn(c, {"D4", "D5"})) {
        c.EarlierEntryMayBeBlank = false;
        passed = text(!blankField, code65 ? "報單類別為 D4, D5 則代碼不得為空白。"
                                          : "報單類別為 D4, D5 則統一編號不得為空白。");
      } else {
        // For other types the field may be blank, and a value is looked up or has its number
        // checked. The two branches above test just that the field is there.
        passed = v.empty() || (code65 ? code("VYR43") : CheckBusinessIDNo(v));
      }
      (code65 ? c.OutWarehouseCodeState : c.OutWarehouseIDState) = StateOf(passed, v);
      return passed;
    }
    case 64:
    case 69: {
      // A blank is refused for B8 and B9; a value is checked for any type. The verdict is also
      // kept as a state, separately for the factory's business number and its supervision number.
      const bool passed = v.empty()
                              ? text(!DeclTypeIn(c, {"B8", "B9"}),
                                     ruleNo == 64 ? "報單類別為 B8, B9. 則製造之保稅工廠統一編號不可為空白。"
                                                  : "報單類別為 B8, B9. 則製造之保稅工廠監管編號不可為空白。")
                              : (ruleNo == 64 ? CheckBusinessIDNo(v) : code("VYR49"));
      (ruleNo == 64 ? c.FactoryIDState : c.FactorySupervisionState) = StateOf(passed, v);
      return passed;
    }
    case 78:
      if (!v.empty()) return CheckFlatDeclNo(c, v);
      // The flag is cleared by rules 25, 27, 65 and 66 for the types that need an earlier
      // declaration, so those rules must run before this one and rule 79.
      return text(c.EarlierEntryMayBeBlank, "原進倉報單號碼不可為空白。");
    case 79: return !v.empty() || c.EarlierEntryMayBeBlank;
    case 90:
      if (!v.empty()) return CheckBusinessIDNo(v);
      // Any type beginning with D needs the bonded warehouse's business number, and by rule 91 its
      // supervision number.
      return text(c.CurDeclType.rfind('D', 0) != 0, "報單類別為 D 類, 則保稅倉庫統一編號不可為空白。");
    case 91:
      return text(!v.empty() || c.CurDeclType.rfind('D', 0) != 0,
                  "報單類別為 D 類, 則保稅倉庫監管編號不可為空白。");
    // A rule number without a case counts as passed, so a new rule has no effect until its case is
    // added here.
    default: return true;
  }
}

}  // namespace vyr
