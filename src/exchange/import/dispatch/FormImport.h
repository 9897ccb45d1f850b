// What the data-import form does when the user presses OK: the checks of the
// chosen conversion table and source files, one dispatcher run per file (the
// clear switches acting on the first file only), the save of the open data
// file and the user's remembered choice.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "exchange/import/dtx/ImportContext.h"
#include "formats/datafile/DroppedBodyRows.h"

namespace vyr {

// An entry of the conversion-table catalogue as the form lists it.
struct TransferEntry {
  std::string OPName;
  std::string ShortName;
  std::string FilePath;
  std::string ExtName;
  std::string DataPath;
};

// The catalogue rows the user may use; none when the catalogue cannot be read.
std::vector<TransferEntry> LoadTransferEntries();

struct FormImportRequest {
  std::string DtxFile;
  std::vector<std::string> Sources;
  TableSwitches Import{true};
  TableSwitches Empty{false};
};

// Checks, imports every source into the work folder of the open data file
// and saves it. False, with the reason shown, when a check fails, the table
// is of a multi-file type (L, CL), an import fails (the data file is not
// saved then) or the save fails. onFile is called before each file. A
// finished import ends with its report (ImportReportText).
bool RunFormImport(const FormImportRequest& request, const std::function<void(const std::string&)>& onFile);

// The word at the end of an import: the rows each body table holds before
// and after it, and the rows the data file drops with the reason.
std::string ImportReportText(const std::vector<datafile::BodyTableRows>& before,
                             const std::vector<datafile::BodyTableRows>& after,
                             const std::vector<datafile::DroppedBodyRow>& dropped);

// Remembers the conversion table and the folder of the source for the user.
void SaveImportSettings(const std::string& dtxFile, const std::string& sourceFile);

}  // namespace vyr
