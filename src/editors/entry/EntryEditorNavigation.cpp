// The header/footer editor's moves between entries: next and prior, a jump
// to an entry by number or name, and a search through the entries' values.
#include "editors/entry/EntryEditor.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <set>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/CurrentDataFile.h"
#include "common/datafile/DataFileContext.h"
#include "common/datafile/DataFileLocks.h"
#include "common/datafile/HeaderFields.h"
#include "common/datafile/MasterFormCodes.h"
#include "common/declaration/ExportValues.h"
#include "common/declaration/ImportValues.h"
#include "common/declaration/TariffNotes.h"
#include "common/declaration/Validators.h"
#include "common/formulas/FormulaSwitches.h"
#include "common/registry/Customers.h"
#include "common/registry/FileRegistryUpdates.h"
#include "common/registry/RegistryFieldMaps.h"
#include "common/text/Big5Text.h"
#include "common/text/FieldTexts.h"
#include "common/text/NumberTexts.h"
#include "common/text/TextOperations.h"
#include "common/text/Wording.h"
#include "editors/entry/EntryEditorHelpers.h"
#include "editors/entry/EntryLookups.h"
#include "editors/entry/FormulaLine.h"
#include "editors/entry/RegistryMirror.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// A LIKE pattern that matches the text anywhere, its own "%", "_" and "\"
// taken literally.
std::string ContainsPattern(const std::string& text) {
  // For the text "5%" the pattern is "%5\%%": the typed sign is escaped and the outer two stay
  // wildcards. An empty text gives "%%", which matches every name.
  std::string pattern = "%";
  // Steps by whole characters because the second byte of a Big5 character can have the same code
  // as a backslash. Escaping it there would break the character.
  for (std::size_t at = 0; at < text.size(); at += Big5CharSize(text, at)) {
    const char c = text[at];
    if (c == '%' || c == '_' || c == '\\') pattern += '\\';
    pattern.append(text, at, Big5CharSize(text, at));
  }
  return pattern + "%";
}

}  // namespace

// The entry is left, and so stored, before the bounds check. On the last row a false result
// therefore means only that there was nowhere to go.
bool EntryEditor::GoToNextEntry() {
  LeaveEntry();
  Memo.Changed = false;
  if (CurrentRow + 1 >= static_cast<int>(Entries.size())) return false;
  return ShowEntryAt(CurrentRow + 1);
}

bool EntryEditor::GoToPriorEntry() {
  LeaveEntry();
  Memo.Changed = false;
  if (CurrentRow <= 0) return false;
  return ShowEntryAt(CurrentRow - 1);
}

// Searches only the rows of the form now shown and takes the first match. True means that the form
// has the entry.
bool EntryEditor::LocateRowOfEntry(int entryNo) {
  for (std::size_t row = 0; row < Entries.size(); ++row) {
    if (Entries[row].EntryNo != entryNo) continue;
    ShowEntryAt(static_cast<int>(row));
    return true;
  }
  return false;
}

// Widens the search step by step: the form now shown, then the other listed master forms that hold
// the entry, then a form hidden by the class filter. The first form that has the entry wins.
// lookupEnding changes only the last words of the warning.
bool EntryEditor::JumpToEntry(const std::string& target, bool lookupEnding, bool showMessage) {
  std::int64_t number = 0;
  int entryNo = 0;
  // Text that reads as a number is always taken as an entry number, so a name made up of digits
  // alone cannot be searched for.
  if (TryTextToInt(Trim(target), number)) {
    entryNo = static_cast<int>(number);
  } else {
    // A name: the first entry of this form whose name holds it, else of the
    // dictionary; the text is bound, its own wildcards taken literally.
    const std::string pattern = ContainsPattern(target);
    try {
      Query query(Global.WorkMainPath);
      // When several names match, the lowest entry number is taken, because the rows are ordered
      // and only the first is read. The dictionary query below follows the same rule.
      query.SetSQL(
          "Select `EntryNo` From `CB23` Where `FormNo` = :FormNo And `EntryName` Like :Name Escape '\\' "
          "And (`Type` = 'E' Or `Type` = 'B') Order by `EntryNo`");
      query.ParamByName("FormNo").SetAsInteger(CurrentFormNo);
      query.ParamByName("Name").SetAsString(pattern);
      query.Open();
      if (!query.IsEmpty()) {
        entryNo = static_cast<int>(query.FieldByName("EntryNo").AsInteger());
      } else {
        Query dictionary(Global.WorkMainPath);
        dictionary.SetSQL(
            "Select `EntryNo` From `CB21` Where `EntryName` Like :Name Escape '\\' Order by `EntryNo`");
        dictionary.ParamByName("Name").SetAsString(pattern);
        dictionary.Open();
        if (!dictionary.IsEmpty()) entryNo = static_cast<int>(dictionary.FieldByName("EntryNo").AsInteger());
      }
    } catch (const std::exception&) {
      // A failed query counts as a name not found, which leads to the warning at the end and not
      // to an exception.
      entryNo = 0;
    }
  }
  bool reached = entryNo > 0 && LocateRowOfEntry(entryNo);
  if (entryNo > 0 && !reached) {
    std::vector<int> forms;
    try {
      // The master forms are collected in a set first, and the forms holding the entry are then
      // checked against it. The result keeps the FormNo order and names each form once, even if
      // the entry occurs in it several times.
      std::set<int> masterForms;
      Query masters(Global.WorkMainPath);
      masters.SetSQL("Select `FormNo` From `CB20` Where `MasterForm` = :On");
      masters.ParamByName("On").SetAsBoolean(true);
      masters.Open();
      for (masters.First(); !masters.Eof(); masters.Next())
        masterForms.insert(static_cast<int>(masters.FieldByName("FormNo").AsInteger()));
      Query query(Global.WorkMainPath);
      query.SetSQL("Select `FormNo` From `CB23` Where `EntryNo` = :iEntryNo Order by `FormNo`");
      query.ParamByName("iEntryNo").SetAsInteger(entryNo);
      query.Open();
      for (query.First(); !query.Eof(); query.Next()) {
        const int formNo = static_cast<int>(query.FieldByName("FormNo").AsInteger());
        if (masterForms.count(formNo) > 0 && std::find(forms.begin(), forms.end(), formNo) == forms.end())
          forms.push_back(formNo);
      }
    } catch (const std::exception&) {
      forms.clear();
    }
    // Forms is the list the editor offers now, which the class filter may have shortened. Forms
    // outside it are skipped here and left to the step below.
    auto listed = [this](int formNo) {
      return std::any_of(Forms.begin(), Forms.end(),
                         [formNo](const EntryFormRow& form) { return form.FormNo == formNo; });
    };
    for (int formNo : forms) {
      if (!listed(formNo)) continue;
      // The form has to be selected first, since LocateRowOfEntry looks only at the rows loaded
      // for the current form.
      SelectForm(formNo);
      if ((reached = LocateRowOfEntry(entryNo))) break;
    }
    // Without a class filter nothing is hidden, so there is no class to switch to. Only the
    // lowest-numbered master form is tried.
    if (!reached && !forms.empty() && !ClassFilter.empty()) {
      // The form stands in a class the filter hides: that class is chosen.
      try {
        Query query(Global.WorkMainPath);
        query.SetSQL("Select `Class` From `CB20` Where `FormNo` = :iFormNo And `MasterForm` = :On");
        query.ParamByName("iFormNo").SetAsInteger(forms.front());
        query.ParamByName("On").SetAsBoolean(true);
        query.Open();
        if (!query.IsEmpty()) {
          // The order is fixed: the filter decides what ListForms collects, and the form can be
          // selected only once it is in that list. The new class stays chosen after the jump.
          ClassFilter = query.FieldByName("Class").AsString();
          ListForms();
          SelectForm(forms.front());
          reached = LocateRowOfEntry(entryNo);
        }
      } catch (const std::exception&) {
        reached = false;
      }
    }
  }
  if (reached) {
    // Set only on success; after a failed jump the flag keeps the value it had.
    EntryActive = true;
    return true;
  }
  if (showMessage)
    ShowMessageBox(
        LocalizeWording("沒有找到項次號碼："_b5 + target + " !\r\n" + "必須在一個可編輯的表單內設定"_b5 +
                        "\r\n" + "這個號碼，才可以"_b5 + (lookupEnding ? "參考到資料庫。"_b5 : "編輯。"_b5)),
        mtWarning, mbOK);
  return false;
}

// Returns 0 when no form holds the entry or the query fails, and the caller takes that as a reason
// to use the general jump.
int EntryEditor::FormOfStartEntry(int entryNo) const {
  try {
    Query query(Global.WorkMainPath);
    query.SetSQL("Select `FormNo` From `CB23` Where `EntryNo` = :iEntryNo Order by `FormNo`");
    query.ParamByName("iEntryNo").SetAsInteger(entryNo);
    query.Open();
    std::vector<int> holding;
    for (query.First(); !query.Eof(); query.Next())
      holding.push_back(static_cast<int>(query.FieldByName("FormNo").AsInteger()));
    if (holding.empty()) return 0;
    // The declaration form first, then the invoice and the packing list:
    // an entry they all print opens where it is declared.
    for (const int role : {0, 2, 3}) {
      // A role that is not set is zero or less and cannot be chosen.
      const int formNo = Global.Roles.AF[static_cast<std::size_t>(role)];
      if (formNo > 0 && std::find(holding.begin(), holding.end(), formNo) != holding.end()) return formNo;
    }
    return holding.front();
  } catch (const std::exception&) {
    return 0;
  }
}

// Tries the preferred form first, because the general jump would stay on whichever form is shown
// as long as it has the entry. An unlisted form, a failed selection or a missing row falls through
// to that jump, which also gives the warning.
bool EntryEditor::StartAtEntryNo(int entryNo) {
  const int formNo = FormOfStartEntry(entryNo);
  const bool listed = std::any_of(Forms.begin(), Forms.end(),
                                  [formNo](const EntryFormRow& form) { return form.FormNo == formNo; });
  // The tests run from left to right, so SelectForm is not called for a form that is unknown or
  // not listed.
  if (formNo > 0 && listed && SelectForm(formNo) && LocateRowOfEntry(entryNo)) {
    EntryActive = true;
    return true;
  }
  return JumpToEntryNo(entryNo, false, true);
}

bool EntryEditor::JumpToEntryNo(int entryNo, bool lookupEnding, bool showMessage) {
  return JumpToEntry(std::to_string(entryNo), lookupEnding, showMessage);
}

// Ignores letter case and goes through the entries in table order. LastFoundEntryNo carries the
// position from one call to the next, which is how a repeated search moves on to the next hit.
bool EntryEditor::SearchEntryData(const std::string& text, bool fromStart) {
  if (!EntryTable()) return false;
  // The typed text has to be stored before the rows are read, or the search would miss what is
  // still in the memo.
  LeaveEntry();
  const std::string wanted = UpperText(text);
  entry_->Refresh();
  // The rows are copied out first, so the search does not depend on the table's position, which
  // the jump may move.
  std::vector<std::pair<int, std::string>> rows;
  for (entry_->First(); !entry_->Eof(); entry_->Next())
    rows.emplace_back(static_cast<int>(entry_->FieldByName("EntryNo").AsInteger()),
                      entry_->FieldByName("Data").AsString());
  std::size_t start = 0;
  if (!fromStart && LastFoundEntryNo != -1) {
    const auto last = std::find_if(rows.begin(), rows.end(),
                                   [this](const auto& row) { return row.first == LastFoundEntryNo; });
    // Continues one row after the last hit. If that entry is gone, the search begins again at the
    // top.
    start = last == rows.end() ? 0 : static_cast<std::size_t>(last - rows.begin()) + 1;
  }
  // A search begun in the middle makes a second pass over all rows. With five rows and the last
  // hit at index 2, the first pass checks 3 and 4 and the second 0 to 4, so a sole hit is found
  // again.
  const bool wraps = start != 0;
  for (int pass = 0; pass < (wraps ? 2 : 1); ++pass) {
    const std::size_t from = pass == 0 ? start : 0;
    for (std::size_t i = from; i < rows.size(); ++i) {
      // Line breaks are taken out so that a text running over two lines is still found: "AB" above
      // "CD" matches "BC".
      const std::string data = UpperText(RemoveAllOf(RemoveAllOf(rows[i].second, "\r"), "\n"));
      if (Big5Find(data, wanted) == std::string::npos) continue;
      // A hit no editable form shows ends this search where it began (the
      // jump warned); the next one goes on from the hit before.
      const bool jumped = JumpToEntryNo(rows[i].first, true, true);
      if (jumped) LastFoundEntryNo = rows[i].first;
      return jumped;
    }
  }
  // With nothing found the position is reset, and the next search starts at the first row.
  LastFoundEntryNo = -1;
  ShowMessageBox(LocalizeWording("沒有找到字串 ["_b5 + text + "] !"), mtWarning, mbOK);
  return false;
}

}  // namespace vyr
