// The picture library tool: the BMP pictures of a folder converted to TIF,
// or the TIF pictures back to BMP, with the folders and files it visited.
#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedLayout;
class QToolButton;

namespace vyr {

class TBMP2TIFFrm : public QDialog {
 public:
  explicit TBMP2TIFFrm(QWidget* owner = nullptr);

  QLineEdit* UserImagePathEdit = nullptr;
  QToolButton* ImagePathSBtn = nullptr;
  QRadioButton* BMP2TIFRBtn = nullptr;
  QRadioButton* TIF2BMPRBtn = nullptr;
  QCheckBox* IncludeSubdirCBox = nullptr;
  QCheckBox* DeleteBMPCBox = nullptr;
  QPlainTextEdit* DirMemo = nullptr;
  QPlainTextEdit* FileMemo = nullptr;
  QPushButton* OkBtn = nullptr;
  QPushButton* Button2 = nullptr;
  QPushButton* AbortBtn = nullptr;

  void OkBtnClick();
  void ImagePathSBtnClick();
  void AbortBtnClick() { aborted_ = true; }

 private:
  QStackedLayout* buttonStack_ = nullptr;
  bool aborted_ = false;
};

}  // namespace vyr
