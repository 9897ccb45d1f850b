// Draws a shown page of the composer with a QPainter: the one routine behind
// the printer, PDF and picture output of composed pages. Positions are page
// pixels (96 an inch) scaled to the device.
#pragma once

#include <QPointF>

#include "print/preview/PreviewPage.h"

class QPainter;

namespace vyr {

struct PageDrawOptions {
  // Millimetres added to every item (the fax or Windows-printer adjustments).
  double HAdjustMM = 0, VAdjustMM = 0;
  // Printing leaves the background out unless it is asked for.
  bool Printing = false;
  bool PrintBackground = true;
  // Double-byte characters dropped or turned into blanks.
  bool DropChinese = false, ChineseAsBlanks = false;
  // Millimetres added after each character (the PDF character spacing s):
  // a double-byte character takes 2s, s when bold; a single-byte one s,
  // s / 2 when bold. 0 draws texts as they are measured.
  double CharSpacingMM = 0;
};

// Draws the page on white at scale device pixels to the page pixel, its
// top left corner at origin. Pictures are laid on with multiply, so that
// their white leaves what is below.
void DrawShownPage(QPainter& painter, const ShownPage& page, double scale, const PageDrawOptions& options,
                   QPointF origin = {});

// Draws only the back-side picture, in the background's rectangle.
void DrawBackSide(QPainter& painter, const ShownPage& page, double scale, const PageDrawOptions& options,
                  QPointF origin = {});

}  // namespace vyr
