// The environment settings dialog ("設定系統環境參數"): the system settings of
// this workstation on nine pages; OK checks and stores them, Cancel changes
// nothing.
#pragma once

#include <QDialog>

#include <map>
#include <string>

#include "shell/settings/EnvironmentSettings.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QTabWidget;

namespace vyr {

class TSetEnvironmentFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TSetEnvironmentFrm(QWidget* owner = nullptr,
                              EnvironmentContext context = CurrentEnvironmentContext());

  // The values as the controls hold them now.
  EnvironmentValues CollectValues() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void FormCreate();
  void FormShow();
  void OKBtnClick();
  void PortCBoxChange();
  // A pick button's save dialog; the chosen file's folder (or whole name)
  // goes into the edit.
  void PickFolder(QLineEdit* edit, const char* filter, bool wholeXLSName = false);
  // The EDI page's two "...": a folder chosen in the program's folder
  // picker joins the EDI folder list; the name of an EDI program chosen in
  // the open dialog joins the program list. Both dialogs start in the last
  // folder of the list.
  void PickEDIFolder();
  void PickEDIProgram();

  EnvironmentContext context_;
  EnvironmentValues shown_;
  EnvironmentOpening opening_;
  bool hostPathEdited_ = false;
  bool filled_ = false;

  QTabWidget* pages_ = nullptr;
  std::map<std::string, QCheckBox*> boxes_;  // by key
  std::map<std::string, QLineEdit*> edits_;  // by objectName
  QComboBox* displayFont_ = nullptr;
  QComboBox* port_ = nullptr;
  QComboBox* baudRate_ = nullptr;
  QComboBox* printerModel_ = nullptr;
  QComboBox* wordFontName_ = nullptr;
  QComboBox* wordFontSize_ = nullptr;
  QRadioButton* fixedColumns_[3] = {};
  QPlainTextEdit* ediPaths_ = nullptr;
  QPlainTextEdit* ediNames_ = nullptr;
};

}  // namespace vyr
