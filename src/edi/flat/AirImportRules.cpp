// The rule set "5105A" of the air import declaration. Rules that are the
// same as air export rules call those.
#include <cstdlib>

#include "common/declaration/Validators.h"
#include "edi/flat/AirRules.h"
#include "edi/flat/RuleOperations.h"
#include "platform/system/DateTime.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

// Supervision number of the taxpayer: five characters, or B, C or D
// followed by digits (from the third character after B, the second after C or D).
bool CheckTaxpayerSupervisionNo(EDICheckContext& c, const std::string& v) {
  // The length alone decides here, so a five-character value passes whatever it holds, before the
  // prefix is looked at.
  if (v.size() == 5) return true;
  if (v.empty() || (v[0] != 'B' && v[0] != 'C' && v[0] != 'D')) return false;
  // DeclPiece counts from 1: "B12345" gives "234" and "C12345" gives "1234". Only this piece is
  // tested, and it is quoted in the message.
  const std::string part = v[0] == 'B' ? DeclPiece(v, 3, 3) : DeclPiece(v, 2, 4);
  long n = 0;
  if (ReadWholeNumber(part, n)) return true;
  c.FailureText = "監管編號 ["_b5 + v + "] 的 ["_b5 + part + "] 應為數字。"_b5;
  return false;
}

}  // namespace

// Runs the one rule numbered ruleNo on the field value v and returns whether it passed. Several
// cases also store v in c for rules that run later, so the order in which fields are checked
// matters: 10 before 38, 32 before 33, 71 before 94 to 108. FailureText is set only by some
// failures; the others just return false.
bool RunAirImportRule(EDICheckContext& c, int ruleNo, const std::string& v, const std::string&) {
  auto code = [&](const char* table) { return LookupCodeTable(c, table, v); };
  // Hands the test result back so that a case can return it directly. A pass leaves FailureText
  // untouched.
  auto text = [&](bool passed, const char* utf8) {
    if (!passed) c.FailureText = Utf8ToBig5(utf8);
    return passed;
  };
  // Taken from CurDeclNo as it stands on entry. Case 5 replaces that number, which office and
  // second reflect only from the next call on.
  const std::string office = DeclOffice(c);
  const char second = DeclSecondLetter(c);
  // This is a text comparison: "2" and "6" fall outside, while a longer code such as "41" falls
  // inside.
  const bool paysLater = !c.CurPayMethod.empty() && c.CurPayMethod >= "3" && c.CurPayMethod <= "5";
  long whole = 0;
  switch (ruleNo) {
    case 15:
    case 23:
    case 30:
    case 34:
    case 37:
    case 42:
    case 56:
    case 58:
    case 59:
    case 60:
    case 69:
    case 73:
    case 80:
    case 89:
    case 90:
    case 93: return true;
    case 61:
    case 62:
    case 63:
    case 64: return !v.empty();
    case 13: return ParseEDIDate(v) != 0;
    // ReadWholeNumber must run before the comparison because it fills whole; a zero quantity
    // fails.
    case 29: return CheckNumberFormat(v, 8, 0) && ReadWholeNumber(v, whole) && whole > 0;
    case 45:
    case 47:
    case 48:
    case 49:
    case 50:
    case 51: return CheckNumberFormat(v, 12, 2);
    case 52:
    case 57:
    case 81: return CheckNumberFormat(v, 12, 0);
    case 75:
    case 77:
    case 78:
    case 112: return CheckNumberFormat(v, 9, 4);
    case 82: return CheckNumberFormat(v, 12, 6);
    case 91: return CheckNumberFormat(v, 1, 5);
    case 92: return CheckNumberFormat(v, 1, 4);
    case 111: return CheckNumberFormat(v, 9, 1);
    case 113: return CheckNumberFormat(v, 5, 2);
    case 9: return code("Port");
    case 53: return code("VYR27");
    // A blank passes here, whereas rule 53 looks up the same table even for a blank.
    case 46: return v.empty() || code("VYR27");
    case 74:
    case 76: return LookupCodeTableCut(c, "VYR06", v);
    case 109: return code("VYR26");
    case 36:
    case 41: return v.empty() || CheckBusinessIDNo(v);
    case 114: return CheckMasterAWBNo(c, v);
    case 116: return text(CheckFiveCharCode(v), "應該用五個數字或英文大寫的值。");
    case 900: return CheckNumberByFormatText(c, v, c.FieldFormat);
    case 901: return CheckNotBlank(c, v);
    case 1: return TextIn(v, {"5", "9", "3"});
    case 31: return text(TextIn(v, {"3", "4", "5", "41", "45"}), "運輸方式應為 3, 4, 5 之一。");
    case 84: return TextIn(v, {"FOB", "CFR", "FAB", "C&I", "C&F", "CIF", "FAS"});
    case 98: return v == "Y" || v == "N";

    case 21: return CheckRule5203A054(c, v);
    case 27: return CheckRule5203A050(c, v);
    case 28: return CheckRule5203A049(c, v);
    case 54: return CheckRule5203A041(c, v);
    case 55: return CheckRule5203A024(c, v);
    case 65: return CheckRule5203A062(c, v);
    case 66: return CheckRule5203A052(c, v);
    case 67: return CheckRule5203A053(c, v);
    case 68: return CheckRule5203A063(c, v);
    case 70: return CheckRule5203A018(c, v);
    case 79: return CheckRule5203A021(c, v);
    case 87: return CheckRule5203A026(c, v);
    case 115: return CheckRule5203A089(c, v);

    // The box is remembered before any test, so later rules see it even when this one fails.
    case 2:
      c.CurBrokerBox = v;
      // This length test also protects the substr below, whose start would wrap round for a value
      // shorter than three characters.
      if (v.size() != 3 && v.size() != 4) return text(false, "報關行箱號的長度不對。");
      if (c.CurDeclType == "D6" || (c.CurDeclType == "G2" && second != 'B')) {
        // Only the last three characters count: for box "0123" and a declaration number beginning
        // with C, characters 7 to 10 must be "123C".
        const std::string box = v.substr(v.size() - 3);
        return text(DeclPiece(c.CurDeclNo, 7, 4) == box + DeclPiece(c.CurDeclNo, 1, 1),
                    "報單號碼第 7 碼至 10 碼應等於報關行箱號加收單關別第 1 碼。");
      }
      return true;
    case 3: c.CurBrokerStaffID = v; return !v.empty();
    case 4: {
      c.CurDeclDate = ParseEDIDate(v);
      if (c.CurDeclDate == 0) return false;
      // Only calendar years are compared: a date of 31 December checked on 1 January gives 1 and
      // passes, while a date in the coming year gives -1 and fails.
      const int years = DecodeDate(Today()).Year - DecodeDate(c.CurDeclDate).Year;
      return text(years == 0 || years == 1, "系統日期之年度減去報關日期之年度應等於 0 或 1。");
    }
    // The check runs while c still holds the earlier number; the new one is stored afterwards,
    // whether it passed or not.
    case 5: {
      const bool passed = CheckFlatDeclNo(c, v);
      c.CurDeclNo = v;
      return passed;
    }
    case 6: {
      // Stored first because DeclTypeIn tests CurDeclType and not v.
      c.CurDeclType = v;
      if (!LookupDeclTypeCode("I", v)) return false;
      // Reads characters 3 and 4 of CurDeclNo, so the declaration number must already be in the
      // context.
      if (DeclTypeIn(c, {"G2", "B3", "P3", "E4", "D6", "D7"}) &&
          !LookupDeclTypeCode("I", DeclPiece(c.CurDeclNo, 3, 2)))
        return text(false, "報單類別為 G2,B3,P3,E4,D6,D7, 則報單號碼 3,4 碼需為報單類別。");
      if (v == "P3") return text(office == "CS", "報單類別為 P3 則報單號碼第 1, 2 碼應為 CS。");
      if (v == "E4")
        return text(TextIn(office, {"BK", "BN", "DT"}), "報單類別為 E4 則收單關別應為 BK,BN,DT。");
      if (v == "D7") return TextIn(office, {"CS", "BK", "BN", "DT", "AW"});
      return true;
    }
    // The code is kept for rule 14, where "2" selects the comparison with today instead of with
    // the declaration number.
    case 7: c.VYR10Code = v; return v.empty() || code("VYR10");
    case 8: c.CurStoragePlace = v; return code("VYR43");
    case 10: c.SellerCountry = v; return code("VYR26");
    case 11: return !(DeclTypeIn(c, {"D6", "D8"}) && v.empty());
    case 12: return !(DeclTypeIn(c, {"B7", "D2", "D6", "D7"}) && v.empty());
    case 14: {
      const TDateTime date = ParseEDIDate(v);
      if (date == 0) return false;
      const int year = DecodeDate(date).Year;
      if (c.VYR10Code == "2") {
        const int years = DecodeDate(Today()).Year - year;
        return text(years >= -1 && years <= 1, "系統日期之年度減去進口日期之年度應等於 0 或 1。");
      }
      // The number carries the last two digits of the ROC year: the year
      // nearest today with those digits is the declaration's.
      const int rocYear = DeclNoROCYear(c.CurDeclNo);
      // ROC year 113 gives 2024, so import years 2023 to 2025 pass. A negative result stands for
      // no readable year and becomes 1911, which puts present-day dates out of range and fails
      // them.
      const int declYear = rocYear < 0 ? 1911 : rocYear + 1911;
      return text(std::abs(declYear - year) <= 1, "進口日期年度減報單號碼之年度差的絕對值不可大於 1。");
    }
    case 16:
      c.CurPayMethod = v;
      if (!LookupPayMethodCode("I", v)) return false;
      if (v >= "3" && v <= "5")
        return text(second != 'B' && office != "CS",
                    "收單關別第 2 碼為 B 或收單關別為 CS，則繳納方式不可為 3, 4, 5.");
      return true;
    case 17:
      if (c.CurDeclType != "G2") return v.empty() || code("VYR40");
      if (second == 'B' || office == "CS")
        return text(!v.empty(), "報單類別為 G2 且報單號碼第 2 碼為 B或前 2 碼為 CS 時，則不可為空白。");
      return false;
    // A blank fails only under payment method "2", which rule 16 or the header has put in the
    // context.
    case 18:
    case 19:
    case 20: return !v.empty() || c.CurPayMethod != "2";
    case 22: c.CurMasterAWBNo = v; return CheckMasterAWBNo(c, v);
    // The two tests are opposites: a value is refused for certain offices, a blank is refused for
    // payment methods 3 to 5.
    case 24:
      if (!v.empty())
        return text(second != 'B' && office != "CS", "收單關別第 2 碼為 B 或收單關別為 CS，則案號應為空白。");
      return text(!paysLater, "繳納方式為 3, 4, 5，則先放後稅核准之案號不得空白。");
    case 25: {
      if (!DeclTypeIn(c, {"D2", "E5"})) return text(v.empty(), "報單類別不為 D2, E5 時，則不可存在。");
      // A blank is accepted once an earlier declaration number is known, so only the first of
      // several rows has to be filled.
      if (v.empty()) return text(!c.FirstEarlierDeclNo.empty(), "報單類別為 D2, E5 時，則不可為空白。");
      // Kept before the number is checked, so even a malformed one lets later blank rows pass.
      if (c.FirstEarlierDeclNo.empty()) c.FirstEarlierDeclNo = v;
      return CheckFlatDeclNo(c, v);
    }
    case 26: return !c.MarkY || !v.empty();
    // BuyerIDKind is handed over here and is what rule 33 compares its code with, so the
    // identifier has to be checked before its code.
    case 32: return IdentifyPartyID(c, c.BuyerIDKind, "TW", "買方"_b5, v);
    case 33:
      // With no kind remembered, a blank code equals it and passes; another code then fails
      // without a message.
      if (v == c.BuyerIDKind) return true;
      if (!c.BuyerIDKind.empty()) c.FailureText = "納稅義務人識別碼(代碼)需為 "_b5 + c.BuyerIDKind + " 。"_b5;
      return false;
    case 35:
      if (!DeclTypeIn(c, {"B6", "B7"}))
        return text(v.empty(), "報單類別不為 B6, B7，則納稅義務人監管編號不可存在。");
      if (v.empty()) return text(false, "報單類別為 B6, B7，則納稅義務人監管編號不可為空白。");
      return CheckTaxpayerSupervisionNo(c, v);
    // Unlike the buyer, whose country is fixed as "TW", the seller is judged by the country rule
    // 10 remembered.
    case 38: return IdentifyPartyID(c, c.SellerIDKind, c.SellerCountry, "賣方"_b5, v);
    case 39:
      if (v.empty() || v == c.SellerIDKind) return true;
      if (!c.SellerIDKind.empty()) c.FailureText = "賣方識別碼(代碼)需為 "_b5 + c.SellerIDKind + "。"_b5;
      return false;
    // Outside the combinations below the field must be blank. For office letter B and type B3 it
    // must equal character 1 plus characters 7 to 10 of the declaration number: C and "1234"
    // require "C1234". The branch for letter D also needs the storage place that rule 8 stores.
    case 40:
      if (second == 'B') {
        if (c.CurDeclType == "B3")
          return text(v == DeclPiece(c.CurDeclNo, 1, 1) + DeclPiece(c.CurDeclNo, 7, 4),
                      "報單號碼第 1 碼加報單號碼第 7 碼至 10 碼應等於賣方監管編號。");
        if (DeclTypeIn(c, {"G2", "D2"}))
          return text(!v.empty(), "收單關別第 2 碼為 B 且報單類別為 G2, B3, D2 則不可為空白。");
        return v.empty();
      }
      if (second == 'D' && DeclPiece(c.CurStoragePlace, 5, 1) == "D") {
        if (DeclTypeIn(c, {"B7", "D2", "D6", "D7", "D8", "G7"}))
          return text(!v.empty(), "第2碼及貨物存放處所第5碼皆為D,且類別為B7,D2,D6,D7,D8,G7則不可為空白。");
        return v.empty();
      }
      return v.empty();
    // Being required only decides about a blank; a value that is present is checked for every
    // declaration type.
    case 43:
    case 44: {
      const bool required =
          ruleNo == 43 ? DeclTypeIn(c, {"B7", "D2", "D6", "D7"}) : DeclTypeIn(c, {"D6", "D8"});
      if (v.empty()) return !required;
      return text(CheckBusinessIDNo(v), "統一編號不符合編碼原則。");
    }
    case 71: {
      const bool passed = CheckRule5203A019(c, v);
      // CurTariffCode is read after CheckRule5203A019 has returned, so a change that call makes to
      // it counts here.
      const std::string head = c.CurTariffCode.substr(0, 4);
      // The size test makes the text comparison behave like a numeric one: "8703" is inside, "870"
      // is not. The flag is set anew for each tariff code, passed or failed, and decides whether
      // rules 94 to 108 demand a value.
      c.VehicleItem = head.size() == 4 && head >= "8701" && head <= "8705";
      return passed;
    }
    case 72:
      if (!code("VYR07")) return false;
      if (v == "56")
        return text(DeclTypeIn(c, {"B6", "B7", "P4", "D7", "E1"}),
                    "納稅辦法為 56，報單類別應為 B6, B7, P4, D7 或 E1。");
      if (v == "98") return text(DeclTypeIn(c, {"D6", "D8"}), "納稅辦法為 98，報單類別應為 D6 或 D8。");
      if (DeclTypeIn(c, {"B3", "E4", "P3"}))
        return text(TextIn(v, {"37", "41", "42"}), "報單類別為 B3, E4, P3，則納稅辦法應為 37, 41, 42。");
      return true;
    // The currency is compared only after the table lookup succeeds, so an unknown code does not
    // get the mismatch message.
    case 83: return code("VYR27") && text(v == c.HeaderCurrency, "表身與表頭尾的幣別不一樣 !");
    case 85:
    case 86: return !(DeclTypeIn(c, {"B7", "D2", "D6", "D7"}) && v.empty());
    case 88: return c.CurPermitNo.empty() || !v.empty();
    case 94:
    case 95:
    case 99:
    case 100:
    case 101:
    case 102:
    case 103:
    case 104:
    case 105:
    case 106:
    case 107:
    case 108: return !c.VehicleItem || !v.empty();
    case 96:
      return text(!(v.empty() && DeclTypeIn(c, {"B9", "D1", "D3", "D6", "D7", "D9", "G7"})),
                  "報單類別為 B9, D1, D3, D6, D8, D9 則買方料號不可為空白。");
    case 97:
      return text(!(v.empty() && DeclTypeIn(c, {"B7", "D2", "D4", "D5", "D6", "D7"})),
                  "報單類別為 B7, D2, D4, D5, D6, D7 則賣方料號不可為空白。");
    // Any other value, a blank included, clears the mark. Rule 26 demands a value only while it is
    // set.
    case 110: c.MarkY = v == "Y" || v == "y"; return true;
    default: return true;
  }
}

}  // namespace vyr
