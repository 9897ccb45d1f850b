#include "common/ui/FileTypeByName.h"

#include <QFileInfo>
#include <QIcon>
#include <QMimeDatabase>

namespace vyr {

namespace {

QMimeType MimeTypeByName(const QFileInfo& info) {
  return QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension);
}

}  // namespace

QIcon FileTypeByName::icon(const QFileInfo& info) const {
  if (!info.isFile()) return QFileIconProvider::icon(info);
  const QIcon plain = QFileIconProvider::icon(QAbstractFileIconProvider::File);
  return QIcon::fromTheme(MimeTypeByName(info).iconName(), plain);
}

QString FileTypeByName::type(const QFileInfo& info) const {
  if (!info.isFile()) return QFileIconProvider::type(info);
  const QMimeType mime = MimeTypeByName(info);
  // An extension no type claims is named by itself: "FORM.DBT" is a "DBT File".
  if (mime.isDefault())
    return info.suffix().isEmpty() ? QStringLiteral("File") : info.suffix() + QStringLiteral(" File");
  return mime.comment().isEmpty() ? mime.name() : mime.comment();
}

void ListFilesByName(QFileDialog& dialog) {
  // The dialog's worker thread asks it too: one instance, never changed.
  static FileTypeByName provider;
  dialog.setIconProvider(&provider);
}

QStringList ChooseFilesListedByName(QWidget* parent, const QString& caption, const QString& folder,
                                    const QString& filter, QFileDialog::FileMode mode,
                                    QFileDialog::AcceptMode accept) {
  QFileDialog dialog(parent, caption);
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  ListFilesByName(dialog);
  dialog.setAcceptMode(accept);
  dialog.setFileMode(mode);
  dialog.setNameFilter(filter);
  dialog.setDirectory(folder);
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.selectedFiles();
}

}  // namespace vyr
