// Loading the header parameters of the body computations.
#include "editors/formula/EntryParameters.h"

#include <cmath>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "common/dates/Dates.h"
#include "common/formulas/ConditionEvaluator.h"
#include "common/text/QuantityTexts.h"
#include "common/text/TextOperations.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

// Reads header fields for LoadEntryParameters and turns a null data set, an entry number of 0 or
// below, or a DbError into 0 or an empty string, so the loader needs no checks of its own. The
// data set is borrowed, not owned.
class EntryReader {
 public:
  explicit EntryReader(DataSet* entry) : entry_(entry) {}
  double Number(const char* role) {
    std::string text;
    return ReadEntryValue(entry_, Global.Roles.EntryField(role), text);
  }
  std::string Text(const char* role) { return Text(Global.Roles.EntryField(role)); }
  // Unlike ReadEntryValue, this does not open the data set; LoadEntryParameters does that before
  // it builds the reader.
  std::string Text(int entryNo) {
    if (entry_ == nullptr || entryNo <= 0) return {};
    try {
      return Trim(ReadEntryFieldLine(*entry_, entryNo, 0));
    } catch (const DbError&) {
      return {};
    }
  }
  bool Yes(const char* role) { return Big5UpperCase(Text(role)) == "Y"; }
  TDateTime Date(const char* role) {
    TDateTime date = 0;
    if (!ParseDateText(RemoveAllOf(Text(role), " "), date)) return 0;
    return date;
  }

 private:
  DataSet* entry_;
};

}  // namespace

double EffectiveFeeRate(double rate) {
  // Truncating after scaling matches rates from 0.000415 to just below 0.000416. The 1e-9 keeps a
  // product such as 414.9999999999 from dropping to 414.
  if (rate == 0 || std::trunc(rate * 1000000 + 1e-9) == 415) return 0.0004;
  return rate;
}

int EffectiveFI06Code(int code, const std::string& priceTerm, double addFees, double deductFees) {
  if (code != 180 && code != 190) return code;
  // With CIF and both fees 0, 180 and 190 alike become 170; otherwise 180 gives 150 and 190 gives
  // 160.
  if (Big5UpperCase(Trim(priceTerm)) == "CIF" && addFees == 0 && deductFees == 0) return 170;
  return code == 180 ? 150 : 160;
}

double ReadEntryValue(DataSet* entry, int entryNo, std::string& text) {
  // The text parameter works both ways: "Leading" on entry asks for the prefix instead of the
  // unit. It has to be read before the clear, which leaves the text empty on each failing path.
  const bool wantLeading = text == "Leading";
  text.clear();
  if (entry == nullptr || entryNo <= 0) return 0;
  try {
    if (!entry->Active()) entry->Open();
    std::string prefix, unit;
    double number = 0;
    SplitNumberText(ReadEntryFieldLine(*entry, entryNo, 0), prefix, number, unit, Global.UnitNotUppercase);
    text = wantLeading ? prefix : unit;
    return number;
  } catch (const DbError&) {
    return 0;
  }
}

EntryParameters LoadEntryParameters(DataSet* entry, const std::string& ieType, int fi01Param, int fi06Param,
                                    bool fi29Active) {
  ClearHeaderValueCache();
  try {
    if (entry != nullptr && !entry->Active()) entry->Open();
  } catch (const DbError&) {
    // Loading goes on without a header: the reads give 0 or empty, and the defaults below still
    // apply, such as 1 for Percentage and MRatio.
    entry = nullptr;
  }
  EntryReader r(entry);
  EntryParameters p;
  p.Rate = r.Number("EY01");
  p.Freight = r.Number("EY02");
  p.Insurance = r.Number("EY03");
  p.Percentage = r.Number("EY04");
  if (p.Percentage == 0) p.Percentage = 1;
  p.MRatio = r.Number("EY05");
  if (p.MRatio == 0) p.MRatio = 1;
  p.NetNetParameter = r.Number("EY18");
  p.GrossParameter = r.Number("EY19");
  p.VolumeDivisor = r.Number("EZ08");
  p.NetWeightToApportion = r.Number("EY21");
  std::string unused;
  p.Entry10897 = ReadEntryValue(entry, 10897, unused);
  p.TradePromotionFeeRate = EffectiveFeeRate(r.Number("EZ00"));
  p.WidthUnit = Big5UpperCase(r.Text("EZ56"));
  const int code = static_cast<int>(r.Number("EZ06"));
  // The header's code wins only when it is 100 to 105 or 109; 106 or an empty field falls back to
  // fi01Param.
  p.NetWeightFormulaCode = (code >= 100 && code <= 105) || code == 109 ? code : fi01Param;
  p.Currency = r.Text("EY00");
  p.PriceTerm = r.Text("EY24");
  p.SellerCountryCode = r.Text("EY85");
  p.SellerCountryName = r.Text("EY86");
  p.ImporterShortName = r.Text("EY93");
  p.DeclarationKind = r.Text("EY27");
  p.FeesIncluded = r.Yes("EY65");
  // Any type other than "E" computes the fees whatever the header says; "E" needs a Y in EY29.
  // Without it both fees stay 0, which also counts as no fees in EffectiveFI06Code.
  p.FeesComputed = r.Yes("EY29") || ieType != "E";
  p.AddFees = p.FeesComputed ? r.Number("EY25") : 0;
  p.DeductFees = p.FeesComputed ? r.Number("EY26") : 0;
  p.ApportionNetWeight = r.Yes("EY82");
  p.ParameterValuesNotComputed = r.Yes("EZ29");
  p.AddFeesFromRoyalties = r.Yes("EZ32");
  p.TallyWraps = r.Yes("EZ34");
  p.TextileQuota = r.Yes("EZ59");
  p.ExportFeePerItem = r.Yes("EZ95");
  p.ImportDate = ieType == "I" ? r.Date("EY37") : 0;
  p.DeclarationDate = ieType == "E" ? r.Date("EY23") : 0;
  p.PluralUnits = r.Yes("EZ43") || fi29Active;
  p.MultiRowCartons = Big5UpperCase(r.Text(10841)) == "Y";
  const std::string op5 = Big5UpperCase(r.Text("EZ07"));
  // An empty field means on here, whereas Yes() takes empty as no, so these two switches can't use
  // it.
  p.Operation5On = op5.empty() || op5 == "Y";
  const std::string op18 = Big5UpperCase(r.Text("EZ09"));
  p.Operation18On = op18.empty() || op18 == "Y";
  p.InvoiceTWDFOB = r.Yes("EY10");
  // Asks ReadEntryValue for the prefix; the call replaces this word with the prefix found, or with
  // an empty string on failure.
  p.CheckTotalText = "Leading";
  p.CheckTotal =
      ReadEntryValue(entry, Global.Roles.EntryField(ieType == "E" ? "EY31" : "EY30"), p.CheckTotalText);
  p.DeclarationNetWeight = r.Number("EY47");
  // Has to follow the price term and both fees, since it decides by them.
  p.EffectiveFI06 = EffectiveFI06Code(fi06Param, p.PriceTerm, p.AddFees, p.DeductFees);
  // The value computations and the sum's duty-paid steps run by the
  // turned code.
  Global.ValueSwitches.FI06Param = p.EffectiveFI06;
  // Shared with the whole program, so each load replaces the previous one's value; it is 0 unless
  // the type is "I".
  Global.ValueSwitches.ImportReferenceDate = p.ImportDate;
  return p;
}

}  // namespace vyr
