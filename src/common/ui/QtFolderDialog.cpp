/*
 * Sets up Qt's own file dialog for choosing a folder and runs it until a usable folder is chosen
 * or the user cancels. Setting up is separate from showing, so a dialog can be prepared without
 * being run.
 */
#include "common/ui/QtFolderDialog.h"

#include <QFileDialog>

#include "common/ui/FileTypeByName.h"
#include "common/ui/QtSaveDialog.h"
#include "platform/text/TextCodec.h"

namespace vyr {

void SetUpFolderDialog(QFileDialog& dialog, const std::string& title, const std::string& startFolder) {
  dialog.setObjectName("FolderDialog");
  dialog.setWindowTitle(DialogText(title.empty() ? Utf8ToBig5("選擇資料夾") : title));
  // Comes before ListFilesByName, whose proxy and icon provider work only in Qt's own dialog.
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  ListFilesByName(dialog);
  SizeFileDialog(dialog);
  dialog.setFileMode(QFileDialog::Directory);
  // Takes effect only in Directory mode.
  dialog.setOption(QFileDialog::ShowDirsOnly, true);
  // Set last, so that the folder is first listed through the helpers installed above.
  dialog.setDirectory(DialogStartFolder(DialogFolderOrUsers(startFolder)));
}

std::string ChooseFolderInDialog(QWidget* parent, const std::string& title, const std::string& startFolder) {
  QFileDialog dialog(parent);
  SetUpFolderDialog(dialog, title, startFolder);
  while (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
    std::string folder = ChosenBig5Path(dialog);
    // An empty path means the choice was refused; continue runs the dialog again.
    if (folder.empty()) continue;
    // The root "/" already ends in a slash and stays as it is.
    if (folder.back() != '/') folder += '/';
    return folder;
  }
  return {};
}

}  // namespace vyr
