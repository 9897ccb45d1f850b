/*
 * Moves forms, print parameters, blocks and parameter rows between the master-form tables of two
 * folders. Copying a form first settles its number on the receiving side, then appends its CB20,
 * CB23 and CB24 rows under that number and brings along the CB21 and CB22 definitions they use.
 * Print parameters go only onto rows that exist on both sides, and blocks are replaced or added by
 * name. The source work folder has to be prepared, with fresh tables and defaults, before a file
 * or the loaded parameters go into it.
 */
#include "design/MasterFormExchange.h"

#include <filesystem>
#include <set>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/files/FileHelpers.h"
#include "formats/masterform/MasterFormReader.h"
#include "formats/masterform/MasterFormTables.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

// Lets an int form or entry number stand as a 64-bit Variant in the key lists of Locate and
// SetRange.
Variant ExchangeInt(std::int64_t value) { return Variant(value); }

// The name is written only when the form is found and the caller passed a pointer.
bool FolderHasForm(const std::string& folder, int formNo, std::string* name = nullptr) {
  Query query(folder);
  query.SetSQL("Select `FormName` From `CB20` Where `FormNo` = :iFormNo");
  query.ParamByName("iFormNo").SetAsInteger(formNo);
  query.Open();
  if (query.Eof()) return false;
  if (name) *name = query.FieldByName("FormName").AsString();
  return true;
}

// Only the rows that carry the form number go. The definitions in CB21 and CB22 stay, because they
// belong to no single form.
void DeleteFormFromFolder(const std::string& folder, int formNo) {
  for (const char* table : {"CB20", "CB23", "CB24"}) {
    Query query(folder);
    query.SetSQL("Delete From `" + std::string(table) + "` Where `FormNo` = :iFormNo");
    query.ParamByName("iFormNo").SetAsInteger(formNo);
    query.ExecSQL();
  }
}

// Appends the current row of `from` to `to`, column by column, with the form
// number changed.
void AppendRowAs(DataSet& from, Table& to, int formNo) {
  // Columns are matched by name, so the two tables may hold them in a different order.
  to.Append();
  for (int i = 0; i < from.FieldCount(); ++i) {
    Field& column = from.Fields(i);
    if (column.FieldName() == "FormNo")
      to.FieldByName("FormNo").SetAsInteger(formNo);
    else
      to.FieldByName(column.FieldName()).SetValue(column.Value());
  }
  to.Post();
}

// Overwrites (or appends) the row of `to` found by the key with the current
// row of `from`.
void PutDefinitionRow(DataSet& from, Table& to, const std::string& keyFields,
                      const std::vector<Variant>& key) {
  if (to.Locate(keyFields, key))
    to.Edit();
  else
    to.Append();
  // The key columns are among those written, so an appended row gets its key here as well.
  for (int i = 0; i < from.FieldCount(); ++i)
    to.FieldByName(from.Fields(i).FieldName()).SetValue(from.Fields(i).Value());
  to.Post();
}

// Whether the header entry r counts as defined in the folder: a dictionary
// entry r, or for a reference any form entry numbered r.
bool EntryDefinitionPresent(const std::string& folder, Table& dictionary, int entryNo, bool isReference) {
  if (dictionary.Locate("EntryNo", {ExchangeInt(entryNo)})) return true;
  // A reference may point to an entry that exists only in some form and not in the dictionary, so
  // CB23 is searched too, across all forms.
  if (!isReference) return false;
  Query query(folder);
  query.SetSQL("Select * from `CB23` Where (`EntryNo` = :iEntryNo)");
  query.ParamByName("iEntryNo").SetAsInteger(entryNo);
  query.Open();
  return !query.Eof();
}

// The number the form takes in `to`: asks while that number is taken; an
// answer of the shown number makes room by deleting that form. Nothing when
// the user leaves the form out.
std::optional<int> ReceivingFormNo(const std::string& to, int formNo, const OtherFormNoQuestion& askOtherNo) {
  // The loop tests each answer again. If 10 is taken and the answer is 12, form 12 is looked up
  // next and may lead to another question; if the answer is 10, the old form is deleted and the
  // next test lets 10 through. Without a question function, a taken number leaves the form out.
  int target = formNo;
  std::string name;
  while (FolderHasForm(to, target, &name)) {
    const std::optional<int> answer = askOtherNo ? askOtherNo(target, name) : std::nullopt;
    if (!answer) return std::nullopt;
    if (*answer == target) DeleteFormFromFolder(to, target);
    target = *answer;
  }
  return target;
}

// Each entry is appended first and its definition is dealt with afterwards, so an entry is copied
// even when its definition is kept or cannot be found in the source.
void CopyFormEntries(const std::string& from, const std::string& to, int formNo, int target, bool replace) {
  Table entries("CB23", from);
  entries.Open();
  entries.SetRange({ExchangeInt(formNo)}, {ExchangeInt(formNo)});
  Table received("CB23", to);
  received.Open();
  Table sourceDictionary("CB21", from);
  sourceDictionary.Open();
  Table dictionary("CB21", to);
  dictionary.Open();
  for (entries.First(); !entries.Eof(); entries.Next()) {
    AppendRowAs(entries, received, target);
    const int ref = static_cast<int>(entries.FieldByName("RefEntryNo").AsInteger());
    // An entry that refers to another uses that one's definition: entry 205 with RefEntryNo 12
    // needs definition 12, and with RefEntryNo 0 it needs 205.
    const int entryNo = ref != 0 ? ref : static_cast<int>(entries.FieldByName("EntryNo").AsInteger());
    // With replace set the presence test is skipped, and each definition found in the source
    // overwrites the receiving one.
    if (!replace && EntryDefinitionPresent(to, dictionary, entryNo, ref != 0)) continue;
    if (!sourceDictionary.Locate("EntryNo", {ExchangeInt(entryNo)})) continue;
    PutDefinitionRow(sourceDictionary, dictionary, "EntryNo", {ExchangeInt(entryNo)});
  }
}

// Works like the copying of entries, but a definition is found by Type and FieldNo together, and a
// refused row does not end the copying.
void CopyFormFields(const std::string& from, const std::string& to, int formNo, int target, bool replace) {
  Table fields("CB24", from);
  fields.Open();
  fields.SetRange({ExchangeInt(formNo)}, {ExchangeInt(formNo)});
  Table received("CB24", to);
  received.Open();
  Table sourceDictionary("CB22", from);
  sourceDictionary.Open();
  Table dictionary("CB22", to);
  dictionary.Open();
  for (fields.First(); !fields.Eof(); fields.Next()) {
    try {
      AppendRowAs(fields, received, target);
    } catch (const DbError&) {
      // A field the receiving side refuses is left out; the others go on.
      received.Cancel();
      // The definition of a refused field is skipped too, since this row did not arrive to use it.
      continue;
    }
    const std::vector<Variant> key = {fields.FieldByName("Type").Value(),
                                      fields.FieldByName("FieldNo").Value()};
    if (!sourceDictionary.Locate("Type;FieldNo", key)) continue;
    // An existing definition is kept unless replacement was asked for; a missing one is added in
    // either case.
    if (dictionary.Locate("Type;FieldNo", key) && !replace) continue;
    PutDefinitionRow(sourceDictionary, dictionary, "Type;FieldNo", key);
  }
}

// Every column of the current row of `from` but the excluded ones onto the
// current row of `to`, by name.
void CopyColumnsExcept(DataSet& from, DataSet& to, const std::set<std::string>& excluded) {
  // The caller must have placed both data sets on the matching rows, since only the current rows
  // are touched.
  to.Edit();
  for (int i = 0; i < from.FieldCount(); ++i) {
    Field& column = from.Fields(i);
    if (excluded.count(column.FieldName()) > 0) continue;
    // A column that the receiving table lacks is passed over.
    if (Field* target = to.FindField(column.FieldName())) target->SetValue(column.Value());
  }
  to.Post();
}

}  // namespace

std::vector<ListedForm> ListMasterForms(const std::string& folder) {
  Table forms("CB20", folder);
  forms.SetOpenMode(OpenMode::ReadOnly);
  forms.Open();
  std::vector<ListedForm> listed;
  for (forms.First(); !forms.Eof(); forms.Next())
    listed.push_back({static_cast<int>(forms.FieldByName("FormNo").AsInteger()),
                      forms.FieldByName("FormName").AsString()});
  return listed;
}

std::vector<std::string> ListBlockNames(const std::string& folder) {
  Table blocks("CB25", folder);
  blocks.SetOpenMode(OpenMode::ReadOnly);
  blocks.Open();
  std::vector<std::string> names;
  for (blocks.First(); !blocks.Eof(); blocks.Next())
    names.push_back(blocks.FieldByName("BlockName").AsString());
  return names;
}

// Form 120 gets three blanks in front. The size test also keeps the unsigned subtraction from
// wrapping for numbers of more than six characters, which are shown in full.
std::string FormListLine(const ListedForm& form) {
  std::string number = std::to_string(form.FormNo);
  if (number.size() < 6) number.insert(0, 6 - number.size(), ' ');
  return number + " " + form.FormName;
}

bool CopyFormBetweenFolders(const std::string& from, const std::string& to, int formNo,
                            bool replaceDefinitions, const OtherFormNoQuestion& askOtherNo) {
  // The number is settled before anything is copied, because the answer may delete a form in the
  // receiving folder and a refusal must leave no rows behind.
  const std::optional<int> target = ReceivingFormNo(to, formNo, askOtherNo);
  if (!target) return false;
  Table forms("CB20", from);
  forms.Open();
  if (forms.Locate("FormNo", {ExchangeInt(formNo)})) {
    Table received("CB20", to);
    received.Open();
    AppendRowAs(forms, received, *target);
  }
  CopyFormEntries(from, to, formNo, *target, replaceDefinitions);
  CopyFormFields(from, to, formNo, *target, replaceDefinitions);
  return true;
}

// Rows are matched under the same form number on both sides. The excluded columns say which row it
// is and what it stands for; the others count as print parameters. Entries and fields without a
// match are passed over, so no row is added.
bool CopyFormPrintParameters(const std::string& from, const std::string& to, int formNo) {
  if (!FolderHasForm(to, formNo)) {
    ShowMessageBox("在目的主表單檔找不到 ["_b5 + std::to_string(formNo) + "]。"_b5, mtWarning, mbOK);
    return false;
  }
  Table entries("CB23", from);
  entries.Open();
  entries.SetRange({ExchangeInt(formNo)}, {ExchangeInt(formNo)});
  Table targetEntries("CB23", to);
  targetEntries.Open();
  for (entries.First(); !entries.Eof(); entries.Next())
    if (targetEntries.Locate("FormNo;EntryNo", {ExchangeInt(formNo), entries.FieldByName("EntryNo").Value()}))
      CopyColumnsExcept(entries, targetEntries,
                        {"FormNo", "SEQ", "EntryNo", "EntryName", "Type", "RefEntryNo"});
  Table fields("CB24", from);
  fields.Open();
  fields.SetRange({ExchangeInt(formNo)}, {ExchangeInt(formNo)});
  Table targetFields("CB24", to);
  targetFields.Open();
  for (fields.First(); !fields.Eof(); fields.Next())
    if (targetFields.Locate("FormNo;EntryNo;FieldNo",
                            {ExchangeInt(formNo), fields.FieldByName("EntryNo").Value(),
                             fields.FieldByName("FieldNo").Value()}))
      CopyColumnsExcept(fields, targetFields,
                        {"FormNo", "EntryNo", "SEQ", "Type", "FieldNo", "FieldName", "isEdit"});
  return true;
}

// The result can be smaller than the number of names: a name the source lacks is skipped, and a
// block whose writing fails is cancelled and not counted, while the rest go on.
int CopyBlocks(const std::string& from, const std::string& to, const std::vector<std::string>& names) {
  Table source("CB25", from);
  source.Open();
  Table target("CB25", to);
  target.Open();
  int written = 0;
  for (const std::string& name : names) {
    if (!source.Locate("BlockName", {Variant(name)})) continue;
    try {
      if (target.Locate("BlockName", {Variant(name)}))
        target.Edit();
      else
        target.Append();
      for (const char* column : {"BlockName", "Memo", "Note"})
        target.FieldByName(column).SetValue(source.FieldByName(column).Value());
      target.Post();
      ++written;
    } catch (const DbError&) {
      target.Cancel();
    }
  }
  return written;
}

// The order matters: the folder must exist before it is emptied, old tables must be gone before
// new ones are made, and the default rows need the new CB2F0.
void PrepareSourceFolder() {
  const std::string& source = Global.WorkSourcePath;
  std::filesystem::create_directories(ToFsPath(source));
  ClearWorkFolder(source);
  CreateDBTTables(source);
  FillCB2F0Defaults(source);
}

bool ReadIntoSourceFolder(const std::string& file) {
  PrepareSourceFolder();
  // No KeptMasterFormState is held here, unlike in the comparison, so keeping the globals of the
  // loaded form is up to the caller.
  return ReadDBTFile(file, Global.WorkSourcePath, false, false);
}

// The prepared folder already holds the default rows. A row with the same Code and Type is
// overwritten and others are appended, while defaults that the loaded form lacks stay in place.
void CopyParametersToSourceFolder() {
  Table from("CB2F0", Global.WorkMainPath);
  from.Open();
  Table to("CB2F0", Global.WorkSourcePath);
  to.Open();
  for (from.First(); !from.Eof(); from.Next()) {
    const std::vector<Variant> key = {from.FieldByName("Code").Value(), from.FieldByName("Type").Value()};
    try {
      if (to.Locate("Code;Type", key))
        to.Edit();
      else
        to.Append();
      for (const char* column : {"Code", "Type", "Description", "FieldType", "FieldNo", "DoIt"})
        to.FieldByName(column).SetValue(from.FieldByName(column).Value());
      to.Post();
    } catch (const DbError&) {
      // Drops the unfinished row so that the loop can go on with the next parameter.
      to.Cancel();
    }
  }
}

}  // namespace vyr
