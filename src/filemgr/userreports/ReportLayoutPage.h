// The page of a user report as the layout editor pictures it: paper and
// margins in screen dots, the stacked bands and where each one starts, the
// bounds a dragged item must keep, and the rubber band's hit test.
#pragma once

#include <string>

namespace vyr {

// Millimetres to screen dots (3.78 a millimetre), truncated toward zero.
int MmToDots(double mm);

// The paper of a stored name in dots, width and height as the paper stands
// upright. "Custom" takes the millimetres given; a name the table lacks
// gives A4.
void ReportPaperDots(const std::string& paperName, double customWidthMm, double customHeightMm, int& width,
                     int& height);

// The bands of the layout: page items (band 0) share the header's place.
namespace LayoutBand {
inline constexpr int PageItem = 0;
inline constexpr int Header = 1;
inline constexpr int Detail = 2;
inline constexpr int Footer = 3;
inline constexpr int Summary = 4;
}  // namespace LayoutBand

struct ReportPageGeometry {
  int PageWidth = 794, PageHeight = 1123;
  int TopMargin = 0, BottomMargin = 0, LeftMargin = 0, RightMargin = 0;
  // Zero for a summary or footer that does not print.
  int HeaderHeight = 0, DetailHeight = 0, SummaryHeight = 0, FooterHeight = 0;

  // The bands stack downward from the top margin: header, detail, summary,
  // footer.
  int BandTop(int band) const;
  int BandHeight(int band) const;
  int BandBottom(int band) const { return BandTop(band) + BandHeight(band); }
  int PrintWidth() const { return PageWidth - LeftMargin - RightMargin; }
  int PrintRight() const { return PageWidth - RightMargin - 1; }
  // The band a new line at the point goes to; -1 outside every band and
  // outside the print width.
  int BandAt(int x, int y) const;
};

// Where a point dragged within a band must be pulled to: zero moves when it
// lies in the band (bounds inclusive) between the margins.
struct BandCorrection {
  int Dx = 0;
  int Dy = 0;
  bool Inside() const { return Dx == 0 && Dy == 0; }
};
BandCorrection KeepInBand(const ReportPageGeometry& page, int band, int x, int y);

// Whether the rubber band (normalised, bounds inclusive) catches an object:
// a corner inside, or an edge that crosses it. An object enclosing the whole
// rectangle untouched is not caught.
bool HitsRubberBand(int left, int top, int width, int height, int x1, int y1, int x2, int y2);

}  // namespace vyr
