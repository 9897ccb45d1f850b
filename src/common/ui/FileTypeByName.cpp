/*
 * Makes Qt's file dialog show Chinese heads, types, sizes and dates without reading the listed
 * files' contents. ListFilesByName attaches two helpers to a dialog: the shared FileTypeByName,
 * which the file model asks for icons and type names, and a proxy over that model, which rewrites
 * the heads and the size and date cells. The proxy formats those cells with FileSizeText and
 * FileDateText. Whatever neither helper handles goes to the Qt base class.
 */
#include "common/ui/FileTypeByName.h"

#include <QDateTime>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIcon>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QMimeDatabase>

#include "common/Global.h"

namespace vyr {

namespace {

// MatchExtension keeps the look-up to the file name; the default mode may open the file to inspect
// its content.
QMimeType MimeTypeByName(const QFileInfo& info) {
  return QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension);
}

// The columns of the file list as the toolkit's model gives them.
enum FileColumn { kNameColumn, kSizeColumn, kTypeColumn, kDateColumn };

// The file list's heads, sizes and dates in the user's language, whatever the
// locale of the desktop.
class ChineseFileColumns : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
      return QIdentityProxyModel::headerData(section, orientation, role);
    switch (section) {
      case kNameColumn: return QStringLiteral("名稱");
      case kSizeColumn: return QStringLiteral("大小");
      case kTypeColumn: return QStringLiteral("類型");
      case kDateColumn: return QStringLiteral("修改日期");
      default: return QIdentityProxyModel::headerData(section, orientation, role);
    }
  }

  // Only the displayed text of size and date is replaced. Other roles and columns pass through, so
  // the type column still shows what the icon provider answers.
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole || (index.column() != kDateColumn && index.column() != kSizeColumn))
      return QIdentityProxyModel::data(index, role);
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (files == nullptr) return QIdentityProxyModel::data(index, role);
    // The file model understands only its own indexes, so the proxy's index is mapped back first.
    const QModelIndex source = mapToSource(index);
    if (index.column() == kDateColumn) return FileDateText(files->lastModified(source));
    return files->isDir(source) ? QString() : FileSizeText(files->size(source));
  }
};

}  // namespace

// The ROC year is the Western year less 1911, padded to three digits: 5 March 2009, 14:07 reads
// "098/03/05 14:07", and "2009/03/05 14:07" in mainland mode. An invalid date gives an empty text.
QString FileDateText(const QDateTime& when) {
  if (!when.isValid()) return {};
  const QDate day = when.date();
  const bool mainland = Global.LocaleCountryCode == "86";
  return QStringLiteral("%1/%2/%3 %4")
      .arg(mainland ? day.year() : day.year() - 1911, mainland ? 4 : 3, 10, QLatin1Char('0'))
      .arg(day.month(), 2, 10, QLatin1Char('0'))
      .arg(day.day(), 2, 10, QLatin1Char('0'))
      .arg(when.time().toString(QStringLiteral("HH:mm")));
}

QString FileSizeText(qint64 bytes) {
  if (bytes < 1024) return QStringLiteral("%1 位元組").arg(bytes);
  // Adding 1023 before dividing rounds up: 1024 bytes are 1 KB and 1025 are 2 KB. The fixed locale
  // keeps digit grouping independent of the desktop, so 1,048,576 bytes read "1,024 KB".
  return QLocale(QLocale::Chinese, QLocale::Taiwan).toString((bytes + 1023) / 1024) + QStringLiteral(" KB");
}

QIcon FileTypeByName::icon(const QFileInfo& info) const {
  if (!info.isFile()) return QFileIconProvider::icon(info);
  // Used when the icon theme has no picture for the type.
  const QIcon plain = QFileIconProvider::icon(QAbstractFileIconProvider::File);
  return QIcon::fromTheme(MimeTypeByName(info).iconName(), plain);
}

QString FileTypeByName::type(const QFileInfo& info) const {
  // Named by the extension, not by the desktop's type names, which follow
  // its locale: "FORM.DBT" is a "DBT 檔".
  if (info.isDir()) return QStringLiteral("資料夾");
  if (!info.isFile()) return QFileIconProvider::type(info);
  // The suffix is the part after the last dot, so "A.tar.gz" is a "GZ 檔".
  return info.suffix().isEmpty() ? QStringLiteral("檔案") : info.suffix().toUpper() + QStringLiteral(" 檔");
}

void ListFilesByName(QFileDialog& dialog) {
  // The dialog's worker thread asks it too: one instance, never changed.
  static FileTypeByName provider;
  // The dialog doesn't own its icon provider, so the provider must outlive it; the static does.
  dialog.setIconProvider(&provider);
  // Each dialog needs its own proxy, which is deleted with the dialog as its parent.
  dialog.setProxyModel(new ChineseFileColumns(&dialog));
}

}  // namespace vyr
