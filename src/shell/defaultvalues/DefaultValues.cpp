/*
 * Carries defaults from a master form's CB22 and CB21 tables into the CB22D and Entry tables of a
 * work folder, steered by a list of type and number pairs. Both restore runs meet in
 * ApplyDefaultValues, which works on tables already unpacked in a folder and leaves saving to its
 * caller. The open file is changed in Global.WorkDataPath, while the batch unpacks each file in
 * turn into Global.WorkSourcePath. Database errors pass through the helpers as DbError, and the
 * two runs show them and skip the save. The remaining functions serve the ValueMap table itself:
 * creating it, reading it and translating its codes.
 */
#include "shell/defaultvalues/DefaultValues.h"

#include <memory>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/DataFileHooks.h"
#include "common/datafile/HeaderFields.h"
#include "common/db/TableRoutines.h"
#include "common/declaration/IETypeCaptions.h"
#include "common/files/FileHelpers.h"
#include "common/text/Wording.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace vyr::literals;

namespace {

// The definition columns of a body field that the master form restores;
// Decimal only on request.
constexpr const char* kRestoredDefinitionColumns[] = {
    "UnitLength",      "UnitPosition", "DefaultUnit", "Attribute",    "SumMode",
    "LogicCheckMode",  "Hide",         "SubTotal",    "SumLine",      "UseDOZ",
    "SuspendFormular", "EnterCopy",    "ExitCopy",    "AutoEditMode", "KeepBackUnit"};

struct TypeWording {
  const char* Code;
  const char* Text;  // UTF-8
};
// Text is converted to Big5 wherever it is compared or shown, because the grid's strings are Big5.
constexpr TypeWording kTypeWordings[] = {
    {"I", "<Item>"}, {"P", "<PAKG>"}, {"E", "<Entry>"}, {"S", "<濃縮表>"}};

bool IsListed(const std::vector<ValueMapItem>& list, const std::string& type, long long no) {
  for (const ValueMapItem& item : list)
    if (item.Type == type && item.No == no) return true;
  return false;
}

// Columns that either table lacks are skipped. Type and FieldNo, by which the rows were matched,
// are not among the copied columns, so posting leaves a row's identity alone.
void CopyDefinitionColumns(Table& master, Table& data, bool decimals) {
  data.Edit();
  const auto copy = [&](const char* column) {
    Field* from = master.FindField(column);
    Field* to = data.FindField(column);
    if (from && to) to->SetValue(from->Value());
  };
  for (const char* column : kRestoredDefinitionColumns) copy(column);
  if (decimals) copy("Decimal");
  data.Post();
}

// Walks the data file's rows rather than the list, so a duplicate item changes nothing and an item
// without a row has no effect.
void RestoreBodyDefinitions(const std::string& folder, Table& master, const std::vector<ValueMapItem>& list,
                            const DefaultValueOptions& options) {
  Table data("CB22D", folder);
  data.Open();
  for (data.First(); !data.Eof(); data.Next()) {
    const std::string type = Trim(data.FieldByName("Type").AsString());
    const long long fieldNo = data.FieldByName("FieldNo").AsInteger();
    // "E" items number header entries, not body fields; RestoreHeaderEntries handles them.
    if (type == "E" || !IsListed(list, type, fieldNo)) continue;
    if (!master.Locate("Type;FieldNo", {Variant(type), Variant(static_cast<std::int64_t>(fieldNo))}))
      continue;
    CopyDefinitionColumns(master, data, options.RestoreDecimals);
  }
}

// The firm table as the user sees it: one VAN account's firms when the
// database keeps firms per account.
void OpenFirmTable(Table& company) {
  company.SetOpenMode(OpenMode::ReadOnly);
  if (Global.CompanyHasVanId) company.SetSqlFilter("`VANID` = :VANID", {{"VANID", Variant(Global.VANID)}});
  company.Open();
}

// Goes through the list in order, and the firm code is read afresh for each firm reference, so a
// firm code restored by an earlier item decides the firm for later ones.
void RestoreHeaderEntries(const std::string& folder, Table& master, const std::vector<ValueMapItem>& list,
                          const DefaultValueOptions& options) {
  Table entry("Entry", folder);
  entry.Open();
  // Opened at the first default that needs it and then kept for the rest of the list.
  std::unique_ptr<Table> company;
  const int firmEntry = Global.Roles.EntryField("EZ16");
  for (const ValueMapItem& item : list) {
    if (item.Type != "E" || item.No <= 0) continue;
    // An entry holding only blanks counts as empty and is restored even without
    // RestoreFilledEntries.
    if (!options.RestoreFilledEntries && entry.Locate("EntryNo", {Variant(item.No)}) &&
        !Trim(GetDataFieldText(entry)).empty())
      continue;
    if (!master.Locate("EntryNo", {Variant(item.No)})) continue;
    const std::string mode = Trim(master.FieldByName("FormularMode").AsString());
    if (mode != "I" && mode != "S") continue;
    std::string value = master.FieldByName("Formular").AsString();
    // Plain defaults never open the firm table. The D must be upper case to get here, although
    // ResolveFirmReference ignores case.
    if (value.starts_with("//D")) {
      if (!company) {
        company = std::make_unique<Table>("Company", MainDatabaseName());
        OpenFirmTable(*company);
      }
      // Without an entry in the EZ16 role the code is empty, which makes the first firm the
      // source.
      value =
          ResolveFirmReference(value, firmEntry > 0 ? Trim(ReadEntryField(entry, firmEntry)) : "", *company);
    }
    // An empty default is passed on as well, so with RestoreFilledEntries it can replace a filled
    // entry.
    WriteEntryField(entry, item.No, value);
  }
}

}  // namespace

std::string ValueMapIETypeText(const std::string& code) { return IETypeCaption(code); }

std::string ValueMapIETypeCode(const std::string& text) {
  if (text == LocalizeWording("進口"_b5) || text == "I" || text == "i") return "I";
  if (text == LocalizeWording("出口"_b5) || text == "E" || text == "e") return "E";
  return {};
}

std::string ValueMapTypeText(const std::string& code) {
  if (code.empty()) return {};
  for (const TypeWording& wording : kTypeWordings)
    if (code == wording.Code) return LocalizeWording(Utf8ToBig5(wording.Text));
  // This wording matches no entry of kTypeWordings, so ValueMapTypeCode turns it back into an
  // empty code.
  return LocalizeWording("錯誤"_b5);
}

// Takes the localized wording, the unlocalized one, or the letter in either case: "<Item>", "I"
// and "i" all give "I".
std::string ValueMapTypeCode(const std::string& text) {
  for (const TypeWording& wording : kTypeWordings) {
    const std::string code = wording.Code;
    if (text == LocalizeWording(Utf8ToBig5(wording.Text)) || text == Utf8ToBig5(wording.Text) ||
        text == code || text == Big5LowerCase(code))
      return code;
  }
  return {};
}

std::string ValueMapRowRefusal(const std::string& type, long long no) {
  if (Trim(type).empty() || no == 0) return "類別 及 項次/欄位號碼 必須輸入 !"_b5;
  return {};
}

bool EnsureValueMapTable() {
  try {
    auto db = FindDatabase(MainDatabaseName());
    if (db->TableExists(kValueMapTable)) return true;
    db->CreateTable(*TableCatalogue().Find(kValueMapTable));
    // Asks the database again instead of assuming the creation worked; a table still missing here
    // gives false without a message.
    return db->TableExists(kValueMapTable);
  } catch (const DbError& error) {
    ShowMessageBox("建立 ValueMap 資料庫發生錯誤 !"_b5 + "\r\n\r\n" + error.what(), mtError, mbOK);
    return false;
  }
}

std::vector<ValueMapItem> ReadValueMap(const std::string& ieType) {
  std::vector<ValueMapItem> list;
  Table table(kValueMapTable, MainDatabaseName());
  table.SetOpenMode(OpenMode::ReadOnly);
  table.SetSqlFilter("`IEType` = :IEType", {{"IEType", Variant(ieType)}});
  table.Open();
  for (table.First(); !table.Eof(); table.Next())
    list.push_back(
        {Trim(table.FieldByName("Type").AsString()), static_cast<int>(table.FieldByName("No").AsInteger())});
  return list;
}

// For "//D<COMPANY.Tel>" the prefix fills positions 0 to 11 and the '>' is at 15, so the field
// name is the 3 characters from 12, "Tel". Anything after the '>' is ignored. The call moves the
// company cursor.
std::string ResolveFirmReference(const std::string& text, const std::string& firmCode, DataSet& company) {
  static const std::string kPrefix = "//D<COMPANY.";
  if (text.size() < kPrefix.size() || Big5UpperCase(text.substr(0, kPrefix.size())) != kPrefix) return text;
  const std::size_t close = text.find('>', kPrefix.size());
  if (close == std::string::npos) return text;
  Field* field = company.FindField(text.substr(kPrefix.size(), close - kPrefix.size()));
  if (field == nullptr) return text;
  // The field pointer follows the cursor, so after a successful Locate it reads the found firm's
  // row.
  if (!firmCode.empty() && company.Locate("Code", {Variant(firmCode)}) && !field->AsString().empty())
    return field->AsString();
  // Locate may have left the cursor on a firm whose field is empty, hence the move back. A firm
  // table without rows yields an empty string, not the reference text.
  company.First();
  return company.IsEmpty() ? std::string() : field->AsString();
}

void ApplyDefaultValues(const std::string& folder, const std::string& masterFolder,
                        const std::vector<ValueMapItem>& list, const DefaultValueOptions& options) {
  Table fields("CB22", masterFolder);
  fields.SetOpenMode(OpenMode::ReadOnly);
  fields.Open();
  RestoreBodyDefinitions(folder, fields, list, options);
  Table entries("CB21", masterFolder);
  entries.SetOpenMode(OpenMode::ReadOnly);
  entries.Open();
  RestoreHeaderEntries(folder, entries, list, options);
}

bool RestoreOpenDataFile(const std::vector<ValueMapItem>& list, const DefaultValueOptions& options) {
  // Without an open data file the work folder would be saved over whatever
  // path is current.
  if (Global.OpenDataBareName.empty()) {
    ShowMessageBox(LocalizeWording("資料檔尚未載入 !"_b5), mtWarning, mbOK);
    return false;
  }
  // An error returns before the save, so partly restored work tables are not written to the data
  // file.
  try {
    ApplyDefaultValues(Global.WorkDataPath, Global.WorkMainPath, list, options);
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
    return false;
  }
  Global.SaveOriginTag = "SetValue.OKBtnClick";
  return WriteDBDFile(Global.WorkDataPath, Global.OpenDataFolder + Global.OpenDataName, true, true, false,
                      false, false, true);
}

// The result tells only whether progress stopped the run, not whether files failed. With three
// files and a false answer at n = 2, the first stays saved and the result is false.
bool RestoreDataFiles(const std::vector<std::string>& files, const std::vector<ValueMapItem>& list,
                      const DefaultValueOptions& options,
                      const std::function<bool(const std::string& file, int n, int count)>& progress) {
  const std::string scratch = Global.WorkSourcePath;
  const int count = static_cast<int>(files.size());
  bool finished = true;
  for (int n = 1; n <= count; ++n) {
    const std::string& file = files[static_cast<std::size_t>(n - 1)];
    if (!progress(file, n, count)) {
      finished = false;
      break;
    }
    // Emptied for each file so that nothing of the previous one gets into the next save.
    ClearWorkFolder(scratch);
    if (!MakeWorkTables(scratch, false, false) || !ReadDBDToFolder(file, scratch, false, true)) continue;
    try {
      ApplyDefaultValues(scratch, Global.WorkMainPath, list, options);
    } catch (const DbError& error) {
      ShowMessageBox(error.what(), mtError, mbOK);
      // The file keeps its old content, since the save below is skipped.
      continue;
    }
    Global.SaveOriginTag = "SetValue.BatchBtnClick";
    if (!SaveFolderToDBD(scratch, file, true, true, false, false, false, false))
      ShowMessageBox("這個檔案 ["_b5 + file + "] 沒有存檔成功 !"_b5 + "\r\n" + "(From SetValue)",
                     mtInformation, mbOK);
  }
  // Reached after a stop as well, so the last file's tables do not stay behind.
  ClearWorkFolder(scratch);
  return finished;
}

}  // namespace vyr
