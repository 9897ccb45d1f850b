// A filled Paradox or dBase target of the export to outside databases as the
// maintenance window shows it: its rows as texts, and the column titles of
// the format that wrote it, found by the names of its first two fields.
#pragma once

#include <string>
#include <vector>

namespace vyr {

struct ExportTargetView {
  std::vector<std::string> FieldNames;
  std::vector<std::string> Titles;  // the format's names, else the field names
  std::vector<bool> Memo;
  // Whether every field can be written back: a dBase memo, and a Paradox
  // blob, picture, bytes or logical field, cannot.
  bool Rewritable = true;
  std::vector<std::vector<std::string>> Rows;
  std::string FormatCode;  // empty when no format matches
};

// The code of the format (table JRWForm or JRWBody) whose rows name first
// and second one after the other; empty when none does.
std::string FindFormatCodeByFields(const std::string& formatTable, const std::string& first,
                                   const std::string& second);

// Reads the table file; false with the reason when it cannot be read.
bool ReadExportTargetView(const std::string& path, const std::string& formatTable, ExportTargetView& view,
                          std::string& error);

// A target with a field that cannot be written back is shown read-only;
// Paradox memos are written back into the table's memo file.
bool ExportTargetViewEditable(const ExportTargetView& view);

// Writes the view's rows back into the table file, each cell read from its
// text as the view shows it (numbers, "yyyy/mm/dd" days, "hh:nn:ss" times,
// "True"/"False"; an empty text is null). False with the reason, naming the
// row and field, when a cell does not read as its field's type or the file
// cannot be written; the file is left as it was then.
bool SaveExportTargetView(const std::string& path, const ExportTargetView& view, std::string& error);

}  // namespace vyr

namespace vyr {

// Copies a Paradox or dBase target into the table of that name in a work
// folder (replaced when it exists), so that the workbook step reads it as
// any table; false with the reason when the file cannot be read.
bool CopyExportTargetToTable(const std::string& path, const std::string& folder, const std::string& table,
                             std::string& error);

}  // namespace vyr
