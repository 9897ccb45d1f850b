/*
 * Shows a dialog that asks the service host for this workstation's public address. The first show
 * event queues Query on the event loop; Query then puts the address into the panel or explains the
 * failure in a message box. The flag asked_ keeps later show events from asking again.
 */
#include "shell/update/ui/GetIPAddressFrm.h"

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "common/MessageBox.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "shell/update/PublicAddressQuery.h"

namespace vyr {

namespace {

constexpr int kAnswerPixels = 32;

}  // namespace

TGetIPAddressFrm::TGetIPAddressFrm(QWidget* parent, std::optional<ServiceChannelSettings> settings)
    : QDialog(parent), settings_(settings ? *settings : ReadServiceChannelSettings()) {
  setObjectName("GetIPAddressFrm");
  setWindowTitle(Caption("取得 IP 位置"));
  auto* layout = new QVBoxLayout(this);
  GetIPPanel = new QLabel(QStringLiteral("xxx.xxx.xxx.xxx"), this);
  GetIPPanel->setObjectName("GetIPPanel");
  GetIPPanel->setAlignment(Qt::AlignCenter);
  GetIPPanel->setFrameShape(QFrame::Panel);
  GetIPPanel->setMinimumSize(420, 80);
  layout->addWidget(GetIPPanel);
  OkBtn = CaptionButton(this, "OkBtn", "確 定 (&O)");
  layout->addWidget(OkBtn, 0, Qt::AlignHCenter);
  connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
  PrepareForm(this);
  // Set after PrepareForm so that nothing done there to the fonts can replace the large type.
  QFont font(QStringLiteral("Times New Roman"));
  font.setBold(true);
  font.setPixelSize(kAnswerPixels);
  GetIPPanel->setFont(font);
}

// The question is asked once the dialog shows, so that the user sees what
// waits for the answer.
void TGetIPAddressFrm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (asked_) return;
  asked_ = true;
  QTimer::singleShot(0, this, &TGetIPAddressFrm::Query);
}

void TGetIPAddressFrm::Query() {
  // Also set here because Query is public: a call made before the dialog shows stands for the
  // automatic one.
  asked_ = true;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const PublicAddressAnswer answer = QueryPublicAddress(settings_);
  // Restored before the failure message opens, so that the box does not appear under a wait
  // cursor.
  QApplication::restoreOverrideCursor();
  if (answer.Address) {
    GetIPPanel->setText(QtFromBig5(*answer.Address));
    return;
  }
  ShowMessageBox(answer.Failure, answer.FailureType, mbOK);
}

}  // namespace vyr
