/*
 * Shows the progress of a database-to-workbook export in a small window that stays on top.
 * RunDBToExcelExport puts the request into the form's Export, and ExportToExcel runs it with the
 * form as its view. The export occupies the window's own thread until it ends, so ShowTitle and
 * StepProgress let Qt process events to repaint the window and take in clicks on Stop.
 */
#include "filemgr/reports/ui/DBToExcelForm.h"

#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

#include "common/Global.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "platform/text/render/QtText.h"

namespace vyr {

TDBToExcelForm::TDBToExcelForm(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("DBToExcelForm"));
  setWindowTitle(Caption("轉資料庫至Excel"));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  auto* layout = new QVBoxLayout(this);
  auto* panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("MsgPanel"));
  auto* panelLayout = new QVBoxLayout(panel);
  MsgTitleLabel = new QLabel(panel);
  MsgTitleLabel->setObjectName(QStringLiteral("MsgTitleLabel"));
  MsgTitleLabel->setAlignment(Qt::AlignCenter);
  MsgTitleLabel->setStyleSheet(
      QStringLiteral("QLabel { border: 1px solid red; color: blue; padding: 4px; }"));
  XLSNameLabel = new QLabel(panel);
  XLSNameLabel->setObjectName(QStringLiteral("XLSNameLabel"));
  XLSNameLabel->setAlignment(Qt::AlignCenter);
  ProgressBar = new QProgressBar(panel);
  ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
  ProgressBar->hide();
  panelLayout->addWidget(MsgTitleLabel);
  panelLayout->addWidget(XLSNameLabel);
  panelLayout->addWidget(ProgressBar);
  layout->addWidget(panel);
  BreakSBtn = CaptionButton(this, "BreakSBtn", "Stop");
  BreakSBtn->setToolTip(Caption("中斷並結束工作"));
  layout->addWidget(BreakSBtn, 0, Qt::AlignRight);
  connect(BreakSBtn, &QPushButton::clicked, this, &TDBToExcelForm::BreakSBtnClick);
  resize(460, 150);
  PrepareForm(this);
}

void TDBToExcelForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Centred across, a little above the middle, never near the top edge.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    // An area 1040 high with a window 150 high gives 445 - 122 = 323 below its top; one 480 high
    // gives only 43, so the 50 applies.
    const int top = std::max(area.top() + 50, area.top() + (area.height() - height()) / 2 - 122);
    move(area.left() + (area.width() - width()) / 2, top);
  }
}

void TDBToExcelForm::ExportToExcel() {
  Export.SetView(this);
  Export.ExportToExcel();
  // The view is taken away again so that Export keeps no pointer to this window after the run.
  Export.SetView(nullptr);
  ProgressBar->hide();
}

void TDBToExcelForm::BreakSBtnClick() { Export.RequestStop(); }

void TDBToExcelForm::ShowTitle(const std::string& text) {
  QFont font = MsgTitleLabel->font();
  // A byte of 0x80 or more marks Big5 text, which needs a Chinese font; the cast matters where
  // char is signed and such bytes are negative.
  if (!IsMainlandMode())
    font.setFamily(
        std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; })
            ? QStringLiteral("標楷體")
            : QStringLiteral("Arial"));
  MsgTitleLabel->setFont(font);
  MsgTitleLabel->setText(QtFromBig5(text));
  QApplication::processEvents();
}

void TDBToExcelForm::ShowWorkbookName(const std::string& name) { XLSNameLabel->setText(QtFromBig5(name)); }

void TDBToExcelForm::StartProgress(int maximum) {
  // With nothing to count the bar is hidden, since Qt draws a 0 to 0 range as a busy bar.
  ProgressBar->setRange(0, std::max(maximum, 0));
  ProgressBar->setValue(0);
  ProgressBar->setVisible(maximum > 0);
}

void TDBToExcelForm::StepProgress() {
  // Steps beyond the announced maximum leave the bar full.
  if (ProgressBar->maximum() > ProgressBar->value()) ProgressBar->setValue(ProgressBar->value() + 1);
  QApplication::processEvents();
}

void TDBToExcelForm::HideWindow() { hide(); }

bool RunDBToExcelExport(QWidget* owner, DBToExcelExport& request) {
  TDBToExcelForm form(owner);
  form.Export = request;
  form.show();
  form.raise();
  form.ExportToExcel();
  form.hide();
  request.Succeeded = form.Export.Succeeded;
  request.OutputFile = form.Export.OutputFile;
  return request.Succeeded;
}

}  // namespace vyr
