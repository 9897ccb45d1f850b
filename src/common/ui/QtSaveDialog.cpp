/*
 * Turns a save request worded in Big5 into one of Qt's own file dialogs and the user's choice back
 * into a Big5 path. ShowQtSaveDialog sets the dialog up, runs it until it gives a usable path or
 * is closed without one, then completes the extension and reports the file type. Text passes from
 * Big5 to Unicode on the way in and back on the way out, so a path that Big5 cannot write is
 * refused before it leaves. Filter positions count from 1 in the request and the answer but from 0
 * in Qt's lists.
 */
#include "common/ui/QtSaveDialog.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QTreeView>

#include "common/DialogFilters.h"
#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/OpenDialog.h"
#include "common/files/PathOptions.h"
#include "common/text/Wording.h"
#include "common/ui/FileTypeByName.h"
#include "platform/text/TextCodec.h"

namespace vyr {

namespace {

constexpr int kFileDialogWidth = 820;
constexpr int kFileDialogHeight = 520;

}  // namespace

// The regional wording is applied while the text is still Big5, and the change to simplified
// characters only after the conversion, as ToMainlandText works on UTF-8.
QString DialogText(const std::string& big5) {
  const std::string utf8 = Big5ToUtf8(LocalizeWording(big5));
  return QString::fromStdString(IsMainlandMode() ? ToMainlandText(utf8) : utf8);
}

QDir DialogStartFolder(const std::string& big5Folder) {
  // QDir::cdUp refuses to step into a parent that is missing too, so the
  // walk goes by the path text.
  QString path = QDir::cleanPath(QString::fromStdString(Big5ToUtf8(big5Folder)));
  // With only /a existing, /a/b/c is tried, then /a/b, and the walk stops at /a.
  while (!path.isEmpty() && !QDir(path).exists()) {
    const QString parent = QFileInfo(path).path();
    // A root is its own parent, so a root that does not exist would otherwise keep the loop going
    // for good.
    if (parent == path) break;
    path = parent;
  }
  // The empty test is needed because QDir takes an empty path as the current directory, which
  // exists.
  if (path.isEmpty() || !QDir(path).exists()) return QDir(QDir::homePath());
  return QDir(path);
}

// Gives one filter for each entry in the same order, so a position in this list is also a position
// in SplitDialogFilter's result. An entry "Text" with the masks *.txt and *.log becomes "Text
// (*.txt *.log)"; Qt reads the masks from the parentheses, so only the description is reworded.
QStringList QtNameFilters(const std::string& big5Filter) {
  QStringList filters;
  for (const DialogFilterEntry& entry : SplitDialogFilter(big5Filter)) {
    QStringList masks;
    for (const std::string& mask : entry.Masks) masks << QString::fromStdString(Big5ToUtf8(mask));
    filters << DialogText(entry.Description) + " (" + masks.join(' ') + ")";
  }
  return filters;
}

std::string DialogFolderOrUsers(const std::string& big5Folder) {
  return big5Folder.empty() ? UserFilesFolder() : big5Folder;
}

void SizeFileDialog(QFileDialog& dialog) {
  dialog.setViewMode(QFileDialog::Detail);
  dialog.resize(kFileDialogWidth, kFileDialogHeight);
  // The view is found by the object name it has inside Qt's own dialog. A dialog without those
  // widgets gives null and keeps its columns as they are.
  if (auto* tree = dialog.findChild<QTreeView*>("treeView")) {
    QHeaderView* header = tree->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    // This must follow the call for all sections, which would set the name column back to its
    // contents' width.
    header->setSectionResizeMode(0, QHeaderView::Stretch);
  }
}

void SetUpSaveDialog(QFileDialog& dialog, const SaveDialogRequest& request) {
  dialog.setObjectName("SaveDialog");
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setWindowTitle(DialogText(request.Title.empty() ? Utf8ToBig5("儲存檔案") : request.Title));
  const QStringList filters = QtNameFilters(request.Filter);
  dialog.setNameFilters(filters);
  // An index of 2 selects filters[1]; 0 or an index past the end leaves the dialog's own
  // selection.
  if (request.FilterIndex >= 1 && request.FilterIndex <= filters.size())
    dialog.selectNameFilter(filters[request.FilterIndex - 1]);
  // Qt's own dialog: the same on every desktop, and drivable offscreen.
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  ListFilesByName(dialog);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.PromptOverwrite);
  SizeFileDialog(dialog);
  // A save dialog only offers folders that exist, so the chosen path's
  // folder exists when PathMustExist asks for it.
  dialog.setFileMode(QFileDialog::AnyFile);
  // The folder is set before the preset name, so that a bare name belongs to this folder.
  dialog.setDirectory(DialogStartFolder(DialogFolderOrUsers(request.InitialFolder)));
  if (!request.FileName.empty()) dialog.selectFile(QString::fromStdString(Big5ToUtf8(request.FileName)));
}

std::string ChosenBig5Path(const QFileDialog& dialog) {
  if (dialog.selectedFiles().isEmpty()) return {};
  const std::string utf8 = dialog.selectedFiles().front().toStdString();
  // The test runs on the UTF-8 text, where the characters Big5 lacks are still present. A
  // non-empty result is the message to show, and the empty path returned afterwards makes
  // ShowQtSaveDialog ask again.
  if (const std::string refusal = PathOutsideBig5Text(utf8); !refusal.empty()) {
    ShowMessageBox(refusal, mtWarning, mbOK);
    return {};
  }
  return Utf8ToBig5(utf8);
}

// With "*.txt" chosen, "/a.b/report" becomes "/a.b/report.txt", since only the part after the last
// slash is searched for a dot, while "/a/report.v2" stays as it is. Searching single bytes works
// in Big5 because the second byte of a character is 0x40 or higher, above both '.' and '/'.
std::string WithChosenTypeExtension(const std::string& path, const std::string& big5Filter,
                                    int chosenFilter) {
  const std::size_t slash = path.find_last_of('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.empty() || name.find('.') != std::string::npos) return path;
  const std::vector<DialogFilterEntry> entries = SplitDialogFilter(big5Filter);
  // The index counts from 0 here; -1, which the caller passes for an unknown type, leaves the path
  // alone.
  if (chosenFilter < 0 || chosenFilter >= static_cast<int>(entries.size())) return path;
  const std::vector<std::string>& masks = entries[static_cast<std::size_t>(chosenFilter)].Masks;
  if (masks.empty() || !masks.front().starts_with("*.")) return path;
  const std::string extension = masks.front().substr(1);
  // "*.*" leaves ".*", which is a pattern and not an extension.
  if (extension.find_first_of("*?") != std::string::npos) return path;
  return path + extension;
}

// A refused name brings the dialog back for another.
SaveDialogAnswer ShowQtSaveDialog(const SaveDialogRequest& request) {
  QFileDialog dialog(QApplication::activeWindow());
  SetUpSaveDialog(dialog, request);
  while (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
    const std::string path = ChosenBig5Path(dialog);
    // The same dialog object is run again, so the user goes on from where the refused name was
    // entered.
    if (path.empty()) continue;
    // A name typed without extension takes the chosen file type's, as the
    // type box promises.
    const int chosen = static_cast<int>(dialog.nameFilters().indexOf(dialog.selectedNameFilter()));
    // The answer counts from 1: position 2 is reported as 3, and a type that is not in the list as
    // 1.
    return SaveDialogAnswer(WithChosenTypeExtension(path, request.Filter, chosen),
                            chosen < 0 ? 1 : chosen + 1);
  }
  // A cancelled dialog hands back the filter index of the request unchanged.
  return SaveDialogAnswer({}, request.FilterIndex);
}

void InstallQtSaveDialog() { InstallSaveDialog(ShowQtSaveDialog); }

}  // namespace vyr
