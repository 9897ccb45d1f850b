// The master-form and data-file entries of the main window: each runs its
// routine on the window's state and draws the result.
#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/CurrentDataFile.h"
#include "common/datafile/DataFilePaths.h"
#include "common/text/Wording.h"
#include "edi/etrade/ui/XReaderFrm.h"
#include "edi/etrade/ui/XSenderFrm.h"
#include "edi/singlewindow/replies/SingleWindowReplyPass.h"
#include "edi/singlewindow/sender/ui/DXSenderFrm.h"
#include "editors/bodytools/ui/CondenseFrm.h"
#include "editors/entry/dialogs/CheckResultViewer.h"
#include "editors/entry/dialogs/ui/ETradeViwerFrm.h"
#include "filemgr/tools/ui/DataToolFrm.h"
#include "mainwindow/MainCommands.h"
#include "mainwindow/ui/VYRFrm.h"
#include "platform/text/TextCodec.h"
#include "print/dialogs/ui/PrintForm.h"
#include "print/dialogs/ui/PurePrintForm.h"
#include "session/workfiles/DataFileCommands.h"
#include "session/workfiles/DataFileLabels.h"
#include "session/workfiles/DefaultWork.h"
#include "session/workfiles/MasterForms.h"
#include "session/workfiles/RecentFiles.h"
#include "session/workfiles/SaveAs.h"
#include "shell/settings/ui/SetDefaultFrm.h"

namespace vyr {

using namespace vyr::literals;

bool TVYRFrm::RequireMasterForm(bool warn) { return vyr::RequireMasterForm(state_, warn); }

bool TVYRFrm::RequireDataFile(bool warn) { return vyr::RequireDataFile(state_, warn); }

void TVYRFrm::MenuLoadTableClick() {
  Run([](MainWindowState& state) { vyr::MenuLoadTableClick(state); });
}

void TVYRFrm::MenuEditBodyClick() {
  Run([](MainWindowState& state) { vyr::MenuEditBodyClick(state); });
}

void TVYRFrm::MenuEditEntryClick() {
  Run([](MainWindowState& state) { vyr::MenuEditEntryClick(state); });
}

void TVYRFrm::MenuEditClick() {
  Run([](MainWindowState& state) { vyr::MenuEditClick(state); });
}

void TVYRFrm::MenuLoadDataClick() {
  Run([](MainWindowState& state) { vyr::MenuLoadDataClick(state); });
}

void TVYRFrm::MenuSaveDataClick() {
  Run([](MainWindowState& state) { vyr::MenuSaveDataClick(state); });
}

void TVYRFrm::MenuSaveAsClick() {
  Run([](MainWindowState& state) { vyr::MenuSaveAsClick(state); });
}

void TVYRFrm::MenuCloseFileClick() {
  Run([](MainWindowState& state) { vyr::MenuCloseFileClick(state); });
}

void TVYRFrm::RecentFileClick(int tag) {
  Run([tag](MainWindowState& state) { RecentFile1Click(state, tag); });
}

void TVYRFrm::MenuImportClick() {
  Run([](MainWindowState& state) { vyr::MenuImportClick(state); });
}

void TVYRFrm::MenuExportClick() {
  Run([](MainWindowState& state) { vyr::MenuExportClick(state); });
}

// The highlighted button loses its colours first: the profile switch may
// move the highlight elsewhere.
void TVYRFrm::ImportExportLabelClick() {
  ApplyMainColours();
  Run([](MainWindowState& state) { vyr::ImportExportLabelClick(state); });
}

// After OK the data file of the settings is the current one again, and the
// band shows the master form and data file they name.
void TVYRFrm::MenuSetDefaultClick() {
  TSetDefaultFrm form(this);
  if (form.exec() != QDialog::Accepted) return;
  Run([](MainWindowState& state) {
    if (!Global.OpenDataPath.empty()) SetCurrentDBDFile(Global.OpenDataPath);
    state.TableNameLabel = NameOfPath(Global.MasterFormFile);
    state.DataNameLabel = Global.OpenDataBareName;
    ShowIETypeLabel(state);
  });
}

// The condensed list of the open data file, built from its items; it needs
// the right to change data, a master form and a data file.
void TVYRFrm::ReduceMapClick() {
  if (!Global.CanUpdate) {
    ShowMessageBox(CommandUnavailableText(HandlerCaption("ReduceMapClick"), true), mtInformation, mbOK);
    return;
  }
  if (Global.MasterFormFile.empty() || Global.OpenDataName.empty()) {
    ShowMessageBox(LocalizeWording("請先載入表單及資料檔 !"_b5), mtInformation, mbOK);
    return;
  }
  TCondenseFrm form(this);
  form.exec();
}

// F8: the sender on the open data file: the single-window sender when the
// master form sends certificates of origin as NX101, else the
// trade-facilitation sender. A data file the sender names on OK becomes the
// open data file, and the editors open at the place it reports.
void TVYRFrm::eTradeSenderClick() {
  if (!RequireMasterForm(true)) return;
  const auto runSender = [this](auto& form) {
    const int result = form.exec();
    if (result == QDialog::Accepted && !form.ReturnedFile.empty()) {
      const std::string file = form.ReturnedFile;
      Run([file](MainWindowState& state) { SwitchToDataFile(state, file); });
    }
    FollowReportedPlace(form.EntryTarget, form.ItemTarget, form.GotoTarget, form.GotoMessage);
  };
  if (Global.UseNX101Origin) {
    TDXSenderFrm form(this, 3, RequireDataFile(false));
    runSender(form);
  } else {
    TXSenderFrm form(this, 3, RequireDataFile(false));
    runSender(form);
  }
}

// The editors open at the place a finding names: the header first, then the
// items.
void TVYRFrm::FollowReportedPlace(int entryNo, int itemNo, const std::string& fieldRef,
                                  const std::string& messageKind) {
  if (entryNo <= 0 && itemNo <= 0) return;
  Global.EditorSwitchToEntry = entryNo;
  Global.EditorSwitchToBody = itemNo;
  Global.ReportedFieldRef = fieldRef;
  Global.ReportedMessageKind = messageKind;
  RunMainCommand(-1, entryNo > 0 ? 'U' : 'I');
}

// Shift+F8: the latest check's findings again; the editors open at the one
// picked.
void TVYRFrm::eTradeViewerClick() {
  if (!RequireMasterForm(true)) return;
  const DXSenderOutcome outcome = RunTradeCheckViewer(kCheckViewerFromMainWindow, this);
  if (outcome.ModalResult == mrYes)
    FollowReportedPlace(outcome.JumpEntryNo, outcome.JumpItemNo, outcome.JumpFieldRef, outcome.JumpMode);
}

// Ctrl+F8: the trade-facilitation reply window, or the single-window one when
// certificates go through the single window; a data file it names on OK
// becomes the open data file.
void TVYRFrm::eTradeReaderClick() {
  if (Global.UseNX101Origin) {
    const std::string file = OpenSingleWindowReplies();
    if (!file.empty()) Run([file](MainWindowState& state) { SwitchToDataFile(state, file); });
    return;
  }
  TXReaderFrm form(this);
  if (form.exec() == QDialog::Accepted && !form.ReturnedFile.empty()) {
    const std::string file = form.ReturnedFile;
    Run([file](MainWindowState& state) { SwitchToDataFile(state, file); });
  }
}

// P: the print-forms dialog on the open data file. The older form picker
// (UseNormalPrevFrm) comes with its own tool; until then this dialog serves.
void TVYRFrm::MenuPrintClick() {
  if (!RequireDataFile(true)) return;
  if (Global.UseNormalPrevFrm) {
    TPurePrintForm form(this);
    form.exec();
    return;
  }
  TPrintForm form(this);
  form.exec();
}

void TVYRFrm::MenuDataClick() {
  if (!Global.CanUpdate || !RequireDataFile(true)) return;
  ShowDataToolForm(this);
}

}  // namespace vyr
