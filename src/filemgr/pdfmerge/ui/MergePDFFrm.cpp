/*
 * Collects PDF files in a list the user can reorder and has them merged into one output file. The
 * list widget is the only store of the file names: Files() reads them back in row order whenever
 * they are needed, so a drag changes the merge order without further bookkeeping. Checks,
 * messages, merging and deletion all happen in RunPdfMerge(); the window passes its fields in and
 * acts on the answer. Paths are Big5 strings outside the widgets and are converted on the way in
 * and out.
 */
#include "filemgr/pdfmerge/ui/MergePDFFrm.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/OpenDialog.h"
#include "common/SaveDialog.h"
#include "common/datafile/DataFilePaths.h"
#include "common/files/PathOptions.h"
#include "common/files/PathParts.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/text/Wording.h"
#include "filemgr/pdfmerge/PdfMerge.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace literals;

namespace {

// This literal is UTF-8, unlike the _b5 ones, so both dialogs convert it with Utf8ToBig5() before
// use.
const char* const kPdfFilter = "PDF 檔[*.PDF]|*.pdf|所有檔案[*.*]|*.*";

}  // namespace

// startFolder_ begins as the user's files folder and then follows the files picked in
// AddOneBtnClick().
TMergePDFFrm::TMergePDFFrm(QWidget* owner) : QDialog(owner), startFolder_(UserFilesFolder()) {
  setObjectName("TMergePDFFrm");
  setWindowTitle(Caption("合併 PDF 檔"));
  auto* layout = new QVBoxLayout(this);
  auto* listRow = new QHBoxLayout;
  AddOneListBox = new QListWidget(this);
  AddOneListBox->setObjectName("AddOneListBox");
  // The order of the list is the page order of the result.
  AddOneListBox->setDragDropMode(QAbstractItemView::InternalMove);
  // With a move as the default, a dragged entry leaves its old row; a copy would list the file
  // twice.
  AddOneListBox->setDefaultDropAction(Qt::MoveAction);
  listRow->addWidget(AddOneListBox, 1);
  auto* listButtons = new QVBoxLayout;
  auto* add = CaptionButton(this, "AddOneBtn", "增 加");
  auto* remove = CaptionButton(this, "DelOneBtn", "刪 除");
  auto* clear = new QToolButton(this);
  clear->setObjectName("DisableSBtn");
  clear->setIcon(style()->standardIcon(QStyle::SP_DialogResetButton));
  clear->setToolTip(Caption("清除已選取的檔案"));
  listButtons->addWidget(add);
  listButtons->addWidget(remove);
  listButtons->addWidget(clear);
  listButtons->addStretch();
  listRow->addLayout(listButtons);
  layout->addLayout(listRow);

  auto* nameRow = new QHBoxLayout;
  nameRow->addWidget(new QLabel(Caption("合併後的 PDF 檔名稱"), this));
  FileNameEdit = new QLineEdit(this);
  FileNameEdit->setObjectName("FileNameEdit");
  nameRow->addWidget(FileNameEdit, 1);
  auto* saveAs = new QToolButton(this);
  saveAs->setObjectName("SaveAsSBtn");
  saveAs->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
  saveAs->setToolTip(Caption("選取檔案名稱"));
  nameRow->addWidget(saveAs);
  layout->addLayout(nameRow);
  DeleteOnePDFCBox = new QCheckBox(Caption("合併後刪除原來的 PDF 檔"), this);
  DeleteOnePDFCBox->setObjectName("DeleteOnePDFCBox");
  layout->addWidget(DeleteOnePDFCBox);

  auto* buttons = new QHBoxLayout;
  auto* ok = CaptionButton(this, "OKBtn", "確 定");
  auto* cancel = CaptionButton(this, "CancelBtn", "取 消");
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  resize(640, 420);

  connect(add, &QPushButton::clicked, this, [this] { AddOneBtnClick(); });
  connect(remove, &QPushButton::clicked, this, [this] { DelOneBtnClick(); });
  connect(clear, &QToolButton::clicked, this, [this] { DisableSBtnClick(); });
  connect(saveAs, &QToolButton::clicked, this, [this] { SaveAsSBtnClick(); });
  connect(ok, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  PrepareForm(this);
}

// Row i of the list becomes element i, which OKBtnClick() relies on when it selects a bad entry by
// its index.
std::vector<std::string> TMergePDFFrm::Files() const {
  std::vector<std::string> files;
  for (int i = 0; i < AddOneListBox->count(); ++i)
    files.push_back(Big5FromQt(AddOneListBox->item(i)->text()));
  return files;
}

// AddPdfFilesToList() only appends and skips paths already listed, so everything from index before
// onwards is new. With A and B listed and B, C, C passed in, files becomes A, B, C, and only C at
// index 2 gets a row. Existing rows, their order and the current row are left untouched.
void TMergePDFFrm::AddFiles(const std::vector<std::string>& paths) {
  std::vector<std::string> files = Files();
  const std::size_t before = files.size();
  AddPdfFilesToList(files, paths);
  for (std::size_t i = before; i < files.size(); ++i) AddOneListBox->addItem(QtFromBig5(files[i]));
}

void TMergePDFFrm::SetDeleteParts(bool on) { DeleteOnePDFCBox->setChecked(on); }

// Only fills the edit. The name is trimmed and checked when OK is pressed.
void TMergePDFFrm::SetOutputFile(const std::string& path) { FileNameEdit->setText(QtFromBig5(path)); }

void TMergePDFFrm::AddOneBtnClick() {
  OpenDialogRequest request;
  request.Title = "選擇要合併 的 PDF 檔案名稱"_b5;
  request.Filter = Utf8ToBig5(kPdfFilter);
  request.InitialFolder = startFolder_;
  request.FileMustExist = true;
  request.MultiSelect = true;
  const OpenDialogAnswer answer = ShowOpenDialog(request);
  // No paths means nothing was picked; the return also protects front() below, which needs at
  // least one.
  if (answer.Paths.empty()) return;
  startFolder_ = FolderOfPath(answer.Paths.front());
  AddFiles(answer.Paths);
}

// takeItem() hands the item over to the caller, so it must be deleted here. With no current row it
// returns null, and deleting null does nothing.
void TMergePDFFrm::DelOneBtnClick() { delete AddOneListBox->takeItem(AddOneListBox->currentRow()); }

// Empties the list only; the files on disk stay.
void TMergePDFFrm::DisableSBtnClick() { AddOneListBox->clear(); }

void TMergePDFFrm::SaveAsSBtnClick() {
  const std::string current = Trim(Big5FromQt(FileNameEdit->text()));
  SaveDialogRequest request;
  request.Title = LocalizeWording("合併後的 PDF 檔名稱"_b5);
  request.Filter = Utf8ToBig5(kPdfFilter);
  // Starts in the folder of the name already typed, or in the remembered ExportPath when the edit
  // is blank. RunPdfMerge() updates ExportPath after each merge it attempts.
  request.InitialFolder = current.empty() ? Global.Settings.Text("ExportPath") : FolderOfPath(current);
  request.FileName = NameOfPath(current);
  const std::string chosen = ShowSaveDialog(request);
  if (chosen.empty()) return;
  // The dialog adds no extension of its own.
  FileNameEdit->setText(QtFromBig5(ExtractFileExt(NameOfPath(chosen)).empty() ? chosen + ".PDF" : chosen));
}

// The window closes only when the run is done. After a refusal or a failed merge it stays open
// with its list intact, and the first bad entry, if there is one, is selected for the user to
// correct. A BadEntry of -1 leaves the selection alone.
void TMergePDFFrm::OKBtnClick() {
  const PdfMergeRun run =
      RunPdfMerge(Files(), Big5FromQt(FileNameEdit->text()), DeleteOnePDFCBox->isChecked());
  if (run.BadEntry >= 0) AddOneListBox->setCurrentRow(run.BadEntry);
  if (run.Done) accept();
}

// Blocks until the window closes and returns no result, so the caller does not learn whether a
// merge took place. The value of deleteParts is only the starting state of the tick box, which the
// user can still change.
void ShowMergePDFForm(const std::vector<std::string>& files, bool deleteParts, QWidget* owner) {
  TMergePDFFrm form(owner);
  form.AddFiles(files);
  form.SetDeleteParts(deleteParts);
  form.exec();
}

}  // namespace vyr
