// The clearance-status query of a declaration on the customs portal: the
// request and answer of one query, the status page fetched and its result
// table read into status and date lines, and the confirmation that derives
// the clearance way (C1, C2, C3 ...) and the release date from those lines.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "edi/flat/DeclarationListing.h"
#include "edi/flat/replies/StatusQueries.h"
#include "edi/singlewindow/portal/PortalFetch.h"

namespace vyr {

struct StatusQueryRecord {
  // The request.
  int SeaOrAir = 0;  // 0 not given, 1 sea, 2 air
  int OPMode = 0;    // 0 by declaration number, 1 by registration and S/O number
  int FromWhat = 0;
  bool ShowOKBtn = false;
  std::string VCode;  // "Auto" and "NotDo" change the confirmation
  std::string SeaAir, IEType, AppType, AppNo, RegCode, SONo, MAWBNo, HAWBNo, Manifest, DBDFile;
  // The answer: 1 confirmed, 2 nothing.
  std::string AppWay;
  TDateTime RLDate = 0;
  int ModalResult = 2;
  std::string Message;  // why there is no answer (Big5); empty when there is one
};

StatusQueryRecord StatusRecordOf(const ClearanceStatusQuery& query);

// Status and date lines: line i of both comes from the same table row.
struct StatusLines {
  std::vector<std::string> Status, Dates;
};

// Appends the rows of the result table: for kind "Y" the date line is the
// first and second cell and a row short of cells ends the reading; for the
// others the date line is the second cell and a missing cell keeps the
// previous row's text. The status line is the third cell. True when a row
// was added.
bool ReadStatusRows(const PortalTable& table, const std::string& ieType, StatusLines& lines);

// Sets AppWay and RLDate from the lines (later lines overwrite earlier ones)
// and ModalResult: 2 without lines, 2 with VCode "Auto" when no line gave a
// value, 1 otherwise ("NotDo" only hides the button that confirms).
void ConfirmStatus(StatusQueryRecord& record, const StatusLines& lines);

// The query fields of the status page (Big5 values): by the kind and the
// query basis, the page's own field names.
std::vector<std::pair<std::string, std::string>> StatusQueryFields(const StatusQueryRecord& record);
// The status page's address for the record; empty for a kind without a page.
std::string StatusQueryUrl(const PortalSettings& settings, const StatusQueryRecord& record);

// The fetching part: the status page and, unless for an import, the further
// result pages up to the pager's total, read into lines and confirmed. Runs
// on any thread; touches no database and asks nothing.
void FetchStatusQuery(StatusQueryRecord& record, const PortalSettings& settings, PortalFetcher& fetcher,
                      const PortalStop& stop);

// The whole query: the settings checked, the fetch run while the busy
// window waits, the message of a failure shown. Returns ModalResult; with 1
// AppWay and RLDate hold the answer.
int RunStatusQuery(StatusQueryRecord& record, PortalFetcher& fetcher);
int RunStatusQuery(StatusQueryRecord& record);

// The hook's answer: the clearance way and release date when the query gave 1.
std::optional<StatusQueryAnswer> AnswerStatusQuery(const ClearanceStatusQuery& query);

// Writes the answer into the registry rows of the query's data file
// (IEDate when not 0, AppWay when not empty); false when nothing was written.
bool WriteStatusAnswerToRegistry(const ClearanceStatusQuery& query, const StatusQueryAnswer& answer);

}  // namespace vyr
