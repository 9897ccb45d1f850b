// The file manager's commands that hand the chosen rows' data files to an
// output other than the printer: the senders, mail and FTP, the batch export
// and the exchange files.
#include <QDialog>

#include <exception>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/db/TableRoutines.h"
#include "common/forms/ui/MKGrid.h"
#include "edi/etrade/ui/EMailFTPFrm.h"
#include "edi/etrade/ui/XSenderFrm.h"
#include "edi/singlewindow/sender/ui/DXSenderFrm.h"
#include "filemgr/ExportFiles.h"
#include "filemgr/OpenFiles.h"
#include "filemgr/SendFiles.h"
#include "filemgr/ui/ExportOneFormDataFrm.h"
#include "filemgr/ui/FileMgrQueryFrm.h"
#include "platform/db/DataSet.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

template <typename Sender>
SenderPlace RunFileSender(QWidget* owner, const std::string& caption) {
  // Mode 4: a file handed over by the file manager.
  Sender form(owner, 4, true);
  form.ShowFileNameLabel(caption);
  SenderPlace place;
  if (form.exec() != QDialog::Accepted) return place;
  place.Picked = true;
  place.EntryNo = form.EntryTarget;
  place.ItemNo = form.ItemTarget;
  place.FieldRef = form.GotoTarget;
  place.Message = form.GotoMessage;
  return place;
}

}  // namespace

void TFileMgrQueryFrm::SendETradeOfRow() {
  PostAndCheckCurrentFile();
  const std::vector<std::string> selected = FileManagerDBGrid->SelectedRows();
  const DataSetEvents events = list_->DetachEvents();
  const SendOutcome sent = SendCurrentFileMessage(1, *list_, selected, [this](const std::string& caption) {
    return Global.UseNX101Origin ? RunFileSender<TDXSenderFrm>(this, caption)
                                 : RunFileSender<TXSenderFrm>(this, caption);
  });
  list_->RestoreEvents(events);
  if (sent.File.empty()) {
    ReopenKeepingRow();
    return;
  }
  // The sent file becomes the open one and the editors follow the place the
  // user picked among the findings; the window itself ends as by 離開, so
  // that its caller opens nothing more.
  if (!OpenFileMgrDataFile(*list_)) {
    ReopenKeepingRow();
    return;
  }
  Global.EditorSwitchToEntry = sent.Place.EntryNo;
  Global.EditorSwitchToBody = sent.Place.ItemNo;
  Global.ReportedFieldRef = sent.Place.FieldRef;
  Global.ReportedMessageKind = sent.Place.Message;
  Result = FileManagerResult{};
  reject();
}

void TFileMgrQueryFrm::MailSelectedFiles() {
  PostAndCheckCurrentFile();
  if (!DbTableExists("EMailFTP")) {
    ShowMessageBox("缺少 EMailFTP 資料庫 !"_b5, mtInformation, mbOK);
    return;
  }
  const std::vector<std::string> files =
      ExistingSelectedFiles(*list_, FileManagerDBGrid->SelectedRows(), false);
  FileManagerDBGrid->ClearSelectedRows();
  try {
    TEMailFTPFrm form(this);
    for (const std::string& file : files) form.AddFile(file);
    form.exec();
  } catch (const std::exception&) {
    // The mail window reports its own failures.
  }
}

void TFileMgrQueryFrm::ExportSelectedFiles() {
  PostAndCheckCurrentFile();
  const std::vector<std::string> files =
      ExistingSelectedFiles(*list_, FileManagerDBGrid->SelectedRows(), true);
  TExportOneFormDataFrm form(files, this);
  form.exec();
}

void TFileMgrQueryFrm::ExportSelectedAsExchange(bool asXml) {
  const DataSetEvents events = list_->DetachEvents();
  ExportSelectedAsExchangeFile(*list_, FileManagerDBGrid->SelectedRows(), asXml);
  list_->RestoreEvents(events);
}

}  // namespace vyr
