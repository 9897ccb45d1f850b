// Merging the items of one description: the customer's options, the group
// keys of the item body and the merge itself ("同品名數量相加").
#pragma once

#include <string>
#include <vector>

namespace vyr {

class BodyEditor;

// The options, one letter each in the stored line: 1 or 2 the mode, A only
// the marked block, B sort by the former item numbers afterwards, C the unit
// price must agree, D the unit too, E and F the buyer's and seller's part
// numbers, G recompute the unit price, H the tax method, I the origin.
struct SumDescriptionOptions {
  int Mode = 1;  // 1 over the whole body, 2 under each description heading
  bool BlockOnly = false;
  bool SortByItemNo = false;
  bool SamePrice = false;
  bool SameUnit = true;
  bool SameBuyerCode = false;
  bool SameSellerCode = false;
  bool RecomputePrice = false;
  bool SameTaxMethod = false;
  bool SameOrigin = false;
};

// The letters in their stored order (1/2, A ... I); D brings C with it.
std::string SumDescriptionLetters(const SumDescriptionOptions& options);
// The options saved in a customer's to-do list: the letters after the
// settings label; without that line the defaults, D only when the list has
// no lines at all.
SumDescriptionOptions ReadSumDescriptionOptions(const std::string& toDoList);
// The list with the settings line replaced, or inserted right after the
// line "[工作附記]", or appended with that line (after an empty line when the
// list does not end with one).
std::string StoreSumDescriptionOptions(const std::string& toDoList, const SumDescriptionOptions& options);

// One group of rows (an item with its continuation rows, or a heading) and
// the key it merges by. Keys compare as values, never as text with row
// numbers in it, so bodies of any length keep their rows apart.
struct GroupKey {
  std::string Heading;  // the description heading above it (mode 2)
  bool IsHeading = false;
  std::string Text;  // the key field's text of the rows, then the further keys
  int FirstRow = 0;
  int LastRow = 0;
  bool SameKey(const GroupKey& other) const {
    return IsHeading == other.IsHeading && Heading == other.Heading && Text == other.Text;
  }
};

// What the key list is built from: the key field and the further fields
// whose values (of the group's first row) must agree, in this order: the
// second field, the unit field's unit (not its number), then the others.
struct GroupKeyFields {
  std::string KeyField;
  std::string SecondField;
  std::string UnitField;
  std::vector<std::string> FurtherFields;
  bool WithHeadings = false;  // the description heading leads the key
  bool BlockOnly = false;
};

// The group keys of the item body in key order (case-insensitive, then
// exact, then row), and the rows they cover: the subtotal rows "S" are
// deleted on the way and the walk stops before the first "T" row.
struct GroupKeyList {
  std::vector<GroupKey> Keys;
  int TotalRow = -1;  // the first "T" row, -1 without one
  int FirstRow = 0;
  int LastRow = 0;
};
GroupKeyList BuildGroupKeyList(BodyEditor& editor, const GroupKeyFields& fields);
// The same list without the heading text.
GroupKeyList BuildSortKeyList(BodyEditor& editor, GroupKeyFields fields);

// The fields added up: the body fields of type I marked SumField in the
// field definitions, by number; with the price recomputed F5 and F7 always.
std::vector<std::string> SummedDescriptionFields(BodyEditor& editor, bool recomputePrice);

// Merges the items of one key into the first of them, adding up the summed
// fields, in one batch update; the items end in key order (by item number
// with SortByItemNo). Returns the number of groups merged away.
int SumSameDescription(BodyEditor& editor, const SumDescriptionOptions& options,
                       const std::vector<std::string>& summedFields);

}  // namespace vyr
