// The packing-list operations that read tally and textile descriptions: the
// quantities and weights a description's numbers add up to, per row or over
// an item's rows, and a tally line converted by a value.
#pragma once

namespace vyr {

class BodyFormula;

// Operation 30 ("#30(n1,n2)"): the tally description (role PK16) read as
// quantity, net weight ("N.W.") or gross weight ("G.W."); n1 = 1 separates
// the numbers by "+", n2 names the field that takes their count.
void PackingTally(BodyFormula& formula);
// Operation 31 ("#31(n1)"): the size counts of a textile description (role
// PK15) with the header's per-size weights (grams, divided by n1, 1000 when
// not given) as quantity, net and net-net weight.
void PackingTextile(BodyFormula& formula);
// Operation 32: the nearest tally description above, combined with the
// conversion value of role PK17 ("-0.5N.W."), as this row's description.
void PackingTallyConversion(BodyFormula& formula);

}  // namespace vyr
