// The text of a PDF file read back with pdftotext, one NFKC-normalised text
// per page (a CJK font can give some ideographs back as Kangxi radicals).
#pragma once

#include <QString>
#include <QStringList>

namespace vyr::test {

QStringList PdfPageTexts(const QString& pdfFile);
// The font names listed by pdffonts.
QString PdfFonts(const QString& pdfFile);

}  // namespace vyr::test
