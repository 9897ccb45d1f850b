// The extra files of a Sovett loading order: the XML and its PDF first
// (they cannot be removed), then the files the user adds; OK copies the
// extra files beside the XML and remembers them for the next send.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QListWidget;

namespace vyr {

class TSVTAddFilesFrm : public QDialog {
  Q_OBJECT

 public:
  TSVTAddFilesFrm(std::string workFolder, const std::vector<std::string>& files, QWidget* owner = nullptr);

  void AddOneBtnClick();
  void DelOneBtnClick();
  void DeleteAllFilesSBtnClick();
  void OkBtnClick();
  // Adds the remembered files of the data file that exist.
  void LoadAttachedFiles();

  // Every file to upload, in order (the copies after OK).
  std::vector<std::string> Files;

 private:
  void Refill();

  std::string workFolder_;
  QListWidget* addOneListBox_;
};

// Installs the form as the sender's choice of a loading order's extra files.
void InstallSovettFilesForm();

}  // namespace vyr
