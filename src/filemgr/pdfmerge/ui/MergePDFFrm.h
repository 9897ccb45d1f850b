// TMergePDFFrm ("合併 PDF 檔"): the PDF files of a list, in the order the
// user arranges by dragging, joined into one file; the parts may be deleted
// after a merge that wrote the result.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QCheckBox;
class QLineEdit;
class QListWidget;

namespace vyr {

class TMergePDFFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TMergePDFFrm(QWidget* owner = nullptr);

  // The listed paths in their order; adding keeps one entry per path.
  std::vector<std::string> Files() const;
  void AddFiles(const std::vector<std::string>& paths);
  void SetDeleteParts(bool on);
  void SetOutputFile(const std::string& path);

  void AddOneBtnClick();
  void DelOneBtnClick();
  void DisableSBtnClick();
  void SaveAsSBtnClick();
  void OKBtnClick();

 private:
  QListWidget* AddOneListBox = nullptr;
  QLineEdit* FileNameEdit = nullptr;
  QCheckBox* DeleteOnePDFCBox = nullptr;
  std::string startFolder_;
};

// Opens the window with files listed (none: empty) and the delete option as
// given, modally.
void ShowMergePDFForm(const std::vector<std::string>& files, bool deleteParts, QWidget* owner);

}  // namespace vyr
