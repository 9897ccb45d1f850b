// The hub's printout of the open table as a plain list: one line per row, one
// column per field chosen in the field selector, each column as wide as its
// longest value, in a font, paper and orientation the user chooses.
#pragma once

#include <string>
#include <vector>

#include "platform/report/PaperSizes.h"
#include "platform/report/ReportDefinition.h"

namespace vyr {

class DataSet;
class TextMeasurer;

// The font, paper and orientation chosen for the printout.
struct PrintoutChoice {
  PrintoutChoice();
  FontSpec Font{};  // by default 細明體, 10 points, regular
  PaperKind Paper = PaperKind::A4;
  bool Landscape = false;
};

// Per field: its width in characters (-1 when no value was seen, or the
// field's kind is not printed) and its decimals.
struct PrintColumnMeasure {
  int Width = -1;
  int Decimals = 0;
};

// Measures the chosen fields over the rows the cursor shows, from the first;
// the cursor returns to its first row.
std::vector<PrintColumnMeasure> MeasurePrintColumns(DataSet& rows, const std::vector<bool>& chosen);

// The display mask of a number column of width whole digits: the last
// characters of "###,###,###,###,##0", then the decimals.
std::string PrintNumberMask(int width, int decimals);

// The width in dots of a text column: as wide as its longest text (full),
// narrowed to the room the later columns leave, but never below 30
// characters' width (or its own when shorter).
int PrintTextColumnWidth(int widthChars, int tenCharsWidth, const std::vector<int>& laterWidths, int left,
                         int bandWidth);

// The report of the printout: a detail band of one line with the columns
// that fit the paper's width.
Report BuildTablePrintout(DataSet& rows, const std::vector<bool>& chosen,
                          const std::vector<PrintColumnMeasure>& measures, const PrintoutChoice& choice,
                          TextMeasurer& measurer);

}  // namespace vyr
