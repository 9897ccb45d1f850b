/*
 * Supplies the choices for copying header entries between data files and carries out the copy. The
 * form and entry lists are read with queries on the master-form folder, while the copy works on
 * Entry tables the caller has opened. Entry numbers tie the two halves together: a number picked
 * from a list is looked up in the secondary table and then written to, or deleted from, the main
 * one. The changes stay in the work database until the main file is saved.
 */
#include "editors/bodytools/HeaderCopy.h"

#include "common/Global.h"
#include "common/datafile/DataFileHooks.h"
#include "common/datafile/DataFilePaths.h"
#include "common/datafile/HeaderFields.h"
#include "common/text/Wording.h"
#include "platform/db/Query.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

std::vector<HeaderCopyForm> HeaderCopyForms(const std::string& formClass) {
  static const std::string all = "全部"_b5;
  // The word for all classes is compared in its localized wording, and a blank class means all as
  // well. The iClass parameter exists only in the other statement, so it is bound under the same
  // condition.
  const bool everyClass = Trim(formClass).empty() || formClass == LocalizeWording(all);
  Query rows(Global.WorkMainPath);
  rows.SetSQL(everyClass ? "Select `FormNo`, `FormName`, `Class` From `CB20` Where `MasterForm` = :iMaster "
                           "Order by `FormNo`"
                         : "Select `FormNo`, `FormName`, `Class` From `CB20` Where (`MasterForm` = :iMaster) "
                           "and (`Class` = :iClass) Order by `FormNo`");
  rows.ParamByName("iMaster").SetAsBoolean(true);
  if (!everyClass) rows.ParamByName("iClass").SetAsString(formClass);
  rows.Open();
  std::vector<HeaderCopyForm> forms;
  for (; !rows.Eof(); rows.Next())
    forms.push_back({static_cast<int>(rows.FieldByName("FormNo").AsInteger()),
                     rows.FieldByName("FormName").AsString(), rows.FieldByName("Class").AsString()});
  return forms;
}

std::vector<HeaderCopyEntry> HeaderCopyFormEntries(int formNo) {
  Query rows(Global.WorkMainPath);
  rows.SetSQL(
      "Select `EntryNo`, `EntryName` From `CB23` Where (`FormNo` = :iFormNo) and (`EntryNo` > 0) "
      "Order by `SEQ`, `EntryNo`");
  rows.ParamByName("iFormNo").SetAsInteger(formNo);
  rows.Open();
  std::vector<HeaderCopyEntry> entries;
  for (; !rows.Eof(); rows.Next()) {
    const int entryNo = static_cast<int>(rows.FieldByName("EntryNo").AsInteger());
    // A form may place an entry twice (two print positions): listed once.
    bool listed = false;
    for (const HeaderCopyEntry& entry : entries) listed = listed || entry.EntryNo == entryNo;
    // The first row in SEQ order wins, so a repeated entry keeps its earliest place and the name
    // given there.
    if (!listed) entries.push_back({entryNo, rows.FieldByName("EntryName").AsString()});
  }
  return entries;
}

std::vector<int> AllMasterEntryNos() {
  Query rows(Global.WorkMainPath);
  rows.SetSQL("Select `EntryNo` From `CB21` Where `EntryNo` > 0 Order by `EntryNo`");
  rows.Open();
  std::vector<int> entryNos;
  for (; !rows.Eof(); rows.Next())
    entryNos.push_back(static_cast<int>(rows.FieldByName("EntryNo").AsInteger()));
  return entryNos;
}

std::string MainSlotWorkDatabase() {
  const std::string& folder = Global.WorkFileSlots[0].WorkFolder;
  return folder.empty() ? Global.WorkDataPath : folder;
}

std::string EntryDataText(DataSet& entry, int entryNo) {
  // Locate also moves the cursor, and the text is read from the row it lands on. A closed table
  // gives the same empty text as a missing row.
  if (!entry.Active() || !entry.Locate("EntryNo", {entryNo})) return {};
  return GetDataFieldText(entry);
}

bool StoreMainEntryText(DataSet& mainEntry, int entryNo, const std::string& text) {
  if (entryNo <= 0 || !mainEntry.Active()) return false;
  // With no row and no text there is nothing to clear. An empty text for an existing row still
  // goes on to the write.
  if (!mainEntry.Locate("EntryNo", {entryNo}) && text.empty()) return false;
  return WriteEntryField(mainEntry, entryNo, text);
}

bool CopySecondaryEntry(DataSet& mainEntry, DataSet& secondEntry, int entryNo, bool keepWhenEmpty) {
  if (entryNo <= 0 || !mainEntry.Active()) return false;
  const std::string text = EntryDataText(secondEntry, entryNo);
  if (!text.empty()) return WriteEntryField(mainEntry, entryNo, text);
  // Reached only when the secondary text is empty, which includes a closed secondary table or a
  // missing row. A successful Locate leaves the cursor on the row that Delete then removes.
  if (keepWhenEmpty || !mainEntry.Locate("EntryNo", {entryNo})) return false;
  mainEntry.Delete();
  return true;
}

bool SaveMainDataFile() {
  const TDBDInfo& main = Global.WorkFileSlots[0];
  if (main.Name.empty()) return false;
  Global.SaveOriginTag = "C2Entry.SaveDBDFileBtnClick";
  return WriteDBDFile(MainSlotWorkDatabase(), DBDFilePathOf(main.Folder, main.Name), true, true, false, false,
                      false, true);
}

}  // namespace vyr
