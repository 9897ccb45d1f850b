/*
 * Answers which formula steps and switches are in force, and reads or checks the data that depends
 * on them. The suspension tests search text lists held in Global, while the other functions open
 * their tables afresh on each call, so no state is kept here between calls. Master-form tables are
 * opened read-only; the only table written is Item. Database errors met while working on these
 * tables are caught and turned into a quiet result, which differs by function: nothing copied,
 * nothing to check, value not found or a shorter list.
 */
#include "common/formulas/FormulaSwitches.h"

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "common/db/SqlTexts.h"
#include "common/text/Wording.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

bool IsWholeNumber(const std::string& text) {
  // A sign needs at least one digit after it: "-5" passes, "-" and an empty text do not.
  const std::size_t digits = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
  return text.size() > digits && text.find_first_not_of("0123456789", digits) == std::string::npos;
}

// The CB22 row of an item field: its formula runs step #9 and may run.
bool ItemFieldRunsStep9(int fieldNo) {
  // A DbError from opening or reading the table is left to SetItemFieldForFormulaMode, which then
  // copies nothing.
  Table cb22("CB22", Global.WorkMainPath);
  cb22.SetOpenMode(OpenMode::ReadOnly);
  cb22.Open();
  if (!cb22.Locate("Type;FieldNo", {"I", fieldNo})) return false;
  return Big5Find(cb22.FieldByName("Formular").AsString(), "#9") != std::string::npos &&
         cb22.FieldByName("FormularMode").AsString() != "N";
}

bool ItemFieldSuspended(int fieldNo) {
  Table cb22d("CB22D", Global.WorkDataPath);
  cb22d.SetOpenMode(OpenMode::ReadOnly);
  cb22d.Open();
  // A field without a row in CB22D counts as suspended, so copying needs an explicit row with the
  // flag off.
  return !cb22d.Locate("Type;FieldNo", {"I", fieldNo}) || cb22d.FieldByName("SuspendFormular").AsBoolean();
}

// True when the value of an entry is found in the look-up table the entry
// dictionary names for it; entries without a look-up count as found. The
// table and field names come from the master form, so they are checked
// against the database before they are written into the statement.
bool LookupValueExists(int entryNo, const std::string& value) {
  // Works in two stages with opposite answers on failure. If the dictionary cannot be read or
  // names no look-up, there is nothing to check and the value passes. Once a look-up is named, an
  // unknown table or field or a failing query means the value was not found.
  std::string table;
  std::string field;
  try {
    Table cb21("CB21", Global.WorkMainPath);
    cb21.SetOpenMode(OpenMode::ReadOnly);
    cb21.Open();
    if (!cb21.Locate("EntryNo", {entryNo})) return true;
    if (cb21.FieldByName("LookupMode").AsString() == "N") return true;
    table = BaseTableName(Trim(StripTableExt(cb21.FieldByName("LookupTable").AsString())));
    field = Trim(cb21.FieldByName("LookupField").AsString());
  } catch (const DbError&) {
    return true;
  }
  if (table.empty() || field.empty()) return true;
  try {
    auto db = FindDatabase("");
    // Table and field names cannot be bound as parameters, so they must pass these checks before
    // they are joined into the SQL text. The value itself is bound.
    if (!IsValidIdentifier(table) || !IsValidIdentifier(field) || !db->TableExists(table) ||
        db->Describe(table).FieldIndex(field) < 0) {
      return false;
    }
    Query query;
    query.SetSQL("Select * From `" + table + "`");
    query.AddSQL("Where (`" + field + "` = :Value)");
    query.ParamByName("Value").SetAsString(value);
    query.Open();
    return !query.IsEmpty();
  } catch (const DbError&) {
    return false;
  }
}

}  // namespace

bool IsFormulaActive(bool switchOn, const std::string& code) {
  // An empty code cannot be suspended and depends on the switch alone.
  return switchOn && (code.empty() || Big5Find(Global.SuspendFormular, code) == std::string::npos);
}

bool IsBodyStepSuspended(int step) {
  // The closing comma keeps step 1 from matching step 12: in "#12,#3" the search for "#1," fails,
  // and the comma added to the list lets its last entry "#3" match.
  return Big5Find(Global.SuspendBody + ",", "#" + std::to_string(step) + ",") != std::string::npos;
}

void SetItemFieldForFormulaMode(const std::string& fieldName, const std::string& value) {
  const std::string itemNoField = Global.Roles.IV[0];
  const int fieldNo = RoleFieldNumber(itemNoField);
  // Without a numbered field in the item-number role there is no formula to look up, so no table
  // is opened.
  if (fieldNo <= 0) return;
  try {
    if (!ItemFieldRunsStep9(fieldNo) || ItemFieldSuspended(fieldNo)) return;
    Table item("Item", Global.WorkDataPath);
    item.Open();
    Field* target = item.FindField(fieldName);
    Field* itemNo = item.FindField(itemNoField);
    if (target == nullptr || itemNo == nullptr) return;
    for (item.First(); !item.Eof(); item.Next()) {
      const std::string number = Trim(itemNo->AsString());
      // Rows without an item number, such as blank continuation rows, keep their value.
      if (!IsWholeNumber(number) && number != "N") continue;
      try {
        item.Edit();
        target->SetAsString(value);
        item.Post();
      } catch (const DbError&) {
        // One row that cannot be written does not stop the others. The state is tested because
        // Edit itself may have failed, leaving nothing to cancel; otherwise the half-made change
        // is dropped before Next.
        if (item.State() != DataSetState::Browse) item.Cancel();
      }
    }
  } catch (const DbError&) {
    // Without the master form's or the data file's tables nothing is copied.
  }
}

// Messages are added to the list without clearing it, so several checks can share one. When CB23
// cannot be read, the result is true and no message is added.
bool CheckRequiredEntryFields(std::vector<std::string>& messages, int checkMode, int formNo) {
  bool complete = true;
  struct Required {
    int EntryNo;
    std::string Name;
  };
  // Gathered first, so CB23 is out of scope before the entry values and their look-up tables are
  // read.
  std::vector<Required> required;
  try {
    Table cb23("CB23", Global.WorkMainPath);
    cb23.SetOpenMode(OpenMode::ReadOnly);
    cb23.Open();
    for (cb23.First(); !cb23.Eof(); cb23.Next()) {
      if (cb23.FieldByName("FormNo").AsInteger() != formNo || !cb23.FieldByName("IsM").AsBoolean()) continue;
      required.push_back({static_cast<int>(cb23.FieldByName("EntryNo").AsInteger()),
                          cb23.FieldByName("EntryName").AsString()});
    }
  } catch (const DbError&) {
    return true;
  }
  for (const Required& entry : required) {
    const std::string value = Trim(ReadWorkEntryField(entry.EntryNo));
    if (value.empty()) {
      messages.push_back("表頭尾 [<"_b5 + std::to_string(entry.EntryNo) + "> " + entry.Name +
                         "] 必須要有資料。"_b5);
      // With checkMode 10 or below any text will do; from 11 on it must also exist in the look-up
      // table. An empty value gets just the first message.
      complete = false;
    } else if (checkMode > 10 && !LookupValueExists(entry.EntryNo, value)) {
      messages.push_back("表頭尾 ["_b5 + entry.Name + "] 的資料 ["_b5 + value + "] 不存在。"_b5);
      complete = false;
    }
  }
  return complete;
}

void ListFormClasses(std::vector<std::string>& lines, bool withAll, const std::string& condition,
                     const FilterParams& params) {
  lines.clear();
  if (withAll) lines.push_back(LocalizeWording("全部"_b5));
  try {
    Query query(Global.WorkMainPath);
    query.SetSQL("Select Distinct `Class` From `CB20`");
    // The text goes in unchanged between Select and Order By, so it must be a complete Where line,
    // and each name in params must occur in it.
    if (!condition.empty()) query.AddSQL(condition);
    query.AddSQL("Order By `Class`");
    for (const auto& [name, value] : params) query.ParamByName(name).SetValue(value);
    query.Open();
    for (query.First(); !query.Eof(); query.Next()) lines.push_back(query.Fields(0).AsString());
  } catch (const DbError&) {
    // A master form without forms lists no class.
  }
}

bool ReadBlockMemo(const std::string& blockName, std::vector<std::string>& lines) {
  try {
    Table cb25("CB25", Global.WorkMainPath);
    cb25.SetOpenMode(OpenMode::ReadOnly);
    cb25.Open();
    // On a false result lines keeps its former content.
    if (!cb25.Locate("BlockName", {blockName})) return false;
    lines = TextToLines(cb25.FieldByName("Memo").AsString());
    return true;
  } catch (const DbError&) {
    return false;
  }
}

std::string ETradeItemNoHint(const std::string& messageKind, const std::string& lineBreak) {
  static const std::pair<const char*, std::string> kWords[] = {{"X101", "產證"_b5},
                                                               {"X201", "簽審"_b5},
                                                               {"X301", "檢驗"_b5},
                                                               {"X303", "免驗"_b5},
                                                               {"X401", "檢疫"_b5}};
  for (const auto& [kind, word] : kWords) {
    if (messageKind == kind) {
      // lineBreak separates the two halves of the sentence, so the caller decides how the hint is
      // broken.
      return "要利用 eTrade 傳送的資料，"_b5 + lineBreak + "需在該項的 ["_b5 + word +
             "項次] 及 [項次] 上輸入數字 !"_b5;
    }
  }
  return {};
}

std::string InsertNumberIntoHeaderText(int number) {
  std::string text = Trim(ReadWorkEntryField(Global.Roles.EZ[81]));
  while (text.find("  ") != std::string::npos) text = Big5ReplaceAll(text, "  ", " ");
  // Runs of blanks were reduced to one above, so each blank found here separates two words. A text
  // of fewer than three words is returned without the number.
  const std::size_t last = text.rfind(' ');
  if (last == std::string::npos || last == 0) return text;
  const std::size_t before = text.rfind(' ', last - 1);
  if (before == std::string::npos) return text;
  // The next-to-last word also closes up to the word before it: "AB 12 34 CD" with number 3 gives
  // "AB 1234-3 CD".
  return text.substr(0, before) + Trim(text.substr(before + 1, last - before - 1)) + "-" +
         std::to_string(number) + text.substr(last);
}

}  // namespace vyr
