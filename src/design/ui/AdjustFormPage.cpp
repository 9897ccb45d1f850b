// The layout adjuster's page: what is drawn under the labels, the labels'
// fonts, and the page printed as laid out.
#include <QFontMetrics>
#include <QLabel>
#include <QPageLayout>
#include <QPainter>
#include <QPen>
#include <QPrintDialog>
#include <QPrinter>

#include <cmath>

#include "common/printing/PrintUnits.h"
#include "design/ui/AdjustFormFrm.h"
#include "design/ui/AdjusterPageView.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"

namespace vyr {

// Paints back to front: paper, picture, block texts, divider. The labels are child widgets, so Qt
// draws them over all of this. Painting only reads the stored members; whoever changes them has to
// call update().
void AdjusterPageView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  // The picture is stretched to the panel's size and then moved by the offset, so a shift leaves a
  // white strip on one side and cuts the picture on the other.
  if (!Picture.isNull()) painter.drawImage(QRect(PictureOffset, size()), Picture);
  for (const BlockText& block : Blocks) {
    painter.setFont(block.Font);
    painter.setPen(block.Colour);
    // drawText takes a baseline, so the ascent is added to make At the top of the first line. With
    // At.y 100, ascent 12 and LineStep 16 the baselines are 112, 128 and 144.
    const int ascent = QFontMetrics(block.Font).ascent();
    for (int i = 0; i < block.Lines.size(); ++i)
      painter.drawText(block.At + QPoint(0, ascent + i * block.LineStep), block.Lines[i]);
  }
  if (DividerX >= 0) {
    painter.setPen(QPen(Qt::red, 1, Qt::DotLine));
    painter.drawLine(DividerX, DividerTop, DividerX, DividerBottom);
  }
}

// Blocks hold copies of each record's place, font and colour, so this has to run again after any
// of them changes; otherwise the texts stay behind their labels.
void TAdjustFormFrm::RedrawBackground() {
  PagePanel->Blocks.clear();
  for (const LayoutLabel& record : labels_.Entries) {
    if (record.Type != "K" || record.BlockLines.empty()) continue;
    AdjusterPageView::BlockText block;
    block.At = QPoint(record.Left, record.Top);
    block.Font = LabelFont(record.Font);
    block.Colour = LabelColour(record.Font);
    // The form's own font keeps the printed line pitch; another font its own.
    if (record.Font.Name.empty() && record.Font.Size == 0) {
      block.LineStep = MMToPixels(kLayoutLineMM);
    } else {
      const int height = QFontMetrics(block.Font).boundingRect("W").height();
      // The line pitch is the height of a "W" plus a rounded twelfth: 24 pixels give 26.
      block.LineStep = height + static_cast<int>(std::lround(height / 12.0));
    }
    for (const std::string& line : record.BlockLines) block.Lines << QtFromBig5(line);
    PagePanel->Blocks.push_back(block);
  }
  const double divider = ColumnDividerMM(page_.BodyPrintMode, width_);
  // -1 is what paintEvent and ColumnDividerX take as no divider.
  PagePanel->DividerX = divider > 0 ? MMToPixels(divider + page_.HOffset) : -1;
  PagePanel->DividerTop = MMToPixels(labels_.BodyPlace + page_.VOffset);
  PagePanel->DividerBottom = MMToPixels(labels_.BodyPlace + page_.BodyHeight + page_.VOffset);
  PagePanel->update();
}

int TAdjustFormFrm::ColumnDividerX() const { return PagePanel->DividerX; }

// An empty name and a zero size fall back to the form's font separately, so a label may set only
// one of them. The style is always the label's own, as bits: 5 is bold and underlined.
QFont TAdjustFormFrm::LabelFont(const LayoutFont& own) const {
  QFont font(QtFromBig5(own.Name.empty() ? page_.FontName : own.Name));
  font.setPointSize(own.Size == 0 ? page_.FontSize : own.Size);
  font.setBold(own.Style & 1);
  font.setItalic(own.Style & 2);
  font.setUnderline(own.Style & 4);
  font.setStrikeOut(own.Style & 8);
  return font;
}

// The low byte is red and the third is blue, so 0x0000FF is pure red and 0xFF0000 pure blue.
QColor TAdjustFormFrm::LabelColour(const LayoutFont& own) {
  return QColor(own.Color & 0xFF, (own.Color >> 8) & 0xFF, (own.Color >> 16) & 0xFF);
}

// The font goes first because adjustSize measures with it; a nonzero print size then replaces that
// side only. The final width is written back, so the record matches the widget.
void TAdjustFormFrm::FitLabel(QLabel* label, LayoutLabel& record) {
  label->setFont(LabelFont(record.Font));
  label->adjustSize();
  if (record.PrintWidth != 0) label->resize(MMToPixels(record.PrintWidth), label->height());
  if (record.PrintHeight != 0) label->resize(label->width(), MMToPixels(record.PrintHeight));
  record.Width = label->width();
}

void TAdjustFormFrm::PaintLayoutPage(QPainter& painter) {
  const QRect page(0, 0, MMToPixels(width_), MMToPixels(height_));
  painter.fillRect(page, Qt::white);
  const QImage& picture = PagePanel->Picture;
  if (!picture.isNull()) painter.drawImage(QRect(PagePanel->PictureOffset, page.size()), picture);
  // Every label, hidden ones included, as the page shows it.
  for (bool field : {false, true}) {
    const std::vector<LayoutLabel>& records = field ? labels_.Fields : labels_.Entries;
    for (const LayoutLabel& record : records) {
      const QFont font = LabelFont(record.Font);
      painter.setFont(font);
      painter.setPen(LabelColour(record.Font));
      painter.drawText(QPoint(record.Left, record.Top + QFontMetrics(font).ascent()),
                       QtFromBig5(record.Caption));
    }
  }
}

void TAdjustFormFrm::PrintSBtnClick() {
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName("VYR Printing");
  // With the full page the origin is the paper's corner; otherwise the printer's margins would
  // shift every place.
  printer.setFullPage(true);
  printer.setPageOrientation(page_.Landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  QPrintDialog dialog(&printer, this);
  if (dialog.exec() != QDialog::Accepted) return;
  QPainter painter;
  if (!painter.begin(&printer)) return;
  // The page is laid out in screen pixels; the printer draws it from the
  // paper's corner at its own resolution.
  const double scale = printer.resolution() / static_cast<double>(ScreenPixelsPerInch());
  // With a 96 dpi screen and a 1200 dpi printer the scale is 12.5, so a label at x 96 lands at
  // 1200, one inch in.
  painter.scale(scale, scale);
  PaintLayoutPage(painter);
  painter.end();
}

}  // namespace vyr
