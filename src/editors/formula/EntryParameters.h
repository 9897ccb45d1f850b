// The header values the body computations read, loaded once from the header
// when a form is shown or the header was edited, with the rules that turn
// an empty percentage or fee rate into its working value.
#pragma once

#include <string>

#include "platform/system/DateTime.h"

namespace vyr {

class DataSet;

struct EntryParameters {
  double Rate = 0;
  double Freight = 0;
  double Insurance = 0;
  double Percentage = 1;
  double MRatio = 1;
  double NetNetParameter = 0;
  double GrossParameter = 0;
  double VolumeDivisor = 0;
  double NetWeightToApportion = 0;
  double Entry10897 = 0;
  double TradePromotionFeeRate = 0.0004;
  std::string WidthUnit;
  int NetWeightFormulaCode = 0;
  std::string Currency;
  std::string PriceTerm;
  std::string SellerCountryCode;
  std::string SellerCountryName;
  std::string ImporterShortName;
  std::string DeclarationKind;
  bool FeesIncluded = false;
  bool FeesComputed = false;
  double AddFees = 0;
  double DeductFees = 0;
  bool ApportionNetWeight = false;
  bool PluralUnits = false;
  bool MultiRowCartons = false;
  bool Operation5On = true;
  bool Operation18On = true;
  bool TextileQuota = false;
  // Header switches the sum pass reads: parameter values not computed
  // (EZ29), fees added from royalties (EZ32), tally descriptions that wrap
  // (EZ34), the export trade-promotion fee per item (EZ95) and the invoice
  // TWD FOB (EY10).
  bool ParameterValuesNotComputed = false;
  bool AddFeesFromRoyalties = false;
  bool TallyWraps = false;
  bool ExportFeePerItem = false;
  bool InvoiceTWDFOB = false;
  // The check total (EY31 for exports, else EY30) and the text before it.
  double CheckTotal = 0;
  std::string CheckTotalText;
  TDateTime ImportDate = 0;
  TDateTime DeclarationDate = 0;
  double DeclarationNetWeight = 0;
  int EffectiveFI06 = 0;
};

// The trade promotion fee rate in use: an empty rate, and the old rate
// 0.000415, are charged at 0.0004.
double EffectiveFeeRate(double rate);
// FI06 180 and 190 (duty value from the amounts) become 170 for a CIF price
// with neither fee, else 150 (from 180) or 160 (from 190).
int EffectiveFI06Code(int code, const std::string& priceTerm, double addFees, double deductFees);

// The number of a header entry's first line (0 when missing); text gets the
// leading text when it comes in as "Leading", else the unit.
double ReadEntryValue(DataSet* entry, int entryNo, std::string& text);

// Reads the parameters from the header table (opened when closed) by the
// master form's role entries. Sets Global.ValueSwitches.ImportReferenceDate
// to the import date for import work, else 0, and FI06Param to the
// effective FI06 code, and empties the operands'
// header-value cache. fi01Param and fi06Param are the parameters of those
// switches, fi29Active whether plural units are switched on.
EntryParameters LoadEntryParameters(DataSet* entry, const std::string& ieType, int fi01Param, int fi06Param,
                                    bool fi29Active);

}  // namespace vyr
