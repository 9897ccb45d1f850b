// What the main window's master-form and data-file routines need of tools
// that live elsewhere: the file manager, the two editors, the EDI dialog's
// remembered choice and the customs-reply report filters. Not installed:
// nothing visible happens.
#pragma once

#include <functional>
#include <string>

#include "common/HookSet.h"

namespace vyr {

// How the file manager closed: Ok when a data file was opened or created,
// and where the user's content search found something (each -1 when none):
// the kind (1 header entry, 2 items, 3 packing list, 4 condensed list), the
// row and the field.
struct FileManagerResult {
  bool Ok = false;
  int Kind = -1;
  int Row = -1;
  int Field = -1;
};

struct WorkFileHooks {
  // Shows the file manager modally (the Paradox-mode form for database mode
  // 2, the SQL form otherwise) in a call mode: 0 the main window's load
  // command, 3 an editor's. Default: closed without OK.
  std::function<FileManagerResult(int databaseMode, int callMode)> ShowFileManager;
  // Opens the header/footer editor modally at a header entry.
  std::function<void(int entryNo)> OpenEntryEditor;
  // Opens the line-item editor modally at a body place (kind 2 to 4, row,
  // field; kind -1: where it was left); the editor takes its wide grid from
  // its setting.
  std::function<void(int kind, int row, int field)> OpenBodyEditor;
  // Button B: the line-item editor, then the header/footer editor when the
  // line items were left for it.
  std::function<void()> OpenDataEditors;
  // Gives the file manager the work profile's letter as its import/export type.
  std::function<void(const std::string& ieType)> SetFileManagerIEType;
  // Forgets the customs message chosen last in the EDI dialog.
  std::function<void()> ResetEDIMessageChoice;
  // Gives the customs-reply report filters the work profile's IE type.
  std::function<void(const std::string& ieType)> SetReplyReportIEType;
  // A data file opened or made in the file manager, whoever called it: put
  // at the head of the work profile's recent files. Default: nothing.
  std::function<void(const std::string& path)> RecentFileOpened;
};

// Each member is installed on its own with InstallHook.
template <>
HookSet<WorkFileHooks>& HooksOf<WorkFileHooks>();
const WorkFileHooks& InstalledWorkFileHooks();

}  // namespace vyr
