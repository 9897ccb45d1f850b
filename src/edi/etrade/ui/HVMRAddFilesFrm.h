// The extra files of a Halvar proposal: one box each for the invoice, bill
// of lading, packing list, letter of credit and permit PDF; OK copies them
// beside the proposal, the print button asks for the issued policy instead.
#pragma once

#include <QDialog>

#include <array>
#include <string>
#include <vector>

class QLineEdit;

namespace vyr {

class THVMRAddFilesFrm : public QDialog {
  Q_OBJECT

 public:
  THVMRAddFilesFrm(std::string workFolder, std::string proposalFile, QWidget* owner = nullptr);

  // Fills the boxes with the documents remembered in the data file.
  void LoadDocumentNumbers();
  void OkBtnClick();

  // The copies to send with the proposal (after OK).
  std::vector<std::string> ExtraFiles;
  // The request the send writes, by the proposal's change kind
  // (HalvarRequestKindOf).
  int RequestKind = 0;

 private:
  void ChooseFile(std::size_t box);

  std::string workFolder_, proposalFile_;
  std::array<QLineEdit*, 5> boxes_{};
};

// Installs the form as the sender's choice of a Halvar proposal's extra
// files.
void InstallHalvarFilesForm();

}  // namespace vyr
