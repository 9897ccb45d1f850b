/*
 * Runs the pdftotext and pdffonts command-line tools and hands back what they print, so a failed
 * tool shows up in a test as missing text.
 */
#include "PdfText.h"

#include <QProcess>

namespace vyr::test {
namespace {

QString Run(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(60000) || process.exitCode() != 0) return {};
  return QString::fromUtf8(process.readAllStandardOutput());
}

}  // namespace

QStringList PdfPageTexts(const QString& pdfFile) {
  const QString text =
      Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"),
                                        QStringLiteral("UTF-8"), pdfFile, QStringLiteral("-")});
  // pdftotext ends a page with a form feed, so the split leaves an empty last piece to drop.
  QStringList pages = text.normalized(QString::NormalizationForm_KC).split(QChar(u'\f'));
  if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
  return pages;
}

QString PdfFonts(const QString& pdfFile) { return Run(QStringLiteral("pdffonts"), {pdfFile}); }

}  // namespace vyr::test
