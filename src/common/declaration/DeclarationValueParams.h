// The value parameters of one declaration: loaded from its header fields,
// computed from each other by the trade terms and the declaration's
// switches, and saved back. One program-wide record (Global.ValueParams);
// the import and export computations share its members. Amounts are texts as
// the header holds them (a currency or unit may stand before or after the
// number); flags are Booleans that the header holds as "Y" and "N".
#pragma once

#include <string>

#include "platform/system/Clock.h"

namespace vyr {

struct DeclarationValueParams {
  // Dates in the display format.
  std::string ImportDate, ForeignExportDate, DeclarationDate;
  std::string Currency, ExchangeRate, Freight, Insurance;
  std::string TotalAmount, CondensedTotal;
  std::string ForeignDecimals, NTDecimals;
  std::string FOB, NetWeight;
  std::string InsuranceCurrency, InsuranceAmount;
  std::string ChargesNeedConversion, AddedCurrency, AddedAmount, DeductedCurrency, DeductedAmount;
  std::string ContainerCount, CheckNetWeight;
  std::string RoyaltyBase;
  std::string TradeTerms;
  std::string RoyaltyRatio, DocAddedCharges, DocDeductedCharges;
  std::string AddedCharges, DeductedCharges;
  std::string DeclarationType;
  std::string CheckTotal, InsuranceRate;
  std::string BLFreight, BLCurrency, BLRate;
  std::string CIF, NTCIF, NTDutyValue;
  std::string ImportDuty, OutsourcedTotal, HarbourFee;
  std::string CommodityTax, BusinessTax, MonopolyProfit, TobaccoTax, WelfareSurcharge, AdditionalDuty;
  std::string PromotionFee, TaxTotal;
  std::string LateDays, LateFee, LatePaymentSurcharge, BusinessTaxBase, LatePaymentDays;
  std::string AntiDumpingDuty, CountervailingDuty, RetaliatoryDuty;
  std::string SpecialTax;
  std::string FOBPlusAddedText;

  // Export members.
  std::string MRatio, PPercent, NTFOB, ExportCheckTotal;
  std::string ExportBLFreight, ExportBLCurrency, ExportBLRate;
  std::string InvoicePlusFreightText, InvoiceTotal;

  // Flags.
  bool NoAutoCompute = false;
  bool AddedFromRoyalty = false;
  bool InsuranceFixed = false;
  bool InsuranceFromCheckTotal = false;
  bool ChargesIncluded = false;
  bool ComputeBusinessTax = false;
  bool ApportionNetWeight = false;
  bool LateDaysByHand = false;
  bool ApplyCharges = false;
  bool PrintFOC = false;
  bool PromotionFeeByItems = false;
  bool InvoicePlusFreight = false;

  // Rates.
  double PromotionFeeRate = 0.0004;
  double HarbourFeeRate = 0.002;
  double BusinessTaxRate = 0.05;
  double DailyLateFee = 200;
  double LatePaymentRate = 0.0005;

  // Working values of the last computation.
  double ValueFOB = 0, ValueInsurance = 0, ValueCIF = 0, ValueNTCIF = 0, ValueImportDuty = 0,
         ValueHarbourFee = 0, ValueCommodityTax = 0, ValueBusinessTax = 0, ValuePromotionFee = 0,
         ValueSpecialTax = 0, ValueTaxTotal = 0, ValueLateDays = 0, ValueLateFee = 0,
         ValueLatePaymentSurcharge = 0, ValueBusinessTaxBase = 0, ValueNetTotal = 0, ValueNTFOB = 0;
};

// Program-wide inputs of the computations that other parts of the program
// set: the master form's switches (on/off and parameter), the rule-change
// dates and the import reference date of the line-item formula engine, and
// the small-promotion-fee switch of the parameter dialogs and the sum pass.
struct DeclarationValueSwitches {
  bool FI22 = true;   // harbour construction fee
  bool FI27 = true;   // trade promotion fee
  bool FI32 = false;  // business tax item by item
  bool FI66 = false;  // no taxes below a duty-paying value
  int FI06Param = 0;
  int FI66Param = 0;
  // The import date while the work type is import; 0 otherwise.
  TDateTime ImportReferenceDate = 0;
  bool SmallPromotionFee = false;
  // On when the loaded master form's file name contains "XML".
  bool XMLForm = false;
  // While set, the next holiday look-up of the import computation may warn
  // about the Holiday table; that look-up clears it.
  bool HolidayWarningPending = false;
  // Settings AutoCopyNetWeight and UsageAWBFreight.
  bool AutoCopyNetWeight = false;
  bool UsageAWBFreight = false;
};

}  // namespace vyr
