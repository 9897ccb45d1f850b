#include "platform/interaction/ui/MessageBoxDlg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QSpacerItem>

namespace vyr {
namespace {

struct ButtonInfo {
  MessageButton Bit;
  QMessageBox::StandardButton Standard;
  const char* Caption;  // UTF-8
};

// In the order the buttons stand in the dialog's set. The captions are the
// program's own, not the toolkit's translation, so that the messages naming
// the buttons ("請按 [是] 鈕") always agree with them.
constexpr ButtonInfo kButtons[] = {
    {mbYes, QMessageBox::Yes, "是(&Y)"},
    {mbNo, QMessageBox::No, "否(&N)"},
    {mbOK, QMessageBox::Ok, "確定"},
    {mbCancel, QMessageBox::Cancel, "取消"},
    {mbRetry, QMessageBox::Retry, "重試(&R)"},
    {mbIgnore, QMessageBox::Ignore, "忽略(&I)"},
    {mbNoToAll, QMessageBox::NoToAll, "全部否(&O)"},
    {mbYesToAll, QMessageBox::YesToAll, "全部是(&A)"},
};

QMessageBox::Icon IconOf(int dialogType) {
  switch (dialogType) {
    case mtWarning: return QMessageBox::Warning;
    case mtError: return QMessageBox::Critical;
    case mtConfirmation: return QMessageBox::Question;
    default: return QMessageBox::Information;
  }
}

}  // namespace

MessageBoxDlg::MessageBoxDlg(const MessageRequest& request, QWidget* parent)
    : QMessageBox(parent), buttons_(request.Buttons) {
  setObjectName("MessageDialog");
  setIcon(IconOf(request.DialogType));
  setWindowTitle(QString::fromUtf8(DialogTypeCaption(request.DialogType)));
  setText(QString::fromStdString(request.Text).replace("\r\n", "\n"));
  for (const ButtonInfo& info : kButtons) {
    if (!(buttons_ & info.Bit)) continue;
    QPushButton* button = addButton(info.Standard);
    button->setText(QString::fromUtf8(info.Caption));
    button->setProperty("vyrAnswer", AnswerOfButton(info.Bit));
    if (AnswerOfButton(info.Bit) == DefaultAnswer(request)) setDefaultButton(button);
  }
  // A set without any known button still has to be answerable.
  if (buttons().isEmpty()) {
    QPushButton* ok = addButton(QMessageBox::Ok);
    ok->setText(QString::fromUtf8(kButtons[2].Caption));
    ok->setProperty("vyrAnswer", int(mrOk));
  }
  // A short message made a box so narrow that the window manager cut its
  // caption; QMessageBox sizes itself from its layout, so the layout gets a
  // row as wide as the caption and the title bar's buttons.
  if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
    const QString caption = windowTitle() + QStringLiteral(" — ") + QGuiApplication::applicationDisplayName();
    const int captionWidth = fontMetrics().horizontalAdvance(caption) + 120;
    grid->addItem(new QSpacerItem(captionWidth, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
  }
}

int MessageBoxDlg::Answer() const {
  if (answer_ != mrNone) return answer_;
  if (auto* button = clickedButton()) return button->property("vyrAnswer").toInt();
  return mrCancel;
}

void MessageBoxDlg::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    answer_ = EscapeAnswer(buttons_);
    done(answer_);
    return;
  }
  QMessageBox::keyPressEvent(event);
}

void MessageBoxDlg::closeEvent(QCloseEvent* event) {
  if (answer_ == mrNone && clickedButton() == nullptr) answer_ = mrCancel;
  event->accept();
  QDialog::closeEvent(event);
}

int ExecMessageBox(const MessageRequest& request, QWidget* parent) {
  MessageBoxDlg dialog(request, parent);
  // A message asked while a stay-on-top window shows (the interrupt button
  // of a long output) would open behind it, out of sight.
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->isVisible() && (window->windowFlags() & Qt::WindowStaysOnTopHint)) {
      dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
      break;
    }
  dialog.exec();
  // The keys go back to the window that asked, also where no window
  // manager hands the focus back.
  if (parent != nullptr && parent->isVisible()) parent->activateWindow();
  return dialog.Answer();
}

}  // namespace vyr
