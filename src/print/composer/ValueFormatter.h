// The value formatter: one body field's value made into the text printed in
// its column (ditto sign, added fields, mask, width, alignment, unit part,
// decimals, rule lines of the total block) and written at its place.
#pragma once

#include <functional>
#include <string>

namespace vyr {

class ItemWriters;
class FormTemplates;
struct FieldDefinition;

// The ditto code the layouts put in place of a value equal to the item
// above: a double quote and "%$^".
inline const std::string kDittoCode = "\"%$^";

struct PrintItem {
  int FieldNo = -1;  // -1: a free text line
  int Seq = 0;
  bool Underline = false;
  int FontSize = 0;
  std::string FontName, Note, Mask, Adjust, Attribute, Value;
  int WidthUnit = 0;
  int PrintDec = -1;
  double PrintWidth = 0, LineStep = 0, X = 0;
  double Y = -1;  // -1: the body cursor
  std::string RowMark;
};

class ValueFormatter {
 public:
  // readBodyField gives a body field's value on the current print-data row.
  ValueFormatter(ItemWriters& writers, FormTemplates& templates,
                 std::function<std::string(int)> readBodyField);

  // Formats the value; x is moved as the alignment asks. The text to print.
  std::string FormatValue(const PrintItem& item, double& x);
  // Formats and writes the value's lines from (x, y), y -1 meaning the body
  // cursor.
  void WritePrintItem(const PrintItem& item, double bodyCursor);

 private:
  bool FontDiffers(const PrintItem& item) const;
  void BuildRuleLine(const PrintItem& item, const FieldDefinition& def, char rule, std::string& value,
                     double& x);

  ItemWriters& writers_;
  FormTemplates& templates_;
  std::function<std::string(int)> readBodyField_;
};

}  // namespace vyr
