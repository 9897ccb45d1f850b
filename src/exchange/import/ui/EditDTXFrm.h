// The catalogue of conversion tables ("設定匯入資料轉換表"): the rows of table
// Transfer the user may use, edited one at a time in the fields under the
// list; OK hands the current row's operator and short name to the caller.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "exchange/import/dispatch/FormImport.h"

class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace vyr {

class TEditDTXFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TEditDTXFrm(QWidget* parent = nullptr);

  // The row chosen with OK (empty when the catalogue has none).
  std::string ChosenOPName, ChosenShortName;

  // A new row in the fields, for all clerks or the user's own.
  void InsertBtnClick();
  // Writes the fields; false when refused (the reason shown).
  bool PostBtnClick();
  void DeleteBtnClick();
  // Drops what was typed into the fields: the row as stored shows again.
  void CancelBtnClick();
  void OKBtnClick();
  void FilePathSBtnClick();
  void DataPathSBtnClick();
  // The tree editor on the row's conversion table (an XML one).
  void EditXMLSBtnClick();
  void PreviewXMLSBtnClick();
  // Renames the folder of the conversion tables, or of the data files, in
  // every row the user may change.
  void ChangeDTXDirSBtnClick();
  void ChangeDataDirSBtnClick();
  // Copies another conversion table into a new file, which the row takes
  // and the text editor opens.
  void CopyFileBitBtnClick();
  // Writes a new conversion table with its head lines where the user says
  // and opens it for editing.
  void NewFileBitBtnClick();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FillRows(const std::string& opName, const std::string& shortName);
  void ShowCurrentRow();
  bool FieldsChanged() const;
  TransferEntry FieldsRow() const;
  // The XML buttons show for rows whose data files are XML.
  void ShowXmlButtons();
  // Writes a changed row before a tool works on the catalogue.
  bool PostPendingEdit();
  void ChangeFolder(const char* field, const std::string& note, const std::string& oldFolder);

  std::vector<TransferEntry> rows_;
  // The key of the row in the fields; an empty short name: a new row.
  std::string editOPName_, editShortName_;
  TransferEntry shown_;
  QTableWidget* grid_;
  QLabel* hint_;
  QComboBox* opName_;
  QLineEdit* shortName_;
  QLineEdit* filePath_;
  QLineEdit* extName_;
  QLineEdit* dataPath_;
  QWidget* editXml_;
  QWidget* previewXml_;
};

// Installs the catalogue as the conversion-table editor that the default
// settings form opens.
void InstallConversionTableCatalogue();

}  // namespace vyr
