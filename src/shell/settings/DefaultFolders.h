// The decisions of the default folders and names dialog: which settings file
// holds the user's defaults (the per-user "VYRTemp.INI" taken from the user
// table, else VYR.INI), reading and writing its sections, reloading the
// master form and the data file chosen, and the two saved master-form names.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vyr {

class Table;

// The controls' values; texts are Big5.
struct DefaultFolderValues {
  std::string WTable, WData, WDataPath;  // the working defaults (section Default)
  std::string NewFileFormat;             // empty for none ("null" in the file)
  bool SameDirNumbering = true;          // NewFileMode "1"; off: "2", by the file manager
  std::string ITable, IData, IDataPath;  // the import side
  std::string ETable, EData, EDataPath;  // the export side
  std::string SpecifyDir;
  bool SpecifyDirOn = false;
};

// The settings file of the dialog. Per user: "VYRTemp.INI" in the work data
// folder, written at the dialog's start from the user's Option text and
// deleted at its end.
struct DefaultsFile {
  std::string Path;
  bool PerUser = false;
  std::unique_ptr<Table> UserRow;  // the user's row while PerUser
  DefaultsFile();
  DefaultsFile(DefaultsFile&&) noexcept;
  DefaultsFile& operator=(DefaultsFile&&) noexcept;
  ~DefaultsFile();
};

// The section names of the working defaults, the import and the export side
// for the sea or air database.
std::string DefaultsSection();
std::string ImportDefaultsSection();
std::string ExportDefaultsSection();

// Saves the current work settings, then chooses (and for a user of the user
// table writes) the defaults file.
DefaultsFile OpenDefaultsFile();
DefaultFolderValues ReadDefaultFolderValues(const DefaultsFile& file);

// OK: reloads the master form and the data file when they changed, writes
// the defaults file and section System of VYR.INI, and for a user of the user
// table stores the file's text in the user's row and deletes the file.
void StoreDefaultFolderValues(const DefaultFolderValues& values, DefaultsFile& file);
// Cancel: the per-user file is deleted; nothing is saved.
void DiscardDefaultsFile(DefaultsFile& file);

// The import and export master-form names kept in VYR.INI (SavedImportDBTName,
// SavedExportDBTName): saving the non-empty ones, reading them back into the
// side rows and the working row of the working side.
void SaveSideMasterFormNames(const DefaultFolderValues& values);
void ReadSideMasterFormNames(DefaultFolderValues& values);

// The conversion tables the user may see, each as its name padded to 9
// bytes followed by its file padded to 65; and the file of such an item.
std::vector<std::string> ConversionTableItems();
std::string ConversionTableFile(const std::string& item);

// The catalogue of conversion tables ("設定匯入資料轉換表"), installed by the
// data import; true when the catalogue may have changed. The default shows
// nothing and answers false.
using ConversionTableEditor = std::function<bool()>;
void InstallConversionTableEditor(ConversionTableEditor editor);
bool EditConversionTables();

// Leaving a file edit: false (with "檔案 [name] 不存在 !") for a named file
// that does not exist.
bool CheckFileNameExists(const std::string& name);
// Leaving a folder edit: a named folder that does not exist may be created
// (with all missing parents) after the question.
void OfferToCreateFolder(const std::string& folder);

}  // namespace vyr
