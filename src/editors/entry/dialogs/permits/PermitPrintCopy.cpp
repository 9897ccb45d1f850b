/*
 * Prints one application from a copy of the work tables, so that the export, the removal of items
 * and the renumbering never touch the open data file. PrintPermitCopy makes the copy, then
 * PermitCopyScope points the program's work folder at it. Inside that scope the header is filled,
 * the items are cut down, summed and numbered, and the print step runs. Leaving the scope puts the
 * globals back and empties the copy, also after an early return or an exception.
 */
#include "editors/entry/dialogs/permits/PermitPrintCopy.h"

#include <algorithm>
#include <filesystem>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "common/datafile/WorkFolders.h"
#include "common/db/TableCopies.h"
#include "common/files/FileHelpers.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "edi/singlewindow/messages/DXWorkSet.h"
#include "edi/singlewindow/messages/ItemBlocks.h"
#include "editors/entry/dialogs/permits/PermitHeaderTransfer.h"
#include "editors/formula/sum/SumTotalPass.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// Blank, non-numeric and negative numbers all become 0, which the callers treat as a row that is
// no item of its own.
int PrintRowItemNo(Table& item) {
  return std::max(0, TextToIntDef(Trim(item.FieldByName("F1").AsString()), 0));
}

// Moves the table to the row, so a caller that walks the table has to set its own position again
// afterwards.
void SetPrintRowDropped(Table& item, int row, bool dropped) {
  item.SetRecNo(row);
  item.Edit();
  item.FieldByName("FA").SetAsBoolean(dropped);
  item.Post();
}

// The program works on the copy while it lives: the work folder variable
// and the slots' changed flags (so that nothing saves the copy into the data
// file) come back whatever happens.
class PermitCopyScope {
 public:
  // The old path is kept in the initialiser list, before the body overwrites the global with the
  // copy's folder.
  explicit PermitCopyScope(const std::string& copy) : dataPath_(Global.WorkDataPath), copy_(copy) {
    for (std::size_t slot = 0; slot < Global.WorkFileSlots.size(); ++slot) {
      modified_[slot] = Global.WorkFileSlots[slot].Modified;
      Global.WorkFileSlots[slot].Modified = false;
    }
    saved_ = Global.WorkFileSaved;
    Global.WorkDataPath = copy;
  }
  ~PermitCopyScope() {
    Global.WorkDataPath = dataPath_;
    for (std::size_t slot = 0; slot < Global.WorkFileSlots.size(); ++slot)
      Global.WorkFileSlots[slot].Modified = modified_[slot];
    Global.WorkFileSaved = saved_;
    // Comes after the globals are back, so the work folder no longer points at the folder being
    // emptied.
    ClearWorkFolder(copy_);
  }
  // A second scope object for the same copy would restore the globals and empty the folder twice.
  PermitCopyScope(const PermitCopyScope&) = delete;
  PermitCopyScope& operator=(const PermitCopyScope&) = delete;

 private:
  std::string dataPath_;
  std::string copy_;
  bool modified_[kWorkFileSlotCount] = {};
  bool saved_ = false;
};

}  // namespace

std::string PermitPrintFolder() {
  return AddPathBackslash(AddPathBackslash(Global.WorkRootPath) + "DXPrint");
}

bool KeepPermitPrintItems(const std::string& folder, const std::vector<int>& items, std::string& error) {
  try {
    Table item("Item", folder);
    item.Open();
    // All rows start as dropped and the listed blocks are then released, so a row that belongs to
    // no located block goes too.
    for (int row = 1; row <= item.RecordCount(); ++row) SetPrintRowDropped(item, row, true);
    DXWorkSet run(folder);
    item.First();
    while (item.RecordCount() > 0) {
      LocateItemBlock(run, item, "F1");
      const ItemBlock block = run.Block;
      // Without a usable block the walk ends, and the rows from here on stay marked for the
      // delete.
      if (block.First < 0 || block.ItemRow <= 0 || block.Last < block.First) break;
      item.SetRecNo(block.ItemRow);
      // Matched by the item's own number, whatever the order of the list.
      if (std::find(items.begin(), items.end(), PrintRowItemNo(item)) != items.end())
        for (int row = block.First; row <= block.Last; ++row) SetPrintRowDropped(item, row, false);
      // The last block ends the walk here, before the table is sent to a row beyond its end.
      if (block.Last >= item.RecordCount()) break;
      item.SetRecNo(block.Last + 1);
    }
    item.Close();
    Query drop(folder);
    drop.SetSQL("Delete From `Item` Where `FA` = :Dropped");
    drop.ParamByName("Dropped").SetAsBoolean(true);
    drop.ExecSQL();
  } catch (const DbError& failure) {
    error = "無法選出要列印的項次 : "_b5 + failure.what();
    return false;
  }
  return true;
}

// With the list 3, 1 the first item row left in the table gets 3 and the second gets 1, whatever
// numbers they had. KeepPermitPrintItems therefore has to run first, as it matches rows by their
// old numbers.
double NumberPermitPrintItems(const std::string& folder, const std::vector<int>& listed) {
  Table item("Item", folder);
  item.Open();
  const bool hasQuantity = item.FindField("F45") != nullptr;
  double total = 0;
  std::size_t next = 0;
  for (item.First(); !item.Eof() && next < listed.size(); item.Next()) {
    if (PrintRowItemNo(item) <= 0) continue;
    // Four blanks in front and the last four characters kept: 12 becomes "  12".
    const std::string text = "    " + std::to_string(listed[next++]);
    item.Edit();
    item.FieldByName("F1").SetAsString(text.substr(text.size() - std::min<std::size_t>(text.size(), 4)));
    item.Post();
    if (!hasQuantity) continue;
    std::string prefix, suffix;
    double quantity = 0;
    if (SplitNumberText(item.FieldByName("F45").AsString(), prefix, quantity, suffix)) total += quantity;
  }
  return total;
}

bool PrintPermitCopy(const PermitApplication& application, const std::string& kind,
                     const std::vector<int>& listed, const PermitPrintSteps& steps, std::string& error) {
  const std::string copy = PermitPrintFolder();
  // Read before the scope starts, because from then on the global path names the copy.
  const std::string source = AddPathBackslash(Global.WorkDataPath);
  PrepareWorkFolder(copy);
  CopyFilesOfFolder(source, copy);
  {
    PermitCopyScope scope(copy);
    ExportPermitApplication(application, kind);
    if (!KeepPermitPrintItems(copy, listed, error)) return false;
    // The sum runs on a copy of the items: its header totals stay, its
    // changes to the rows do not.
    const std::string sumTable = "ItemTmp.DB";
    if (CopyParadoxTable(copy + "Item.DB", copy + sumTable)) {
      if (steps.SumItems) {
        steps.SumItems(copy, sumTable);
      } else {
        SumTotalBodyType("I", copy, sumTable, 0, 1, false);
      }
      DeleteParadoxTable(copy + sumTable);
    }
    double total = 0;
    try {
      total = NumberPermitPrintItems(copy, listed);
    } catch (const DbError& failure) {
      error = failure.what();
      return false;
    }
    const std::string totalText = QuantityText("", "", 0, total, -1, "m");
    // Written after the sum, so the total of the printed items replaces whatever the sum left in
    // these entries.
    for (const int entry : kPermitItemTotalEntries) WriteWorkEntryField(entry, totalText);
    // Has to run inside the scope, as the copy is emptied when the block ends.
    if (steps.Print) steps.Print(kind);
  }
  return true;
}

}  // namespace vyr
