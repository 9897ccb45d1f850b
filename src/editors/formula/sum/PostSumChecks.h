// The checks the sum runs after it computed the items and the header: they
// report, and only the inspection-mode questions change the header, on the
// user's Yes or by the master form's FM48 parameter 1.
#pragma once

#include <string>

#include "platform/system/DateTime.h"

namespace vyr {

class SumTotals;
struct EntryParameters;

// The check amount against the items' total, with the decimals given; a
// warning while the sum shows messages, when they differ at all.
void ReportInvoiceTotalMismatch(SumTotals& sums, const std::string& prefix, const std::string& checkLead,
                                const std::string& itemLead, double itemTotal, double checkAmount,
                                int decimals);
// FM42 of the item body (not on the F.O.C. forms of roles AF04 to AF06,
// nor while the header says not to compute): the invoice total against
// the check amount, less the plus fees and with the minus fees when the
// header's amounts include the fees (EY65). Quiet on a master form without
// the check amount's entry, as is the F.O.C. check.
void CheckInvoiceTotals(SumTotals& sums, const EntryParameters& params);
// FM44, only on those F.O.C. forms: the first F.O.C. total line (IV67)
// against the same check amount.
void CheckFocTotal(SumTotals& sums, const EntryParameters& params);
// FM49: the items' net weight against the check weight (10), the
// declaration's (20), both (30) or each of those and the packing list's
// that is above 0 (40); any other parameter counts as 10. A weight whose
// entry the master form lacks is left out (30 becomes 10 or 20).
void CheckTotalNetWeight(SumTotals& sums, const EntryParameters& params, int parameter);
// FM41 by its parameter (1 the item body only, 2 the packing list only,
// else any body): the invoice quantities' total lines (IV01 of the items)
// against the packing quantities' (PK03 of the packing list), each sorted,
// with a warning when they differ. The other body is read from the work
// folder; a body without a block counts as no lines.
void CheckInvoicePackingQty(SumTotals& sums);
// FM25 on the packing list: the cartons numbered twice; a long list may be
// saved into a text file in the user's data folder. The list is emptied.
void ReportDuplicateCartons(SumTotals& sums);
// FM48 of an import: inspection mode 8 for goods tax (rule "T") and for
// special goods tax (rule "L", when the current row's duty-paid value per
// unit is above 480,000), each dealt with once while its flag of Global is
// clear.
void CheckInspectionMode8(SumTotals& sums, const std::string& code, const std::string& rule, bool force);
// FM48 of an import item body: by the permit rules the listing found, or
// else by the CCCode rows of the items' tariff codes valid on the date.
void CheckGoodsTaxInspectionMode(SumTotals& sums, TDateTime importDate);
// FM48 on the condensed-list form (role AF01): inspection mode 8.
void CheckCondensedInspectionMode(SumTotals& sums);
// FI11: the distinct tax methods (IV33; exports the statistical methods,
// IV26) of the rows into header entry 10901, joined by ",".
void WriteTaxMethodStatistics(SumTotals& sums);
// Setting EDILDCSCountryQuery: the preferential-rate decisions remembered
// while the editor is open written, on the user's Yes, into the empty
// preference flags (IY00) of the rows with the same tariff code and country
// of origin (IV59).
void OfferPreferentialRates(SumTotals& sums);
// FM50: the header's total of duties and taxes (EY62) above the parameter
// in hundred thousands of NT dollars.
void CheckTaxTotalLimit(SumTotals& sums);
// FM43: with the net weight spread (EY82 not "N") or none to spread (EY21
// empty), the items' net weights (IV24) against their total line; else the
// weight to spread (EY21) against the declaration's (EY47).
void CheckNetWeightTotals(SumTotals& sums);
// FM22, FM23, FM24 over the items above the block: descriptions (with the
// heading's text for the first item under it) longer than the FM22
// parameter in bytes, square-metre items without a width (IV10), items
// without a unit price (IV02). The long descriptions are reported even in
// a batch run, with the offer of inspection mode 8.
void CheckItemDetails(SumTotals& sums);
// FM21 by its mode (0, 1 the header; 10 the items' currencies; 11 both;
// 100, 101 the items' price terms; 111 all): the header's price terms (EY24,
// table VYR05), currency (EY00, table Currency) and for imports the bill of
// lading's currency (EY34); codes over 3 letters are said even in a batch
// run. The items of an import with another currency (IV62) or price term
// (IV61) than the header are listed.
void CheckPriceTermsAndCurrency(SumTotals& sums);
// FM03: the permit rules of the tariff codes the column sum listed with
// their items, as valid on the date (today when 0), in the memo viewer;
// the other trade's lines are left out. Sets the permit flags the
// inspection-mode check reads and empties the list.
void ListTariffPermitRules(SumTotals& sums, TDateTime date);

}  // namespace vyr
