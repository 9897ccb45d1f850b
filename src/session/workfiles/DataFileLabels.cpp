/*
 * Works out the data-file band and the two lock entries from Global and stores them in
 * MainWindowState. ShowDataFileState judges by the name label, so the label has to be set before
 * it is called, as FollowOpenDataFile does.
 */
#include "session/workfiles/DataFileLabels.h"

#include "common/Global.h"
#include "common/datafile/DataFilePaths.h"
#include "common/text/Wording.h"
#include "platform/text/TextCodec.h"
#include "session/MainWindowState.h"

namespace vyr {

using namespace literals;

void ShowIETypeLabel(MainWindowState& state) {
  // Fills DataIEType itself, not just the caption: with IEType "E" an empty type is "E" for later
  // readers too.
  if (Global.DataIEType.empty()) Global.DataIEType = Global.IEType;
  const std::string& type = Global.DataIEType;
  std::string wording = "不詳"_b5;
  if (type == "I") wording = "進口"_b5;
  if (type == "E") wording = "出口"_b5;
  if (type == "T") wording = "轉運"_b5;
  if (type == "X") wording = "快遞"_b5;
  state.ImportExportLabel = "[" + LocalizeWording(wording) + "]";
}

void ShowDataFileState(MainWindowState& state) {
  state.DataFileReadOnlyShown = !state.DataNameLabel.empty() && Global.DataFileReadOnly &&
                                Global.MainReadOnlyColor != Global.MainTitleFontColor;
}

void FollowOpenDataFile(MainWindowState& state, const std::string& openBefore) {
  if (Global.OpenDataPath.empty() || Global.OpenDataPath == openBefore) return;
  // Moves the band only while it still names the earlier file: for an openBefore ending in
  // "A1.DBD" the label must be "A1". A label that names something else is left alone.
  if (state.DataNameLabel != RemoveFileExt(NameOfPath(openBefore))) return;
  state.DataNameLabel = Global.OpenDataBareName;
  ShowDataFileState(state);
  ShowIETypeLabel(state);
}

void UpdateLockMenus(MainWindowState& state) {
  MainEntryState& lockFile = state.Entry("MenuLockFile");
  if (Global.LockedByUser) {
    lockFile.Caption = LocalizeWording("解除鎖住檔案"_b5);
    lockFile.Enabled = Global.OPName == Global.DataLoginUser || Global.Supervisor;
  } else {
    lockFile.Caption = LocalizeWording("鎖住檔案"_b5);
    lockFile.Enabled = true;
  }
  MainEntryState& lockEDI = state.Entry("MenuLockEDI");
  lockEDI.Visible = Global.LockedByEDI;
  lockEDI.Enabled = Global.CanEDI;
}

}  // namespace vyr
