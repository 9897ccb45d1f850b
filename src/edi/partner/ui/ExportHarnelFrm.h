// "匯出Harnel SO 資料檔": the shipping line's manifest of the open data file
// written into a chosen folder, checked, previewed on request, mailed with
// its PDF and uploaded to the line's FTP account.
#pragma once

#include <QDialog>

#include <string>

class QLineEdit;
class QPushButton;
class QToolButton;

namespace vyr {

class TExportHarnelFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TExportHarnelFrm(QWidget* parent = nullptr);

  void FormCreate();
  // preview: the text is shown first and sent only when confirmed there.
  void ExportBitBtnClick(bool preview);
  void ExitBitBtnClick();
  void SetAccountIDPSWSBtnClick();
  void TextSrcSBtnClick();

  QLineEdit* ExportDirEdit = nullptr;
  QLineEdit* ExportTextEdit = nullptr;
  QToolButton* TextSrcSBtn = nullptr;
  QToolButton* SetAccountIDPSWSBtn = nullptr;
  QPushButton* ExportBitBtn = nullptr;
  QPushButton* PreviewBitBtn = nullptr;
  QPushButton* ExitBitBtn = nullptr;
};

}  // namespace vyr
