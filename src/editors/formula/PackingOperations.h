// The packing-list operations of the body formulas: per-carton values turned
// into item totals, totals divided over the cartons with a last carton that
// holds the remainder, volumes from dimensions and carton subtotals.
#pragma once

#include <string>

namespace vyr {

class BodyFormula;

// n cartons of a per-carton dozen quantity d.nn (d dozens, nn pieces),
// written back in the same notation: 2.06 over 3 cartons is 7.06.
double MultiplyDozenQuantity(double perCarton, int cartons);
// The product of "40 X 30 X 20" (separators "X" or "*", any case); 0 when
// fewer than two separators or a part is no number.
double DimensionProduct(const std::string& text);

// The number of cartons of the current packing row: 1 on a total, heading
// or subtotal row; with multi-row cartons the carton numbers of all the
// item's rows; else on a row without carton numbers the count of the rows
// above, or 0 when this is the total row of the item above.
int CountItemCartons(BodyFormula& formula);

// The per-carton dialog's choices are kept while the program runs; this
// forgets them.
void ForgetPerCartonChoices();
// The next per-carton question lets the last carton hold a mixed quantity.
void AllowMixedLastCartons();

// Operations 10 to 15: [target] = cartons × @[target], or a total "!"
// divided over the cartons.
void PackingPerCarton(BodyFormula& formula, int operation);
// Operations 16 and 17: net-net and gross weight from the net weight by
// the header's parameters per carton.
void PackingWeightsFromNet(BodyFormula& formula, int operation);
// Operations 22 to 25: subtotals of quantity, net and gross weight and
// volume over the cartons of the row.
void PackingSubtotal(BodyFormula& formula, int operation);
// Operation 18: volume from "length X width X height".
void PackingVolume(BodyFormula& formula);
// Operation 33: the sum of the shoe-size fields (roles PK18 to PK19) as the
// quantity: a subtotal, a per-carton quantity with its total below, or the
// quantity of a single carton.
void PackingShoeSizes(BodyFormula& formula);
// Operation 21: the carton count of the row as its subtotal.
void PackingCartonSubtotal(BodyFormula& formula);

}  // namespace vyr
