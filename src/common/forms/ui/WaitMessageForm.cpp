/*
 * Builds and runs a wait window that never blocks its caller: ShowWaiting shows it and returns,
 * and the caller then polls Stopped between its own steps. Stopping is nothing more than the
 * window being hidden after it was shown.
 */
#include "common/forms/ui/WaitMessageForm.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "common/MessageBox.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/text/Wording.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace literals;

TPrtMsgForm::TPrtMsgForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("PrtMsgForm"));
  setWindowTitle(Caption("檢查印表機連線"));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  auto* layout = new QVBoxLayout(this);
  CaptionLabel = new QLabel(Caption("若電腦沒有動作，請檢查印表機電源是否已開啟？"), this);
  CaptionLabel->setObjectName(QStringLiteral("CaptionLabel"));
  CaptionLabel->setAlignment(Qt::AlignCenter);
  QFont font = CaptionLabel->font();
  font.setPixelSize(24);
  CaptionLabel->setFont(font);
  layout->addWidget(CaptionLabel);
  StopBtn = new QPushButton(Caption("系統等待連線三分鐘，可以按此鈕中止。"), this);
  StopBtn->setObjectName(QStringLiteral("StopBtn"));
  StopBtn->hide();
  layout->addWidget(StopBtn);
  connect(StopBtn, &QPushButton::clicked, this, &TPrtMsgForm::AskToStop);
  resize(584, 107);
  // Comes last because the preparation covers the controls that exist when it runs.
  PrepareForm(this);
}

void TPrtMsgForm::SetCaptionText(const std::string& text) { CaptionLabel->setText(QtFromBig5(text)); }

void TPrtMsgForm::ShowStopButton() { StopBtn->show(); }

void TPrtMsgForm::AskToStop() {
  // The question must not hide behind a window that stays on top.
  setWindowFlag(Qt::WindowStaysOnTopHint, false);
  const bool stop =
      ShowMessageBox(LocalizeWording("是否要立即結束等待 ?"_b5), mtConfirmation, mbYes | mbNo, 0) == mrYes;
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  if (stop) {
    hide();
  } else if (shown_) {
    show();  // changing the window flags hides a shown window
  }
}

// Before ShowWaiting has run, shown_ is false, so a window not yet shown does not count as
// stopped.
bool TPrtMsgForm::Stopped() const { return shown_ && !isVisible(); }

void TPrtMsgForm::mouseDoubleClickEvent(QMouseEvent*) { AskToStop(); }

void TPrtMsgForm::ShowWaiting() {
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->geometry().center() - rect().center());
  show();
  shown_ = true;
  // Lets the window paint now, as the caller may not return to the event loop while it waits.
  QApplication::processEvents();
}

}  // namespace vyr
