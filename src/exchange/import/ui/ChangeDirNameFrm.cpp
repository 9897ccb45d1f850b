/*
 * Shows a modal-style form that asks for an old and a new folder name and passes them to
 * RenameFolderInTable. The table, field and narrowing function given to the constructor are kept
 * unchanged until OK, when they go along with the two names. Stored text is Big5 and the widgets
 * hold Unicode, so names are converted on the way in and again on the way out. Cancel goes
 * straight to reject, which leaves the table untouched.
 */
#include "exchange/import/ui/ChangeDirNameFrm.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/MessageBox.h"
#include "common/forms/ui/PrepareForm.h"
#include "exchange/import/dispatch/FolderRename.h"
#include "exchange/import/ui/ImportControls.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace literals;

TChangeDirNameFrm::TChangeDirNameFrm(const std::string& tableName, const std::string& fieldName,
                                     const std::string& fieldNote, const std::string& oldFolder,
                                     std::function<void(Table&)> narrow, QWidget* parent)
    : QDialog(parent), tableName_(tableName), fieldName_(fieldName), narrow_(std::move(narrow)) {
  setObjectName("ChangeDirNameFrm");
  setWindowTitle(QString::fromUtf8("更改資料夾名稱"));
  auto* layout = new QVBoxLayout(this);
  auto* fields = new QFormLayout;
  fields->addRow(QString::fromUtf8("資料表"),
                 NamedImportControl(new QLabel(QtFromBig5(tableName), this), "DBaseNameLabel"));
  fields->addRow(QString::fromUtf8("欄位"),
                 NamedImportControl(new QLabel(QtFromBig5(fieldName), this), "FieldNameLabel"));
  fields->addRow(QString::fromUtf8("說明"),
                 NamedImportControl(new QLabel(QtFromBig5(fieldNote), this), "FieldNoteLabel"));
  // Both edits start with the proposed folder, so the user need change just the part of the new
  // name that differs.
  oldDir_ = NamedImportControl(new QLineEdit(QtFromBig5(oldFolder), this), "OldDirEdit");
  newDir_ = NamedImportControl(new QLineEdit(QtFromBig5(oldFolder), this), "NewDirEdit");
  oldDir_->setMinimumWidth(420);
  fields->addRow(QString::fromUtf8("舊資料夾名稱"), oldDir_);
  fields->addRow(QString::fromUtf8("新資料夾名稱"), newDir_);
  layout->addLayout(fields);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* ok = NamedImportControl(new QPushButton(QString::fromUtf8("確 定 (&O)"), this), "OkBtn");
  auto* cancel = NamedImportControl(new QPushButton(QString::fromUtf8("取 消 (&X)"), this), "CancelBtn");
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, [this] { OkBtnClick(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  PrepareForm(this);
  // Typing starts in the new name, since the old one is normally filled in already.
  newDir_->setFocus();
}

void TChangeDirNameFrm::OkBtnClick() {
  // Trimming comes before the empty checks, so a name made up of blanks is refused like an empty
  // one. The trimmed names are also the ones used for the rename.
  const std::string oldFolder = Trim(Big5FromQt(oldDir_->text()));
  const std::string newFolder = Trim(Big5FromQt(newDir_->text()));
  if (oldFolder.empty()) {
    ShowMessageBox("必須填入舊資料夾名稱 !"_b5, mtWarning, mbOK);
    oldDir_->setFocus();
    return;
  }
  if (newFolder.empty()) {
    ShowMessageBox("必須填入新資料夾名稱 !"_b5, mtWarning, mbOK);
    newDir_->setFocus();
    return;
  }
  RenameFolderInTable(tableName_, fieldName_, oldFolder, newFolder, narrow_);
  accept();
}

}  // namespace vyr
