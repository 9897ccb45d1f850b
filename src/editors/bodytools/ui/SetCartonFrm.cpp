/*
 * Collects the texts for a run of carton numbers and turns them into a SetCartonDialog. The
 * constructor shows the numbers of a default Result; OKBtnClick has TakeCartonSeries check the
 * texts against a copy and stores that copy in Result only on success. RunSetCartonForm hands
 * Result to the caller after OK, and the overwrite choice alone after Cancel.
 */
#include "editors/bodytools/ui/SetCartonFrm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/MessageBox.h"
#include "common/forms/ui/PrepareForm.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/bodytools/SmallDialogChecks.h"
#include "editors/bodytools/ui/HelpKey.h"
#include "platform/text/TextCodec.h"

namespace vyr {

namespace {

QLineEdit* CartonSeriesEdit(QWidget* parent, const char* name) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  return edit;
}

// TakeCartonSeries is given Big5 texts, while Qt's toStdString yields UTF-8.
std::string CartonSeriesText(const QLineEdit* edit) { return Utf8ToBig5(edit->text().toStdString()); }

}  // namespace

TSetCartonFrm::TSetCartonFrm(QWidget* parent) : QDialog(parent) {
  AddHelpKey(this, 1052);
  setObjectName("SetCartonFrm");
  setWindowTitle(QString::fromUtf8("產生連續箱號"));
  auto* layout = new QVBoxLayout(this);
  auto* fields = new QFormLayout;
  prefixEdit_ = CartonSeriesEdit(this, "PIDCodeEdit");
  suffixEdit_ = CartonSeriesEdit(this, "LIDCodeEdit");
  startEdit_ = CartonSeriesEdit(this, "StartNoEdit");
  endEdit_ = CartonSeriesEdit(this, "EndNoEdit");
  stepEdit_ = CartonSeriesEdit(this, "PlusNoEdit");
  startPosBox_ = new QComboBox(this);
  startPosBox_->setObjectName("StartPosCBox");
  // OK stores the chosen index as StartPosition, so the order of the captions carries meaning: the
  // first is 0, the fourth 3. It has to agree with SeriesStart, whose value picks the preset
  // below.
  for (const char* place : {"從檔頭開始", "從游標處開始", "從檔尾開始", "只填區段頭至區段尾"})
    startPosBox_->addItem(QString::fromUtf8(place));
  startPosBox_->setCurrentIndex(static_cast<int>(SeriesStart::AfterLastRow));
  fields->addRow(QString::fromUtf8("前置識別符號："), prefixEdit_);
  fields->addRow(QString::fromUtf8("後置識別符號："), suffixEdit_);
  fields->addRow(QString::fromUtf8("起始號碼："), startEdit_);
  fields->addRow(QString::fromUtf8("截止號碼："), endEdit_);
  fields->addRow(QString::fromUtf8("間隔箱數："), stepEdit_);
  fields->addRow(QString::fromUtf8("開始位置："), startPosBox_);
  layout->addLayout(fields);
  overwriteBox_ = new QCheckBox(QString::fromUtf8("用覆蓋的方式，覆蓋區則對齊項次號碼"), this);
  overwriteBox_->setObjectName("OverwriteCBox");
  layout->addWidget(overwriteBox_);
  auto* buttons = new QHBoxLayout;
  auto* ok = new QPushButton(QString::fromUtf8("確 定(&O)"), this);
  ok->setObjectName("OKBtn");
  auto* cancel = new QPushButton(QString::fromUtf8("取 消(&X)"), this);
  cancel->setObjectName("CancelBtn");
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &TSetCartonFrm::OKBtnClick);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // Result still holds its defaults here, since a caller can assign it only after construction.
  startEdit_->setText(QString::number(Result.Start));
  endEdit_->setText(QString::number(Result.End));
  stepEdit_->setText(QString::number(Result.Step));
  PrepareForm(this);
}

void TSetCartonFrm::OKBtnClick() {
  // The braces fill the texts by position: prefix, suffix, start, end, step. Exchanging two edits
  // would still compile, as the five values have the same type.
  CartonSeriesTexts texts{CartonSeriesText(prefixEdit_), CartonSeriesText(suffixEdit_),
                          CartonSeriesText(startEdit_), CartonSeriesText(endEdit_),
                          CartonSeriesText(stepEdit_)};
  SetCartonDialog values = Result;
  int badField = -1;
  if (const std::string problem = TakeCartonSeries(values, texts, badField); !problem.empty()) {
    ShowMessageBox(problem, mtError, mbOK);
    // badField counts the number edits alone, 0 for start, 1 for end and 2 for step, so a refused
    // step puts the focus in the third. The order must match what TakeCartonSeries reports.
    QLineEdit* const numbers[] = {startEdit_, endEdit_, stepEdit_};
    numbers[badField]->setFocus();
    return;
  }
  values.StartPosition = startPosBox_->currentIndex();
  values.Overwrite = overwriteBox_->isChecked();
  Result = values;
  accept();
}

// Reads the box itself, because Result gets the choice only at a successful OK.
bool TSetCartonFrm::OverwriteChecked() const { return overwriteBox_->isChecked(); }

int RunSetCartonForm(SetCartonDialog& dialog) {
  TSetCartonFrm form(QApplication::activeWindow());
  form.Result = dialog;
  if (form.exec() != QDialog::Accepted) {
    // The overwrite box is handed back whichever way the dialog closed.
    dialog.Overwrite = form.OverwriteChecked();
    return kDialogCancel;
  }
  dialog = form.Result;
  return kDialogOK;
}

}  // namespace vyr
