/*
 * Builds the hidden log area and hands back pointers to its parts; filling the text, connecting
 * the two buttons and showing the panel are left to the caller.
 */
#include "edi/partner/ui/EDILogPanel.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include "common/forms/ui/WordingCaption.h"

namespace vyr {

// The returned struct owns nothing: the panel is a child of parent, which deletes it.
EDILogPanel BuildEDILogPanel(QWidget* parent, const char* saveCaption, const char* exitCaption) {
  EDILogPanel log;
  log.MsgPanel = new QWidget(parent);
  log.MsgPanel->setObjectName("MsgPanel");
  auto* area = new QVBoxLayout(log.MsgPanel);
  area->setContentsMargins(0, 0, 0, 0);
  log.MsgMemo = new QPlainTextEdit(log.MsgPanel);
  log.MsgMemo->setObjectName("MsgMemo");
  log.MsgMemo->setReadOnly(true);
  area->addWidget(log.MsgMemo, 1);
  auto* buttons = new QHBoxLayout;
  log.SaveSBtn = CaptionButton(log.MsgPanel, "SaveSBtn", saveCaption, false);
  log.ExitSBtn = CaptionButton(log.MsgPanel, "ExitSBtn", exitCaption, false);
  buttons->addStretch(1);
  buttons->addWidget(log.SaveSBtn);
  buttons->addWidget(log.ExitSBtn);
  area->addLayout(buttons);
  // An explicit hide keeps the panel closed when its parent window is shown later.
  log.MsgPanel->hide();
  return log;
}

}  // namespace vyr
