// TDataToolFrm, "資料檔維護": header entries of one data file and the item and
// packing rows of others brought into the loaded data file, which is saved
// and its registry row refreshed.
#pragma once

#include <QDialog>

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace vyr {

class TDataToolFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TDataToolFrm(QWidget* owner = nullptr);

  void OKBBtnClick();
  void ResetBBtnClick();
  // Completes the text of an edit into a data-file path and checks it.
  void DataEditExit(QLineEdit* edit);
  void DataSBtnClick(QLineEdit* edit);
  void AddOneSBtnClick();

  QLabel* TitleLabel = nullptr;
  QLineEdit* EntryEdit = nullptr;
  std::array<QLineEdit*, 5> IDataEdits{};
  QCheckBox *EntryCBox = nullptr, *ClearEntryCBox = nullptr, *DefineCBox = nullptr, *SetOKDateCBox = nullptr;
  QCheckBox *ItemCBox = nullptr, *PackingCBox = nullptr, *ClearBodyCBox = nullptr;
  QPlainTextEdit* OthersMemo = nullptr;
  QWidget* OthersPanel = nullptr;
  QPushButton *OKBBtn = nullptr, *ResetBBtn = nullptr, *CancelBBtn = nullptr, *AdvanceBitBtn = nullptr;
  QPushButton *AddSBtn = nullptr, *AddOneSBtn = nullptr, *ClearSBtn = nullptr, *CloseSBtn = nullptr;

 protected:
  bool eventFilter(QObject* object, QEvent* event) override;
};

// Opens the window on the loaded data file; true when it ran and saved.
bool ShowDataToolForm(QWidget* owner);

}  // namespace vyr
