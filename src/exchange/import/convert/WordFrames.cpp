/*
 * Lays the text of a Word document's frames, text boxes or tab-stop cells out on a character grid
 * and saves it as a text file. ConvertWordFramesHeadless reads the settings and the document and
 * turns paragraphs into pieces with a page, a top and a left in cm. LayoutFramePieces sorts these,
 * finds the line height when it is automatic, stacks the pages into one long column and snaps each
 * piece to a whole line. FrameGrid then writes them one by one; its collision and mark state
 * depends on the pieces before, so they must arrive in layout order.
 */
#include "exchange/import/convert/WordFrames.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "common/files/FileHelpers.h"
#include "common/files/PathParts.h"
#include "common/files/TextFiles.h"
#include "common/text/CommentLines.h"
#include "exchange/import/convert/WordDocument.h"
#include "exchange/import/dispatch/ScratchFile.h"
#include "exchange/import/dtx/DtxSyntax.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// The width a new row starts with, not a limit: Place lengthens a row when text runs past it.
constexpr std::size_t kFrameLineWidth = 200;

// The whole text must be a number: "4.5x" gives the fallback, as do empty text and a value out of
// range.
double NumberOr(const std::string& text, double fallback) {
  try {
    std::size_t used = 0;
    const double value = std::stod(text, &used);
    return used == text.size() ? value : fallback;
  } catch (const std::exception&) {
    return fallback;
  }
}

// Cuts to three decimals. The small addend keeps a product that lands a hair under a whole
// thousandth from losing that thousandth.
double Truncate3(double value) { return std::trunc(value * 1000.0 + 1e-9) / 1000.0; }

// A piece ready for the grid. Position is in cm from the top of the first page with the pages laid
// end to end, and is a whole number of line heights by the time FrameGrid sees it.
struct Element {
  double Position = 0;
  double Left = 0;
  std::string Text;
  bool Continuation = false;
};

class FrameGrid {
 public:
  explicit FrameGrid(const FrameLayoutSettings& settings) : settings_(settings) {}
  void Place(std::vector<Element>& elements, std::size_t index);
  // Rows left blank are dropped, so row numbers inside the grid are not line numbers of the
  // result.
  std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    for (const std::string& line : lines_) {
      std::string trimmed = TrimRight(line);
      if (!trimmed.empty()) out.push_back(std::move(trimmed));
    }
    return out;
  }

 private:
  // Column counts from 1 and must not be lower, as the index is unsigned. Blanks on either side
  // never collide, and beyond the end of the row everything is free. The row must already exist.
  bool Collides(std::size_t row, long column, const std::string& text) const {
    const std::string& line = lines_[row];
    for (std::size_t i = 0; i < text.size(); ++i) {
      const std::size_t at = static_cast<std::size_t>(column - 1) + i;
      if (at >= line.size()) break;
      if (text[i] != ' ' && line[at] != ' ') return true;
    }
    return false;
  }

  const FrameLayoutSettings& settings_;
  std::vector<std::string> lines_;
  // Position of the piece placed last, which tells a neighbour on the same line from a piece of
  // another line; -1 before the first.
  double previous_ = -1;
  long startRow_ = -1;
  bool mapping_ = false;
};

// Places one piece and may change the Position of later ones, so the caller goes through the
// elements by rising index and reads none of them ahead.
void FrameGrid::Place(std::vector<Element>& elements, std::size_t index) {
  const double height = settings_.LineHeightCm, width = settings_.CharWidthCm;
  if (height <= 0 || width <= 0) return;
  Element element = elements[index];
  long row = RoundHalfEven(element.Position / height);
  long column = std::max(RoundHalfEven(element.Left / width), 1L);
  if (row < 0) return;
  auto ensure = [&](long last) {
    if (lines_.size() <= static_cast<std::size_t>(last))
      lines_.resize(static_cast<std::size_t>(last) + 1, std::string(kFrameLineWidth, ' '));
  };
  // One row more than needed, because a collision can move the piece down by one.
  ensure(row + 1);
  std::string text = element.Text;
  if (!settings_.StartMark.empty() && Big5Find(text, settings_.StartMark) != std::string::npos) {
    startRow_ = row;
    mapping_ = true;
  }
  // Tested after the start mark, so a piece holding both marks leaves the column rules off. The
  // piece with the end mark is itself no longer aligned.
  if (!settings_.EndMark.empty() && Big5Find(text, settings_.EndMark) != std::string::npos) mapping_ = false;
  if (mapping_ && row >= startRow_ + settings_.StartOffset) {
    // Leading blanks are turned into columns first, so the rules see where the visible text
    // begins.
    column += static_cast<long>(text.size() - TrimLeft(text).size());
    text = Trim(text);
    const long length = static_cast<long>(text.size());
    for (const PdfColumnRule& rule : settings_.Rules) {
      if (column < rule.Start || column > rule.End) continue;
      std::string align = rule.Align;
      // R2 is settled by the last character: a digit puts the end of the whole text at the anchor,
      // anything else aligns as R1.
      if (align == "R2")
        align = !text.empty() && std::isdigit(static_cast<unsigned char>(text.back())) ? "R" : "R1";
      if (align == "L") {
        column = rule.Anchor;
      } else if (align == "R") {
        // With anchor 40 and five bytes of text the column is 36, so the text fills 36 to 40.
        column = rule.Anchor - length + 1;
      } else if (align == "R1") {
        // The part before the last blank ends at the anchor: "12.5 mg" has its blank at index 4,
        // so anchor 40 gives column 37 and "12.5" fills 37 to 40. Text without a blank is aligned
        // as a whole.
        const std::size_t blank = text.rfind(' ');
        column = blank == std::string::npos ? rule.Anchor - length + 1
                                            : rule.Anchor - static_cast<long>(blank + 1) + 2;
      } else {
        // An alignment not known here leaves the piece to the next rule; otherwise the first rule
        // whose range holds the column decides.
        continue;
      }
      break;
    }
    // Text longer than its anchor allows would start left of column 1.
    column = std::max(column, 1L);
  }
  // Text of another line gives way downwards, by one row at most; text of the same line stays in
  // its row and is pushed right below.
  if (Collides(static_cast<std::size_t>(row), column, text) && element.Position != previous_) ++row;
  ensure(row + 1);
  previous_ = element.Position;
  // Pieces still to come at this Position are aimed at the row this one took.
  for (std::size_t j = index + 1; j < elements.size(); ++j)
    if (elements[j].Position == element.Position) elements[j].Position = static_cast<double>(row) * height;
  // Taken only after the last ensure, since growing the rows would leave the reference dangling.
  std::string& line = lines_[static_cast<std::size_t>(row)];
  while (Collides(static_cast<std::size_t>(row), column, text)) ++column;
  const std::size_t end = static_cast<std::size_t>(column - 1) + text.size();
  if (line.size() < end) line.resize(end, ' ');
  // Blanks are not written, so text already showing through the gaps of this piece survives.
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] != ' ') line[static_cast<std::size_t>(column - 1) + i] = text[i];
}

// The pieces of the tab-stop layout: each paragraph's cells after its first
// tab, at its tab stops (a right-aligned stop ends its cell).
std::vector<FramePiece> TabStopPieces(const WordDocumentText& document, const FrameLayoutSettings& settings) {
  std::vector<FramePiece> pieces;
  const double height = settings.LineHeightCm > 0 ? settings.LineHeightCm : 0.487;
  const double width = settings.CharWidthCm;
  const double defaultStop = document.DefaultTabStopCm;
  // The first line sits one height down, because LayoutFramePieces drops pieces whose position is
  // not above 0.
  double top = height;
  for (const WordParagraph& paragraph : document.Paragraphs) {
    if (paragraph.Positioned) continue;
    if (paragraph.Text.empty()) {
      top += height;
      continue;
    }
    std::size_t start = 0;
    for (;;) {
      // ReadDocx writes a line break inside a paragraph as this character; each part becomes a
      // line with a top of its own.
      const std::size_t end = paragraph.Text.find('\x0B', start);
      const std::string line = paragraph.Text.substr(start, end == std::string::npos ? end : end - start);
      // The text up to the first tab is the line's label and goes; a line
      // without a tab has no label and is one cell.
      const std::size_t firstTab = line.find('\t');
      {
        std::string rest = firstTab == std::string::npos ? line : line.substr(firstTab + 1);
        double x = -1;
        std::size_t slot = 0;
        const std::size_t stops = paragraph.TabStopsCm.size();
        const auto right = [&paragraph](std::size_t at) {
          return at < paragraph.TabStopsRight.size() && paragraph.TabStopsRight[at];
        };
        std::string previous;
        for (bool first = true;; first = false) {
          const std::size_t tab = rest.find('\t');
          const std::string cell = rest.substr(0, tab);
          double position = -1;
          if (first) {
            slot = 0;
          } else if (slot >= stops) {
            // Past the paragraph's stops: the default stops take over.
          } else if (right(slot)) {
            ++slot;
          } else {
            // The next stop is the first one beyond the end of the previous cell: with stops at 3,
            // 6 and 9 cm and 0.2 cm a character, 20 bytes starting at 3 reach 7, so the cell goes
            // to 9.
            std::size_t s = 0;
            while (s < stops && paragraph.TabStopsCm[s] <= x + static_cast<double>(previous.size()) * width)
              ++s;
            slot = s;
          }
          if (slot < stops) position = paragraph.TabStopsCm[slot];
          if (position < 0) {
            // The next multiple of the default stop after the previous start plus one character:
            // from 3 cm with 0.2 cm characters and stops of 1.27 cm, 4.47 / 1.27 is cut to 3,
            // giving 3.81 cm.
            position = std::trunc((x + width + defaultStop) / defaultStop) * defaultStop;
            slot = stops;
          }
          // A right-aligned stop ends its cell.
          if (right(slot)) position -= static_cast<double>(cell.size()) * width;
          x = position;
          // All pieces are on page 1, as top runs on through the whole document.
          pieces.push_back({1, top, position, cell, false});
          previous = cell;
          if (tab == std::string::npos) break;
          rest = rest.substr(tab + 1);
        }
      }
      top += height;
      if (end == std::string::npos) break;
      start = end + 1;
    }
  }
  return pieces;
}

}  // namespace

// In the default rounding mode a half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
long RoundHalfEven(double value) { return static_cast<long>(std::nearbyint(value)); }

// Reads the first block only, up to its end line. Keywords are matched in upper case, while marks
// and numbers are cut from the line as written; each number passed along is the length of the
// keyword.
void ReadFrame2TxtBlock(const std::vector<std::string>& dtxLines, FrameLayoutSettings& settings) {
  bool inBlock = false;
  for (const std::string& raw : dtxLines) {
    const std::string upper = Big5UpperCase(Trim(raw));
    if (!inBlock) {
      inBlock = upper.starts_with("::FRAME2TXT::");
      continue;
    }
    if (upper.starts_with("::END::")) break;
    if (upper.empty() || upper.starts_with("*")) continue;
    if (upper.starts_with("::STARTITEMMARK::")) {
      ReadConverterStartMark(ConverterBlockValue(raw, 17), settings.StartMark, settings.StartOffset);
    } else if (upper.starts_with("::ENDITEMMARK::")) {
      settings.EndMark = ConverterBlockValue(raw, 15);
    } else if (upper.starts_with("::LINEMM::")) {
      // The table gives millimetres, the settings hold centimetres: 4.87 becomes 0.487.
      settings.LineHeightCm = NumberOr(ConverterBlockValue(raw, 10), -1) / 10;
    } else if (upper.starts_with("::CHARMM::")) {
      settings.CharWidthCm = NumberOr(ConverterBlockValue(raw, 10), -1) / 10;
    } else if (upper.starts_with("::PAGELINE::")) {
      settings.PageLines = DTXIntegerOr(ConverterBlockValue(raw, 12), -1);
    } else if (upper.starts_with("::FULLTEXT::")) {
      settings.FullText = Trim(upper.substr(12)).starts_with("YES");
    } else if (!upper.starts_with("::")) {
      PdfColumnRule rule;
      // Rules keep the order of the table, which matters because Place uses the first that fits.
      if (ReadConverterColumnRule(raw, rule)) settings.Rules.push_back(rule);
    }
  }
}

// Expects the pieces in page and top order. Tops start again on each page, so the step to a new
// page is usually negative and is not counted.
FrameLineGrid AutomaticFrameLineGrid(const std::vector<FramePiece>& pieces) {
  // The gaps in the order first met, each with how often it was met.
  std::vector<std::pair<double, int>> gaps;
  double previousTop = -1, lowest = 0;
  int since = 1;
  for (const FramePiece& piece : pieces) {
    if (piece.Continuation || piece.TopCm < 0 || piece.LeftCm <= 0) {
      ++since;
      continue;
    }
    lowest = std::max(lowest, piece.TopCm);
    double gap = previousTop < 0 ? 0 : piece.TopCm - previousTop;
    previousTop = piece.TopCm;
    // Skipped pieces count as lines in between: a frame at 2.0 cm with two further paragraphs and
    // the next frame at 3.5 cm give 1.5 / 3 = 0.5.
    if (since > 1) gap /= since;
    // Leaves out pieces side by side, whose gap is 0, and the larger jumps between blocks.
    if (gap > 0.2 && gap < 1) {
      const double cut = Truncate3(gap);
      const auto found =
          std::find_if(gaps.begin(), gaps.end(), [cut](const auto& g) { return g.first == cut; });
      if (found == gaps.end())
        gaps.emplace_back(cut, 1);
      else
        ++found->second;
      since = 1;
    }
  }
  if (gaps.empty()) return {};
  // Most frequent first; among equal counts the order is that of an exchange
  // sort, so a tie keeps the gap the layout has always taken.
  for (std::size_t i = 0; i < gaps.size(); ++i)
    for (std::size_t j = i + 1; j < gaps.size(); ++j)
      if (gaps[i].second < gaps[j].second) std::swap(gaps[i], gaps[j]);
  // The mean of the two most frequent gaps, weighted by count: 0.487 six times and 0.5 twice give
  // 3.922 / 8, cut to 0.490.
  double sum = 0;
  int count = 0;
  for (std::size_t i = 0; i < std::min<std::size_t>(gaps.size(), 2); ++i) {
    sum += gaps[i].first * gaps[i].second;
    count += gaps[i].second;
  }
  FrameLineGrid grid;
  grid.LineHeightCm = Truncate3(sum / count);
  if (grid.LineHeightCm <= 0) return {};
  // Tops no page has (hundreds of km) are held to a count an int takes.
  const double lines = std::min(std::trunc((lowest + grid.LineHeightCm) / grid.LineHeightCm) + 1, 1e8);
  // Rounded up to the next ten, always above the count itself: 53 lines give 60, and so do 50.
  grid.PageLines = (static_cast<int>(lines) / 10 + 1) * 10;
  return grid;
}

std::vector<std::string> LayoutFramePieces(std::vector<FramePiece> pieces,
                                           const FrameLayoutSettings& settingsIn) {
  FrameLayoutSettings settings = settingsIn;
  // Frames in page, top, left order; a frame's further paragraphs stay behind it.
  std::vector<std::vector<FramePiece>> groups;
  // Each frame is grouped with its further paragraphs, so sorting by the first one moves them
  // together.
  for (const FramePiece& piece : pieces) {
    if (piece.Continuation && !groups.empty())
      groups.back().push_back(piece);
    else
      groups.push_back({piece});
  }
  std::stable_sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) {
    const FramePiece &x = a.front(), &y = b.front();
    if (x.Page != y.Page) return x.Page < y.Page;
    if (x.TopCm != y.TopCm) return x.TopCm < y.TopCm;
    if (x.LeftCm != y.LeftCm) return x.LeftCm < y.LeftCm;
    return x.Text < y.Text;
  });
  pieces.clear();
  for (const auto& group : groups) pieces.insert(pieces.end(), group.begin(), group.end());
  if (settings.LineHeightCm == -1) {
    // The page lines follow the found line height: with the fixed 60 lines a
    // later page's text would land inside the page before it.
    const FrameLineGrid grid = AutomaticFrameLineGrid(pieces);
    settings.LineHeightCm = grid.LineHeightCm;
    settings.PageLines = grid.PageLines;
  }
  const double height = settings.LineHeightCm;
  if (height <= 0 || settings.CharWidthCm <= 0) return {};
  std::vector<Element> elements;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const FramePiece& piece = pieces[i];
    if (piece.Continuation) continue;
    // Pages are stacked by their line count: top 2 cm on page 3, with 60 lines of 0.5 cm, lies at
    // 2 + 2 * 60 * 0.5 = 62 cm.
    const double position =
        piece.TopCm + static_cast<double>(piece.Page - 1) * static_cast<double>(settings.PageLines) * height;
    if (piece.Text == "\x01" || piece.LeftCm <= 0 || position <= 0) continue;
    elements.push_back({position, piece.LeftCm, piece.Text, false});
    // Further paragraphs are added only here, one line height apart under their frame, so a frame
    // dropped above takes them with it.
    for (std::size_t k = i + 1; k < pieces.size() && pieces[k].Continuation; ++k)
      elements.push_back(
          {position + static_cast<double>(k - i) * height, piece.LeftCm, pieces[k].Text, true});
  }
  // The sum of all snapping so far, carried on to keep distances. With a height of 0.5, a top of
  // 1.2 snaps to 1.0; the next at 1.3 is then taken as 1.1 and joins that line, where alone it
  // would have gone to 1.5.
  double shift = 0;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    Element& element = elements[i];
    const double position = element.Position + shift;
    double snapped = 0;
    const Element* previous = i > 0 ? &elements[i - 1] : nullptr;
    // A frame's further paragraphs may reach down into the next piece. If that piece starts less
    // than a line below and left of where their text ends, it goes on the following line, and the
    // shift moves the rest down too. Width is counted in bytes, a two-byte Big5 character taking
    // two columns.
    if (previous != nullptr && previous->Continuation && position - previous->Position < height &&
        previous->Left + static_cast<double>(previous->Text.size()) * settings.CharWidthCm > element.Left) {
      snapped = previous->Position + height;
    } else {
      const double lines = std::trunc(position / height);
      snapped = (lines + (position - lines * height > height / 2 ? 1 : 0)) * height;
    }
    shift += snapped - position;
    element.Position = snapped;
  }
  FrameGrid grid(settings);
  for (std::size_t i = 0; i < elements.size(); ++i) grid.Place(elements, i);
  return grid.Lines();
}

bool ConvertWordFramesHeadless(const WordFramesRequest& request, std::string& message) {
  message.clear();
  const std::string ext = Big5UpperCase(ExtractFileExt(request.Source));
  if (ext != ".DOC" && ext != ".RTF" && ext != ".DOCX") {
    message = "必須是 Word 的 *.DOC、*.DOCX 或 *.RTF 檔才可以 !"_b5;
    return false;
  }
  if (!LocalFileExists(request.Source)) {
    message = "找不到 Word 來源檔 !"_b5;
    return false;
  }
  const ConverterProgress& progress = request.Progress;
  // Sets the message as well, so a caller only has to return false.
  const auto stopped = [&] {
    if (!progress.Stopped()) return false;
    message = ConversionStoppedMessage();
    return true;
  };
  std::vector<std::string> dtxLines;
  if (!request.DtxFile.empty()) progress.ShowStep("... 讀取 DTX 檔 ..."_b5);
  if (!LoadConverterTable(request.DtxFile, dtxLines, message)) return false;
  FrameLayoutSettings settings;
  settings.LineHeightCm = request.LineHeightMm > 0 ? request.LineHeightMm / 10 : -1;
  if (request.CharWidthMm > 0) settings.CharWidthCm = request.CharWidthMm / 10;
  // Read after the request's own sizes, so values in the table win over them.
  ReadFrame2TxtBlock(dtxLines, settings);
  ScratchFolder folder;
  std::string docx;
  WordDocumentText document;
  // The order counts: the DOCX must exist before it is read, and each step leaves its reason in
  // message.
  if (folder.Path().empty() || !WordFileAsDocx(request.Source, folder.Path(), docx, message) ||
      !ReadDocx(docx, document, message))
    return false;
  progress.ShowStep("... 轉圖文框資料中 ..."_b5);
  std::vector<FramePiece> pieces;
  if (request.TabStops) {
    pieces = TabStopPieces(document, settings);
  } else {
    // The frames when the document has any, else its text boxes: these have
    // their pages counted by their tops, a box more than 15 cm above the one
    // before starting a page.
    const bool frames = std::any_of(document.Paragraphs.begin(), document.Paragraphs.end(),
                                    [](const WordParagraph& p) { return p.Positioned && !p.Shape; });
    int lastBox = 0, shapePage = 1, boxesRead = 0, boxCount = 0;
    double lastTop = 0;
    // A frame's further paragraphs end with its first blank one.
    bool blankSeen = false;
    std::set<int> boxes;
    // Counted beforehand so that progress has a total. Shape differs from frames exactly for the
    // kind of box being read.
    for (const WordParagraph& paragraph : document.Paragraphs)
      if (paragraph.Positioned && paragraph.Shape != frames) boxes.insert(paragraph.Box);
    boxCount = static_cast<int>(boxes.size());
    for (const WordParagraph& paragraph : document.Paragraphs) {
      if (!paragraph.Positioned || paragraph.Shape == frames) continue;
      // True only directly after a paragraph of the same box. Box numbers start at 1, so the
      // initial 0 matches none.
      const bool further = paragraph.Box == lastBox;
      if (!further) {
        if (stopped()) return false;
        progress.ShowCount(++boxesRead, boxCount);
        blankSeen = false;
      } else if (blankSeen) {
        continue;
      }
      std::string text = paragraph.Text;
      // A piece fills a single grid row, so a line break inside it can only become a blank.
      std::replace(text.begin(), text.end(), '\x0B', ' ');
      int page = paragraph.Page;
      if (!frames) {
        // A shape's text loses the question marks Word puts for what it
        // cannot show.
        std::erase(text, '?');
        if (!further) {
          // After a box at 26 cm, one at 3 cm lies above 11 cm and starts a page; one at 12 cm
          // does not.
          if (paragraph.TopCm < lastTop - 15) ++shapePage;
          lastTop = paragraph.TopCm;
        }
        page = shapePage;
      }
      // The blank paragraph itself is still added and keeps its line; only those after it are left
      // out. A blank first paragraph does not end the box.
      if (further && Trim(text).empty()) blankSeen = true;
      pieces.push_back({page, paragraph.TopCm, paragraph.LeftCm, text, further});
      lastBox = paragraph.Box;
    }
  }
  // The last point at which a stop is noticed; the text file has not been written yet.
  if (stopped()) return false;
  progress.ShowStep("... 轉成文字檔中 ..."_b5);
  if (!SaveStringsWithPrompt(LayoutFramePieces(std::move(pieces), settings), request.TextFile)) {
    message = "轉換圖文框失敗 !"_b5;
    return false;
  }
  return true;
}

}  // namespace vyr
