// The concrete target of a database export format: its data name turned into
// a table file with its folder, a table name in an outside database, or a CSV
// file, by date tokens, as a fixed name, or by a file-name pattern with a
// serial number that takes the first free table name.
#pragma once

#include <functional>
#include <string>

#include "exchange/dbexport/ExportTargetKinds.h"
#include "platform/system/Clock.h"

namespace vyr {

// The stored codes of a format's naming mode (DBMode).
enum class TargetNaming { ByDate = 0, Fixed = 1, ByPattern = 2 };

struct TargetNameRequest {
  std::string DataName;
  ExportTargetKind Kind = ExportTargetKind::Paradox;
  TargetNaming Naming = TargetNaming::Fixed;
  // The folder of file targets named without one (with its delimiter).
  std::string DefaultFolder;
  // The data file whose name fills [檔案名稱] (its ending is dropped).
  std::string DataFileName;
  // The declaration date handed to the file-name pattern; 0 for none.
  TDateTime DeclarationDate = 0;
  // The data file's header was read for the name (Global.ExportNameDataFolder):
  // the pattern's last tokens take its values, as a run names its target.
  bool DataFileValues = false;
};

struct TargetNameResult {
  std::string Name;
  // Why no name could be given (every serial taken, a serial width of 0);
  // empty when Name holds the target.
  std::string Error;
  bool Ok() const { return Error.empty(); }
};

// Answers whether a table of that name exists: the full path of a file
// target (its ending added), the table name of a database target.
using TargetTableExists = std::function<bool(const std::string& table)>;

// The target of the request at the time now. For file targets without an
// exists check the files of the folder are looked at; a database target
// with a serial token needs one (the caller's connection).
TargetNameResult BuildTargetName(const TargetNameRequest& request, TDateTime now,
                                 const TargetTableExists& exists = {});

// The date tokens of a by-date name part: [E] the last digit of the ROC
// year, [M] the month as one character (1-9, A-C), any other bracket text a
// date pattern of the current date.
std::string ReplaceTargetDateTokens(const std::string& namePart, TDateTime now);

// True when the file target exists, its ending added when the name has none.
bool ExportFileTableExists(const std::string& path, ExportTargetKind kind);

}  // namespace vyr
