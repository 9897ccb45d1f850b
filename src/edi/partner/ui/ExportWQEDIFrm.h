// "匯出 WQEDI 格式": the shipper's EDI 210, 214 and 310 files of the open
// data file, one row per message with its folder, and the findings of a
// failed export in a message area that opens below the rows.
#pragma once

#include <QDialog>

#include <array>
#include <string>
#include <vector>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace vyr {

class TExportWQEDIFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TExportWQEDIFrm(QWidget* parent = nullptr);

  void FormShow();
  // The export, edit and folder buttons of the row of the message (210, 214, 310).
  void ExptBitBtnClick(int message);
  void EditEDIBitBtnClick(int message);
  void ExptPathSBtnClick(int message);
  void ExitBitBtnClick();
  void SaveSBtnClick();
  void ExitSBtnClick();
  bool MessageAreaOpen() const { return messageAreaOpen_; }
  const std::string& LastTimeStamp() const { return timeStamp_; }

  std::array<QLineEdit*, 3> ExptPathEdit{};
  std::array<QToolButton*, 3> ExptPathSBtn{};
  std::array<QPushButton*, 3> ExptBitBtn{};
  std::array<QPushButton*, 3> EditEDIBitBtn{};
  QCheckBox* OKDateCBox = nullptr;
  QPushButton* ExitBitBtn = nullptr;
  QWidget* MsgPanel = nullptr;
  QPlainTextEdit* MsgMemo = nullptr;
  QPushButton* SaveSBtn = nullptr;
  QPushButton* ExitSBtn = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void OpenMessageArea(bool open);
  static int RowOf(int message);

  std::string timeStamp_;
  std::vector<std::string> messages_;
  bool messageAreaOpen_ = false;
  bool shown_ = false;
};

// The window for the open data file, modal.
void OpenWQEDIExport();

}  // namespace vyr
