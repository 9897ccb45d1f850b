/*
 * Carries customs responses into registry rows and, when the setting is on, into their data files.
 * FileToolDoGetEDIInformation filters the selected rows, looks up each response, and posts only
 * rows that change. StoreReleaseInDataFile then takes the same values through a work folder and
 * saves the file.
 */
#include "filemgr/EDIStatusRefresh.h"

#include "common/Global.h"
#include "common/datafile/CurrentDataFile.h"
#include "common/datafile/DataFileHooks.h"
#include "common/datafile/DataFilePaths.h"
#include "common/datafile/WorkFolders.h"
#include "common/files/FileHelpers.h"
#include "common/messages/CustomsResponses.h"
#include "filemgr/RowEdits.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/system/Clock.h"
#include "platform/text/Big5.h"

namespace vyr {

namespace {

// Turns a null date into 0, so it compares equal to a response without a release date.
TDateTime StoredDateOrZero(Field& field) { return field.IsNull() ? 0 : field.AsDateTime(); }

}  // namespace

void StoreReleaseInDataFile(const std::string& folder, const std::string& name, const std::string& appWay,
                            TDateTime released, const std::string& callerTag) {
  const std::string path = DBDFilePathOf(AddPathBackslash(folder), name);
  // The file open in the current slot is changed in its own work folder, so its work tables and
  // the saved file agree.
  if (IsSlotDataFile(folder, name, Global.CurrentSlot)) {
    if (!StoreEntryRocDate(Global.WorkDataPath, appWay, released)) return;
    Global.SaveOriginTag = callerTag + "-1";
    WriteDBDFile(Global.WorkDataPath, path, false, true, false, false, false, true);
    return;
  }
  const std::string work = Global.WorkSourcePath;
  PrepareWorkFolder(work);
  // Each step needs the one before it, and the save runs only if all succeed, so a failed read
  // never overwrites the data file.
  if (MakeWorkTables(work, false, false) && ReadDBDToFolder(path, work, false, false) &&
      StoreEntryRocDate(work, appWay, released)) {
    Global.SaveOriginTag = callerTag + "-2";
    SaveFolderToDBD(work, path, false, true, false, false, false, true);
  }
  PrepareWorkFolder(work);
}

int FileToolDoGetEDIInformation(int mode, DataSet& rows, const std::vector<std::string>& selected) {
  int changed = 0;
  rows.DisableControls();
  for (const std::string& mark : selected) {
    try {
      if (!rows.BookmarkValid(mark)) continue;
      rows.GotoBookmark(mark);
      Field& ieDate = rows.FieldByName("IEDate");
      // Only the last two digits of Times count: 200 gives 0 and is skipped, 201 gives 1 and goes
      // on.
      if (rows.FieldByName("Times").AsInteger() % 100 <= 0 || !ieDate.IsNull()) continue;
      const std::string declNo = Big5ReplaceAll(rows.FieldByName("AppNo").AsString(), " ", "");
      if (declNo.size() != 12 && declNo.size() != 14) continue;
      // A row dated exactly 10 days ago is already too old, and so is one without a date, which
      // counts as 0.
      if (mode > 1 && StoredDateOrZero(rows.FieldByName("AppDate")) <= Today() - 10) continue;
      std::string status;
      TDateTime released = 0;
      if (!ReadCustomsResponseStatus(declNo, status, released)) continue;
      Field& appWay = rows.FieldByName("AppWay");
      if (status == appWay.AsString() && released == StoredDateOrZero(ieDate)) continue;
      rows.Edit();
      if (released != StoredDateOrZero(ieDate)) {
        if (released > 0)
          ieDate.SetAsDateTime(released);
        else
          ieDate.Clear();
      }
      if (status != appWay.AsString()) appWay.SetAsString(status);
      rows.Post();
      // Counted once the row is posted, whatever the data file step below does.
      ++changed;
      if (Global.Settings.On("IEDataAutoSaveToDBD"))
        StoreReleaseInDataFile(rows.FieldByName("FilePath").AsString(),
                               rows.FieldByName("FileName").AsString(), status, released,
                               "FileTool.FileToolDoGetEDIInformation");
    } catch (const DbError&) {
      // A database error drops this row's pending edit, and the loop goes on with the next row.
      rows.Cancel();
    }
  }
  if (!selected.empty() && rows.BookmarkValid(selected.front())) rows.GotoBookmark(selected.front());
  rows.EnableControls();
  return changed;
}

}  // namespace vyr
