/*
 * Lets the user pick blocks by name and copies them between the loaded master form and another
 * master-form file. The base dialog builds the controls, collects the chosen names and empties
 * WorkSourcePath when it ends; the two subclasses supply OpenFile and OKBtnClick. Import must open
 * its source first, since its list comes from WorkSourcePath. Export lists WorkMainPath at once
 * and opens its target on OK. Both stay open when nothing was chosen, so the user can try again.
 */
#include "design/ui/BlockTransferFrms.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/OpenDialog.h"
#include "common/datafile/DataFilePaths.h"
#include "common/db/FieldChecks.h"
#include "common/files/FileHelpers.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/text/Big5Text.h"
#include "design/BlockTransfer.h"
#include "design/MasterFormBlocks.h"
#include "design/MasterFormExchange.h"
#include "platform/text/render/QtText.h"
#include "shell/help/ui/HelpFrm.h"

namespace vyr {

using namespace literals;

TBlockTransferFrm::TBlockTransferFrm(QWidget* owner, const char* editName, const char* fileLabel,
                                     const char* okText, const char* cancelText)
    : QDialog(owner) {
  auto* layout = new QVBoxLayout(this);
  TitleLabel = new QLabel(this);
  TitleLabel->setObjectName("TitleLabel");
  TitleLabel->setAlignment(Qt::AlignCenter);
  layout->addWidget(TitleLabel);
  auto* file = new QHBoxLayout;
  file->addWidget(new QLabel(Caption(fileLabel), this));
  FileEdit = new QLineEdit(QtFromBig5(Global.MasterFormFolder), this);
  FileEdit->setObjectName(editName);
  file->addWidget(FileEdit, 1);
  OpenSBtn = new QToolButton(this);
  OpenSBtn->setObjectName("OpenSBtn");
  OpenSBtn->setText("...");
  file->addWidget(OpenSBtn);
  layout->addLayout(file);
  BlockNameLBox = new QListWidget(this);
  BlockNameLBox->setObjectName("BlockNameLBox");
  BlockNameLBox->setSelectionMode(QAbstractItemView::MultiSelection);
  layout->addWidget(BlockNameLBox, 1);
  AllCBox = new QCheckBox(Caption("全部區塊資料"), this);
  AllCBox->setObjectName("AllCBox");
  layout->addWidget(AllCBox);
  auto* buttons = new QHBoxLayout;
  OKBtn = CaptionButton(this, "OKBtn", okText);
  CancelBtn = CaptionButton(this, "CancelBtn", cancelText, false);
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  layout->addLayout(buttons);
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(OpenSBtn, &QToolButton::clicked, this, [this] {
    const std::string text = Big5FromQt(FileEdit->text());
    // The dialog starts from the path now in the edit. An empty result leaves the edit and the
    // list as they are.
    OpenDialogRequest request;
    request.InitialFolder = FolderOfPath(text);
    request.FileName = NameOfPath(text);
    request.DefaultExtension = ".DBT";
    request.Filter = LocalizeWording("主表單檔 |*.DBT"_b5);
    const std::string chosen = ShowOpenDialog(request).Path;
    if (!chosen.empty()) OpenFile(chosen);
  });
}

void TBlockTransferFrm::ListBlocks(const std::string& folder) {
  BlockNameLBox->clear();
  for (const std::string& name : ListBlockNames(folder)) {
    // The padding to 16 is for display only. The exact name travels as item data, which
    // ChosenNames reads back, so no added blanks reach the copying.
    auto* item = new QListWidgetItem(QtFromBig5(PadRightSpaces(name, 16)), BlockNameLBox);
    item->setData(Qt::UserRole, QByteArray::fromStdString(name));
  }
}

// The names come in list order. AllCBox overrides the selection: with three blocks and one
// selected, the result is one name, or three once the box is checked. It is empty when nothing is
// chosen, which callers have to handle.
std::vector<std::string> TBlockTransferFrm::ChosenNames() const {
  std::vector<std::string> names;
  for (int row = 0; row < BlockNameLBox->count(); ++row) {
    const QListWidgetItem* item = BlockNameLBox->item(row);
    if (AllCBox->isChecked() || item->isSelected())
      names.push_back(item->data(Qt::UserRole).toByteArray().toStdString());
  }
  return names;
}

// accept and reject both end here, so the other file's work copy goes whichever way the dialog
// closes. Anything needing WorkSourcePath has to finish before accept is called.
void TBlockTransferFrm::done(int result) {
  ClearWorkFolder(Global.WorkSourcePath);
  QDialog::done(result);
}

void TBlockTransferFrm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    ShowHelpWindow(this, helpNo_);
    return;
  }
  // The button captions show (O) and (X) as plain text, without the ampersand Qt makes a shortcut
  // from, so the Alt keys are handled here.
  if (event->modifiers() & Qt::AltModifier) {
    if (event->key() == Qt::Key_O) {
      OKBtnClick();
      return;
    }
    if (event->key() == Qt::Key_X) {
      reject();
      return;
    }
  }
  QDialog::keyPressEvent(event);
}

TImportBlockFrm::TImportBlockFrm(QWidget* owner)
    : TBlockTransferFrm(owner, "ImportTableEdit", "來源的主表單檔名稱：", "確定(O)", "取消(X)") {
  setObjectName("TImportBlockFrm");
  setWindowTitle(Caption("匯入主表單"));
  TitleLabel->setText(Caption("匯入區塊資料"));
  helpNo_ = 1155;
  // editingFinished also comes when the edit merely loses focus. Comparing with lastSource_ keeps
  // the same file from being opened again, which would rebuild the list and drop the selection.
  connect(FileEdit, &QLineEdit::editingFinished, this, [this] {
    const std::string text = Big5FromQt(FileEdit->text());
    std::string named;
    if (text != lastSource_ && CheckFileExt(text, "DBT", named, false) && LocalFileExists(named))
      OpenFile(text);
  });
}

// When opening fails, the edit, the list and lastSource_ keep their values.
void TImportBlockFrm::OpenFile(const std::string& name) {
  std::string path;
  if (!OpenSourceMasterForm(name, path)) return;
  lastSource_ = path;
  FileEdit->setText(QtFromBig5(path));
  ListBlocks(Global.WorkSourcePath);
}

void TImportBlockFrm::OKBtnClick() {
  // With an empty list OK only loads the named file, so the user can choose blocks; the next press
  // imports.
  if (BlockNameLBox->count() == 0) {
    OpenFile(Big5FromQt(FileEdit->text()));
    return;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const int copied = ImportBlocks(ChosenNames());
  QApplication::restoreOverrideCursor();
  // An empty choice is not tested beforehand; it shows as nothing copied. The cursor is restored
  // first, so the message appears without the wait cursor.
  if (copied == 0) {
    ShowMessageBox(LocalizeWording("必須先選擇要匯入的區塊 !"_b5), mtError, mbOK);
    return;
  }
  accept();
}

TExportBlockFrm::TExportBlockFrm(QWidget* owner)
    : TBlockTransferFrm(owner, "ObjTableEdit", "接收的主表單檔名稱：", "確 定(O)", "取 消(X)") {
  setObjectName("TExportBlockFrm");
  setWindowTitle(Caption("匯出區塊資料"));
  TitleLabel->setText(Caption("匯出區塊資料"));
  helpNo_ = 1156;
  // The source is the loaded master form, so the list can be filled before any target is named.
  ListBlocks(Global.WorkMainPath);
}

// target_ and the edit change only on success, so target_ never names a file that failed to open.
bool TExportBlockFrm::OpenTarget(const std::string& name) {
  std::string path;
  if (!OpenTargetMasterForm(name, path)) return false;
  target_ = path;
  FileEdit->setText(QtFromBig5(path));
  return true;
}

void TExportBlockFrm::OpenFile(const std::string& name) { OpenTarget(name); }

void TExportBlockFrm::OKBtnClick() {
  // Typing in the edit opens nothing in this dialog, so the target is opened from its present text
  // on each press.
  if (!OpenTarget(Big5FromQt(FileEdit->text()))) return;
  if (BlockNameLBox->count() == 0) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const std::vector<std::string> names = ChosenNames();
  QApplication::restoreOverrideCursor();
  if (names.empty()) {
    ShowMessageBox(LocalizeWording("必須先選擇要匯出的表單 !"_b5), mtError, mbOK);
    return;
  }
  // A negative result means the export failed: the dialog stays open with the choice intact.
  if (ExportBlocks(names, target_) < 0) return;
  accept();
}

}  // namespace vyr
