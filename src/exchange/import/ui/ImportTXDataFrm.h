// The data-import window: a conversion table from the catalogue, one or more
// source files, and per kind of table whether it is imported and emptied
// first; OK imports into the open data file and saves it.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "exchange/import/dispatch/FormImport.h"

class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLabel;
class QProgressBar;
class QPushButton;

namespace vyr {

class TImportTXDataFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TImportTXDataFrm(QWidget* parent = nullptr);

  // The import of OK; false when it stopped (the reason shown).
  bool OKBtnClick();
  void OpenDataSBtnClick();
  // Opens the catalogue of conversion tables; its OK selects the row chosen there.
  void OpenSysSBtnClick();
  void TransferCBoxClick();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ImportAndClose();
  void FillTransferList(const std::string& opName = {}, const std::string& shortName = {});
  const TransferEntry* ChosenEntry() const;
  std::vector<std::string> ChosenSources() const;

  std::vector<TransferEntry> entries_;
  QComboBox* transfer_;
  QLabel* hint_;
  QComboBox* sources_;
  QPushButton* okBtn_;
  QPushButton* oBtn_;
  std::vector<QCheckBox*> importBoxes_;
  std::vector<QCheckBox*> emptyBoxes_;
  std::vector<QProgressBar*> bars_;
};

}  // namespace vyr
