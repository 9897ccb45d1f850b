// Filling the open data file from a data file of the opposite kind (an export
// declaration from its import declaration, or back): the other file is read
// through its own master form, and its header entries, item rows and packing
// rows are copied into the open file's working tables by the map the loaded
// master form keeps in the SourceNo column of CB21 and CB22.
#pragma once

#include <functional>
#include <string>

namespace vyr::exchange {

// What the user ticked: which parts are copied, and which targets are
// emptied first.
struct ExchangeChoices {
  bool Header = true, Items = true, Packing = true;
  bool EmptyHeader = false, EmptyItems = true, EmptyPacking = true;
};

// The work folders of one run: the loaded master form (the map), the folder
// the other master form is read into, the folder the other data file is read
// into and the open data file's working tables.
struct ExchangeFolders {
  std::string Master, TempDBT, Source, Target;
};
// Global.WorkMainPath, WorkTempDBTPath, WorkSourcePath and WorkDataPath.
ExchangeFolders ProgramExchangeFolders();

// Progress of a part: 'E' header, 'I' items, 'P' packing.
using ExchangeProgress = std::function<void(char part, int done, int total)>;

// Copies the mapped header entries of source into target; the number copied.
int CopyExchangeHeader(const ExchangeFolders& folders, bool emptyFirst,
                       const ExchangeProgress& progress = {});

// Copies the rows of the body type ('I' items, 'P' packing) of source into
// target, fitting each value to its target field and letting text that does
// not fit flow into the following rows. Rows are always appended. A row the
// database refuses ends the copy with the engine's error (DbError).
int CopyExchangeBody(const ExchangeFolders& folders, char type, bool emptyFirst,
                     const ExchangeProgress& progress = {});

// Reads a master form other than the loaded one into the folder's master-form
// tables (emptied first); the loaded form's program-wide values are kept.
bool ReadOtherMasterForm(const std::string& file, const std::string& folder);

// Reads the master form dbtFile into TempDBT and, through it, the data file
// into Source (the loaded master form's globals are kept). False when the
// master form or the data file could not be read.
bool ReadExchangeSource(const ExchangeFolders& folders, const std::string& dataFile,
                        const std::string& dbtFile);

// The names of the form's OK: "必須先輸入要轉入的資料檔名稱 !", "資料檔 [..]
// 不存在 !", "找不到主表單檔名稱 !" or "必須先輸入要轉入資料的主表單檔名稱 !"
// shown as an error when one is missing. True when both files exist.
bool CheckExchangeNames(const std::string& dataFile, const std::string& dbtFile);

// The whole run of the form's OK: checks the names ("必須先輸入要轉入的資料檔名稱 !",
// "資料檔 [..] 不存在 !", "找不到主表單檔名稱 !" ...), reads the source, copies
// the chosen parts, empties Source and TempDBT. True when the source data
// file was read; the caller saves the open file then.
bool ExchangeData(const ExchangeFolders& folders, const std::string& dataFile, const std::string& dbtFile,
                  const ExchangeChoices& choices, const ExchangeProgress& progress = {});

// The settings key of the last source master form used: "ExchangeImport"
// when the loaded master form is an export form ("E"), else "ExchangeExport".
std::string ExchangeSettingsKey(const std::string& loadedType);
// The source master form offered first: the stored key, else DefaultTable of
// the section "進口" (loaded type "E") or "出口" of VYR.INI, cut at ";" and
// trimmed.
std::string DefaultExchangeMasterForm(const std::string& loadedType);

}  // namespace vyr::exchange
