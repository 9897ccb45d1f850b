/*
 * Lists the update choices as tickable rows and hands the ticks back on request. The dialog keeps
 * a reference to the caller's choices, which must outlive it, and changes them only in ReadTicks.
 * The caller runs the dialog and calls ReadTicks after OK, so a cancel leaves the choices
 * untouched.
 */
#include "shell/update/ui/SelectDownloadFileFrm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/forms/ui/PrepareForm.h"
#include "common/text/Wording.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace vyr::literals;

TSelectDownloadFileFrm::TSelectDownloadFileFrm(UpdateChoices& choices, const std::string& hostText,
                                               QWidget* parent)
    : QDialog(parent), choices_(choices), checkList_(new QListWidget(this)) {
  setObjectName("SelectDownloadFileFrm");
  resize(760, 450);
  setWindowTitle(QtFromBig5(LocalizeWording("選擇下載檔案"_b5) + " (" + hostText + ")"));
  auto* layout = new QVBoxLayout(this);
  for (const char* hint : {"有 (*) 註記的檔名為無法比對日期，請自行決定是否下載。",
                           "檔案名稱前有打勾符號的檔案，為比對出需要更新的檔案。"}) {
    auto* label = new QLabel(QString::fromUtf8(hint), this);
    // Both hints depend on the same flag, so a list in which every entry can be compared by date
    // shows neither.
    label->setVisible(choices.HasUndated);
    layout->addWidget(label);
  }
  QFont fixed("Monospace");
  fixed.setStyleHint(QFont::TypeWriter);
  checkList_->setFont(fixed);
  checkList_->setObjectName("CheckLBox");
  // Rows are added in the order of Items; ReadTicks relies on row i belonging to Items[i], so the
  // list must not be sorted or filtered.
  for (const UpdateChoice& choice : choices.Items) {
    auto* item = new QListWidgetItem(QtFromBig5(choice.DisplayText), checkList_);
    // Without ItemIsEnabled the row is grey and the user cannot change its tick, yet the tick set
    // below still shows.
    item->setFlags(choice.Selectable ? Qt::ItemIsUserCheckable | Qt::ItemIsEnabled : Qt::ItemIsUserCheckable);
    item->setCheckState(choice.NeedsUpdate ? Qt::Checked : Qt::Unchecked);
  }
  layout->addWidget(checkList_, 1);
  auto* buttons = new QHBoxLayout;
  auto* clearAll = new QPushButton(QString::fromUtf8("全不勾選"), this);
  auto* ok = new QPushButton(QString::fromUtf8("確 定(&O)"), this);
  auto* cancel = new QPushButton(QString::fromUtf8("取 消(&X)"), this);
  buttons->addWidget(clearAll);
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(clearAll, &QPushButton::clicked, this, &TSelectDownloadFileFrm::ClearAllBtnClick);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  PrepareForm(this);
}

void TSelectDownloadFileFrm::ReadTicks() {
  // The second bound keeps the index valid should the choices hold fewer items than the list has
  // rows.
  for (int i = 0; i < checkList_->count() && i < static_cast<int>(choices_.Items.size()); ++i)
    choices_.Items[static_cast<std::size_t>(i)].NeedsUpdate =
        checkList_->item(i)->checkState() == Qt::Checked;
}

void TSelectDownloadFileFrm::ClearAllBtnClick() {
  // Clears the greyed-out rows too; the choices themselves change only when ReadTicks runs.
  for (int i = 0; i < checkList_->count(); ++i) checkList_->item(i)->setCheckState(Qt::Unchecked);
}

}  // namespace vyr
