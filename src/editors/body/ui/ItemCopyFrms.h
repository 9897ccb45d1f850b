// The line-item editor's blank-row dialog "插入及刪除空白行" and its
// copy-by-number dialog "以項次號碼拷貝".
#pragma once

#include <QDialog>

#include <array>

#include "editors/body/BodyToolHooks.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace vyr {

class TSpaceRowFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TSpaceRowFrm(QWidget* parent = nullptr);
  // The choice and counts as the dialog shows them.
  BlankRowDialog Result() const;

 private:
  // Shows the count panel of the chosen line; deleting every blank row has none.
  void ShowCountPanel();

  std::array<QRadioButton*, 4> choices_{};
  std::array<QWidget*, 3> panels_{};
  std::array<QLineEdit*, 3> counts_{};
};

class TCopyDataByNoFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TCopyDataByNoFrm(QWidget* parent = nullptr);
  // The lines in their order and the check box. A line with a first item
  // alone copies that item; a line without both numbers, or running
  // backwards, is 0 to 0.
  ItemCopyDialog Result() const;
  // Shows the lines and the check box of an earlier use.
  void Load(const ItemCopyDialog& dialog);
  // OK: an item number typed that is no number is refused with its edit
  // focused.
  void OKBtnClick();
  // Empties every edit.
  void ClearBtnClick();

  static constexpr int kLines = 12;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // First, last and copies of each line.
  std::array<std::array<QLineEdit*, 3>, kLines> lines_{};
  QCheckBox* excludeSpaceLine_;
};

// Each shows its dialog modally; OK fills the values and gives kDialogOK.
int RunSpaceRowForm(BlankRowDialog& dialog);
int RunCopyDataByNoForm(ItemCopyDialog& dialog);
// Installs the two for the editor.
void InstallItemCopyForms();

}  // namespace vyr
