/*
 * Works out the page in dots: paper sizes come from a table, band positions from adding up the
 * heights above, and points and rubber bands are tested against the result. BandTop is the base
 * for the rest, as BandBottom, BandAt and KeepInBand build on it.
 */
#include "filemgr/userreports/ReportLayoutPage.h"

#include <array>

#include "platform/report/PaperSizes.h"

namespace vyr {

namespace {

struct PaperDots {
  int Width, Height;
};

// In the order of PaperKind; the Custom row is never read.
constexpr std::array<PaperDots, 27> kPaperDots = {
    {{0, 0},      {816, 1056},  {816, 1056}, {1056, 1632}, {1632, 1056}, {816, 1344}, {528, 816},
     {720, 960},  {1123, 1587}, {794, 1123}, {794, 1123},  {559, 794},   {945, 1338}, {688, 971},
     {816, 1248}, {813, 1039},  {960, 1344}, {1056, 1632}, {816, 1054},  {372, 852},  {396, 912},
     {432, 996},  {384, 1056},  {480, 1104}, {378, 378},   {378, 378},   {378, 378}}};

}  // namespace

// Truncation drops part of a dot: 10 mm is 37.8 and gives 37.
int MmToDots(double mm) { return static_cast<int>(mm * 3.78); }

void ReportPaperDots(const std::string& paperName, double customWidthMm, double customHeightMm, int& width,
                     int& height) {
  if (paperName == "Custom") {
    width = MmToDots(customWidthMm);
    height = MmToDots(customHeightMm);
    return;
  }
  PaperKind paper = PaperKind::A4;
  // Also keeps the lookup below off the Custom row, which holds no usable size.
  if (!PaperKindByName(paperName, paper) || paper == PaperKind::Custom) paper = PaperKind::A4;
  const PaperDots& dots = kPaperDots[static_cast<std::size_t>(paper)];
  width = dots.Width;
  height = dots.Height;
}

int ReportPageGeometry::BandTop(int band) const {
  switch (band) {
    case LayoutBand::Detail: return TopMargin + HeaderHeight;
    case LayoutBand::Summary: return TopMargin + HeaderHeight + DetailHeight;
    case LayoutBand::Footer: return TopMargin + HeaderHeight + DetailHeight + SummaryHeight;
    default: return TopMargin;
  }
}

int ReportPageGeometry::BandHeight(int band) const {
  switch (band) {
    case LayoutBand::Detail: return DetailHeight;
    case LayoutBand::Summary: return SummaryHeight;
    case LayoutBand::Footer: return FooterHeight;
    default: return HeaderHeight;
  }
}

// A band owns its top dot but not its bottom one, so with no top margin and a header 100 high, y =
// 100 is already detail. A band of height zero can match no point.
int ReportPageGeometry::BandAt(int x, int y) const {
  if (x < LeftMargin || x > PageWidth - RightMargin) return -1;
  for (int band : {LayoutBand::Header, LayoutBand::Detail, LayoutBand::Summary, LayoutBand::Footer})
    if (y >= BandTop(band) && y < BandBottom(band)) return band;
  return -1;
}

// The result is a move, not a position: x = 5 with a left margin of 20 gives Dx = 15.
BandCorrection KeepInBand(const ReportPageGeometry& page, int band, int x, int y) {
  BandCorrection correction;
  const int top = page.BandTop(band);
  const int bottom = page.BandBottom(band);
  if (x < page.LeftMargin) correction.Dx = page.LeftMargin - x;
  if (x > page.PrintRight()) correction.Dx = page.PrintRight() - x;
  if (y < top) correction.Dy = top - y;
  if (y > bottom) correction.Dy = bottom - y;
  return correction;
}

bool HitsRubberBand(int a, int b, int width, int height, int x1, int y1, int x2, int y2) {
  const int c = a + width - 1;
  const int d = b + height - 1;
  const auto inside = [&](int x, int y) { return x >= x1 && x <= x2 && y >= y1 && y <= y2; };
  if (inside(a, b) || inside(c, b) || inside(a, d) || inside(c, d)) return true;
  const auto between = [](int value, int low, int high) { return value > low && value < high; };
  // No corner lies inside here: a tall, narrow object passes right through the rectangle from top
  // to bottom. The last test is the same for a wide one.
  if (b < y1 && d > y2 && (between(a, x1, x2) || between(c, x1, x2))) return true;
  return a < x1 && c > x2 && (between(b, y1, y2) || between(d, y1, y2));
}

}  // namespace vyr
