// TJRWDataFrm, "匯出資料至資料庫": registered data files chosen in the file
// list exported through the header and item formats of the export to outside
// databases, by the default formats or those ticked in the choice dialog,
// each target optionally copied into a workbook, and the files produced
// handed to the mail and FTP window ("匯出後外傳").
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "exchange/dbexport/DbExportFormatRun.h"
#include "filemgr/ui/FileManagerBodyFrm.h"

class QAction;
class QToolButton;

namespace vyr {

class TJRWDataFrm : public TFileManagerBodyFrm {
  Q_OBJECT

 public:
  explicit TJRWDataFrm(QWidget* owner = nullptr);
  ~TJRWDataFrm() override;

  // The run behind both buttons; false only when no data file is chosen.
  bool RunExport();
  void OKBtnClick();
  void ExportBtnClick();
  void OpenDBSBtnClick(bool items);
  void EditDBSBtnClick(bool items);
  void EditExpFormSBtnClick(bool items);
  // The target names of the default formats, as shown before a run.
  void ShowDefaultTargets();
  // Lists the registry (0), the query file (1) or the registry of a
  // moved-files folder (2, asked for) and lists again.
  void SetListSource(int source);
  int ListSource() const { return listSource_; }

  // The choice dialog: the header and item codes ticked; false on 取消.
  // Replaced by tests; by default TJRWSelectionFrm.
  std::function<bool(bool header, bool items, std::vector<std::string>& headerCodes,
                     std::vector<std::string>& itemCodes)>
      ChooseFormats;
  // The mail and FTP window given the files to send; by default TEMailFTPFrm.
  std::function<void(const std::vector<std::string>& files)> SendFiles;
  // The moved-files folder typed into the input box, starting from start;
  // false on the box's cancel. Replaced by tests.
  std::function<bool(const std::string& start, std::string& folder)> AskMoveFolder;
  // Reads a data file into the load folder; empty: the data-file reader.
  DbExportFileLoader LoadDataFile;

  // The last run: per format its target, its workbook (empty without an
  // Excel step or when it wrote none) and what it reported.
  std::vector<std::string> HeaderTargets, HeaderWorkbooks, ItemTargets, ItemWorkbooks;
  std::vector<DbExportFormatResult> Results;

  QLineEdit *JRWPathEdit = nullptr, *JRBPathEdit = nullptr;
  QToolButton *OpenEntryDBSBtn = nullptr, *OpenBodyDBSBtn = nullptr, *EditEntrySBtn = nullptr,
              *EditBodySBtn = nullptr, *EditExpFormSBtn = nullptr, *EditExpBodySBtn = nullptr;
  QPushButton *OKBtn = nullptr, *ExportBtn = nullptr, *ExitBtn = nullptr;
  QLabel* ShowPanel = nullptr;
  QAction *FileManagerMenuItem = nullptr, *FileBakMenuItem = nullptr, *MoveFileMenuItem = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  // Leaving the declaration-date filter with another date names the default
  // targets again when their names hold the declaration date.
  bool eventFilter(QObject* object, QEvent* event) override;
  void FileManagerQueryAfterOpen() override;

 private:
  bool ItemControlsShown() const;
  // The target name of a format for the data file, with the declaration date
  // of the list's filter; empty when none can be given. With a registry row
  // (a name for a run, not a preview) that data file's header is read into
  // the work folder Source and fills the name's tokens.
  std::string TargetFor(bool items, int index, const std::string& dataFileName,
                        const DbExportFileRow* file = nullptr) const;
  // The registry row under the list's cursor; false when there is none.
  bool CurrentFileRow(DbExportFileRow& row);
  // The default targets named again after the declaration date changed.
  void DeclarationDateChanged();
  void RunFormat(bool items, int index, const std::string& target, const std::vector<DbExportFileRow>& files);
  // The workbook step after a format; the workbook written, or empty.
  std::string ExportTargetToExcel(const TExportDBaseEntry& format, const DbExportFormatResult& run,
                                  const std::vector<DbExportFileRow>& files);
  void ShowRunReport();

  int listSource_ = 0;
  bool queryFileWas_ = false;
  bool prepared_ = false;
  bool hasItemTable_ = true;
  DbExportLogin login_;
  std::string dateAtEntry_;
};

}  // namespace vyr
