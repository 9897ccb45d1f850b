/*
 * Asks how registry rows are to be moved between the file manager and a query file, and moves
 * nothing itself. The constructor builds the choices, and OKBtnClick checks them and stores the
 * answer in the public fields, which the caller reads after the dialog is accepted.
 */
#include "filemgr/tools/ui/MoveQueryFileFrm.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "filemgr/tools/MoveFiles.h"
#include "filemgr/tools/ui/MoveFileFrm.h"
#include "platform/text/render/QtText.h"

namespace vyr {

TSwitchFileMgrFrm::TSwitchFileMgrFrm(const std::vector<std::string>& names, const std::string& proposal,
                                     QWidget* owner)
    : QDialog(owner) {
  setObjectName("TSwitchFileMgrFrm");
  setWindowTitle(Caption("在檔案管理員與查詢檔之間移動檔案"));
  auto* layout = new QVBoxLayout(this);
  auto* tables = new QWidget(this);
  auto* tableLine = new QHBoxLayout(tables);
  tableLine->addWidget(new QLabel(Caption("選擇查詢檔"), tables));
  FileBakNameCBox = new QComboBox(tables);
  FileBakNameCBox->setObjectName("FileBakNameCBox");
  for (const std::string& name : names) FileBakNameCBox->addItem(QtFromBig5(name));
  // findText gives -1 for a proposal that is not among the names. The box then shows no choice,
  // and OK would store an empty QueryFileName.
  FileBakNameCBox->setCurrentIndex(FileBakNameCBox->findText(QtFromBig5(proposal)));
  tableLine->addWidget(FileBakNameCBox, 1);
  // Without query tables to choose only the folder choice shows.
  tables->setVisible(!names.empty());
  layout->addWidget(tables);
  DonotMoveRBtn = new QRadioButton(Caption("不移動檔案所在資料夾"), this);
  DonotMoveRBtn->setObjectName("DonotMoveRBtn");
  DoMoveRBtn = new QRadioButton(Caption("移動檔案至以下資料夾"), this);
  DoMoveRBtn->setObjectName("DoMoveRBtn");
  // Both radio buttons have the dialog as parent, so Qt keeps them exclusive without a button
  // group.
  DonotMoveRBtn->setChecked(true);
  layout->addWidget(DonotMoveRBtn);
  layout->addWidget(DoMoveRBtn);
  std::string start = Global.Settings.Text("FileBakDefaultPath");
  // The general data path stands in when no default folder is set for query files.
  if (start.empty()) start = Global.DefaultDataPath;
  layout->addLayout(FolderPickLine(this, nullptr, start, "SelectPathEdit", "SelectPathSBtn", "選擇資料夾",
                                   SelectPathEdit, SelectPathSBtn));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  OKBtn = CaptionButton(this, "OKBtn", "確定", false);
  CancelBtn = CaptionButton(this, "CancelBtn", "取消", false);
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  layout->addLayout(buttons);
  PrepareForm(this);
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TSwitchFileMgrFrm::OKBtnClick() {
  std::string folder;
  if (DoMoveRBtn->isChecked()) {
    folder = CheckQueryMoveFolder(Big5FromQt(SelectPathEdit->text()));
    // A refused folder keeps the dialog open with the result fields untouched. With the files
    // staying in place the edit is not checked at all.
    if (folder.empty()) {
      SelectPathEdit->setFocus();
      return;
    }
    SelectPathEdit->setText(QtFromBig5(folder));
  }
  // The fields are filled just before accept, so after a cancel MoveMode is still 0. Mode 1 goes
  // with an empty TargetFolder, mode 2 with the checked folder.
  TargetFolder = folder;
  QueryFileName = Big5FromQt(FileBakNameCBox->currentText());
  MoveMode = DoMoveRBtn->isChecked() ? 2 : 1;
  accept();
}

}  // namespace vyr
