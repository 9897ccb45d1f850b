// The kinds of file the report preview saves (PDF, text, workbook): the file
// types of its save dialog, and which kind a file name asks for. A file is
// always written in the kind its name says, so a ".xls" or ".csv" name never
// holds PDF bytes.
#pragma once

#include <optional>
#include <string>

namespace vyr {

enum class ReportFileKind { Pdf, Text, Workbook };

// The save dialog's file types, in the program's filter form (Big5), one
// entry a kind in the order of ReportFileKind.
std::string ReportSaveFilter();

// The kind of a 1-based entry of ReportSaveFilter (PDF when out of range).
ReportFileKind ReportKindOfFilter(int filterIndex);

// ".pdf", ".txt" or ".xlsx".
std::string ReportKindExtension(ReportFileKind kind);

// The kind the name's extension names (case-insensitive); none for any other
// extension or none at all.
std::optional<ReportFileKind> ReportKindOfName(const std::string& fileName);

// The name with the kind's extension: added when the name has none, put in
// place of another.
std::string ReportNameOfKind(const std::string& fileName, ReportFileKind kind);

// The name to write a file of the chosen kind under: the name itself when
// its extension is the kind's, with the kind's extension when it has none;
// none when its extension is another (".xls", ".csv", ".txt" for a PDF).
std::optional<std::string> ReportNameForChosenKind(const std::string& fileName, ReportFileKind kind);

// The message shown when the name's extension is not the chosen kind's: it
// names both, and the name the dialog proposes instead.
std::string ReportKindMismatchText(const std::string& fileName, ReportFileKind kind);

}  // namespace vyr
