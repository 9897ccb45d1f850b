// A form exported to a workbook: the form's definition sheet (prepared by the
// user, its cells holding literal text, entry codes "<12>" and field codes
// "[7.V]") copied into the output workbook and its codes replaced by a data
// file's values, one output row per body row from the item row on.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "print/office/ExcelEntryReference.h"

namespace vyr {

// A body field's length and unit: its place ("R" right, "L" left), the
// unit's length and the default unit.
struct ExcelFieldUnit {
  int Length = 0, UnitLength = 0;
  std::string UnitPlace, DefaultUnit;
};

// The values the codes of a definition sheet are filled from (Big5 texts).
class ExcelFormValues {
 public:
  virtual ~ExcelFormValues() = default;
  // The lines of an entry reference (the text between "<" and ">") with
  // their underline masks; false when it names no entry of the form, and
  // the code then stays in the cell as text.
  virtual bool EntryLines(const std::string& reference, ExcelEntryValue& value) = 0;
  // The names of an entry and of a body field, for the progress captions.
  virtual std::string EntryName(int) { return {}; }
  virtual std::string FieldName(int) { return {}; }
  // Whether the form has a body table at all (else every cell is an entry cell).
  virtual bool HasBody() = 0;
  // Whether fieldNo is a body field of the form, and whether the form
  // underlines it.
  virtual bool IsBodyField(int fieldNo) = 0;
  virtual bool FieldUnderlined(int) { return false; }
  // The body rows that reach the workbook and one field's text of row (from 0).
  virtual int BodyRowCount() = 0;
  virtual std::string BodyText(int row, int fieldNo) = 0;
  // The field that carries the item marker: its "B", "T" and "S" rows give
  // no value.
  virtual int MarkerField() = 0;
  // The length and unit of a body field, for the "V", "VA" and "U" codes.
  virtual ExcelFieldUnit FieldUnit(int fieldNo) = 0;
};

// How a cell looks, as the workbook keeps it: colours are RGB (-1 none),
// border styles and alignments are the workbook's own names ("thin",
// "center"...), a number format is Excel's built-in number (below 164) or
// its format text. A default value is a cell without a format of its own.
struct ExcelCellFormat {
  std::string FontName;
  double FontSize = 0;
  bool Bold = false, Italic = false, Underline = false, Strikeout = false;
  int FontColor = -1;
  std::string Pattern;  // "solid"...; empty: no fill
  int FillColor = -1, BackColor = -1;
  std::string BorderLeft, BorderRight, BorderTop, BorderBottom;
  int BorderLeftColor = -1, BorderRightColor = -1, BorderTopColor = -1, BorderBottomColor = -1;
  std::string Horizontal, Vertical;
  bool Wrap = false, ShrinkToFit = false;
  int Rotation = 0, Indent = 0;
  int NumberFormatId = 0;
  std::string NumberFormat;
  bool Unlocked = false, Hidden = false;
  auto operator<=>(const ExcelCellFormat&) const = default;
  bool operator==(const ExcelCellFormat&) const = default;
};

// A part of a cell's text in a font of its own: from byte Start of the
// text up to the next run. Font is the cell's format with the run's font.
struct ExcelTextRun {
  std::size_t Start = 0;
  ExcelCellFormat Font;
  bool operator==(const ExcelTextRun&) const = default;
};

// One cell of a sheet: a text (Big5) or, read from a workbook, a number.
// A text that reads as a number is written as one unless it is kept as text.
struct ExcelCell {
  std::string Text;
  bool IsNumber = false;
  double Number = 0;
  bool KeepAsText = false;
  // "_" under each byte of Text that is underlined; empty: none is.
  std::string Underline;
  ExcelCellFormat Format;
  // The font of the text's byte at (the cell's format, with the font of
  // the run that holds it).
  const ExcelCellFormat& FontAt(std::size_t at) const;
  // A cell of a sheet written back unchanged keeps its formula (UTF-8,
  // without "="); Text or Number is its last value.
  std::string Formula;
  // The fonts of the parts of a text written in several fonts (rich text),
  // in order; empty: the whole text is in the cell's font. The bytes
  // before the first run are in the cell's font too.
  std::vector<ExcelTextRun> Runs;
};

// A merged range, rows and columns from 1.
struct ExcelMerge {
  int FirstRow = 0, FirstColumn = 0, LastRow = 0, LastColumn = 0;
  bool operator==(const ExcelMerge&) const = default;
};

// A picture's image bytes, shared by every copy of the picture: a sheet
// that shows one image in many places, or a template's picture repeated
// for each record, holds them once.
class PictureBytes {
 public:
  PictureBytes() = default;
  // Implicit, so that a picture is made from its bytes as from a text.
  PictureBytes(std::string bytes) : bytes_(std::make_shared<const std::string>(std::move(bytes))) {}
  const std::string& Bytes() const {
    static const std::string none;
    return bytes_ ? *bytes_ : none;
  }
  const char* data() const { return Bytes().data(); }
  std::size_t size() const { return Bytes().size(); }
  bool empty() const { return Bytes().empty(); }
  bool operator==(const PictureBytes& other) const { return Bytes() == other.Bytes(); }

 private:
  std::shared_ptr<const std::string> bytes_;
};

// A picture on a sheet (a logo, a stamp, a signature): the cell its top
// left corner lies in (from 1) and the offset into that cell, its size and
// the image file's bytes. Inserted rows above it move it down with the
// cells; how Excel moves and sizes it with the cells afterwards is kept.
struct ExcelPicture {
  enum class Anchor { MoveAndSize, Move, Fixed };
  int Row = 1, Column = 1;
  int OffsetX = 0, OffsetY = 0;  // pixels at 96 dpi
  double Width = 0, Height = 0;  // pixels at 96 dpi; 0: the image's own size
  PictureBytes Image;            // the bytes of a PNG, JPEG, GIF or BMP file
  std::string Description;       // Big5
  Anchor Anchoring = Anchor::Move;
  bool operator==(const ExcelPicture&) const = default;
};

// How a sheet prints, as the workbook keeps it: paper (Excel's paper
// number, 0 the printer's own), orientation, margins in inches, headings,
// gridlines, centring, the rows and columns repeated on every page (from 1,
// 0 none) and the header and footer texts in Excel's "&L..&C..&R.." form.
struct ExcelPageSetup {
  bool Present = false;  // the sheet has a page setup of its own
  int PaperSize = 0;
  bool Landscape = false;
  bool HasMargins = false;
  double Left = 0.7, Right = 0.7, Top = 0.75, Bottom = 0.75, Header = 0.3, Footer = 0.3;
  bool Headings = false, Gridlines = false, CenterHorizontally = false, CenterVertically = false;
  int TitleFirstRow = 0, TitleLastRow = 0, TitleFirstColumn = 0, TitleLastColumn = 0;
  std::string HeaderText, FooterText;  // Big5
  std::vector<ExcelMerge> PrintAreas;  // the ranges printed; none: the used range
  int Scale = 0;                       // the print scale in percent; 0: 100
  // Printed on so many pages wide and tall (0: as many as it takes) in
  // place of the scale.
  bool FitToPages = false;
  int PagesWide = 1, PagesTall = 1;
  int FirstPageNumber = 0;      // 0: counted from 1
  bool AcrossThenDown = false;  // the page order
};

// How a sheet shows on screen: the zoom in percent (0 Excel's own),
// gridlines and zero values hidden, right to left, and the rows and columns
// frozen at the top left.
struct ExcelSheetView {
  int Zoom = 0;
  bool HideGridlines = false, HideZeros = false, RightToLeft = false;
  int FrozenRows = 0, FrozenColumns = 0;
  bool operator==(const ExcelSheetView&) const = default;
};

// A cell's comment (a note): its cell (from 1), author and text (Big5),
// and whether it shows all the time.
struct ExcelComment {
  int Row = 1, Column = 1;
  std::string Author, Text;
  bool Visible = false;
  bool operator==(const ExcelComment&) const = default;
};

// A rule of what may be typed into ranges of a sheet (data validation), as
// the workbook keeps it: its kind ("list", "whole", "decimal", "date",
// "time", "textLength", "custom"; empty: any value, for the input message
// alone), its operator ("between"... empty: between), its formulas (UTF-8,
// without "="), the error style ("stop", "warning", "information") and the
// input and error messages (Big5).
struct ExcelValidation {
  std::vector<ExcelMerge> Ranges;
  std::string Type, Operator, Formula1, Formula2, ErrorStyle;
  bool AllowBlank = false, ShowInput = false, ShowError = false, HideDropDown = false;
  std::string PromptTitle, Prompt, ErrorTitle, Error;
  bool operator==(const ExcelValidation&) const = default;
};

// A cell's hyperlink: its cell (from 1), the address it leads to outside
// the workbook (a web or mail address, a file), the place within it
// ("PACK!A1"), and the tip shown over it, all UTF-8.
struct ExcelHyperlink {
  int Row = 1, Column = 1;
  std::string Target, Location, Tip;
  bool operator==(const ExcelHyperlink&) const = default;
};

// A name the workbook defines (a named range or constant that formulas
// use), other than the print titles and print areas its sheets keep: the
// name, the sheet it belongs to (Big5; empty: the whole workbook) and what
// it stands for (UTF-8, without "=").
struct ExcelDefinedName {
  std::string Name, Sheet, Formula;
  bool operator==(const ExcelDefinedName&) const = default;
};

// A rule that formats cells by their value (a conditional format): its
// ranges, its kind ("cellIs", "expression", "containsText",
// "notContainsText", "beginsWith", "endsWith", "containsBlanks",
// "notContainsBlanks", "containsErrors", "notContainsErrors",
// "duplicateValues", "uniqueValues"), the comparison of a "cellIs" rule
// ("greaterThan"...), the text of a text rule, its formulas (UTF-8, without
// "="), whether no later rule applies once it holds, and the font, fill,
// borders and number format it gives.
struct ExcelConditionalFormat {
  std::vector<ExcelMerge> Ranges;
  std::string Type, Operator, Text, Formula1, Formula2;
  bool StopIfTrue = false;
  ExcelCellFormat Format;
  bool operator==(const ExcelConditionalFormat&) const = default;
};

struct ExcelSheet {
  std::string Name;  // Big5
  ExcelPageSetup PageSetup;
  std::map<int, std::map<int, ExcelCell>> Rows;  // row → column → cell, both from 1
  int LastRow = 0, LastColumn = 0;
  std::vector<ExcelMerge> Merges;
  std::map<int, double> ColumnWidths;  // column → width in characters, as Excel shows it
  std::map<int, double> RowHeights;    // row → fixed height in points
  std::set<int> HiddenRows, HiddenColumns;
  // The formats of whole columns and rows, which cells without a format of
  // their own take.
  std::map<int, ExcelCellFormat> ColumnFormats, RowFormats;
  ExcelSheetView View;
  std::vector<ExcelPicture> Pictures;
  std::vector<ExcelComment> Comments;
  std::vector<ExcelValidation> Validations;
  std::vector<ExcelHyperlink> Hyperlinks;
  std::vector<ExcelConditionalFormat> ConditionalFormats;
  int TabColor = -1;      // RGB; -1 none
  ExcelMerge AutoFilter;  // the range with filter buttons; FirstRow 0: none
  const ExcelCell* Find(int row, int column) const;
};

// Copies a template cell into out: its value when it has one (else out keeps
// its own), and always its format.
void CopyExcelCell(const ExcelCell& from, ExcelCell& out);

// Moves the rows from row on one row down, with their heights, formats,
// the merged ranges, comments, validations, hyperlinks, the filter range,
// pictures and formula references below; the new row takes the formats,
// the height and the merged cells of formatRow (counted before the move;
// 0: none), without values.
void InsertExcelRow(ExcelSheet& sheet, int row, int formatRow);

// A formula (UTF-8, without "=") of the sheet named sheetName (Big5) after
// a row was inserted at row: each cell reference of that sheet at or below
// the row points one row further down, as Excel moves it; references to
// other sheets, texts in quotes, names and functions stay.
std::string ShiftExcelFormulaRows(const std::string& formula, const std::string& sheetName, int row);

// What a template or an output workbook read whole may hold: a real one
// has some thousands of cells (an output workbook gathers a row for each
// declaration exported into it), far below what would fill the memory.
inline constexpr std::size_t kMaxExcelWorkbookCells = 200'000;
// Elements and attributes of its sheets together (a cell with its value
// takes about seven).
inline constexpr std::size_t kMaxExcelWorkbookMarkup = 2'000'000;
// The bytes of its pictures together, a picture shown in several places
// counted at each (the writer keeps a copy of each): a real template holds
// a logo, a stamp or a signature of some hundred kilobytes.
inline constexpr std::size_t kMaxExcelWorkbookPictureBytes = 64u * 1024u * 1024u;
// The places its pictures are shown at together, whatever their bytes: the
// writer keeps an entry and a copy for each, and a tiny image placed by the
// million would fill the memory long before the bytes above.
inline constexpr std::size_t kMaxExcelWorkbookPictures = 10'000;

// Reads every sheet of an XLSX workbook (a Big5 path): texts (with the
// fonts of rich texts), numbers, the cells' formats (also of cells without
// a value), merged ranges, column widths, fixed row heights, the page
// setup, the pictures, the comments, the data validations, the hyperlinks,
// the tab colour, the filter range and the conditional formats (colour
// scales, data bars, icon sets and rules on the top or average values are
// not kept).
// False when it is no readable workbook, or one past the limits above or
// the reader's (why, when given, says which, with the limit; empty when the
// file is no workbook at all). With keepFormulas a cell's own formula is
// kept beside its value, for sheets that are written back unchanged; a
// sheet whose cells are filled takes values only. names, when given, takes
// the workbook's defined names; a name that refers to another workbook or
// to a table is not kept, as neither is written back.
bool ReadExcelSheets(const std::string& path, std::vector<ExcelSheet>& sheets, std::string* why = nullptr,
                     bool keepFormulas = false, std::vector<ExcelDefinedName>* names = nullptr);

// The line a message about a workbook that could not be opened adds for
// why: "\r\n" and the reason, or nothing without one.
std::string WorkbookRefusal(const std::string& why);

// Writes the sheets as an XLSX workbook through a temporary file; false,
// with the file untouched, when it cannot be written. The defined names go
// with them; a name the writer refuses (its sheet is gone) is left out.
bool WriteExcelSheets(const std::string& path, const std::vector<ExcelSheet>& sheets,
                      const std::vector<ExcelDefinedName>& names = {});

// The progress of a conversion: called with the caption of the step that
// runs (Big5, localized) at each progress step, and with an empty caption
// where the pass only asks whether to stop. True once the user asked to stop.
using ExcelProgress = std::function<bool(const std::string& caption)>;

// Fills a copy of the definition sheet in place: entry cells above the item
// row (and everywhere in a form without a body), and the line items from the
// first row with a field code on, rows below moving down as items are
// added. progress is asked between cells and at each step; once it gives
// true the pass ends with what it wrote.
void ConvertExcelSheet(ExcelSheet& sheet, ExcelFormValues& values, const ExcelProgress& progress);

// Whether a field code's modifier converts the value ("V", "VA", "U", "CS",
// "CE", "S" and a word number); any other writes the field as printed.
bool IsExcelFieldModifier(const std::string& modifier);

// The value of a field code's modifier ("", "V", "VA", "U", "CS", "CE",
// "S2"...) for the field's first line.
std::string ExcelFieldValue(const std::string& line, const std::string& modifier, const ExcelFieldUnit& unit);

struct ExcelExportRequest {
  std::string DefinitionPath;  // the definition workbook (".XLS" also found as ".XLSX")
  std::string SheetName;       // the form's definition sheet; empty: the form has none
  std::string OutputFile;
  // The status line (Big5) of each step; true once the user asked to stop.
  std::function<bool(const std::string& status)> Status;
  // The width of the status panel in bytes: the row of ">" after a progress
  // caption grows up to it.
  int ProgressWidth = 80;
};

// The whole export: the definition found and read, the output workbook read
// when it exists (its other sheets stay, a sheet of the definition's name is
// replaced), the sheet converted and saved. Failures are told to the user;
// true when the workbook was written (also after the user stopped).
bool ExportFormToExcel(const ExcelExportRequest& request, ExcelFormValues& values);

}  // namespace vyr
