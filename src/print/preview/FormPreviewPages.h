// The pages of the plain form preview: one form of the loaded master form
// (or of a sub-form library) laid out with the open data file's entries and
// body rows, page by page. Only the cursors each page starts from are kept;
// a page is drawn again from them for the screen, the printer, the text
// grid of text and Word export, and printer-font output.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/report/TextMeasurer.h"
#include "print/composer/FormTemplates.h"
#include "print/preview/PreviewBodyValues.h"

namespace vyr {

// The text grid of the plain preview: 12 characters and 6 lines an inch;
// printer-font rows are half as high.
inline constexpr double kPreviewCellMM = 25.4 / 12;
inline constexpr double kPreviewLineMM = 25.4 / 6;

// One text line as a page draws it: millimetres from the page's top left
// corner (offsets included), the line's font and, under it, its underline
// line ("_" under the underlined bytes, blanks elsewhere) and filler line.
struct PreviewLine {
  double X = 0, Y = 0;
  std::string Text, Underline, Filler;
  // The filler line goes one line lower unless the filler is "_".
  bool FillerBelow = false;
  double LineHeight = kPreviewLineMM;
  FontSpec Font;
};

struct PreviewPicture {
  std::string File;
  double X = 0, Y = 0, Width = 0, Height = 0;  // mm; 0 size: the picture's own
};

// What one page draws.
struct PreviewDrawing {
  double WidthMM = 0, HeightMM = 0;
  bool Landscape = false;
  std::string Background;  // the form's picture, stretched over the form
  double BackgroundX = 0, BackgroundY = 0, BackgroundWidth = 0, BackgroundHeight = 0;
  std::vector<PreviewLine> Lines;
  std::vector<PreviewPicture> Pictures;
};

// Which of the lines that fit an entry prints on this page, by its break
// marks (the indexes of the lines that began with "~", ascending): from the
// next line e with c lines fitting out of total, the count to print.
// atBodyTop: the entry starts at the top of the body, so that it prints as
// many lines as fit rather than nothing.
int LinesAtBreakMarks(const std::vector<int>& marks, int e, int c, int total, bool atBodyTop);

// Whether a body row that does not fit still prints below the body: with
// addItemLineNo positive and at most that many rows left (this one
// included).
bool RowPrintsBelowBody(int addItemLineNo, int rowsLeft);

// The rows the first of the two columns of body print mode "6" takes when
// rowsLeft rows (the current one included) remain and a column holds
// perColumn rows: at most n + 1 with n = (rowsLeft - 1) / 2 + 1 when n is
// no more than perColumn + addItemLineNo; perColumn otherwise.
int FirstColumnRows(int rowsLeft, int perColumn, int addItemLineNo);

// The goods description with the additional-charge description laid over
// it: over's non-blank characters replace what stands at their places, the
// value padded to over's length first; a two-byte character of value that
// a laid-over character would cut becomes blanks.
std::string OverlayNonBlankText(std::string value, const std::string& over);

// The lines each of up to `columns` columns of `height` rows takes of an
// entry from its next line e, every column ending at a break mark (as
// LinesAtBreakMarks decides); the first column may print what fits when
// atBodyTop.
std::vector<int> ColumnLines(const std::vector<int>& marks, int e, int total, int height, int columns,
                             bool atBodyTop);

// The column height for the rest of an entry spread over columns: the rows
// available lowered while everything still fits, stopping where every
// column is used and the last holds at least half the tallest; extended by
// addBodyLineNo only when that makes everything fit. Without break marks,
// the rows available.
int BalancedColumnHeight(const std::vector<int>& marks, int e, int total, int rows, int columns,
                         int addBodyLineNo);

// Body print mode "4": the value a field of the given Part code prints on a
// row, moving the field's print state on. marked: the row has its own
// marker; totalRow: it is a "T" row; nextValue: the same field on the next
// row (a Part "S" value beginning with "@" prints that instead).
std::string MarkedBodyValue(const std::string& part, bool& on, const std::string& value, bool marked,
                            bool totalRow, const std::string& nextValue);

// Body print mode "7": after a "B" heading row the first numbered row gives
// the heading its values (every column but the description column) and
// keeps only its description; a non-numeric marker met after a heading is
// cleared. Rows are walked until the first "T" row; marks[i] is row i's own
// marker and values[i] its columns.
void ReorderHeadingRows(std::vector<std::string>& marks, std::vector<std::vector<std::string>>& values,
                        std::size_t descriptionColumn);

class ComposerGraphics;

class FormPreviewPages {
 public:
  FormPreviewPages();
  // Deletes the reordered body copy of body print mode "7".
  ~FormPreviewPages();

  // Loads the form of a batch line (a form name, or form "." sub-form)
  // from the caller's form table (CB20 in sourceFolder) and lays its pages
  // out over the data file in workFolder. False after the message box that
  // names the missing form, library or sub-form.
  bool Load(const std::string& formLine, const std::string& sourceFolder, const std::string& workFolder);

  int PageCount() const;
  // The form previewed (not its next form).
  const FormParameters& Form() const { return mainParams_; }
  const std::string& FormName() const { return formName_; }
  const std::string& FormDesc() const { return formDesc_; }
  // Whether page n (from 1) prints the header and the footer block.
  bool HeaderOn(int page) const;
  bool FooterOn(int page) const;

  // Draws page n (from 1) again from its start, with the page's form (the
  // next form from page 2 on when one is named) in use after.
  PreviewDrawing Draw(int page);

 private:
  struct Entry;
  struct Cursors;
  struct Run;
  struct Layout;
  bool LoadForm(const std::string& formLine, const std::string& sourceFolder);
  void SwapLayouts();
  void UseForm(bool next);
  void FitCursors(Cursors& cursors) const;
  void ReadBody();
  void GatherEntries();
  void Paginate();
  bool MorePages(const Cursors& cursors) const;
  void RenderPage(Run& run);
  void DrawBody(Run& run);
  void DrawFieldLines(Run& run, double rowHeight);
  void DrawItemBlocks(Run& run, double rowHeight);
  bool DrawTotalBlock(Run& run, double rowHeight);
  void DrawItemPage(Run& run);
  void DrawBodyValue(Run& run, std::size_t field, const std::string& value, double x, double y,
                     double rowHeight);
  void MeasureBodyValues();
  double TextWidthIn(const FontSpec& font, const std::string& text) const;
  void DropTempBody();
  void DrawFlowingEntries(Run& run);
  void DrawOwnPlaceEntries(Run& run);
  void DrawNEntries(Run& run);
  bool FlowGroup(Run& run, int group);
  int ColumnsOf(const Entry& entry, double left, bool narrowToPrintWidth, double& columnWidth) const;
  void DrawShipMarks(Run& run);
  void DrawFixedItems(Run& run);
  void DrawItem(Run& run, const EntryTemplate& entry, bool followsBody);
  void DrawLines(Run& run, const std::vector<std::string>& lines, std::size_t first, std::size_t count,
                 double x, double y, double step, const FontSpec& font, const std::string& filler,
                 struct MarkupState& state);
  std::vector<std::string> FitText(const std::string& text, const EntryTemplate& entry, bool wrap,
                                   bool cutToHeight);
  double FontLineHeight(const FontSpec& font) const;
  double FontCharWidth(const FontSpec& font) const;
  FontSpec FontOf(const std::string& name, int size, int style, int color) const;
  double BodyTopOf(Run& run) const;
  std::string ItemText(const EntryTemplate& entry, int page) const;

  std::unique_ptr<ComposerGraphics> graphics_;
  std::unique_ptr<FormTemplates> templates_;
  std::unique_ptr<TextMeasurer> measurer_;
  std::string workFolder_;
  std::string tempBody_;           // the reordered copy of mode "7", while it exists
  std::unique_ptr<Layout> other_;  // the form not in use, when there is a next form
  bool nextActive_ = false;
  std::string formName_, formDesc_;
  FormParameters mainParams_;
  struct BodyRow {
    std::string Mark;                 // the item-number column's trimmed value, inherited
    std::vector<std::string> Values;  // by body field, in Fields order
  };
  std::vector<BodyRow> rows_;
  bool hasBody_ = false;
  std::vector<std::unique_ptr<Entry>> nEntries_;
  std::vector<std::unique_ptr<Entry>> groups_[4];  // D, M, A/P, L
  std::unique_ptr<Entry> shipMark_;
  std::vector<Cursors> pages_;
  std::string entryData_;
  std::vector<std::pair<int, std::string>> entryTexts_;  // entry number, data
  double leftmostBodyX_ = 0;
};

}  // namespace vyr
