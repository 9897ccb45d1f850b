/*
 * Edits the list of source and target folder pairs in memory and writes it to the settings file
 * only on OK. Showing the dialog loads the pairs, the add and delete buttons change pairs_, and
 * FillList then redraws the list box from it. The list box is only a view: its row numbers serve
 * as indexes into pairs_, so the two must keep the same order. Cancel and Escape close the dialog
 * without writing.
 */
#include "shell/backup/ui/SelectDBDPathFrm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "common/Global.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/search/SearchResults.h"
#include "common/system/SettingsFiles.h"
#include "common/ui/QtFolderDialog.h"
#include "shell/backup/BackupSettings.h"
#include "shell/users/ui/FormTexts.h"

namespace vyr {

using namespace vyr::literals;
using forms::B5;
using forms::Q;

TSelectDBDPathFrm::TSelectDBDPathFrm(QWidget* owner) : QDialog(owner) {
  setWindowTitle(Caption("設定資料檔的備份資料夾"));
  auto* layout = new QGridLayout(this);
  resultLBox_ = new QListWidget(this);
  resultLBox_->setObjectName("ResultLBox");
  layout->addWidget(resultLBox_, 0, 0, 1, 3);

  // Builds one labelled row and stores the new edit in the member passed by reference. The click
  // handler captures a copy of the pointer, because the reference parameter is gone once this call
  // returns.
  auto addFolderRow = [&](int row, const char* label, QLineEdit*& edit, const char* name) {
    layout->addWidget(new QLabel(Caption(label), this), row, 0);
    edit = new QLineEdit(this);
    edit->setObjectName(name);
    layout->addWidget(edit, row, 1);
    auto* pick = new QPushButton("...", this);
    QLineEdit* target = edit;
    connect(pick, &QPushButton::clicked, this, [this, target] { PickFolder(target); });
    layout->addWidget(pick, row, 2);
  };
  addFolderRow(1, "來源資料夾", srcEdit_, "SrcEdit");
  addFolderRow(2, "目的資料夾", objEdit_, "ObjEdit");

  auto* boxes = new QHBoxLayout;
  includeDirCBox_ = new QCheckBox(Caption("含子資料夾"), this);
  excludeDirCBox_ = new QCheckBox(Caption("不含子資料夾"), this);
  // The two boxes exclude each other, but both may be clear, and AddBtnClick passes both states
  // on. The clicked signal comes from the user and not from setChecked, so clearing one box does
  // not run the other's handler.
  connect(includeDirCBox_, &QCheckBox::clicked, this, [this] {
    if (includeDirCBox_->isChecked()) excludeDirCBox_->setChecked(false);
  });
  connect(excludeDirCBox_, &QCheckBox::clicked, this, [this] {
    if (excludeDirCBox_->isChecked()) includeDirCBox_->setChecked(false);
  });
  boxes->addWidget(includeDirCBox_);
  boxes->addWidget(excludeDirCBox_);
  layout->addLayout(boxes, 3, 0, 1, 3);

  auto* buttons = new QHBoxLayout;
  auto addButton = [&](const char* caption, const char* name, auto handler) {
    auto* button = new QPushButton(Caption(caption), this);
    button->setObjectName(name);
    // With auto-default off, a focused button does not take Enter as a click; the key passes on to
    // keyPressEvent.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, handler);
    buttons->addWidget(button);
  };
  addButton("增 加 (&A)", "AddBtn", [this] { AddBtnClick(); });
  addButton("刪 除 (&D)", "DeleteBtn", [this] { DeleteBtnClick(); });
  addButton("確 定 (&O)", "OKBtn", [this] { OKBtnClick(); });
  addButton("取 消 (&X)", "CancelBtn", [this] { reject(); });
  layout->addLayout(buttons, 4, 0, 1, 3);
  PrepareForm(this);
}

// Reloads on every show event, so pairs changed without OK are dropped when the dialog is shown
// again. No row is selected at first.
void TSelectDBDPathFrm::showEvent(QShowEvent* event) {
  pairs_ = DataFolderPairList(ReadDataFolderPairTexts(SystemINIPath()));
  FillList(-1);
  QDialog::showEvent(event);
}

// Rebuilds the whole list, which loses the selection; callers pass the row to select afterwards,
// or a negative number for none.
void TSelectDBDPathFrm::FillList(int selected) {
  resultLBox_->clear();
  for (const std::string& text : pairs_.Texts()) resultLBox_->addItem(Q(text));
  if (selected >= 0) resultLBox_->setCurrentRow(selected);
}

void TSelectDBDPathFrm::PickFolder(QLineEdit* edit) {
  // The folder of the data file last opened in the program.
  const std::string start = Global.OpenDataFolder.empty() ? Global.WorkDataPath : Global.OpenDataFolder;
  std::string folder = ChooseFolderInDialog(this, "選擇資料檔的資料夾"_b5, start);
  if (folder.empty()) return;
  // The list pairs folders as typed, without the closing delimiter.
  if (folder.size() > 1) folder.pop_back();
  edit->setText(Q(folder));
}

void TSelectDBDPathFrm::AddBtnClick() {
  std::string source = B5(srcEdit_->text());
  std::string target = B5(objEdit_->text());
  // The edits are refilled from the same two strings after the call, so they show any change Add
  // made to them. A negative result leaves the list as it was; otherwise it is the row to select.
  const int added = pairs_.Add(source, target, includeDirCBox_->isChecked(), excludeDirCBox_->isChecked());
  srcEdit_->setText(Q(source));
  objEdit_->setText(Q(target));
  if (added >= 0) FillList(added);
}

// With no row selected, currentRow is -1 and Remove gets that value. Its result is the row
// selected next.
void TSelectDBDPathFrm::DeleteBtnClick() { FillList(pairs_.Remove(resultLBox_->currentRow())); }

void TSelectDBDPathFrm::OKBtnClick() {
  WriteDataFolderPairTexts(SystemINIPath(), IncludeDir, pairs_.Texts());
  accept();
}

void TSelectDBDPathFrm::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: OKBtnClick(); return;
    case Qt::Key_Escape: reject(); return;
    case Qt::Key_F1: ShowHelpPage(1305); return;
    default: QDialog::keyPressEvent(event);
  }
}

}  // namespace vyr
