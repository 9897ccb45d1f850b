/*
 * Runs the registry window modally in slot-opening mode, with the window class chosen by database
 * mode, and reports whether its result was Ok.
 */
#include "filemgr/ui/SecondaryFileManager.h"

#include <QApplication>

#include <memory>

#include "common/Global.h"
#include "filemgr/ui/FileManagerFrm.h"
#include "filemgr/ui/FileMgrQueryFrm.h"

namespace vyr {

bool ShowSecondaryFileManager(int slot) {
  constexpr int kSlotOpeningMode = 1;
  // The open data file's registry row is not being edited here.
  const bool queryFile = Global.QueryFileInUse;
  Global.QueryFileInUse = false;
  std::unique_ptr<TFileMgrQueryFrm> form =
      Global.DatabaseMode == 2
          ? std::make_unique<TFileManagerFrm>(kSlotOpeningMode, QApplication::activeWindow())
          : std::make_unique<TFileMgrQueryFrm>(kSlotOpeningMode, QApplication::activeWindow());
  form->SecondarySlot = slot;
  form->exec();
  // Put back before returning, so the flag leaves the dialog with the value it had on entry.
  Global.QueryFileInUse = queryFile;
  return form->Result.Ok;
}

}  // namespace vyr
