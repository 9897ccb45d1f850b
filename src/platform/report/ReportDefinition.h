// The description of a banded report: page, bands and the components placed
// on them, as the report forms of the program build it. Components are found
// by name, so stored layouts can override their position, size, font,
// alignment and texts before the report runs.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/report/PaperSizes.h"
#include "platform/report/TextMeasurer.h"

namespace vyr {

class ReportPrintState;

// Units of band heights and component positions: millimetres, or screen
// dots at 96 dots an inch. Page margins are always in millimetres.
enum class ReportUnits { Millimetres, Pixels };
enum class PageOrientation { Portrait, Landscape };

struct PageSetup {
  PaperKind Paper = PaperKind::A4;
  PageOrientation Orientation = PageOrientation::Portrait;
  // Portrait size of a Custom paper, in millimetres.
  double CustomWidth = 0;
  double CustomHeight = 0;
  double TopMargin = 10;
  double BottomMargin = 15;
  double LeftMargin = 10;
  double RightMargin = 10;
  // Columns of the page body: detail and group bands fill the first column
  // down, then the next; the column header band prints over each column.
  // ColumnSpace (millimetres) lies between two columns.
  int Columns = 1;
  double ColumnSpace = 0;
};

// The sheet as printed (orientation applied), in millimetres. A Custom paper
// without a size counts as A4.
PaperSizeMm SheetSizeMm(const PageSetup& page);

enum class ComponentKind { Label, DataText, SystemData, Expression, Memo, Shape, Picture };
enum class SystemDataKind { Date, Time, DateTime, PageNumber, PageCount, DetailNo, DetailCount, ReportTitle };
enum class TextAlignment { Left, Center, Right };
enum class ShapeKind { HorizontalLine, VerticalLine, Rectangle };

struct ReportComponent {
  std::string Name{};
  ComponentKind Kind = ComponentKind::Label;

  // Label: the printed text. System data: a text printed before the value.
  std::string Caption{};
  // Data text and memo: the column shown.
  std::string DataField{};
  // Display mask of data texts, system data and expressions (DisplayMask.h).
  std::string Mask{};
  // Expression: "Sum(column)", "Count", "Average(column)", "Min(column)",
  // "Max(column)", or a column name.
  std::string Expression{};
  // Memo without a column: its text, lines separated by line breaks.
  std::string Lines{};
  SystemDataKind SystemData = SystemDataKind::Date;
  ShapeKind Shape = ShapeKind::HorizontalLine;
  std::string PictureFile{};

  // Position and size in the report's units, relative to the band.
  double Left = 0;
  double Top = 0;
  double Width = 0;
  double Height = 0;
  FontSpec Font{};
  TextAlignment Alignment = TextAlignment::Left;
  // The width follows the text (the edge that the alignment names stays).
  bool AutoSize = true;
  // The height grows with wrapped lines, and the band with it.
  bool AutoStretch = false;
  bool Transparent = true;
  bool WordWrap = false;
  bool Enabled = true;
  // Prints only when its band prints in the first of the page's columns.
  bool FirstColumnOnly = false;
  int BackColor = kColorWhite;
  // Shapes: pen width in dots and colour.
  double PenWidth = 1;
  int PenColor = kColorBlack;
  // Expressions: the sum starts again after each print (group sums).
  bool ResetAfterPrint = false;

  // The cell of the item in a spreadsheet export (0 = not set) and whether it
  // belongs to the heading part of that export.
  int ExportRow = 0;
  int ExportColumn = 0;
  bool OnHeader = false;

  // Called with the text about to print; may change it or the component.
  std::function<void(ReportComponent&, ReportPrintState&, std::string& text)> OnPrint{};
};

enum class BandKind {
  Title,
  PageHeader,
  ColumnHeader,
  Detail,
  GroupHeader,
  GroupFooter,
  Summary,
  PageFooter
};

struct BandFrame {
  bool Top = false;
  bool Bottom = false;
  bool Left = false;
  bool Right = false;
  double PenWidth = 1;  // dots
  int Color = kColorBlack;
};

struct ReportBand {
  std::string Name;
  BandKind Kind = BandKind::Detail;
  double Height = 0;  // report units
  bool Enabled = true;
  BandFrame Frame;
  std::deque<ReportComponent> Components;

  // Group headers: the group ends where the value of GroupField changes; then
  // the band named FooterBand prints. Group headers nest in band order.
  std::string GroupField;
  std::string FooterBand;
  bool ForceNewPage = false;
  bool ReprintOnNewPage = false;

  // Before the band prints: clearing print leaves the band out;
  // ReportPrintState::NewPageBeforeBand moves it to a new page.
  std::function<void(ReportBand&, ReportPrintState&, bool& print)> BeforePrint;
  std::function<void(ReportBand&, ReportPrintState&, bool printed)> AfterPrint;

  ReportComponent& Add(ReportComponent component);
};

struct ReportOptions {
  bool FirstPageHeader = true;
  bool LastPageFooter = true;
  bool PrintIfEmpty = true;
};

struct Report {
  std::string Name;   // the report component's name
  std::string Title;  // shown by the preview and printed by ReportTitle items
  ReportUnits Units = ReportUnits::Millimetres;
  PageSetup Page;
  ReportOptions Options;
  std::deque<ReportBand> Bands;

  // At the start of every pass (the paginating pass and each later print).
  std::function<void(ReportPrintState&)> BeforePrint;
  std::function<void(ReportPrintState&)> StartPage;
  std::function<void(ReportPrintState&)> EndPage;

  ReportBand& AddBand(BandKind kind, std::string name, double height);
  ReportBand* FindBand(std::string_view name);
  // The component of that name in any band (names compared without regard
  // to case), nullptr when there is none.
  ReportComponent* FindComponent(std::string_view name);
  // Every component, band by band, in the order they were added.
  std::vector<ReportComponent*> Components();
  double ToDots(double units) const { return Units == ReportUnits::Millimetres ? units * kDotsPerMm : units; }
};

}  // namespace vyr
