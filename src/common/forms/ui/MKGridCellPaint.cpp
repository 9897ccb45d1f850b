#include "common/forms/ui/MKGridCellPaint.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTextLayout>
#include <QWidget>

namespace vyr {

namespace {

// The states and features whose painting stays with the style.
constexpr QStyle::State kStyleStates =
    QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_Editing;
constexpr QStyleOptionViewItem::ViewItemFeatures kStyleFeatures = QStyleOptionViewItem::WrapText |
                                                                  QStyleOptionViewItem::HasCheckIndicator |
                                                                  QStyleOptionViewItem::HasDecoration;

bool OneLineText(const QString& text) {
  for (const QChar c : text)
    if (c.unicode() < 0x20 || c == QChar::LineSeparator || c == QChar::ParagraphSeparator) return false;
  return true;
}

}  // namespace

bool PaintPlainGridCell(QPainter* painter, const QStyleOptionViewItem& option, const QColor* textColour) {
  if (option.state & kStyleStates || option.features & kStyleFeatures) return false;
  const QWidget* widget = option.widget;
  const QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
  if (style->name() != QLatin1String("fusion")) return false;
  if (!OneLineText(option.text)) return false;

  // The text's room: the cell less the focus frame's margin on either side.
  const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
  const QRect textRect = option.rect.adjusted(margin, 0, -margin, 0);
  QTextLayout layout;
  if (!option.text.isEmpty()) {
    QTextOption textOption;
    textOption.setWrapMode(QTextOption::ManualWrap);
    textOption.setTextDirection(option.direction);
    textOption.setAlignment(QStyle::visualAlignment(option.direction, option.displayAlignment));
    layout.setText(option.text);
    layout.setFont(option.font);
    layout.setTextOption(textOption);
    // The glyphs shaped for the line are kept for drawing it: without the
    // cache the layout lets them go at its end and shapes the text again.
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(textRect.width());
    line.setPosition(QPointF(0, 0));
    const bool fits = line.naturalTextWidth() <= textRect.width() && !layout.createLine().isValid();
    layout.endLayout();
    if (!fits) return false;
  }

  painter->save();
  painter->setClipRect(option.rect, painter->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
  // The panel of an item neither selected nor current: its background
  // brush, patterned from the cell's corner.
  if (option.backgroundBrush.style() != Qt::NoBrush) {
    const QPointF origin = painter->brushOrigin();
    painter->setBrushOrigin(option.rect.topLeft());
    painter->fillRect(option.rect, option.backgroundBrush);
    painter->setBrushOrigin(origin);
  }
  if (!option.text.isEmpty()) {
    QPalette::ColorGroup group = option.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(option.state & QStyle::State_Active)) group = QPalette::Inactive;
    painter->setPen(textColour != nullptr ? *textColour : option.palette.color(group, QPalette::Text));
    // Placed as the style places it: the line's box aligned in the room by
    // the cell's alignment, the text drawn from the room's left edge.
    const QRect placed = QStyle::alignedRect(Qt::LayoutDirectionAuto, option.displayAlignment,
                                             layout.boundingRect().size().toSize(), textRect);
    layout.draw(painter, QPointF(textRect.x(), placed.top()));
  }
  painter->restore();
  return true;
}

}  // namespace vyr
