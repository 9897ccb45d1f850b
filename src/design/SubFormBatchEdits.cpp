/*
 * Applies batch changes to the rows of a library or a master form by SQL updates. Taking the
 * dictionary names first loads the master form's names and references into maps, then compares the
 * sub-form's rows with them and updates those that differ. The font and print-mode changes are
 * single updates over a whole table, chosen by DesignTables. Their asking forms share one helper
 * that puts the question, runs the change and shows a database error instead of passing it on.
 */
#include "design/SubFormBatchEdits.h"

#include <functional>
#include <map>
#include <set>

#include "common/MessageBox.h"
#include "common/text/Wording.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// The reference of each master-form entry number: the first item placed
// with that number, as the lookup of the walk finds it.
std::map<std::int64_t, std::int64_t> MasterEntryReferences(const std::string& mainFolder) {
  std::map<std::int64_t, std::int64_t> references;
  Query items(mainFolder);
  items.SetSQL("Select `EntryNo`, `RefEntryNo` From `CB23` Order By `FormNo`, `SEQ`");
  items.Open();
  // emplace leaves a number already in the map alone, so the order by FormNo and SEQ decides which
  // placement counts: the one on the lowest form number, and there the lowest sequence.
  for (items.First(); !items.Eof(); items.Next())
    references.emplace(items.Fields(0).AsInteger(), items.Fields(1).AsInteger());
  return references;
}

// Follows the references from entryNo and returns the last number reached. With entry 5 referring
// to 7, and the map holding 7 to 9 and 9 to 0, the result is 9. If 9 referred back to 7, the walk
// would also stop at 9, as 7 was already seen. A reference of 0 at the start returns entryNo
// itself.
std::int64_t EntryAtEndOfReferences(std::int64_t entryNo, std::int64_t reference,
                                    const std::map<std::int64_t, std::int64_t>& references) {
  std::set<std::int64_t> seen{entryNo};
  // The insert both records the number and tells whether it is new; without that test a circular
  // reference would loop forever.
  while (reference != 0 && seen.insert(reference).second) {
    entryNo = reference;
    const auto found = references.find(entryNo);
    // A number that no form of the master form places has no reference to follow, so the walk ends
    // on that number itself.
    if (found == references.end()) break;
    reference = found->second;
  }
  return entryNo;
}

}  // namespace

// Fields are renamed before items, each from a map keyed by number, so the master form is read
// once and not again for each row. The count goes up once per update run; rows that already carry
// the right name are not written and not counted.
int TakeDictionaryNames(const std::string& libraryFolder, const std::string& mainFolder,
                        const std::string& name, int formNo, const std::string& bodyType) {
  int renamed = 0;
  std::map<std::int64_t, std::string> fieldNames;
  {
    Query definitions(mainFolder);
    definitions.SetSQL("Select `FieldNo`, `FieldName` From `CB22` Where `Type` = :sType");
    // Field numbers are looked up within one body type only, so the definitions are narrowed to it
    // here and the map can be keyed by the number alone.
    definitions.ParamByName("sType").SetAsString(Trim(bodyType));
    definitions.Open();
    for (definitions.First(); !definitions.Eof(); definitions.Next())
      fieldNames.emplace(definitions.Fields(0).AsInteger(), definitions.Fields(1).AsString());
  }
  std::map<std::int64_t, std::string> entryNames;
  {
    Query dictionary(mainFolder);
    dictionary.SetSQL("Select `EntryNo`, `EntryName` From `CB21`");
    dictionary.Open();
    for (dictionary.First(); !dictionary.Eof(); dictionary.Next())
      entryNames.emplace(dictionary.Fields(0).AsInteger(), dictionary.Fields(1).AsString());
  }

  Query placed(libraryFolder);
  placed.SetSQL(
      "Select `EntryNo`, `SEQ`, `FieldNo`, `FieldName`, `Attribute` From `CB24L` "
      "Where `FormName` = :sName and `FormNo` = :iNo");
  placed.ParamByName("sName").SetAsString(name);
  placed.ParamByName("iNo").SetAsInteger(formNo);
  placed.Open();
  for (placed.First(); !placed.Eof(); placed.Next()) {
    // A fixed text keeps its own wording, even when its number has a definition.
    if (Trim(placed.Fields(4).AsString()) == "F") continue;
    const auto definition = fieldNames.find(placed.Fields(2).AsInteger());
    // A field number without a definition of this body type keeps the name it has.
    if (definition == fieldNames.end() || definition->second == placed.Fields(3).AsString()) continue;
    Query rename(libraryFolder);
    // The sub-form's name and number with EntryNo and SEQ single out the row; the same EntryNo and
    // SEQ can occur in another sub-form.
    rename.SetSQL(
        "Update `CB24L` Set `FieldName` = :sField Where `FormName` = :sName and `FormNo` = :iNo and "
        "`EntryNo` = :iEntry and `SEQ` = :iSeq");
    rename.ParamByName("sField").SetAsString(definition->second);
    rename.ParamByName("sName").SetAsString(name);
    rename.ParamByName("iNo").SetAsInteger(formNo);
    rename.ParamByName("iEntry").SetAsInteger(placed.Fields(0).AsInteger());
    rename.ParamByName("iSeq").SetAsInteger(placed.Fields(1).AsInteger());
    rename.ExecSQL();
    ++renamed;
  }

  const std::map<std::int64_t, std::int64_t> references = MasterEntryReferences(mainFolder);
  Query items(libraryFolder);
  items.SetSQL(
      "Select `EntryNo`, `SEQ`, `RefEntryNo`, `EntryName` From `CB23L` "
      "Where `FormName` = :sName and `FormNo` = :iNo and `Type` = :sHeader");
  items.ParamByName("sName").SetAsString(name);
  items.ParamByName("iNo").SetAsInteger(formNo);
  // Only entry items take dictionary names. Body items carry other type letters and are left out
  // by this filter.
  items.ParamByName("sHeader").SetAsString("E");
  items.Open();
  for (items.First(); !items.Eof(); items.Next()) {
    const std::int64_t entryNo = items.Fields(0).AsInteger();
    // The first step uses the library item's own RefEntryNo; the steps after it use the master
    // form's references, so the two may differ for the same entry number.
    const auto entry =
        entryNames.find(EntryAtEndOfReferences(entryNo, items.Fields(2).AsInteger(), references));
    // When the entry the walk ends on is not in the dictionary, the item keeps its name; the
    // entries passed on the way are not tried.
    if (entry == entryNames.end() || entry->second == items.Fields(3).AsString()) continue;
    Query rename(libraryFolder);
    rename.SetSQL(
        "Update `CB23L` Set `EntryName` = :sEntry Where `FormName` = :sName and `FormNo` = :iNo and "
        "`EntryNo` = :iEntry and `SEQ` = :iSeq");
    rename.ParamByName("sEntry").SetAsString(entry->second);
    rename.ParamByName("sName").SetAsString(name);
    rename.ParamByName("iNo").SetAsInteger(formNo);
    rename.ParamByName("iEntry").SetAsInteger(entryNo);
    rename.ParamByName("iSeq").SetAsInteger(items.Fields(1).AsInteger());
    rename.ExecSQL();
    ++renamed;
  }
  return renamed;
}

void SetEveryFormFont(const std::string& folder, DesignTables tables, const std::string& fontName,
                      int fontSize) {
  const std::string table = tables == DesignTables::Library ? "`CB20L`" : "`CB20`";
  // The two statements differ in whether they hold :iSize, so the parameter below must be bound
  // under the same condition: size 12 binds it, size 0 writes Null and has nothing to bind.
  Query update(folder);
  update.SetSQL(fontSize == 0 ? "Update " + table + " Set `FontName` = :sFont, `FontSize` = Null"
                              : "Update " + table + " Set `FontName` = :sFont, `FontSize` = :iSize");
  update.ParamByName("sFont").SetAsString(fontName);
  if (fontSize != 0) update.ParamByName("iSize").SetAsInteger(fontSize);
  update.ExecSQL();
}

void SetFieldPrintModes(const std::string& folder, DesignTables tables, const std::string& type, int fieldNo,
                        const std::string& attribute) {
  const std::string table = tables == DesignTables::Library ? "`CB24L`" : "`CB24`";
  Query update(folder);
  // The table name is put into the text because a parameter can stand only for a value; it is one
  // of two fixed names. The statement names no form, which is what makes the change reach them
  // all.
  update.SetSQL("Update " + table +
                " Set `Attribute` = :sMode Where `Type` = :sType and `FieldNo` = :iField");
  update.ParamByName("sMode").SetAsString(attribute);
  update.ParamByName("sType").SetAsString(type);
  update.ParamByName("iField").SetAsInteger(fieldNo);
  update.ExecSQL();
}

namespace {

// Returns false only when the user did not answer Yes. Only DbError is caught here; an exception
// of another kind goes on to the caller.
bool AskAndRun(const std::string& question, const std::function<void()>& change) {
  if (ShowMessageBox(LocalizeWording(question), mtConfirmation, mbYes | mbNo) != mrYes) return false;
  try {
    change();
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
  }
  return true;
}

}  // namespace

bool AskSetEveryFormFont(const std::string& folder, DesignTables tables, const std::string& fontName,
                         int fontSize) {
  return AskAndRun(
      "這個功能會將本張表單的字型名稱及\r\n字型大小設定到所有表單。讓這個表\r\n格檔內所有表單的字型都同本張一樣。"_b5,
      [&] { SetEveryFormFont(folder, tables, fontName, fontSize); });
}

bool AskSetFieldPrintModes(const std::string& folder, DesignTables tables, const std::string& type,
                           int fieldNo, const std::string& attribute) {
  return AskAndRun("這個功能會將這個表格檔內所有表單之\r\n相同欄位號碼的列印模式都改成一樣。"_b5,
                   [&] { SetFieldPrintModes(folder, tables, type, fieldNo, attribute); });
}

}  // namespace vyr
