// The writers every layout step ends in: the print font and its metrics,
// entry texts turned into print lines of a width and height, print lines
// written as text rows (with their underline markup and under-character
// rows), and pictures placed in a box.
#pragma once

#include <string>
#include <vector>

#include "platform/report/TextMeasurer.h"

namespace vyr {

class PageTable;
class ComposerGraphics;

// One character at 12 an inch and one line at 6 an inch: the default font's
// metrics, which stand for it without measuring.
inline constexpr double kDefaultCharWidthMM = 25.4 / 12;
inline constexpr double kDefaultLineHeightMM = 25.4 / 6;

// Whether an underline span is open, and whether it is a double one; carried
// from line to line of one entry or field.
struct MarkupState {
  bool Span = false;
  bool Double = false;
};

// Takes the "_" and "__" markers out of a line (or blanks them, keepPos)
// and gives the underline line ("_" under the underlined bytes). True when
// the line is underlined. A line whose first e-mail address holds an
// underscore is left alone.
bool ApplyUnderlineMarkup(std::string& line, std::string& underline, MarkupState& state, bool keepPos);

// ApplyUnderlineMarkup for a line of an underlined entry or field, while
// underlines are printed at all (PrintUnderLine).
bool MarkPrintLine(std::string& line, std::string& underline, bool underlined, MarkupState& state);

// An entry text's lines before wrapping: a first mask line ("^") dropped and,
// with combine, the non-empty lines joined by a blank (none before a Chinese
// character) into one.
void PrepareEntryLines(std::vector<std::string>& source, bool combine);
// Each line wrapped at columns characters and added to result; without
// wordWrap only each line's first piece.
void WrapLinesToColumns(const std::vector<std::string>& source, int columns, bool wordWrap,
                        std::vector<std::string>& result);

class ItemWriters {
 public:
  ItemWriters(PageTable& pages, ComposerGraphics& graphics);

  // The form's default font, and the body entry's font that SetCanvasFont
  // falls back to when asked.
  void SetDefaultFont(const std::string& name, int size);
  FontSpec BodyFont;

  // Sets the print font: with useBody an empty name, size, colour or style
  // takes the body font's; then an empty name or size the default font's.
  // The default font keeps the default metrics; any other is measured by its
  // "W".
  void SetCanvasFont(const std::string& name, bool useBody, int color, int style, int size);
  double TextWidthMM(const std::string& text);

  // Print lines of an entry text: a first mask line ("^") dropped, lines
  // joined when combine is set, wrapped or cut at the width (in mm on the
  // canvas, else in characters) and at most as many lines as the height
  // holds. Returns the width, or the widest line's when the width holds no
  // character.
  double WrapEntryLines(std::vector<std::string>& source, std::vector<std::string>& result, bool onCanvas,
                        bool wordWrap, bool combine, double height, double width);

  // Writes lines from start on, at most `most` (0: all), one step apart from
  // (x, y) mm, with the form's offsets; underlined lines get an underline
  // row and an under-character text a marker row. With collected given, the
  // lines (and their underline lines) are gathered there instead. Returns
  // the index after the last line taken; the text cursor is left one step
  // below it.
  int WriteTextLines(const std::vector<std::string>& lines, int start, int most, double x, double y,
                     double step, bool underline, const std::string& underChar, MarkupState& state,
                     std::vector<std::string>* collected = nullptr,
                     std::vector<std::string>* collectedUnderlines = nullptr);

  // Places a picture fitted into a width x height box (mm; its own size when
  // either is 0) at (x, y) mm; returns its height in mm, or the given height
  // when it does not load.
  double PlaceImageItem(const std::string& fileName, double height, double width, double y, double x,
                        bool reportMissing);

  PageTable& Pages() { return pages_; }

  int CharWidthPx = 0, LineHeightPx = 0;
  double CharWidthMM = kDefaultCharWidthMM, LineHeightMM = kDefaultLineHeightMM;
  double TextCursor = 0;
  double HOffset = 0, VOffset = 0;
  int UnderlineGroupNo = 4;

 private:
  PageTable& pages_;
  ComposerGraphics& graphics_;
  std::string defaultName_;
  int defaultSize_ = 11;
  int defaultCharPx_ = 0, defaultLinePx_ = 0;
};

}  // namespace vyr
