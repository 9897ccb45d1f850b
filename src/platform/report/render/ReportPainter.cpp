/*
 * Draws the items of one page in their stored order, so later ones cover earlier ones. Positions
 * are scaled from dots to device pixels and moved by the origin. Fonts are made once per call from
 * the document's list and picked by index, and picture files are loaded once per call. The
 * painter's font and pen are changed only where the next text needs it, which the two current
 * values keep track of.
 */
#include "platform/report/render/ReportPainter.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QString>

#include <algorithm>
#include <vector>

#include "platform/report/render/FontAliases.h"
#include "platform/system/FileSystem.h"

namespace vyr {
namespace {

QPen LinePen(const PageItem& item, double scale) {
  QPen pen(ReportQColor(item.Color));
  // Qt draws a pen of width 0 as a one-pixel line at any scale, so a negative width ends up as a
  // hairline too.
  pen.setWidthF(std::max(item.PenWidth, 0.0) * scale);
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::MiterJoin);
  return pen;
}

}  // namespace

void DrawReportPage(QPainter& painter, const ReportDocument& document, std::size_t page, double scale,
                    QPointF origin) {
  if (page >= document.Pages.size()) return;
  // ReportQFont divides this resolution out again, so it must be that of the device being painted
  // on.
  const double dpi = painter.device() != nullptr ? painter.device()->logicalDpiY() : kDotsPerInch;
  std::vector<QFont> fonts;
  fonts.reserve(document.Fonts.size());
  for (const FontSpec& font : document.Fonts) fonts.push_back(ReportQFont(font, scale, dpi));
  QHash<QString, QImage> pictures;

  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  int currentFont = -1;
  // Stands for a pen whose colour is not known. Lines and rectangles set it back after using their
  // own pen, so that the next text sets its colour again.
  int currentColor = -2;
  auto at = [&](double x, double y) { return QPointF(origin.x() + x * scale, origin.y() + y * scale); };
  for (const PageItem& item : document.Pages[page].Items) {
    switch (item.Kind) {
      case PageItemKind::Text: {
        // An index outside the font list leaves the font as it was.
        if (item.Font != currentFont && item.Font >= 0 && item.Font < static_cast<int>(fonts.size())) {
          painter.setFont(fonts[static_cast<std::size_t>(item.Font)]);
          currentFont = item.Font;
        }
        if (item.Color != currentColor) {
          painter.setPen(ReportQColor(item.Color));
          currentColor = item.Color;
        }
        // Qt places text by its baseline, hence Baseline here and not the top edge Y.
        painter.drawText(at(item.X, item.Baseline), ReportQText(item.Text));
        break;
      }
      case PageItemKind::Line:
        painter.setPen(LinePen(item, scale));
        // Width and Height are the way from the start to the far end: a Height of 0 gives a level
        // line.
        painter.drawLine(at(item.X, item.Y), at(item.X + item.Width, item.Y + item.Height));
        currentColor = -2;
        break;
      case PageItemKind::Rectangle: {
        const QRectF box(at(item.X, item.Y), at(item.X + item.Width, item.Y + item.Height));
        // A negative fill colour means no fill. It must be tested here, as ReportQColor would turn
        // it into black.
        if (item.FillColor >= 0) painter.fillRect(box, ReportQColor(item.FillColor));
        if (item.PenWidth > 0) {
          painter.setPen(LinePen(item, scale));
          painter.setBrush(Qt::NoBrush);
          painter.drawRect(box);
        }
        currentColor = -2;
        break;
      }
      case PageItemKind::Picture: {
        const QString file = QString::fromStdString(ToFsPath(item.Picture).string());
        auto found = pictures.find(file);
        // A file that cannot be loaded is kept as a null image, so it is tried once and skipped
        // wherever it recurs on the page.
        if (found == pictures.end()) found = pictures.insert(file, QImage(file));
        if (!found->isNull())
          painter.drawImage(QRectF(at(item.X, item.Y), at(item.X + item.Width, item.Y + item.Height)),
                            *found);
        break;
      }
    }
  }
  painter.restore();
}

}  // namespace vyr
