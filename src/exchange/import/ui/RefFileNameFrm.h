// "匯入資料的參考檔名": asks for the reference file a sheet import looks its
// values up in.
#pragma once

#include <QDialog>
#include <string>

class QLineEdit;

namespace vyr {

class TRefFileNameFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TRefFileNameFrm(QWidget* parent = nullptr);

  // The open dialog's filter before the all-files entry, and the name proposed.
  std::string Filter = "CSV File|*.csv|All File|*.*";
  void SetRefFileName(const std::string& name);
  std::string RefFileName() const;

  void OpenDataSBtnClick();

 private:
  QLineEdit* refFileName_;
};

// Shows the dialog; true with the name typed or chosen on OK.
bool AskRefFileName(const std::string& filter, std::string& name, QWidget* parent = nullptr);

// A sheet import that looks values up in a reference file asks for it here.
void InstallSheetReferenceDialog();

}  // namespace vyr
