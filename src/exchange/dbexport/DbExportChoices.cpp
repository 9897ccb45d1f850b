/*
 * Decides which export formats apply and where each one writes. For the export window,
 * PlanDbExportRun turns the stored default codes into format indexes and flags what must be asked,
 * and SelectableDbExportCodes supplies the lists to ask with. For a saved file, AutoExportSelects
 * combines the format's filters, using HeaderEntryFilled and FormatTakesCustomer.
 * ResolveDbExportTarget then gathers the format's naming settings into one request for
 * BuildTargetName. Formats and defaults come from Global, so they must be loaded before these
 * functions are called.
 */
#include "exchange/dbexport/DbExportChoices.h"

#include <exception>

#include "common/Global.h"
#include "common/files/FileHelpers.h"
#include "common/files/PathOptions.h"
#include "exchange/dbexport/ExportTargetKinds.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

// The index of the family's default code; an unknown code is cleared in
// memory so the dialog asks instead.
int DefaultFormatIndex(const char* key, bool items) {
  // A reference, so the clear below changes the shared settings and later calls see an empty code
  // too.
  std::string& code = Global.Settings.Texts[key];
  if (code.empty()) return -1;
  // Tested before the lookup, because "NIL" is no format code. It gives -2, not -1, so
  // PlanDbExportRun does not take it for a missing default and ask.
  if (items && code == "NIL") return kNoItemExport;
  const int index = items ? FindExportDBaseBody(code) : FindExportDBaseEntry(code);
  if (index < 0) code.clear();
  return index;
}

}  // namespace

DbExportRunPlan PlanDbExportRun(bool itemControlsShown) {
  DbExportRunPlan plan;
  plan.HeaderIndex = DefaultFormatIndex("JRWDefault", false);
  if (itemControlsShown) plan.ItemIndex = DefaultFormatIndex("JRBDefault", true);
  plan.AskHeader = plan.HeaderIndex == -1;
  // With the item controls hidden ItemIndex also stays -1, so that value alone does not mean a
  // question is due; AskItem tells the two cases apart.
  plan.AskItem = itemControlsShown && plan.ItemIndex == -1;
  return plan;
}

std::vector<std::string> SelectableDbExportCodes(bool items) {
  std::vector<std::string> codes;
  const auto offer = [&codes](const TExportDBaseEntry& format) {
    // The true stands where AutoExportSelects passes DBAuto, so formats not marked automatic are
    // offered as well.
    if (ExportFormatApplies(true, format.LoginUser, format.ExportIE, format.ExportSYS))
      codes.push_back(format.Code);
  };
  if (items) {
    for (int i = 0; i < Global.ExportDBaseBodyCount; ++i)
      offer(Global.ExportDBaseBodies[static_cast<std::size_t>(i)]);
  } else {
    for (int i = 0; i < Global.ExportDBaseEntryCount; ++i)
      offer(Global.ExportDBaseEntries[static_cast<std::size_t>(i)]);
  }
  return codes;
}

bool HeaderEntryFilled(const std::string& workFolder, int entryNo) {
  if (entryNo <= 0) return true;
  try {
    Query entry(workFolder);
    entry.SetSQL("Select `Data` From `Entry` Where `EntryNo` = :No");
    entry.ParamByName("No").SetAsInteger(entryNo);
    entry.Open();
    // Eof is tested first so that the field is read only when the row exists.
    return !entry.Eof() && !Trim(entry.FieldByName("Data").AsString()).empty();
  } catch (const DbError&) {
    // A database error counts as an unfilled entry, so AutoExportSelects passes over the format
    // and the error does not reach its caller.
    return false;
  }
}

bool FormatTakesCustomer(const TExportDBaseEntry& format, const std::string& customer) {
  if (format.DBCust.empty()) return true;
  const std::string wanted = Trim(customer);
  for (const std::string& code : format.DBCust)
    if (Trim(code) == wanted) return true;
  return false;
}

bool AutoExportSelects(const TExportDBaseEntry& format, const DbExportFileRow& row,
                       const std::string& workFolder) {
  if (!ExportFormatApplies(format.DBAuto, format.LoginUser, format.ExportIE, format.ExportSYS)) return false;
  if (!PassesAppTypeFilter(format.ByAppType, row, false)) return false;
  // This test opens a query, so it runs only for formats that ask for it and have passed the
  // filters above.
  if (format.DBByEntry && !HeaderEntryFilled(workFolder, format.DBEntryNo)) return false;
  return FormatTakesCustomer(format, row.Customer);
}

std::vector<DbExportFileRow> ReadDbExportFileRows(const std::vector<FileMgrRowKey>& keys,
                                                  const std::string& registryTable,
                                                  const std::string& database) {
  std::vector<DbExportFileRow> rows;
  Query query(database);
  query.SetSQL("Select * From `" + registryTable + "` Where `FilePath` = :FP And `FileName` = :FN");
  for (const FileMgrRowKey& key : keys) {
    // The statement is set once and reused; closing it lets the next key's values take effect when
    // it is opened again.
    query.Close();
    query.ParamByName("FP").SetAsString(AddPathBackslash(key.Folder));
    query.ParamByName("FN").SetAsString(key.Name);
    query.Open();
    if (query.Eof()) continue;
    // Looks the column up by a call that may return null, so a registry table lacking one of these
    // columns gives an empty text for it.
    const auto column = [&query](const char* name) {
      Field* field = query.FindField(name);
      return field ? field->AsString() : std::string();
    };
    rows.push_back({column("FilePath"), column("FileName"), column("OPName"), column("Customer"),
                    column("IEType"), column("AppNo"), column("AppType"), database, registryTable});
  }
  return rows;
}

bool ExcelStepApplies(const TExportDBaseEntry& format) {
  return !format.DBExcelOutFile.empty() &&
         (!format.DBExcelUseTemp || (!format.DBExcelTemp.empty() && !format.DBExcelSheet.empty()));
}

std::string DbExportCountText(const std::string& times) {
  const std::string text = Trim(times);
  if (text.empty()) return {};
  try {
    // Drops the last two digits and keeps the two before them: 1234567 / 100 is 12345, and % 100
    // leaves 45. A counter of 67 gives "0"; blank text, text that does not start as a number and a
    // number too large for long long give an empty result.
    return std::to_string(std::stoll(text) / 100 % 100);
  } catch (const std::exception&) {
    return {};
  }
}

std::string ShownFileTargetName(const std::string& stored) {
  // Only a "/" marks a name as carrying its own folder.
  if (stored.empty() || stored.find('/') != std::string::npos) return stored;
  return UserFilesFolder() + stored;
}

std::string StoredFileTargetName(const std::string& shown, const std::string& stored) {
  // A stored "out.csv" is shown with the user folder in front; if that text comes back unchanged,
  // "out.csv" is stored again. Storing the shown text would tie the format to the present folder.
  return shown == ShownFileTargetName(stored) ? stored : shown;
}

TargetNameResult ResolveDbExportTarget(const TExportDBaseEntry& format, const std::string& dataFileName,
                                       TDateTime now, TDateTime declarationDate, bool dataFileValues) {
  TargetNameRequest request;
  request.DataName = format.DBName;
  // The stored integers are cast without a range check, so DBType and DBMode must hold values of
  // these enums.
  request.Kind = static_cast<ExportTargetKind>(format.DBType);
  request.Naming = static_cast<TargetNaming>(format.DBMode);
  request.DefaultFolder = UserFilesFolder();
  request.DataFileName = dataFileName;
  request.DeclarationDate = declarationDate;
  request.DataFileValues = dataFileValues;
  // Stays empty for file targets, so BuildTargetName must test it before calling it.
  TargetTableExists exists;
  if (!IsFileTargetKind(request.Kind)) {
    const std::string alias = format.DBAlias;
    exists = [alias](const std::string& table) {
      try {
        return FindDatabase(alias)->TableExists(table);
      } catch (const DbError&) {
        // A database error is reported as an absent table, so it does not break off the naming.
        return false;
      }
    };
  }
  return BuildTargetName(request, now, exists);
}

}  // namespace vyr
