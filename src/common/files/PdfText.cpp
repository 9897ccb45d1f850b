/*
 * Turns a PDF into a sorted text file of positioned text runs. For each page, PageRuns joins
 * poppler's words into runs and PositionText formats their two coordinates, while the heights of
 * the pages already handled push each page below the one before. The lines are gathered in memory,
 * sorted, stripped of duplicates and written in one atomic save. The page sizes are set before
 * that save, so they change even when it fails.
 */
#include "common/files/PdfText.h"

#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-page.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

constexpr double kPointsPerInch = 72;
constexpr double kMillimetresPerInch = 25.4;

double PointsToMillimetres(double points) { return points / kPointsPerInch * kMillimetresPerInch; }

// A run of text: poppler gives words; the words of a phrase, one blank apart
// on the same line, are one run as the text-showing operation drew them.
struct TextRun {
  std::string Utf8;
  double Left = 0;
  double Top = 0;
  double Right = 0;
  double Bottom = 0;
  int Rotation = 0;
  bool SpaceAfter = false;
};

// The tolerances scale with the height of the run. For a run 12 points high, the bottoms may
// differ by 3 points and the gap may lie between an overlap of 3 points and a space of 12. Rotated
// text never joins, because the test measures along a horizontal line from left to right.
bool ContinuesRun(const TextRun& run, const TextRun& word) {
  const double height = run.Bottom - run.Top;
  const double gap = word.Left - run.Right;
  return run.SpaceAfter && run.Rotation == 0 && word.Rotation == 0 &&
         std::abs(word.Bottom - run.Bottom) <= height / 4 && gap >= -height / 4 && gap <= height;
}

std::vector<TextRun> PageRuns(const poppler::page& page) {
  std::vector<TextRun> runs;
  for (const poppler::text_box& box : page.text_list()) {
    const poppler::byte_array utf8 = box.text().to_utf8();
    const poppler::rectf place = box.bbox();
    TextRun word{std::string(utf8.begin(), utf8.end()),
                 place.left(),
                 place.top(),
                 place.right(),
                 place.bottom(),
                 box.rotation(),
                 box.has_space_after()};
    // Only the latest run is tried, so the joining depends on the order in which poppler lists the
    // words.
    if (!runs.empty() && ContinuesRun(runs.back(), word)) {
      TextRun& run = runs.back();
      run.Utf8 += " " + word.Utf8;
      // Left stays that of the first word, since it marks where the run begins. Top and Bottom may
      // widen, and with them the height that ContinuesRun measures for the next word.
      run.Top = std::min(run.Top, word.Top);
      run.Right = std::max(run.Right, word.Right);
      run.Bottom = std::max(run.Bottom, word.Bottom);
      // The run takes over the flag of its newest word, which decides whether another word may
      // follow.
      run.SpaceAfter = word.SpaceAfter;
    } else {
      runs.push_back(std::move(word));
    }
  }
  return runs;
}

// The fixed widths make the later text sort follow the numbers, for positions that are not
// negative and fit the field. 72 points in millimetres become "25.40" with six blanks before it;
// in whole points 70.5 becomes "00000070" and 71.5 becomes "00000072".
std::string PositionText(double points, bool millimetres) {
  char text[64];
  if (millimetres) {
    std::snprintf(text, sizeof text, "%8.2f", PointsToMillimetres(points));
    const std::string field = text;
    return field.size() < 11 ? std::string(11 - field.size(), ' ') + field : field;
  }
  // Whole points, rounded half to even as the program's rounding does.
  std::snprintf(text, sizeof text, "%.8lld", static_cast<long long>(std::nearbyint(points)));
  return text;
}

void RemoveStaleOutput(const std::string& outFile) {
  std::error_code ignored;
  // The overload with an error code does not throw when the file is missing or cannot be removed.
  std::filesystem::remove(ToFsPath(outFile), ignored);
}

}  // namespace

bool ExtractPdfTextWithPositions(const std::string& pdfFile, const std::string& password,
                                 const std::string& outFile, const std::string& unit, int /*option*/,
                                 double& pageWidth, double& pageHeight, bool upright) {
  // The one password may be the user's or the owner's.
  std::unique_ptr<poppler::document> document(
      poppler::document::load_from_file(ToFsPath(pdfFile).string(), password, password));
  // poppler can return a document that is still locked when the password does not fit, so a
  // non-null pointer alone does not mean that the text can be read.
  if (!document || document->is_locked()) {
    RemoveStaleOutput(outFile);
    return false;
  }
  const bool dots = unit == "Dot";
  const bool millimetres = unit == "mm";
  std::vector<std::string> lines;
  double offset = 0;
  double firstWidth = 0;
  double firstHeight = 0;
  for (int index = 0; index < document->pages(); ++index) {
    std::unique_ptr<poppler::page> page(document->create_page(index));
    if (!page) continue;
    const poppler::rectf media = page->page_rect(poppler::media_box);
    const double height = media.height();
    if (index == 0) {
      firstWidth = media.width();
      firstHeight = height;
    }
    if (dots || millimetres) {
      for (const TextRun& run : PageRuns(*page)) {
        const std::string text = Utf8ToBig5(run.Utf8);
        if (Trim(text).empty()) continue;
        // A run's place: A from the page's top edge, B from its left edge.
        const double a = run.Top;
        const double b = run.Left;
        const double line = upright ? offset + a : offset + (height - b);
        const double column = upright ? b : a;
        lines.push_back(PositionText(line, millimetres) + " " + PositionText(column, millimetres) + " " +
                        text);
      }
    }
    offset += height;
  }
  // Sorted as text; a run drawn twice at the same place (as for bold
  // lettering) is one line.
  std::sort(lines.begin(), lines.end());
  // unique drops only neighbours, so it relies on the sort before it. The formatted lines are
  // compared, so copies whose places differ by less than the rounding can merge too.
  lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  pageWidth = PointsToMillimetres(firstWidth);
  pageHeight = PointsToMillimetres(firstHeight);
  // A PDF that opens but has no text also gets here: it writes an empty file and counts as
  // success.
  if (!WriteFileAtomically(outFile, bytes).Ok) {
    RemoveStaleOutput(outFile);
    return false;
  }
  return true;
}

}  // namespace vyr
