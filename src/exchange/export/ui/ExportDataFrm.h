// The data export form ("資料匯出"): the kind of export, the format list and
// its catalogue, the output name, several data files into one, the extra
// files sent with an export and the four send buttons. The runs themselves
// are the export service's.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

#include "exchange/export/ExportService.h"
#include "exchange/export/ExtraFiles.h"
#include "print/dialogs/PrintableForms.h"

class QCheckBox;
class QComboBox;
class QEvent;
class QKeyEvent;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QWidget;

namespace vyr {

class TExportDataFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TExportDataFrm(QWidget* parent = nullptr);
  ~TExportDataFrm() override;

  ExportService& Service() { return service_; }

  void FileRBtnClick();
  void FlatRBtnClick();
  void TableRBtnClick();
  void DBaseRBtnClick();
  void ExportMsgCBoxClick(int index);
  // True when the chosen format wrote its file in this run.
  bool ExportDataSBtnClick(bool interactive);
  void ShowBtnClick();
  void SaveAsSBtnClick();
  void AddSBtnClick();
  void CgangeFilePathSBtnClick();
  void MsgEditSBtnClick();
  void ExportBitBtnClick();
  void ImportBitBtnClick();
  void PrtBitBtnClick();
  void EDIResultSBtnClick();
  // The catalogue grid: a new row, the row posted, the row deleted.
  void InsertFormatRow();
  bool PostFormatRow();
  // The navigator's cancel: the row being changed or inserted is dropped.
  void CancelFormatRow();
  void DeleteFormatRow();
  // Several data files into one.
  void Many2OneSBtnClick();
  void AddBtnClick();
  void DelSelBtnClick();
  void CloseBtnClick();
  // The extra files and the sends.
  void AddOneSBtnClick();
  void AddOneBtnClick();
  void DelOneBtnClick();
  void CloseAddOneBtnClick();
  void MailXMLBtnClick();
  void MailTextBtnClick();
  void MailDBDBtnClick();
  void MailFileBtnClick();
  std::vector<std::string> ExtraFiles() const;
  void SetExtraFiles(const std::vector<std::string>& files);
  // The ellipsis button of the catalogue's FilePath (2) or DTXName (4)
  // column on the current row.
  void ExportMsgDBGridEditButtonClick(int column);
  // A letter typed in the master or sub-form grid: its search text grows and
  // the grid moves to the first form name that begins with it.
  void FormGridKeyTyped(bool subForm, const QString& text);

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void FillFormatList();
  void FillCatalogueGrid();
  void ShowFileName();
  void TakeFileName();
  void FillFormGrids();
  void FillSubForms();
  std::string FormList() const;
  bool ExportFormOutput();
  ExtraFileChoice ExtraChoice() const;
  bool PrepareExtras(const std::string& fileToSend);
  void SendFiles(const std::string& fileToSend, bool withExtras);
  void SendExchangeForm(bool xml);
  void ShowListPanels(bool manyFiles, bool extraFiles);
  ExportFormatRow GridRow(int row) const;
  bool PostGridRow(int row);
  void ShowEllipsisButtons();
  void UpdateFormatTextButton();
  bool FormGridFocusKey(const QKeyEvent* event);
  void PrintTemplateFile(const std::string& file);

  ExportService service_;
  bool shown_ = false;
  std::string catalogueCode_;  // the code of the grid row when it was entered
  std::string extraFolder_;
  std::vector<PrintableForm> forms_;
  std::vector<PrintableForm> subForms_;
  std::string unpackedLibrary_;
  bool subFormActive_ = false;
  bool gridEdited_ = false;  // a cell of the current catalogue row was changed
  std::string formSearch_, subFormSearch_;

  QRadioButton *FileRBtn = nullptr, *FlatRBtn = nullptr, *TableRBtn = nullptr, *DBaseRBtn = nullptr;
  QComboBox* ExportMsgCBox = nullptr;
  QLineEdit* FileNameEdit = nullptr;
  QPushButton *MsgEditSBtn = nullptr, *AddSBtn = nullptr, *SaveAsSBtn = nullptr, *EDIResultSBtn = nullptr;
  QPushButton *Many2OneSBtn = nullptr, *AddOneSBtn = nullptr;
  QWidget *FilePanel = nullptr, *ExportPanel = nullptr, *TablePanel = nullptr;
  QTableWidget* ExportMsgDBGrid = nullptr;
  QPushButton *CgangeFilePathSBtn = nullptr, *EditBitBtn = nullptr, *ExportBitBtn = nullptr,
              *ImportBitBtn = nullptr, *PrtBitBtn = nullptr;
  QWidget* Many2OnePanel = nullptr;
  QListWidget* FileNameLBox = nullptr;
  QWidget* ExtraFilePanel = nullptr;
  QListWidget* AddOneListBox = nullptr;
  QCheckBox *RenameExtraFileCBox = nullptr, *KeepOriginalFileCBox = nullptr;
  QTableWidget *FormDBGrid = nullptr, *SubFormDBGrid = nullptr;
  QPushButton *MailXMLBtn = nullptr, *MailTextBtn = nullptr, *MailDBDBtn = nullptr, *MailFileBtn = nullptr;
  QPushButton *ShowBtn = nullptr, *ExportBtn = nullptr, *ExitBtn = nullptr;
};

}  // namespace vyr
