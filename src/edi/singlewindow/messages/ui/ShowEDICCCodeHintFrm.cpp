/*
 * Shows a regulation text in a read-only window and tells the caller whether the user wants to
 * jump to the data concerned or just leave. InstallRegulationHintForm hooks the window into
 * RegulationHintHooks, so code that raises a hint needs no knowledge of the form; it has to run
 * before the first hint is to be shown. Each call builds a new form, fills it, runs it modally and
 * returns its result code.
 */
#include "edi/singlewindow/messages/ui/ShowEDICCCodeHintFrm.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "edi/singlewindow/messages/ResultTexts.h"
#include "platform/text/render/QtText.h"

namespace vyr {

TShowEDICCCodeHintFrm::TShowEDICCCodeHintFrm(QWidget* parent) : QDialog(parent) {
  setObjectName("ShowEDICCCodeHintFrm");
  setWindowTitle(Caption("輸出入簽審規定說明"));
  resize(662, 306);
  MainPanel = new QFrame(this);
  MainPanel->setObjectName("MainPanel");
  HintMemo = new QPlainTextEdit(MainPanel);
  HintMemo->setObjectName("HintMemo");
  HintMemo->setReadOnly(true);
  // Long lines stay whole, so the text keeps its own line layout and is scrolled sideways instead.
  HintMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
  HintMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  HintMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  auto* panelLayout = new QVBoxLayout(MainPanel);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  panelLayout->addWidget(HintMemo);

  BackBtn = new QPushButton(Caption("跳至錯誤的資料處(&J)"), this);
  BackBtn->setObjectName("BackBtn");
  ExitBtn = new QPushButton(Caption("離 開(&X)"), this);
  ExitBtn->setObjectName("ExitBtn");
  // done ends the modal loop, and its code becomes the return value of exec in the hook below.
  connect(BackBtn, &QPushButton::clicked, this, [this] { done(kJump); });
  connect(ExitBtn, &QPushButton::clicked, this, [this] { done(kLeave); });

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(BackBtn);
  buttons->addStretch();
  buttons->addWidget(ExitBtn);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(MainPanel, 1);
  layout->addLayout(buttons);
  PrepareForm(this);
}

void TShowEDICCCodeHintFrm::showEvent(QShowEvent* event) {
  // Decided when the window is shown, not in the constructor, because the caller sets JumpAllowed
  // on the finished form. It must be set before exec.
  BackBtn->setVisible(JumpAllowed == 1);
  QDialog::showEvent(event);
}

void InstallRegulationHintForm() {
  InstallHook(&RegulationHintHooks::ShowHint, [](const std::string& text, bool jumpAllowed) {
    TShowEDICCCodeHintFrm form;
    form.JumpAllowed = jumpAllowed ? 1 : 0;
    form.HintMemo->setPlainText(QtFromBig5(text));
    // Closing the window leaves it as the exit button does.
    const int result = form.exec();
    return result == TShowEDICCCodeHintFrm::kJump ? result : TShowEDICCCodeHintFrm::kLeave;
  });
}

}  // namespace vyr
