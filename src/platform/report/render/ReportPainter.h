// Draws computed report pages with a QPainter: the one drawing routine behind
// the preview, the printer, PDF and picture output.
#pragma once

#include <QPointF>

#include <cstddef>

#include "platform/report/ReportDocument.h"

class QPainter;

namespace vyr {

// Draws one page with its top left corner at origin (device pixels), at scale
// device pixels to the dot (96 an inch): 1 on a 96-dpi screen at 100 %,
// resolution / 96 on a printer or PDF.
void DrawReportPage(QPainter& painter, const ReportDocument& document, std::size_t page, double scale,
                    QPointF origin = {});

}  // namespace vyr
