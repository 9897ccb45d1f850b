// The textile export quota lines: fixed columns whose starts a first caret
// line may move. Layout 1 (kinds 1 and 3) and layout 2 (kinds 2 and 4);
// kinds 3 and 4 write the currency in front of the FOB amount.
#pragma once

#include <string>
#include <vector>

#include "editors/entry/dialogs/lists/FixedListLines.h"

namespace vyr {

enum class QuotaColumnKind { Text, Quantity, Amount };

// One column of the line: a text field (cut to its field size when read), the
// quantity with its unit, or the amount with its currency.
struct QuotaColumn {
  QuotaColumnKind Kind = QuotaColumnKind::Text;
  int Start = 1;
  int Width = 0;
  int FieldSize = 0;
  const char* Title = "";
};

struct TextileLayout {
  int Kind = 1;
  int QuantityFormat = -1;  // number-format codes of the saved texts; -1 plain
  int AmountFormat = -1;
  bool HadMaskLine = false;
  std::vector<QuotaColumn> Columns;
  bool SecondLayout() const { return Kind == 2 || Kind == 4; }
  bool CurrencyWritten() const { return Kind == 3 || Kind == 4; }
};

// The layout of the kind with its default columns; kinds other than 1 to 4
// have no columns.
TextileLayout TextileQuotaLayout(int kind, int quantityFormat, int amountFormat);

// The grid cells of a layout: a text column is one cell, a quantity column
// two (quantity, unit) and an amount column two (currency, amount).
std::vector<std::string> TextileGridTitles(const TextileLayout& layout);

// Reads the lines: a first line holding "^" sets the column starts and widths
// (the last caret's column keeps its width), then each line longer than 9
// characters (layout 1) or 19 (layout 2) is a row. Numbers read as plain
// texts, empty for 0.
std::vector<ListCells> ReadTextileQuotaLines(TextileLayout& layout, const std::vector<std::string>& lines);

// The text of a quantity or amount cell once typed: "," removed and read as a
// number, shown empty for 0, else by the format code (code 1 and no code as
// the plain number). False, with the conversion error in fault, for a text
// that is no number.
bool TextileCellNumber(const std::string& typed, int format, std::string& shown, std::string& fault);

// Writes the rows (layout 1 and a layout 2 read with a caret line start with
// one). A quantity or amount that does not fit its column is refused: false,
// with the message in fault and lines untouched.
bool TextileQuotaLines(const TextileLayout& layout, const std::vector<ListCells>& rows,
                       std::vector<std::string>& lines, std::string& fault);

}  // namespace vyr
