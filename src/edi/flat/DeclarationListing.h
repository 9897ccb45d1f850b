// The declaration listing of the conversion form: the message choice from
// EDIMsg, and the registry rows not closed yet, filtered by dates, numbers,
// customer, operator and the message's import/export type.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/HookSet.h"

namespace vyr {

class DataSet;
class Query;

// "5105" I, "5167" I, "5203" E, "5135" X, "5205" Y, "5301" T by the first
// four characters of a message entry; empty for any other message.
std::string IETypeOfMessage(const std::string& messageEntry);

// A message entry: the code padded to 6 characters and the name; with an
// output file, padded to 50 characters and the file name after.
std::string MessageEntryText(const std::string& code, const std::string& name, const std::string& fileName);

// The messages of EDIMsg the conversion offers for the program's
// import/export mode ("I" or "E"), in table order. A missing table gives none.
std::vector<std::string> FillMessageList(const std::string& mode);
// What the message choice of the conversion needs said, empty when nothing:
// with an empty list, how a layout text is imported and where it comes
// from; and the imported messages the switch AirEDIAMode keeps off the list,
// with where the switch is.
std::string MessageListNote(const std::string& mode, bool listEmpty);

struct DeclarationListingFilter {
  std::string FromDate, ToDate;  // as typed
  std::string AppNoFrom, AppNoTo;
  std::string OrderNoFrom, OrderNoTo;
  bool HasOrderNo = false;
  std::string Customer;  // the code; empty for every customer
  std::string Operator;  // empty for every operator
  std::string MessageEntry;
  std::string SortColumn = "Customer";
  std::uint32_t SortState = 0;
};

// Prepares the listing query on FileMgr of the main database: the rows
// without OKDate that meet the filter, every value bound. The upper bound of
// a range takes in every value that begins with it.
void PrepareDeclarationListing(Query& query, const DeclarationListingFilter& filter);

// In an automation mode the listing starts on the data file the job runs
// on: the current slot's row, and rather its operator's row of the open data
// file where the registry holds that file for several operators. True when a
// row was found; the listing's cursor is left on it.
bool LocateAutomationRow(DataSet& listing);

// Forgets the remembered message, as the default work does when it loads.
void ForgetEDIMessageChoice();

// The clearance-status query of a listed declaration (kind 0 by its
// declaration number, 1 by its registration or S/O number).
struct ClearanceStatusQuery {
  int Kind = 0;
  int SeaOrAir = 0;  // 1 sea, 2 air, 0 the status form's own choice
  int OPMode = 0;    // 1 for the export query
  std::string AppNo, Registration, SONo, ManifestNo, MAWBNo, HAWBNo, SeaAir, VCode, IEType, AppType;
  std::string DataFilePath;
};
// The portal query's window; none by default, and the number columns'
// ellipsis buttons stay disabled until it is installed.
struct DeclarationListingHooks {
  std::function<void(const ClearanceStatusQuery&)> QueryClearanceStatus;
};
template <>
HookSet<DeclarationListingHooks>& HooksOf<DeclarationListingHooks>();

}  // namespace vyr
