// Matching the goods of the packing list against the goods of a receiving
// body (declaration items or certificate items) by name or by number: the
// packing groups whose text equals an item's text become that item's range,
// so the net-weight and carton-number windows fill their lists for the user
// to check before OK.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "editors/bodytools/PackingNetWeights.h"

namespace vyr {

class DataSet;

// One body row as the matching reads it, every text trimmed.
struct GoodsMatchRow {
  std::string Mark;      // the item mark: a number, "B", "S", "T" or empty
  std::string Weight;    // packing rows: the net weight, to find rows that start new goods
  std::string Quantity;  // read only when quantities are compared
  std::string Text;      // the compared goods name or number
};

struct GoodsMatchOptions {
  bool CompareQuantities = false;  // equal goods of other quantities do not match
  bool ShowText = false;           // the compared text follows the range in SrcItem
  bool EqualLength = false;        // only the leading part of equal length is compared
  // An item row that no packing group matched repeats the range of the last
  // item row that had one (the carton numbers of a certificate).
  bool RepeatLastRange = false;
  // Not empty: a numbered packing row without text is reported with this
  // field name (the goods number is expected on every item).
  std::string EmptyTextField;
  // Told the place reached in each pass over the packing list and the
  // items, and in the sort (done of total); may be empty.
  std::function<void(int done, int total)> Progress;
};

// The list of assignments: each item row gets the range of the packing
// groups of its text (or none), and packing groups that matched no item
// are listed with their range and no target.
std::vector<NetWeightAssignment> MatchPackingGoods(const std::vector<GoodsMatchRow>& packing,
                                                   const std::vector<GoodsMatchRow>& items,
                                                   const GoodsMatchOptions& options);

// The rows of a body table read through the given field names; a name that
// is empty or not in the table reads as empty text.
std::vector<GoodsMatchRow> ReadGoodsMatchRows(DataSet& table, const std::string& markField,
                                              const std::string& weightField,
                                              const std::string& quantityField, const std::string& textField);

// The net-weight window's matching over the work data folder's Packing and
// Item: goods names (IV03 against PK02) or goods numbers (IV16 against PK29).
std::vector<NetWeightAssignment> MatchNetWeightGoods(bool byNumber, const GoodsMatchOptions& options);

// The carton-number window's matching over Packing and eTrade: goods names
// (F4 against F4) or goods numbers (F2 against F3). A certificate goods field
// missing from eTrade is reported and nothing is matched. progress is told
// the place reached, as GoodsMatchOptions::Progress.
std::vector<NetWeightAssignment> MatchCartonGoods(bool byNumber, bool equalLength,
                                                  std::function<void(int done, int total)> progress = {});

}  // namespace vyr
