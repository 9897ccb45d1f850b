// "預覽 XML 檔": shows an XML data file as indented text in the encoding
// the user picks, and saves what it shows.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "exchange/import/xml/XmlPreview.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace vyr {

class TPreviewXMLFrm : public QDialog {
  Q_OBJECT

 public:
  // startFolder: where the file dialogs begin.
  explicit TPreviewXMLFrm(const std::string& startFolder, QWidget* parent = nullptr);

  void SelectXMLFileSBtnClick();
  void ReadBtnClick();
  void SaveBtnClick();

 private:
  XmlPreviewEncoding ChosenEncoding() const;

  std::string startFolder_;
  std::string savedText_;
  QLineEdit* fileName_;
  QRadioButton* ascii_;
  QRadioButton* utf8_;
  QRadioButton* utf16LE_;
  QRadioButton* utf16BE_;
  QPlainTextEdit* memo_;
  QPushButton* readBtn_;
  QPushButton* saveBtn_;
};

}  // namespace vyr
