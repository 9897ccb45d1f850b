// The listing and the count of the file registry as the filter panels of the
// file-manager windows shape them: an ordered list of conditions whose
// values are all bound parameters, the operator restriction of the login
// user, and the keys of the selected rows.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "common/db/SqlTexts.h"
#include "platform/db/Variant.h"

namespace vyr {

class DataSet;
class Query;

// What the filter panel holds, control by control, with the settings the
// conditions depend on. Date texts are read as typed (ROC or Gregorian);
// an unreadable date counts as no bound.
struct FileMgrFilterInput {
  // The three pairs of status boxes; a pair with both or neither ticked
  // filters nothing.
  bool OnlyOKDate = false, NotOKDate = false;
  bool SendEDI = false, UnsendEDI = false;
  bool EDIRelease = false, EDIUnrelease = false;
  std::string CreateDateFrom, CreateDateTo, SendDateFrom, SendDateTo;
  std::string IEDateFrom, IEDateTo, AppDateFrom, AppDateTo;
  std::string AppNoFrom, AppNoTo, FileFrom, FileTo, InvoiceFrom, InvoiceTo;
  std::string MAWBNoFrom, MAWBNoTo, OrderNoFrom, OrderNoTo, CustomNoFrom, CustomNoTo;
  // The free search: the registry column chosen and the text typed. "[空白]"
  // finds empty values, "[非空白]" filled ones, a leading "%" searches
  // within the values, any other text their beginning.
  std::string ExtraFilterField, ExtraFilterText;
  std::string BrokerBox, BrokerID;
  // The combos: index 0 is 全部; a typed text without an item counts as a
  // choice (index -1).
  int CustomerIndex = 0;
  std::string CustomerText;
  int OperatorIndex = 0;
  std::string OperatorText;
  int IETypeIndex = 0;
  // DefaultMAWBNoHAWBNo "2": the bill range applies to the house bill.
  bool HouseBill = false;
  // The clearance numbers, each filtering by its beginning.
  std::string Registration, SONo, ManifestNo;
  // The local database's file manager follows the program's mode: in sea
  // mode the clearance numbers filter, in air mode the bill range (on the
  // master bill when the registry lacks the house bill). The other windows
  // never filter by clearance numbers and always by the bill range.
  bool NumbersByMode = false;
  // A user without CanAgent lists the own rows even with a team.
  bool OwnRowsOnly = false;
  // NearDeclDays with its number of days: without an AppDate range only
  // declarations of the last days are listed; -1 off.
  int NearDeclDays = -1;
  // The broker box every listing is held to (IsSpecifyBrokerBox with
  // HasSpecifyBrokerBox); empty for none.
  std::string SpecifiedBrokerBox;
};

struct FileMgrFilter {
  std::string Table;
  bool SelectRows = true;
  // Each condition in its own parentheses, in the order the panel lists them.
  std::vector<std::string> Conditions;
  std::vector<std::pair<std::string, Variant>> Params;

  // "Select * From `T`" (or the count "Select Count(*) as `CNT` From `T`"),
  // then "Where" and the conditions joined by "and", one to a line.
  std::string Sql() const;
  void ApplyTo(Query& query) const;
};

// The registry table in use: the archive table while the query file is
// browsed, else FileMgr.
std::string FileMgrListTable();

// Opens rows, live, on the rows of the registry table in use that hold the
// data file of folder and name (compared exactly).
void OpenListedRowsOfFile(Query& rows, const std::string& folder, const std::string& name);

// The filter of the panel. Users without CanAgent see only their own rows,
// or their team's when they have one, whatever the operator combo says.
FileMgrFilter BuildFileMgrFilter(const FileMgrFilterInput& input, bool selectRows);

// The condition forms on text columns, with the values bound under names
// made from paramBase. The upper bound includes every value that begins
// with it; an empty bound gives no condition.
void AddRangeCondition(FileMgrFilter& filter, const std::string& column, const std::string& from,
                       const std::string& to);
void AddEqualsCondition(FileMgrFilter& filter, const std::string& column, const std::string& value);

// The number of rows the filter lists; -1 when the count fails.
int CountFileMgrRows(const FileMgrFilterInput& input);

// The keys of the grid's selected rows, one line each: "[<folder>][<name>][<operator>]"
// joined by CR LF; the dataset returns to its row.
std::string GetSelectedFileKeys(DataSet& rows, const std::vector<std::string>& bookmarks);

// Narrows a listing to the grid's selected rows: a condition on FileName
// with every name bound. Only when useSelection is set, some but not all of
// the shownRows are selected, and the setting FMDefaultSelectAll is off; a
// single selected row is used only when the user says so. The dataset's
// events stay off while its rows are read, and it returns to its row. True
// when the condition was added.
bool AddSelectedFilesCondition(FileMgrFilter& filter, DataSet& rows,
                               const std::vector<std::string>& bookmarks, int shownRows, bool useSelection);

// The filter group that follows group mode (1 creation date, 2 send date,
// 3 release date, 4 file name and invoice, 5 box, officer and bill number,
// 6 free search and customer number), passing over the groups whose
// columns the registry lacks.
int NextFilterPanelMode(int mode);

}  // namespace vyr
