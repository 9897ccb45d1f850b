// A report computed into pages of positioned items, ready to be drawn on
// screen, printer, PDF or image, or exported as text. Positions are in dots
// (96 an inch) from the top left corner of the sheet.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/report/PaperSizes.h"
#include "platform/report/TextMeasurer.h"

namespace vyr {

enum class PageItemKind { Text, Line, Rectangle, Picture };

struct PageItem {
  PageItemKind Kind = PageItemKind::Text;
  // Text: the box of the line as set (X where the text starts, Width its
  // measured width). Line: from (X, Y) to (X + Width, Y + Height).
  double X = 0;
  double Y = 0;
  double Width = 0;
  double Height = 0;
  // Text: the base line.
  double Baseline = 0;
  std::string Text;  // Big5
  int Font = -1;     // index into ReportDocument::Fonts
  int Color = kColorBlack;
  double PenWidth = 1;
  // Rectangle filled with this colour; -1 for none.
  int FillColor = -1;
  std::string Picture;
  int ExportRow = 0;
  int ExportColumn = 0;
  bool OnHeader = false;
  // How many sheet rows the spreadsheet export moves a row item (not a
  // heading) down from its own row: one for each earlier detail row and each
  // earlier print of another band with row items (a group's sums), so that
  // every printed row gets a sheet row of its own.
  int ExportRowShift = 0;
  // A text that shows a number: the number and its sheet format (see
  // ReportPrintState::SheetNumber), for the spreadsheet export.
  std::optional<double> SheetNumber;
  std::string SheetFormat;
};

struct ReportPage {
  std::vector<PageItem> Items;
};

struct ReportDocument {
  std::string Title;
  PaperSizeMm SheetMm;
  std::vector<FontSpec> Fonts;
  std::vector<ReportPage> Pages;

  double SheetWidthDots() const { return SheetMm.Width * kDotsPerMm; }
  double SheetHeightDots() const { return SheetMm.Height * kDotsPerMm; }
};

}  // namespace vyr
