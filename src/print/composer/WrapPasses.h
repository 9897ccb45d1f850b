// The passes that prepare the text of a form's print data: long values of
// word-wrapped fields flow down the rows of their item (new rows where the
// item has too few), and the goods names of big headings ("B" rows) are
// enclosed in "_" so that they print underlined.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "print/composer/PrintRows.h"

namespace vyr {

struct BodyFieldParam;

// A column that wraps, its width in characters and the lines still to place.
struct WrapColumn {
  std::string Column;
  int Width = 0;
  std::vector<std::string> Pending;
};

// The wrap columns of the form's word-wrapped fields in form order: the
// field's column, its added-print column, and for the goods name the vehicle
// and joined descriptions when the print data has them. widthOf gives a
// field's width in characters.
std::vector<WrapColumn> WrapColumnsOf(const std::vector<BodyFieldParam>& fields, const PrintRows& rows,
                                      const std::function<int(const BodyFieldParam&)>& widthOf);

// Wraps every value longer than its column's width; the lines of a value
// flow down the following rows of its item, and what does not fit becomes
// new rows at the end of the item. False (rows untouched) when nothing is
// too long.
bool WrapPrintRows(PrintRows& rows, std::vector<WrapColumn> columns);

// The text without one leading and one trailing "_", its other single-byte
// "_" turned into blanks.
std::string UnderscoresToBlanks(const std::string& text);

// The columns underlined in big headings for a form type.
std::vector<std::string> UnderlineColumnsOf(const PrintRows& rows, const std::string& formType);

// Rows before the first item without a marker become "B" headings; the
// underline columns of heading rows read "_" + value + "_".
bool UnderlineBigGoodsNames(PrintRows& rows, const std::vector<std::string>& columns);

}  // namespace vyr
