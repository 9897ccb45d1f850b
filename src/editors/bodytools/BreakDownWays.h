// The six ways of making breakdown tables from a packing list: each turns
// the packing rows into tables of quantities per label and size and lays
// them out as text lines for the header field that keeps them.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vyr {

// A packing row as the breakdown reads it, each text as stored.
struct BreakDownPackingRow {
  std::string Mark;       // the row's mark (PK00), inherited from above where the data file says so
  std::string ItemNo;     // the trimmed item number (PK00) itself
  std::string Carton;     // PK01
  std::string Quantity;   // PK03 (number and unit)
  std::string Text;       // PK13, the breakdown text column
  std::string GoodsCode;  // PK14, put in front of the text
  bool HasGoodsCode = false;
  std::string Style, Color, Size;  // PK24, PK25, PK26
  // Shoe lists: style, colour code and name (PK21 to PK23), cartons (PK08)
  // and the pairs per carton of each size-count field (PK18 to PK19).
  std::string ShoeStyle, ShoeColorCode, ShoeColorName, CartonSubtotal;
  std::vector<std::string> SizeCounts;
  int RecNo = 0;
};

// A label pair of POStyle: the word in the packing list and the word of the
// breakdown's captions.
struct BreakDownLabel {
  std::string In, Out;
};

enum class BreakDownWay { Cloth = 1, Detail, StyleColor, ColorSize, Shoes, BigMark };

struct BreakDownOptions {
  BreakDownWay Way = BreakDownWay::Cloth;
  bool Mixed = false;                   // way 1: one style's rows gathered from all over the list
  bool SplitByPO = false;               // way 2: one table per PO
  bool ColorOnly = false;               // way 3: rows per colour only
  bool InputColor = false;              // way 3: the whole text is the colour
  std::string TextFieldName;            // the name of the text column, for the way 1 notes
  std::vector<std::string> StyleCodes;  // way 1: further style words (StyleNo), upper-cased
  std::vector<std::string> SizeOrder;   // way 2 (SOrder), way 4 (SOrder4)
  std::vector<BreakDownLabel> POLabels, StyleLabels;
  int QuantityDecimalCode = 2;  // way 6: the decimal code of the quantity column
  // Way 5: the size-count fields (last below first: not defined), the
  // widths of the style and colour fields and the size names of the header.
  int ShoeFirstField = 0, ShoeLastField = -1;
  int ShoeStyleWidth = 0, ShoeColorCodeWidth = 0, ShoeColorNameWidth = 0;
  std::vector<std::string> ShoeSizes;
  // Called once per packing row read (done, total).
  std::function<void(int done, int total)> Progress;
};

struct BreakDownResult {
  std::vector<std::string> Lines;  // stored into the header field
  std::vector<std::string> Notes;  // shown after the lines, not stored
  bool Store = false;              // the lines are stored and the data file saved
  std::string Error;               // shown instead when nothing could be made
  bool KeepOpen = false;           // the error leaves the choice open
};

BreakDownResult MakeBreakDown(const std::vector<BreakDownPackingRow>& rows, const BreakDownOptions& options);

// The value after a label in a packing text: the text after the label's first
// place in the upper-cased text, trimmed, without one leading "." or ":".
bool FindLabelValue(const std::string& label, const std::string& text, std::string& value);

// The sort order of the work lines: ASCII letters folded, then byte order.
bool WorkLineBefore(const std::string& a, const std::string& b);

}  // namespace vyr
