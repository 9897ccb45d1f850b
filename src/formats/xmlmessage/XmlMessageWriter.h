// The XML message writer: fills the template of an XML-writing conversion
// table with the open data file's working tables (Global.WorkDataPath) and
// writes the XML file. Callers run BeginDTXXMLWrite, WriteDTXXMLFile and
// EndDTXXMLWrite in this order; one run at a time.
#pragma once

#include <string>

namespace vyr {

// Starts a run: empties the template, the rules and the counters; with a
// message mode ("X101" ...) opens the XNoMap2 rows of that mode, through
// which the template's XNoMap keys are translated. Always true.
bool BeginDTXXMLWrite(const std::string& mode = {});

// Writes outputFile from the template tableFile. bodies: "All" for the four
// body tables, one body letter for that table, empty for a header-only
// message. indentStep: blanks per level (8; 4 for the importer). True when
// the file was written complete (converted to UTF-8 when so declared). A
// faulty template or value errors are reported and nothing is written;
// warnings are asked about when showChecks is set. A working table that
// cannot be opened raises the database error, a template that cannot be
// read std::runtime_error.
bool WriteDTXXMLFile(const std::string& tableFile, const std::string& outputFile, const std::string& bodies,
                     int indentStep, bool showChecks);

// Releases the query, the tables, the tree and the output of the run.
void EndDTXXMLWrite();

// The check report of the run just written (empty when all is well).
std::string BuildXMLCheckReport();

}  // namespace vyr
