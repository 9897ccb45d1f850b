#include "platform/interaction/ui/QtUiPort.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>

namespace vyr {
namespace {

struct ButtonInfo {
  MessageButton Bit;
  QMessageBox::StandardButton Standard;
};

constexpr ButtonInfo kButtons[] = {
    {mbYes, QMessageBox::Yes},         {mbNo, QMessageBox::No},
    {mbOK, QMessageBox::Ok},           {mbCancel, QMessageBox::Cancel},
    {mbRetry, QMessageBox::Retry},     {mbIgnore, QMessageBox::Ignore},
    {mbNoToAll, QMessageBox::NoToAll}, {mbYesToAll, QMessageBox::YesToAll},
};

QMessageBox::Icon IconOf(int dialogType) {
  switch (dialogType) {
    case mtWarning: return QMessageBox::Warning;
    case mtError: return QMessageBox::Critical;
    case mtConfirmation: return QMessageBox::Question;
    default: return QMessageBox::Information;
  }
}

// Esc answers as the escape button of the set; the close box always answers Cancel.
class MessageDialog : public QMessageBox {
 public:
  MessageDialog(const MessageRequest& request) : buttons_(request.Buttons) {
    setIcon(IconOf(request.DialogType));
    setWindowTitle(QString::fromUtf8(DialogTypeCaption(request.DialogType)));
    setText(QString::fromStdString(request.Text).replace("\r\n", "\n"));
    setObjectName("MessageDialog");
    for (const ButtonInfo& info : kButtons) {
      if (!(buttons_ & info.Bit)) continue;
      QPushButton* button = addButton(info.Standard);
      button->setProperty("vyrAnswer", AnswerOfButton(info.Bit));
      if (AnswerOfButton(info.Bit) == DefaultAnswer(buttons_)) setDefaultButton(button);
    }
    if (buttons().isEmpty()) addButton(QMessageBox::Ok)->setProperty("vyrAnswer", int(mrOk));
  }

  int Answer() const {
    if (answer_ != mrNone) return answer_;
    if (auto* button = clickedButton()) return button->property("vyrAnswer").toInt();
    return mrCancel;
  }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Escape) {
      answer_ = EscapeAnswer(buttons_);
      done(answer_);
      return;
    }
    QMessageBox::keyPressEvent(event);
  }

  void closeEvent(QCloseEvent* event) override {
    if (answer_ == mrNone && clickedButton() == nullptr) answer_ = mrCancel;
    event->accept();
    QDialog::closeEvent(event);
  }

 private:
  std::uint16_t buttons_;
  int answer_ = mrNone;
};

}  // namespace

QtUiPort::QtUiPort() = default;
QtUiPort::~QtUiPort() = default;

int QtUiPort::ShowMessage(const MessageRequest& request) {
  MessageDialog dialog(request);
  dialog.exec();
  return dialog.Answer();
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
  QApplication::processEvents();
  return !progress_->wasCanceled();
}

void QtUiPort::ProgressDone() { progress_.reset(); }

}  // namespace vyr
