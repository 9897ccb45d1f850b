// Packing-list net weights summed into the declaration items: the list of
// assignments (packing item ranges to one declaration item), filled by big
// product names or one to one, and the summing that writes each sum into the
// item's net weight.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace vyr {

class DataSet;
class Table;

// One assignment: the packing items of a range text ("1-3", "5", "5(2)",
// parts joined by ","; everything from the first blank on is display text)
// and the declaration item that receives their net weights.
struct NetWeightAssignment {
  std::string SrcItem;
  double SrcQty = 0;
  int ObjItem = 0;
  double ObjQty = 0;
  // Typed in by the user: such a row must name a range and a target. Rows a
  // goods matching wrote stay as they are until the user edits them.
  bool Entered = true;
};

// A packing row as the summing reads it: the trimmed item mark (PK00), the
// item number when the mark is a whole number, the net weight (PK04).
struct PackingWeightRow {
  std::string Mark;
  int ItemNo = -1;  // -1: the row carries no item number
  std::string Weight;
};

// The rows of Packing (roles PK00, PK04) in stored order.
std::vector<PackingWeightRow> ReadPackingWeightRows(DataSet& packing);

// Every run of numbered packing items between two big-product-name rows
// ("B") becomes one assignment, numbered 1, 2, 3 ...; items above the first
// "B" row form the first group and two "B" rows in a row make no group.
std::vector<NetWeightAssignment> AssignByBigProductNames(const std::vector<PackingWeightRow>& rows);
// Packing item n to declaration item n.
std::vector<NetWeightAssignment> AssignOneByOne(const std::vector<PackingWeightRow>& rows);

// The number of the last numbered row of Item (role IV00), 0 without one.
int LastDeclarationItemNo(DataSet& items);
// Asks whether to go on when the packing list's item count differs from the
// declaration's; true when they agree or the user answers Yes.
bool ConfirmItemCounts(int packingCount, int declarationCount);

// Looks up kilograms per unit (Qty2NetW: QtyUnit, Weight); false when the
// unit has no row.
class UnitWeights {
 public:
  virtual ~UnitWeights() = default;
  virtual bool KilogramsPer(const std::string& unit, double& weight) = 0;
};
// The shared database's Qty2NetW; a missing table converts nothing.
class Qty2NetWWeights : public UnitWeights {
 public:
  Qty2NetWWeights();
  ~Qty2NetWWeights() override;
  bool KilogramsPer(const std::string& unit, double& weight) override;

 private:
  std::unique_ptr<Table> table_;  // opened at the first look-up
};

// The net weights of the packing rows a range text names, in kilograms.
// A range a-b takes every row of the items a through b; n takes the item's
// numbered row, n(k) its k-th row. Parts are read in packing order, each
// going on from the row the part before reached. A weight "@ x" per unit
// counts the total of the row below it, which then counts no more.
double SumPackingRange(const std::vector<PackingWeightRow>& rows, const std::string& rangeText,
                       UnitWeights* units);

struct SumNetWeightOptions {
  bool SpecifiedNet = false;  // write the sums with a leading "+"
  bool ClearFirst = false;    // empty every net weight of Item first
};

struct SumNetWeightOutcome {
  bool Changed = false;  // a net weight of Item was written
  bool Close = false;    // the window may close with OK
};

// Writes each assignment's sum (when positive) into the net weight (IV24)
// of its declaration item. A missing item asks Yes / No / Yes to all; No
// stops, sums written so far stay. When some were missing the user chooses
// between closing and correcting the list.
SumNetWeightOutcome WriteNetWeightSums(const std::vector<PackingWeightRow>& packing, DataSet& items,
                                       UnitWeights* units, const std::vector<NetWeightAssignment>& list,
                                       const SumNetWeightOptions& options);

// How the window fills its list: by big product names, one to one by item
// number, or as the user entered it.
enum class NetWeightFill { BigProductNames, OneByOne, ByHand };

// The whole OK of the window over the open data file's Packing and Item:
// fills the list for the automatic modes (the caller shows what it holds),
// confirms the item counts, checks hand-entered rows and writes the sums.
// An entered row without a range or target is reported and nothing is
// written.
SumNetWeightOutcome SumPackingNetWeights(NetWeightFill fill, std::vector<NetWeightAssignment>& list,
                                         const SumNetWeightOptions& options, UnitWeights* units);

}  // namespace vyr
