// Opens the target of a database export format by its kind: the file
// targets in their folder (made when missing), the tables of an outside
// database by alias.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "exchange/dbexport/ExportTarget.h"
#include "platform/system/Clock.h"

namespace vyr {

struct ExportTargetRequest {
  ExportTargetKind Kind = ExportTargetKind::Csv;
  std::string Alias;   // database targets
  std::string Target;  // the file path, or the table name of a database target
  std::vector<ExportFormatField> Fields;
  std::string FormatCode;    // named in the messages
  TDateTime Today = 0;       // the date a dBASE header carries
  bool SqlServerOn = false;  // the system's switch ToMSSQLOn
  bool Items = false;        // an item format (table JRWBody), named in the messages
};

// A target ready to Open, or nullptr with the reason in error: a file
// target's folder that cannot be made, an empty name, an SQL Server target
// while the system's switch for it is off (nothing of it is touched then).
std::unique_ptr<ExportTarget> MakeExportTarget(const ExportTargetRequest& request, std::string& error);

}  // namespace vyr
