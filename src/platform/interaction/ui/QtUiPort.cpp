/*
 * Shows messages and progress as Qt windows; the first Progress call creates the dialog, later
 * calls update that one, and ProgressDone destroys it, so the next run starts with a new dialog
 * that is not cancelled.
 */
#include "platform/interaction/ui/QtUiPort.h"

#include <QApplication>
#include <QProgressDialog>

#include "platform/interaction/BusyCursor.h"
#include "platform/interaction/ui/MessageBoxDlg.h"

namespace vyr {

QtUiPort::QtUiPort() {
  // The hourglass of long runs is the application's wait cursor.
  InstallBusyCursorShow([](bool busy) {
    // Override cursors stack, so each true needs its own false.
    if (busy)
      QApplication::setOverrideCursor(Qt::WaitCursor);
    else
      QApplication::restoreOverrideCursor();
  });
}

QtUiPort::~QtUiPort() = default;

int QtUiPort::ShowMessage(const MessageRequest& request) {
  return ExecMessageBox(request, QApplication::activeWindow());
}

bool QtUiPort::Progress(std::int64_t done, std::int64_t total, const std::string& text) {
  if (!progress_) {
    progress_ = std::make_unique<QProgressDialog>();
    progress_->setObjectName("ProgressDialog");
    progress_->setWindowModality(Qt::ApplicationModal);
    progress_->setMinimumDuration(500);
    progress_->setAutoReset(false);
  }
  // The dialog counts in int; scale large totals down.
  const double scale = total > 1000000 ? 1000000.0 / static_cast<double>(total) : 1.0;
  progress_->setMaximum(static_cast<int>(total * scale));
  progress_->setValue(static_cast<int>(done * scale));
  progress_->setLabelText(QString::fromStdString(text));
  // Lets a waiting click on Cancel take effect before wasCanceled is read, while the caller is
  // busy with its work.
  QApplication::processEvents();
  return !progress_->wasCanceled();
}

void QtUiPort::ProgressDone() { progress_.reset(); }

}  // namespace vyr
