/*
 * Collects up to ten old and new values and has ReplaceFieldValues apply them to one field of one
 * table. The caller must fill in the table, field and database names before the first show, since
 * the labels are prepared only then. The run may be repeated while the window is open, and the
 * result on closing tells whether one took place.
 */
#include "dbadmin/ui/DBaseReplaceFrm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/MessageBox.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "dbadmin/FieldReplace.h"
#include "platform/db/FieldDefs.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace literals;

TDBaseReplaceFrm::TDBaseReplaceFrm(QWidget* parent) : QDialog(parent) {
  setObjectName("DBaseReplaceFrm");
  setWindowTitle(Caption("替代資料庫欄位值"));
  auto* layout = new QVBoxLayout(this);
  DBaseNameLabel = new QLabel(this);
  DBaseNameLabel->setObjectName("DBaseNameLabel");
  FieldNameLabel = new QLabel(this);
  FieldNameLabel->setObjectName("FieldNameLabel");
  layout->addWidget(DBaseNameLabel);
  layout->addWidget(FieldNameLabel);
  auto* pairs = new QGridLayout;
  pairs->addWidget(new QLabel(Caption("舊      值"), this), 0, 1);
  pairs->addWidget(new QLabel(Caption("新      值"), this), 0, 2);
  // Grid row 0 holds the headings, so pair i sits in row i + 1 and carries that number: index 0 is
  // OldEdit1, index 9 is OldEdit10.
  for (int i = 0; i < 10; ++i) {
    const std::string number = std::to_string(i + 1);
    pairs->addWidget(new QLabel(QString::fromStdString(number + "."), this), i + 1, 0);
    OldEdits[static_cast<std::size_t>(i)] = new QLineEdit(this);
    OldEdits[static_cast<std::size_t>(i)]->setObjectName(QString::fromStdString("OldEdit" + number));
    NewEdits[static_cast<std::size_t>(i)] = new QLineEdit(this);
    NewEdits[static_cast<std::size_t>(i)]->setObjectName(QString::fromStdString("NewEdit" + number));
    pairs->addWidget(OldEdits[static_cast<std::size_t>(i)], i + 1, 1);
    pairs->addWidget(NewEdits[static_cast<std::size_t>(i)], i + 1, 2);
  }
  layout->addLayout(pairs);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  OKBtn = CaptionButton(this, "OKBtn", "執 行(&O)", false);
  ExitBtn = CaptionButton(this, "ExitBtn", "取 消(&X)", false);
  buttons->addWidget(OKBtn);
  buttons->addWidget(ExitBtn);
  layout->addLayout(buttons);
  connect(OKBtn, &QPushButton::clicked, this, &TDBaseReplaceFrm::OKBtnClick);
  connect(ExitBtn, &QPushButton::clicked, this, &TDBaseReplaceFrm::ExitBtnClick);
  PrepareForm(this);
}

void TDBaseReplaceFrm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (shown_) return;
  shown_ = true;
  FormShow();
}

void TDBaseReplaceFrm::FormShow() {
  // The result replaces TableName itself, because both the label below and the later
  // ReplaceFieldValues call use it.
  TableName = BaseTableName(TableName);
  // A caption Name for field CUST gives Name(CUST); an empty caption, or one equal to the field
  // name, gives CUST alone.
  FieldNameLabel->setText(QtFromBig5(
      FieldCaption != FieldName && !FieldCaption.empty() ? FieldCaption + "(" + FieldName + ")" : FieldName));
  DBaseNameLabel->setText(QtFromBig5(
      !Description.empty() && Description != TableName ? Description + "(" + TableName + ")" : TableName));
}

void TDBaseReplaceFrm::OKBtnClick() {
  std::vector<ReplacePair> pairs;
  for (std::size_t i = 0; i < OldEdits.size(); ++i)
    pairs.push_back({Big5FromQt(OldEdits[i]->text()), Big5FromQt(NewEdits[i]->text())});
  const ReplaceResult result = ReplaceFieldValues(DatabaseName, TableName, FieldName, pairs);
  // Set before the outcome is looked at, so a run that failed also closes with mrYes.
  ran_ = true;
  if (!result.Ok) {
    ShowMessageBox("執行時發生錯誤 !"_b5 + "\r\n" + result.Error, mtWarning, mbOK);
    return;
  }
  ShowMessageBox("執行完畢。"_b5, mtInformation, mbOK);
}

void TDBaseReplaceFrm::ExitBtnClick() { done(ran_ ? mrYes : mrCancel); }

// Escape and the window's close button arrive here; without the override they would give Rejected
// even after a run.
void TDBaseReplaceFrm::reject() { ExitBtnClick(); }

}  // namespace vyr
