// TDatabaseFrm (資料庫維護): the administrator's window over the tables
// registered in DBIndex. The upper grid lists the index; the entry chosen
// opens its table in the lower grid, browsed and edited under the user's
// rights, with the hub's tools over it.
#pragma once

#include <QDialog>
#include <memory>
#include <string>
#include <vector>

class QImage;
class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;

namespace vyr {

class Table;
class TMKGrid;

class TDatabaseFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TDatabaseFrm(QWidget* parent = nullptr);
  ~TDatabaseFrm() override;

  void FormShow();
  // Opens the table of the selected index entry in the lower pane; a table
  // that may not or cannot open leaves the pane empty with the reason shown
  // on the message strip.
  void OpenSelectedTable();
  void UpdateFirmButtons();
  void RefreshDataView();

  void NewDBSBtnClick();
  void TransferSBtnClick();
  void CompanyBtnClick();
  void CCCodeBtnClick();
  void TWCOBtnClick();
  void UNCOBtnClick();
  void FindSBtnClick();
  void SearchSBtnClick();
  void PrintSBtnClick();
  void ExportSBtnClick();
  void ReplaceSBtnClick();
  void HS2002to2007SBtnClick();
  void CharMapSBtnClick();
  void OpenFSBtnClick();
  void CloseFSBtnClick();
  void ExitSBtnClick();
  void FieldCLBoxClick();
  void WMCharMapText(const QString& text);
  void DBDataDBGridEditButtonClick(int column);
  // Lets the user choose the picture of the current row: a file that exists
  // and loads is shown and stored in ImageFileName.
  void DBaseImageDblClick();

  // The three ways the export writes the open table, in the order of the
  // save dialog's filter.
  enum class ExportKind { Csv, WorkbookAll, WorkbookVisible };
  // Writes the open table to the file; a failure is told to the user.
  bool ExportTable(const std::string& path, ExportKind kind);

  Table& IndexTable() { return *index_; }
  Table& DataTable() { return *data_; }
  const std::string& TableNameInUse() const { return tableName_; }
  const std::string& DatabaseNameInUse() const { return databaseName_; }
  bool DataEditable() const { return editable_; }

  TMKGrid* DBIndexDBGrid = nullptr;
  QWidget* DBIndexDBNavigator = nullptr;
  QLabel* EmptyIndexLabel = nullptr;
  TMKGrid* DBDataMKGrid = nullptr;
  QWidget* DBDataDBNavigator = nullptr;
  QLabel* MessagePanel = nullptr;
  QLabel* RecordLabel = nullptr;
  QWidget* FieldPanel = nullptr;
  QListWidget* FieldCLBox = nullptr;
  QWidget* ImagePanel = nullptr;
  QLabel* DBaseImage = nullptr;
  QToolButton* NewDBSBtn = nullptr;
  QToolButton* TransferSBtn = nullptr;
  QToolButton* FindSBtn = nullptr;
  QToolButton* SearchSBtn = nullptr;
  QToolButton* PrintSBtn = nullptr;
  QToolButton* ExportSBtn = nullptr;
  QToolButton* ReplaceSBtn = nullptr;
  QToolButton* HS2002to2007SBtn = nullptr;
  QToolButton* CharMapSBtn = nullptr;
  QToolButton* OpenFSBtn = nullptr;
  QToolButton* CloseFSBtn = nullptr;
  QToolButton* ExitSBtn = nullptr;
  QPushButton* CompanyBtn = nullptr;
  QPushButton* CCCodeBtn = nullptr;
  QPushButton* TWCOBtn = nullptr;
  QPushButton* UNCOBtn = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildIndexPane(QWidget* pane);
  void BuildDataPane(QWidget* pane);
  void AttachIndexEvents();
  void AttachDataEvents();
  void ShowStrip(const std::string& text);
  void CloseDataTable();
  bool PostData();
  bool PostIndex();
  void DeleteDataRow();
  void DeleteIndexRow();
  void InsertDataRow();
  // Puts the open table's row into edit state (a new row in an empty table)
  // unless it is being edited already.
  void StartDataEdit();
  void ShowRecordLabel();
  // Widens the index's text columns with the grid (FormResize).
  void FitIndexColumns();
  // The picture of the current row in the image panel (shown only for a
  // table with an ImageFileName field), sized to the panel.
  void ShowRowImage();
  void FitImage();
  // Positions the index on the entry with that FilePath (any case) and opens its table.
  void SelectIndexEntry(const std::string& filePath);
  std::vector<std::string> ColumnTitles() const;
  bool CanChangeTables() const;

  std::unique_ptr<Table> index_;
  std::unique_ptr<Table> data_;
  std::string databaseName_;
  std::string tableName_;
  std::string description_;
  bool editable_ = false;
  bool hasVanId_ = false;
  bool autoOpen_ = false;
  bool shown_ = false;
  int pendingSeq_ = -1;
  std::string lastFind_;
  std::unique_ptr<QImage> picture_;
};

}  // namespace vyr
