// A report definition exported to a text file and imported from one.
#include "filemgr/userreports/ui/SetFileReportFrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/OpenDialog.h"
#include "common/SaveDialog.h"
#include "common/db/FieldChecks.h"
#include "common/db/SeqNumbers.h"
#include "common/files/PathOptions.h"
#include "common/files/TextFiles.h"
#include "common/forms/ui/MKGrid.h"
#include "filemgr/userreports/ReportBandItems.h"
#include "filemgr/userreports/ReportDefinitionCommands.h"
#include "filemgr/userreports/ReportDefinitionText.h"
#include "filemgr/userreports/ReportSettingsText.h"
#include "filemgr/userreports/UserReportModel.h"
#include "filemgr/userreports/ui/AdjustFileRepFrm.h"
#include "filemgr/userreports/ui/SetFileReportInternals.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// Writes the current report to a text file and reads report definitions back from one. Both
// commands first store what is being edited through PostPending and stop if that fails, and both
// end quietly when no file is chosen. An import hands the lines of the file to
// ImportUserReportLines, then rereads the report table and moves to an imported report. The two
// dialogs share one filter text, built on first use.
const std::string& DefinitionFileFilter() {
  static const std::string filter = "文字檔[*.TXT]|*.TXT|所有檔案[*.*]|*.*"_b5;
  return filter;
}

}  // namespace

void TSetFileReportFrm::ExportBtnClick() {
  if (!HasReport() || !PostPending()) return;
  SaveDialogRequest request;
  request.Title = "選擇匯出格式的文字檔名稱"_b5;
  request.Filter = DefinitionFileFilter();
  request.InitialFolder = UserFilesFolder();
  // Suggests the report's name, so a report called SALES is offered as SALES.TXT.
  request.FileName = CurrentReportName() + ".TXT";
  std::string file = ShowSaveDialog(request);
  if (file.empty()) return;
  std::string error;
  if (!ExportUserReportFile(CurrentReportName(), file, error))
    ShowMessageBox("寫入檔案 ["_b5 + file + "] 失敗 !"_b5 + "\r\n" + error, mtError, mbOK);
}

void TSetFileReportFrm::ImportBtnClick() {
  if (!PostPending()) return;
  OpenDialogRequest request;
  request.Title = "選擇匯入格式的文字檔名稱"_b5;
  request.Filter = DefinitionFileFilter();
  request.InitialFolder = UserFilesFolder();
  request.DefaultExtension = ".TXT";
  request.FileMustExist = true;
  const std::string file = ShowOpenDialog(request).Path;
  if (file.empty()) return;
  std::vector<std::string> lines;
  if (!LoadTextLines(file, lines)) {
    ShowMessageBox("讀取檔案 ["_b5 + file + "] 失敗 !"_b5, mtError, mbOK);
    return;
  }
  const ReportImportResult result = ImportUserReportLines(lines);
  // An error does not end the import here: the result can still name reports, so the table is
  // reread either way.
  if (!result.Error.empty()) ShowMessageBox(result.Error, mtError, mbOK);
  // Chosen before Refresh, while the current row is still the old one. The last imported report
  // wins; with none imported, the current report stays.
  const std::string shown = result.Reports.empty() ? CurrentReportName() : result.Reports.back();
  reports_->Refresh();
  if (!reports_->Locate("ReportName", {Variant(shown)})) reports_->First();
  // Forgets the remembered build before ShowReport, so that a state from before the import is not
  // taken as still valid.
  lastBuild_.reset();
  FileRepMDBGrid->DataChanged();
  ShowReport();
}

}  // namespace vyr
