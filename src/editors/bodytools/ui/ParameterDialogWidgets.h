// The controls the parameter dialogs of the line-item commands are built
// from, each named as the dialog's own control so tests find it.
#pragma once

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QString>

#include "shell/help/ui/HelpFrm.h"

namespace vyr {

inline QPushButton* ParamDlgButton(QWidget* parent, const char* caption, const char* name) {
  auto* button = new QPushButton(QString::fromUtf8(caption), parent);
  button->setObjectName(name);
  button->setAutoDefault(false);
  return button;
}

inline QLineEdit* ParamDlgEdit(QWidget* parent, const char* name, const char* text = "") {
  auto* edit = new QLineEdit(QString::fromUtf8(text), parent);
  edit->setObjectName(name);
  return edit;
}

inline QCheckBox* ParamDlgCheck(QWidget* parent, const char* caption, const char* name,
                                bool checked = false) {
  auto* box = new QCheckBox(QString::fromUtf8(caption), parent);
  box->setObjectName(name);
  box->setChecked(checked);
  return box;
}

inline QRadioButton* ParamDlgRadio(QWidget* parent, const char* caption, const char* name,
                                   bool checked = false) {
  auto* button = new QRadioButton(QString::fromUtf8(caption), parent);
  button->setObjectName(name);
  button->setChecked(checked);
  return button;
}

// F1 opens the dialog's help page; true when the key was taken.
inline bool OpenParamHelpOnF1(QKeyEvent* event, QWidget* dialog, int helpNo) {
  if (event->key() != Qt::Key_F1) return false;
  ShowHelpWindow(dialog, helpNo);
  return true;
}

inline QLabel* ParamDlgLabel(QWidget* parent, const char* caption) {
  return new QLabel(QString::fromUtf8(caption), parent);
}

}  // namespace vyr
