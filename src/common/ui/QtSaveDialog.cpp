#include "common/ui/QtSaveDialog.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>

#include "common/DialogFilters.h"
#include "common/Global.h"
#include "common/MessageBox.h"
#include "platform/text/TextCodec.h"

namespace vyr {

QString DialogText(const std::string& big5) {
  const std::string utf8 = Big5ToUtf8(big5);
  return QString::fromStdString(IsMainlandMode() ? ToMainlandText(utf8) : utf8);
}

QDir DialogStartFolder(const std::string& big5Folder) {
  QDir folder(QString::fromStdString(Big5ToUtf8(big5Folder)));
  while (!folder.exists() && folder.cdUp()) {
  }
  if (!folder.exists()) folder.setPath(QDir::homePath());
  return folder;
}

QStringList QtNameFilters(const std::string& big5Filter) {
  QStringList filters;
  for (const DialogFilterEntry& entry : SplitDialogFilter(big5Filter)) {
    QStringList masks;
    for (const std::string& mask : entry.Masks) masks << QString::fromStdString(Big5ToUtf8(mask));
    filters << DialogText(entry.Description) + " (" + masks.join(' ') + ")";
  }
  return filters;
}

void SetUpSaveDialog(QFileDialog& dialog, const SaveDialogRequest& request) {
  dialog.setObjectName("SaveDialog");
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setWindowTitle(DialogText(request.Title));
  dialog.setNameFilters(QtNameFilters(request.Filter));
  // Qt's own dialog: the same on every desktop, and drivable offscreen.
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.PromptOverwrite);
  // A save dialog only offers folders that exist, so the chosen path's
  // folder exists when PathMustExist asks for it.
  dialog.setFileMode(QFileDialog::AnyFile);
  // The folder asked for may be the one that has gone missing: the dialog
  // starts in the nearest folder above it that exists.
  if (!request.InitialFolder.empty()) dialog.setDirectory(DialogStartFolder(request.InitialFolder));
  if (!request.FileName.empty()) dialog.selectFile(QString::fromStdString(Big5ToUtf8(request.FileName)));
}

std::string ShowQtSaveDialog(const SaveDialogRequest& request) {
  QFileDialog dialog(QApplication::activeWindow());
  SetUpSaveDialog(dialog, request);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return Utf8ToBig5(dialog.selectedFiles().front().toStdString());
}

void InstallQtSaveDialog() { InstallSaveDialog(ShowQtSaveDialog); }

}  // namespace vyr
