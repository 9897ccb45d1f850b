// The type and icon of a listed file told from its name alone. Qt's own file
// dialog otherwise opens files of an unknown extension to guess their type,
// and closing that handle drops every POSIX lock this process holds on the
// file: listed in the database folder, the live database would lose its
// lock to other processes (and a data file shows up as a "PCX image").
#pragma once

#include <QFileDialog>
#include <QFileIconProvider>

namespace vyr {

class FileTypeByName : public QFileIconProvider {
 public:
  QIcon icon(const QFileInfo& info) const override;
  QString type(const QFileInfo& info) const override;
  using QFileIconProvider::icon;
};

// Lists the dialog's files through one shared FileTypeByName, with Chinese
// column heads and sizes, and the dates in the ROC form (numeric with the year in the
// mainland mode); call before the dialog is given its folder.
void ListFilesByName(QFileDialog& dialog);

// A file's size as the file list shows it, in place of the toolkit's English
// "351 bytes" and "20.88 KiB": "351 位元組" under a kilobyte, else whole
// kilobytes rounded up, "21 KB".
QString FileSizeText(qint64 bytes);

// A file's date and time as the file list shows it: "115/12/16 09:05".
QString FileDateText(const QDateTime& when);

}  // namespace vyr
