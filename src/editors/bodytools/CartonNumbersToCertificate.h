// Carton numbers of the packing list written into the certificate items
// (eTrade): each certificate item gathers the carton numbers of the packing
// items assigned to it in a "C/NO." line of its package field F148, which
// continues on further rows of the item when the field is full.
#pragma once

#include <string>
#include <vector>

namespace vyr {

class DataSet;

// Packing item ranges ("1-3", "5", parts joined by ",") to one certificate item.
struct CartonAssignment {
  std::string SrcItem;
  int ObjItem = 0;
  bool Entered = true;  // typed in: must name a range and an item
};

struct CartonTransferOutcome {
  bool Changed = false;  // a carton number was written
  bool Close = false;    // the window may close with OK
};

// True when the carton text fits a row of F148 whole: after "C/NO." on the
// line's first row, after five blanks on the rows that continue it.
bool CartonTextFits(DataSet& eTrade, const std::string& cartonText);

// Adds the carton text to the "C/NO." line of certificate item target;
// with clearedFirst the package fields were emptied before the run, so the
// item's first row holds the line. False when the item is missing, and,
// writing nothing, when the text does not fit (CartonTextFits).
bool AddCartonNumber(DataSet& eTrade, const std::string& cartonText, int target, bool clearedFirst);

// Walks each assignment's ranges over the packing rows (role PK00, cartons
// in F2) and adds each carton text to its certificate item. A missing item
// asks Yes / No / Yes to all; No stops, what was written stays. A carton
// text too wide for F148 is reported and stops the run likewise. When some
// were missing the user chooses between closing and correcting the list.
CartonTransferOutcome WriteCartonNumbers(DataSet& packing, DataSet& eTrade,
                                         const std::vector<CartonAssignment>& list, bool clearFirst);

// The OK of the window over the work data folder's Packing and eTrade: an
// entered row without range or item number is reported and nothing is
// written.
CartonTransferOutcome TransferCartonNumbers(const std::vector<CartonAssignment>& list, bool clearFirst);

}  // namespace vyr
