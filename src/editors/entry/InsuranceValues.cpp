/*
 * Turns header entries of the current declaration, read as trimmed text, into amounts, a labelled
 * text block, a storage place code and an air-freight rate. The insured amount is rounded as it is
 * made into text, and the matching check works on that text rather than on the raw product. The
 * two database lookups test for their table first and give an empty string alike for a missing
 * table, a missing row and a database error. ReadWorkEntryField supplies the inputs, and only the
 * freight calculation writes entries back, in the path that neither mode 1 nor mode 2 reaches.
 */
#include "editors/entry/InsuranceValues.h"

#include <exception>
#include <map>
#include <string>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "common/text/CodeTexts.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// The text around the number is split off and dropped, so a unit or currency sign written beside
// an amount does not reach the calculation.
double EntryNumberValue(int entryNo) {
  std::string prefix;
  std::string suffix;
  double number = 0;
  SplitNumberText(Trim(ReadWorkEntryField(entryNo)), prefix, number, suffix);
  return number;
}

// An error while asking counts as a missing table, so callers need just one test before they build
// their query.
bool TableIn(const std::string& table) {
  try {
    return FindDatabase("")->TableExists(table);
  } catch (const std::exception&) {
    return false;
  }
}

// kind must be one of the keys below, since at() throws for any other, 2 included. A value without
// a label comes back unchanged, so an unknown code still shows in the text.
std::string CodeText(int kind, const std::string& value) {
  static const std::map<int, std::map<std::string, std::string>> texts = {
      {1, {{"1", "1-取消"_b5}, {"5", "5-替換"_b5}, {"9", "9-原始"_b5}}},
      {3, {{"1", "1-出口"_b5}, {"2", "2-進口"_b5}, {"3", "3-內陸"_b5}}},
      {4, {{"1", "1-一般"_b5}, {"2", "2-TBD"}}},
      {5, {{"1", "1-正式出單"_b5}, {"2", "2-暫保單"_b5}}},
      {6,
       {{"1", "1-一般櫃"_b5},
        {"2", "2-開頂櫃"_b5},
        {"3", "3-平板櫃"_b5},
        {"4", "4-冷凍櫃"_b5},
        {"5", "5-冷藏櫃"_b5}}},
      {7,
       {{"1", "1-New Goods(新品)"_b5}, {"2", "2-Used Goods(舊品)"_b5}, {"3", "3-Return Goods(退運品)"_b5}}},
  };
  const auto& table = texts.at(kind);
  const auto found = table.find(value);
  return found == table.end() ? value : found->second;
}

}  // namespace

std::string ComputeInsuredAmount() {
  const std::string currency = Trim(ReadWorkEntryField(Global.Roles.EY[0]));
  const double amount = EntryNumberValue(Global.Roles.EY[8]);
  const double markup = EntryNumberValue(19034);
  // The markup is a percentage on top of the amount: 1000 with a markup of 10 gives 1000 * 1.1 =
  // 1100.
  const double insured = amount * (markup / 100 + 1);
  // TWD amounts are rounded to whole units, other currencies to two decimals by scaling: 1234.567
  // becomes 123457 and then 1234.57.
  if (currency == "TWD") return QuantityText("", "", 0, static_cast<double>(RoundHalfAway(insured)), -1, "R");
  return QuantityText("", "", 2, static_cast<double>(RoundHalfAway(insured * 100)) / 100, -1, "R");
}

// insuredText is set whether or not the numbers agree, so the caller has the computed amount at
// hand after a mismatch. Prefixes and suffixes are split off and play no part in the comparison.
bool InsuredAmountMatches(const std::string& amountText, std::string& insuredText) {
  insuredText = ComputeInsuredAmount();
  std::string prefix;
  std::string suffix;
  double declared = 0;
  double insured = 0;
  SplitNumberText(amountText, prefix, declared, suffix);
  SplitNumberText(insuredText, prefix, insured, suffix);
  // Both numbers are read from their texts: any decimal that differs tells.
  return declared == insured;
}

// Each label keeps its line even when its entry is empty, so the text has the same lines in the
// same order for every declaration.
std::string BuildEPolicyText() {
  auto value = [](int entryNo) { return Trim(ReadWorkEntryField(entryNo)); };
  const std::string message = value(10903);
  const std::string lines[] = {
      "異動別:"_b5 + CodeText(1, value(15681)),
      "訊息編號:"_b5 + value(15680) + "-" + (message.empty() ? std::string("0") : message),
      "進出口別:"_b5 + CodeText(3, value(15682)),
      "投保種類:"_b5 + CodeText(4, value(21202)),
      "保單狀況:"_b5 + CodeText(5, value(21196)),
      "保單正本收件人:"_b5 + value(15676),
      "保單副本收件人:"_b5 + value(15678),
      "保險單收費電話號碼:"_b5 + value(21204),
      "保險單收費聯絡人:"_b5 + value(21206),
      "收據抬頭名稱:"_b5 + value(21200),
      "貨櫃數量:"_b5 + value(10516),
      "貨櫃裝載狀況:"_b5 + CodeText(6, value(15763)),
      "保險標的物狀況:"_b5 + CodeText(7, value(15674)),
  };
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : "\r\n") + line;
  return text;
}

// The first two characters of the normalized number and the next two are the two keys of the
// lookup: a number starting "AB12" asks for "AB" and "12". The length test ensures that both keys
// are complete.
std::string LookupSecondStoragePlace() {
  const std::string number = NormalizeDeclNo(Trim(ReadWorkEntryField(16004)));
  if (number.size() < 4 || !TableIn("VYR43L2")) return {};
  try {
    Query query;
    query.SetSQL("Select `Code` from `VYR43L2` where `CU1` = :iCU1 and `CU2` = :iCU2");
    query.ParamByName("iCU1").SetAsString(number.substr(0, 2));
    query.ParamByName("iCU2").SetAsString(number.substr(2, 2));
    query.Open();
    return query.IsEmpty() ? std::string() : Trim(query.FieldByName("Code").AsString());
  } catch (const std::exception&) {
    return {};
  }
}

// One rate row, chosen by destination and item, gives a minimum charge, a normal rate and up to
// eight weight breaks with their own rates. The minimum is tested first, then the breaks, then the
// normal rate, and the mode decides at the end what is returned or written.
std::string IATAChargeValue(int mode) {
  const auto& roles = Global.Roles;
  const std::string destination = Trim(ReadWorkEntryField(roles.EZ[68]));
  double weight = 0;
  {
    std::string prefix;
    std::string suffix;
    if (!SplitNumberText(Trim(ReadWorkEntryField(roles.EZ[69])), prefix, weight, suffix)) weight = 0;
  }
  const std::string item = Trim(ReadWorkEntryField(roles.EZ[71]));
  if (!TableIn("IATARate")) return {};
  double minCharge = 0;
  double normal = 0;
  // Nine slots for eight columns: the last slot stays 0, so the look-ahead to k + 1 below finds an
  // end marker after the eighth break.
  double breaks[9] = {};
  double charges[9] = {};
  try {
    Query query;
    query.SetSQL("Select * from `IATARate` where `DEST` = :iDest and `ItemNo` = :iItem");
    query.ParamByName("iDest").SetAsString(destination);
    query.ParamByName("iItem").SetAsString(item);
    query.Open();
    if (query.IsEmpty()) return {};
    minCharge = query.FieldByName("MinCharge").AsFloat();
    normal = query.FieldByName("Normal").AsFloat();
    for (int k = 1; k <= 8; ++k) {
      breaks[k - 1] = query.FieldByName("Weight" + std::to_string(k)).AsFloat();
      charges[k - 1] = query.FieldByName("Charge" + std::to_string(k)).AsFloat();
    }
  } catch (const std::exception&) {
    return {};
  }
  double charge = 0;
  std::string rate;
  double chargeable = weight;
  // The minimum applies while the normal charge stays below it; compared by
  // multiplying, so that a normal rate of 0 needs no division.
  if (minCharge > normal * weight) {
    charge = minCharge;
    rate = "MIN";
  } else if (weight >= breaks[0] && (breaks[0] > 0 || charges[0] > 0)) {
    // A first break point of 0 with a rate charges that rate from the first
    // kilogram; a row without any break point charges the normal rate.
    for (int k = 0; k < 8; ++k) {
      // Finds the bracket holding the weight, which relies on ascending breaks; a following 0
      // leaves the bracket open upwards. With breaks 45, 100 and 300, a weight of 120 takes the
      // second rate.
      if (breaks[k] <= weight && (breaks[k + 1] > weight || breaks[k + 1] == 0)) {
        charge = weight * charges[k];
        rate = FloatToPlainText(charges[k]);
        break;
      }
    }
    // Paying for a heavier bracket can cost less. For 90 kg at 4 the charge is 360, but a break of
    // 100 at 3 costs 300, so rate 3 and chargeable weight 100 win. Each win lowers the charge to
    // beat, and a tie keeps the earlier choice.
    if (mode == 3) {
      for (int k = 0; k < 8; ++k) {
        if (breaks[k] > weight && breaks[k] * charges[k] < charge) {
          charge = breaks[k] * charges[k];
          rate = FloatToPlainText(charges[k]);
          chargeable = breaks[k];
        }
      }
    }
  } else {
    charge = normal * weight;
    rate = FloatToPlainText(normal);
  }
  if (mode == 1) return rate;
  if (mode == 2) return charge > 0 ? FloatToPlainText(charge) : std::string();
  // The chargeable weight replaces the entry the weight was read from, so a later call starts from
  // this value.
  WriteWorkEntryField(roles.EZ[69], FloatToPlainText(chargeable));
  WriteWorkEntryField(17124, FloatToPlainText(charge));
  return rate;
}

}  // namespace vyr
