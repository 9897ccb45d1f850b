/*
 * Collects the current row's folder, file name and field values for the X601 batch window and runs
 * it on them.
 */
#include "filemgr/ui/X601SplitCommand.h"

#include "common/files/FileHelpers.h"
#include "edi/singlewindow/x601/ui/SplitX601DataFrm.h"
#include "filemgr/FileMgrHooks.h"
#include "platform/db/DataSet.h"

namespace vyr {

void X601SplitMenuItemClick(DataSet& rows, QWidget* owner) {
  if (rows.IsEmpty()) return;
  X601SplitCaller caller;
  caller.Folder = AddPathBackslash(rows.FieldByName("FilePath").AsString());
  caller.Name = rows.FieldByName("FileName").AsString();
  // The registry rows of the item files start as copies of the source's.
  for (int i = 0; i < rows.FieldCount(); ++i)
    caller.RowValues.emplace_back(rows.Fields(i).FieldName(), rows.Fields(i).Value());
  if (const auto& print = InstalledFileMgrHooks().BatchPrintForms) caller.BatchPrint = print;
  // Detached before the form is built and restored after the inner block ends, so the form is
  // already destroyed when the list's events come back.
  const DataSetEvents events = rows.DetachEvents();
  {
    TSplitX601DataFrm form(std::move(caller), owner);
    form.exec();
  }
  rows.RestoreEvents(events);
}

}  // namespace vyr
