/*
 * Converts a PDF, or an HTML page already made from one, into a plain text file in which the text
 * keeps its place on the page. ConvertPDFHeadless checks the request, reads the layout settings
 * and gets positioned pieces of text, either from the built-in extractor or from the HTML an
 * outside program writes. LayoutPositionedText then orders the pieces, finds a line height when
 * none is set, and puts them on a character grid whose rows become the lines of the file. Settings
 * in the ::PDF2TXT:: block of the DTX table are read after those of the request and replace them,
 * so that order matters. Failures come back as false with a message for the user.
 */
#include "exchange/import/convert/PdfToText.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>

#include "common/MessageBox.h"
#include "common/datafile/DataFilePaths.h"
#include "common/files/FileHelpers.h"
#include "common/files/PathParts.h"
#include "common/files/PdfText.h"
#include "common/files/TextFiles.h"
#include "common/system/ExternalPrograms.h"
#include "common/text/CommentLines.h"
#include "exchange/import/dispatch/ScratchFile.h"
#include "exchange/import/dtx/DtxSyntax.h"
#include "platform/system/FileSystem.h"
#include "platform/system/ProcessLauncher.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// Pieces are placed no further right than this: a converter's page is far
// narrower, and a row is as long as its rightmost piece.
constexpr int kLargestGridColumn = 2000;

// The built-in extractor writes a place in eight digits; an outside
// converter's place beyond that lies off any page it converted.
constexpr int kFurthestPiecePlace = 99999999;

// The readers below give -1 for a number they cannot find, so this also drops pieces without a
// readable place. The upper limit keeps the later sums on Top and Left within an int.
bool PlaceOnPages(const TextPiece& piece) {
  return piece.Top >= 0 && piece.Left >= 0 && piece.Top <= kFurthestPiecePlace &&
         piece.Left <= kFurthestPiecePlace;
}

// Reads a fixed-width field. A line that ends before the field gives -1, and the size test also
// keeps substr from throwing.
int IntegerAt(const std::string& line, std::size_t from, std::size_t length) {
  return line.size() > from ? DTXIntegerOr(line.substr(from, length), -1) : -1;
}

// The integer between the key and the terminator, or -1.
int KeyedInteger(const std::string& line, const std::string& key, char terminator) {
  // With "top:120;left:45" followed by a quote, the key "top:" ended by ';' gives 120 and "left:"
  // ended by the quote gives 45. A missing key or terminator gives -1, which PlaceOnPages refuses.
  const std::size_t at = line.find(key);
  if (at == std::string::npos) return -1;
  const std::size_t end = line.find(terminator, at + key.size());
  if (end == std::string::npos) return -1;
  return DTXIntegerOr(Trim(std::string_view(line).substr(at + key.size(), end - at - key.size())), -1);
}

// Repeatedly the first "<" before the first ">", up to that ">".
std::string WithoutTags(std::string text) {
  // Each turn erases at least the two brackets, so the loop ends. "<b>Total</b>" becomes "Total"
  // in two turns.
  for (;;) {
    const std::size_t close = text.find('>');
    const std::size_t open = text.find('<');
    if (close == std::string::npos || open == std::string::npos || open > close) break;
    text.erase(open, close - open + 1);
  }
  return text;
}

// The outside converter: the program named, else pdf2html.EXE in the folder
// named; empty when neither is there.
std::string ConverterProgram(const std::string& named, std::string& folder, std::string& programName) {
  // The folder and program name are filled in even when no program is found, because
  // ConvertPDFHeadless puts both in its message.
  folder = named;
  programName = "pdf2html.EXE";
  if (named.empty()) return {};
  // A name that ends in .EXE or is not an existing folder is taken as the program itself; an
  // existing folder is searched for the default program name.
  if (Big5UpperCase(ExtractFileExt(named)) == ".EXE" || !FolderExists(named)) {
    folder = FolderOfPath(named);
    programName = NameOfPath(named);
    if (LocalFileExists(named)) return named;
    // Only a bare name is looked up on the path. One given with a folder must be in that folder.
    return folder.empty() ? FindProgramOnPath(named) : std::string();
  }
  const std::string program = AddPathBackslash(named) + programName;
  return LocalFileExists(program) ? program : std::string();
}

// The page as rows of characters, keyed by line number. Columns count from 1, so column c is at
// index c - 1 of its row. Pieces must be placed in page order, because the last top and the start
// and end marks carry over from one call of Place to the next.
class PieceGrid {
 public:
  explicit PieceGrid(const PdfLayoutSettings& settings) : settings_(settings) {}
  void Place(std::vector<TextPiece>& pieces, std::size_t index);
  std::vector<std::string> Lines() const;

 private:
  // Two pieces collide only where both have a character other than a blank, so blanks may lie over
  // text, and anything past the end of a row is free. The column must be at least 1, or the index
  // would wrap around.
  bool Collides(std::size_t line, int column, const std::string& text) const {
    const auto found = lines_.find(line);
    if (found == lines_.end()) return false;
    const std::string& row = found->second;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const std::size_t at = static_cast<std::size_t>(column - 1) + i;
      if (text[i] != ' ' && at < row.size() && row[at] != ' ') return true;
    }
    return false;
  }

  // Held by reference: the settings must outlive the grid.
  const PdfLayoutSettings& settings_;
  // Only the lines that hold text: a piece far down a page costs no more
  // than one near its top.
  std::map<std::size_t, std::string> lines_;
  // The top given to the piece placed last, already moved to its line. The initial -1 equals no
  // real top, since places are not negative.
  int previousTop_ = -1;
  // The line of the latest start mark; the column rules count their offset from it.
  int startLine_ = -1;
  // True from a piece with the start mark until one with the end mark. Without a start mark in the
  // settings it stays false and no column rule applies.
  bool mapping_ = false;
};

void PieceGrid::Place(std::vector<TextPiece>& pieces, std::size_t index) {
  // A copy, because the loop over the later pieces compares with the original top after the entry
  // in the vector has been changed.
  const TextPiece piece = pieces[index];
  const int height = settings_.LineHeight;
  const int width = settings_.CharWidth;
  int line = piece.Top / height;
  const int column = piece.Left / width;
  // The unclamped column is kept for comparing with the rules; the text itself can start no
  // further left than 1.
  int start = std::max(column, 1);
  if (line < 0) return;
  if (Collides(static_cast<std::size_t>(line), start, piece.Text) && piece.Top != previousTop_) ++line;
  // The pieces of this top, this one included, now stand on its line: the
  // next piece of the same top compares equal and moves right, not down.
  previousTop_ = line * height;
  pieces[index].Top = previousTop_;
  for (std::size_t j = index + 1; j < pieces.size(); ++j)
    if (pieces[j].Top == piece.Top) pieces[j].Top = previousTop_;
  // The start mark is tested before the end mark, so a piece holding both leaves the rules
  // switched off.
  if (!settings_.StartMark.empty() && Big5Find(piece.Text, settings_.StartMark) != std::string::npos) {
    startLine_ = line;
    mapping_ = true;
  }
  if (!settings_.EndMark.empty() && Big5Find(piece.Text, settings_.EndMark) != std::string::npos)
    mapping_ = false;
  // An offset of 1 starts the rules on the line below the mark, and 0 would include the mark's own
  // line.
  if (mapping_ && line >= startLine_ + settings_.StartOffset) {
    // The first rule whose range holds the column and whose alignment is known decides, so the
    // order in the table counts. A rule with another alignment is passed over and the search goes
    // on.
    for (const PdfColumnRule& rule : settings_.Rules) {
      if (column < rule.Start || column > rule.End) continue;
      const int length = static_cast<int>(piece.Text.size());
      if (rule.Align == "L") {
        start = rule.Anchor;
      } else if (rule.Align == "R") {
        // The last character lands on the anchor: five characters with anchor 40 start at 36 and
        // fill 36 to 40.
        start = rule.Anchor - length + 1;
      } else if (rule.Align == "R1") {
        // Puts the character before the first blank on the anchor. For "12 KG" with anchor 40 the
        // blank is at index 2, the start is 40 - 3 + 2 = 39, and the "2" stands at 40. Text
        // without a blank keeps its own column.
        const std::size_t blank = piece.Text.find(' ');
        if (blank != std::string::npos) start = rule.Anchor - static_cast<int>(blank + 1) + 2;
      } else {
        continue;
      }
      break;
    }
    // Right-aligned text longer than its anchor would start before the row: eight characters with
    // anchor 3 give -4, which becomes 1.
    start = std::max(start, 1);
  }
  // Tested before the row is created, so a piece too far right leaves no empty row behind.
  if (start > kLargestGridColumn) return;
  std::string& row = lines_[static_cast<std::size_t>(line)];
  while (Collides(static_cast<std::size_t>(line), start, piece.Text)) ++start;
  // The row grows with blanks just far enough for this piece. Blanks of the piece are not written,
  // so text already under them stays.
  const std::size_t end = static_cast<std::size_t>(start - 1) + piece.Text.size();
  if (row.size() < end) row.resize(end, ' ');
  for (std::size_t i = 0; i < piece.Text.size(); ++i)
    if (piece.Text[i] != ' ') row[static_cast<std::size_t>(start - 1) + i] = piece.Text[i];
}

// The map is ordered by line number, so rows come out from top to bottom. Lines without text are
// left out, so vertical gaps of the page do not appear in the result.
std::vector<std::string> PieceGrid::Lines() const {
  std::vector<std::string> out;
  for (const auto& entry : lines_) {
    std::string trimmed = TrimRight(entry.second);
    if (!trimmed.empty()) out.push_back(std::move(trimmed));
  }
  return out;
}

}  // namespace

// Cuts off the keyword and a trailing "*:" remark: "::LINEDOT:: 12 *: dots" with a keyword size of
// 11 gives "12".
std::string ConverterBlockValue(const std::string& line, std::size_t keywordSize) {
  std::string value = line.size() > keywordSize ? line.substr(keywordSize) : std::string();
  const std::size_t comment = Big5Find(value, "*:");
  if (comment != std::string::npos) value.resize(comment);
  return Trim(value);
}

// "ITEM<<2>>" gives the mark "ITEM" and the offset 2, and plain "ITEM" gives the offset 1. Without
// the closing ">>" the number is read to the end of the value. Blanks before "<<" stay part of the
// mark.
void ReadConverterStartMark(const std::string& value, std::string& mark, int& offset) {
  const std::size_t open = Big5Find(value, "<<");
  offset = 1;
  if (open == std::string::npos) {
    mark = value;
    return;
  }
  mark = value.substr(0, open);
  const std::size_t close = Big5Find(value, ">>", open);
  offset = DTXIntegerOr(value.substr(open + 2, close == std::string::npos ? close : close - open - 2), 1);
}

// Items 2 to 5 of the line are start, length, anchor and alignment. Start 10 with length 5 covers
// columns 10 to 14. On false the rule may be only partly filled and must not be used.
bool ReadConverterColumnRule(const std::string& lineIn, PdfColumnRule& rule) {
  std::string line = lineIn;
  const std::size_t comment = Big5Find(line, "*:");
  if (comment != std::string::npos) line.resize(comment);
  const int start = DTXIntegerOr(GetDTXListItem(line, 2), -1);
  const int length = DTXIntegerOr(GetDTXListItem(line, 3), -1);
  rule.Anchor = DTXIntegerOr(GetDTXListItem(line, 4), -1);
  rule.Align = Big5UpperCase(Trim(GetDTXListItem(line, 5)));
  // A column whose end lies past the numbers of a line is refused, not
  // wrapped around.
  const std::int64_t end = start != -1 ? static_cast<std::int64_t>(start) + length - 1 : -1;
  if (end > std::numeric_limits<int>::max() || end < std::numeric_limits<int>::min()) return false;
  rule.Start = start;
  rule.End = static_cast<int>(end);
  // Without an anchor, alignments beginning with R use the last column of the range and the others
  // the first: 14 or 10 for a range of 10 to 14.
  if (rule.Anchor == -1) rule.Anchor = rule.Align.starts_with("R") ? rule.End : rule.Start;
  return rule.Start > 0 && rule.End > 0;
}

// No file name is a success with no lines, since the table is optional. A name whose file is
// missing is an error.
bool LoadConverterTable(const std::string& dtxFile, std::vector<std::string>& lines, std::string& message) {
  lines.clear();
  if (dtxFile.empty()) return true;
  if (!LocalFileExists(dtxFile)) {
    message = "找不到 DTX 轉換檔 !"_b5;
    return false;
  }
  LoadTextLines(dtxFile, lines);
  StripCommentLines(lines);
  return true;
}

// Reads the first block only, up to ::END:: or the end of the lines. Keywords are matched in an
// upper-case copy, while marks and rules are taken from the raw line so that marks keep their
// case.
void ReadPdf2TxtBlock(const std::vector<std::string>& dtxLines, PdfLayoutSettings& settings) {
  bool inBlock = false;
  for (const std::string& raw : dtxLines) {
    const std::string upper = Big5UpperCase(Trim(raw));
    if (!inBlock) {
      inBlock = upper.starts_with("::PDF2TXT::");
      continue;
    }
    if (upper.starts_with("::END::")) break;
    if (upper.starts_with("*") || upper.empty()) continue;
    if (upper.starts_with("::ENGLISHONLY::")) {
      settings.EnglishOnly = Trim(upper.substr(15)).starts_with("YES");
    } else if (upper.starts_with("::LINEDOT::")) {
      // An unreadable line height becomes -1, which asks for the automatic one; an unreadable
      // character width leaves the earlier value.
      settings.LineHeight = DTXIntegerOr(ConverterBlockValue(raw, 11), -1);
    } else if (upper.starts_with("::CHARDOT::")) {
      settings.CharWidth = DTXIntegerOr(ConverterBlockValue(raw, 11), settings.CharWidth);
    } else if (upper.starts_with("::STARTITEMMARK::")) {
      ReadConverterStartMark(ConverterBlockValue(raw, 17), settings.StartMark, settings.StartOffset);
    } else if (upper.starts_with("::ENDITEMMARK::")) {
      settings.EndMark = ConverterBlockValue(raw, 15);
    } else if (!upper.starts_with("::")) {
      // A line without a leading "::" is a column rule. Those refused are skipped without a
      // message, and the rest keep their order, which Place relies on.
      PdfColumnRule rule;
      if (ReadConverterColumnRule(raw, rule)) settings.Rules.push_back(rule);
    }
  }
}

// Turns "&#65;&#66;" into "AB". Anything that is not a valid decimal entity, such as "&#x41;" or
// one without a semicolon, is copied unchanged.
std::string DecodeNumericEntities(const std::string& textIn) {
  if (textIn.find("&#") == std::string::npos) return textIn;
  // A single blank between two entities is dropped, so that neighbouring characters written as
  // entities join up.
  const std::string text = Big5ReplaceAll(textIn, "; &#", ";&#");
  std::string out;
  for (std::size_t pos = 0; pos < text.size();) {
    if (text.compare(pos, 2, "&#") == 0) {
      const std::size_t semi = text.find(';', pos + 2);
      const std::string digits =
          semi == std::string::npos ? std::string() : text.substr(pos + 2, semi - pos - 2);
      // Seven digits are enough for the highest code point, 1114111, and keep stol from
      // overflowing.
      const bool decimal =
          !digits.empty() && digits.size() <= 7 &&
          std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
      long code = decimal ? std::stol(digits) : 0;
      // The converter writes the low double quote of its pages as 8222.
      if (code == 8222) code = 209;
      if (decimal && code > 0 && code <= 0x10FFFF) {
        out += CodePointsToBig5(std::u32string(1, static_cast<char32_t>(code)));
        pos = semi + 1;
        continue;
      }
    }
    const std::size_t size = Big5CharSize(text, pos);
    out.append(text, pos, size);
    pos += size;
  }
  return out;
}

// The top is in characters 0 to 7, the left in 9 to 16 and the text from 18 on: "00000120 00000045
// Total" gives 120, 45 and "Total". A line that does not fit gives an empty piece, which
// LayoutPositionedText does not place.
std::vector<TextPiece> PiecesFromExtractorLines(const std::vector<std::string>& lines) {
  std::vector<TextPiece> pieces;
  for (const std::string& line : lines) {
    TextPiece piece;
    piece.Top = IntegerAt(line, 0, 8);
    piece.Left = IntegerAt(line, 9, 8);
    if (!PlaceOnPages(piece) || line.size() < 19) {
      piece = TextPiece{};
    } else {
      piece.Text = line.substr(18);
    }
    pieces.push_back(piece);
  }
  return pieces;
}

// In the new layout the place and the text share one line; in the old one the text is on the line
// after the div. Pieces without a readable place or without text are dropped.
std::vector<TextPiece> PiecesFromHtmlLines(const std::vector<std::string>& lines, bool newLayout) {
  std::vector<TextPiece> pieces;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (!line.starts_with(newLayout ? "<div class" : "<div id")) continue;
    TextPiece piece;
    piece.Top = KeyedInteger(line, "top:", ';');
    piece.Left = KeyedInteger(line, "left:", '"');
    if (!PlaceOnPages(piece)) continue;
    std::string text = newLayout ? line : (i + 1 < lines.size() ? lines[i + 1] : std::string());
    // Tags go before the entities are replaced; otherwise a "&lt;b&gt;" meant as text would turn
    // into a tag and be removed.
    text = Trim(WithoutTags(text));
    // "&amp;" comes first, so a doubly written "&amp;lt;" ends as "<", and "&amp;#65;" still
    // reaches the numeric decoding as "&#65;".
    for (const auto& [entity, character] :
         std::array<std::pair<const char*, const char*>, 6>{{{"&amp;", "&"},
                                                             {"&lt;", "<"},
                                                             {"&gt;", ">"},
                                                             {"&apos;", "'"},
                                                             {"&quot;", "\""},
                                                             {"&nbsp;", " "}}})
      text = Big5ReplaceAll(text, entity, character);
    piece.Text = DecodeNumericEntities(text);
    if (!piece.Text.empty()) pieces.push_back(piece);
  }
  return pieces;
}

// The most frequent distance between successive tops, from 5 to 100 dots. Tops 100, 112, 112, 124
// and 150 have gaps 12, 0, 12 and 26, so the answer is 12. The smaller gap wins a tie, and -1
// means no gap was usable.
int AutomaticLineHeight(const std::vector<TextPiece>& pieces) {
  std::array<int, 101> counts{};
  for (std::size_t i = 1; i < pieces.size(); ++i) {
    const int gap = pieces[i].Top - pieces[i - 1].Top;
    if (gap >= 1 && gap <= 100) ++counts[static_cast<std::size_t>(gap)];
  }
  int best = -1;
  for (int gap = 5; gap <= 100; ++gap)
    if (counts[static_cast<std::size_t>(gap)] > 0 &&
        (best < 0 || counts[static_cast<std::size_t>(gap)] > counts[static_cast<std::size_t>(best)]))
      best = gap;
  return best;
}

std::string ConversionStoppedMessage() { return "由使用者中斷 !"_b5; }

// Takes its own copy of the pieces, because their order and tops are changed on the way.
std::vector<std::string> LayoutPositionedText(std::vector<TextPiece> pieces,
                                              const PdfLayoutSettings& settingsIn,
                                              const ConverterProgress& progress) {
  PdfLayoutSettings settings = settingsIn;
  // Sorts each run of neighbouring pieces with the same top from left to right. Their tops are
  // equal, so only left and text change places. Place depends on this order when it moves
  // colliding text to the right.
  for (std::size_t i = 0; i < pieces.size(); ++i)
    for (std::size_t j = i + 1; j < pieces.size() && pieces[j].Top == pieces[i].Top; ++j)
      if (pieces[j].Left < pieces[i].Left) {
        std::swap(pieces[i].Left, pieces[j].Left);
        std::swap(pieces[i].Text, pieces[j].Text);
      }
  if (settings.LineHeight == -1) {
    settings.LineHeight = AutomaticLineHeight(pieces);
    if (settings.LineHeight > 0) {
      const int height = settings.LineHeight;
      // The correction made to one piece carries over to the next, so small deviations do not add
      // up. With height 12, tops 100, 112 and 125 become 96, 108 and 120, while the shift goes
      // from 0 to -4 and then -5. A remainder of more than half a line rounds up.
      int shift = 0;
      for (TextPiece& piece : pieces) {
        const int top = piece.Top + shift;
        const int line = top / height + (top % height > height / 2 ? 1 : 0);
        shift += line * height - top;
        piece.Top = line * height;
      }
    }
  }
  // Place divides by both sizes. A page with no usable gap, such as one with a single piece, has
  // no automatic height and gives no lines.
  if (settings.LineHeight < 1 || settings.CharWidth < 1) return {};
  // A line taller than the furthest place puts every piece on the first
  // line, as its own height would, and keeps the grid's sums in range.
  settings.LineHeight = std::min(settings.LineHeight, kFurthestPiecePlace + 1);
  PieceGrid grid(settings);
  // The stop is asked for before each piece; the rows filled until then are still returned.
  for (std::size_t i = 0; i < pieces.size() && !progress.Stopped(); ++i)
    if (!pieces[i].Text.empty()) grid.Place(pieces, i);
  return grid.Lines();
}

namespace {

// A table whose ::PDF2TXT:: block says ::ENGLISHONLY::YES is read by the
// built-in extractor whatever the window's box says.
}  // namespace

// A missing table simply counts as no here; its message is dropped because ConvertPDFHeadless
// loads the table again and reports the error itself.
bool EnglishOnlyTable(const std::string& dtxFile) {
  std::vector<std::string> lines;
  std::string ignored;
  if (dtxFile.empty() || !LoadConverterTable(dtxFile, lines, ignored)) return false;
  PdfLayoutSettings settings;
  ReadPdf2TxtBlock(lines, settings);
  return settings.EnglishOnly;
}

// The first div that matches decides. With neither kind the answer makes no difference, since
// PiecesFromHtmlLines then finds no pieces.
bool IsNewHtmlLayout(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    if (line.starts_with("<div class")) return true;
    if (line.starts_with("<div id")) return false;
  }
  return true;
}

// Returns true with an empty message only when the whole text was written.
bool ConvertPDFHeadless(const PdfConvertRequest& request, std::string& message) {
  message.clear();
  const bool isPdf = Big5UpperCase(ExtractFileExt(request.Source)) == ".PDF";
  std::string converterFolder, converterName;
  const std::string converter = ConverterProgram(Trim(request.Converter), converterFolder, converterName);
  // A missing converter matters only for a PDF that neither the request nor the table sends to the
  // built-in extractor. The table has to be looked at here, before its settings are read below.
  if (isPdf && !request.BuiltIn && converter.empty() && !EnglishOnlyTable(request.DtxFile)) {
    message = "在 "_b5 + converterFolder + "\r\n" + "找不到 "_b5 + converterName + " !";
    return false;
  }
  if (Trim(request.Source).empty()) {
    message = "PDF 來源檔要輸入 !"_b5;
    return false;
  }
  if (!LocalFileExists(request.Source)) {
    message = "找不到 PDF 來源檔 !"_b5;
    return false;
  }
  std::vector<std::string> dtxLines;
  if (!LoadConverterTable(request.DtxFile, dtxLines, message)) return false;
  if (Trim(request.TextFile).empty()) {
    message = "TXT 目的檔要輸入 !"_b5;
    return false;
  }
  PdfLayoutSettings settings;
  // The request's values go in first, so that the block can replace them. An unreadable line
  // height becomes -1 for automatic, while an unreadable character width becomes 0 and must then
  // come from ::CHARDOT::.
  settings.LineHeight = DTXIntegerOr(request.LineHeight, -1);
  settings.CharWidth = DTXIntegerOr(request.CharWidth, 0);
  ReadPdf2TxtBlock(dtxLines, settings);
  const bool builtIn = request.BuiltIn || settings.EnglishOnly;
  std::vector<std::string> input;
  std::vector<TextPiece> pieces;
  const ConverterProgress& progress = request.Progress;
  if (isPdf && builtIn) {
    // The extractor runs in one go: it cannot be stopped.
    progress.ShowStep("... 轉 Text 檔中 ..."_b5, false);
    ScratchFile extracted("pieces.TXT");
    double width = 0, height = 0;
    // The steps run in order and stop at the first failure, so all of them share one message.
    if (extracted.Path().empty() ||
        !ExtractPdfTextWithPositions(request.Source, request.Password, extracted.Path(), "Dot",
                                     request.Fine ? 2 : 3, width, height, !request.TopLeftOrigin) ||
        !LoadTextLines(extracted.Path(), input)) {
      message =
          "使用內建功能轉換時失敗 !\r\n\r\n請檢查此 PDF 檔是否需要密碼、\r\n密碼輸入錯誤或者正被其他程式使用中。"_b5;
      return false;
    }
    pieces = PiecesFromExtractorLines(input);
  } else if (isPdf) {
    progress.ShowStep("... 轉 HTML 檔中 ..."_b5, false);
    const std::string folder = FolderOfPath(request.TextFile);
    std::vector<std::string> arguments;
    // The placeholders are replaced within each argument separately, so a path with blanks remains
    // one entry of the list.
    for (const std::string& argument : request.ConverterArguments)
      arguments.push_back(
          Big5ReplaceAll(Big5ReplaceAll(argument, "%PDF%", request.Source), "%DEST%", folder));
    const ProcessResult result = RunProgram(converter, arguments, true, false);
    // The converter writes name.htm beside the text file; its older
    // versions write it into a folder of that name, one piece over two lines.
    const std::string name = RemoveFileExt(NameOfPath(request.Source));
    const std::string newHtml = AddPathBackslash(folder) + name + ".htm";
    const std::string oldFolder = AddPathBackslash(folder) + name;
    const std::string oldHtml = AddPathBackslash(oldFolder) + name + ".htm";
    // The old layout is assumed only when the new file is absent; it decides both which file is
    // read and how its lines are parsed.
    const bool oldLayout = !LocalFileExists(newHtml) && LocalFileExists(oldHtml);
    std::string html = oldLayout ? oldHtml : newHtml;
    if (!LocalFileExists(html) && LocalFileExists(html + "l")) {
      html += "l";
      ShowMessageBox("Advanced PDF to HTML converter\r\n請改用 Ver 1.9.7 的版本。"_b5, mtWarning, mbOK, 0);
    }
    // The page is read only after a successful run, but deleted in either case, so a failed run
    // does not leave one for the next run to pick up.
    const bool loaded = RanSuccessfully(result) && LoadTextLines(html, input);
    ForceDeleteFile(html);
    // The folder goes only when the converter left nothing else in it.
    std::error_code ignored;
    if (oldLayout) std::filesystem::remove(ToFsPath(oldFolder), ignored);
    if (!loaded) {
      message = "PDF 轉成文字檔時沒有成功 !"_b5;
      return false;
    }
    pieces = PiecesFromHtmlLines(input, !oldLayout);
  } else {
    // Any source without the .PDF extension is read as HTML that has already been converted, and
    // its layout is recognised from its lines.
    if (!LoadTextLines(request.Source, input)) {
      message = "PDF 轉成文字檔時沒有成功 !"_b5;
      return false;
    }
    pieces = PiecesFromHtmlLines(input, IsNewHtmlLayout(input));
  }
  progress.ShowStep("... 轉 PDF 檔中 ..."_b5);
  const std::vector<std::string> lines = LayoutPositionedText(std::move(pieces), settings, progress);
  // Saving comes before the test for a stop, so a stopped run leaves the lines laid out so far in
  // the text file and still returns false.
  if (!SaveStringsWithPrompt(lines, request.TextFile)) {
    message = "PDF 轉成文字檔時沒有成功 !"_b5;
    return false;
  }
  if (progress.Stopped()) {
    message = ConversionStoppedMessage();
    return false;
  }
  return true;
}

}  // namespace vyr
