/*
 * Connects a conversion that runs on the user interface thread to a visible panel through three
 * callbacks. Since no event loop runs meanwhile, each callback processes pending events itself,
 * which repaints the labels and lets a click on the stop button arrive. Begin and End must enclose
 * the conversion.
 */
#include "exchange/import/ui/ConverterRunPanel.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "common/text/Wording.h"
#include "exchange/import/ui/ImportControls.h"
#include "platform/text/render/QtText.h"

namespace vyr {

ConverterRunPanel::ConverterRunPanel(QWidget* parent) : QFrame(parent) {
  setObjectName("DoPanel");
  setFrameShape(QFrame::StyledPanel);
  auto* layout = new QHBoxLayout(this);
  DoLabel = NamedImportControl(new QLabel(QString::fromUtf8("...轉檔中..."), this), "DoLabel");
  CountLabel = NamedImportControl(new QLabel(QStringLiteral("Count / Total"), this), "CountLabel");
  CancelBtn = NamedImportControl(new QPushButton(QString::fromUtf8("中 止 (&S)"), this), "CancelBtn");
  layout->addWidget(DoLabel, 1);
  layout->addWidget(CountLabel);
  layout->addWidget(CancelBtn);
  connect(CancelBtn, &QPushButton::clicked, this, [this] { stopAsked_ = true; });
  // An explicit hide keeps the panel out of sight when its window is shown, until Begin shows it.
  hide();
}

ConverterProgress ConverterRunPanel::Begin() {
  stopAsked_ = false;
  CountLabel->clear();
  show();
  // Override cursors stack up, so running_ makes sure a repeated Begin adds no second one that End
  // would leave behind.
  if (!running_) QApplication::setOverrideCursor(Qt::WaitCursor);
  running_ = true;
  ConverterProgress progress;
  // The callbacks capture this, so the panel must outlive the returned progress.
  progress.Step = [this](const std::string& step, bool canStop) {
    DoLabel->setText(QtFromBig5(LocalizeWording(step)));
    CancelBtn->setEnabled(canStop);
    QApplication::processEvents();
  };
  progress.Count = [this](int done, int total) {
    CountLabel->setText(QStringLiteral("%1 / %2").arg(done).arg(total));
    QApplication::processEvents();
  };
  progress.StopAsked = [this] {
    // Events are processed before the flag is read, so a click still waiting in the queue counts
    // at once.
    QApplication::processEvents();
    return stopAsked_;
  };
  return progress;
}

// Harmless without a Begin: running_ is then false and no cursor is restored. The stop flag is
// left as it was for StopAsked.
void ConverterRunPanel::End() {
  hide();
  if (running_) QApplication::restoreOverrideCursor();
  running_ = false;
}

}  // namespace vyr
