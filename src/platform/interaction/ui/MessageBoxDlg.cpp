#include "platform/interaction/ui/MessageBoxDlg.h"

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
};

// In the order the buttons stand in the dialog's set.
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
    button->setProperty("vyrAnswer", AnswerOfButton(info.Bit));
    if (AnswerOfButton(info.Bit) == DefaultAnswer(request)) setDefaultButton(button);
  }
  // A set without any known button still has to be answerable.
  if (buttons().isEmpty()) addButton(QMessageBox::Ok)->setProperty("vyrAnswer", int(mrOk));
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
  dialog.exec();
  // The keys go back to the window that asked, also where no window
  // manager hands the focus back.
  if (parent != nullptr && parent->isVisible()) parent->activateWindow();
  return dialog.Answer();
}

}  // namespace vyr
