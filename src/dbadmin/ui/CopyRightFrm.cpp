/*
 * Shows the product notices in a dialog and hides one command behind them: a click on the
 * maintainer's label starts the GB conversion of the database. The constructor installs the form
 * as event filter on that label, the filter turns a mouse release into the click method, and that
 * method asks, converts under a wait cursor and reports only what went wrong.
 */
#include "dbadmin/ui/CopyRightFrm.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/MessageBox.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "dbadmin/gb/GBConversion.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/text/TextCodec.h"
#include "shell/about/ui/ProductPictures.h"

namespace vyr {

using namespace literals;

namespace {

// The parent owns the label, so a caller keeps the pointer only when it needs the label later.
QLabel* NoticeLabel(QWidget* parent, const char* name, const char* text) {
  auto* label = new QLabel(Caption(text), parent);
  label->setObjectName(name);
  return label;
}

}  // namespace

TCopyRightFrm::TCopyRightFrm(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("CopyRightFrm"));
  setWindowTitle(Caption("著作權說明"));
  auto* layout = new QVBoxLayout(this);
  auto* picture = new QLabel(this);
  picture->setObjectName(QStringLiteral("Panel1"));
  picture->setPixmap(ProgramIconPixmap());
  picture->setAlignment(Qt::AlignCenter);
  picture->setFrameShape(QFrame::Panel);
  layout->addWidget(picture);
  layout->addWidget(NoticeLabel(this, "Label1", "VYR 報關系統　版權所有"));
  layout->addWidget(NoticeLabel(this, "Label2", "程式設計：VYR 開發小組"));
  layout->addWidget(NoticeLabel(this, "Label3", "資料表維護：VYR 開發小組"));
  DatabaseMaintainerLabel = NoticeLabel(this, "DatabaseMaintainerLabel", "資料維護：VYR 開發小組");
  DatabaseMaintainerLabel->setCursor(Qt::PointingHandCursor);
  // A QLabel has no clicked signal, so the form watches the label's events itself.
  DatabaseMaintainerLabel->installEventFilter(this);
  layout->addWidget(DatabaseMaintainerLabel);
  auto* buttons = new QHBoxLayout;
  buttons->setObjectName(QStringLiteral("BtnPanel"));
  ExitSBtn = new QToolButton(this);
  ExitSBtn->setObjectName(QStringLiteral("ExitSBtn"));
  ExitSBtn->setText(Caption("離     開"));
  buttons->addStretch();
  buttons->addWidget(ExitSBtn);
  layout->addLayout(buttons);
  connect(ExitSBtn, &QToolButton::clicked, this, &TCopyRightFrm::ExitSBtnClick);
  PrepareForm(this);
}

bool TCopyRightFrm::eventFilter(QObject* watched, QEvent* event) {
  // The release of any mouse button counts, not just the left one. Returning true ends the event
  // here; all other events go on to the base class.
  if (watched == DatabaseMaintainerLabel && event->type() == QEvent::MouseButtonRelease) {
    DatabaseMaintainerLabelClick();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TCopyRightFrm::DatabaseMaintainerLabelClick() {
  const std::string question =
      "這樣會將資料庫轉成 GB 碼 !"_b5 + "\r\n\r\n" + "要執行則按 [是] 鈕，否則按 [否] 鈕。"_b5;
  if (ShowMessageBox(question, mtConfirmation, mbYes | mbNo) != mrYes) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  GBConversionReport report;
  // Carries the error text past the catch block, so that the message box opens only after the wait
  // cursor is gone. When it is filled, the report was never assigned and is not consulted.
  std::string failure;
  try {
    report = ConvertDatabaseToGB(*FindDatabase(""));
  } catch (const DbError& error) {
    // The message box is given Big5 text, as with the question above, so the error text is
    // converted first.
    failure = Utf8ToBig5(error.what());
  }
  QApplication::restoreOverrideCursor();
  // A conversion of every table ends without a word; one that left a table
  // unchanged says which and why, so that a table kept in Big5 is never
  // mistaken for a converted one.
  if (!failure.empty())
    ShowMessageBox(failure, mtError, mbOK);
  else if (!report.Complete())
    ShowMessageBox(GBConversionReportText(report), report.StoppedBy.empty() ? mtWarning : mtError, mbOK);
}

void TCopyRightFrm::ExitSBtnClick() { reject(); }

}  // namespace vyr
