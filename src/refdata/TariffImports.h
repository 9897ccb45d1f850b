// The imports of the customs authority's tariff files that rebuild CCCode:
// the tariff text file and the tariff media file. A file is read and checked
// first; its rows are put in place in one transaction with the import's
// date marker (TableRebuild::Rebuild), so a wrong or broken file leaves the
// table as it was.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/db/Database.h"
#include "platform/system/Clock.h"

namespace vyr {

struct TariffImportReport {
  bool Done = false;                // the table holds the file's rows
  std::string Error;                // why nothing was changed (Big5)
  int Rows = 0;                     // rows written from the file
  std::vector<std::string> Failed;  // lines that gave no row, with the reason (Big5)
  std::vector<std::string> Notes;   // what the user should know of rows written (Big5)
  bool Summary = true;              // a done import ends with the rows written; else its notes alone
};
// What the import dialog shows: the error, or the rows written and the lines
// that failed (the first 20 of them), then the notes.
std::string TariffImportReportText(const TariffImportReport& report);
// Progress of a file's lines through the installed port; false after Cancel.
bool ImportLineProgress(std::size_t done, std::size_t total);
// "第 n 行: reason".
std::string FailedLineText(std::size_t lineNo, const std::string& reason);

// Kind 1: the data lines after the first "===========" line. Periods of a
// code are closed against each other, periods that ended before the first
// day of the month three months ago are dropped, and personal baggage is
// added when missing.
TariffImportReport ImportTariffTextFile(const std::shared_ptr<Database>& db,
                                        const std::vector<std::string>& lines, TDateTime today);
// Kind 5: records whose end lies before the first day of the month of
// (today - 90 days) are left out; a start inside the code's previous period
// moves to the day after it.
TariffImportReport ImportTariffMediaFile(const std::shared_ptr<Database>& db,
                                         const std::vector<std::string>& lines, TDateTime today);

}  // namespace vyr
