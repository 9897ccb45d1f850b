/*
 * Paints a composed page in layers, from the white sheet through background and pictures to the
 * texts, so that texts lie over the pictures. Places stay in page pixels until the last step,
 * where the millimetre adjustments are added and the sum is scaled and shifted to the origin. A
 * text goes out whole or, with character spacing, in runs of one character width. The back side
 * has its own routine and shares the picture drawing.
 */
#include "print/preview/render/PageDrawing.h"

#include <algorithm>

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>

#include "common/printing/FixedPitchLines.h"
#include "common/printing/PrintUnits.h"
#include "common/printing/render/PictureImages.h"
#include "platform/report/TextMeasurer.h"
#include "platform/report/render/FontAliases.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"

namespace vyr {

namespace {

// A picture that does not load leaves its place empty without a message. A box lacking width or
// height draws the picture at its own size from the box's corner.
void DrawPicture(QPainter& painter, const std::string& name, const QRectF& box) {
  QImage picture;
  if (!LoadImageFile(picture, name, false) || picture.isNull()) return;
  // The multiply mode has to end with this picture, or the texts drawn later would be blended too.
  painter.save();
  painter.setCompositionMode(QPainter::CompositionMode_Multiply);
  if (box.width() > 0 && box.height() > 0)
    painter.drawImage(box, picture);
  else
    painter.drawImage(box.topLeft(), picture);
  painter.restore();
}

// Qt's PDF writer loses the text layer from the first digit on in text set
// in the Noto CJK faces (the page itself shows it). Digits and Latin
// letters therefore come from the matching DejaVu face, the Chinese
// characters still from Noto, so that a printed or exported page gives its
// declaration numbers back whole.
QFont PrintFont(const FontSpec& spec, double scale, double dpi) {
  QFont font = ReportQFont(spec, scale, dpi);
  QStringList families = font.families();
  if (!families.isEmpty() && families.first().startsWith(QStringLiteral("Noto"), Qt::CaseInsensitive) &&
      families.first().contains(QStringLiteral("CJK"))) {
    // Qt takes each character from the first family in the list that has it, so the Noto face must
    // stay behind the new one.
    families.prepend(families.first().contains(QStringLiteral("Serif")) ? QStringLiteral("DejaVu Serif")
                                                                        : QStringLiteral("DejaVu Sans"));
    font.setFamilies(families);
  }
  return font;
}

// A text in runs of single-byte and of double-byte characters, each with
// the character spacing of its kind; each run starts where the last ended.
void DrawSpacedText(QPainter& painter, QFont font, QPointF at, const std::string& big5, double spacing) {
  const bool bold = font.bold();
  for (std::size_t i = 0; i < big5.size();) {
    // A byte of 129 or more begins a double-byte character. Its second byte may be lower, so the
    // scan steps over both and does not judge the second by itself.
    const bool wide = static_cast<unsigned char>(big5[i]) >= 129;
    std::size_t end = i;
    while (end < big5.size() && (static_cast<unsigned char>(big5[end]) >= 129) == wide) end += wide ? 2 : 1;
    // A text ending in the first half of a character steps past its end: three bytes, the last one
    // a lead byte, give 4, which is brought back to 3.
    end = std::min(end, big5.size());
    const QString run = QtFromBig5(big5.substr(i, end - i));
    font.setLetterSpacing(QFont::AbsoluteSpacing, spacing * (wide ? (bold ? 1 : 2) : (bold ? 0.5 : 1)));
    painter.setFont(font);
    painter.drawText(at, run);
    // The advance is measured with the spaced font on the same device, so the gap after the run's
    // last character is counted before the next run starts.
    at.rx() += QFontMetricsF(font, painter.device()).horizontalAdvance(run);
    i = end;
  }
}

}  // namespace

void DrawShownPage(QPainter& painter, const ShownPage& page, double scale, const PageDrawOptions& options,
                   QPointF origin) {
  const double dpi = painter.device() != nullptr ? painter.device()->logicalDpiY() : 96.0;
  // Kept in page pixels, since at() adds them before scaling: with an adjustment of 4 pixels and
  // scale 2, x 100 lands 208 from the origin.
  const double dx = MMToPixels(options.HAdjustMM), dy = MMToPixels(options.VAdjustMM);
  auto at = [&](double x, double y) {
    return QPointF(origin.x() + (x + dx) * scale, origin.y() + (y + dy) * scale);
  };
  painter.save();
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  // The sheet itself is not shifted by the adjustments. It also gives the multiplied pictures
  // white to work on.
  painter.fillRect(QRectF(origin, QSizeF(page.Width * scale, page.Height * scale)), Qt::white);
  // PrintBackground counts only while Printing is set; otherwise the background is drawn whenever
  // the page has one.
  if (page.HasBackground && (!options.Printing || options.PrintBackground)) {
    const PageBackground& back = page.Background;
    DrawPicture(painter, back.FileName,
                QRectF(at(back.Left, back.Top), QSizeF(back.Width * scale, back.Height * scale)));
  }
  for (const PagePicture& picture : page.Pictures) {
    if (!picture.Visible) continue;
    DrawPicture(painter, picture.FileName,
                QRectF(at(picture.Left, picture.Top), QSizeF(picture.Width * scale, picture.Height * scale)));
  }
  for (const PageText& text : page.Texts) {
    if (!text.Visible) continue;
    FontSpec spec = text.Font;
    // One missing part replaces both name and size, so the page's face is not paired with the
    // text's size. Colour and style stay the text's own.
    if (spec.Name.empty() || spec.Size <= 0) {
      spec.Name = page.FontName;
      spec.Size = page.FontSize > 0 ? page.FontSize : 11;
    }
    const QFont font = PrintFont(spec, scale, dpi);
    painter.setFont(font);
    painter.setPen(ReportQColor(spec.Color));
    std::string shown = text.Text;
    // With both options set, dropping decides, as only DropChinese is passed on.
    if (options.DropChinese || options.ChineseAsBlanks)
      shown = StripDoubleByteChars(shown, options.DropChinese);
    const QFontMetricsF metrics(font, painter.device());
    // drawText takes the baseline, while Top is the upper edge. The ascent comes from the scaled
    // font and is therefore added after at().
    const QPointF baseline = at(text.Left, text.Top) + QPointF(0, metrics.ascent());
    if (options.CharSpacingMM > 0)
      // Letter spacing counts in pixels at the fonts' own 96 an inch, as
      // their sizes do.
      DrawSpacedText(painter, font, baseline, shown,
                     options.CharSpacingMM * ScreenPixelsPerInch() / 25.4 * scale * kDotsPerInch / dpi);
    else
      painter.drawText(baseline, QtFromBig5(shown));
  }
  painter.restore();
}

void DrawBackSide(QPainter& painter, const ShownPage& page, double scale, const PageDrawOptions& options,
                  QPointF origin) {
  // Without a back-side picture nothing is painted, not even the white sheet.
  if (page.AddPrintName.empty()) return;
  const double dx = MMToPixels(options.HAdjustMM), dy = MMToPixels(options.VAdjustMM);
  // HasBackground is not asked: where no background was read, the rectangle has its default zeros
  // and the picture is drawn at its own size.
  const PageBackground& back = page.Background;
  painter.fillRect(QRectF(origin, QSizeF(page.Width * scale, page.Height * scale)), Qt::white);
  DrawPicture(painter, page.AddPrintName,
              QRectF(QPointF(origin.x() + (back.Left + dx) * scale, origin.y() + (back.Top + dy) * scale),
                     QSizeF(back.Width * scale, back.Height * scale)));
}

}  // namespace vyr
