#include "common/ui/QtOpenDialog.h"

#include <QApplication>
#include <QFileDialog>

#include "common/ui/FileTypeByName.h"
#include "common/ui/QtSaveDialog.h"
#include "platform/text/TextCodec.h"

namespace vyr {

void SetUpOpenDialog(QFileDialog& dialog, const OpenDialogRequest& request) {
  dialog.setObjectName("OpenDialog");
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  // Without a title of its own the dialog would read the toolkit's "Open".
  dialog.setWindowTitle(DialogText(request.Title.empty() ? Utf8ToBig5("開啟檔案") : request.Title));
  const QStringList filters = QtNameFilters(request.Filter);
  dialog.setNameFilters(filters);
  if (request.FilterIndex >= 1 && request.FilterIndex <= filters.size())
    dialog.selectNameFilter(filters[request.FilterIndex - 1]);
  // Qt's own dialog: the same on every desktop, and drivable offscreen.
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  ListFilesByName(dialog);
  SizeFileDialog(dialog);
  // Without FileMustExist a new name is accepted: opening it creates the file.
  dialog.setFileMode(request.MultiSelect     ? QFileDialog::ExistingFiles
                     : request.FileMustExist ? QFileDialog::ExistingFile
                                             : QFileDialog::AnyFile);
  std::string extension = request.DefaultExtension;
  if (!extension.empty() && extension.front() == '.') extension.erase(0, 1);
  dialog.setDefaultSuffix(QString::fromStdString(Big5ToUtf8(extension)));
  dialog.setDirectory(DialogStartFolder(DialogFolderOrUsers(request.InitialFolder)));
  if (!request.FileName.empty()) dialog.selectFile(QString::fromStdString(Big5ToUtf8(request.FileName)));
}

OpenDialogAnswer OpenDialogResult(const QFileDialog& dialog, bool accepted) {
  OpenDialogAnswer answer;
  const int index = dialog.nameFilters().indexOf(dialog.selectedNameFilter());
  answer.FilterIndex = index < 0 ? 1 : index + 1;
  if (!accepted) return answer;
  answer.Path = ChosenBig5Path(dialog);
  if (answer.Path.empty()) return answer;
  answer.Paths.push_back(answer.Path);
  // Further names Big5 cannot write are left out with the first refusal's message.
  for (qsizetype i = 1; dialog.fileMode() == QFileDialog::ExistingFiles && i < dialog.selectedFiles().size();
       ++i) {
    const std::string utf8 = dialog.selectedFiles()[i].toStdString();
    if (PathOutsideBig5Text(utf8).empty()) answer.Paths.push_back(Utf8ToBig5(utf8));
  }
  return answer;
}

// A refused name brings the dialog back for another.
OpenDialogAnswer ShowQtOpenDialog(const OpenDialogRequest& request) {
  QFileDialog dialog(QApplication::activeWindow());
  SetUpOpenDialog(dialog, request);
  for (;;) {
    const bool accepted = dialog.exec() == QDialog::Accepted;
    OpenDialogAnswer answer = OpenDialogResult(dialog, accepted);
    if (!accepted || !answer.Path.empty() || dialog.selectedFiles().isEmpty()) return answer;
  }
}

void InstallQtOpenDialog() { InstallOpenDialog(ShowQtOpenDialog); }

}  // namespace vyr
