// Item-body operations of the body formulas: origin, price term and currency
// of imports, the tobacco and wine tax rate, the goods-tax rate, the
// preferential flag, the lookup of another field and a text copied down.
#pragma once

#include <string>
#include <vector>

namespace vyr {

class BodyFormula;

// Field numbers joined by ".", ranges of two numbers joined by "-" expanded
// ("3.5-7" gives 3, 5, 6, 7), at most 300; pieces that are no numbers and
// reversed ranges are skipped.
std::vector<int> ParseFieldNumberList(const std::string& text);

// Operation 9 ("#9(n1,n2)"): on an item row of an import, origin, price
// term and currency from the header into the empty fields whose switches
// (FI23, FI24, FI25) are on; on a row without item number n1 says what is
// cleared.
void CopyImportTerms(BodyFormula& formula);
// Operation 26 ("#26(n1,n2,n3)"): the tobacco and wine tax rate of the row
// from its category, its tax and, for a category taxed per degree, the
// degree.
void ComputeWineTaxRate(BodyFormula& formula);
// Operation 29: the goods-tax mode of the tariff code asks for the rate
// and whether it is charged by quantity.
void AskGoodsTaxRate(BodyFormula& formula);
// Operation 36: the preferential flag of the row into the remembered
// preferential choice of its tariff code and origin.
void RememberPreferenceFlag(BodyFormula& formula);
// Operation 55 ("#55(n1)"): the reference lookup of F<n1>, with the
// switches FI31 and FI45 off meanwhile.
void LookupOtherField(BodyFormula& formula);
// Operation 56 ("#56(n1,n2)"): the text of F<n1> copied into the next
// F<n2> − 1 rows (new rows at the end, or before a total row).
void CopyTextDown(BodyFormula& formula);

}  // namespace vyr
