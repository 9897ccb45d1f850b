// What the search dialog does with its result rows: choosing a row, placing
// the cursor on the caller's value, reading a memo, refilling the firm
// editors' code list, exporting the rows to CSV, and handing a row to the
// editor of its table (a hook the code-database forms install).
#pragma once

#include <functional>
#include <string>

#include "common/search/SearchQuery.h"
#include "platform/system/DateTime.h"

namespace vyr {

class DataSet;
class Query;

// KeyValue, SecondValue and their column names from the current row, and the
// table's key fields (or the first two columns) with their texts.
void ChooseSearchRow(SearchSession& session, DataSet& rows);
// KeyValue and SecondValue emptied (the user left).
void ClearSearchChoice(SearchSession& session);

// Moves to the row of KeyValue (goods by customer: SecondValue and KeyValue
// on Customer and ItemCode); failures leave the cursor.
void PositionOnKeyValue(const SearchSession& session, DataSet& rows);

// While the firm editors keep their code list, a search they opened refills
// it, sorted, with the Code of every row; the cursor returns to the first row.
void RefillFirmCodeList(const SearchSession& session, DataSet& rows);

// The text of a memo field of the current row, read from the table by the
// texts of its first two fields; false when no row or an error.
bool FetchSearchMemo(const SearchSession& session, DataSet& rows, const std::string& columnName,
                     std::string& text);

// Writes the statement's rows with every column as CSV: a title line, then
// one line per row, each cell escaped (leading zeros kept) and in double
// quotes, CR LF line ends, Big5. titleOf gives a column's title (empty: the
// field name). False with the reason in error when the rows cannot be read
// or the file cannot be written (an existing file is then left unchanged).
bool ExportSearchCsv(const SearchSession& session, const SearchStatement& statement,
                     const std::function<std::string(const std::string& fieldName)>& titleOf,
                     const std::string& fileName, std::string& error);

// The editors a search row is added or changed in.
enum class SearchRowEditor { Tariff, DomesticFirm, ForeignFirm, CodeDatabase };
SearchRowEditor RowEditorOfTable(const std::string& tableName);

struct SearchEditRequest {
  SearchRowEditor Editor = SearchRowEditor::CodeDatabase;
  std::string Database;
  std::string Table;
  std::string KeyFieldName;
  std::string KeyText;            // in: the key to show; out: the key chosen or saved
  std::string CustomerFieldName;  // goods tables: "Customer"
  std::string CustomerCode;
  bool Add = false;
  std::string FirstName, FirstValue, SecondName, SecondValue;
  int Mode = 1;  // opened from a search
  // Tariffs: the date whose period the window opens on (0: the code's first
  // row); out: the StartDate ("yyyy/mm/dd") of the row chosen.
  TDateTime Date = 0;
  std::string StartDate;
};
// The request for the add (add) or change button on the current row.
SearchEditRequest MakeSearchEditRequest(const SearchSession& session, DataSet& rows, bool add,
                                        const std::string& typedText);

// Installed by the code-database forms: shows the editor of the request
// modally; true when a row was chosen or saved (request.KeyText is its key).
// The default (none installed) changes nothing.
using SearchRowEditHook = std::function<bool(SearchEditRequest& request)>;
void InstallSearchRowEditHook(SearchRowEditHook hook);
bool RunSearchRowEditor(SearchEditRequest& request);

// Installed by the memo editor form: shows a memo text (read only) in a
// window of the given width. The default shows nothing.
using SearchMemoViewHook = std::function<void(const std::string& text, int width)>;
void InstallSearchMemoViewHook(SearchMemoViewHook hook);
void ShowSearchMemo(const std::string& text, int width);

// Installed by the help viewer: opens a help page. The default shows nothing.
using HelpPageHook = std::function<void(int helpNo)>;
void InstallHelpPageHook(HelpPageHook hook);
void ShowHelpPage(int helpNo);

}  // namespace vyr
