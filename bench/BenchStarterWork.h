// The starter import master form (as the build writes it into the program
// folder) read into a master-form work folder, and a data-file work folder
// built from it holding items, with an open data file this user may change,
// over a firm's database as a first start makes it: what the line-item
// editor and the declaration's preview open.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "common/CommonServices.h"
#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "common/datafile/RoleFields.h"
#include "formats/datafile/WorkTables.h"
#include "formats/masterform/MasterFormReader.h"
#include "formats/masterform/MasterFormTables.h"
#include "platform/db/Database.h"
#include "platform/db/SqliteEngine.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "shell/upgrade/FirstStart.h"

namespace vyr::bench {

struct StarterWork {
  std::filesystem::path Root;
  std::string Master, Data;  // folder texts ending with "/"
  int ItemForm = 0;          // the declaration form, which the items show in
  std::string ItemFormName;
};

inline std::string StarterFolder(const std::filesystem::path& root, const char* name) {
  std::filesystem::create_directories(root / name);
  return FromFsPath(root / name) + kPathDelim;
}

// The firm's database as a broker's has it: every catalogued table, as a
// first start makes them, and the unit table the sum converts the
// declared quantities' units by (the invoice's units to the customs' codes).
inline void PrepareBrokerDatabase() {
  DatabaseParams params;
  params.Folder = Global.DatabasePath;
  RegisterDatabase("VYR", params);
  Database& db = *FindDatabase("");
  PrepareEmptyDatabase(db);
  Table unit("Unit", "");
  unit.Open();
  const char* const units[][3] = {{"PCS", "PCE", ""}, {"PC", "PCE", ""},     {"KGS", "KGM", ""},
                                  {"SET", "SET", ""}, {"DOZ", "PCE", "*12"}, {"PRS", "PR", ""}};
  for (const auto& [old, now, note] : units) {
    unit.Append();
    unit.FieldByName("OLDUNIT").SetAsString(old);
    unit.FieldByName("NEWUNIT").SetAsString(now);
    unit.FieldByName("Note").SetAsString(note);
    unit.Post();
  }
}

// The program-wide state of a start over the work: the program's and the
// user's folders under root, the starter master form, the work folders and
// slot 0 naming the open data file. Empty Data when the master form cannot
// be read.
inline StarterWork MakeStarterWork(const std::string& what) {
  StarterWork work;
  ResetGlobalState();
  InstallCommonServices();
  work.Root =
      std::filesystem::temp_directory_path() / ("vyr-bench-" + what + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(work.Root);
  const std::string root = StarterFolder(work.Root, ".");
  Global.ProgramPath = root;
  Global.WindowsPath = root;
  Global.WorkRootPath = root;
  Global.DatabasePath = StarterFolder(work.Root, "database");
  // The first start writes the program's logo into the picture folder.
  Global.UserImagePath = root;
  Global.WorkPreviewPath = StarterFolder(work.Root, "preview");
  Global.WorkProvisionalPath = StarterFolder(work.Root, "provisional");
  Global.OPName = "bench";
  Global.LocaleCountryCode = "886";
  work.Master = Global.WorkMainPath = StarterFolder(work.Root, "main");
  work.Data = Global.WorkDataPath = StarterFolder(work.Root, "data");
  PrepareBrokerDatabase();
  CreateDBTTables(work.Master);
  FillCB2F0Defaults(work.Master);
  const std::string starter = std::string(VYR_PROGRAM_FOLDER) + "MasterForms/VYRIStarter.DBT";
  Global.MasterFormFolder = std::string(VYR_PROGRAM_FOLDER) + "MasterForms/";
  Global.MasterFormFile = Global.LoadedMasterFormPath = starter;
  Global.IEType = Global.DataIEType = "I";
  if (!ReadDBTFile(starter, work.Master, false, false) || !LoadFieldCodes(work.Master) ||
      !datafile::BuildWorkTables(work.Data, work.Master, false, false)) {
    work.Data.clear();
    return work;
  }
  work.ItemForm = Global.Roles.AF[0];
  {
    Table forms("CB20", work.Master);
    forms.Open();
    if (forms.Locate("FormNo", {Variant(work.ItemForm)}))
      work.ItemFormName = forms.FieldByName("FormName").AsString();
  }
  TDBDInfo& slot = Global.WorkFileSlots[0];
  slot.Folder = root;
  slot.Name = "A1150001";
  slot.ReadOnlySetting = false;
  slot.FormNo = work.ItemForm;
  Global.OpenDataFolder = root;
  Global.OpenDataName = "A1150001.DBD";
  Global.OpenDataPath = root + "A1150001.DBD";
  Global.CanUpdate = true;
  return work;
}

// Items as a broker's invoice gives them: one row an item, its number
// (from first on), description, tariff code, quantity, unit price and net
// weight; the amount and the duties are left to the sum.
inline void AddStarterItems(const StarterWork& work, int items, int first = 1) {
  Database& db = *FindDatabase(work.Data);
  Table item("Item", work.Data);
  item.Open();
  db.StartTransaction();
  for (int r = first; r < first + items; ++r) {
    item.Append();
    item.FieldByName("F1").SetAsString(std::to_string(r));
    item.FieldByName("F4").SetAsString("STAINLESS STEEL BOLTS M" + std::to_string(r % 40 + 4) + " X " +
                                       std::to_string(r % 90 + 10) + "MM");
    item.FieldByName("F9").SetAsString("7318.15.00.00-" + std::to_string(r % 10));
    item.FieldByName("F5").SetAsString(std::to_string(r % 500 + 1) + "PCS");
    item.FieldByName("F6").SetAsString(std::to_string(r % 100 + 1) + ".25");
    item.FieldByName("F8").SetAsString(std::to_string(r % 30 + 1) + ".5KGM");
    item.FieldByName("F36").SetAsString("5%");
    item.Post();
  }
  db.Commit();
}

// The invoice's total in the header, as the broker keys it in from the
// invoice: the amount of items 1 to items of AddStarterItems (quantity by
// unit price), which the sum checks the items against.
inline void SetStarterInvoiceTotal(const StarterWork& work, int items) {
  double total = 0;
  for (int r = 1; r <= items; ++r) total += (r % 500 + 1) * (r % 100 + 1 + 0.25);
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", total);
  WriteEntryFieldIn(work.Data, Global.Roles.EntryField("EY30"), text);
}

// The work folder's database file, copied aside and back so that every run
// of a command that writes starts from the same rows.
inline std::filesystem::path WorkDatabaseFile(const std::string& folder) {
  return ToFsPath(folder) / kFolderDatabaseFile;
}

inline void KeepWorkCopy(const std::string& folder) {
  CloseAllDatabases();
  std::filesystem::copy_file(WorkDatabaseFile(folder), WorkDatabaseFile(folder).string() + ".kept",
                             std::filesystem::copy_options::overwrite_existing);
}

inline void RestoreWorkCopy(const std::string& folder) {
  CloseAllDatabases();
  std::filesystem::copy_file(WorkDatabaseFile(folder).string() + ".kept", WorkDatabaseFile(folder),
                             std::filesystem::copy_options::overwrite_existing);
}

}  // namespace vyr::bench
