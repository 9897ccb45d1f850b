/*
 * Keeps the descriptions in Global.WorkFileSlots in step with the data files they stand for. The
 * open file's values come from its FileMgr row or from fallbacks, and go through one setter that
 * rewrites slot 0 and resets the user's place in it. Emptying a slot also drops its hold record.
 */
#include "common/datafile/WorkFileSlots.h"

#include "common/Global.h"
#include "common/datafile/DataFilePaths.h"
#include "common/datafile/EditRights.h"
#include "common/registry/FileRegistryUpdates.h"
#include "common/registry/RegistryRowLocation.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

void LoadMainWorkFileInfo() {
  const std::string folder = Global.OpenDataFolder;
  const std::string name = RemoveFileExt(Global.OpenDataName);
  std::string customer;
  std::string ieType;
  std::string note;
  bool found = false;
  try {
    Query rows("");
    rows.SetSQL("Select `FilePath`, `FileName`, `Customer`, `OPName`, `IEType`, `Note` From `FileMgr`");
    AddFileKeyCondition(rows, folder, name);
    rows.Open();
    found = LocateFileMgrRow(rows, folder, name, true);
    if (found) {
      customer = rows.FieldByName("Customer").AsString();
      ieType = rows.FieldByName("IEType").AsString();
      note = rows.FieldByName("Note").AsString();
    }
  } catch (const DbError&) {
    // A field read can fail after the row was found, so the flag is taken back and the fallbacks
    // below replace a half-read row.
    found = false;
  }
  if (!found) {
    customer = !Global.CommandLine.Customer.empty() ? Global.CommandLine.Customer : "未定"_b5;
    ieType = Global.IEType;
    note.clear();
  }
  SetMainWorkFileInfo(customer, folder, name, Global.OPName, ieType, note);
}

void SetMainWorkFileInfo(const std::string& customer, const std::string& folder, const std::string& name,
                         const std::string& op, const std::string& ieType, const std::string& note) {
  TDBDInfo& slot = Global.WorkFileSlots[0];
  // Tested before Name is overwritten below: a slot that already names a file keeps its FormNo,
  // and only an empty one takes Global.WorkFormNo.
  if (slot.Name.empty()) slot.FormNo = Global.WorkFormNo;
  slot.Folder = folder;
  slot.Name = name;
  slot.Customer = customer;
  slot.Operator = op;
  slot.IEType = ieType;
  slot.Note = note;
  slot.EntryNo = 0;
  slot.BodyRow = -1;
  slot.GridValues = {-1, -1};
  slot.SavedValue = 0;
  slot.ReadOnlySetting = false;
  slot.SelectedField.clear();
  slot.TextCount = 0;
  slot.Modified = false;
  // A new file: what held the one before no longer counts.
  SlotHoldOf(0) = {};
  Global.SentDataAnswer = -1;
  Global.CurrentSlot = 0;
}

void ClearWorkFileSlot(int slot) {
  if (slot < 0 || slot >= kWorkFileSlotCount) return;
  TDBDInfo& info = Global.WorkFileSlots[static_cast<std::size_t>(slot)];
  TDBDInfo empty;
  // Moved out before the slot is overwritten. SetupWorkFolders assigns the work folder at
  // start-up, and a cleared slot needs it for its next file.
  empty.WorkFolder = std::move(info.WorkFolder);
  empty.SavedTexts = std::move(info.SavedTexts);
  info = std::move(empty);
  SlotHoldOf(slot) = {};
}

}  // namespace vyr
