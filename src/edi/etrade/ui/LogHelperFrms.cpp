/*
 * Provides two dialogs for completing old rows of the send log. The first merely collects a
 * platform choice, which the caller reads after acceptance. The second does its work while open:
 * OK runs the fill inside the click handler, and the progress callback pumps events so that the
 * stop and cancel buttons still respond. The flags for running and stopped carry that state
 * between the nested handlers.
 */
#include "edi/etrade/ui/LogHelperFrms.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/MessageBox.h"
#include "common/forms/ui/WordingCaption.h"
#include "edi/etrade/ETradeSettings.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"

namespace vyr {

namespace {

// The owner becomes the button's Qt parent and so deletes it; the line only places it. The
// returned pointer lets the caller connect or disable the button.
QPushButton* AddLogFormButton(QWidget* owner, QHBoxLayout* line, const char* name, const char* caption) {
  auto* button = new QPushButton(Caption(caption), owner);
  button->setObjectName(name);
  line->addWidget(button);
  return button;
}

}  // namespace

TSelectVANIDFrm::TSelectVANIDFrm(const std::string& vanId, QWidget* owner) : QDialog(owner) {
  setObjectName("SelectVANIDFrm");
  setWindowTitle(Caption("選擇 eTrade 平台業者"));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  tvRBtn_ = new QRadioButton(Caption("關貿"), this);
  tvRBtn_->setObjectName("TVRBtn");
  uvcRBtn_ = new QRadioButton(Caption("汎宇"), this);
  uvcRBtn_->setObjectName("UVCRBtn");
  // A value other than "2", including the empty default, checks the first button, so one of the
  // two is checked from the start.
  tvRBtn_->setChecked(vanId != "2");
  uvcRBtn_->setChecked(vanId == "2");
  allCBox_ = new QCheckBox(this);
  allCBox_->setObjectName("AllCBox");
  allCBox_->setToolTip(Caption("只填補目前顯示在回訊畫面的資料"));
  for (QWidget* widget : std::initializer_list<QWidget*>{tvRBtn_, uvcRBtn_, allCBox_})
    layout->addWidget(widget);
  auto* buttons = new QHBoxLayout;
  connect(AddLogFormButton(this, buttons, "OKBtn", "確 定 (&O)"), &QPushButton::clicked, this,
          &QDialog::accept);
  connect(AddLogFormButton(this, buttons, "CancelBtn", "取 消 (&X)"), &QPushButton::clicked, this,
          &QDialog::reject);
  layout->addLayout(buttons);
  // One connection is enough: the two radio buttons share a parent and exclude each other, so
  // switching either way toggles this one.
  connect(tvRBtn_, &QRadioButton::toggled, this, [this] { VanClicked(); });
  // The buttons were set before the connection was made, so the check box gets its first wording
  // from this direct call.
  VanClicked();
}

void TSelectVANIDFrm::VanClicked() {
  allCBox_->setText(Caption(uvcRBtn_->isChecked() ? "其餘未填者皆為汎宇" : "其餘未填者皆為關貿"));
}

std::string TSelectVANIDFrm::ChosenVANID() const { return tvRBtn_->isChecked() ? "1" : "2"; }

bool TSelectVANIDFrm::ForAllEmpty() const { return allCBox_->isChecked(); }

TxFillCustomerFrm::TxFillCustomerFrm(std::string workFolder, QWidget* owner)
    : QDialog(owner), workFolder_(std::move(workFolder)) {
  setObjectName("xFillCustomerFrm");
  setWindowTitle(Caption("填補客戶名稱或產證簽發單位至 X000Base"));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  startDateEdit_ = new QLineEdit(QStringLiteral("96/01/01"), this);
  startDateEdit_->setObjectName("StartDateEdit");
  form->addRow(Caption("開始的申請日期"), startDateEdit_);
  layout->addLayout(form);
  progressLabel_ = new QLabel(this);
  progressLabel_->setObjectName("ProgressLabel");
  layout->addWidget(progressLabel_);
  auto* buttons = new QHBoxLayout;
  okBtn_ = AddLogFormButton(this, buttons, "OkBtn", "確 定 (&O)");
  stopBtn_ = AddLogFormButton(this, buttons, "StopBtn", "停   止");
  auto* cancel = AddLogFormButton(this, buttons, "CancelBtn", "取 消 (&X)");
  layout->addLayout(buttons);
  stopBtn_->setEnabled(false);
  connect(okBtn_, &QPushButton::clicked, this, [this] { OkBtnClick(); });
  connect(stopBtn_, &QPushButton::clicked, this, [this] { StopBtnClick(); });
  // During a run, cancel acts like the stop button and the form stays open; a second click, once
  // the run has ended, closes it.
  connect(cancel, &QPushButton::clicked, this, [this] {
    if (running_)
      stopped_ = true;
    else
      reject();
  });
}

void TxFillCustomerFrm::OkBtnClick() {
  // Events are handled during the fill, so this handler could be entered again while the first
  // call is still active; the flag turns such a call away.
  if (running_) return;
  running_ = true;
  // Cleared for each run, otherwise a stop from the previous run would end this one at its first
  // progress report.
  stopped_ = false;
  okBtn_->setEnabled(false);
  stopBtn_->setEnabled(true);
  std::string error;
  const int filled = FillLogCustomers(
      Utf8ToBig5(startDateEdit_->text().trimmed().toStdString()), workFolder_,
      [this](int done, int total, const std::string& file) {
        progressLabel_->setText(QString::number(done) + " / " + QString::number(total) + "  " +
                                QtFromBig5(file));
        // The stop button is read between rows.
        QCoreApplication::processEvents();
        return stopped_;
      },
      error);
  running_ = false;
  okBtn_->setEnabled(true);
  stopBtn_->setEnabled(false);
  // A negative result means failure, with the reason in the error text. The form stays open at the
  // date, and the count of an earlier run is kept.
  if (filled < 0) {
    ShowMessageBox(error, mtError, mbOK);
    startDateEdit_->setFocus();
    return;
  }
  // The count is kept for a stopped run too, though the form then stays open.
  filled_ = filled;
  if (!stopped_) accept();
}

}  // namespace vyr
