// Which database export formats a run goes through: the default formats of
// the export window (JRWDefault, JRBDefault) or the choice dialog's lists,
// the formats a saved data file exports through automatically, and the
// target each format writes into for a data file.
#pragma once

#include <string>
#include <vector>

#include "common/db/ExportDBaseFormats.h"
#include "common/registry/RowTools.h"
#include "exchange/dbexport/DbExportRun.h"
#include "exchange/dbexport/ExportTargetNames.h"

namespace vyr {

// The item default "NIL": no item format is exported.
inline constexpr int kNoItemExport = -2;

// The formats a run of the export window takes. An index of -1 names no
// default; the dialog then asks for the family's formats.
struct DbExportRunPlan {
  int HeaderIndex = -1;
  int ItemIndex = -1;  // kNoItemExport for "NIL"
  bool AskHeader = false;
  bool AskItem = false;
  bool NeedsDialog() const { return AskHeader || AskItem; }
};

// Reads JRWDefault and (while the item controls are shown) JRBDefault; a
// default naming no loaded format is cleared in memory.
DbExportRunPlan PlanDbExportRun(bool itemControlsShown);

// The codes the choice dialog offers: the family's formats that serve the
// login user, the open file's kind and this program, whether or not they are
// marked automatic.
std::vector<std::string> SelectableDbExportCodes(bool items);

// True when entryNo is 0 or less, or the Entry row of that number in the
// work folder holds a value that is not blank.
bool HeaderEntryFilled(const std::string& workFolder, int entryNo);

// True when the format's customer list is empty or holds the customer.
bool FormatTakesCustomer(const TExportDBaseEntry& format, const std::string& customer);

// Whether a save exports the registry row through the format: marked
// automatic and serving the user, kind and program; the declaration type
// among ByAppType; the chosen header entry filled; the customer listed.
bool AutoExportSelects(const TExportDBaseEntry& format, const DbExportFileRow& row,
                       const std::string& workFolder);

// The registry rows of the chosen data files, in the order given; a key
// whose row is gone is left out. database: the main one when empty, or a
// moved-files folder.
std::vector<DbExportFileRow> ReadDbExportFileRows(const std::vector<FileMgrRowKey>& keys,
                                                  const std::string& registryTable = "FileMgr",
                                                  const std::string& database = "");

// The count column of the export window: the exports to a database, kept
// in the hundreds of the registry's packed Times counter; empty for none.
std::string DbExportCountText(const std::string& times);

// True when a format goes on to a workbook after its export: an output file
// is set, and with a template also its file and sheet.
bool ExcelStepApplies(const TExportDBaseEntry& format);

// The target a format writes for the data file (its name fills [檔案名稱]):
// file targets without a folder go to the user's data folder; serial tokens
// of a database target look at the tables of its alias.
// A file target's name as the format editor shows it: a name without a
// folder with the folder the export writes it in, any other as it stands.
std::string ShownFileTargetName(const std::string& stored);
// The name the editor stores for the text it shows: the stored name when the
// text is still what ShownFileTargetName made of it, so that a bare name
// keeps following the user's data folder; else the text.
std::string StoredFileTargetName(const std::string& shown, const std::string& stored);

// The target of the format; declarationDate (0 for none) fills the
// declaration-date token of a by-pattern name, and with dataFileValues the
// header read into Global.ExportNameDataFolder fills its other tokens.
TargetNameResult ResolveDbExportTarget(const TExportDBaseEntry& format, const std::string& dataFileName,
                                       TDateTime now, TDateTime declarationDate = 0,
                                       bool dataFileValues = false);

}  // namespace vyr
