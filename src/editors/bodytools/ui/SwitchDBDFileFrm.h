// "開啟及關閉副檔": the eleven work-file slots, the main file in slot 0 and
// the secondary files in 1 to 10. Files are opened into and closed out of
// the slots here; OK names the slot the caller makes current.
#pragma once

#include <QDialog>

#include <array>

#include "common/Global.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vyr {

class TSwitchDBDFileFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TSwitchDBDFileFrm(QWidget* parent = nullptr);

  // The slot the caller is to make current after OK.
  int ResultSlot = 0;
  int SelectedSlot() const { return selected_; }

  void SelectSlot(int slot);
  void OpenDBDBtnClick();
  void CloseDBDBtnClick();
  void CopyEntryBtnClick();
  void OKBtnClick();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct SlotRow {
    QRadioButton* Radio = nullptr;
    QCheckBox* ReadOnly = nullptr;
    QLineEdit *Name = nullptr, *Customer = nullptr, *Note = nullptr, *Type = nullptr;
  };
  void ShowSlot(int slot);
  void TakeReadOnlySwitches();
  bool MakeSlotReady();

  std::array<SlotRow, kWorkFileSlotCount> rows_{};
  QPushButton *openBtn_, *closeBtn_, *copyBtn_, *okBtn_;
  QLabel* okLabel_;
  int selected_ = 0;
};

// Shows the window; the slot chosen on OK, -1 otherwise.
int RunSwitchDBDFileForm();

}  // namespace vyr
