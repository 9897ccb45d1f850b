/*
 * Turns entry and field texts into text rows, and picture names into image rows, of the page
 * table. SetCanvasFont comes first: it puts the font on the page table and sets the metrics that
 * wrapping and writing rely on. WrapEntryLines then cuts a text to columns and rows, and
 * WriteTextLines takes the resulting lines, strips their underline markup and inserts them at
 * millimetre places converted to pixels. The markup state goes from line to line through the
 * caller, so the lines of one text must be written in order. Pictures take a path of their own and
 * leave the text cursor alone.
 */
#include "print/composer/ItemWriters.h"

#include <algorithm>
#include <cmath>

#include "common/Global.h"
#include "common/printing/PrintUnits.h"
#include "common/text/NumberTexts.h"
#include "common/text/TextWrap.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"
#include "print/composer/ComposerGraphics.h"
#include "print/composer/PageTable.h"

namespace vyr {

namespace {

// Markers past this count in one line are not collected and stay in the text as plain underscores.
constexpr int kMostMarkers = 200;
constexpr double kScreenDpi = 96;
constexpr double kPictureDpi = 300;

bool IsLeadByte(char c) { return static_cast<unsigned char>(c) >= 0x80; }

// The first word shaped like an e-mail address ("@" after its first byte
// and a "." after the "@") holds "_" inside it: such a line has no markup.
bool AddressHoldsUnderscore(const std::string& line) {
  std::size_t pos = 0;
  while (pos < line.size()) {
    while (pos < line.size() && line[pos] == ' ') ++pos;
    // A double-byte character is stepped over whole, so a lone lead byte at the end can take this
    // one past the line; the substr below clamps it.
    std::size_t end = pos;
    while (end < line.size() && line[end] != ' ') end += IsLeadByte(line[end]) ? 2 : 1;
    const std::string word = line.substr(pos, std::min(end, line.size()) - pos);
    const auto at = Big5Find(word, "@");
    if (at != std::string::npos && at >= 1 && Big5Find(word, ".", at) != std::string::npos)
      return word.size() > 2 && Big5Find(word.substr(1, word.size() - 2), "_") != std::string::npos;
    pos = end;
  }
  return false;
}

}  // namespace

// Works in two passes: the first collects the markers, the second walks them, opening and closing
// spans, filling the underline and noting the marker positions to drop. "a_bc_d" has markers at 2
// and 5, fills 3 to 4 and becomes "abcd" with the underline " __ ".
bool ApplyUnderlineMarkup(std::string& line, std::string& underline, MarkupState& state, bool keepPos) {
  const int n = static_cast<int>(line.size());
  struct Marker {
    int Pos;  // from 1
    bool Double;
  };
  std::vector<Marker> markers;
  if (!AddressHoldsUnderscore(line)) {
    for (int i = 0; i < n && static_cast<int>(markers.size()) < kMostMarkers;) {
      // The second byte of a Big5 character can equal "_", so both bytes are skipped together.
      if (IsLeadByte(line[i])) {
        i += 2;
      } else if (line[i] == '_') {
        const bool twice = i + 1 < n && line[i + 1] == '_';
        markers.push_back({i + 1, twice});
        i += twice ? 2 : 1;
      } else {
        ++i;
      }
    }
  }
  if (markers.empty()) {
    // A span left open by an earlier line underlines this whole line; without one the underline
    // stays empty.
    underline = state.Span ? std::string(n, '_') : std::string();
    return state.Span;
  }
  underline.assign(n, ' ');
  enum class Kind { None, Single, Double } previous = Kind::None;
  // A span carried in from an earlier line has no opening marker here: it is filled from byte 1
  // and nothing is noted for it.
  int segmentStart = 1;
  std::vector<int> noted;
  // Notes the opening marker just before the segment, one position for "_" and two for "__". A
  // double span sets no previous marker, so "__ab__" keeps all six bytes and has them all
  // underlined.
  auto notePrevious = [&] {
    if (previous == Kind::Single) noted.push_back(segmentStart - 1);
    if (previous == Kind::Double) {
      noted.push_back(segmentStart - 2);
      noted.push_back(segmentStart - 1);
    }
  };
  auto fill = [&](int from, int to) {
    for (int p = std::max(from, 1); p <= std::min(to, n); ++p) underline[p - 1] = '_';
  };
  for (const Marker& marker : markers) {
    const int p = marker.Pos;
    if (!state.Span) {
      if (marker.Double) state.Double = !state.Double;
      state.Span = true;
    } else {
      notePrevious();
      int end = 0;
      if (!state.Double) {
        end = p - 1;
        noted.push_back(p);
        if (marker.Double) {
          state.Double = true;
          noted.push_back(p + 1);
        }
      } else if (marker.Double) {
        end = p + 1;
        state.Double = false;
      } else {
        end = p;
      }
      fill(segmentStart, end);
      state.Span = false;
    }
    if (!state.Double) {
      previous = marker.Double ? Kind::Double : Kind::Single;
      segmentStart = p + (marker.Double ? 2 : 1);
    } else {
      previous = Kind::None;
      segmentStart = p;
    }
  }
  // A span still open runs to the end of the line, and state carries it into the next one.
  if (state.Span) {
    notePrevious();
    fill(segmentStart, n);
  }
  // Removal counts the bytes already taken out, so the positions must be ascending and unique, or
  // wrong bytes would go.
  std::sort(noted.begin(), noted.end());
  noted.erase(std::unique(noted.begin(), noted.end()), noted.end());
  int removed = 0;
  for (int position : noted) {
    if (position < 1 || position > n) continue;
    if (keepPos) {
      line[position - 1] = ' ';
      underline[position - 1] = ' ';
    } else {
      // Earlier removals shift the rest left: positions 2 and 5 are erased at indexes 1 and 3.
      // Text and underline are cut alike to stay aligned.
      line.erase(position - 1 - removed, 1);
      underline.erase(position - 1 - removed, 1);
      ++removed;
    }
  }
  return true;
}

bool MarkPrintLine(std::string& line, std::string& underline, bool underlined, MarkupState& state) {
  // The tests stop at the first that fails, so a line that is not to be underlined keeps its
  // underscores and leaves state untouched.
  return underlined && Global.PrintUnderLine &&
         ApplyUnderlineMarkup(line, underline, state, Global.UnderLineKeepPos);
}

void PrepareEntryLines(std::vector<std::string>& source, bool combine) {
  if (!source.empty() && source.front().find('^') != std::string::npos) source.erase(source.begin());
  if (!combine) return;
  std::string joined;
  for (const std::string& line : source) {
    const std::string piece = Trim(line);
    if (piece.empty()) continue;
    // The test reads the line before trimming, so a line that starts with a blank gets the joining
    // blank whatever character follows.
    if (!joined.empty() && !IsLeadByte(line[0])) joined += ' ';
    joined += piece;
  }
  source.assign(1, joined);
  // Only blank lines were joined: no line is left, rather than one empty line.
  if (joined.empty()) source.clear();
}

// A line padded with blanks in front, such as a total copied right-aligned
// from the items, that fits its columns without some of them loses just
// those: wrapped after its blanks it would print nothing.
std::string WithoutExcessLeadingBlanks(const std::string& line, int columns) {
  const std::string text = TrimRight(line);
  const auto first = text.find_first_not_of(' ');
  const int size = static_cast<int>(text.size());
  // With 10 columns, 8 blanks and "1234" make 12 bytes, so 2 blanks go and 6 stay. A text too wide
  // even without its blanks is left for the wrapping.
  if (first == std::string::npos || size <= columns || size - static_cast<int>(first) > columns) return line;
  return text.substr(static_cast<std::size_t>(size - columns));
}

void WrapLinesToColumns(const std::vector<std::string>& source, int columns, bool wordWrap,
                        std::vector<std::string>& result) {
  for (const std::string& line : source) {
    std::vector<std::string> pieces;
    WrapTextBig5(WithoutExcessLeadingBlanks(line, columns), columns, pieces, true, true, false);
    if (wordWrap) {
      result.insert(result.end(), pieces.begin(), pieces.end());
    } else {
      // Each source line gives exactly one result line here, an empty one when wrapping yields no
      // piece.
      result.push_back(pieces.empty() ? std::string() : pieces.front());
    }
  }
}

ItemWriters::ItemWriters(PageTable& pages, ComposerGraphics& graphics) : pages_(pages), graphics_(graphics) {
  defaultCharPx_ = MMToPixels(kDefaultCharWidthMM);
  defaultLinePx_ = MMToPixels(kDefaultLineHeightMM);
  CharWidthPx = defaultCharPx_;
  LineHeightPx = defaultLinePx_;
}

void ItemWriters::SetDefaultFont(const std::string& name, int size) {
  defaultName_ = name;
  defaultSize_ = size;
}

void ItemWriters::SetCanvasFont(const std::string& nameIn, bool useBody, int color, int style, int size) {
  std::string name = Trim(nameIn);
  if (useBody) {
    if (name.empty()) name = BodyFont.Name;
    if (size == 0) size = static_cast<int>(std::lround(BodyFont.Size));
    // Zero means not given, so a colour or style of 0 cannot override the body font's.
    if (color == 0) color = BodyFont.Color;
    if (style == 0) style = FontStyleBits(BodyFont);
  }
  if (name.empty()) name = defaultName_;
  if (size == 0) size = defaultSize_;
  FontSpec font;
  font.Name = name;
  font.Size = size;
  font.Color = color;
  ApplyFontStyleBits(style, font);
  // Must be set before the measuring below, which reads the page table's font.
  pages_.Font = font;
  // Style and colour are not compared: the default font in bold still keeps the default metrics.
  if (name != defaultName_ || size != defaultSize_) {
    CharWidthPx = pages_.TextWidthPx("W");
    const int height = pages_.TextHeightPx();
    // A twelfth of the height is added as line spacing: 24 pixels become 26.
    LineHeightPx = height + static_cast<int>(RoundHalfAway(height / 12.0));
  } else {
    CharWidthPx = defaultCharPx_;
    LineHeightPx = defaultLinePx_;
  }
  CharWidthMM = PixelsToMM(CharWidthPx);
  LineHeightMM = PixelsToMM(LineHeightPx);
}

double ItemWriters::TextWidthMM(const std::string& text) { return PixelsToMM(pages_.TextWidthPx(text)); }

double ItemWriters::WrapEntryLines(std::vector<std::string>& source, std::vector<std::string>& result,
                                   bool onCanvas, bool wordWrap, bool combine, double height, double width) {
  result.clear();
  int columns = 0, rows = 0;
  if (onCanvas) {
    // Measures the font now set, the default one too, and keeps at least one pixel so that the
    // divisions below cannot be by zero.
    const int charPx = std::max(1, pages_.TextWidthPx("W"));
    const int lineHeight = pages_.TextHeightPx();
    const int linePx = std::max(1, lineHeight + static_cast<int>(RoundHalfAway(lineHeight / 12.0)));
    columns = MMToPixels(width) / charPx;
    rows = MMToPixels(height) / linePx;
  } else {
    // Off the canvas the width is already a count of characters, and rows stays 0, which sets no
    // limit on lines.
    columns = static_cast<int>(width);
  }
  PrepareEntryLines(source, combine);
  // No character fits, so the lines stay unwrapped, the height limit is not applied, and the
  // caller learns the width they need.
  if (columns < 1) {
    double widest = width;
    for (const std::string& line : source) {
      result.push_back(TrimRight(line));
      widest = std::max(widest, static_cast<double>(result.back().size()) * CharWidthMM);
    }
    return widest;
  }
  WrapLinesToColumns(source, columns, wordWrap, result);
  if (rows > 0 && static_cast<int>(result.size()) > rows) result.resize(rows);
  return width;
}

int ItemWriters::WriteTextLines(const std::vector<std::string>& lines, int start, int most, double x,
                                double y, double step, bool underline, const std::string& underChar,
                                MarkupState& state, std::vector<std::string>* collected,
                                std::vector<std::string>* collectedUnderlines) {
  x += HOffset;
  // The cursor is kept without VOffset, which is added for each line, so callers can go on from it
  // without counting the offset twice.
  TextCursor = y;
  if (collected) collected->clear();
  if (collectedUnderlines) collectedUnderlines->clear();
  int index = start, taken = 0;
  for (; index < static_cast<int>(lines.size()) && (most <= 0 || taken < most); ++index, ++taken) {
    const double top = TextCursor + VOffset;
    // A copy, because the markup removal edits the line while the caller's lines stay whole.
    std::string line = lines[index];
    std::string under;
    const bool underlined = MarkPrintLine(line, under, underline, state);
    const int n = static_cast<int>(line.size());
    if (collected) {
      collected->push_back(line);
      if (collectedUnderlines)
        collectedUnderlines->push_back(underChar == "_" ? std::string(n, '_')
                                       : underlined     ? under
                                                        : std::string());
    } else {
      const int v = MMToPixels(top), h = MMToPixels(x);
      const std::string marker = underChar.empty() ? std::string() : std::string(n, underChar[0]);
      // A "_" marker row shares the text's own height; any other character goes one line height of
      // the current font below it.
      const int markerV = MMToPixels(underChar == "_" ? top : top + LineHeightMM);
      // Rows of one line share a group number, which then moves on so the next such line gets its
      // own. A plain line uses kModeText and takes no number.
      if (underlined) {
        pages_.InsertTextRow("A", UnderlineGroupNo, line, v, h);
        pages_.InsertTextRow("_", UnderlineGroupNo, under, v, h);
        if (!marker.empty()) pages_.InsertTextRow("v", UnderlineGroupNo, marker, markerV, h);
        ++UnderlineGroupNo;
      } else if (!marker.empty()) {
        pages_.InsertTextRow("A", UnderlineGroupNo, line, v, h);
        pages_.InsertTextRow("v", UnderlineGroupNo, marker, markerV, h);
        ++UnderlineGroupNo;
      } else {
        pages_.InsertTextRow("A", kModeText, line, v, h);
      }
    }
    TextCursor += step;
  }
  // Passing this index as the next start continues the text where it stopped.
  return index;
}

double ItemWriters::PlaceImageItem(const std::string& fileName, double height, double width, double y,
                                   double x, bool reportMissing) {
  PictureInfo picture;
  if (Trim(fileName).empty() || !graphics_.LoadPicture(fileName, reportMissing, picture) ||
      picture.Width <= 0 || picture.Height <= 0)
    return height;
  double placedWidth = 0, placedHeight = 0;
  if (width > 0 && height > 0) {
    const double dpiX = picture.DpiX > 0 ? picture.DpiX : kScreenDpi;
    const double dpiY = picture.DpiY > 0 ? picture.DpiY : kScreenDpi;
    const int boxW = static_cast<int>(width / 25.4 * dpiX);
    const int boxH = static_cast<int>(height / 25.4 * dpiY);
    // The box width is tried first and the height follows from the picture's proportions; if that
    // is too tall, the height rules instead. A square picture in a 50.8 x 25.4 mm box at 96 dpi
    // starts at 192 x 192 pixels and ends at 96 x 96, or 25.4 mm each way. Small pictures are
    // enlarged likewise.
    int w = boxW;
    int h = static_cast<int>(static_cast<double>(picture.Height) / picture.Width * w);
    if (h > boxH) {
      h = boxH;
      w = static_cast<int>(static_cast<double>(picture.Width) / picture.Height * h);
    }
    placedWidth = w * 25.4 / dpiX;
    placedHeight = h * 25.4 / dpiY;
  } else {
    // A picture at its own size without a usable resolution counts as 300 dpi, not the 96 used for
    // boxes: 600 pixels become 50.8 mm.
    const double dpiX = picture.DpiX >= 1 ? picture.DpiX : kPictureDpi;
    const double dpiY = picture.DpiY >= 1 ? picture.DpiY : kPictureDpi;
    placedWidth = picture.Width * 25.4 / dpiX;
    placedHeight = picture.Height * 25.4 / dpiY;
  }
  pages_.CombineMark = "Graphic";
  // HOffset and VOffset are not added here, unlike for text lines; x and y are used as given.
  pages_.InsertImageRow(MMToPixels(x), MMToPixels(y), fileName, MMToPixels(placedHeight),
                        MMToPixels(placedWidth));
  return placedHeight;
}

}  // namespace vyr
