// Writing one batch-print list into the lists of many customers or
// registered data files: the list is split into its print, import, export
// and notes sections and merged section by section into each row's list by
// form key, so a row keeps its own notes and the forms the list leaves out.
#pragma once

#include <string>
#include <vector>

namespace vyr {

class DataSet;

// The four sections of a list, each starting with its header line.
struct BatchListSections {
  std::vector<std::string> Print, Import, Export, Notes;
};

// Splits the non-blank lines (trimmed): lines before the first header go to
// the print section, which then gets its header in front; while in the export section any other line starting
// with "[" begins the notes. An empty section holds its header alone.
BatchListSections SplitListSections(const std::vector<std::string>& lines);

// The form a line names: "A" for "A" and "A..WORD(...)", "A.S" for "A.S"
// and "A.S.PDF(...)".
std::string BatchLineFormKey(const std::string& line);

// A form the edited list puts under the import or export header leaves the
// stored print section (its first line of that form).
void RemoveMovedForms(const BatchListSections& edited, BatchListSections& stored);
// Each edited form line takes the place of the stored line of its form (a
// second stored line of that form goes, so the form prints once), or is
// appended when the section has none. Header lines stay as they are.
void MergeSectionLines(const std::vector<std::string>& edited, std::vector<std::string>& stored);
// The stored memo with the edited list laid over it; the edited notes are
// not taken, the stored ones stay. Sections are separated by a blank line.
std::string MergeBatchSections(const BatchListSections& edited, const std::string& storedMemo);

// The memo with its form sections emptied: the lines up to the first
// header that is not a form header go, the three empty form headers come
// in front of what is left (the notes).
std::string ClearBatchFormSections(const std::string& memo);

// One line of the selected-rows list, "[<folder>][<name>][<operator>]";
// false when the line is not of that form.
bool ParseSelectedFileKey(const std::string& line, std::string& folder, std::string& name, std::string& op);

// Where a list is written: every row of a table of the main database
// (optionally only one customer's rows), the selected rows of a dataset
// (by their keys), or every row of a dataset.
struct BatchListTarget {
  enum class Kind { Table, SelectedRows, AllRows } What = Kind::Table;
  std::string TableName;     // "Customer" or the registry table
  std::string CustomerCode;  // Table: only rows of this customer when given
  DataSet* Rows = nullptr;   // SelectedRows, AllRows
  std::string SelectedKeys;  // SelectedRows: lines as ParseSelectedFileKey reads them
};

// Writes the edited list into every target row: merged over the row's own
// list, or with replace over its list cleared first; with an empty edited
// list (clear) the row's form sections are only cleared. A row whose post
// fails is left as it was and the next one follows; a dataset returns to
// the row it was on. The count of rows written.
enum class BatchListWrite { Overlay, Replace, Clear };
int WriteBatchListToRows(const std::vector<std::string>& editedLines, const BatchListTarget& target,
                         BatchListWrite how);

}  // namespace vyr
