/*
 * Gives an update session its window: the first show queues FirstActivation, which builds the
 * session, runs it to its end and then offers the close button. The session calls back through the
 * UpdateView methods for texts and for the choice dialog. UpdateType and TargetPath must be set
 * before the form is shown.
 */
#include "shell/update/ui/UpgradeFromMorvekFrm.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/text/Wording.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"
#include "shell/update/ui/SelectDownloadFileFrm.h"

namespace vyr {

using namespace vyr::literals;

TUpgradeFromMorvekFrm::TUpgradeFromMorvekFrm(QWidget* parent)
    : QDialog(parent),
      hostLabel_(new QLabel(this)),
      messageLabel_(new QLabel(QString::fromUtf8("連線訊息"), this)),
      newExeLabel_(new QLabel(this)),
      progressBar_(new QProgressBar(this)),
      closeButton_(new QPushButton(QString::fromUtf8("關  閉"), this)) {
  setObjectName("UpgradeFromMorvekFrm");
  setWindowTitle(QString::fromUtf8("從Morvek網站更新"));
  auto* layout = new QVBoxLayout(this);
  for (QWidget* widget :
       std::initializer_list<QWidget*>{hostLabel_, messageLabel_, newExeLabel_, progressBar_, closeButton_})
    layout->addWidget(widget);
  progressBar_->setRange(0, 100);
  progressBar_->hide();
  closeButton_->hide();
  connect(closeButton_, &QPushButton::clicked, this, &QDialog::accept);
  // Held for the whole life of the form, not just while the session runs; the destructor clears
  // it.
  Global.ServiceChannelBusy = true;
  PrepareForm(this);
}

TUpgradeFromMorvekFrm::~TUpgradeFromMorvekFrm() { Global.ServiceChannelBusy = false; }

void TUpgradeFromMorvekFrm::ShowProgress(const std::string& big5) {
  messageLabel_->setText(QtFromBig5(big5));
  // The session runs on the user interface thread, so without this the label would not repaint
  // until the run ended. Other waiting events are handled here as well.
  QApplication::processEvents();
}

void TUpgradeFromMorvekFrm::ShowHost(const std::string& big5) { hostLabel_->setText(QtFromBig5(big5)); }

void TUpgradeFromMorvekFrm::ShowNewProgram(const std::string& big5) {
  newExeLabel_->setText(QtFromBig5(big5));
}

bool TUpgradeFromMorvekFrm::ChooseEntries(UpdateChoices& choices, const std::string& hostText) {
  TSelectDownloadFileFrm dialog(choices, hostText, this);
  if (dialog.exec() != QDialog::Accepted) return false;
  // The ticks live in the dialog's list and must be read before the dialog goes out of scope.
  dialog.ReadTicks();
  return true;
}

void TUpgradeFromMorvekFrm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!firstActivation_) return;
  firstActivation_ = false;
  // The zero timer lets the show event finish first, so the long run does not start inside it.
  QTimer::singleShot(0, this, &TUpgradeFromMorvekFrm::FirstActivation);
}

void TUpgradeFromMorvekFrm::FirstActivation() {
  hostLabel_->clear();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  UpdateSession session(UpdateType, *this, ReadUpdateServiceSettings(), CurrentUpdateTargets());
  session.TargetPath = TargetPath;
  const bool closeNow = session.Run();
  QApplication::restoreOverrideCursor();
  // Hidden until now, so the button cannot end the form in the middle of a run.
  closeButton_->show();
  // A declined forced update ends the dialog as rejected, while the close button ends it as
  // accepted.
  if (closeNow) reject();
}

}  // namespace vyr
