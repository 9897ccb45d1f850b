/*
 * Runs pdfinfo on the file and reads the number after "Pages:" in its output.
 */
#include "support/PdfPageCount.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include "platform/text/TextCodec.h"

namespace vyr::test {

int PdfPageCount(const std::string& big5Path) {
  QProcess process;
  process.start(QStringLiteral("pdfinfo"), {QString::fromStdString(Big5ToUtf8(big5Path))});
  // When pdfinfo cannot be started the wait also returns false, so that case gives 0 too.
  if (!process.waitForFinished(60000) || process.exitCode() != 0) return 0;
  for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split(u'\n'))
    if (line.startsWith(QStringLiteral("Pages:"))) return line.mid(6).trimmed().toInt();
  return 0;
}

}  // namespace vyr::test
